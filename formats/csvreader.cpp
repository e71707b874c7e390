// The reader of comma-separated text files (the student import takes them
// beside the workbooks).
#include "formats/reader.h"
#include "formats/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace formats {

namespace {

// The separator of the first line: the one of ";", "," and tab that occurs
// most often outside quotes (";" when none does, as the Turkish list
// separator is).
QChar separatorOf(QStringView text) {
  int semicolons = 0, commas = 0, tabs = 0;
  bool quoted = false;
  for (const QChar c : text) {
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
      break;
    else if (c == QLatin1Char(';'))
      ++semicolons;
    else if (c == QLatin1Char(','))
      ++commas;
    else if (c == QLatin1Char('\t'))
      ++tabs;
  }
  if (tabs > semicolons && tabs > commas)
    return QLatin1Char('\t');
  if (commas > semicolons)
    return QLatin1Char(',');
  return QLatin1Char(';');
}

} // namespace

QString decodeText(const QByteArray &bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(bytes.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  QStringDecoder turkish("windows-1254");
  return turkish.decode(bytes);
}

Sheet readCsv(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("\"%1\" dosyası okunamadı.\n%2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
  const QString text = decodeText(file.readAll());
  const QChar separator = separatorOf(text);
  Sheet sheet;
  sheet.name = QFileInfo(path).completeBaseName();
  QVariantList row;
  QString value;
  bool quoted = false, lineHasText = false;
  auto endValue = [&] {
    row.append(value.isEmpty() ? QVariant() : QVariant(value));
    value.clear();
  };
  auto endLine = [&] {
    endValue();
    // An empty line is an empty row: it keeps the row numbers as a
    // spreadsheet program shows them.
    if (!lineHasText)
      row.clear();
    sheet.rows.append(row);
    row.clear();
    lineHasText = false;
  };
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
          value += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        value += c;
      }
      continue;
    }
    if (c == QLatin1Char('"')) {
      quoted = lineHasText = true;
    } else if (c == separator) {
      lineHasText = true;
      endValue();
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
        ++i;
      endLine();
    } else {
      value += c;
      lineHasText = true;
    }
  }
  if (lineHasText || !value.isEmpty())
    endLine();
  // Trailing empty cells and rows are not part of the used area.
  for (QVariantList &r : sheet.rows)
    while (!r.isEmpty() && r.last().isNull())
      r.removeLast();
  while (!sheet.rows.isEmpty() && sheet.rows.last().isEmpty())
    sheet.rows.removeLast();
  return sheet;
}

} // namespace formats
