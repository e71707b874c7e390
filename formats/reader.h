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
// The first worksheet alone.
Sheet readFirstSheet(const QString &path);

} // namespace formats
