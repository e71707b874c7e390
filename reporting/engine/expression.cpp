/*
 * Evaluates parsed expression trees and turns the resulting values into printable text.
 * Expression::evaluate walks the ExprNode tree recursively: literals answer for themselves,
 * fields, names and aggregates are asked of the EvalContext, and operators and other functions
 * work on the results of their arguments. The value helpers below (toNumber, isTrue,
 * compareValues, valueToText) fix how null, text, money and dates mix, so operators and functions
 * share the same rules. An operand that cannot be used is reported by throwing EvalError, whereas
 * the formatting functions fall back to plain or empty text. Nothing is kept between calls except
 * one constant locale.
 */
#include "reporting/engine/expression.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace report {

namespace {

using Kind = ExprNode::Kind;
using Op = ExprNode::Op;

// ---------------------------------------------------------------- values

const QLocale &turkish() {
  static const QLocale l(QLocale::Turkish, QLocale::Turkey);
  return l;
}

std::optional<qint64> moneyCents(const QVariant &v) {
  // The program's money type holds whole cents in one 64-bit integer. It is
  // read here by its registered name so that this library needs no header of
  // the data layer; a converter registered by the program is preferred.
  const QMetaType t = v.metaType();
  // The name and size are checked before anything else because the fallback below copies the raw
  // storage, which is only meaningful for an 8-byte type holding cents.
  if (t.id() < QMetaType::User || t.sizeOf() != sizeof(qint64) || qstrcmp(t.name(), "Money") != 0)
    return std::nullopt;
  // A converter is taken to yield whole currency units, so 12.34 becomes 1234 cents; llround
  // absorbs the binary error of the multiplication.
  if (QMetaType::canConvert(t, QMetaType::fromType<double>())) {
    double d = 0;
    if (QMetaType::convert(t, v.constData(), QMetaType::fromType<double>(), &d))
      return qint64(std::llround(d * 100.0));
  }
  // Without a usable converter the stored bytes are the cents themselves, so there is no scaling
  // here.
  qint64 cents = 0;
  std::memcpy(&cents, v.constData(), sizeof cents);
  return cents;
}

bool isIntegral(const QVariant &v) {
  switch (v.metaType().id()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
    return true;
  default:
    return false;
  }
}

bool isText(const QVariant &v) {
  return v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QChar;
}

bool isNull(const QVariant &v) {
  return !v.isValid() || v.isNull();
}

bool isDateLike(const QVariant &v) {
  const int id = v.metaType().id();
  return id == QMetaType::QDate || id == QMetaType::QDateTime;
}

// Reads a number from text, with or without a trailing "TL". The plain form is tried first.
// "1.234,56 TL" loses its suffix, fails that first reading because of the comma, then has its dots
// removed and the comma turned into a point, giving 1234.56. Empty or unreadable text gives
// nullopt, never 0.
std::optional<double> parseNumberText(QString s) {
  s = s.trimmed();
  if (s.endsWith(QLatin1String("TL"), Qt::CaseInsensitive))
    s.chop(2);
  s = s.trimmed();
  if (s.isEmpty())
    return std::nullopt;
  bool ok = false;
  double d = s.toDouble(&ok); // "1234.56"
  if (ok)
    return d;
  QString t = s;
  t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')); // "1.234,56"
  d = t.toDouble(&ok);
  if (ok)
    return d;
  return std::nullopt;
}

// Brings dates, times and text to one type for comparing and formatting. Anything it cannot read
// comes back as an invalid QDateTime, so callers test isValid() before using the result.
QDateTime toDateTime(const QVariant &v) {
  switch (v.metaType().id()) {
  case QMetaType::QDate:
    return QDateTime(v.toDate(), QTime(0, 0));
  case QMetaType::QDateTime:
    return v.toDateTime();
  case QMetaType::QTime:
    // A bare time is pinned to one fixed day, since QDateTime needs a valid date to be valid
    // itself.
    return QDateTime(QDate(1899, 12, 30), v.toTime());
  case QMetaType::QString: {
    const QString s = v.toString().trimmed();
    // Each format has to match the whole text, so "01.02.2024 10:30" fails the first one and is
    // taken by the second. ISO is the last resort.
    for (const char *f : {"dd.MM.yyyy", "dd.MM.yyyy hh:mm", "dd.MM.yyyy hh:mm:ss", "yyyy-MM-dd"}) {
      const QDateTime d = QDateTime::fromString(s, QLatin1String(f));
      if (d.isValid())
        return d;
    }
    return QDateTime::fromString(s, Qt::ISODate);
  }
  default:
    return {};
  }
}

QVariant numberResult(double d) {
  return d;
}

// Returns a negative, zero or positive result; the order of the tests decides which rule applies.
// Null counts as 0 beside a number, so it ranks above -5, and as empty text beside text. Two texts
// are compared as text even if both look like numbers: "10" ranks below "9".
int compareImpl(const QVariant &a, const QVariant &b) {
  if (isNull(a) && isNull(b))
    return 0;
  if ((isNumeric(a) || isNull(a)) && (isNumeric(b) || isNull(b))) {
    const double x = toNumber(a).value_or(0), y = toNumber(b).value_or(0);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  // Text that reads as a number is compared by value, so 5 equals "5,0". Other text falls through
  // to the text comparison at the end.
  if (isNumeric(a) && isText(b)) {
    if (const auto y = parseNumberText(b.toString())) {
      const double x = *toNumber(a);
      return x < *y ? -1 : x > *y ? 1 : 0;
    }
  }
  // Swapping the operands reuses the branch above; the negation restores the direction. The
  // swapped call has the number first, so it cannot come back here.
  if (isText(a) && isNumeric(b))
    return -compareImpl(b, a);
  // One date is enough: text on the other side, such as "01.02.2024", is parsed. If either side
  // yields no valid date, the values are compared as text.
  if (isDateLike(a) || isDateLike(b)) {
    const QDateTime x = toDateTime(a), y = toDateTime(b);
    if (x.isValid() && y.isValid())
      return x < y ? -1 : x > y ? 1 : 0;
  }
  if (a.metaType().id() == QMetaType::QTime && b.metaType().id() == QMetaType::QTime) {
    const QTime x = a.toTime(), y = b.toTime();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return QString::compare(isNull(a) ? QString() : valueToText(a),
                          isNull(b) ? QString() : valueToText(b));
}

// Operand as a number for arithmetic and functions. Null counts as 0 and numeric text is parsed;
// anything else throws, with the operator or function name in the message.
double num(const QVariant &v, const char *what) {
  if (isNull(v))
    return 0;
  if (const auto d = toNumber(v))
    return *d;
  throw EvalError{
      QStringLiteral("%1 için sayı bekleniyordu: '%2'").arg(QLatin1String(what), valueToText(v))};
}

QString text(const QVariant &v) {
  return isNull(v) ? QString() : valueToText(v);
}

// Applies one arithmetic operator. Special cases for text and dates come first, then whole
// numbers, then doubles, and the order matters: with "+" a text operand joins, so "5" + 3 is "53",
// while "5" * 3 reaches the numeric part and gives 15.
QVariant arithmetic(Op op, const QVariant &a, const QVariant &b) {
  if (op == Op::Add) {
    if (isText(a) || isText(b))
      return QString(text(a) + text(b));
    // The date has to be the left operand. A plain date moves by whole days, dropping any
    // fraction.
    if (isDateLike(a) && (isNumeric(b) || isNull(b))) {
      if (a.metaType().id() == QMetaType::QDate)
        return a.toDate().addDays(qint64(num(b, "+")));
      // With a time of day the fraction counts: adding 0.5 moves the value by 43200 seconds, half
      // a day.
      return a.toDateTime().addSecs(qint64(std::llround(num(b, "+") * 86400)));
    }
  }
  // Only the calendar days count, not the hours: 00:10 on 2 January minus 23:50 on 1 January is 1.
  if (op == Op::Sub && isDateLike(a) && isDateLike(b))
    return qint64(toDateTime(b).date().daysTo(toDateTime(a).date()));
  if (op == Op::Sub && isDateLike(a) && (isNumeric(b) || isNull(b))) {
    if (a.metaType().id() == QMetaType::QDate)
      return a.toDate().addDays(-qint64(num(b, "-")));
  }
  const char *sym = op == Op::Add   ? "+"
                    : op == Op::Sub ? "-"
                    : op == Op::Mul ? "*"
                    : op == Op::Div ? "/"
                    : op == Op::Mod ? "mod"
                                    : "div";
  // Whole numbers stay in 64-bit integers rather than passing through double. Division is left out
  // so that 7 / 2 gives 3.5, while 7 div 2 gives 3.
  const bool ints = (isIntegral(a) || isNull(a)) && (isIntegral(b) || isNull(b));
  if (ints && op != Op::Div) {
    const qint64 x = isNull(a) ? 0 : a.toLongLong(), y = isNull(b) ? 0 : b.toLongLong();
    switch (op) {
    case Op::Add:
      return x + y;
    case Op::Sub:
      return x - y;
    case Op::Mul:
      return x * y;
    default:
      // Only mod and div get here. Integer division by zero is undefined in C++, so it has to be
      // caught first. The remainder takes the sign of the left operand: -7 mod 3 is -1.
      if (y == 0)
        throw EvalError{QStringLiteral("sıfıra bölme")};
      return op == Op::Mod ? x % y : x / y;
    }
  }
  const double x = num(a, sym), y = num(b, sym);
  switch (op) {
  case Op::Add:
    return numberResult(x + y);
  case Op::Sub:
    return numberResult(x - y);
  case Op::Mul:
    return numberResult(x * y);
  case Op::Div:
    if (y == 0)
      throw EvalError{QStringLiteral("sıfıra bölme")};
    return numberResult(x / y);
  default:
    // Both sides are cut to whole numbers, so the zero test is made on the cut divisor: 0.4 counts
    // as zero here. 7.9 div 2.9 works out as 7 / 2 = 3.
    if (std::trunc(y) == 0)
      throw EvalError{QStringLiteral("sıfıra bölme")};
    if (op == Op::Mod)
      return qint64(std::trunc(x)) % qint64(std::trunc(y));
    return qint64(std::trunc(x)) / qint64(std::trunc(y));
  }
}

// Has to run before a function reads its arguments, since args.at() would otherwise throw a
// standard exception instead of an EvalError. The message shows "2" for a fixed count and "1-2"
// for a range.
void needArgs(const ExprNode &n, int min, int max) {
  const int c = int(n.args.size());
  if (c < min || c > max)
    throw EvalError{QStringLiteral("%1 işlevi %2 bağımsız değişken alır")
                        .arg(n.name, min == max ? QString::number(min)
                                                : QStringLiteral("%1-%2").arg(min).arg(max))};
}

// Runs a built-in function. The names are compared exactly because the parser has already
// upper-cased them. An argument is evaluated each time arg() is called, not in advance, which lets
// a function skip the ones it does not need.
QVariant callFunction(const ExprNode &n, EvalContext &ctx) {
  const QString &f = n.name;
  auto arg = [&](int i) { return Expression::evaluate(*n.args.at(i), ctx); };
  // Aggregates get the call node itself, with its arguments unevaluated, because the context needs
  // the expression and not just one value of it.
  if (f == u"SUM" || f == u"COUNT" || f == u"AVG" || f == u"MIN" || f == u"MAX")
    return ctx.aggregate(n);
  if (f == u"IIF") {
    needArgs(n, 3, 3);
    // Only the chosen branch is evaluated, so IIF(x = 0, 0, 10 / x) does not divide by zero.
    return isTrue(arg(0)) ? arg(1) : arg(2);
  }
  if (f == u"YAZIYLA") {
    needArgs(n, 1, 2);
    const double amount = num(arg(0), "YAZIYLA");
    const int kind = n.args.size() > 1 ? int(num(arg(1), "YAZIYLA")) : 0;
    return amountInWords(amount, kind);
  }
  if (f == u"FORMATFLOAT") {
    needArgs(n, 2, 2);
    const QVariant v = arg(1);
    return formatFloat(text(arg(0)), num(v, "FORMATFLOAT"));
  }
  if (f == u"FORMATDATETIME") {
    needArgs(n, 2, 2);
    return formatDateTime(text(arg(0)), arg(1));
  }
  if (f == u"UPPERCASE") {
    needArgs(n, 1, 1);
    return turkishUpper(text(arg(0)));
  }
  if (f == u"LOWERCASE") {
    needArgs(n, 1, 1);
    return turkishLower(text(arg(0)));
  }
  if (f == u"COPY") {
    needArgs(n, 2, 3);
    const QString s = text(arg(0));
    // Positions count from 1 and lower ones are raised to 1. COPY('ABCDE', 2, 3) gives "BCD".
    // Without a count, the text's own length is used, which is enough to reach the end.
    const qint64 from = std::max<qint64>(1, qint64(num(arg(1), "COPY")));
    const qint64 count = n.args.size() > 2 ? qint64(num(arg(2), "COPY")) : s.size();
    if (count <= 0 || from > s.size())
      return QString();
    return s.mid(from - 1, count);
  }
  if (f == u"LENGTH") {
    needArgs(n, 1, 1);
    return qint64(text(arg(0)).size());
  }
  if (f == u"TRIM") {
    needArgs(n, 1, 1);
    return text(arg(0)).trimmed();
  }
  if (f == u"POS") {
    needArgs(n, 2, 2);
    // The text sought comes first. indexOf counts from 0 and gives -1 when nothing is found, so
    // adding 1 gives a position from 1, or 0 for "not found".
    return qint64(text(arg(1)).indexOf(text(arg(0))) + 1);
  }
  if (f == u"ROUND") {
    needArgs(n, 1, 2);
    const double v = num(arg(0), "ROUND");
    const int digits = n.args.size() > 1 ? int(num(arg(1), "ROUND")) : 0;
    // Rounds by shifting the decimal point: for 1234.56 and one digit, 12345.6 becomes 12346 and
    // then 1234.6. Halves go away from zero. With no decimals asked for, the result is an integer.
    const double scale = std::pow(10.0, digits);
    const double r = std::round(v * scale) / scale;
    return digits <= 0 ? QVariant(qint64(r)) : QVariant(r);
  }
  if (f == u"ABS") {
    needArgs(n, 1, 1);
    const QVariant v = arg(0);
    // Integers stay integers; other values, null and numeric text included, go through double.
    if (isIntegral(v))
      return qint64(std::llabs(v.toLongLong()));
    return std::fabs(num(v, "ABS"));
  }
  if (f == u"INT") {
    needArgs(n, 1, 1);
    // Cuts toward zero, so INT(-2.7) is -2.
    return qint64(std::trunc(num(arg(0), "INT")));
  }
  if (f == u"DATETOSTR") {
    needArgs(n, 1, 1);
    const QDateTime d = toDateTime(arg(0));
    // A value that is no date prints as nothing rather than raising an error.
    return d.isValid() ? d.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
  }
  if (f == u"TIMETOSTR") {
    needArgs(n, 1, 1);
    const QDateTime d = toDateTime(arg(0));
    return d.isValid() ? d.time().toString(QStringLiteral("hh:mm")) : QString();
  }
  // The parser accepts any name before a parenthesis, so a misspelt function shows up only when it
  // is evaluated.
  throw EvalError{QStringLiteral("bilinmeyen işlev: %1").arg(f)};
}

} // namespace

// ---------------------------------------------------------------- Expression

QVariant Expression::evaluate(EvalContext &ctx) const {
  // There is no tree after a syntax error, so the message kept by the constructor is thrown now.
  if (!m_root)
    throw EvalError{m_error};
  return evaluate(*m_root, ctx);
}

// Computes one node by evaluating its children first, except where a function or a logical
// operator may skip some. It relies on the parser for the number of children: one for Unary, two
// for Binary.
QVariant Expression::evaluate(const ExprNode &n, EvalContext &ctx) {
  switch (n.kind) {
  case Kind::Literal:
    return n.literal;
  case Kind::Field:
    return ctx.field(n);
  case Kind::Name:
    return ctx.name(n);
  case Kind::Call:
    return callFunction(n, ctx);
  case Kind::Unary: {
    const QVariant v = evaluate(*n.args[0], ctx);
    if (n.op == Op::Not)
      return !isTrue(v);
    // Negation keeps whole numbers whole, so later operators still take their integer path.
    if (isIntegral(v))
      return -v.toLongLong();
    return -num(v, "-");
  }
  case Kind::Binary: {
    // The right side is evaluated only if the left side leaves the result open, so a condition on
    // the left can shield a calculation on the right. The result is a bool, not one of the
    // operands.
    if (n.op == Op::And)
      return isTrue(evaluate(*n.args[0], ctx)) && isTrue(evaluate(*n.args[1], ctx));
    if (n.op == Op::Or)
      return isTrue(evaluate(*n.args[0], ctx)) || isTrue(evaluate(*n.args[1], ctx));
    const QVariant a = evaluate(*n.args[0], ctx), b = evaluate(*n.args[1], ctx);
    switch (n.op) {
    case Op::Eq:
      return compareImpl(a, b) == 0;
    case Op::Ne:
      return compareImpl(a, b) != 0;
    case Op::Lt:
      return compareImpl(a, b) < 0;
    case Op::Gt:
      return compareImpl(a, b) > 0;
    case Op::Le:
      return compareImpl(a, b) <= 0;
    case Op::Ge:
      return compareImpl(a, b) >= 0;
    default:
      return arithmetic(n.op, a, b);
    }
  }
  }
  return {};
}

// ---------------------------------------------------------------- values

int compareValues(const QVariant &a, const QVariant &b) {
  return compareImpl(a, b);
}

// Decides by type alone: text is not numeric even when it reads "12", while bool and money are.
// compareImpl and arithmetic depend on this to tell numbers from text.
bool isNumeric(const QVariant &v) {
  if (isIntegral(v))
    return true;
  switch (v.metaType().id()) {
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Bool:
    return true;
  default:
    return moneyCents(v).has_value();
  }
}

std::optional<double> toNumber(const QVariant &v) {
  if (isNull(v))
    return std::nullopt;
  if (isIntegral(v) || v.metaType().id() == QMetaType::Double ||
      v.metaType().id() == QMetaType::Float || v.metaType().id() == QMetaType::Bool)
    return v.toDouble();
  // Money is given in currency units: 123456 cents become 1234.56.
  if (const auto c = moneyCents(v))
    return double(*c) / 100.0;
  if (isText(v))
    return parseNumberText(v.toString());
  // Last attempt for other types, through whatever conversion to double QVariant offers.
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (ok)
    return d;
  return std::nullopt;
}

// Truth of a value in conditions. Null and zero are false. Text is judged by its wording, not
// parsed as a number: blank, "0", "false" and "hayır" are false, other text is true.
bool isTrue(const QVariant &v) {
  if (isNull(v))
    return false;
  if (v.metaType().id() == QMetaType::Bool)
    return v.toBool();
  if (isNumeric(v))
    return toNumber(v).value_or(0) != 0;
  if (isText(v)) {
    const QString s = v.toString().trimmed();
    if (s.isEmpty() || s == u"0" || s.compare(u"false", Qt::CaseInsensitive) == 0 ||
        s.compare(u"hayır", Qt::CaseInsensitive) == 0)
      return false;
    return true;
  }
  return v.toBool();
}

QString valueToText(const QVariant &v) {
  if (isNull(v))
    return {};
  switch (v.metaType().id()) {
  case QMetaType::Bool:
    return v.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
  case QMetaType::Double:
  case QMetaType::Float: {
    const double d = v.toDouble();
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as "0,3". The decimal comma
    // is left out of exponent notation.
    QString s = QString::number(d, 'g', 15);
    if (!s.contains(QLatin1Char('e')))
      s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
  }
  case QMetaType::QDate:
    return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
  case QMetaType::QDateTime: {
    const QDateTime d = v.toDateTime();
    // A time of exactly midnight is taken as "no time", and only the date is printed.
    if (d.time() == QTime(0, 0))
      return d.date().toString(QStringLiteral("dd.MM.yyyy"));
    return d.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
  }
  case QMetaType::QTime:
    return v.toTime().toString(QStringLiteral("hh:mm"));
  case QMetaType::QByteArray:
    return QString::fromUtf8(v.toByteArray());
  default:
    break;
  }
  if (isIntegral(v))
    return QString::number(v.toLongLong());
  if (const auto c = moneyCents(v)) {
    // The money type's own text conversion is preferred; the pattern below serves when there is
    // none or it yields nothing.
    if (v.canConvert<QString>()) {
      const QString s = v.toString();
      if (!s.isEmpty())
        return s;
    }
    return formatFloat(QStringLiteral("#,##0.00"), double(*c) / 100.0);
  }
  return v.toString();
}

// Applies a display format where the value suits it. In the other cases control breaks out of the
// switch to valueToText, so "abc" under a number format still prints as "abc".
QString formatValue(const QVariant &v, const DisplayFormat &format) {
  if (isNull(v))
    return {};
  switch (format.kind) {
  case DisplayFormat::Kind::Number:
    if (isNumeric(v) || isText(v)) {
      if (const auto d = toNumber(v))
        return formatFloat(format.pattern.isEmpty() ? QStringLiteral("#,##0.00") : format.pattern,
                           *d);
    }
    break;
  case DisplayFormat::Kind::Date:
  case DisplayFormat::Kind::Time:
  case DisplayFormat::Kind::DateTime: {
    if (isNumeric(v))
      break;
    QString pattern = format.pattern;
    if (pattern.isEmpty())
      pattern = format.kind == DisplayFormat::Kind::Date   ? QStringLiteral("dd.MM.yyyy")
                : format.kind == DisplayFormat::Kind::Time ? QStringLiteral("hh:mm")
                                                           : QStringLiteral("dd.MM.yyyy hh:mm");
    const QString s = formatDateTime(pattern, v);
    if (!s.isEmpty())
      return s;
    break;
  }
  default:
    break;
  }
  return valueToText(v);
}

// Formats in two passes: the pattern is split into sections, then the chosen section into prefix,
// digit counts and suffix. For "#,##0.00 TL" and 1234.5 the rounded digits "1234.50" become
// "1.234" and "50", and the result is "1.234,50 TL".
QString formatFloat(const QString &patternIn, double value) {
  if (!std::isfinite(value))
    return QString::number(value);
  // Split into sections outside quotes.
  QStringList sections;
  {
    QString cur;
    QChar quote;
    // The quotes are kept in the section, because the second pass needs them to recognise literal
    // text.
    for (const QChar c : patternIn) {
      if (!quote.isNull()) {
        if (c == quote)
          quote = QChar();
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u';') {
        sections << cur;
        cur.clear();
        continue;
      }
      cur += c;
    }
    sections << cur;
  }
  QString pattern = sections.value(0);
  bool needMinus = value < 0;
  // A negative section supplies its own marking, so no minus is added: "0.00;(0.00)" prints -5 as
  // "(5,00)". An empty section falls back to the first one.
  if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
    pattern = sections.at(1);
    needMinus = false;
  }
  if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty())
    pattern = sections.at(2);

