/*
 * Runs one SQL statement inside a Transaction: exec() prepares the text on first use, packs the
 * bound values into an input message and opens a cursor or executes; next() then steps through the
 * rows and value() decodes the current one. Named parameters are first rewritten as question marks
 * and matched to the bound values by position. The prepared statement, its row buffer and the
 * input layout are kept between runs and dropped when the SQL text changes. exec() and next() turn
 * client exceptions into Error.
 */
#include "data/fb/query.h"

#include "data/fb/connection.h"
#include "data/fb/fbapi_p.h"
#include "data/fb/transaction.h"
#include "data/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace fb {

namespace {

// Days between the server's date origin (17.11.1858) and the Julian day 0.
constexpr qint64 kJulianOffset = 2400001;

bool isIdentStart(QChar c) {
  return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The first word(s) of a statement, upper case, comments skipped.
QString leadingWords(const QString &sql, int count) {
  // Both kinds of comment are removed before the words are split, so a statement below a heading
  // comment is still recognised. The dot must match line breaks for block comments that span
  // lines.
  static const QRegularExpression comments(QStringLiteral("--[^\n]*|/\\*.*?\\*/"),
                                           QRegularExpression::DotMatchesEverythingOption);
  QString head = sql.left(400);
  head.remove(comments);
  const QStringList words =
      head.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, count);
  return words.join(QLatin1Char(' ')).toUpper();
}

// Statements whose ":name" are variables of a procedure body, not parameters.
bool hasProcedureBody(const QString &sql) {
  // Two words are needed because EXECUTE BLOCK carries a body while EXECUTE PROCEDURE takes
  // ordinary parameters.
  const QString head = leadingWords(sql, 2);
  return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
         head.startsWith(QLatin1String("RECREATE")) || head == QLatin1String("EXECUTE BLOCK") ||
         head.startsWith(QLatin1String("DECLARE"));
}

// Replaces each ":name" outside strings, quoted names and comments with "?"
// and lists the names (upper case) in the order of the markers.
QString parseParams(const QString &sql, QStringList &names) {
  // For "A = :x and B = ':y' and C = :x" the result is "A = ? and B = ':y' and C = ?" with the
  // names X, X. A repeated name is listed each time, because bindInput() pairs names and markers
  // by position.
  QString out;
  out.reserve(sql.size());
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const qsizetype end = sql.indexOf(c, i + 1);
      // An unclosed quote copies the rest of the text as it stands. The index is set one short of
      // the end because the loop adds one.
      const qsizetype stop = end < 0 ? n : end + 1;
      out += QStringView(sql).mid(i, stop - i);
      i = stop - 1; // a doubled quote simply starts the next quoted run
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
      const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
      // The line break is left for the next turn, which copies it, so the comment still ends there
      // in the output.
      const qsizetype stop = end < 0 ? n : end;
      out += QStringView(sql).mid(i, stop - i);
      i = stop - 1;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      const qsizetype stop = end < 0 ? n : end + 2;
      out += QStringView(sql).mid(i, stop - i);
      i = stop - 1;
      continue;
    }
    if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql.at(i + 1))) {
      qsizetype j = i + 1;
      while (j < n && isIdentChar(sql.at(j)))
        ++j;
      names.append(sql.mid(i + 1, j - i - 1).toUpper());
      out += QLatin1Char('?');
      i = j - 1;
      continue;
    }
    out += c;
  }
  return out;
}

// SQL NULL: an empty QVariant, and also a null string or an invalid date or
// time inside one (what an empty editor gives), never a made-up value.
bool isNullValue(const QVariant &v) {
  if (!v.isValid() || v.isNull())
    return true;
  // In Qt 6 QVariant::isNull() does not look into a contained string, date or time, so the value
  // itself is asked. An empty string that is not null is no NULL and is sent as ''.
  switch (v.metaType().id()) {
  case QMetaType::QString:
    return v.toString().isNull();
  case QMetaType::QDate:
    return !v.toDate().isValid();
  case QMetaType::QTime:
    return !v.toTime().isValid();
  case QMetaType::QDateTime:
    return !v.toDateTime().isValid();
  default:
    return false;
  }
}

