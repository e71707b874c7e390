/*
 * Keeps a select's rows in memory as an editable table model and writes changes back to one table.
 * open() runs the query, describe() records its columns, and rows arrive packed, all at once or in
 * timed slices. An entry in rows is a packed row's address or, when odd, refers to a slot in
 * loose, where edited values live. setValue() moves a row to such a slot and append() adds one;
 * post() then writes the changed fields, or cancel() undoes them. Before writing, findWritable()
 * looks up which columns the table stores.
 */
#include "data/fb/dataset.h"

#include "data/fb/dataset_p.h"
#include "data/fb/error.h"
#include "data/fb/fbapi_p.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/money.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <QTimer>

using namespace Firebird;

namespace fb {

namespace {

// One step of a stepwise fetch, in ms: short enough to keep the window
// responsive.
constexpr int kFetchSliceMs = 25;

const QRegularExpression &identifier() {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
  return re;
}

QString quoted(const QString &name) {
  return QLatin1Char('"') + name + QLatin1Char('"');
}

// The first table named after the outermost FROM of a select.
QString firstTable(const QString &sql) {
  // Parentheses are counted so that only a FROM at depth 0 matches: in "select (select max(N) from
  // A) from B" the first is skipped and B is found. Strings, quoted names and comments are jumped
  // over whole, and an unclosed one ends the search with an empty result.
  int depth = 0;
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const qsizetype end = sql.indexOf(c, i + 1);
      if (end < 0)
        break;
      i = end;
    } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
      const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
      if (end < 0)
        break;
      i = end;
    } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0)
        break;
      i = end + 1;
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      --depth;
    } else if (depth == 0 && (c == QLatin1Char('f') || c == QLatin1Char('F')) &&
               (i == 0 || !sql.at(i - 1).isLetterOrNumber()) &&
               QStringView(sql).mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) ==
                   0 &&
               i + 4 < n && sql.at(i + 4).isSpace()) {
      // A FROM followed by a parenthesis, as with a derived table, doesn't match and gives an
      // empty name. Quoted names keep their case; others are folded to upper case as the server
      // does.
      static const QRegularExpression table(QStringLiteral("^\\s+(\"[^\"]+\"|[A-Za-z0-9_$]+)"));
      const auto m = table.match(sql.mid(i + 4));
      if (!m.hasMatch())
        return {};
      QString t = m.captured(1);
      if (t.startsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
      return t.toUpper();
    }
  }
  return {};
}

} // namespace

