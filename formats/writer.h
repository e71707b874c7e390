#pragma once

#include "formats/table.h"

#include <QList>
#include <QString>
#include <optional>

namespace formats {

// The file formats a table can be written to.
//   Xls   Excel 97-2003 workbook (BIFF8), at most 65,536 rows a sheet.
//   Xlsx  Excel 2007 workbook, at most 1,048,576 rows a sheet.
//   Txt   plain text: a line of captions, then one line per row, the values
//         separated by "|", as the screens show them.
//   Csv   comma-separated values with ";" between values (the Turkish list
//         separator), quoted where needed, UTF-8.
//   Html  a web page holding one table.
//   Xml   an XML document of columns and rows, values in a plain form.
// In the workbooks a table longer than a sheet continues on further sheets,
// each starting with the caption row again.
enum class Kind { Xls, Xlsx, Txt, Csv, Html, Xml };

// The kinds by their keys "xls", "xlsx", "txt", "csv", "html", "xml" (the
// grid export's keys); nullopt for any other key.
std::optional<Kind> kindFromKey(const QString &key);
// The file extension of a kind, without the dot; the same as its key.
QString extension(Kind kind);

// Writes the table to the file, replacing a file of that name. The file is
// written under a temporary name in the same folder and renamed when complete,
// so a failure leaves no partial file and an existing file untouched.
// Throws formats::Error with the system's message when the file cannot be
// written.
void writeTable(const Table &table, const QString &path, Kind kind);
// Several tables as the sheets of one workbook. Only Xls and Xlsx hold more
// than one table; the text kinds take exactly one (else std::invalid_argument).
void writeWorkbook(const QList<Table> &tables, const QString &path, Kind kind);

// The file contents in memory, for callers that store or send them.
QByteArray xlsBytes(const QList<Table> &tables);
QByteArray xlsxBytes(const QList<Table> &tables);
QByteArray textBytes(const Table &table, Kind kind); // Txt, Csv, Html or Xml

} // namespace formats