bool isText(unsigned type) {
  return type == SQL_TEXT || type == SQL_VARYING;
}
bool isExactNumeric(unsigned type) {
  return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

// Gives 1 for zero or negative n; a qint64 holds the result up to n = 18.
qint64 pow10(int n) {
  qint64 p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

// How one parameter goes into the input message.
struct ParamSlot {
  unsigned type = 0;
  int subType = 0, scale = 0;
  unsigned length = 0, charSet = 0;
  bool null = true;
  // the payload
  qint64 i64 = 0;
  double dbl = 0;
  QByteArray bytes;
  // Compares only what determines the message layout. The null flag and the payload are left out,
  // so a new value of the same shape can reuse the buffer.
  bool operator==(const ParamSlot &o) const {
    return type == o.type && subType == o.subType && scale == o.scale && length == o.length &&
           charSet == o.charSet;
  }
};

} // namespace

namespace detail {

// Each value is copied out with memcpy because the address need not be aligned for its type. An
// unknown type gives an empty QVariant.
QVariant decodeFixed(unsigned type, int scale, const unsigned char *at) {
  switch (type) {
  case SQL_SHORT:
  case SQL_LONG:
  case SQL_INT64: {
    qint64 v;
    if (type == SQL_SHORT) {
      qint16 s;
      std::memcpy(&s, at, 2);
      v = s;
    } else if (type == SQL_LONG) {
      qint32 l;
      std::memcpy(&l, at, 4);
      v = l;
    } else {
      std::memcpy(&v, at, 8);
    }
    if (scale == 0)
      return type == SQL_INT64 ? QVariant(v) : QVariant(int(v));
    // Two decimals are taken as money and stay exact: a stored 12345 stands for 123.45. Other
    // scales become a double, so 12345 with scale -3 gives 12.345.
    if (scale == -2)
      return QVariant::fromValue(Money::fromScaled(v, 2));
    if (scale < 0)
      return double(v) / double(pow10(-scale));
    return double(v) * double(pow10(scale));
  }
  case SQL_FLOAT: {
    float f;
    std::memcpy(&f, at, 4);
    return double(f);
  }
  case SQL_DOUBLE:
  case SQL_D_FLOAT: {
    double d;
    std::memcpy(&d, at, 8);
    return d;
  }
  case SQL_TYPE_DATE: {
    ISC_DATE d;
    std::memcpy(&d, at, 4);
    return QDate::fromJulianDay(qint64(d) + kJulianOffset);
  }
  case SQL_TYPE_TIME: {
    ISC_TIME t;
    std::memcpy(&t, at, 4);
    // The server counts time in ten-thousandths of a second: noon is 432000000, which divided by
    // 10 gives 43200000 ms.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
  }
  case SQL_TIMESTAMP: {
    ISC_TIMESTAMP ts;
    std::memcpy(&ts, at, 8);
    return QDateTime(QDate::fromJulianDay(qint64(ts.timestamp_date) + kJulianOffset),
                     QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
  }
  case SQL_BOOLEAN:
    return bool(*at);
  default:
    return {};
  }
}

} // namespace detail

// While stmt is set, the metadata, serverShape, columns and outBuf describe that statement.
// boundMeta, boundShape, boundAt and inBuf belong together in the same way and are replaced as a
// group by bindInput().
struct Query::Private {
  Transaction *tr = nullptr;
  Query *owner = nullptr;
  QString sql;
  QStringList paramNames;
  QHash<QString, QVariant> values;
  IStatement *stmt = nullptr;
  IMessageMetadata *inMeta = nullptr, *outMeta = nullptr, *boundMeta = nullptr;
  std::vector<ParamSlot> boundShape;
  std::vector<ParamSlot> serverShape;                 // the parameters as the server describes them
  std::vector<std::pair<unsigned, unsigned>> boundAt; // offset and null offset in inBuf
  std::vector<unsigned char> inBuf, outBuf;
  IResultSet *cursor = nullptr;
  QList<Column> columns;
  QHash<QString, int> columnIndex;
  unsigned stmtType = 0;
  bool hasCursor = false;
  bool named = true;
  bool pendingRow = false; // an executed statement with output, not yet read by next()
  bool onRow = false;
  int affected = 0;
  // The one status object for the client calls made here, so a const method that calls the client
  // needs a const_cast to reach it.
  detail::Status st;

  ~Private() { release(); }

  void closeCursor() {
    if (cursor) {
      try {
        cursor->close(st.get());
      } catch (const FbException &) {
        cursor->release(); // ended with its transaction
      }
      cursor = nullptr;
      // Reported in both cases, closed or released, so that each cursorOpened() is matched by one
      // cursorClosed(). The Transaction must therefore outlive a query whose cursor is open.
      tr->cursorClosed(owner);
    }
    // Cleared even without a cursor, since a row returned by execute() has none and must not be
    // readable after the query is closed.
    onRow = pendingRow = false;
  }

  void release() {
    // The cursor goes before the statement it belongs to. The bound values are not touched here,
    // so they survive a change of the SQL text.
    closeCursor();
    for (IMessageMetadata **m : {&inMeta, &outMeta, &boundMeta})
      if (*m) {
        (*m)->release();
        *m = nullptr;
      }
    boundShape.clear();
    serverShape.clear();
    boundAt.clear();
    if (stmt) {
      try {
        stmt->free(st.get());
      } catch (const FbException &) {
        stmt->release();
      }
      stmt = nullptr;
    }
    columns.clear();
    columnIndex.clear();
  }

  void prepare() {
    if (stmt)
      return;
    QString text = sql;
    paramNames.clear();
    // With names switched off, or in a statement with a body, the text goes out unchanged and
    // paramNames stays empty.
    if (named && !hasProcedureBody(sql))
      text = parseParams(sql, paramNames);
    // The SQL text travels in the connection's character set too, so a literal holding a character
    // outside it is refused here, under the field name "SQL".
    const QByteArray bytes = detail::encode1254(text, QStringLiteral("SQL"));
    IAttachment *att = tr->connection().attachment();
    try {
      stmt = att->prepare(st.get(), tr->handle(), 0, bytes.constData(), SQL_DIALECT_V6,
                          IStatement::PREPARE_PREFETCH_METADATA);
      stmtType = stmt->getType(st.get());
      hasCursor = stmt->getFlags(st.get()) & IStatement::FLAG_HAS_CURSOR;
      inMeta = stmt->getInputMetadata(st.get());
      outMeta = stmt->getOutputMetadata(st.get());
      const unsigned params = inMeta->getCount(st.get());
      serverShape.resize(params);
      for (unsigned i = 0; i < params; ++i) {
        ParamSlot &p = serverShape[i];
        // The lowest bit of a type code only marks the column as nullable. It is masked off so
        // that the codes compare equal to constants such as SQL_VARYING.
        p.type = inMeta->getType(st.get(), i) & ~1u;
        p.subType = inMeta->getSubType(st.get(), i);
        p.scale = inMeta->getScale(st.get(), i);
        p.length = inMeta->getLength(st.get(), i);
        p.charSet = inMeta->getCharSet(st.get(), i);
      }
      const unsigned count = outMeta->getCount(st.get());
      outBuf.assign(outMeta->getMessageLength(st.get()), 0);
      columns.reserve(count);
      for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(outMeta->getAlias(st.get(), i));
        c.relation = QString::fromUtf8(outMeta->getRelation(st.get(), i));
        c.field = QString::fromUtf8(outMeta->getField(st.get(), i));
        c.type = outMeta->getType(st.get(), i) & ~1u;
        c.subType = outMeta->getSubType(st.get(), i);
        c.scale = outMeta->getScale(st.get(), i);
        c.charSet = int(outMeta->getCharSet(st.get(), i));
        c.length = outMeta->getLength(st.get(), i);
        c.offset = outMeta->getOffset(st.get(), i);
        c.nullOffset = outMeta->getNullOffset(st.get(), i);
        c.nullable = outMeta->isNullable(st.get(), i);
        const QString key = c.name.toUpper();
        // When a join yields two columns of the same name, the name finds the first; the second
        // can be read only by its index.
        if (!columnIndex.contains(key))
          columnIndex.insert(key, int(columns.size()));
        columns.append(c);
      }
    } catch (const FbException &e) {
      Error err = detail::toError(e.getStatus());
      // Drops whatever was set up before the failure. With stmt null again, the next exec()
      // prepares from the start instead of using a half-described statement.
      release();
      throw err;
    }
  }

  // Chooses the type in which a value is sent, starting from the server's description and mostly
  // following the value's own type; the server converts to the column's type. Only blobs, NULLs
  // and SQL_NULL parameters keep the described type.
  ParamSlot slotFor(unsigned i, const QString &name, const QVariant &v) {
    ParamSlot s = serverShape[i];
    const unsigned serverType = s.type;
    // SQL_NULL is the type of a marker that is only tested for NULL, as in "? is null". It has no
    // payload, so the flag says everything.
    if (isNullValue(v) || serverType == SQL_NULL) {
      s.null = isNullValue(v);
      return s;
    }
    s.null = false;
    const int id = v.metaType().id();
    auto setString = [&](QByteArray bytes, unsigned charSet) {
      // A blob's bytes do not go into the message. They are kept here until bindInput() writes
      // them with writeBlob().
      if (serverType == SQL_BLOB) {
        s.bytes = std::move(bytes);
        return;
      }
      s.type = SQL_VARYING;
      s.subType = 0;
      s.scale = 0;
      // Takes the larger of the declared length and the bytes at hand. For a 10-byte column, 3
      // bytes keep length 10, so the layout can be reused, while 14 bytes raise it to 14 and go
      // out uncut. The minimum of 1 covers the empty string.
      s.length = std::max<unsigned>(isText(serverType) ? s.length : 0,
                                    std::max<unsigned>(1, unsigned(bytes.size())));
      s.charSet = charSet;
      s.bytes = std::move(bytes);
    };
    auto setInt = [&](qint64 value, int scale) {
      s.type = SQL_INT64;
      s.subType = 0;
      s.scale = scale;
      s.length = 8;
      s.charSet = 0;
      s.i64 = value;
    };
    auto setFixed = [&](unsigned type, unsigned length) {
      s.type = type;
      s.subType = s.scale = 0;
      s.length = length;
      s.charSet = 0;
    };
    // Money is registered at run time, so its type id is no constant and cannot be a case label
    // below.
    if (v.metaType() == QMetaType::fromType<Money>()) {
      setInt(v.value<Money>().cents(), -2);
      return s;
    }
    switch (id) {
    case QMetaType::Bool:
      if (serverType == SQL_BOOLEAN) {
        setFixed(SQL_BOOLEAN, 1);
        s.i64 = v.toBool() ? 1 : 0;
      } else {
        // Flags kept in numeric columns get 1 or 0.
        setInt(v.toBool() ? 1 : 0, 0);
      }
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      if (serverType == SQL_BOOLEAN) {
        setFixed(SQL_BOOLEAN, 1);
        s.i64 = v.toLongLong() ? 1 : 0;
      } else {
        setInt(v.toLongLong(), 0);
      }
      break;
    case QMetaType::ULongLong:
      setInt(qint64(v.toULongLong()), 0);
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      if (isExactNumeric(serverType) && s.scale < 0) {
        // Exact: amounts typed as double go in as cents, never through the
        // server's own rounding of a binary fraction.
        const int scale = s.scale;
        // For three decimals 2.5 is sent as the integer 2500 with scale -3.
        if (scale == -2)
          setInt(Money::fromDouble(v.toDouble()).cents(), -2);
        else
          setInt(qint64(std::llround(v.toDouble() * double(pow10(-scale)))), scale);
      } else {
        setFixed(SQL_DOUBLE, 8);
        s.dbl = v.toDouble();
      }
      break;
    case QMetaType::QDate:
      setFixed(SQL_TYPE_DATE, 4);
      // The reverse of decodeFixed(): Julian day 2400001 becomes day 0 of the server's calendar.
      s.i64 = v.toDate().toJulianDay() - kJulianOffset;
      break;
    case QMetaType::QTime:
      setFixed(SQL_TYPE_TIME, 4);
      s.i64 = qint64(v.toTime().msecsSinceStartOfDay()) * 10;
      break;
    case QMetaType::QDateTime: {
      setFixed(SQL_TIMESTAMP, 8);
      const QDateTime dt = v.toDateTime();
      s.i64 = dt.date().toJulianDay() - kJulianOffset;
      // The slot has one integer, already used for the date, so the time goes into dbl. A day has
      // 864000000 units, which a double holds exactly.
      s.dbl = double(qint64(dt.time().msecsSinceStartOfDay()) * 10);
      break;
    }
    case QMetaType::QByteArray:
      // Raw bytes are labelled OCTETS or NONE and never pass through the text codec.
      setString(v.toByteArray(), s.charSet == detail::kCharsetOctets ? detail::kCharsetOctets
                                                                     : detail::kCharsetNone);
      break;
    default: {
      // Text meant for a number or a date is labelled NONE and left to the server to convert. A
      // string for an OCTETS column goes as UTF-8, other text as WIN1254, where encode1254()
      // throws and names the parameter if a character does not fit.
      const unsigned cs = isText(serverType) || serverType == SQL_BLOB
                              ? (s.charSet == detail::kCharsetOctets ? detail::kCharsetOctets
                                                                     : detail::kCharsetWin1254)
                              : detail::kCharsetNone;
      if (cs == detail::kCharsetOctets && id == QMetaType::QString)
        setString(v.toString().toUtf8(), cs);
      else
        setString(detail::encode1254(v.toString(), name), cs);
      break;
    }
    }
    return s;
  }

  void writeBlob(const QByteArray &bytes, unsigned char *at) {
    IAttachment *att = tr->connection().attachment();
    IBlob *blob =
        att->createBlob(st.get(), tr->handle(), reinterpret_cast<ISC_QUAD *>(at), 0, nullptr);
    try {
      // The length of a segment is limited to 16 bits, so the content goes in pieces: 70000 bytes
      // are written as 32768, 32768 and 4464. Empty content gives an empty blob, not NULL.
      for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
        const unsigned chunk = unsigned(std::min<qsizetype>(32768, bytes.size() - pos));
        blob->putSegment(st.get(), chunk, bytes.constData() + pos);
      }
      blob->close(st.get());
    } catch (...) {
      // Needed only on failure; a successful close() gives up the interface itself.
      blob->release();
      throw;
    }
  }

  // Builds the input message from the bound values. Throws before anything
  // reaches the server when a value cannot be sent.
  IMessageMetadata *bindInput() {
    const unsigned count = unsigned(serverShape.size());
    if (count == 0)
      return inMeta;
    // All values are converted before the message is touched, so one that is missing or cannot be
    // encoded stops the run before any blob is written.
    std::vector<ParamSlot> shape;
    shape.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
      const QString &name = i < unsigned(paramNames.size()) ? paramNames.at(i) : QString();
      const auto it = values.constFind(name);
      // A marker without a name is refused as well: one typed as a plain question mark beyond the
      // listed names, or any marker when names are switched off. NULL has to be bound explicitly.
      if (name.isEmpty() || it == values.constEnd())
        throw Error(QStringLiteral("':%1' parametresine değer verilmedi").arg(name));
      shape.push_back(slotFor(i, name, it.value()));
    }
    // Repeated runs with values of the same shape skip this and only refill the buffer. A longer
    // text or another value type changes the shape and with it the offsets, so the metadata,
    // buffer and offsets are renewed together.
    if (!boundMeta || shape != boundShape) {
      IMetadataBuilder *b = inMeta->getBuilder(st.get());
      try {
        for (unsigned i = 0; i < count; ++i) {
          const ParamSlot &s = shape[i];
          b->setType(st.get(), i, s.type);
          b->setSubType(st.get(), i, s.subType);
          b->setScale(st.get(), i, s.scale);
          b->setLength(st.get(), i, s.length);
          b->setCharSet(st.get(), i, s.charSet);
        }
        IMessageMetadata *m = b->getMetadata(st.get());
        b->release();
        if (boundMeta)
          boundMeta->release();
        boundMeta = m;
      } catch (...) {
        b->release();
        throw;
      }
      boundShape = shape;
      inBuf.assign(boundMeta->getMessageLength(st.get()), 0);
      boundAt.resize(count);
      for (unsigned i = 0; i < count; ++i)
        boundAt[i] = {boundMeta->getOffset(st.get(), i), boundMeta->getNullOffset(st.get(), i)};
    }
    for (unsigned i = 0; i < count; ++i) {
      const ParamSlot &s = shape[i];
      unsigned char *at = inBuf.data() + boundAt[i].first;
      // -1 marks NULL. The bytes of an earlier value may remain in the buffer, as the server does
      // not read them then.
      const qint16 nullFlag = s.null ? -1 : 0;
      std::memcpy(inBuf.data() + boundAt[i].second, &nullFlag, 2);
      if (s.null)
        continue;
      switch (s.type) {
      case SQL_VARYING: {
        const quint16 len = quint16(s.bytes.size());
        std::memcpy(at, &len, 2);
        std::memcpy(at + 2, s.bytes.constData(), size_t(s.bytes.size()));
        break;
      }
      case SQL_BLOB:
        // The content is sent ahead of the statement, inside the same transaction.
        writeBlob(s.bytes, at);
        break;
      case SQL_INT64:
        std::memcpy(at, &s.i64, 8);
        break;
      case SQL_DOUBLE:
        std::memcpy(at, &s.dbl, 8);
        break;
      case SQL_BOOLEAN:
        *at = s.i64 ? 1 : 0;
        break;
      case SQL_TYPE_DATE: {
        const ISC_DATE d = ISC_DATE(s.i64);
        std::memcpy(at, &d, 4);
        break;
      }
      case SQL_TYPE_TIME: {
        const ISC_TIME t = ISC_TIME(s.i64);
        std::memcpy(at, &t, 4);
        break;
      }
      case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts{ISC_DATE(s.i64), ISC_TIME(s.dbl)};
        std::memcpy(at, &ts, 8);
        break;
      }
      default:
        break; // SQL_NULL: only the flag
      }
    }
    return boundMeta;
  }

  QByteArray readBlob(const unsigned char *id) const {
    QByteArray out;
    IAttachment *att = tr->connection().attachment();
    auto *self = const_cast<Private *>(this);
    ISC_QUAD quad;
    std::memcpy(&quad, id, sizeof quad);
    IBlob *blob = att->openBlob(self->st.get(), self->tr->handle(), &quad, 0, nullptr);
    try {
      char chunk[32768];
      for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(self->st.get(), sizeof chunk, chunk, &got);
        // Only the end of the blob stops the loop. A segment longer than the chunk arrives in
        // several parts, each appended in turn.
        if (r == IStatus::RESULT_NO_DATA)
          break;
        out.append(chunk, got);
      }
      blob->close(self->st.get());
    } catch (...) {
      blob->release();
      throw;
    }
    return out;
  }

  QVariant decode(const Column &c, const unsigned char *buf) const {
    qint16 nullFlag;
    std::memcpy(&nullFlag, buf + c.nullOffset, 2);
    if (nullFlag)
      return {};
    const unsigned char *at = buf + c.offset;
    switch (c.type) {
    case SQL_TEXT: {
      if (c.charSet == detail::kCharsetOctets)
        return QByteArray(reinterpret_cast<const char *>(at), c.length);
      qsizetype len = c.length;
      // CHAR values come padded with blanks to the full column width, so "AB" in a CHAR(5) arrives
      // as "AB   " and is cut back. Blanks that were stored at the end are lost with the padding;
      // OCTETS values keep their full length.
      while (len > 0 && at[len - 1] == ' ')
        --len;
      return detail::decode1254(reinterpret_cast<const char *>(at), len);
    }
    case SQL_VARYING: {
      quint16 len;
      std::memcpy(&len, at, 2);
      if (c.charSet == detail::kCharsetOctets)
        return QByteArray(reinterpret_cast<const char *>(at + 2), len);
      return detail::decode1254(reinterpret_cast<const char *>(at + 2), len);
    }
    case SQL_BLOB: {
      // The row holds only the blob's ID, so each call reads the content from the server again and
      // needs the transaction still active.
      const QByteArray bytes = readBlob(at);
      // Subtype 1 is text; other subtypes are handed out as raw bytes.
      if (c.subType == 1 && c.charSet != detail::kCharsetOctets)
        return detail::decode1254(bytes);
      return bytes;
    }
    default:
      return detail::decodeFixed(c.type, c.scale, at);
    }
  }
};

