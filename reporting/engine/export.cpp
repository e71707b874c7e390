/*
 * Turns a prepared report, whose pages hold items positioned in millimetres, into files. PDF and
 * image output hand each page to paintPage with a target rectangle scaled from millimetres to
 * device pixels, while HTML writes the items as absolutely positioned boxes and CSV reduces them
 * to rows through reportTable. Writers return false and fill the optional error text on failure.
 * Formats are offered through a filter list that exportFilters rebuilds on each call from fixed
 * entries and a process-wide list of registered ones, so a registration shows up in the next call.
 */
#include "reporting/engine/export.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Returns false in every case, so a writer can set the message and leave in one statement. A null
// error pointer drops the message.
bool fail(QString *error, const QString &message) {
  if (error)
    *error = message;
  return false;
}

// The list is created on first use, so filters can be registered even while other static objects
// are still being constructed. Callers get a reference and change the shared list itself.
QList<ExportFilter> &registered() {
  static QList<ExportFilter> filters;
  return filters;
}

// Rounds to hundredths and prints two decimals, so 12.3456 gives "12.35mm". QString::number
// ignores the user's locale; a decimal comma would make the CSS invalid.
QString mm(double v) {
  return QString::number(std::round(v * 100) / 100, 'f', 2) + QStringLiteral("mm");
}

// Gives #rrggbb, which leaves out the alpha channel.
QString cssColor(const QColor &c) {
  return c.name(QColor::HexRgb);
}

// Ends with a semicolon so that callers can append further declarations directly. One
// text-decoration is written at most, and underline wins over strike-out.
QString cssFont(const FontSpec &f) {
  return QStringLiteral("font-family:'%1';font-size:%2pt;%3%4%5")
      .arg(f.family)
      .arg(f.size)
      .arg(f.bold ? QStringLiteral("font-weight:bold;") : QString())
      .arg(f.italic ? QStringLiteral("font-style:italic;") : QString())
      .arg(f.underline   ? QStringLiteral("text-decoration:underline;")
           : f.strikeOut ? QStringLiteral("text-decoration:line-through;")
                         : QString());
}

// Each side gets its own declaration because a frame may have only some of its sides on. A left
// side alone, 0.5 wide, solid and black, gives "border-left:0.50mm solid #000000;". Line styles
// other than dash and dot come out solid.
QString cssBorder(const FrameSpec &f) {
  if (!f.any())
    return {};
  const QString line = QStringLiteral("%1 %2 %3")
                           .arg(mm(f.width))
                           .arg(f.style == Qt::DashLine  ? QStringLiteral("dashed")
                                : f.style == Qt::DotLine ? QStringLiteral("dotted")
                                                         : QStringLiteral("solid"))
                           .arg(cssColor(f.color));
  QString s;
  if (f.left)
    s += QStringLiteral("border-left:") + line + QLatin1Char(';');
  if (f.top)
    s += QStringLiteral("border-top:") + line + QLatin1Char(';');
  if (f.right)
    s += QStringLiteral("border-right:") + line + QLatin1Char(';');
  if (f.bottom)
    s += QStringLiteral("border-bottom:") + line + QLatin1Char(';');
  return s;
}

// Quotes a field only if it holds the separator, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b". Other fields pass unchanged.
QString csvField(const QString &s, QChar sep) {
  if (s.contains(sep) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
      s.contains(QLatin1Char('\r'))) {
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
  }
  return s;
}

// Low byte first whatever the host's byte order, as the "II" mark in the TIFF header promises.
void putShort(QByteArray &b, quint16 v) {
  b.append(char(v & 0xff));
  b.append(char(v >> 8));
}
// Four bytes, lowest first: 0x01020304 is written as 04 03 02 01.
void putLong(QByteArray &b, quint32 v) {
  for (int i = 0; i < 4; ++i)
    b.append(char((v >> (8 * i)) & 0xff));
}

} // namespace

