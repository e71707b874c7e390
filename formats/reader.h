#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace formats {

// One worksheet as read from a file. Values: QString for texts, double for
// numbers (qlonglong where the file stores an integer), bool, QDate, QTime or
// QDateTime for cells formatted as dates and times, null for empty cells.
struct Sheet {
  QString name;
  QList<QVariantList> rows; // rows[0] is the sheet's first row

  // Rows and columns counted from 1, as the spreadsheet shows them; null
  // outside the used area.
  QVariant cell(int row, int column) const;
  QString text(int row, int column) const { return cellText(cell(row, column)); }
  int rowCount() const { return int(rows.size()); }

  // A cell's value as text, as a person would type it: whole numbers without
  // a decimal part ("10000000146", not "1.00000000146E+10"), decimals with a
  // comma, dates "dd.MM.yyyy", times "hh:mm:ss", true and false as "1" and "0".
  static QString cellText(const QVariant &value);
};

// Reads every worksheet of an Excel 97-2003 (.xls) or Excel 2007 (.xlsx)
// workbook; the format is told by the file's contents, not its name. Throws
// formats::Error when the file cannot be opened or is not such a workbook.
// (.xls files are read by FreeXL, which follows a shared string over at most
// two records: a cell longer than about 4,000 characters comes back cut, and
// the strings after it may not be read at all.)
QList<Sheet> readWorkbook(const QString &path);
// The first worksheet alone; a file whose name ends in ".csv" or ".txt" is
// read by readCsv.
Sheet readFirstSheet(const QString &path);

// A comma-separated text file as one sheet of text cells (null for empty
// ones): UTF-8 (with or without a byte order mark) or, when the bytes are not
// UTF-8, Windows-1254; values separated by ";", "," or tab, whichever the
// first line holds most of; quotes as spreadsheet programs write them. Row
// numbers follow the file's lines, an empty line being an empty row. Throws
// formats::Error when the file cannot be read.
Sheet readCsv(const QString &path);
// Text bytes as UTF-8 when they are valid UTF-8, otherwise as Windows-1254.
QString decodeText(const QByteArray &bytes);

} // namespace formats
