// The Excel 2007 workbook writer, through libxlsxwriter.
#include "formats/sheets.h"
#include "formats/writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace formats {

namespace {

// The caption takes the first of these rows, which leaves at most 1,048,575 rows of data on a
// sheet.
constexpr qsizetype kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// The formats belong to the workbook that made them. workbook_close frees them, so these pointers
// must not be used afterwards.
struct WorkbookFormats {
  lxw_format *header = nullptr;
  lxw_format *date = nullptr;
  lxw_format *dateTime = nullptr;
  lxw_format *time = nullptr;
  lxw_format *money = nullptr;

  // Text and plain numbers get a null format, which libxlsxwriter takes as the default cell
  // format.
  lxw_format *of(Cell::Type type) const {
    switch (type) {
    case Cell::Date:
      return date;
    case Cell::DateTime:
      return dateTime;
    case Cell::Time:
      return time;
    case Cell::Money:
      return money;
    default:
      return nullptr;
    }
  }
};

lxw_format *numberFormat(lxw_workbook *wb, const char *code) {
  lxw_format *f = workbook_add_format(wb);
  format_set_num_format(f, code);
  return f;
}

QString xlsxError(lxw_error e) {
  return QStringLiteral("Excel dosyası oluşturulamadı: %1").arg(QString::fromUtf8(lxw_strerror(e)));
}

// Writes one part of a table: the captions in row 0, then rowCount rows starting at firstRow. If
// firstRow is 1000, table row 1000 lands in sheet row 1 and table row 1001 in sheet row 2.
void fillSheet(lxw_worksheet *ws, const detail::SheetPart &part, const WorkbookFormats &f) {
  const Table &table = *part.table;
  const QList<double> widths = detail::columnWidths(table);
  for (int c = 0; c < table.columns.size(); ++c) {
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths.at(c), nullptr);
    const QString &caption = table.columns.at(c).caption;
    if (!caption.isEmpty())
      worksheet_write_string(ws, 0, lxw_col_t(c),
                             detail::cellTextLimit(caption).toUtf8().constData(), f.header);
  }
  for (qsizetype r = 0; r < part.rowCount; ++r) {
    const QVariantList &values = table.rows.at(part.firstRow + r);
    const lxw_row_t row = lxw_row_t(r + 1);
    // A row shorter than the column list leaves its last cells unwritten, and values beyond the
    // last column are skipped.
    for (int c = 0; c < table.columns.size() && c < values.size(); ++c) {
      const Cell cell = cellOf(values.at(c), table.columns.at(c).kind);
      lxw_error e = LXW_NO_ERROR;
      switch (cell.type) {
      case Cell::Empty:
        break;
      case Cell::Text:
        // Empty text writes no cell, the same as Cell::Empty. The temporary UTF-8 bytes live until
        // the call returns, and the library keeps its own copy.
        if (!cell.text.isEmpty())
          e = worksheet_write_string(ws, row, lxw_col_t(c),
                                     detail::cellTextLimit(cell.text).toUtf8().constData(),
                                     nullptr);
        break;
      default:
        // Dates, times and money are stored as plain numbers too; only the format from of() makes
        // them show as such.
        e = worksheet_write_number(ws, row, lxw_col_t(c), cell.number, f.of(cell.type));
        break;
      }
      // The first cell that fails ends the export. xlsxBytes catches the exception to close the
      // workbook, then passes it on.
      if (e != LXW_NO_ERROR)
        throw Error(xlsxError(e));
    }
  }
}

} // namespace

// Builds the workbook in a private temporary folder and returns its bytes, so
// that the caller writes the target file in one step.
QByteArray xlsxBytes(const QList<Table> &tables) {
  for (const Table &t : tables)
    if (t.columns.size() > kMaxColumns)
      throw Error(QStringLiteral("Excel sayfası en fazla %1 sütun alabilir.").arg(kMaxColumns));
  QList<Table> all = tables;
  // An empty list becomes one table without columns, so splitIntoSheets always has a table to work
  // on.
  if (all.isEmpty())
    all.append(Table{});
  const QList<detail::SheetPart> parts = detail::splitIntoSheets(all, kMaxRows);

  // The folder and the workbook in it are deleted when dir goes out of scope, on return and on a
  // throw alike. That is why a fixed file name is enough.
  QTemporaryDir dir;
  if (!dir.isValid())
    throw Error(QStringLiteral("Geçici klasör oluşturulamadı: %1").arg(dir.errorString()));
  const QString path = dir.filePath(QStringLiteral("kitap.xlsx"));
  // The library takes a C path, so the name is converted to the encoding Qt uses for file names.
  lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
  if (!wb)
    throw Error(QStringLiteral("Excel dosyası oluşturulamadı."));
  WorkbookFormats f;
  f.header = workbook_add_format(wb);
  format_set_bold(f.header);
  f.date = numberFormat(wb, "dd.mm.yyyy");
  f.dateTime = numberFormat(wb, "dd.mm.yyyy hh:mm");
  f.time = numberFormat(wb, "hh:mm");
  f.money = numberFormat(wb, "#,##0.00\\ \"TL\"");
  try {
    for (const detail::SheetPart &part : parts) {
      lxw_worksheet *ws = workbook_add_worksheet(wb, part.name.toUtf8().constData());
      if (!ws)
        throw Error(QStringLiteral("Excel sayfası eklenemedi: %1").arg(part.name));
      fillSheet(ws, part, f);
    }
  } catch (...) {
    // Closing is also what frees the workbook, so it is needed on this path too. Its result is
    // ignored so that the first error is the one reported.
    workbook_close(wb);
    throw;
  }
  // The library assembles the file only in this call, so reading has to come after it. Both wb and
  // the formats in f are gone from here on, even when an error is returned.
  const lxw_error e = workbook_close(wb);
  if (e != LXW_NO_ERROR)
    throw Error(xlsxError(e));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Excel dosyası okunamadı: %1").arg(file.errorString()));
  return file.readAll();
}

} // namespace formats