Query::Query(Transaction &t, const QString &sql) : d(std::make_unique<Private>()) {
  Money::registerMetaType();
  d->tr = &t;
  d->owner = this;
  d->sql = sql;
}

Query::~Query() = default;

void Query::setSql(const QString &sql) {
  // The same text keeps the prepared statement, so a loop may call this on each round. A different
  // text drops it, but values already bound serve again for parameters of the same name.
  if (sql == d->sql && d->stmt)
    return;
  d->release();
  d->sql = sql;
}

QString Query::sql() const {
  return d->sql;
}

Query &Query::bind(const QString &name, const QVariant &v) {
  QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
  // ":donem", "donem" and "DONEM" all reach one entry, and a later value replaces the earlier.
  // Names the statement does not use are ignored.
  d->values.insert(key.toUpper(), v);
  return *this;
}

void Query::bindAll(const QVariantMap &params) {
  for (auto it = params.cbegin(); it != params.cend(); ++it)
    bind(it.key(), it.value());
}

void Query::exec() {
  // A cursor left from the previous run must be closed before d->cursor is overwritten, or its
  // handle would be lost.
  d->closeCursor();
  d->affected = 0;
  d->prepare();
  // COMMIT, ROLLBACK and SET TRANSACTION run as statements would end or
  // replace the transaction behind the Transaction's back and leave it holding
  // a handle the client has already freed. They are refused; the Transaction
  // ends itself.
  if (d->stmtType == isc_info_sql_stmt_commit || d->stmtType == isc_info_sql_stmt_rollback ||
      d->stmtType == isc_info_sql_stmt_start_trans)
    throw Error(QStringLiteral("İşlem komutu sorgu olarak çalıştırılamaz: %1")
                    .arg(d->sql.simplified().left(40)));
  try {
    // Must follow prepare(), because the conversion of each value depends on the parameter types
    // the server reported.
    IMessageMetadata *in = d->bindInput();
    void *inData = d->inBuf.empty() ? nullptr : d->inBuf.data();
    ITransaction *tra = d->tr->handle();
    if (d->hasCursor) {
      d->cursor = d->stmt->openCursor(d->st.get(), tra, in, inData, d->outMeta, 0);
      d->tr->cursorOpened(this);
    } else {
      const bool output = !d->columns.isEmpty();
      d->stmt->execute(d->st.get(), tra, in, inData, output ? d->outMeta : nullptr,
                       output ? d->outBuf.data() : nullptr);
      // Without a cursor, as with EXECUTE PROCEDURE, the output row is already in outBuf. The flag
      // makes next() deliver it once and then return false.
      d->pendingRow = output;
      d->affected = int(d->stmt->getAffectedRecords(d->st.get()));
    }
  } catch (const FbException &e) {
    detail::raise(e);
  }
}

