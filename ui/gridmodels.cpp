/*
 * Brings a dataset to the grid's view through a chain of three models: GridModel formats the
 * cells, GridSortFilter sorts and filters them, and GridGroupModel adds group heading rows.
 * Columns keep their numbers along the chain, rows do not. Changes in the dataset travel up as
 * model signals, and m_resetting flags pair the start and end of each reset they cause. Edits
 * travel down to writeValue, which moves the dataset to the row before storing. Lookup texts and
 * sort keys are cached, and must be dropped when what they were made from changes.
 */
#include "ui/gridmodels.h"

#include "data/fb/error.h"
#include "ui/msg.h"
#include "ui/turkish.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QTime>
#include <cmath>

namespace ui {
namespace {

// Null matches only null. Numbers are compared by value, so a stored "1" matches the code 1;
// otherwise the trimmed texts must agree, so a padded "E  " matches "E".
bool sameCode(const QVariant &stored, const QVariant &code) {
  if (stored.isNull() || code.isNull())
    return stored.isNull() && code.isNull();
  bool a = false, b = false;
  const double x = stored.toDouble(&a), y = code.toDouble(&b);
  if (a && b)
    return x == y;
  return stored.toString().trimmed() == code.toString().trimmed();
}

// A timestamp gives its date part and a text is read as ISO, such as "2024-03-05". Text in another
// form gives an invalid date.
QDate dateOf(const QVariant &v) {
  if (v.metaType().id() == QMetaType::QDateTime)
    return v.toDateTime().date();
  if (v.metaType().id() == QMetaType::QString)
    return QDate::fromString(v.toString(), Qt::ISODate);
  return v.toDate();
}

QTime timeOf(const QVariant &v) {
  if (v.metaType().id() == QMetaType::QDateTime)
    return v.toDateTime().time();
  if (v.metaType().id() == QMetaType::QString)
    return QTime::fromString(v.toString(), Qt::ISODate);
  return v.toTime();
}

// The number a non-text column is ordered by.
double orderValue(const QVariant &v, ColumnFormat f, const GridColumnOptions &o) {
  // Every kind is reduced to one double: 12,50 becomes 1250 cents, 01:00 becomes 3600000
  // milliseconds and a ticked flag 1. Callers sort out nulls beforehand.
  switch (f) {
  case ColumnFormat::Money: {
    const auto m = Money::fromVariant(v);
    return m ? double(m->cents()) : 0.0;
  }
  case ColumnFormat::Date:
    return double(dateOf(v).toJulianDay());
  case ColumnFormat::Time:
    return double(timeOf(v).msecsSinceStartOfDay());
  case ColumnFormat::DateTime:
    return double(v.toDateTime().toMSecsSinceEpoch());
  case ColumnFormat::Flag:
    return sameCode(v, o.checked) ? 1.0 : 0.0;
  default:
    return v.toDouble();
  }
}

} // namespace

QString passwordMask() {
  // The length is fixed, so the mask does not reveal how long the password is.
  return QString(8, QChar(0x25CF));
}

// ---- GridModel ------------------------------------------------------------------

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent), m_collator(turkishLocale()) {
  m_collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Digits inside a text are ordered as numbers: "Kalem 2" comes before "Kalem 10".
  m_collator.setNumericMode(true);
}

void GridModel::setColumns(const QList<GridColumn> &columns) {
  beginResetModel();
  m_columns = columns;
  // The cache is keyed by column number, which may now mean another column.
  m_lookupCache.clear();
  for (int c = 0; c < m_columns.size(); ++c)
    if (fb::AbstractDataset *lookup = m_columns[c].options.lookup) {
      // When a lookup changes, its cached texts are forgotten and the whole column is announced as
      // changed, which also makes the models above sort and filter anew.
      auto drop = [this, c] {
        m_lookupCache.remove(c);
        if (rowCount() > 0)
          Q_EMIT dataChanged(index(0, c), index(rowCount() - 1, c));
      };
      connect(lookup, &QAbstractItemModel::modelReset, this, drop);
      connect(lookup, &QAbstractItemModel::rowsInserted, this, drop);
      connect(lookup, &QAbstractItemModel::rowsRemoved, this, drop);
      connect(lookup, &QAbstractItemModel::dataChanged, this, drop);
    }
  // Must precede endResetModel, because views read cells as soon as the reset ends.
  refreshFieldIndexes();
  endResetModel();
}

