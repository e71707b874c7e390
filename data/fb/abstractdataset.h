#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace fb {

// The interface every screen binds to: a table of rows with named fields and a
// current row, editable in place. fb::Dataset keeps it in step with a table in
// the database; fb::MemoryDataset keeps its rows in memory only.
//
// Field names are matched without regard to letter case ("adi" == "ADI").
// Values are QVariant: null for SQL NULL, QString, int/qint64, double, QDate,
// QTime, QDateTime, QByteArray (blobs) and Money (NUMERIC with scale 2).
// The model's Qt::DisplayRole gives the value as text, Qt::EditRole the value.
class AbstractDataset : public QAbstractTableModel {
  Q_OBJECT
public:
  enum class State { Inactive, Browse, Edit, Insert };

  using QAbstractTableModel::QAbstractTableModel;

  // Fields
  virtual QStringList fieldNames() const = 0;
  int fieldIndex(const QString &name) const; // -1 when there is no such field
  bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
  // The characters a text field holds (VARCHAR(60): 60); 0 when the field is
  // not a text of fixed size or its size is not known.
  virtual int fieldLength(const QString &name) const;

  // Rows
  bool isEmpty() const { return rowCount() == 0; }
  int currentRow() const { return m_current; } // -1 when empty
  void setCurrentRow(int row);                 // posts a pending edit first
  bool first() { return moveTo(0); }
  bool last() { return moveTo(rowCount() - 1); }
  bool next() { return moveTo(m_current + 1); }
  bool prior() { return moveTo(m_current - 1); }
  bool isEof() const { return m_current < 0 || m_current >= rowCount() - 1; }

  // Values
  QVariant value(const QString &field) const { return value(m_current, field); }
  virtual QVariant value(int row, const QString &field) const = 0;
  // The same by column number (the order of fieldNames()).
  virtual QVariant value(int row, int column) const;
  // A value as the screens show it: dates "dd.MM.yyyy", times "hh:mm", money
  // "1.234,56", null as empty text.
  static QString displayText(const QVariant &v);
  // Edits the current row; a browse row goes to Edit state. Throws fb::Error
  // for an unknown field.
  virtual void setValue(const QString &field, const QVariant &value) = 0;

  // Editing
  State state() const { return m_state; }
  bool isModified() const { return m_state == State::Edit || m_state == State::Insert; }
  virtual void append() = 0; // new current row at the end; runs the new-row hook
  virtual void post() = 0;   // stores a pending insert or edit; throws fb::Error
  virtual void cancel() = 0; // drops a pending insert or edit
  virtual void remove() = 0; // deletes the current row; throws fb::Error
  // Moves to the first row whose field equals the value (texts compared
  // without regard to case); returns false and stays put when none matches.
  bool locate(const QString &field, const QVariant &value);

  // Called after append() with the new row current, to fill defaults.
  std::function<void(AbstractDataset &)> onNewRow;

  // QAbstractItemModel
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  // Makes the index's row current (posting a pending edit) and edits it.
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
  void currentRowChanged(int row);
  void stateChanged(fb::AbstractDataset::State state);

protected:
  bool moveTo(int row);
  void setState(State s);
  void setCurrentRowSilently(int row) { m_current = row; }

private:
  int m_current = -1;
  State m_state = State::Inactive;
};

} // namespace fb