bool Query::next() {
  if (d->pendingRow) {
    d->pendingRow = false;
    d->onRow = true;
    return true;
  }
  if (!d->cursor) {
    d->onRow = false;
    return false;
  }
  try {
    if (d->cursor->fetchNext(d->st.get(), d->outBuf.data()) == IStatus::RESULT_OK) {
      d->onRow = true;
      // For a select, rowsAffected() thus counts the rows fetched so far, not the size of the
      // result.
      ++d->affected;
      return true;
    }
  } catch (const FbException &e) {
    d->onRow = false;
    detail::raise(e);
  }
  // Closing at the end of the rows frees the cursor without waiting for close(); further calls
  // simply return false.
  d->closeCursor();
  return false;
}

void Query::close() {
  d->closeCursor();
}

QVariant Query::value(int column) const {
  // Outside a row or the column range the answer is empty, just like NULL, whereas an unknown
  // field name throws.
  if (!d->onRow || column < 0 || column >= d->columns.size())
    return {};
  return d->decode(d->columns.at(column), d->outBuf.data());
}

QVariant Query::value(const QString &field) const {
  const int i = columnIndex(field);
  if (i < 0)
    throw Error(QStringLiteral("'%1' alanı bulunamadı").arg(field));
  return value(i);
}

bool Query::isNull(int column) const {
  if (!d->onRow || column < 0 || column >= d->columns.size())
    return true;
  qint16 flag;
  std::memcpy(&flag, d->outBuf.data() + d->columns.at(column).nullOffset, 2);
  return flag != 0;
}

