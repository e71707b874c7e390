#include "ui/icons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui::icons {

QIcon standard(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which);
}

QIcon tile(const QString &glyph, const QColor &color) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color.darker(110));
    QPainterPath path;
    path.addRoundedRect(r, size / 5.0, size / 5.0);
    p.fillPath(path, g);
    p.setPen(QPen(color.darker(140), 1));
    p.drawPath(path);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(glyph.size() > 1 ? size * 2 / 5 : size * 3 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, glyph);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

} // namespace ui::icons