// Which columns post() writes: those taken from the table under their own
// name that the table stores (not computed), each once.
void Dataset::Private::findWritable() {
  if (writableKnown)
    return;
  if (tableName.isEmpty())
    throw Error(QStringLiteral("Kaydedilecek tablo belirlenemedi"));
  QSet<QString> stored;
  Query q(*tr, QStringLiteral("select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf "
                              "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                              "where rf.RDB$RELATION_NAME = :t and f.RDB$COMPUTED_BLR is null"));
  q.bind(QStringLiteral("t"), tableName);
  q.exec();
  while (q.next())
    stored.insert(q.value(0).toString());
  if (stored.isEmpty())
    throw Error(QStringLiteral("'%1' tablosu bulunamadı").arg(tableName));
  QSet<QString> seen;
  for (Field &f : fields) {
    // An aliased column is left out, since its name differs from its source. When the select
    // brings the same column twice, only the first is written; naming it twice in one statement
    // would be an error.
    f.writable = f.relation == tableName && f.name == f.source && stored.contains(f.source) &&
                 !seen.contains(f.source);
    if (f.writable)
      seen.insert(f.source);
  }
  writableKnown = true;
}

void Dataset::Private::describe() {
  fields.clear();
  fieldNames.clear();
  fieldIndex.clear();
  idColumn = -1;
  writableKnown = false;
  layout = select->columns();
  for (const Query::Column &c : std::as_const(layout)) {
    Field f;
    f.name = c.name;
    f.relation = c.relation;
    f.source = c.field;
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
      f.kind = Kind::Text;
      break;
    case SQL_BLOB:
      f.kind = Kind::Blob;
      break;
    default:
      f.kind = Kind::Fixed;
      f.size = (unsigned char)(c.type == SQL_VARYING ? 0 : c.length);
      break;
    }
    const QString key = f.name.toUpper();
    // Of two columns with the same name, the first is the one found by name; the later one can be
    // reached by number only.
    if (!fieldIndex.contains(key))
      fieldIndex.insert(key, int(fields.size()));
    fieldNames.append(f.name);
    fields.append(f);
  }
  idColumn = fieldIndex.value(QStringLiteral("ID"), -1);
  // One bit per field, rounded up to whole bytes: 8 fields take 1 byte, 9 take 2.
  bitmapBytes = unsigned((fields.size() + 7) / 8);
  if (tableName.isEmpty())
    tableName = firstTable(selectSql);
}

Dataset::Dataset(Transaction &t, QObject *parent)
    : AbstractDataset(parent), d(std::make_unique<Private>()) {
  d->tr = &t;
}

Dataset::~Dataset() = default;

void Dataset::setSelectSql(const QString &sql) {
  if (sql == d->selectSql)
    return;
  if (d->open)
    close();
  d->selectSql = sql;
  d->select.reset();
}

QString Dataset::selectSql() const {
  return d->selectSql;
}

void Dataset::setParam(const QString &name, const QVariant &v) {
  // ":id", "id" and "ID" name the same parameter. The value reaches the query at the next open().
  QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
  d->params.insert(key.toUpper(), v);
}

QVariant Dataset::param(const QString &name) const {
  QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
  return d->params.value(key.toUpper());
}

void Dataset::setTableName(const QString &table) {
  d->tableName = table.toUpper();
  d->writableKnown = false;
}

QString Dataset::tableName() const {
  return d->tableName;
}

void Dataset::setGeneratorName(const QString &gen) {
  d->generatorName = gen;
}

Transaction &Dataset::transaction() {
  return *d->tr;
}

bool Dataset::isOpen() const {
  return d->open;
}

void Dataset::open() {
  if (d->selectSql.isEmpty())
    throw Error(QStringLiteral("Veri kümesinin sorgusu yok"));
  // The reset begins before the old rows are dropped and is ended on success and failure alike, so
  // views aren't left in the middle of it.
  beginResetModel();
  try {
    if (!d->select) {
      d->select = std::make_unique<Query>(*d->tr, d->selectSql);
    }
    d->fetching = false;
    d->select->bindAll(d->params);
    d->select->exec();
    d->clearRows();
    d->describe();
    bool more = true;
    // The count is tested before next(), so no row is taken from the cursor and then lost. With
    // stepRows 100 and exactly 100 rows, more is still true and the first timer step finds the
    // end.
    while ((d->stepRows <= 0 || int(d->rows.size()) < d->stepRows) && (more = d->select->next()))
      d->rows.push_back(d->pack(*d->select));
    d->fetching = more && d->stepRows > 0;
  } catch (...) {
    d->fetching = false;
    d->clearRows();
    d->open = false;
    setCurrentRowSilently(-1);
    endResetModel();
    setState(State::Inactive);
    throw;
  }
  d->open = true;
  d->changed.assign(size_t(d->fields.size()), false);
  // Set without a signal while the reset runs; currentRowChanged follows once the model and the
  // state agree.
  setCurrentRowSilently(d->rows.empty() ? -1 : 0);
  endResetModel();
  setState(State::Browse);
  Q_EMIT currentRowChanged(currentRow());
  if (d->fetching) {
    if (!d->step) {
      d->step = new QTimer(this);
      d->step->setSingleShot(true);
      connect(d->step, &QTimer::timeout, this, [this] { fetchMore(kFetchSliceMs); });
    }
    d->step->start(0);
  }
}

void Dataset::setFetchInSteps(int firstRows) {
  d->stepRows = std::max(0, firstRows);
}

bool Dataset::isFetching() const {
  return d->fetching;
}

void Dataset::fetchAll() {
  fetchMore(-1);
}

void Dataset::fetchMore(int slice) {
  // A timer shot still due after close() or fetchAll() ends here.
  if (!d->fetching)
    return;
  // Rows are gathered first because beginInsertRows() needs their number in advance.
  std::vector<quintptr> fetched;
  QElapsedTimer clock;
  clock.start();
  bool more = true;
  try {
    while ((slice < 0 || clock.elapsed() < slice) && (more = d->select->next()))
      fetched.push_back(d->pack(*d->select));
  } catch (const Error &e) {
    // The transaction ended under the cursor: the list keeps what it has.
    qWarning("%s", qPrintable(e.message()));
    more = false;
  }
  if (!more) {
    d->fetching = false;
    d->select->close();
  }
  if (!fetched.empty()) {
    const int at = int(d->rows.size());
    // With 100 rows held and 30 fetched, the range is 100 to 129.
    beginInsertRows({}, at, at + int(fetched.size()) - 1);
    d->rows.insert(d->rows.end(), fetched.begin(), fetched.end());
    endInsertRows();
  }
  if (d->fetching)
    d->step->start(0);
}

void Dataset::close() {
  d->fetching = false;
  beginResetModel();
  d->clearRows();
  d->open = false;
  setCurrentRowSilently(-1);
  endResetModel();
  setState(State::Inactive);
  Q_EMIT currentRowChanged(-1);
}

void Dataset::refresh() {
  if (!d->open) {
    open();
    return;
  }
  if (isModified())
    post(); // a pending edit is stored, not dropped
  // ID and row number are read before open() resets both. If the ID is gone, the old row number is
  // used, capped at the last row: row 7 of a list now 5 long becomes 4.
  const qint64 id = currentId();
  const int row = currentRow();
  open();
  if (id == 0 || !locateId(id)) {
    if (row >= 0 && !d->rows.empty())
      setCurrentRow(std::min(row, int(d->rows.size()) - 1));
  }
}

qint64 Dataset::currentId() const {
  // A null ID gives 0 as well, and refresh() takes 0 to mean that there is no ID to look for.
  if (d->idColumn < 0 || currentRow() < 0)
    return 0;
  return d->valueAt(currentRow(), d->idColumn).toLongLong();
}

bool Dataset::locateId(qint64 id) {
  if (d->idColumn < 0)
    return false;
  // The wanted row may still be waiting in the cursor.
  fetchAll();
  for (int r = 0; r < int(d->rows.size()); ++r)
    if (d->valueAt(r, d->idColumn).toLongLong() == id)
      return moveTo(r);
  return false;
}

QStringList Dataset::fieldNames() const {
  return d->fieldNames;
}

int Dataset::fieldLength(const QString &name) const {
  const int i = d->fieldIndex.value(name.toUpper(), -1);
  if (i < 0 || i >= d->layout.size())
    return 0;
  const Query::Column &c = d->layout.at(i);
  if (c.type != SQL_TEXT && c.type != SQL_VARYING)
    return 0;
  // The server gives the size in bytes of the connection's character set.
  const unsigned bytesPerChar = c.charSet == 4 ? 4 : c.charSet == 3 ? 3 : 1;
  // A VARCHAR(60) in a four-byte character set is reported as 240 bytes and gives 60.
  return int(c.length / bytesPerChar);
}

int Dataset::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(d->rows.size());
}