int GridModel::columnOf(const QString &field) const {
  for (int c = 0; c < m_columns.size(); ++c)
    if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
      return c;
  return -1;
}

// Translates the dataset's signals into this model's own. Resets and layout changes both become
// resets; inserted and removed rows pass through with the same row numbers.
void GridModel::setDataset(fb::AbstractDataset *dataset) {
  beginResetModel();
  // Without this the previous dataset would go on driving the model.
  for (const auto &c : std::as_const(m_connections))
    disconnect(c);
  m_connections.clear();
  m_dataset = dataset;
  if (dataset) {
    using M = QAbstractItemModel;
    m_connections
        << connect(dataset, &M::modelAboutToBeReset, this,
                   [this] {
                     // The flag lets overlapping reset and layout signals begin only once, and the
                     // end handlers act only if a begin took place.
                     if (!m_resetting) {
                       m_resetting = true;
                       beginResetModel();
                     }
                   })
        << connect(dataset, &M::modelReset, this,
                   [this] {
                     // After a reset the dataset may have other fields, so their positions are
                     // looked up again before anyone reads a cell.
                     refreshFieldIndexes();
                     if (m_resetting) {
                       m_resetting = false;
                       endResetModel();
                     }
                   })
        << connect(dataset, &M::layoutAboutToBeChanged, this,
                   [this] {
                     if (!m_resetting) {
                       m_resetting = true;
                       beginResetModel();
                     }
                   })
        << connect(dataset, &M::layoutChanged, this,
                   [this] {
                     if (m_resetting) {
                       m_resetting = false;
                       endResetModel();
                     }
                   })
        << connect(dataset, &M::rowsAboutToBeInserted, this,
                   [this](const QModelIndex &, int f, int l) { beginInsertRows({}, f, l); })
        << connect(dataset, &M::rowsInserted, this, [this] { endInsertRows(); })
        << connect(dataset, &M::rowsAboutToBeRemoved, this,
                   [this](const QModelIndex &, int f, int l) { beginRemoveRows({}, f, l); })
        << connect(dataset, &M::rowsRemoved, this, [this] { endRemoveRows(); })
        << connect(dataset, &M::columnsInserted, this,
                   [this] {
                     // The grid's own columns stay the same, but a new dataset column can shift
                     // the positions held in m_fieldIndex.
                     beginResetModel();
                     refreshFieldIndexes();
                     endResetModel();
                   })
        << connect(dataset, &M::dataChanged, this,
                   [this](const QModelIndex &tl, const QModelIndex &br) {
                     // Dataset columns do not correspond to grid columns by number, so the full
                     // width of the changed rows is announced.
                     if (!m_columns.isEmpty())
                       Q_EMIT dataChanged(index(tl.row(), 0),
                                          index(br.row(), int(m_columns.size()) - 1));
                   });
  }
  refreshFieldIndexes();
  endResetModel();
}

// Keeps m_fieldIndex parallel to m_columns. -1 marks a column without a field: raw gives it no
// value and flags makes it read-only.
void GridModel::refreshFieldIndexes() {
  m_fieldIndex.clear();
  for (const GridColumn &c : std::as_const(m_columns))
    m_fieldIndex << (m_dataset ? m_dataset->fieldIndex(c.field) : -1);
}

int GridModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() || !m_dataset ? 0 : m_dataset->rowCount();
}

int GridModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::raw(int row, int col) const {
  if (!m_dataset || col < 0 || col >= m_fieldIndex.size() || m_fieldIndex[col] < 0)
    return {};
  return m_dataset->value(row, m_fieldIndex[col]);
}

bool GridModel::ticked(int row, int col) const {
  return sameCode(raw(row, col), m_columns[col].options.checked);
}

