/*
 * Turns loosely typed values into cells and cells into text, and converts dates to and from
 * spreadsheet serials. cellOf comes first: it settles a cell's type from the value's stored type
 * and the column's kind, and fills the fields that displayText and plainText later read. A date
 * without a serial becomes a text cell, so a cell typed as a date has a real serial in its number.
 * The functions share no changing state.
 */
#include "formats/table.h"

#include <QLocale>
#include <cmath>

namespace formats {

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

namespace {

// Goes by the stored type, not by whether the value could be converted: the string "12" is not a
// number here, while a bool counts as 0 or 1.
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
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar:
  case QMetaType::Bool:
    return true;
  default:
    return false;
  }
}

bool isDecimal(const QVariant &v) {
  const int id = v.metaType().id();
  return id == QMetaType::Double || id == QMetaType::Float;
}

Cell textCell(const QString &text) {
  Cell c;
  c.type = Cell::Text;
  c.text = text;
  return c;
}

Cell numberCell(const QVariant &v) {
  Cell c;
  // Infinity and NaN have no cell form, so the cell stays Empty.
  if (isDecimal(v) && !std::isfinite(v.toDouble()))
    return c;
  c.type = Cell::Number;
  // Integers are kept as 64-bit values beside the double, which is exact only up to 2^53; the text
  // functions print from this copy.
  c.value = isIntegral(v) ? QVariant(v.toLongLong()) : QVariant(v.toDouble());
  c.number = v.toDouble();
  return c;
}

