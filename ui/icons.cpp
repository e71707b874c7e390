/*
 * Finds icons by theme name or by button caption. A name the theme lacks gets a painted tile with
 * a glyph, while a caption without a match gets an empty icon. useIconTheme() sets the search
 * paths and the theme these lookups depend on, so it has to run before the first of them: themed()
 * and forButton() keep each answer in a static hash, the tile or empty icon included. A tile is
 * painted on request and kept inside its own engine.
 */
#include "ui/icons.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyleOption>

namespace ui::icons {

namespace {

const QString kTheme = QStringLiteral("breeze");

// Draws a tile only when a size is asked for, and keeps what it drew: the
// ribbon holds a hundred commands, and drawing every size of every tile up
// front was a large part of the start-up.
class TileEngine : public QIconEngine {
public:
  TileEngine(QString glyph, QColor color) : m_glyph(std::move(glyph)), m_color(std::move(color)) {}

  // The pixmap is made in device pixels, then fitted to the logical rect; a painter without a
  // device counts as ratio 1.
  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pm = scaledPixmap(rect.size(), mode, state, dpr);
    painter->drawPixmap(rect, pm);
  }
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    // The shorter side decides: 40x24 at scale 1.5 gives 36 pixels. The minimum of 1 leaves
    // something to paint on when the size is empty.
    const int side = qMax(1, qRound(qMin(size.width(), size.height()) * scale));
    // The mode fills the low 8 bits and the side the rest, so side 36 disabled (1) is 36 * 256 + 1
    // = 9217. The state is left out as it doesn't alter the picture.
    const quint64 key = (quint64(side) << 8) | quint64(mode);
    auto it = m_drawn.constFind(key);
    if (it != m_drawn.constEnd())
      return *it;
    QPixmap pm = draw(side);
    // The style derives the disabled look from the finished tile; other modes store the plain
    // drawing under their own keys.
    if (mode == QIcon::Disabled) {
      QStyleOption opt;
      pm = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
    }
    pm.setDevicePixelRatio(scale);
    m_drawn.insert(key, pm);
    return pm;
  }
  QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
    const int side = qMin(size.width(), size.height());
    return QSize(side, side);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
  }
  QString key() const override { return QStringLiteral("yuva-tile"); }
  // The copy starts with an empty cache and draws again on demand; the caller owns it.
  QIconEngine *clone() const override { return new TileEngine(m_glyph, m_color); }

private:
  QPixmap draw(int size) const {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from each edge, the 1-pixel outline isn't cut off: size 32 spans 0.5 to
    // 31.5.
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, m_color.lighter(125));
    g.setColorAt(1, m_color.darker(110));
    QPainterPath path;
    path.addRoundedRect(r, size / 5.0, size / 5.0);
    p.fillPath(path, g);
    p.setPen(QPen(m_color.darker(140), 1));
    p.drawPath(path);
    QFont f = QApplication::font();
    f.setBold(true);
    // Longer glyphs get smaller type: at size 32, a single character is 19 pixels high, two or
    // more are 12. Tiny tiles would round down to 0, which isn't a valid pixel size.
    f.setPixelSize(qMax(1, m_glyph.size() > 1 ? size * 2 / 5 : size * 3 / 5));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, m_glyph);
    return pm;
  }

  QString m_glyph;
  QColor m_color;
  QHash<quint64, QPixmap> m_drawn;
};

// Empty until useIconTheme() has run, and afterwards too when the theme in force isn't installed.
QString &themeInUse() {
  static QString name;
  return name;
}

bool themeInstalled(const QString &name) {
  for (const QString &dir : QIcon::themeSearchPaths())
    if (QFileInfo::exists(QDir(dir).filePath(name + QStringLiteral("/index.theme"))))
      return true;
  return false;
}

// Turns "&Yazdır..." into "Yazdır", the form the caption table is keyed by.
QString plainCaption(QString caption) {
  caption.remove(QLatin1Char('&'));
  while (caption.endsWith(QChar(u'…')) || caption.endsWith(QLatin1Char('.')))
    caption.chop(1);
  return caption.trimmed();
}

} // namespace