  // Prefix, number part and suffix; quoted texts are literals.
  QString prefix, suffix;
  int intZeros = 0, fracZeros = 0, fracHashes = 0;
  bool grouping = false, inFraction = false, seenDigit = false, done = false;
  QChar quote;
  for (const QChar c : pattern) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        (seenDigit ? suffix : prefix) += c;
      continue;
    }
    // Quoted text after a digit closes the number part; from then on, placeholder characters are
    // plain suffix text.
    if (c == u'"' || c == u'\'') {
      quote = c;
      if (seenDigit)
        done = true;
      continue;
    }
    // An unquoted comma anywhere in the number part turns on grouping, and a dot starts the
    // fraction. A literal dot or comma ahead of the digits therefore has to be quoted.
    const bool placeholder = c == u'0' || c == u'#' || c == u',' || c == u'.';
    if (placeholder && !done) {
      seenDigit = seenDigit || c == u'0' || c == u'#';
      if (c == u',')
        grouping = true;
      else if (c == u'.')
        inFraction = true;
      else if (c == u'0')
        (inFraction ? fracZeros : intZeros)++;
      else if (inFraction)
        ++fracHashes;
      continue;
    }
    if (seenDigit || inFraction) {
      done = true;
      suffix += c;
    } else {
      prefix += c;
    }
  }
  if (!seenDigit && !inFraction)
    return prefix + suffix; // a pattern with no digits prints as it stands

  const int decimals = fracZeros + fracHashes;
  QString digits = QString::number(std::fabs(value), 'f', decimals);
  QString whole = digits, frac;
  const int dot = digits.indexOf(QLatin1Char('.'));
  if (dot >= 0) {
    whole = digits.left(dot);
    frac = digits.mid(dot + 1);
  }
  // Decimals asked for with '#' are optional: 2.5 under "0.0#" is rounded to "2.50" and loses its
  // last zero, giving "2,5".
  while (frac.size() > fracZeros && frac.endsWith(QLatin1Char('0')))
    frac.chop(1);
  // Without a '0' before the point, a zero whole part is left out: 0.5 under "#.00" gives ",50".
  if (whole == u"0" && intZeros == 0)
    whole.clear();
  while (whole.size() < intZeros)
    whole.prepend(QLatin1Char('0'));
  if (grouping)
    for (int i = whole.size() - 3; i > 0; i -= 3)
      whole.insert(i, QLatin1Char('.'));
  QString number = whole;
  if (!frac.isEmpty())
    number += QLatin1Char(',') + frac;
  if (number.isEmpty())
    number = QStringLiteral("0");
  // Tests the rounded text, not the value, so that -0.001 under "0.00" prints "0,00" without a
  // minus.
  const bool zero = number.count(QLatin1Char('0')) + number.count(QLatin1Char('.')) +
                        number.count(QLatin1Char(',')) ==
                    number.size();
  return (needMinus && !zero ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

// Prints a date, time or date text by pattern, with Turkish month and day names. A value that is
// no date gives empty text, which formatValue takes as a sign to print it plainly.
QString formatDateTime(const QString &patternIn, const QVariant &value) {
  const QDateTime d = toDateTime(value);
  if (!d.isValid())
    return {};
  QString pattern = patternIn;
  if (!pattern.contains(QLatin1Char('h'), Qt::CaseInsensitive)) {
    QString out;
    QChar quote;
    for (const QChar c : pattern) {
      if (c == u'\'')
        quote = quote.isNull() ? c : QChar();
      // Quoted text is left alone, so only real pattern letters change: "dd.mm.yyyy" becomes
      // "dd.MM.yyyy".
      out += (quote.isNull() && c == u'm') ? QChar(u'M') : c;
    }
    pattern = out;
  }
  // "nn" stands for minutes. It is replaced after the month step, which would otherwise turn these
  // minutes into months in a pattern without hours.
  pattern.replace(QLatin1String("nn"), QLatin1String("mm"));
  if (value.metaType().id() == QMetaType::QTime)
    return turkish().toString(value.toTime(), pattern);
  return turkish().toString(d, pattern);
}

QString turkishUpper(const QString &s) {
  QString t = s;
  // toUpper() follows no locale and would turn "i" into "I", so the Turkish pairs are exchanged
  // first: "izmir" becomes "İZMİR".
  t.replace(QChar(u'i'), QChar(u'İ')).replace(QChar(u'ı'), QChar(u'I'));
  return t.toUpper();
}

QString turkishLower(const QString &s) {
  QString t = s;
  // Same reason as in turkishUpper: a plain toLower() would turn "I" into "i". "ISPARTA" becomes
  // "ısparta".
  t.replace(QChar(u'I'), QChar(u'ı')).replace(QChar(u'İ'), QChar(u'i'));
  return t.toLower();
}

} // namespace report
