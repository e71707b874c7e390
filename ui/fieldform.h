#pragma once

#include "data/fb/abstractdataset.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QLabel;

namespace ui {

enum class FieldKind {
  Text,     // one line; upperCase turns typed letters to upper case (Turkish rules)
  Memo,     // several lines
  Date,     // "dd.MM.yyyy", may stay empty
  Time,     // "hh:mm", may stay empty
  Money,    // "1.234,56 TL", stored as Money
  Integer,  // whole number with up/down buttons
  Flag,     // check box storing the codes checked / unchecked
  Choice,   // drop-down list of texts, stores the text
  Lookup,   // drop-down over another dataset: shows lookupDisplay, stores lookupKey
  Password, // shown as "#"
  Picture,  // a picture held in the field (blob) or a file name in a folder
};

struct FieldOptions {
  bool required = false; // the caption gets a "*"
  bool upperCase = false;
  bool readOnly = false;
  int maxLength = 0; // also limited by the size of the column the field is bound to
  // Integer
  int minimum = 0;
  int maximum = 999999999;
  // Flag: the codes stored for a ticked and an unticked box; any other stored
  // value (also none) shows unticked.
  QVariant checked = 1;
  QVariant unchecked = 0;
  // Choice
  QStringList items = {};
  bool freeText = false; // a Choice that also takes typed text
  // Lookup
  fb::AbstractDataset *lookup = nullptr;
  QString lookupKey = QStringLiteral("ID");
  QString lookupDisplay = {};
  int dropDownRows = 10;
  // Picture: by default the field holds the picture's bytes; with pictureFile
  // it holds the file name (no folder) of a picture in pictureFolder.
  bool pictureFile = false;
  QString pictureFolder = {};
  // Layout
  QString page = {};  // tab caption; fields without one go on the first tab
  QString group = {}; // group box caption
  bool wide = false;  // spans every layout column
};

struct Field {
  QString caption;
  QString column;
  FieldKind kind = FieldKind::Text;
  FieldOptions options = {};
};

// Editors built from a table of fields and bound to the current row of a
// dataset: filled whenever the current row changes (or its values change), and
// every user edit written back with setValue at once. Label/editor pairs sit
// in a grid of one or more columns, inside group boxes and tabs where the
// fields name them. Enter/Down and Up move between the fields.
class FieldForm : public QWidget {
  Q_OBJECT
public:
  explicit FieldForm(QWidget *parent = nullptr);
  ~FieldForm() override;

  // Layout columns (label/editor pairs side by side); before setFields.
  void setColumns(int columns) { m_columns = std::max(1, columns); }
  void setGroupColumns(const QString &group, int columns) { m_groupColumns[group] = columns; }
  void setFields(const QList<Field> &fields); // builds the editors (again)
  void setDataset(fb::AbstractDataset *dataset);
  fb::AbstractDataset *dataset() const { return m_dataset; }

  QStringList columns() const;
  QWidget *editor(const QString &column) const;
  QLabel *label(const QString &column) const;
  void setFieldVisible(const QString &column, bool visible);
  void setFieldEnabled(const QString &column, bool enabled);
  void setFieldReadOnly(const QString &column, bool readOnly);
  void focusField(const QString &column);
  void setPictureFolder(const QString &column, const QString &folder);
  // Puts a widget (a small button) to the right of a field's editor, in the
  // editor's own cell.
  void addBeside(const QString &column, QWidget *widget);
  // The text the editor shows (for flags "1"/"0" ticked or not; for pictures
  // "1" when one is shown).
  QString shownText(const QString &column) const;

  // Fills every editor from the current row again. A form on a page that is
  // not shown (a hidden tab of a shown window) is filled when it is shown
  // or when its editors are asked for.
  void refresh();

Q_SIGNALS:
  // A user edit was written to the dataset.
  void edited(const QString &column, const QVariant &value);

protected:
  void showEvent(QShowEvent *event) override;

private:
  struct Bound;
  Bound *bound(const QString &column) const;
  void fillNow();
  void fillIfStale() const;
  QWidget *buildEditor(Bound &b);
  void fill(Bound &b);
  void write(Bound &b, const QVariant &value);
  void loadPicture(Bound &b);
  void updateEnabled();
  // The characters a field takes: its own maxLength and its column's size,
  // the smaller of those given; 0 when neither is.
  int lengthOf(const Bound &b) const;
  void applyLengths();
  void onDataChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);

  QList<Bound *> m_fields;
  QPointer<fb::AbstractDataset> m_dataset;
  QList<QMetaObject::Connection> m_connections;
  int m_columns = 1;
  QHash<QString, int> m_groupColumns;
  bool m_filling = false;
  bool m_stale = false; // refresh() waited for the form to be shown
  QString m_writing;    // the column being written; not refilled from its own change
};

} // namespace ui