// The progress callback runs before each page with a zero-based index, and returning false cancels
// the export. An empty report is refused up front because the first page's size is needed to set
// up the writer.
bool exportPdf(const PreparedReport &r, const QString &path, QString *error,
               const ExportProgress &progress) {
  if (r.isEmpty())
    return fail(error, QStringLiteral("Raporda sayfa yok."));
  QPdfWriter writer(path);
  writer.setCreator(QStringLiteral("Yuva"));
  writer.setTitle(r.title);
  writer.setResolution(600);
  // ExactMatch keeps the given dimensions instead of snapping to a standard paper size that is
  // merely close.
  auto pageSize = [](const PreparedPage &p) {
    return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
  };
  // begin() opens the first page, so its size and margins have to be set before that call.
  writer.setPageSize(pageSize(r.pages.first()));
  // Item positions count from the paper's edge, and the paint rectangle below covers the full
  // sheet; a margin would shift and clip it.
  writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&writer))
    return fail(error,
                QStringLiteral("\"%1\" dosyası yazılamadı.").arg(QDir::toNativeSeparators(path)));
  // At 600 dpi this is about 23.62, so a page 210 mm wide spans about 4961 pixels.
  const double pxPerMm = writer.resolution() / 25.4;
  for (int i = 0; i < r.pageCount(); ++i) {
    if (progress && !progress(i, r.pageCount())) {
      // The painter has to finish with the file before the partial PDF is deleted.
      painter.end();
      QFile::remove(path);
      return fail(error, QStringLiteral("Dışa aktarma durduruldu."));
    }
    const PreparedPage &p = r.pages.at(i);
    if (i > 0) {
      // A new page takes the size in force when newPage() is called, so the size goes first. Page
      // 0 is skipped because begin() has already opened it.
      writer.setPageSize(pageSize(p));
      writer.newPage();
    }
    paintPage(painter, r, i, QRectF(0, 0, p.width * pxPerMm, p.height * pxPerMm));
  }
  if (!painter.end())
    return fail(error,
                QStringLiteral("\"%1\" dosyası yazılamadı.").arg(QDir::toNativeSeparators(path)));
  if (!QFileInfo::exists(path))
    return fail(error,
                QStringLiteral("\"%1\" dosyası yazılamadı.").arg(QDir::toNativeSeparators(path)));
  return true;
}

// Builds the whole document in memory, then writes it in one go. Pages are relatively positioned
// boxes, which makes the left and top of the items inside count from the page corner.
bool exportHtml(const PreparedReport &r, const QString &path, QString *error) {
  QString h;
  h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>") +
       r.title.toHtmlEscaped() +
       QStringLiteral("</title>\n<style>body{background:#888;margin:0;padding:8mm}"
                      ".p{position:relative;background:#fff;margin:0 auto 8mm auto;overflow:hidden;"
                      "box-shadow:0 0 3mm #444}.i{position:absolute;box-sizing:border-box;"
                      "overflow:hidden;padding:0.3mm 0.6mm;white-space:pre-wrap}"
                      "@media print{body{background:none;padding:0}.p{box-shadow:none;margin:0;"
                      "page-break-after:always}}</style></head><body>\n");
  // Each picture is encoded once and looked up by index. An item using it still embeds the full
  // data URI, so the result needs no files beside it.
  QList<QString> imageUris(r.images.size());
  for (int i = 0; i < r.images.size(); ++i) {
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    r.images.at(i).save(&b, "PNG");
    imageUris[i] = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
  }
  for (int pi = 0; pi < r.pageCount(); ++pi) {
    const PreparedPage &p = r.pages.at(pi);
    h += QStringLiteral("<div class=\"p\" style=\"width:%1;height:%2\">\n")
             .arg(mm(p.width), mm(p.height));
    for (const PreparedItem &it : p.items) {
      const ItemStyle &s = r.styles.at(it.style);
      // Heights below 0.1 mm are raised to that value, so an item of height 0 gets "0.10mm".
      QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                          .arg(mm(it.x), mm(it.y), mm(it.w), mm(std::max<float>(it.h, 0.1f)));
      if (s.fill.isValid())
        style += QStringLiteral("background:") + cssColor(s.fill) + QLatin1Char(';');
      switch (it.kind) {
      case PreparedItem::Text:
      case PreparedItem::RichText: {
        style += cssFont(s.font) + QStringLiteral("color:") + cssColor(s.color) + QLatin1Char(';') +
                 cssBorder(s.frame);
        style += QStringLiteral("text-align:") +
                 (s.hAlign == HAlign::Center    ? QStringLiteral("center")
                  : s.hAlign == HAlign::Right   ? QStringLiteral("right")
                  : s.hAlign == HAlign::Justify ? QStringLiteral("justify")
                                                : QStringLiteral("left")) +
                 QLatin1Char(';');
        // The inline value overrides the pre-wrap of the stylesheet class.
        if (!s.wordWrap)
          style += QStringLiteral("white-space:pre;");
        const QString text = p.itemText(it);
        // Rich text is already HTML, and escaping it would show its tags as text. Plain text is
        // escaped so that < and & appear literally.
        h += QStringLiteral("<div class=\"i\" style=\"%1\">%2</div>\n")
                 .arg(style, it.kind == PreparedItem::RichText ? text : text.toHtmlEscaped());
        break;
      }
      case PreparedItem::Rect:
        h += QStringLiteral("<div class=\"i\" style=\"%1\"></div>\n")
                 .arg(style + cssBorder(s.frame));
        break;
      case PreparedItem::Line: {
        // A line is drawn as one border of its box. Working on a copy leaves the shared style
        // alone; the line's colour, width and dash style are kept, and only the side is chosen. A
        // box 100 wide and 0 high gets a top border, one taller than wide a left border.
        FrameSpec f = s.frame;
        f.setAll(false);
        if (it.w >= it.h)
          f.top = true;
        else
          f.left = true;
        h += QStringLiteral("<div class=\"i\" style=\"%1\"></div>\n").arg(style + cssBorder(f));
        break;
      }
      case PreparedItem::Image:
        // For pictures textOffset is an index into the report's images, not a text position. An
        // index out of range leaves the item out.
        if (it.textOffset < quint32(imageUris.size()))
          h += QStringLiteral("<img class=\"i\" style=\"%1object-fit:%2;padding:0\" src=\"%3\">\n")
                   .arg(style + cssBorder(s.frame),
                        (it.flags & 1) ? QStringLiteral("contain") : QStringLiteral("fill"),
                        imageUris.at(int(it.textOffset)));
        break;
      // The box is a Unicode character sized to 80% of the shorter side, so a 5 by 4 mm item uses
      // 3.20 mm. Bit 0 of flags selects the ticked one.
      case PreparedItem::CheckBox:
        h +=
            QStringLiteral("<div class=\"i\" style=\"%1text-align:center;font-size:%2\">%3</div>\n")
                .arg(style, mm(std::min(it.w, it.h) * 0.8),
                     (it.flags & 1) ? QStringLiteral("&#9745;") : QStringLiteral("&#9744;"));
        break;
      }
    }
    h += QStringLiteral("</div>\n");
  }
  h += QStringLiteral("</body></html>\n");
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return fail(error, QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(path, f.errorString()));
  // The result need not be tested here: QSaveFile remembers a failed write and commit() then
  // returns false. An existing file is replaced only by a successful commit.
  f.write(h.toUtf8());
  if (!f.commit())
    return fail(error, QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(path, f.errorString()));
  return true;
}

