#pragma once

#include "data/money.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
#include <QTime>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

// The editors the field forms and the grids are built from. Each shows a
// stored value and says when the user changed it (userEdited); filling a value
// from the program never emits userEdited.
namespace ui {

// A date "dd.MM.yyyy" that may stay empty, with a calendar behind the button
// at its right (also F4 or Alt+Down).
//
// What was typed stays as typed. A date that is not complete or does not
// exist (31.02.2026) is never stored: leaving the box says
// "\"<caption>\" Alanına Yanlış Tarih Girdiniz!" (the caption is the box's
// accessible name) and puts the focus back, and saving asks checkDates first.
class DateEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit DateEdit(QWidget *parent = nullptr);
  QDate date() const; // null when empty or not a complete valid date
  void setDate(const QDate &d);
  bool isEmpty() const;
  // Something typed that is not a date: half a date or a day that does not exist.
  bool isWrong() const { return !isEmpty() && !date().isValid(); }
  QString wrongDateMessage() const;
  void showCalendar();

Q_SIGNALS:
  void userEdited(const QDate &date); // a complete valid date, or a null date when cleared

protected:
  void keyPressEvent(QKeyEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;

private:
  void warnIfWrong();
  QDate m_shown;
  bool m_warning = false;
};

// Before saving: the first date box within `root` (also on a tab not shown)
// holding a wrong date says so, as leaving it would, and gets the focus.
// Hidden, disabled and read-only boxes do not count. True when none is wrong.
bool checkDates(QWidget *root);

// A time "hh:mm" that may stay empty.
class TimeEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TimeEdit(QWidget *parent = nullptr);
  QTime time() const;
  void setTime(const QTime &t);

Q_SIGNALS:
  void userEdited(const QTime &time);

protected:
  void focusOutEvent(QFocusEvent *e) override;

private:
  QTime m_shown;
};

// An amount shown "1.234,56 TL"; while it has the focus it shows "1.234,56".
// Refuses what is not an amount, in particular more than two decimals.
class MoneyEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit MoneyEdit(QWidget *parent = nullptr);
  std::optional<Money> money() const; // empty when the box is empty
  void setMoney(std::optional<Money> m);

Q_SIGNALS:
  void userEdited(std::optional<Money> money);

protected:
  void focusInEvent(QFocusEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;

private:
  void showValue(bool editing);
  std::optional<Money> m_value;
};

// A whole number with up/down buttons that may stay empty: the value below
// the minimum shows as an empty box and stands for "no value".
class IntEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit IntEdit(int minimum, int maximum, QWidget *parent = nullptr);
  std::optional<int> number() const;
  void setNumber(std::optional<int> n);
};

// A drop-down over the rows of a model (a lookup dataset), showing one column;
// Delete empties it. With no matching row it shows empty.
//
// The column shown is taken again whenever the model's columns change, so a
// lookup given its model and column before the dataset is open (and so before
// it has any column) lists its rows once the dataset opens. A column named by
// its field is looked up in the dataset each time.
class LookupCombo : public QComboBox {
  Q_OBJECT
public:
  using QComboBox::QComboBox;
  void setModel(QAbstractItemModel *model) override;
  // The rows of a model showing the column of that field name (the dataset's
  // first column when it has no such field).
  void setLookup(QAbstractItemModel *model, const QString &displayField);

Q_SIGNALS:
  void cleared();

protected:
  void keyPressEvent(QKeyEvent *e) override;

private:
  void takeColumn();
  QString m_displayField;
  QList<QMetaObject::Connection> m_modelConnections;
};

// A picture with "Resim Ekle", "Resim Sil" and "Göster"; the buttons only ask
// (signals), the owner decides what is stored.
class PictureBox : public QWidget {
  Q_OBJECT
public:
  explicit PictureBox(QWidget *parent = nullptr);
  void setPixmap(const QPixmap &pm);
  QPixmap pixmap() const { return m_pixmap; }
  bool hasPicture() const { return !m_pixmap.isNull(); }
  void setReadOnly(bool ro);
  void showLarge(); // the picture stretched over a window with "Kapat"

Q_SIGNALS:
  void loadRequested();
  void clearRequested();

protected:
  void resizeEvent(QResizeEvent *e) override;

private:
  void updateView();
  QLabel *m_view;
  QPushButton *m_load, *m_clear, *m_show;
  QPixmap m_pixmap;
};

// Password boxes show "#" for every character typed.
void setHashPasswordMask(QLineEdit *edit);

} // namespace ui
