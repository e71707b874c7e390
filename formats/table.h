#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>
#include <stdexcept>

// Spreadsheet and text files: a neutral table model that every writer takes,
// the writers (.xls of our own, .xlsx, text, CSV, HTML, XML) and the .xls and
// .xlsx readers.
namespace formats {

// How a column's values are written.
//   Auto     by the type of each value: texts as text, numbers as numbers,
//            QDate/QDateTime/QTime as dates and times.
//   Text     every value as text.
//   Number   numbers (integer or decimal).
//   Date     QDate (or the date of a QDateTime), shown "dd.mm.yyyy".
//   DateTime QDateTime, shown "dd.mm.yyyy hh:mm".
//   Time     QTime, shown "hh:mm".
//   Money    an amount held as an integer number of kuruş (qint64 cents):
//            12345 is 123,45 TL. A decimal value (double) is taken as lira.
// A value that does not fit its column's kind (a text in a number column) is
// written as text; a null value leaves the cell empty.
enum class ColumnKind { Auto, Text, Number, Date, DateTime, Time, Money };

struct Column {
  QString caption;
  ColumnKind kind = ColumnKind::Auto;
  int width = 0; // in characters; 0 fits the column to its contents
};

struct Table {
  QString title; // the sheet name in a workbook, the title of a web page
  QList<Column> columns;
  QList<QVariantList> rows; // one value per column; missing values are empty
};

// A file that cannot be read or written. The message is the system's own
// Turkish text, ready to be shown to the user.
class Error : public std::runtime_error {
public:
  explicit Error(const QString &message);
  QString message() const { return m_message; }

private:
  QString m_message;
};

// The value of a cell after its column's kind is applied.
struct Cell {
  enum Type { Empty, Text, Number, Date, DateTime, Time, Money };
  Type type = Empty;
  QString text;      // Text
  double number = 0; // Number, Date/DateTime/Time (a spreadsheet serial), Money (lira)
  qint64 cents = 0;  // Money
  QVariant value;    // Number, Date, DateTime, Time: the value as given
};
Cell cellOf(const QVariant &value, ColumnKind kind);

// The cell as the screens show it: dates "dd.MM.yyyy", times "hh:mm", money
// "1.234,56 TL", decimals with a comma.
QString displayText(const Cell &cell);
// The cell in a plain, locale-free form for data files: dates "yyyy-MM-dd",
// times "hh:mm:ss", money "1234.56", decimals with a point.
QString plainText(const Cell &cell);

// Spreadsheet day numbers in the 1900 date system (day 1 is 1 January 1900,
// with the spreadsheet's phantom 29 February 1900 kept for compatibility).
// Dates before 1900 have no serial.
std::optional<double> excelSerial(const QDate &date);
std::optional<double> excelSerial(const QDateTime &dateTime);
double excelSerial(const QTime &time);
// The other way; date1904 selects the 1904 date system of some workbooks.
QDateTime fromExcelSerial(double serial, bool date1904 = false);

} // namespace formats
