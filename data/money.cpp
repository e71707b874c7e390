#include "data/money.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::optional<Money> Money::parse(const QString &input) {
  QString t = input.trimmed();
  if (t.endsWith(QLatin1String("TL"), Qt::CaseInsensitive))
    t.chop(2);
  t = t.trimmed().remove(QLatin1Char(' '));
  bool negative = false;
  if (t.startsWith(QLatin1Char('-'))) {
    negative = true;
    t.remove(0, 1);
  }
  if (t.isEmpty())
    return std::nullopt;
  // The decimal separator: with both ',' and '.' the last one; a lone ',' is
  // always decimal; lone dots are grouping ("1.234") unless a single dot is
  // followed by one or two digits ("1234.5").
  QString whole = t, frac;
  const int comma = t.lastIndexOf(QLatin1Char(',')), dot = t.lastIndexOf(QLatin1Char('.'));
  int decimalAt = -1;
  if (comma >= 0 && dot >= 0)
    decimalAt = std::max(comma, dot);
  else if (comma >= 0)
    decimalAt = t.count(QLatin1Char(',')) == 1 ? comma : -2;
  else if (dot >= 0 && t.count(QLatin1Char('.')) == 1 && t.size() - dot - 1 <= 2)
    decimalAt = dot;
  if (decimalAt == -2)
    return std::nullopt;
  if (decimalAt >= 0) {
    whole = t.left(decimalAt);
    frac = t.mid(decimalAt + 1);
    const QChar sep = t.at(decimalAt);
    if (whole.contains(sep) || frac.isEmpty() || frac.size() > 2)
      return std::nullopt;
  }
  // What remains of the whole part may only hold grouping separators between
  // groups of three digits.
  const QStringList groups = whole.split(QRegularExpression(QStringLiteral("[.,]")));
  for (int i = 1; i < groups.size(); ++i)
    if (groups.at(i).size() != 3)
      return std::nullopt;
  whole = groups.join(QString());
  if (whole.isEmpty())
    whole = QStringLiteral("0");
  const QString digitsOnly = whole + frac;
  for (QChar c : digitsOnly)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return std::nullopt;
  if (whole.size() > 15)
    return std::nullopt;
  qint64 cents = whole.toLongLong() * 100;
  if (!frac.isEmpty())
    cents += frac.size() == 1 ? frac.toInt() * 10 : frac.toInt();
  return Money::fromCents(negative ? -cents : cents);
}

Money Money::fromScaled(std::int64_t value, int scale) {
  if (scale == 2)
    return Money(value);
  if (scale < 2) {
    std::int64_t v = value;
    for (int i = scale; i < 2; ++i)
      v *= 10;
    return Money(v);
  }
  std::int64_t div = 1;
  for (int i = 2; i < scale; ++i)
    div *= 10;
  const std::int64_t q = value / div, r = value % div;
  if (2 * (r < 0 ? -r : r) >= div)
    return Money(q + (value < 0 ? -1 : 1));
  return Money(q);
}

Money Money::fromDouble(double value) {
  // Round the decimal number the double stands for, not its binary
  // approximation: 1.005 is held as 1.00499999…, yet means 1,01. Fifteen
  // significant digits are exact for every double, so the printed form is
  // the decimal that was typed or computed.
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value * 100.0);
  return Money(std::int64_t(std::llround(std::strtod(text, nullptr))));
}

std::optional<Money> Money::fromVariant(const QVariant &v) {
  if (!v.isValid() || v.isNull())
    return std::nullopt;
  if (v.metaType() == QMetaType::fromType<Money>())
    return v.value<Money>();
  switch (v.metaType().id()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::UInt:
  case QMetaType::ULongLong:
  case QMetaType::Short:
    return Money::fromLira(v.toLongLong());
  case QMetaType::Double:
  case QMetaType::Float:
    return fromDouble(v.toDouble());
  default:
    return parse(v.toString());
  }
}

QString Money::toString() const {
  const std::int64_t a = m_cents < 0 ? -m_cents : m_cents;
  QString whole = QString::number(a / 100);
  for (int i = whole.size() - 3; i > 0; i -= 3)
    whole.insert(i, QLatin1Char('.'));
  return (m_cents < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
         QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Money::toDisplay() const {
  return toString() + QStringLiteral(" TL");
}

QString Money::toPlain() const {
  const std::int64_t a = m_cents < 0 ? -m_cents : m_cents;
  return (m_cents < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) +
         QLatin1Char('.') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

void Money::registerMetaType() {
  static const bool done = [] {
    qRegisterMetaType<Money>();
    QMetaType::registerConverter<Money, QString>(&Money::toString);
    QMetaType::registerConverter<Money, double>(&Money::toDouble);
    return true;
  }();
  (void)done;
}

namespace {
const bool moneyRegistered = (Money::registerMetaType(), true);
}