void useIconTheme() {
  // Platforms without a desktop theme (offscreen, a bare X server) name no
  // icon folders; the freedesktop ones are the XDG data folders' icons/.
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString &data :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString icons = QDir(data).filePath(QStringLiteral("icons"));
    if (!paths.contains(icons) && QFileInfo(icons).isDir())
      paths << icons;
  }
  QIcon::setThemeSearchPaths(paths);
  if (themeInstalled(kTheme)) {
    // Read before setThemeName() replaces it, so the desktop's theme can still supply icons that
    // kTheme lacks.
    const QString desktop = QIcon::themeName();
    if (desktop != kTheme && !desktop.isEmpty() && desktop != QLatin1String("hicolor"))
      QIcon::setFallbackThemeName(desktop);
    QIcon::setThemeName(kTheme);
  }
  // Asked again because the name may still be the desktop's, which counts only if its index.theme
  // is found.
  const QString name = QIcon::themeName();
  themeInUse() = themeInstalled(name) ? name : QString();
}

QString iconThemeName() {
  return themeInUse();
}

QIcon standard(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which);
}

QIcon tile(const QString &glyph, const QColor &color) {
  return QIcon(new TileEngine(glyph, color));
}

bool hasThemed(const QString &name) {
  return !name.isEmpty() && QIcon::hasThemeIcon(name);
}

QIcon themed(const QString &name, const QString &glyph, const QColor &color) {
  static QHash<QString, QIcon> made;
  // The line breaks keep the parts apart: without them "ab" + "c" and "a" + "bc" would share an
  // icon.
  const QString key = name + QLatin1Char('\n') + glyph + QLatin1Char('\n') + color.name();
  auto it = made.constFind(key);
  if (it != made.constEnd())
    return *it;
  const QIcon icon = hasThemed(name) ? QIcon::fromTheme(name) : tile(glyph, color);
  made.insert(key, icon);
  return icon;
}

QIcon forButton(const QString &caption) {
  // Whole captions first, then the first word ("Kaydet ve Kapat" saves).
  static const QHash<QString, QString> names{
      {QStringLiteral("Kaydet"), QStringLiteral("document-save")},
      {QStringLiteral("Kapat"), QStringLiteral("window-close")},
      {QStringLiteral("Kapa"), QStringLiteral("window-close")},
      {QStringLiteral("Tamam"), QStringLiteral("dialog-ok")},
      {QStringLiteral("İptal"), QStringLiteral("dialog-cancel")},
      {QStringLiteral("Vazgeç"), QStringLiteral("dialog-cancel")},
      {QStringLiteral("Sil"), QStringLiteral("edit-delete")},
      {QStringLiteral("Yeni"), QStringLiteral("document-new")},
      {QStringLiteral("Ekle"), QStringLiteral("list-add")},
      {QStringLiteral("Çıkar"), QStringLiteral("list-remove")},
      {QStringLiteral("Düzenle"), QStringLiteral("document-edit")},
      {QStringLiteral("Değiştir"), QStringLiteral("document-edit")},
      {QStringLiteral("Yazdır"), QStringLiteral("document-print")},
      {QStringLiteral("Önizle"), QStringLiteral("document-print-preview")},
      {QStringLiteral("Ara"), QStringLiteral("edit-find")},
      {QStringLiteral("Listele"), QStringLiteral("view-list-details")},
      {QStringLiteral("Yenile"), QStringLiteral("view-refresh")},
      {QStringLiteral("Seç"), QStringLiteral("dialog-ok-apply")},
      {QStringLiteral("Aktar"), QStringLiteral("document-export")},
      {QStringLiteral("Excel'e Aktar"), QStringLiteral("x-office-spreadsheet")},
      {QStringLiteral("Yedekle"), QStringLiteral("document-save-all")},
      {QStringLiteral("Evet"), QStringLiteral("dialog-ok")},
      {QStringLiteral("Hayır"), QStringLiteral("dialog-cancel")},
  };
  static QHash<QString, QIcon> made;
  const QString plain = plainCaption(caption);
  auto it = made.constFind(plain);
  if (it != made.constEnd())
    return *it;
  // "Excel'e Aktar" has to match whole, since its first word has no entry.
  QString name = names.value(plain);
  if (name.isEmpty())
    name = names.value(plain.section(QLatin1Char(' '), 0, 0));
  const QIcon icon = hasThemed(name) ? QIcon::fromTheme(name) : QIcon();
  // Empty icons are stored too, so an unknown caption is looked up once.
  made.insert(plain, icon);
  return icon;
}

} // namespace ui::icons