// A row has as many cells as the line has text items. Gaps are not filled, so cells with the same
// index in two rows need not come from the same column on paper.
QList<QStringList> reportTable(const PreparedReport &r) {
  QList<QStringList> rows;
  for (const PreparedPage &p : r.pages) {
    // Pointers into the page's own items avoid copying them; they hold only while the report stays
    // unchanged.
    QList<const PreparedItem *> items;
    for (const PreparedItem &it : p.items)
      if (it.kind == PreparedItem::Text || it.kind == PreparedItem::RichText)
        items.append(&it);
    std::stable_sort(items.begin(), items.end(), [](const PreparedItem *a, const PreparedItem *b) {
      if (std::abs(a->y - b->y) > 0.5f)
        return a->y < b->y;
      return a->x < b->x;
    });
    // Starting far above the page makes the first item open a new row, so a row never continues
    // from one page to the next.
    float lineY = -1000;
    for (const PreparedItem *it : items) {
      QString text = p.itemText(*it);
      // Cells carry plain text, so the markup is stripped here for every user of the table.
      if (it->kind == PreparedItem::RichText)
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
      if (rows.isEmpty() || std::abs(it->y - lineY) > 0.5f) {
        rows.append(QStringList());
        // The row keeps the position of its first item rather than following the latest one. With
        // items at 10.0, 10.4 and 10.8, the third is 0.8 from the start and opens a new row.
        lineY = it->y;
      }
      rows.last().append(text);
    }
  }
  return rows;
}