QVariant Dataset::value(int row, const QString &field) const {
  const int column = d->fieldIndex.value(field.toUpper(), -1);
  if (column < 0)
    throw Error(QStringLiteral("'%1' alanı bulunamadı").arg(field));
  return value(row, column);
}

QVariant Dataset::value(int row, int column) const {
  // A row of -1, as on an empty dataset, gives a null value instead of an error; an unknown name
  // above does throw.
  if (row < 0 || row >= int(d->rows.size()) || column < 0 || column >= d->fields.size())
    return {};
  return d->valueAt(row, column);
}

void Dataset::setValue(const QString &field, const QVariant &v) {
  const int column = d->fieldIndex.value(field.toUpper(), -1);
  if (column < 0)
    throw Error(QStringLiteral("'%1' alanı bulunamadı").arg(field));
  const int row = currentRow();
  if (!d->open || row < 0)
    throw Error(QStringLiteral("Düzenlenecek kayıt yok"));
  if (state() == State::Browse) {
    // The first change of a row keeps its old entry in saved for cancel() and copies the values to
    // a new loose slot. Slot 5 is stored as 5 << 1 | 1 = 11, and 11 >> 1 gives 5 back.
    d->saved = d->rows[size_t(row)];
    d->rows[size_t(row)] = quintptr(d->newLoose(d->rowValues(row)) << 1 | 1);
    d->changed.assign(size_t(d->fields.size()), false);
    setState(State::Edit);
  }
  d->loose[d->rows[size_t(row)] >> 1][column] = v;
  d->changed[size_t(column)] = true;
  const QModelIndex i = index(row, column);
  Q_EMIT dataChanged(i, i);
}

