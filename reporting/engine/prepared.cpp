/*
 * Builds, saves, loads, measures and paints finished report pages. During preparation addStyle and
 * addImage hand out indices for the items to carry, and addItem gathers a page's texts into one
 * string that its items point into by offset and length. Measuring and painting share layoutText
 * and richDocument, so a height from textHeight agrees with what drawText later needs. save and
 * load go through the same fields in the same order, and load ends by rebuilding the lookup
 * tables. paintPage turns millimetres into painter units and hands the items to paintItem in list
 * order, so later items cover earlier ones.
 */
#include "reporting/engine/prepared.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

namespace report {

namespace {

// Texts are laid out once on a fixed 600 dpi device and drawn scaled from it, so
// that a line breaks at the same word on the screen, on paper and in a PDF.
constexpr double kLayoutDpi = 600.0;
// Layout pixels in one millimetre: 600 / 25.4 is about 23.62. Widths are multiplied by it before a
// layout and heights divided by it afterwards.
constexpr double kLayoutPxPerMm = kLayoutDpi / 25.4;

// The one-pixel image only lends its resolution to the font metrics. 600 / 0.0254 rounds to 23622
// dots per metre, which Qt reads back as 600 dpi. It is static because document layouts keep the
// pointer they are given.
QPaintDevice *layoutDevice() {
  static QImage image = [] {
    QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dpm = qRound(kLayoutDpi / 0.0254);
    i.setDotsPerMeterX(dpm);
    i.setDotsPerMeterY(dpm);
    return i;
  }();
  return &image;
}

Qt::Alignment horizontal(HAlign a) {
  switch (a) {
  case HAlign::Center:
    return Qt::AlignHCenter;
  case HAlign::Right:
    return Qt::AlignRight;
  case HAlign::Justify:
    return Qt::AlignJustify;
  default:
    return Qt::AlignLeft;
  }
}

struct Laid {
  std::unique_ptr<QTextLayout> layout;
  double height = 0; // layout pixels
  double width = 0;  // widest line
};

// Breaks a text into lines at widthPx and stacks them downwards from y = 0. Both sizes in the
// result are layout pixels, so callers convert them to millimetres or painter units.
Laid layoutText(const QString &text, const ItemStyle &s, double widthPx) {
  QString t = text;
  // QTextLayout does not break at a newline character but does at the Unicode line separator.
  // Removing carriage returns first makes a "\r\n" pair count as one break.
  t.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
  Laid out;
  out.layout = std::make_unique<QTextLayout>(t, s.font.toFont(), layoutDevice());
  QTextOption opt;
  opt.setAlignment(horizontal(s.hAlign));
  opt.setWrapMode(s.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  out.layout->setTextOption(opt);
  out.layout->setCacheEnabled(true);
  out.layout->beginLayout();
  double y = 0;
  while (true) {
    QTextLine line = out.layout->createLine();
    if (!line.isValid())
      break;
    // The width is set before the height is read, because it decides which words land on this
    // line. The minimum of 1 keeps a column narrower than its padding from giving a zero or
    // negative width.
    line.setLineWidth(std::max(1.0, widthPx));
    line.setPosition(QPointF(0, y));
    y += line.height();
    // Without word wrap a line can run past widthPx. Its natural width is kept so that drawText
    // can tell when it has to clip.
    out.width = std::max(out.width, line.naturalTextWidth());
  }
  out.layout->endLayout();
  out.height = y;
  return out;
}

std::unique_ptr<QTextDocument> richDocument(const QString &html, const ItemStyle &s,
                                            double widthPx) {
  auto doc = std::make_unique<QTextDocument>();
  // The device and the default font are in place before the HTML is set, so it is measured with
  // the 600 dpi metrics from the start. The document's own margin is zero because drawText and
  // richTextHeight account for the padding themselves.
  doc->documentLayout()->setPaintDevice(layoutDevice());
  doc->setDefaultFont(s.font.toFont());
  doc->setDocumentMargin(0);
  QTextOption opt = doc->defaultTextOption();
  opt.setAlignment(horizontal(s.hAlign));
  doc->setDefaultTextOption(opt);
  doc->setHtml(html);
  doc->setTextWidth(std::max(1.0, widthPx));
  return doc;
}

// Joins the look fields into one string that serves as the hash key for addStyle. A field added to
// ItemStyle has to be added here too, or two styles that differ only in it would share one entry.
QString styleKey(const ItemStyle &s) {
  return QStringLiteral("%1|%2|%3%4%5%6|%7|%8|%9|%10%11%12%13|%14|%15|%16|%17|%18|%19")
      .arg(s.font.family)
      .arg(s.font.size)
      .arg(s.font.bold)
      .arg(s.font.italic)
      .arg(s.font.underline)
      .arg(s.font.strikeOut)
      .arg(s.color.rgba())
      .arg(s.fill.isValid() ? qint64(s.fill.rgba()) : -1)
      .arg(s.frame.width)
      .arg(s.frame.left)
      .arg(s.frame.top)
      .arg(s.frame.right)
      .arg(s.frame.bottom)
      .arg(s.frame.color.rgba())
      .arg(int(s.frame.style))
      .arg(int(s.hAlign))
      .arg(int(s.vAlign))
      .arg(s.wordWrap)
      .arg(0);
}

QPen framePen(const QPainter &p, const FrameSpec &f, double scale) {
  QPen pen(f.color, f.width * scale, f.style, Qt::FlatCap, Qt::MiterJoin);
  // The test includes the painter's own transform. A 0.2 mm frame at 3.78 units per mm is 0.76
  // pixels and becomes a one pixel cosmetic pen; at 23.6 units per mm it is 4.7 pixels and keeps
  // its width.
  if (f.width * scale * p.deviceTransform().m11() < 1.0) {
    pen.setWidthF(1.0); // never thinner than one device pixel
    pen.setCosmetic(true);
  }
  return pen;
}

void drawFrame(QPainter &p, const QRectF &r, const FrameSpec &f, double scale) {
  if (!f.any())
    return;
  p.setPen(framePen(p, f, scale));
  if (f.left)
    p.drawLine(r.topLeft(), r.bottomLeft());
  if (f.top)
    p.drawLine(r.topLeft(), r.topRight());
  if (f.right)
    p.drawLine(r.topRight(), r.bottomRight());
  if (f.bottom)
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawText(QPainter &p, const QString &text, const ItemStyle &s, const QRectF &r, double scale,
              bool rich) {
  const double padX = kTextPaddingX * scale, padY = kTextPaddingY * scale;
  const QRectF inner = r.adjusted(padX, padY, -padX, -padY);
  if (inner.width() <= 0 || inner.height() <= 0 || text.isEmpty())
    return;
  const double toDevice = scale / kLayoutPxPerMm;
  // The scale cancels out here: a 50 mm item has 48.8 mm between its paddings, about 1153 layout
  // pixels at any zoom. textHeight arrives at the same width, so lines break where they were
  // measured.
  const double widthPx = inner.width() / toDevice;
  p.save();
  p.setPen(s.color);
  if (rich) {
    auto doc = richDocument(text, s, widthPx);
    const double h = doc->size().height() * toDevice;
    // The clip is set before translate and scale, while r is still in the painter's incoming
    // coordinates. Rich text is clipped every time, since only its height is measured here.
    p.setClipRect(r, Qt::IntersectClip);
    p.translate(inner.topLeft());
    // Text taller than the inner area starts at its top whatever the alignment, so the first lines
    // stay visible and the end is cut.
    if (s.vAlign != VAlign::Top && h < inner.height())
      p.translate(0, s.vAlign == VAlign::Center ? (inner.height() - h) / 2 : inner.height() - h);
    p.scale(toDevice, toDevice);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // A text document takes its default colour from this palette and not from the painter's pen.
    ctx.palette.setColor(QPalette::Text, s.color);
    doc->documentLayout()->draw(&p, ctx);
  } else {
    Laid laid = layoutText(text, s, widthPx);
    const double h = laid.height * toDevice;
    const double w = laid.width * toDevice;
    // Half a unit of tolerance keeps rounding from switching the clip on for text that fits.
    if (h > inner.height() + 0.5 || w > inner.width() + 0.5)
      p.setClipRect(r, Qt::IntersectClip);
    double dy = 0;
    if (s.vAlign != VAlign::Top && h < inner.height())
      dy = s.vAlign == VAlign::Center ? (inner.height() - h) / 2 : inner.height() - h;
    p.translate(inner.left(), inner.top() + dy);
    p.scale(toDevice, toDevice);
    laid.layout->draw(&p, QPointF(0, 0));
  }
  p.restore();
}

void drawImage(QPainter &p, const QImage &img, const QRectF &r, quint8 flags) {
  if (img.isNull() || r.isEmpty())
    return;
  QRectF dest = r;
  // Bit 1 keeps the proportions and bit 2, which counts only together with it, centres the
  // picture. A 200 x 100 image in a 40 x 40 box becomes 40 x 20, moved down by 10 when centred.
  // Without bit 1 it is stretched over r.
  if (flags & 1) {
    QSizeF s = img.size();
    s.scale(r.size(), Qt::KeepAspectRatio);
    dest = QRectF(r.topLeft(), s);
    if (flags & 2)
      dest.moveCenter(r.center());
  }
  p.drawImage(dest, img);
}

// Draws the largest square that fits, centred in r. The box gets all four sides whichever ones the
// style asks for; only the width, colour and line style of the frame are used.
void drawCheck(QPainter &p, const QRectF &r, bool checked, const ItemStyle &s, double scale) {
  const double side = std::min(r.width(), r.height());
  const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  FrameSpec f = s.frame;
  f.setAll(true);
  p.setPen(framePen(p, f, scale));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box);
  if (checked) {
    QPen pen(s.color, side * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The corners of the tick are fractions of the side: with a side of 10 it runs from (2, 5.2)
    // down to (4.2, 7.5) and up to (8, 2.5).
    const QPointF pts[] = {{box.left() + side * 0.2, box.top() + side * 0.52},
                           {box.left() + side * 0.42, box.top() + side * 0.75},
                           {box.left() + side * 0.8, box.top() + side * 0.25}};
    p.drawPolyline(pts, 3);
  }
}

constexpr quint32 kMagic = 0x59525054; // "YRPT"
constexpr qint32 kPreparedVersion = 1;

// The two font operators must list the same fields in the same order, because the stream holds no
// field names.
QDataStream &operator<<(QDataStream &s, const FontSpec &f) {
  return s << f.family << f.size << f.bold << f.italic << f.underline << f.strikeOut;
}
QDataStream &operator>>(QDataStream &s, FontSpec &f) {
  return s >> f.family >> f.size >> f.bold >> f.italic >> f.underline >> f.strikeOut;
}

} // namespace

void PreparedReport::clear() {
  *this = PreparedReport();
}

// Returns the index of an equal style or appends a new one. PreparedItem keeps the index in 16
// bits, so a report has room for 65536 different styles.
int PreparedReport::addStyle(const ItemStyle &style) {
  const QString key = styleKey(style);
  const auto it = m_styleIndex.constFind(key);
  if (it != m_styleIndex.constEnd())
    return it.value();
  styles.append(style);
  const int index = int(styles.size()) - 1;
  m_styleIndex.insert(key, index);
  return index;
}

int PreparedReport::addImage(const QImage &image) {
  // The cache key identifies shared image data, not equal pixels. Copies of one QImage get one
  // entry, while the same picture decoded twice gets two.
  const qint64 key = image.cacheKey();
  const auto it = m_imageIndex.constFind(key);
  if (it != m_imageIndex.constEnd())
    return it.value();
  images.append(image);
  const int index = int(images.size()) - 1;
  m_imageIndex.insert(key, index);
  return index;
}

void PreparedReport::addItem(PreparedPage &page, PreparedItem item, const QString &text) {
  // An image item already carries its image index in textOffset, so that field is left alone and
  // the text is ignored. For other kinds, adding "Toplam" to a page holding 12 characters stores
  // offset 12 and length 6. Earlier offsets stay valid because text is only appended.
  if (item.kind != PreparedItem::Image) {
    item.textOffset = quint32(page.text.size());
    item.textLength = quint32(text.size());
    page.text += text;
  }
  page.items.append(item);
}

qint64 PreparedReport::pageBytes(int page) const {
  const PreparedPage &p = pages.at(page);
  // QString stores two bytes per UTF-16 unit, hence the factor for the text.
  return qint64(p.items.size()) * qint64(sizeof(PreparedItem)) + qint64(p.text.size()) * 2;
}

// Loaded images have new cache keys and the hashes are not saved, so both are rebuilt from the
// lists. Otherwise addStyle and addImage would append duplicates after a load.
void PreparedReport::reindex() {
  m_styleIndex.clear();
  m_imageIndex.clear();
  for (int i = 0; i < styles.size(); ++i)
    m_styleIndex.insert(styleKey(styles.at(i)), i);
  for (int i = 0; i < images.size(); ++i)
    m_imageIndex.insert(images.at(i).cacheKey(), i);
}

// The order of the writes is the file format, and load has to mirror it. The magic number and
// version stay outside the compressed part so that load can refuse a file before unpacking it.
// Fixing the stream version keeps the encoding the same under later Qt versions.
bool PreparedReport::save(QIODevice *device) const {
  QByteArray payload;
  {
    QBuffer buf(&payload);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    s.setVersion(QDataStream::Qt_6_4);
    s << title << qint32(styles.size());
    for (const ItemStyle &st : styles)
      s << st.font << st.color << st.fill << st.frame.left << st.frame.top << st.frame.right
        << st.frame.bottom << st.frame.width << st.frame.color << qint32(st.frame.style)
        << qint32(st.hAlign) << qint32(st.vAlign) << st.wordWrap;
    s << qint32(images.size());
    for (const QImage &img : images) {
      QByteArray png;
      QBuffer ib(&png);
      ib.open(QIODevice::WriteOnly);
      img.save(&ib, "PNG");
      s << png;
    }
    s << qint32(pages.size());
    for (const PreparedPage &p : pages) {
      s << p.width << p.height << p.paper << p.landscape << p.text << qint32(p.items.size());
      for (const PreparedItem &it : p.items)
        s << it.kind << it.flags << it.style << it.x << it.y << it.w << it.h << it.textOffset
          << it.textLength;
    }
    s << qint32(outline.size());
    for (const OutlineEntry &o : outline)
      s << o.text << qint32(o.page) << o.y << qint32(o.level);
  }
  QDataStream out(device);
  out.setVersion(QDataStream::Qt_6_4);
  out << kMagic << kPreparedVersion << qCompress(payload, 6);
  return out.status() == QDataStream::Ok;
}

bool PreparedReport::load(QIODevice *device, QString *error) {
  QDataStream in(device);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 magic = 0;
  qint32 version = 0;
  QByteArray compressed;
  in >> magic >> version;
  auto fail = [&](const QString &why) {
    if (error)
      *error = why;
    return false;
  };
  if (magic != kMagic)
    return fail(QStringLiteral("Bu dosya hazırlanmış bir rapor değil."));
  if (version > kPreparedVersion)
    return fail(QStringLiteral("Hazırlanmış rapor programın daha yeni bir sürümüyle kaydedilmiş."));
  in >> compressed;
  const QByteArray payload = qUncompress(compressed);
  if (payload.isEmpty())
    return fail(QStringLiteral("Hazırlanmış rapor dosyası bozuk."));
  // Everything is read into a separate report, and this one is replaced only at the very end. A
  // failed load therefore leaves the current contents as they were.
  PreparedReport r;
  QDataStream s(payload);
  s.setVersion(QDataStream::Qt_6_4);
  qint32 n = 0;
  s >> r.title >> n;
  for (int i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    ItemStyle st;
    qint32 style = 0, ha = 0, va = 0;
    s >> st.font >> st.color >> st.fill >> st.frame.left >> st.frame.top >> st.frame.right >>
        st.frame.bottom >> st.frame.width >> st.frame.color >> style >> ha >> va >> st.wordWrap;
    st.frame.style = Qt::PenStyle(style);
    st.hAlign = HAlign(ha);
    st.vAlign = VAlign(va);
    r.styles.append(st);
  }
  s >> n;
  for (int i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    QByteArray png;
    s >> png;
    // Data that does not decode still adds a null image, which keeps the later indices right;
    // drawImage skips it.
    r.images.append(QImage::fromData(png, "PNG"));
  }
  s >> n;
  for (int i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    PreparedPage p;
    qint32 items = 0;
    s >> p.width >> p.height >> p.paper >> p.landscape >> p.text >> items;
    p.items.reserve(items);
    for (int k = 0; k < items && s.status() == QDataStream::Ok; ++k) {
      PreparedItem it;
      s >> it.kind >> it.flags >> it.style >> it.x >> it.y >> it.w >> it.h >> it.textOffset >>
          it.textLength;
      // paintPage uses the style index unchecked, so a wrong one is refused here. The text sum is
      // made in 64 bits because two large 32-bit values could wrap round to a small one and pass.
      const bool badStyle = it.style >= r.styles.size();
      const bool badText =
          it.kind != PreparedItem::Image && qint64(it.textOffset) + it.textLength > p.text.size();
      const bool badImage = it.kind == PreparedItem::Image && it.textOffset >= r.images.size();
      if (badStyle || badText || badImage)
        return fail(QStringLiteral("Hazırlanmış rapor dosyası bozuk."));
      p.items.append(it);
    }
    r.pages.append(p);
  }
  s >> n;
  for (int i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    OutlineEntry o;
    qint32 page = 0, level = 0;
    s >> o.text >> page >> o.y >> level;
    o.page = page;
    o.level = level;
    r.outline.append(o);
  }
  // The loops stop at the first read error, possibly with a half-filled last element. This check
  // then refuses the whole file.
  if (s.status() != QDataStream::Ok)
    return fail(QStringLiteral("Hazırlanmış rapor dosyası bozuk."));
  *this = r;
  reindex();
  return true;
}

bool PreparedReport::saveFile(const QString &path, QString *error) const {
  QSaveFile f(path);
  // QSaveFile writes to a temporary file and replaces the target on commit. If writing fails,
  // commit is not reached and an existing file keeps its old contents.
  if (f.open(QIODevice::WriteOnly) && save(&f) && f.commit())
    return true;
  if (error)
    *error = QStringLiteral("\"%1\" dosyası kaydedilemedi: %2").arg(path, f.errorString());
  return false;
}

bool PreparedReport::loadFile(const QString &path, QString *error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("\"%1\" dosyası açılamadı: %2").arg(path, f.errorString());
    return false;
  }
  return load(&f, error);
}

double textHeight(const QString &text, const ItemStyle &style, double widthMm) {
  if (text.isEmpty())
    return 0;
  // Takes the padding off both sides before the layout and adds the vertical padding back after
  // it. A layout 200 pixels high gives 200 / 23.62 + 0.6, about 9.07 mm. An empty text takes no
  // height at all, not even the padding.
  const double w = (widthMm - 2 * kTextPaddingX) * kLayoutPxPerMm;
  return layoutText(text, style, w).height / kLayoutPxPerMm + 2 * kTextPaddingY;
}

double richTextHeight(const QString &html, const ItemStyle &style, double widthMm) {
  if (html.isEmpty())
    return 0;
  const double w = (widthMm - 2 * kTextPaddingX) * kLayoutPxPerMm;
  return richDocument(html, style, w)->size().height() / kLayoutPxPerMm + 2 * kTextPaddingY;
}

void paintItem(QPainter &p, const PreparedItem &it, const ItemStyle &s, const QString &text,
               const QImage *image, const QRectF &r, double scale, bool highlighted) {
  switch (it.kind) {
  case PreparedItem::Text:
  case PreparedItem::RichText:
    if (s.fill.isValid())
      p.fillRect(r, s.fill);
    // The marker is translucent and lies between fill and text, so both remain readable. The frame
    // comes last so that no fill covers it.
    if (highlighted)
      p.fillRect(r, QColor(255, 230, 0, 140));
    drawText(p, text, s, r, scale, it.kind == PreparedItem::RichText);
    drawFrame(p, r, s.frame, scale);
    break;
  case PreparedItem::Rect:
    if (s.fill.isValid())
      p.fillRect(r, s.fill);
    drawFrame(p, r, s.frame, scale);
    break;
  case PreparedItem::Line:
    p.setPen(framePen(p, s.frame, scale));
    // A line that is not diagonal follows the longer side of its rectangle: 50 x 0 mm runs along
    // the top edge, 0 x 30 mm down the left edge.
    if (it.flags & 1)
      p.drawLine(r.topLeft(), r.bottomRight());
    else if (it.w >= it.h)
      p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
    else
      p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
    break;
  case PreparedItem::Image:
    if (s.fill.isValid())
      p.fillRect(r, s.fill);
    if (image)
      drawImage(p, *image, r, it.flags);
    drawFrame(p, r, s.frame, scale);
    break;
  case PreparedItem::CheckBox:
    drawCheck(p, r, it.flags & 1, s, scale);
    break;
  }
}

void paintPage(QPainter &p, const PreparedReport &report, int pageIndex, const QRectF &target,
               const QList<int> &highlight) {
  if (pageIndex < 0 || pageIndex >= report.pages.size())
    return;
  const PreparedPage &page = report.pages.at(pageIndex);
  // Only the target's width sets the scale; 794 pixels for a 210 mm page give 3.78 per mm. No page
  // background is painted, so the caller fills it first.
  const double scale = target.width() / page.width;
  p.save();
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
  for (int i = 0; i < page.items.size(); ++i) {
    const PreparedItem &it = page.items.at(i);
    const QRectF r(target.x() + it.x * scale, target.y() + it.y * scale, it.w * scale,
                   it.h * scale);
    // An index outside the image list gives a null pointer, and paintItem then draws just the fill
    // and frame.
    const QImage *image =
        it.kind == PreparedItem::Image && it.textOffset < quint32(report.images.size())
            ? &report.images.at(int(it.textOffset))
            : nullptr;
    paintItem(p, it, report.styles.at(it.style), page.itemText(it), image, r, scale,
              highlight.contains(i));
  }
  p.restore();
}

} // namespace report
