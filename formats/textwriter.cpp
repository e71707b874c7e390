// The text formats: "|"-separated text, CSV, an HTML table and XML.
#include "formats/writer.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace formats {

namespace {

// Row ending of the txt and csv output. The html page uses a bare "\n" in its markup instead.
const QString kLineEnd = QStringLiteral("\r\n");

// Gives exactly one cell per column, whatever the length of the row. With three columns, a row of
// two values yields two converted cells and one default Cell, and a fourth value would be ignored.
// The writers below rely on this to keep values under their captions.
QList<Cell> cellsOf(const Table &table, const QVariantList &row) {
  QList<Cell> cells;
  cells.reserve(table.columns.size());
  for (int c = 0; c < table.columns.size(); ++c)
    cells.append(c < row.size() ? cellOf(row.at(c), table.columns.at(c).kind) : Cell{});
  return cells;
}

// One line per row: a value with a line break would start a new row.
QString oneLine(QString s) {
  // The pair goes first so that it becomes one space: "a\r\nb" gives "a b". Replacing the single
  // characters first would leave two spaces.
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

// Captions pass through oneLine just as values do, since a break in either would split the line.
// The text is gathered as UTF-16 and encoded once at the end.
QByteArray txt(const Table &table) {
  QString out;
  QStringList line;
  for (const Column &c : table.columns)
    line.append(oneLine(c.caption));
  out += line.join(QLatin1Char('|')) + kLineEnd;
  for (const QVariantList &row : table.rows) {
    line.clear();
    for (const Cell &cell : cellsOf(table, row))
      line.append(oneLine(displayText(cell)));
    out += line.join(QLatin1Char('|')) + kLineEnd;
  }
  return out.toUtf8();
}

// Quotes a field only when it holds the separator, a quote or a line break. A comma alone needs no
// quoting because the separator is ";". Line breaks stay in the value here, whereas txt flattens
// them.
QString csvField(const QString &s) {
  if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) &&
      !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
    return s;
  QString q = s;
  // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
  // too. The value 5" pipe becomes "5"" pipe".
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QByteArray csv(const Table &table) {
  QString out;
  QStringList line;
  for (const Column &c : table.columns)
    line.append(csvField(c.caption));
  out += line.join(QLatin1Char(';')) + kLineEnd;
  for (const QVariantList &row : table.rows) {
    line.clear();
    for (const Cell &cell : cellsOf(table, row))
      line.append(csvField(displayText(cell)));
    out += line.join(QLatin1Char(';')) + kLineEnd;
  }
  // The byte order mark tells spreadsheet programs the text is UTF-8.
  return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}

QString htmlText(const QString &s) {
  // Escaping has to come before the breaks are inserted, otherwise the <br> tags would be escaped
  // as well. "a<b\nc" becomes "a&lt;b<br>c".
  QString e = s.toHtmlEscaped();
  // Handled before the single "\n" so that a pair gives one <br> and leaves no "\r" behind.
  e.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  e.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  return e;
}

QByteArray html(const Table &table) {
  QString out;
  out += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
         htmlText(table.title) + QStringLiteral("</title>\n</head>\n<body>\n") +
         QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
  for (const Column &c : table.columns)
    out += QStringLiteral("<th>") + htmlText(c.caption) + QStringLiteral("</th>");
  out += QStringLiteral("</tr>\n");
  for (const QVariantList &row : table.rows) {
    out += QStringLiteral("<tr>");
    for (const Cell &cell : cellsOf(table, row)) {
      // Only numbers and money are right-aligned. Dates and times keep the default alignment, like
      // text.
      const bool right = cell.type == Cell::Number || cell.type == Cell::Money;
      out += (right ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) +
             htmlText(displayText(cell)) + QStringLiteral("</td>");
    }
    out += QStringLiteral("</tr>\n");
  }
  out += QStringLiteral("</table>\n</body>\n</html>\n");
  return out.toUtf8();
}

// XML 1.0 holds no control characters other than tab and line breaks.
QString xmlText(QString s) {
  // Replaces characters one for one, so the length stays the same: U+0001 becomes a space. The
  // parameter is taken by value, so the caller's string does not change.
  for (QChar &c : s)
    if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
        c != QLatin1Char('\r'))
      c = QLatin1Char(' ');
  return s;
}

// Auto has no name and gives an empty string; xml() leaves out the type attribute for it. With no
// default label, a compiler can warn when a new ColumnKind is not handled here.
QString kindName(ColumnKind k) {
  switch (k) {
  case ColumnKind::Auto:
    break;
  case ColumnKind::Text:
    return QStringLiteral("text");
  case ColumnKind::Number:
    return QStringLiteral("number");
  case ColumnKind::Date:
    return QStringLiteral("date");
  case ColumnKind::DateTime:
    return QStringLiteral("datetime");
  case ColumnKind::Time:
    return QStringLiteral("time");
  case ColumnKind::Money:
    return QStringLiteral("money");
  }
  return {};
}

QByteArray xml(const Table &table) {
  QByteArray bytes;
  // The buffer writes straight into bytes, so bytes is declared first and must outlive both the
  // buffer and the stream writer.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QXmlStreamWriter w(&buffer);
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(2);
  w.writeStartDocument();
  w.writeStartElement(QStringLiteral("table"));
  // Attributes belong to the element opened last, so the title has to be written before <columns>
  // is started.
  if (!table.title.isEmpty())
    w.writeAttribute(QStringLiteral("title"), xmlText(table.title));
  w.writeStartElement(QStringLiteral("columns"));
  for (const Column &c : table.columns) {
    // The attributes written next still attach to this empty element, which the writer closes by
    // itself at the following element.
    w.writeEmptyElement(QStringLiteral("column"));
    w.writeAttribute(QStringLiteral("caption"), xmlText(c.caption));
    if (c.kind != ColumnKind::Auto)
      w.writeAttribute(QStringLiteral("type"), kindName(c.kind));
  }
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("rows"));
  for (const QVariantList &row : table.rows) {
    w.writeStartElement(QStringLiteral("row"));
    for (const Cell &cell : cellsOf(table, row)) {
      // An empty cell still gets its element, so the n-th <cell> of a row belongs to the n-th
      // <column>.
      if (cell.type == Cell::Empty)
        w.writeEmptyElement(QStringLiteral("cell"));
      else
        w.writeTextElement(QStringLiteral("cell"), xmlText(plainText(cell)));
    }
    w.writeEndElement();
  }
  // Closes <rows>, and the next call closes <table>.
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return bytes;
}

} // namespace

// Picks the writer for one of the four text kinds. The two workbook kinds leave the switch and end
// in the throw, as would a value outside the enum.
QByteArray textBytes(const Table &table, Kind kind) {
  switch (kind) {
  case Kind::Txt:
    return txt(table);
  case Kind::Csv:
    return csv(table);
  case Kind::Html:
    return html(table);
  case Kind::Xml:
    return xml(table);
  case Kind::Xls:
  case Kind::Xlsx:
    break;
  }
  throw std::invalid_argument("textBytes: not a text format");
}

} // namespace formats