void Dataset::append() {
  if (!d->open)
    throw Error(QStringLiteral("Veri kümesi açık değil"));
  // The new row goes at the end, so the remaining rows have to be in first; fetched later, they
  // would land behind it.
  fetchAll();
  if (isModified())
    post();
  QVariantList values(d->fields.size());
  // The generator's value first, so the new-row hook sees the ID.
  if (!d->generatorName.isEmpty() && d->idColumn >= 0) {
    // The name becomes part of the SQL text, where it can't be bound as a parameter, so its
    // characters are restricted.
    if (!identifier().match(d->generatorName).hasMatch())
      throw Error(QStringLiteral("Geçersiz üreteç adı: %1").arg(d->generatorName));
    values[d->idColumn] =
        Query::scalar(*d->tr, QStringLiteral("select gen_id(%1, 1) from rdb$database")
                                  .arg(quoted(d->generatorName.toUpper())));
  }
  const int at = int(d->rows.size());
  beginInsertRows({}, at, at);
  d->rows.push_back(quintptr(d->newLoose(values) << 1 | 1));
  endInsertRows();
  d->saved = 0;
  d->changed.assign(size_t(d->fields.size()), false);
  // Marked as changed so that post() writes the generated ID.
  if (!d->generatorName.isEmpty() && d->idColumn >= 0)
    d->changed[size_t(d->idColumn)] = true;
  setCurrentRowSilently(at);
  setState(State::Insert);
  Q_EMIT currentRowChanged(at);
  // Last of all, so the hook's setValue() calls find the new row current and in Insert state.
  if (onNewRow)
    onNewRow(*this);
}

void Dataset::post() {
  if (!isModified())
    return;
  const int row = currentRow();
  // Nothing is given up until the statement has run: if it throws, the state, the edited values
  // and saved stay, so the row can be corrected and posted again or cancelled.
  QVariantList &values = d->loose[d->rows[size_t(row)] >> 1];
  d->findWritable();
  const bool inserting = state() == State::Insert;

  // What to write: on insert the fields given a value (the table's defaults
  // fill the others), on update the fields that changed.
  QList<int> write;
  for (int i = 0; i < d->fields.size(); ++i)
    if (d->fields.at(i).writable && d->changed[size_t(i)])
      write.append(i);
  // A text the database cannot hold is refused before anything is sent.
  for (int i : std::as_const(write)) {
    const QVariant &v = values.at(i);
    if (v.metaType().id() == QMetaType::QString) {
      const qsizetype bad = detail::unencodable1254(v.toString());
      if (bad >= 0) {
        const QString text = v.toString();
        // A character outside the basic plane takes two QChars, so both go into the message.
        const qsizetype n = text.at(bad).isHighSurrogate() && bad + 1 < text.size() ? 2 : 1;
        throw Error::unstorableCharacter(d->fields.at(i).name, text.mid(bad, n));
      }
    }
  }
  // The table's columns read back after writing: trigger-filled and computed
  // values show as stored.
  QList<int> back;
  QStringList backNames;
  for (int i = 0; i < d->fields.size(); ++i) {
    const Field &f = d->fields.at(i);
    if (d->belongsToTable(f) && f.name == f.source && !backNames.contains(f.source)) {
      back.append(i);
      backNames.append(quoted(f.source));
    }
  }
  const QString table = quoted(d->tableName);
  QString sql;
  if (inserting) {
    QStringList cols, marks;
    for (int i : std::as_const(write)) {
      cols.append(quoted(d->fields.at(i).source));
      // Parameters are named by column number, column 3 becoming :P3, and the bind loop below
      // builds the same names.
      marks.append(QStringLiteral(":P%1").arg(i));
    }
    if (cols.isEmpty())
      sql = QStringLiteral("insert into %1 default values").arg(table);
    else
      sql = QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
  } else {
    if (write.isEmpty()) {
      // Nothing of the table changed (only looked-up or computed fields).
      d->dropLoose(d->saved);
      // The edited slot stays in rows, so the looked-up values remain on screen; only the old
      // entry goes.
      d->saved = 0;
      setState(State::Browse);
      return;
    }
    if (d->idColumn < 0)
      throw Error(QStringLiteral("'%1' tablosunun ID alanı sorguda yok").arg(d->tableName));
    QStringList sets;
    for (int i : std::as_const(write))
      sets.append(quoted(d->fields.at(i).source) + QStringLiteral(" = :P%1").arg(i));
    sql = QStringLiteral("update %1 set %2 where \"ID\" = :KEY")
              .arg(table, sets.join(QLatin1String(", ")));
  }
  if (!backNames.isEmpty())
    sql += QStringLiteral(" returning ") + backNames.join(QLatin1String(", "));

  Query q(*d->tr, sql);
  for (int i : std::as_const(write))
    q.bind(QStringLiteral("P%1").arg(i), values.at(i));
  if (!inserting) {
    // The key comes from the row as it was before editing, so a changed ID still finds its record:
    // ID 5 edited to 9 runs with KEY = 5.
    const QVariant key = d->isLoose(d->saved)
                             ? d->loose[d->saved >> 1].value(d->idColumn)
                             : d->unpack(reinterpret_cast<const char *>(d->saved), d->idColumn);
    q.bind(QStringLiteral("KEY"), key);
  }
  q.exec();
  if (!inserting && q.rowsAffected() == 0)
    throw Error(QStringLiteral("Kayıt değiştirilemedi: başka bir kullanıcı tarafından "
                               "silinmiş olabilir"));
  if (!back.isEmpty() && q.next())
    for (int k = 0; k < back.size(); ++k)
      values[back.at(k)] = q.value(k);

  d->dropLoose(d->saved);
  d->saved = 0;
  d->changed.assign(size_t(d->fields.size()), false);
  setState(State::Browse);
  Q_EMIT dataChanged(index(row, 0), index(row, int(d->fields.size()) - 1));
}