// Reads the whole lookup on first use and answers from the cache afterwards, so painting does not
// search the lookup for every cell. A null or unknown key gives an empty text.
QString GridModel::lookupText(int col, const QVariant &key) const {
  if (key.isNull())
    return {};
  const GridColumnOptions &o = m_columns[col].options;
  auto it = m_lookupCache.find(col);
  if (it == m_lookupCache.end()) {
    QHash<QString, QString> map;
    if (o.lookup)
      for (int r = 0, n = o.lookup->rowCount(); r < n; ++r) {
        const QVariant k = o.lookup->value(r, o.lookupKey);
        bool numeric = false;
        const double d = k.toDouble(&numeric);
        // Numeric keys are written in one form, so 5, 5.0 and "5" all become "5"; 17 digits are
        // enough to keep different doubles apart. If a key occurs twice, the later row's text
        // stays.
        map.insert(numeric ? QString::number(d, 'g', 17) : k.toString(),
                   fb::AbstractDataset::displayText(o.lookup->value(r, o.lookupDisplay)));
      }
    it = m_lookupCache.insert(col, map);
  }
  // The key must be written just as it was when the cache was filled, or it would not be found.
  bool numeric = false;
  const double d = key.toDouble(&numeric);
  return it->value(numeric ? QString::number(d, 'g', 17) : key.toString());
}

// The order of the tests matters. Password comes first, so its value reaches no display function
// or lookup; Custom comes before the null test, so a display function also sees nulls; a lookup
// takes precedence over the formats below it.
QString GridModel::text(int row, int col) const {
  const GridColumn &c = m_columns[col];
  const QVariant v = raw(row, col);
  if (c.format == ColumnFormat::Password)
    return v.isNull() || v.toString().isEmpty() ? QString() : passwordMask();
  if (c.format == ColumnFormat::Custom)
    return c.options.display ? c.options.display(v, row) : fb::AbstractDataset::displayText(v);
  if (c.options.lookup)
    return lookupText(col, v);
  if (v.isNull())
    return {};
  switch (c.format) {
  case ColumnFormat::Date:
    return dateOf(v).toString(QStringLiteral("dd.MM.yyyy"));
  case ColumnFormat::Time:
    return timeOf(v).toString(QStringLiteral("hh:mm"));
  case ColumnFormat::DateTime:
    return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
  case ColumnFormat::Money: {
    const auto m = Money::fromVariant(v);
    // A value that cannot be read as money is shown as it is and not hidden.
    return m ? m->toDisplay() : v.toString();
  }
  case ColumnFormat::Number:
    // With decimals set to 2, 12.5 appears as "12,50". A negative setting leaves the number of
    // digits to the dataset's display text.
    if (c.options.decimals >= 0)
      return turkishLocale().toString(v.toDouble(), 'f', c.options.decimals);
    return fb::AbstractDataset::displayText(v);
  case ColumnFormat::Flag:
    return {};
  default:
    return fb::AbstractDataset::displayText(v);
  }
}

// A lookup column is ordered by the text the user sees and not by its key.
bool GridModel::isTextOrdered(int col) const {
  const GridColumn &c = m_columns[col];
  // A password sorts by its mask, so that the order tells nothing of it.
  return c.format == ColumnFormat::Text || c.format == ColumnFormat::Custom ||
         c.format == ColumnFormat::Password || c.options.lookup;
}

std::optional<double> GridModel::orderKey(int row, int col) const {
  const QVariant v = raw(row, col);
  if (v.isNull())
    return std::nullopt;
  return orderValue(v, m_columns[col].format, m_columns[col].options);
}