int Query::columnCount() const {
  // Zero until the first exec(), which is when the statement is prepared and its columns become
  // known.
  return int(d->columns.size());
}
QString Query::columnName(int i) const {
  return d->columns.value(i).name;
}
QString Query::columnRelation(int i) const {
  return d->columns.value(i).relation;
}
QString Query::columnField(int i) const {
  return d->columns.value(i).field;
}

int Query::columnIndex(const QString &field) const {
  return d->columnIndex.value(field.toUpper(), -1);
}

int Query::rowsAffected() const {
  return d->affected;
}

bool Query::isSelect() const {
  return d->stmtType == isc_info_sql_stmt_select || d->stmtType == isc_info_sql_stmt_select_for_upd;
}

void Query::setNamedParameters(bool on) {
  if (on == d->named)
    return;
  // The text sent to the server depends on this setting, so the statement has to be prepared
  // again.
  d->release();
  d->named = on;
}

bool Query::isDdl() const {
  return d->stmtType == isc_info_sql_stmt_ddl;
}

QVariant Query::scalar(Transaction &t, const QString &sql, const QVariantMap &params) {
  Query q(t, sql);
  q.bindAll(params);
  q.exec();
  // No row and a NULL in the first column both give an empty QVariant, so a caller cannot tell
  // them apart.
  return q.next() ? q.value(0) : QVariant();
}

