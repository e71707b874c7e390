/*
 * Implements the parts of a table model that need only field names, a row count and values by
 * name, which subclasses supply. One row is current, and edits made through the model go to that
 * row. locate, setCurrentRow and setData all change it through moveTo, which posts pending changes
 * first, so each of them can store a row or throw.
 */
#include "data/fb/abstractdataset.h"

#include "data/fb/error.h"
#include "data/money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace fb {

int AbstractDataset::fieldIndex(const QString &name) const {
  const QStringList names = fieldNames();
  for (int i = 0; i < names.size(); ++i)
    if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

int AbstractDataset::fieldLength(const QString &) const {
  return 0;
}

QVariant AbstractDataset::value(int row, int column) const {
  const QStringList names = fieldNames();
  if (column < 0 || column >= names.size())
    return {};
  return value(row, names.at(column));
}

void AbstractDataset::setCurrentRow(int row) {
  moveTo(row);
}

bool AbstractDataset::moveTo(int row) {
  if (row < 0 || row >= rowCount())
    return false;
  // Staying on the same row does not post, so an edit can go on field by field.
  if (row == m_current)
    return true;
  if (isModified()) {
    post(); // throws and stays put when the pending row cannot be stored
    // Posting may change the number of rows, so the target is checked again.
    if (row >= rowCount())
      return false;
  }
  m_current = row;
  Q_EMIT currentRowChanged(row);
  return true;
}

void AbstractDataset::setState(State s) {
  if (s == m_state)
    return;
  m_state = s;
  Q_EMIT stateChanged(s);
}

static QString turkishUpper(const QString &s) {
  static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  // Turkish rules pair i with İ and ı with I, so "izmir" matches "İZMİR" but not "IZMIR".
  return tr.toUpper(s);
}

// Null matches only null. If either side is Money, both are compared as Money, and a side that
// cannot be converted never matches. Otherwise, if either side is text, both are compared as text
// without regard to case, so 5 equals "5".
static bool sameValue(const QVariant &a, const QVariant &b) {
  if (a.isNull() || b.isNull())
    return a.isNull() && b.isNull();
  const QMetaType money = QMetaType::fromType<Money>();
  if (a.metaType() == money || b.metaType() == money) {
    const auto x = Money::fromVariant(a), y = Money::fromVariant(b);
    return x && y && *x == *y;
  }
  if (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString)
    return turkishUpper(a.toString()) == turkishUpper(b.toString());
  return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

bool AbstractDataset::locate(const QString &field, const QVariant &value) {
  const int column = fieldIndex(field);
  if (column < 0)
    throw Error(QStringLiteral("'%1' alanı bulunamadı").arg(field));
  const int rows = rowCount();
  // The first match from the top wins. With no match the current row stays and nothing is posted.
  for (int r = 0; r < rows; ++r)
    if (sameValue(this->value(r, column), value))
      return moveTo(r);
  return false;
}

int AbstractDataset::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(fieldNames().size());
}

QVariant AbstractDataset::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
    const QStringList names = fieldNames();
    if (section >= 0 && section < names.size())
      return names.at(section);
    return {};
  }
  return QAbstractTableModel::headerData(section, o, role);
}

QString AbstractDataset::displayText(const QVariant &v) {
  if (v.isNull() || !v.isValid())
    return {};
  // Money's type id is given at run time and cannot be a case label, so it is tested before the
  // switch.
  if (v.metaType() == QMetaType::fromType<Money>())
    return v.value<Money>().toString();
  switch (v.metaType().id()) {
  case QMetaType::QDate:
    return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
  case QMetaType::QTime:
    return v.toTime().toString(QStringLiteral("hh:mm"));
  case QMetaType::QDateTime:
    return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
  case QMetaType::Double:
  case QMetaType::Float: {
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // 1234.5 shows as "1.234,5", with no padding zeros.
    return tr.toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
  }
  case QMetaType::QByteArray:
    return {};
  default:
    return v.toString();
  }
}

QVariant AbstractDataset::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  if (role == Qt::DisplayRole)
    return displayText(value(index.row(), index.column()));
  if (role == Qt::EditRole)
    return value(index.row(), index.column());
  return {};
}

bool AbstractDataset::setData(const QModelIndex &index, const QVariant &v, int role) {
  if (!index.isValid() || role != Qt::EditRole)
    return false;
  const QStringList names = fieldNames();
  // setValue takes no row, so the edited row must become current first; a refused move means
  // nothing is written.
  if (index.column() >= names.size() || !moveTo(index.row()))
    return false;
  setValue(names.at(index.column()), v);
  return true;
}

} // namespace fb