// Empty values come before all others and equal one another. GridSortFilter::lessThan follows the
// same order from cached keys; groups are ordered with this method, so the two must agree.
int GridModel::compare(int a, int b, int col) const {
  if (isTextOrdered(col))
    return m_collator.compare(text(a, col), text(b, col));
  const auto x = orderKey(a, col), y = orderKey(b, col);
  if (!x || !y)
    return bool(x) == bool(y) ? 0 : (!x ? -1 : 1);
  return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

QVariant GridModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || !m_dataset)
    return {};
  const int row = index.row(), col = index.column();
  const GridColumn &c = m_columns[col];
  switch (role) {
  case Qt::DisplayRole:
  case Qt::ToolTipRole:
    return text(row, col);
  case Qt::EditRole:
    // Only the mask is handed out, even for editing, so generic readers of the model do not get
    // the password. PasswordDelegate fetches the value through raw.
    if (c.format == ColumnFormat::Password) {
      const QString mask = text(row, col);
      return mask.isEmpty() ? QVariant() : QVariant(mask);
    }
    return raw(row, col);
  case Qt::CheckStateRole:
    if (c.format == ColumnFormat::Flag)
      return ticked(row, col) ? Qt::Checked : Qt::Unchecked;
    return {};
  case Qt::TextAlignmentRole:
    if (c.format == ColumnFormat::Money || c.format == ColumnFormat::Number)
      return int(Qt::AlignRight | Qt::AlignVCenter);
    if (c.format == ColumnFormat::Flag)
      return int(Qt::AlignCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
  case Qt::AccessibleTextRole:
    return c.format == ColumnFormat::Flag
               ? (ticked(row, col) ? QStringLiteral("Evet") : QStringLiteral("Hayır"))
               : text(row, col);
  // Lowered by the same Turkish rules as the filter text, so that the two can be compared
  // directly.
  case FilterTextRole:
    return c.format == ColumnFormat::Flag
               ? (ticked(row, col) ? QStringLiteral("1") : QStringLiteral("0"))
               : turkishLower(text(row, col));
  // Passed on by the models above, this tells the holder of any index which dataset row it stands
  // for.
  case DatasetRowRole:
    return row;
  case Qt::FontRole:
  case Qt::ForegroundRole:
  case Qt::BackgroundRole: {
    if (!m_rowStyle)
      return {};
    // The style function runs again for each of the three roles of every cell, so it needs to be
    // quick.
    const RowStyle s = m_rowStyle(*m_dataset, row);
    if (role == Qt::FontRole) {
      // No font at all lets the view use its own for plain rows.
      if (!s.strikeOut && !s.bold)
        return {};
      QFont f;
      f.setStrikeOut(s.strikeOut);
      f.setBold(s.bold);
      return f;
    }
    const QColor color = role == Qt::ForegroundRole ? s.foreground : s.background;
    return color.isValid() ? QVariant(color) : QVariant();
  }
  default:
    return {};
  }
}

// setValue acts on the dataset's current row, so the dataset is moved to the edited row first. A
// database error is shown to the user and reported as false.
bool GridModel::writeValue(int row, int col, const QVariant &value) {
  if (!m_dataset || col < 0 || col >= m_columns.size())
    return false;
  try {
    if (m_dataset->currentRow() != row)
      m_dataset->setCurrentRow(row);
    // The move may not have taken effect; without this second look the value would land in another
    // record.
    if (m_dataset->currentRow() != row)
      return false;
    m_dataset->setValue(m_columns[col].field, value);
    return true;
  } catch (const fb::Error &e) {
    msg::hata(e);
    return false;
  }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  // Checked here as well as in the view, so that code calling setData directly cannot write to a
  // read-only cell either.
  if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
    return false;
  const GridColumn &c = m_columns[index.column()];
  if (role == Qt::CheckStateRole && c.format == ColumnFormat::Flag) {
    const bool on = value.toInt() == Qt::Checked;
    // A flag is stored as the column's own pair of codes, not as true and false.
    return writeValue(index.row(), index.column(), on ? c.options.checked : c.options.unchecked);
  }
  if (role == Qt::EditRole)
    return writeValue(index.row(), index.column(), value);
  return false;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const GridColumn &c = m_columns[index.column()];
  if (m_readOnly || c.options.readOnly || m_fieldIndex.value(index.column(), -1) < 0)
    return f;
  // Checkable but not editable: no editor opens on a flag, and GridDelegate::editorEvent toggles
  // it.
  if (c.format == ColumnFormat::Flag)
    return f | Qt::ItemIsUserCheckable;
  // Text made by a display function cannot be typed back into a value; a lookup or an item list
  // makes the column editable again.
  if (c.format == ColumnFormat::Custom && !c.options.lookup && c.options.items.isEmpty())
    return f;
  return f | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= m_columns.size())
    return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
    return m_columns[section].caption;
  return {};
}

// ---- GridSortFilter -------------------------------------------------------------

GridSortFilter::GridSortFilter(QObject *parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(true);
}

void GridSortFilter::setGridModel(GridModel *model) {
  m_model = model;
  // Connected before the proxy's own handlers, so that a re-sort after a
  // change never uses old collation keys.
  auto dirty = [this] { m_keysDirty = true; };
  // Layout signals need no handler, since GridModel turns the dataset's layout changes into
  // resets.
  connect(model, &QAbstractItemModel::modelReset, this, dirty);
  connect(model, &QAbstractItemModel::rowsInserted, this, dirty);
  connect(model, &QAbstractItemModel::rowsRemoved, this, dirty);
  connect(model, &QAbstractItemModel::dataChanged, this, dirty);
  setSourceModel(model);
}