void Query::execute(Transaction &t, const QString &sql, const QVariantMap &params) {
  Query q(t, sql);
  q.bindAll(params);
  q.exec();
}

const QList<Query::Column> &Query::columns() const {
  return d->columns;
}

const unsigned char *Query::rowBuffer() const {
  // Points into the one buffer that each fetch overwrites and a new prepare may reallocate; copy
  // what is needed before calling next() again.
  return d->outBuf.data();
}

QByteArray Query::readBlob(const unsigned char *blobId) const {
  try {
    return d->readBlob(blobId);
  } catch (const FbException &e) {
    detail::raise(e);
  }
}

qint64 nextId(Transaction &t, const QString &table) {
  // An identifier cannot be passed as a parameter and is pasted into the SQL, so only plain names
  // are let through.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
  if (!name.match(table).hasMatch())
    throw Error(QStringLiteral("Geçersiz tablo adı: %1").arg(table));
  // "siniflar" gives GEN_SINIFLAR_ID. Generators stand outside transactions, so a number drawn
  // here stays used after a rollback and gaps can occur.
  const QString gen = QStringLiteral("GEN_%1_ID").arg(table.toUpper());
  return Query::scalar(t, QStringLiteral("select gen_id(\"%1\", 1) from rdb$database").arg(gen))
      .toLongLong();
}

// Looks up the length in characters, not bytes, in the system tables. The result is 0 for an
// unknown column or one without a character length. Names are compared in upper case, the way
// unquoted identifiers are stored.
int columnLength(Transaction &t, const QString &table, const QString &column) {
  return Query::scalar(
             t,
             QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r"
                            " join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
                            " where r.RDB$RELATION_NAME = :t and r.RDB$FIELD_NAME = :c"),
             {{QStringLiteral("t"), table.toUpper()}, {QStringLiteral("c"), column.toUpper()}})
      .toInt();
}

} // namespace fb