void Dataset::cancel() {
  const int row = currentRow();
  if (state() == State::Insert) {
    beginRemoveRows({}, row, row);
    // The row was not yet in the database, so it simply disappears; the row that moves up into its
    // place becomes current, or the last one, or -1 when none is left.
    d->dropLoose(d->rows[size_t(row)]);
    d->rows.erase(d->rows.begin() + row);
    endRemoveRows();
    setState(State::Browse);
    const int now = d->rows.empty() ? -1 : std::min(row, int(d->rows.size()) - 1);
    setCurrentRowSilently(now);
    Q_EMIT currentRowChanged(now);
  } else if (state() == State::Edit) {
    d->dropLoose(d->rows[size_t(row)]);
    d->rows[size_t(row)] = d->saved;
    d->saved = 0;
    setState(State::Browse);
    Q_EMIT dataChanged(index(row, 0), index(row, int(d->fields.size()) - 1));
  }
  d->changed.assign(size_t(d->fields.size()), false);
}

void Dataset::remove() {
  const int row = currentRow();
  if (!d->open || row < 0)
    return;
  // Fetching only adds rows at the end, so row still points at the same record.
  fetchAll();
  if (state() == State::Insert) {
    cancel();
    return;
  }
  if (state() == State::Edit)
    cancel();
  d->findWritable();
  if (d->idColumn < 0)
    throw Error(QStringLiteral("'%1' tablosunun ID alanı sorguda yok").arg(d->tableName));
  Query q(*d->tr, QStringLiteral("delete from %1 where \"ID\" = :KEY").arg(quoted(d->tableName)));
  q.bind(QStringLiteral("KEY"), d->valueAt(row, d->idColumn));
  q.exec();
  // Reached only after the delete went through; if that throws, the row stays in the list.
  beginRemoveRows({}, row, row);
  d->dropLoose(d->rows[size_t(row)]);
  d->rows.erase(d->rows.begin() + row);
  endRemoveRows();
  const int now = d->rows.empty() ? -1 : std::min(row, int(d->rows.size()) - 1);
  setCurrentRowSilently(now);
  Q_EMIT currentRowChanged(now);
}

// Changes only the order in memory; no statement is sent, and the next open() brings back the
// query's order.
void Dataset::moveRow(int from, int to) {
  const int n = int(d->rows.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to || isModified())
    return;
  Q_EMIT layoutAboutToBeChanged();
  const quintptr r = d->rows[size_t(from)];
  d->rows.erase(d->rows.begin() + from);
  // With A B C D, from 1 and to 3 give A C D B: to is the index in the finished list, after the
  // removal.
  d->rows.insert(d->rows.begin() + to, r);
  // The rows between the two places move by one toward the old place.
  auto moved = [from, to](int row) {
    if (row == from)
      return to;
    if (from < row && row <= to)
      return row - 1;
    if (to <= row && row < from)
      return row + 1;
    return row;
  };
  // Views and selections may hold persistent indexes, which have to follow their rows before
  // layoutChanged() is sent.
  for (const QModelIndex &i : persistentIndexList())
    changePersistentIndex(i, index(moved(i.row()), i.column()));
  const int current = currentRow();
  setCurrentRowSilently(moved(current));
  Q_EMIT layoutChanged();
  Q_EMIT currentRowChanged(currentRow());
}

// An estimate: heap memory held inside the loose values, such as long texts, isn't counted.
qint64 Dataset::storageBytes() const {
  qint64 bytes = qint64(d->arena.bytes()) + qint64(d->rows.capacity() * sizeof(quintptr));
  for (const QVariantList &l : d->loose)
    bytes += qint64(sizeof(QVariantList) + l.size() * sizeof(QVariant));
  return bytes;
}

} // namespace fb
