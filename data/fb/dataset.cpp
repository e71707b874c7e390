#include "data/fb/dataset.h"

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
#include <cstring>

using namespace Firebird;

namespace fb {

namespace {

// One step of a stepwise fetch, in ms: short enough to keep the window
// responsive.
constexpr int kFetchSliceMs = 25;

// How a column is kept in a stored row.
enum class Kind : unsigned char { Fixed, Text, Blob };

struct Field {
  QString name;     // as the select names it (upper case)
  QString relation; // table it comes from; empty for a computed value
  QString source;   // column name in that table
  Kind kind = Kind::Fixed;
  unsigned char size = 0; // bytes of a fixed value
  bool writable = false;  // written by post()
};

// Rows fetched from the server are packed one after the other into large
// blocks: a null bitmap, then each non-null value (fixed values as the
// server sends them, texts as a 16-bit length and their WIN1254 bytes, blobs
// as a 32-bit length and their bytes). Values are decoded when asked for.
// A row that was edited or appended is held as a list of QVariant instead.
class Arena {
public:
  char *allocate(size_t size) {
    size = (size + 1) & ~size_t(1); // rows start on an even address
    if (m_blocks.empty() || m_used + size > m_capacity) {
      if (m_reuse && m_spare.capacity >= size) {
        // The first block of the last listing: a list read again (the next
        // student's rows of a card page) costs no new memory.
        m_blocks.push_back(std::move(m_spare.data));
        m_capacity = m_spare.capacity;
      } else {
        // Blocks grow from small to kBlock, so that a one-row read does not
        // take (and clear) a whole block.
        const size_t grown = std::min(kBlock, kFirstBlock << std::min<size_t>(m_blocks.size(), 8));
        m_capacity = std::max(grown, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_capacity));
        if (m_blocks.size() == 1)
          m_firstCapacity = m_capacity;
      }
      m_reuse = false;
      m_total += m_capacity;
      m_used = 0;
    }
    char *p = m_blocks.back().get() + m_used;
    m_used += size;
    return p;
  }
  void clear() {
    if (!m_blocks.empty()) {
      m_spare.data = std::move(m_blocks.front());
      m_spare.capacity = m_firstCapacity;
      m_reuse = true;
    }
    m_blocks.clear();
    m_used = m_capacity = m_total = 0;
  }
  size_t bytes() const { return m_total; }

private:
  static constexpr size_t kFirstBlock = 4 * 1024;
  static constexpr size_t kBlock = 256 * 1024;
  struct Spare {
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
  };
  std::vector<std::unique_ptr<char[]>> m_blocks;
  Spare m_spare; // kept over clear() for the next listing
  bool m_reuse = false;
  size_t m_used = 0, m_capacity = 0, m_total = 0, m_firstCapacity = 0;
};

const QRegularExpression &identifier() {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
  return re;
}

QString quoted(const QString &name) {
  return QLatin1Char('"') + name + QLatin1Char('"');
}

// The first table named after the outermost FROM of a select.
QString firstTable(const QString &sql) {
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

struct Dataset::Private {
  Transaction *tr = nullptr;
  QString selectSql, tableName, generatorName;
  QVariantMap params;
  std::unique_ptr<Query> select;
  bool open = false;
  int stepRows = 0;       // setFetchInSteps()
  bool fetching = false;  // the select's cursor has rows left
  QTimer *step = nullptr; // fetches the next slice from the event loop

  QList<Field> fields;
  QStringList fieldNames;
  QHash<QString, int> fieldIndex; // upper-case name -> first column of that name
  int idColumn = -1;
  unsigned bitmapBytes = 0;
  QList<Query::Column> layout; // the server's description of the select's row
  bool writableKnown = false;

  // Rows: an even value points at a packed row in the arena, an odd value
  // (index << 1 | 1) names an entry of `loose`.
  Arena arena;
  std::vector<quintptr> rows;
  std::vector<QVariantList> loose;
  std::vector<size_t> freeLoose;

  // The pending edit or insert.
  quintptr saved = 0; // the row as it was before the edit
  std::vector<bool> changed;

  static bool isLoose(quintptr r) { return r & 1; }

  size_t newLoose(QVariantList values) {
    if (!freeLoose.empty()) {
      const size_t i = freeLoose.back();
      freeLoose.pop_back();
      loose[i] = std::move(values);
      return i;
    }
    loose.push_back(std::move(values));
    return loose.size() - 1;
  }
  void dropLoose(quintptr r) {
    if (!isLoose(r))
      return;
    const size_t i = r >> 1;
    loose[i].clear();
    freeLoose.push_back(i);
  }

  void clearRows() {
    rows.clear();
    loose.clear();
    freeLoose.clear();
    arena.clear();
    saved = 0;
  }

  void describe() {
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
      if (!fieldIndex.contains(key))
        fieldIndex.insert(key, int(fields.size()));
      fieldNames.append(f.name);
      fields.append(f);
    }
    idColumn = fieldIndex.value(QStringLiteral("ID"), -1);
    bitmapBytes = unsigned((fields.size() + 7) / 8);
    if (tableName.isEmpty())
      tableName = firstTable(selectSql);
  }

  // Packs the query's current row into the arena.
  quintptr pack(const Query &q) {
    const unsigned char *buf = q.rowBuffer();
    const int n = int(layout.size());
    // Size first.
    size_t size = bitmapBytes;
    QList<QByteArray> blobs;
    for (int i = 0; i < n; ++i) {
      const Query::Column &c = layout.at(i);
      qint16 flag;
      std::memcpy(&flag, buf + c.nullOffset, 2);
      if (flag)
        continue;
      const Field &f = fields.at(i);
      if (f.kind == Kind::Fixed) {
        size += f.size;
      } else if (f.kind == Kind::Text) {
        size += 2 + textLength(c, buf + c.offset);
      } else {
        blobs.append(q.readBlob(buf + c.offset));
        size += 4 + size_t(blobs.last().size());
      }
    }
    char *row = arena.allocate(size);
    std::memset(row, 0, bitmapBytes);
    char *p = row + bitmapBytes;
    int blob = 0;
    for (int i = 0; i < n; ++i) {
      const Query::Column &c = layout.at(i);
      qint16 flag;
      std::memcpy(&flag, buf + c.nullOffset, 2);
      if (flag) {
        row[i >> 3] |= char(1 << (i & 7));
        continue;
      }
      const Field &f = fields.at(i);
      const unsigned char *at = buf + c.offset;
      if (f.kind == Kind::Fixed) {
        std::memcpy(p, at, f.size);
        p += f.size;
      } else if (f.kind == Kind::Text) {
        const quint16 len = quint16(textLength(c, at));
        std::memcpy(p, &len, 2);
        std::memcpy(p + 2, c.type == SQL_VARYING ? at + 2 : at, len);
        p += 2 + len;
      } else {
        const QByteArray &b = blobs.at(blob++);
        const quint32 len = quint32(b.size());
        std::memcpy(p, &len, 4);
        std::memcpy(p + 4, b.constData(), len);
        p += 4 + len;
      }
    }
    return quintptr(row);
  }

  static size_t textLength(const Query::Column &c, const unsigned char *at) {
    if (c.type == SQL_VARYING) {
      quint16 len;
      std::memcpy(&len, at, 2);
      return len;
    }
    size_t len = c.length;
    if (c.charSet != detail::kCharsetOctets)
      while (len > 0 && at[len - 1] == ' ')
        --len;
    return len;
  }

  // Decodes one value of a packed row.
  QVariant unpack(const char *row, int column) const {
    if (row[column >> 3] & (1 << (column & 7)))
      return {};
    const char *p = row + bitmapBytes;
    for (int i = 0; i < column; ++i) {
      if (row[i >> 3] & (1 << (i & 7)))
        continue;
      const Field &f = fields.at(i);
      if (f.kind == Kind::Fixed) {
        p += f.size;
      } else if (f.kind == Kind::Text) {
        quint16 len;
        std::memcpy(&len, p, 2);
        p += 2 + len;
      } else {
        quint32 len;
        std::memcpy(&len, p, 4);
        p += 4 + len;
      }
    }
    const Field &f = fields.at(column);
    const Query::Column &c = layout.at(column);
    if (f.kind == Kind::Text) {
      quint16 len;
      std::memcpy(&len, p, 2);
      if (c.charSet == detail::kCharsetOctets)
        return QByteArray(p + 2, len);
      return detail::decode1254(p + 2, len);
    }
    if (f.kind == Kind::Blob) {
      quint32 len;
      std::memcpy(&len, p, 4);
      if (c.subType == 1 && c.charSet != detail::kCharsetOctets)
        return detail::decode1254(p + 4, len);
      return QByteArray(p + 4, len);
    }
    return detail::decodeFixed(c.type, c.scale, reinterpret_cast<const unsigned char *>(p));
  }

  QVariant valueAt(int row, int column) const {
    const quintptr r = rows[size_t(row)];
    if (isLoose(r))
      return loose[r >> 1].value(column);
    return unpack(reinterpret_cast<const char *>(r), column);
  }

  QVariantList rowValues(int row) const {
    QVariantList out;
    out.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i)
      out.append(valueAt(row, i));
    return out;
  }

