#pragma once

#include <QColor>
#include <QIcon>
#include <QStyle>

namespace ui::icons {

// The icon theme the program draws its commands and buttons with: Breeze when
// it is installed (the program's package depends on it), otherwise whatever
// theme the desktop names. Called once at start, before the first icon.
void useIconTheme();
// The theme in use after useIconTheme(); empty when no theme was found.
QString iconThemeName();

// One of the style's own icons.
QIcon standard(QStyle::StandardPixmap which);
// A rounded tile in the given colour with one or two letters or a symbol on it.
// Nothing is drawn until a size is painted; each size is drawn once.
QIcon tile(const QString &glyph, const QColor &color);
// The theme's icon of that name, or the tile when the theme lacks it. Made
// once per name and kept for the whole run.
QIcon themed(const QString &name, const QString &glyph, const QColor &color);
// True when the theme in use has an icon of that name.
bool hasThemed(const QString &name);

// The icon a push button gets from its caption ("Kaydet", "Kapat", "Sil",
// ...), or a null icon for a caption the table does not know.
QIcon forButton(const QString &caption);

} // namespace ui::icons
