#pragma once

#include "reporting/engine/model.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

class QIODevice;
class QPainter;
class QPaintDevice;

// A prepared report: the finished pages as compact display lists. One painting
// routine draws them to the screen, a printer, a PDF file or an image.
namespace report {

// Everything about an item's look that many items share: kept once per report.
struct ItemStyle {
  FontSpec font;
  QColor color = Qt::black;
  QColor fill;
  FrameSpec frame;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wordWrap = true;
  bool operator==(const ItemStyle &) const = default;
};

struct PreparedItem {
  enum Kind : quint8 { Text, RichText, Rect, Line, Image, CheckBox };
  quint8 kind = Text;
  quint8 flags = 0; // CheckBox: checked; Line: diagonal; Image: keep aspect (1), center (2)
  quint16 style = 0;
  float x = 0, y = 0, w = 0, h = 0; // mm on the page
  quint32 textOffset = 0;           // into the page's text; Image: image index
  quint32 textLength = 0;

  QRectF rect() const { return QRectF(x, y, w, h); }
};

struct PreparedPage {
  double width = 210, height = 297; // mm
  QString paper = QStringLiteral("A4");
  bool landscape = false;
  QList<PreparedItem> items;
  QString text; // the texts of all items, one after the other

  QString itemText(const PreparedItem &item) const {
    return text.mid(item.textOffset, item.textLength);
  }
};

struct OutlineEntry {
  QString text;
  int page = 0;
  double y = 0; // mm
  int level = 0;
};

class PreparedReport {
public:
  QString title;
  QList<PreparedPage> pages;
  QList<ItemStyle> styles;
  QList<QImage> images;
  QList<OutlineEntry> outline;

  int pageCount() const { return int(pages.size()); }
  bool isEmpty() const { return pages.isEmpty(); }
  void clear();

  int addStyle(const ItemStyle &style);
  int addImage(const QImage &image);
  // Appends an item with its text to a page.
  void addItem(PreparedPage &page, PreparedItem item, const QString &text = {});

  // The bytes the display list of one page holds (items and text), the measure
  // behind the size target of prepared reports.
  qint64 pageBytes(int page) const;

  // A prepared report saved to a file and read back (".yrp").
  bool save(QIODevice *device) const;
  bool load(QIODevice *device, QString *error);
  bool saveFile(const QString &path, QString *error) const;
  bool loadFile(const QString &path, QString *error);

private:
  QHash<QString, int> m_styleIndex;
  QHash<qint64, int> m_imageIndex;
  void reindex();
};

// Lays out and measures a text as the painter draws it. Heights are in mm.
double textHeight(const QString &text, const ItemStyle &style, double widthMm);
double richTextHeight(const QString &html, const ItemStyle &style, double widthMm);

// Draws one page into `target` (device pixels of the painter's device): the page
// is scaled to the target's width. Hidden items (highlight < 0) are not drawn;
// `highlight` marks the found text items of the preview.
void paintPage(QPainter &painter, const PreparedReport &report, int page, const QRectF &target,
               const QList<int> &highlight = {});

// Draws one item into r (painter units); `scale` is painter units per mm.
void paintItem(QPainter &painter, const PreparedItem &item, const ItemStyle &style,
               const QString &text, const QImage *image, const QRectF &r, double scale,
               bool highlighted = false);

// Inner spacing of a text item: the text stands this far inside its frame.
inline constexpr double kTextPaddingX = 0.6;
inline constexpr double kTextPaddingY = 0.3;

} // namespace report
