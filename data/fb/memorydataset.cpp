/*
 * Keeps rows in a list and reports each change through the item model signals and the current row
 * signal. The first setValue() in Browse state copies the row into m_saved and enters Edit; post()
 * drops that copy and cancel() puts it back. An inserted row has no copy, because cancelling it
 * removes the row.
 */
#include "data/fb/dataset.h"
#include "data/fb/error.h"

namespace fb {

MemoryDataset::MemoryDataset(const QStringList &fields, QObject *parent)
    : AbstractDataset(parent), m_fields(fields) {
  setState(State::Browse);
}

void MemoryDataset::clear() {
  beginResetModel();
  m_rows.clear();
  m_saved.clear();
  // Set before the reset ends, so that a view reading the model on that signal finds no row index
  // left over from the old list.
  setCurrentRowSilently(-1);
  endResetModel();
  setState(State::Browse);
  Q_EMIT currentRowChanged(-1);
}

void MemoryDataset::appendRow(const QVariantList &values) {
  QVariantList row = values;
  // Short rows are filled with empty values and long ones cut, so every row has one value per
  // field.
  row.resize(m_fields.size());
  const int at = int(m_rows.size());
  beginInsertRows({}, at, at);
  m_rows.append(row);
  endInsertRows();
  if (currentRow() < 0) {
    setCurrentRowSilently(0);
    Q_EMIT currentRowChanged(0);
  }
}

int MemoryDataset::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MemoryDataset::value(int row, const QString &field) const {
  const int column = fieldIndex(field);
  if (column < 0)
    throw Error(QStringLiteral("'%1' alanı bulunamadı").arg(field));
  return value(row, column);
}

QVariant MemoryDataset::value(int row, int column) const {
  if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
    return {};
  return m_rows.at(row).at(column);
}

void MemoryDataset::setValue(const QString &field, const QVariant &v) {
  const int column = fieldIndex(field);
  if (column < 0)
    throw Error(QStringLiteral("'%1' alanı bulunamadı").arg(field));
  const int row = currentRow();
  if (row < 0)
    throw Error(QStringLiteral("Düzenlenecek kayıt yok"));
  if (state() == State::Browse) {
    m_saved = m_rows.at(row);
    setState(State::Edit);
  }
  m_rows[row][column] = v;
  const QModelIndex i = index(row, column);
  Q_EMIT dataChanged(i, i);
}

void MemoryDataset::append() {
  // m_saved holds a single row, so a pending edit must be finished before another begins.
  if (isModified())
    post();
  const int at = int(m_rows.size());
  beginInsertRows({}, at, at);
  m_rows.append(QVariantList(m_fields.size()));
  endInsertRows();
  setCurrentRowSilently(at);
  setState(State::Insert);
  Q_EMIT currentRowChanged(at);
  // Called last, when the new row is current and the state is Insert, so the handler can fill it
  // through setValue().
  if (onNewRow)
    onNewRow(*this);
}

void MemoryDataset::post() {
  m_saved.clear();
  setState(State::Browse);
}

void MemoryDataset::cancel() {
  const int row = currentRow();
  if (state() == State::Insert) {
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    setState(State::Browse);
    // The next row moves up into the gap. After the last of five rows (index 4) goes, min(4, 3)
    // selects index 3.
    const int now = m_rows.isEmpty() ? -1 : std::min(row, int(m_rows.size()) - 1);
    setCurrentRowSilently(now);
    Q_EMIT currentRowChanged(now);
  } else if (state() == State::Edit) {
    m_rows[row] = m_saved;
    m_saved.clear();
    setState(State::Browse);
    Q_EMIT dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
  }
}

void MemoryDataset::remove() {
  const int row = currentRow();
  if (row < 0)
    return;
  if (state() == State::Insert) {
    cancel();
    return;
  }
  m_saved.clear();
  setState(State::Browse);
  beginRemoveRows({}, row, row);
  m_rows.removeAt(row);
  endRemoveRows();
  const int now = m_rows.isEmpty() ? -1 : std::min(row, int(m_rows.size()) - 1);
  setCurrentRowSilently(now);
  Q_EMIT currentRowChanged(now);
}

} // namespace fb
