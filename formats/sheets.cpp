/*
 * Cuts tables into worksheet-sized parts with valid, distinct names, and works out column widths
 * and cell text that fit a spreadsheet. Splitting copies no rows: a part points at its table and
 * gives a row range. Widths are measured on the same display text that cellOf and displayText
 * produce, so a column is sized by how its values are shown.
 */
#include "formats/sheets.h"

#include <QSet>
#include <algorithm>

namespace formats::detail {

namespace {

QString validSheetName(QString name) {
  static const QString invalid = QStringLiteral("[]:*?/\\");
  for (QChar &c : name)
    if (invalid.contains(c) || c.unicode() < 32)
      c = QLatin1Char('_');
  name = name.trimmed();
  while (name.startsWith(QLatin1Char('\'')))
    name.remove(0, 1);
  while (name.endsWith(QLatin1Char('\'')))
    name.chop(1);
  return name;
}

QString withSuffix(const QString &base, const QString &suffix) {
  // The base gives way, not the suffix: " (2)" leaves 27 characters for the title, so numbered
  // names stay distinct after the cut.
  QString b = base.left(31 - suffix.size());
  if (!b.isEmpty() && b.back().isHighSurrogate())
    b.chop(1);
  return b + suffix;
}

} // namespace

QList<SheetPart> splitIntoSheets(const QList<Table> &tables, qsizetype maxRows) {
  QList<SheetPart> parts;
  QSet<QString> used; // compared without regard to case, as the spreadsheets do
  // Tries the bare name for 1, then " (2)", " (3)" until one is free; a second table titled "A"
  // therefore becomes "A (2)".
  auto unique = [&used](const QString &base, int first) {
    for (int n = first;; ++n) {
      const QString name =
          n == 1 ? withSuffix(base, QString()) : withSuffix(base, QStringLiteral(" (%1)").arg(n));
      if (!used.contains(name.toLower())) {
        used.insert(name.toLower());
        return name;
      }
    }
  };
  // One row goes to the caption, so maxRows must be at least 2 for the loop to advance. With
  // maxRows 4, seven rows give parts of 3, 3 and 1.
  const qsizetype perSheet = maxRows - 1;
  for (int t = 0; t < tables.size(); ++t) {
    const Table &table = tables.at(t);
    QString base = validSheetName(table.title);
    if (base.isEmpty())
      base = QStringLiteral("Sayfa%1").arg(t + 1);
    qsizetype first = 0;
    int piece = 1;
    // The body runs once even for a table without rows, which still gets its caption sheet.
    do {
      SheetPart part;
      // Points into the caller's list, which must outlive the parts unchanged.
      part.table = &table;
      part.firstRow = first;
      part.rowCount = std::min(perSheet, table.rows.size() - first);
      part.name = unique(base, piece);
      parts.append(part);
      first += part.rowCount;
      ++piece;
    } while (first < table.rows.size());
  }
  return parts;
}

QList<double> columnWidths(const Table &table) {
  constexpr qsizetype sampleRows = 1000;
  QList<double> widths;
  for (int c = 0; c < table.columns.size(); ++c) {
    const Column &column = table.columns.at(c);
    if (column.width > 0) {
      widths.append(column.width);
      continue;
    }
    qsizetype longest = column.caption.size();
    const qsizetype n = std::min(sampleRows, table.rows.size());
    for (qsizetype r = 0; r < n; ++r) {
      const QVariantList &row = table.rows.at(r);
      // Rows may be shorter than the column list.
      if (c < row.size()) {
        for (const QString &line :
             displayText(cellOf(row.at(c), column.kind)).split(QLatin1Char('\n')))
          longest = std::max(longest, line.size());
      }
    }
    // Two characters of padding: a longest line of 20 gives 22, while 3 gives 5 and is raised to
    // 6.
    widths.append(std::clamp<double>(double(longest) + 2, 6, 60));
  }
  return widths;
}

QString cellTextLimit(const QString &text) {
  constexpr qsizetype limit = 32767;
  if (text.size() <= limit)
    return text;
  QString cut = text.left(limit);
  if (cut.back().isHighSurrogate())
    cut.chop(1);
  return cut;
}

} // namespace formats::detail