// A report without text items still succeeds and leaves a file holding only the byte order mark.
bool exportCsv(const PreparedReport &r, const QString &path, QString *error, QChar separator) {
  QString out;
  const QList<QStringList> rows = reportTable(r);
  for (const QStringList &row : rows) {
    QStringList cells;
    // Quoting has to come before the join, while separators inside a cell can still be told from
    // those between cells.
    for (const QString &c : row)
      cells << csvField(c, separator);
    out += cells.join(separator) + QStringLiteral("\r\n");
  }
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return fail(error, QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(path, f.errorString()));
  f.write("\xEF\xBB\xBF"); // lets spreadsheet programs read the Turkish letters
  f.write(out.toUtf8());
  if (!f.commit())
    return fail(error, QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(path, f.errorString()));
  return true;
}

// The page index must be valid, as it is not checked here.
QImage renderPageImage(const PreparedReport &r, int page, int dpi) {
  const PreparedPage &p = r.pages.at(page);
  const double pxPerMm = dpi / 25.4;
  // Rounded up so that the last partial pixel fits: 210 by 297 mm at 150 dpi gives 1241 by 1754.
  // Painting below uses the unrounded size, which keeps the scale exact.
  QImage img(QSize(int(std::ceil(p.width * pxPerMm)), int(std::ceil(p.height * pxPerMm))),
             QImage::Format_RGB32);
  // QImage stores resolution per metre, so 150 dpi becomes 5906. writeTiff converts it back to
  // 150.
  const int dpm = qRound(dpi / 0.0254);
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  // A new QImage has undefined contents, so the paper must be filled before painting.
  img.fill(Qt::white);
  QPainter painter(&img);
  paintPage(painter, r, page, QRectF(0, 0, p.width * pxPerMm, p.height * pxPerMm));
  return img;
}

// Numbers start at 1 while exportImages indexes the list from 0. Only the last dot separates the
// suffix: "a.b.png" with two pages gives "a.b_1.png" and "a.b_2.png".
QStringList imageFileNames(const QString &path, int pages) {
  if (pages <= 1)
    return {path};
  const QFileInfo info(path);
  QStringList names;
  for (int i = 1; i <= pages; ++i)
    names << info.dir().filePath(
        QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(i).arg(info.suffix()));
  return names;
}

// Offsets are worked out first and the blocks are then appended in that same order, so moving or
// resizing a block means changing both.
bool writeTiff(const QImage &source, const QString &path, QString *error) {
  const QImage img = source.convertToFormat(QImage::Format_RGB888);
  const quint32 w = quint32(img.width()), h = quint32(img.height());
  const quint32 stripBytes = w * 3 * h;
  // Header, then the pixels, then the directory.
  QByteArray b;
  b.append("II", 2);
  putShort(b, 42);
  const quint32 dataOffset = 8;
  // Each offset is the previous one plus that block's size. A 10 by 10 image has 300 pixel bytes,
  // which puts these three at 308, 314 and 330.
  const quint32 bpsOffset = dataOffset + stripBytes; // 3 shorts
  const quint32 resOffset = bpsOffset + 6;           // 2 rationals
  const quint32 ifdOffset = resOffset + 16;
  putLong(b, ifdOffset);
  // Copied row by row because QImage pads scan lines to 4 bytes: a row 5 pixels wide has 15 bytes
  // of data but takes 16.
  for (quint32 y = 0; y < h; ++y)
    b.append(reinterpret_cast<const char *>(img.constScanLine(int(y))), int(w * 3));
  for (int i = 0; i < 3; ++i)
    putShort(b, 8);
  // An image without a stored resolution would give 0, so at least 1 is written.
  const quint32 dpi = quint32(std::max(1, qRound(img.dotsPerMeterX() * 0.0254)));
  putLong(b, dpi);
  putLong(b, 1);
  putLong(b, dpi);
  putLong(b, 1);
  struct Entry {
    quint16 tag, type;
    quint32 count, value;
  };
  // TIFF wants directory entries in ascending tag order, so a new one must be inserted at its
  // place.
  const Entry entries[] = {
      {256, 4, 1, w},
      {257, 4, 1, h},
      {258, 3, 3, bpsOffset},
      {259, 3, 1, 1},
      {262, 3, 1, 2},
      {273, 4, 1, dataOffset},
      {277, 3, 1, 3},
      {278, 4, 1, h},
      {279, 4, 1, stripBytes},
      {282, 5, 1, resOffset},
      {283, 5, 1, resOffset + 8},
      {296, 3, 1, 2},
  };
  putShort(b, quint16(std::size(entries)));
  for (const Entry &e : entries) {
    putShort(b, e.tag);
    putShort(b, e.type);
    putLong(b, e.count);
    // A single short sits in the first half of the four-byte value field, followed by padding.
    // Values too big for the field, such as the three shorts at bpsOffset, are given as file
    // offsets.
    if (e.type == 3 && e.count == 1) {
      putShort(b, quint16(e.value));
      putShort(b, 0);
    } else {
      putLong(b, e.value);
    }
  }
  // A zero offset ends the chain: there is no further directory.
  putLong(b, 0);
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return fail(error, QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(path, f.errorString()));
  f.write(b);
  if (!f.commit())
    return fail(error, QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(path, f.errorString()));
  return true;
}

