#pragma once

#include <QColor>
#include <QIcon>
#include <QStyle>

namespace ui::icons {

// One of the style's own icons.
QIcon standard(QStyle::StandardPixmap which);
// A rounded tile in the given colour with one or two letters or a symbol on it,
// drawn at the sizes the ribbon and the buttons use.
QIcon tile(const QString &glyph, const QColor &color);

} // namespace ui::icons
