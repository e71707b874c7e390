#pragma once

// Where windows open and how large: one rule for every screen and dialog of
// the program, applied when a window shows for the first time.
//
// - A window is never larger than the available area of its screen (the
//   desktop less its panels), with room left for the title bar.
// - A window that was open before comes back at the size and place it had,
//   moved and shrunk as needed to lie whole on the screen it is now on.
// - Otherwise it is centred on the main window's free area below the ribbon.
//
// The size and place are kept per window class (or object name) in the
// program's settings under "Pencereler/", written when the window hides.

#include <QRect>
#include <QString>

class QApplication;
class QWidget;

namespace ui::windows {

// Watches every window of the application from now on.
void install(QApplication &app);
// The widget whose area new windows are centred on (the main window's work
// area). While it is hidden, its window is taken instead.
void setWorkArea(QWidget *area);

// The settings key a window is remembered under; empty for a window that is
// not remembered (Qt's own dialogs, windows without a class of their own).
QString storageKey(const QWidget *window);

// The area a window may take on screen: the available geometry of the screen
// it is on (or of the main window's screen), less room for the decorations.
QRect usableArea(const QWidget *window);
// Places a window by the rules above; the watcher calls it at the first show.
void place(QWidget *window);
// A rectangle of at most the area's size moved to lie inside the area.
QRect clampedInto(QRect rect, const QRect &area);

// Room kept for the window decorations when the frame is not yet known.
constexpr int kTitleBarRoom = 32;
constexpr int kBorderRoom = 8;

} // namespace ui::windows