// Stops at the first page that fails; files already written for earlier pages stay on disk.
bool exportImages(const PreparedReport &r, const QString &path, QString *error, int dpi) {
  if (r.isEmpty())
    return fail(error, QStringLiteral("Raporda sayfa yok."));
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QStringList names = imageFileNames(path, r.pageCount());
  for (int i = 0; i < r.pageCount(); ++i) {
    const QImage img = renderPageImage(r, i, dpi);
    if (suffix == u"tif" || suffix == u"tiff") {
      if (!writeTiff(img, names.at(i), error))
        return false;
      continue;
    }
    // An unknown or absent suffix yields PNG data under the name as given.
    const char *format = suffix == u"jpg" || suffix == u"jpeg" ? "JPEG"
                         : suffix == u"bmp"                    ? "BMP"
                                                               : "PNG";
    // Quality 90 applies to JPEG alone; -1 leaves the other formats at Qt's default.
    if (!img.save(names.at(i), format, format[0] == 'J' ? 90 : -1))
      return fail(error, QStringLiteral("\"%1\" dosyası yazılamadı.").arg(names.at(i)));
  }
  return true;
}

void registerExportFilter(const ExportFilter &filter) {
  QList<ExportFilter> &list = registered();
  for (ExportFilter &f : list)
    if (f.id == filter.id) {
      // Overwriting in place keeps the filter's position in the list.
      f = filter;
      return;
    }
  list.append(filter);
}

// The lambdas adapt writers with extra parameters to the common signature, so exports started from
// here use the defaults: no progress callback, a semicolon in CSV and 150 dpi for images.
QList<ExportFilter> exportFilters() {
  QList<ExportFilter> all = {
      {QStringLiteral("pdf"), QStringLiteral("PDF Dosyası"), QStringLiteral("pdf"),
       [](const PreparedReport &r, const QString &p, QString *e) { return exportPdf(r, p, e); }},
      {QStringLiteral("html"), QStringLiteral("Web Sayfası (HTML)"), QStringLiteral("html"),
       [](const PreparedReport &r, const QString &p, QString *e) { return exportHtml(r, p, e); }},
      {QStringLiteral("csv"), QStringLiteral("Metin Dosyası (CSV)"), QStringLiteral("csv"),
       [](const PreparedReport &r, const QString &p, QString *e) { return exportCsv(r, p, e); }},
      {QStringLiteral("rtf"), QStringLiteral("Zengin Metin Belgesi (RTF)"), QStringLiteral("rtf"),
       [](const PreparedReport &r, const QString &p, QString *e) { return exportRtf(r, p, e); }},
  };
  for (const ExportFilter &f : registered()) {
    bool replaced = false;
    for (ExportFilter &b : all)
      if (b.id == f.id) {
        // A registered filter takes over the built-in entry's place instead of appearing a second
        // time.
        b = f;
        replaced = true;
      }
    if (!replaced)
      all.append(f);
  }
  const struct {
    const char *id, *caption;
  } images[] = {
      {"png", "PNG Resmi"}, {"jpg", "JPEG Resmi"}, {"bmp", "BMP Resmi"}, {"tif", "TIFF Resmi"}};
  // These are added after the registered filters have been merged, so they end the list.
  for (const auto &i : images)
    all.append({QLatin1String(i.id), QString::fromUtf8(i.caption), QLatin1String(i.id),
                [](const PreparedReport &r, const QString &p, QString *e) {
                  return exportImages(r, p, e);
                }});
  return all;
}

// Case is ignored, so "PDF" finds "pdf". The filter is returned as a copy because the list
// searched is a temporary.
std::optional<ExportFilter> findExportFilter(const QString &id) {
  for (const ExportFilter &f : exportFilters())
    if (f.id.compare(id, Qt::CaseInsensitive) == 0)
      return f;
  return std::nullopt;
}

} // namespace report