  // Which columns post() writes: those taken from the table under their own
  // name that the table stores (not computed), each once.
  void findWritable() {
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
      f.writable = f.relation == tableName && f.name == f.source && stored.contains(f.source) &&
                   !seen.contains(f.source);
      if (f.writable)
        seen.insert(f.source);
    }
    writableKnown = true;
  }

  bool belongsToTable(const Field &f) const { return f.relation == tableName; }
};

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
  if (!d->fetching)
    return;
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
  const qint64 id = currentId();
  const int row = currentRow();
  open();
  if (id == 0 || !locateId(id)) {
    if (row >= 0 && !d->rows.empty())
      setCurrentRow(std::min(row, int(d->rows.size()) - 1));
  }
}

qint64 Dataset::currentId() const {
  if (d->idColumn < 0 || currentRow() < 0)
    return 0;
  return d->valueAt(currentRow(), d->idColumn).toLongLong();
}

bool Dataset::locateId(qint64 id) {
  if (d->idColumn < 0)
    return false;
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
  fetchAll();
  if (isModified())
    post();
  QVariantList values(d->fields.size());
  // The generator's value first, so the new-row hook sees the ID.
  if (!d->generatorName.isEmpty() && d->idColumn >= 0) {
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
  if (!d->generatorName.isEmpty() && d->idColumn >= 0)
    d->changed[size_t(d->idColumn)] = true;
  setCurrentRowSilently(at);
  setState(State::Insert);
  Q_EMIT currentRowChanged(at);
  if (onNewRow)
    onNewRow(*this);
}

void Dataset::post() {
  if (!isModified())
    return;
  const int row = currentRow();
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
  beginRemoveRows({}, row, row);
  d->dropLoose(d->rows[size_t(row)]);
  d->rows.erase(d->rows.begin() + row);
  endRemoveRows();
  const int now = d->rows.empty() ? -1 : std::min(row, int(d->rows.size()) - 1);
  setCurrentRowSilently(now);
  Q_EMIT currentRowChanged(now);
}

void Dataset::moveRow(int from, int to) {
  const int n = int(d->rows.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to || isModified())
    return;
  Q_EMIT layoutAboutToBeChanged();
  const quintptr r = d->rows[size_t(from)];
  d->rows.erase(d->rows.begin() + from);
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
  for (const QModelIndex &i : persistentIndexList())
    changePersistentIndex(i, index(moved(i.row()), i.column()));
  const int current = currentRow();
  setCurrentRowSilently(moved(current));
  Q_EMIT layoutChanged();
  Q_EMIT currentRowChanged(currentRow());
}

qint64 Dataset::storageBytes() const {
  qint64 bytes = qint64(d->arena.bytes()) + qint64(d->rows.capacity() * sizeof(quintptr));
  for (const QVariantList &l : d->loose)
    bytes += qint64(sizeof(QVariantList) + l.size() * sizeof(QVariant));
  return bytes;
}

} // namespace fb
