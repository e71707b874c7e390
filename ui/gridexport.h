#pragma once

#include "formats/table.h"

#include <QString>

class QAbstractItemModel;
class QWidget;

namespace ui {

class Grid;

// "Excel'e Aktar": writes what a grid lists to a file the user names in the
// program's shared save dialog. Keys and formats:
//   "xls"  Excel 97-2003 workbook (the dialog also offers .xlsx as a second choice)
//   "txt"  plain text, values separated by "|"
//   "html" a web page with one table
//   "xml"  an XML document
// The file always gets the extension of the format written; an existing file
// is replaced without asking. The visible columns are written, in the order
// shown, under their captions, with every row the filter leaves, in the
// grid's order and with every group expanded. A file that cannot be written
// shows the system's message and leaves nothing behind. Returns true when a
// file was written.
bool exportGrid(const Grid &grid, const QString &key = QStringLiteral("xls"),
                QWidget *parent = nullptr);
// The same for a pivot table (any item model, its groups expanded), always
// as a spreadsheet.
bool exportPivot(const QAbstractItemModel &model, QWidget *parent = nullptr);

// The tables written by the two exports.
formats::Table gridTable(const Grid &grid);
formats::Table pivotTable(const QAbstractItemModel &model);

// "liste.txt" -> "liste.xls"; a name without an extension gets one.
QString withExtension(const QString &path, const QString &extension);

} // namespace ui