Cell dateCell(const QDate &d, Cell::Type type, const QTime &t = {}) {
  Cell c;
  c.type = type;
  if (type == Cell::Date) {
    const auto s = excelSerial(d);
    c.value = d;
    c.number = s.value_or(0);
    // Outside 1900 to 9999 the date is kept as readable text, so 31 December 1899 becomes
    // "31.12.1899".
    if (!s)
      return textCell(d.toString(QStringLiteral("dd.MM.yyyy")));
  } else {
    // A plain QDate in a DateTime column arrives without a time and is set to midnight.
    const QDateTime dt(d, t.isValid() ? t : QTime(0, 0));
    const auto s = excelSerial(dt);
    c.value = dt;
    c.number = s.value_or(0);
    if (!s)
      return textCell(dt.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
  }
  return c;
}

Cell timeCell(const QTime &t) {
  Cell c;
  c.type = Cell::Time;
  c.value = t;
  c.number = excelSerial(t);
  return c;
}

QString decimalText(double v) {
  // The shortest digits that read back as the same double, so 0.1 gives "0.1" and not a long tail.
  return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

Cell cellOf(const QVariant &value, ColumnKind kind) {
  if (!value.isValid() || value.isNull())
    return {};
  const int id = value.metaType().id();
  const bool numeric = isIntegral(value) || isDecimal(value);
  switch (kind) {
  case ColumnKind::Auto:
    if (numeric)
      return numberCell(value);
    if (id == QMetaType::QDate)
      return dateCell(value.toDate(), Cell::Date);
    if (id == QMetaType::QDateTime)
      return dateCell(value.toDateTime().date(), Cell::DateTime, value.toDateTime().time());
    if (id == QMetaType::QTime)
      return timeCell(value.toTime());
    return textCell(value.toString());
  case ColumnKind::Text: {
    // Auto handles each value itself and never comes back to Text, so this recursion ends after
    // one step. Dates and numbers are then turned into their display form.
    const Cell c = cellOf(value, ColumnKind::Auto);
    return c.type == Cell::Text ? c : textCell(displayText(c));
  }
  case ColumnKind::Number:
    return numeric ? numberCell(value) : textCell(value.toString());
  case ColumnKind::Date:
    if (id == QMetaType::QDate || id == QMetaType::QDateTime)
      return dateCell(value.toDate(), Cell::Date);
    break;
  case ColumnKind::DateTime:
    if (id == QMetaType::QDateTime)
      return dateCell(value.toDateTime().date(), Cell::DateTime, value.toDateTime().time());
    if (id == QMetaType::QDate)
      return dateCell(value.toDate(), Cell::DateTime);
    break;
  case ColumnKind::Time:
    if (id == QMetaType::QTime || id == QMetaType::QDateTime)
      return timeCell(value.toTime());
    break;
  case ColumnKind::Money:
    if (numeric) {
      Cell c;
      if (isDecimal(value)) {
        if (!std::isfinite(value.toDouble()))
          return c;
        // A decimal is lira and is rounded to whole cents: 12.5 becomes 1250. An integer is
        // already cents, so 1250 stays 1250.
        c.cents = std::llround(value.toDouble() * 100.0);
      } else {
        c.cents = value.toLongLong();
      }
      c.type = Cell::Money;
      c.number = double(c.cents) / 100.0;
      return c;
    }
    break;
  }
  // Reached when the value's type does not suit the column, such as a date in a Money column,
  // which is written as "dd.MM.yyyy" text.
  return cellOf(value, ColumnKind::Text);
}

QString displayText(const Cell &cell) {
  switch (cell.type) {
  case Cell::Empty:
    return {};
  case Cell::Text:
    return cell.text;
  case Cell::Number:
    if (isIntegral(cell.value))
      return QString::number(cell.value.toLongLong());
    // QString::number always writes a point, whatever the locale, so swapping that one character
    // is enough.
    return decimalText(cell.number).replace(QLatin1Char('.'), QLatin1Char(','));
  case Cell::Date:
    return cell.value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
  case Cell::DateTime:
    return cell.value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
  case Cell::Time:
    return cell.value.toTime().toString(QStringLiteral("hh:mm"));
  case Cell::Money: {
    // The magnitude is taken in unsigned arithmetic because negating the lowest qint64 would
    // overflow. The sign is added separately, or -5 cents would lose it in the zero lira part; it
    // gives "-0,05 TL".
    const quint64 a = cell.cents < 0 ? 0 - quint64(cell.cents) : quint64(cell.cents);
    QString whole = QString::number(a / 100);
    // Works from the right so that earlier positions stay valid: "1234567" becomes "1234.567",
    // then "1.234.567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
      whole.insert(i, QLatin1Char('.'));
    return (cell.cents < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0')) + QStringLiteral(" TL");
  }
  }
  return {};
}

QString plainText(const Cell &cell) {
  switch (cell.type) {
  case Cell::Empty:
    return {};
  case Cell::Text:
    return cell.text;
  case Cell::Number:
    if (isIntegral(cell.value))
      return QString::number(cell.value.toLongLong());
    return decimalText(cell.number);
  case Cell::Date:
    return cell.value.toDate().toString(Qt::ISODate);
  case Cell::DateTime:
    // Keeps the seconds, which the display form drops.
    return cell.value.toDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
  case Cell::Time:
    return cell.value.toTime().toString(QStringLiteral("hh:mm:ss"));
  case Cell::Money: {
    const quint64 a = cell.cents < 0 ? 0 - quint64(cell.cents) : quint64(cell.cents);
    return (cell.cents < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) +
           QLatin1Char('.') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
  }
  }
  return {};
}

std::optional<double> excelSerial(const QDate &date) {
  static const QDate first(1900, 1, 1), leapBug(1900, 3, 1), last(9999, 12, 31);
  if (!date.isValid() || date < first || date > last)
    return std::nullopt;
  // Serial 60 is the 29 February 1900 the spreadsheet believes in; from
  // 1 March 1900 on every serial is one higher than the plain day count.
  if (date < leapBug)
    return double(QDate(1899, 12, 31).daysTo(date));
  // The two base dates leave the gap at 60: 28 February 1900 gives 59 and 1 March gives 61.
  return double(QDate(1899, 12, 30).daysTo(date));
}

std::optional<double> excelSerial(const QDateTime &dateTime) {
  const auto day = excelSerial(dateTime.date());
  if (!day)
    return std::nullopt;
  return *day + excelSerial(dateTime.time());
}

double excelSerial(const QTime &time) {
  // The time as a fraction of a day: 18:00 is 0.75. An invalid time counts as midnight.
  return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

QDateTime fromExcelSerial(double serial, bool date1904) {
  // 31 December 9999 is serial 2958465, so the upper bound leaves room for a time on that day.
  if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
    return {};
  // Rounds to milliseconds before splitting day from time, so a fraction just short of midnight
  // carries into the next day: 1.9999999999 becomes day 2 at 00:00, not an out-of-range time.
  const qint64 ms = std::llround(serial * 86400000.0);
  const qint64 days = ms / 86400000;
  const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms % 86400000));
  QDate date;
  // Day 0 is 1 January 1904 in this system, and it has no phantom day to step over. In the 1900
  // system serials 59 and 60 both give 28 February, so 60 does not survive a round trip.
  if (date1904)
    date = QDate(1904, 1, 1).addDays(days);
  else if (days < 60)
    date = QDate(1899, 12, 31).addDays(days);
  else if (days == 60)
    date = QDate(1900, 2, 28); // the phantom leap day
  else
    date = QDate(1899, 12, 30).addDays(days);
  return QDateTime(date, time);
}

} // namespace formats