void GridSortFilter::setFilterText(int col, const QString &text) {
  const QString folded = turkishLower(text.trimmed());
  // Compared after trimming and lowering, so going from "ali" to "Ali " does not filter again.
  // Blank text removes the filter.
  if (m_filters.value(col) == folded)
    return;
  if (folded.isEmpty()) {
    m_filters.remove(col);
    m_shownFilters.remove(col);
  } else {
    m_filters.insert(col, folded);
    // The text is also kept as typed, beside the folded form used for matching.
    m_shownFilters.insert(col, text);
  }
  invalidateFilter();
}

void GridSortFilter::clearFilterTexts() {
  if (m_filters.isEmpty())
    return;
  m_filters.clear();
  m_shownFilters.clear();
  invalidateFilter();
}

// A row must pass every filter. Flags must equal "1" or "0"; other cells need only contain the
// text as displayed, so "05.2024" finds 12.05.2024.
bool GridSortFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
  for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
    const QString cell =
        m_model->data(m_model->index(sourceRow, it.key()), GridModel::FilterTextRole).toString();
    if (m_model->column(it.key()).format == ColumnFormat::Flag ? cell != it.value()
                                                               : !cell.contains(it.value()))
      return false;
  }
  return true;
}

// Keys are made once per row for the whole source column and not once per comparison: sorting 1000
// rows takes some 10000 comparisons but only 1000 keys. They are made again when marked dirty, for
// another column, or when their count no longer fits the rows. The vectors are indexed by source
// row.
bool GridSortFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const {
  const int col = left.column();
  const bool text = m_model->isTextOrdered(col);
  const int n = m_model->rowCount();
  if (m_keysDirty || m_keysColumn != col || int(text ? m_keys.size() : m_numbers.size()) != n) {
    m_keys.clear();
    m_numbers.clear();
    if (text) {
      m_keys.reserve(n);
      for (int r = 0; r < n; ++r)
        m_keys.push_back(m_model->collator().sortKey(m_model->text(r, col)));
    } else {
      m_numbers.reserve(n);
      for (int r = 0; r < n; ++r)
        m_numbers.push_back(m_model->orderKey(r, col));
    }
    m_keysColumn = col;
    m_keysDirty = false;
  }
  if (text)
    return m_keys[left.row()].compare(m_keys[right.row()]) < 0;
  const auto &x = m_numbers[left.row()], &y = m_numbers[right.row()];
  // Two empty values must both answer false, as a sort needs a consistent order.
  if (!x || !y)
    return !x && y; // empty first
  return *x < *y;
}

// ---- GridGroupModel -------------------------------------------------------------

GridGroupModel::GridGroupModel(QObject *parent) : QAbstractProxyModel(parent) {}

// Any reset, layout change, insertion or removal in the source becomes a full rebuild inside a
// reset, because one row can create or remove a group and shift all rows below.
void GridGroupModel::setGridSource(GridSortFilter *source, GridModel *grid) {
  m_grid = grid;
  m_source = source;
  setSourceModel(source);
  using M = QAbstractItemModel;
  auto before = [this] { aboutToChange(); };
  auto after = [this] { changed(); };
  connect(source, &M::modelAboutToBeReset, this, before);
  connect(source, &M::modelReset, this, after);
  connect(source, &M::layoutAboutToBeChanged, this, before);
  connect(source, &M::layoutChanged, this, after);
  connect(source, &M::rowsAboutToBeInserted, this, before);
  connect(source, &M::rowsInserted, this, after);
  connect(source, &M::rowsAboutToBeRemoved, this, before);
  connect(source, &M::rowsRemoved, this, after);
  connect(source, &M::dataChanged, this,
          [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
            // A change in the group column can move the row to another group, so everything is
            // rebuilt.
            if (m_groupColumn >= 0 && tl.column() <= m_groupColumn &&
                br.column() >= m_groupColumn) {
              aboutToChange();
              changed();
              return;
            }
            // Passed on row by row, since neighbours in the source may be far apart here. Rows in
            // a collapsed group have no index and are left out.
            for (int r = tl.row(); r <= br.row(); ++r) {
              const QModelIndex a = mapFromSource(m_source->index(r, tl.column()));
              const QModelIndex b = mapFromSource(m_source->index(r, br.column()));
              if (a.isValid() && b.isValid())
                Q_EMIT dataChanged(a, b, roles);
            }
          });
  aboutToChange();
  changed();
}

