#pragma once

#include "formats/table.h"

#include <QList>
#include <QString>

// What the two workbook writers share: cutting tables into sheets, sheet
// names and column widths.
namespace formats::detail {

struct SheetPart {
  QString name;
  const Table *table = nullptr;
  qsizetype firstRow = 0; // index into table->rows
  qsizetype rowCount = 0;
};

// Cuts the tables into sheets of at most maxRows rows, the caption row
// included. Sheet names are the tables' titles ("Sayfa1"... when empty), made
// valid (at most 31 characters, none of []:*?/\) and unique; a continuation
// sheet gets " (2)", " (3)"... after the name.
QList<SheetPart> splitIntoSheets(const QList<Table> &tables, qsizetype maxRows);

// Column widths in characters: the column's own width, else fitted to the
// caption and the values of the first rows, between 6 and 60.
QList<double> columnWidths(const Table &table);

// The longest text a cell may hold (the spreadsheet's limit), cut so that no
// surrogate pair is split.
QString cellTextLimit(const QString &text);

} // namespace formats::detail