// Can be called repeatedly: only the first call starts the reset, and changed ends it once. Views
// must not read the model in between, while the rows are replaced.
void GridGroupModel::aboutToChange() {
  if (!m_resetting) {
    m_resetting = true;
    beginResetModel();
  }
}

void GridGroupModel::changed() {
  if (!m_resetting)
    return;
  rebuild();
  m_resetting = false;
  endResetModel();
}

// A negative column means no grouping. The collapsed values belong to the old column, so they are
// forgotten.
void GridGroupModel::setGroupColumn(int col) {
  if (col == m_groupColumn)
    return;
  aboutToChange();
  m_groupColumn = col;
  m_collapsed.clear();
  changed();
}

// Fills m_entries, the rows as shown, and m_sourceToEntry, the way back. An entry with source row
// -1 is a heading; a source row mapped to -1 is hidden in a collapsed group.
void GridGroupModel::rebuild() {
  m_groups.clear();
  m_entries.clear();
  const int n = m_source ? m_source->rowCount() : 0;
  m_sourceToEntry.assign(n, -1);
  // Without grouping both maps are the identity, and the entries belong to group -1.
  if (m_groupColumn < 0) {
    m_entries.reserve(n);
    for (int r = 0; r < n; ++r) {
      m_sourceToEntry[r] = r;
      m_entries.push_back({-1, r});
    }
    return;
  }
  QHash<QString, int> byValue;
  for (int r = 0; r < n; ++r) {
    const QModelIndex src = m_source->index(r, m_groupColumn);
    const GridColumn &c = m_grid->column(m_groupColumn);
    // Grouped by the shown text, so different stored values that look alike share a group. Flags
    // have no display text and get a word instead.
    const QString value =
        c.format == ColumnFormat::Flag
            ? (src.data(GridModel::FilterTextRole).toString() == QLatin1String("1")
                   ? QStringLiteral("Evet")
                   : QStringLiteral("Hayır"))
            : src.data(Qt::DisplayRole).toString();
    auto it = byValue.find(value);
    if (it == byValue.end()) {
      it = byValue.insert(value, int(m_groups.size()));
      m_groups.push_back({value, {}});
    }
    m_groups[*it].rows << r;
  }
  // Groups in the order of their values; inside a group the list's order.
  std::stable_sort(m_groups.begin(), m_groups.end(), [this](const Group &a, const Group &b) {
    // Any row can stand for its group, and each group has at least one. Comparing through the grid
    // model orders dates and amounts by value, not by their text. compare expects GridModel rows,
    // hence the mapping.
    const int ra = m_source->mapToSource(m_source->index(a.rows.first(), 0)).row();
    const int rb = m_source->mapToSource(m_source->index(b.rows.first(), 0)).row();
    return m_grid->compare(ra, rb, m_groupColumn) < 0;
  });
  for (int g = 0; g < int(m_groups.size()); ++g) {
    m_entries.push_back({g, -1});
    if (m_collapsed.contains(m_groups[g].value))
      continue;
    for (int r : std::as_const(m_groups[g].rows)) {
      // With source rows 0 and 2 in group A and 1 in B, the entries are A, 0, 2, B, 1 and the way
      // back is 1, 4, 2. With A collapsed they are A, B, 1 and the way back is -1, 2, -1.
      m_sourceToEntry[r] = int(m_entries.size());
      m_entries.push_back({g, r});
    }
  }
}

bool GridGroupModel::isHeader(int row) const {
  return row >= 0 && row < int(m_entries.size()) && m_entries[row].sourceRow < 0;
}

int GridGroupModel::groupAt(int row) const {
  return row >= 0 && row < int(m_entries.size()) ? m_entries[row].group : -1;
}

// Reads like "Şehir: Ankara (3)". The count includes the rows of a collapsed group.
QString GridGroupModel::groupCaption(int group) const {
  if (group < 0 || group >= int(m_groups.size()))
    return {};
  const Group &g = m_groups[group];
  const QString value = g.value.isEmpty() ? QStringLiteral("(Boş)") : g.value;
  return m_grid->column(m_groupColumn).caption + QStringLiteral(": ") + value +
         QStringLiteral(" (") + QString::number(g.rows.size()) + QLatin1Char(')');
}

// These are rows of the sorted and filtered source, not dataset rows, and are given for collapsed
// groups too.
QList<int> GridGroupModel::groupRows(int group) const {
  return group >= 0 && group < int(m_groups.size()) ? m_groups[group].rows : QList<int>();
}

bool GridGroupModel::isExpanded(int group) const {
  return group >= 0 && group < int(m_groups.size()) && !m_collapsed.contains(m_groups[group].value);
}

// The state is kept by the group's value and not its number, so it survives rebuilds that renumber
// the groups.
void GridGroupModel::setExpanded(int group, bool expanded) {
  if (group < 0 || group >= int(m_groups.size()) || isExpanded(group) == expanded)
    return;
  aboutToChange();
  if (expanded)
    m_collapsed.remove(m_groups[group].value);
  else
    m_collapsed.insert(m_groups[group].value);
  changed();
}

void GridGroupModel::expandAll() {
  if (m_collapsed.isEmpty())
    return;
  aboutToChange();
  m_collapsed.clear();
  changed();
}

// A heading has no source row and gives an invalid index, so callers must expect one.
QModelIndex GridGroupModel::mapToSource(const QModelIndex &proxy) const {
  if (!proxy.isValid() || proxy.row() >= int(m_entries.size()))
    return {};
  const Entry &e = m_entries[proxy.row()];
  return e.sourceRow < 0 ? QModelIndex() : m_source->index(e.sourceRow, proxy.column());
}

QModelIndex GridGroupModel::mapFromSource(const QModelIndex &source) const {
  if (!source.isValid() || source.row() >= int(m_sourceToEntry.size()))
    return {};
  const int e = m_sourceToEntry[source.row()];
  return e < 0 ? QModelIndex() : createIndex(e, source.column());
}

QModelIndex GridGroupModel::index(int row, int column, const QModelIndex &parent) const {
  if (parent.isValid() || row < 0 || row >= int(m_entries.size()) || column < 0 ||
      column >= columnCount())
    return {};
  return createIndex(row, column);
}

QModelIndex GridGroupModel::parent(const QModelIndex &) const {
  return {};
}

int GridGroupModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_entries.size());
}

int GridGroupModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() || !m_grid ? 0 : m_grid->columnCount();
}

QVariant GridGroupModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid())
    return {};
  // Ordinary rows are answered by the source. Headings have none, so all their roles are settled
  // below.
  if (!isHeader(index.row()))
    return QAbstractProxyModel::data(index, role);
  const int g = groupAt(index.row());
  switch (role) {
  case Qt::DisplayRole:
  case Qt::AccessibleTextRole:
    if (index.column() != 0)
      return {};
    return QString((isExpanded(g) ? QStringLiteral("\u25BE  ") : QStringLiteral("\u25B8  ")) +
                   groupCaption(g));
  case Qt::FontRole: {
    QFont f;
    f.setBold(true);
    return f;
  }
  case Qt::BackgroundRole:
    return QColor(0xe9, 0xee, 0xf4);
  case GridModel::GroupHeaderRole:
    return true;
  // No dataset row stands behind a heading; -1 keeps it apart from row 0.
  case GridModel::DatasetRowRole:
    return -1;
  default:
    return {};
  }
}

Qt::ItemFlags GridGroupModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  // Headings can be selected but neither edited nor ticked.
  if (isHeader(index.row()))
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return QAbstractProxyModel::flags(index);
}

QVariant GridGroupModel::headerData(int section, Qt::Orientation o, int role) const {
  // Asked of the grid model directly: the base class finds a section through the source index of
  // row 0, which is invalid when that row is a heading or the list is empty.
  return m_grid ? m_grid->headerData(section, o, role) : QVariant();
}

bool GridGroupModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  return !isHeader(index.row()) && QAbstractProxyModel::setData(index, value, role);
}

} // namespace ui
