#pragma once

class QWidget;

namespace ui {

// In edit dialogs Enter and Down move the focus to the next field and Up to
// the previous one. One filter on the application does it for every widget
// inside a root marked here (a dialog, or only the editor part of a screen).
// Multi-line editors, grids and an open drop-down keep their own keys; Enter
// on a push button still presses it (check and radio boxes move on).
void installEnterNavigation(QWidget *root);
// Turns the behaviour off (or on again) for one widget and its children inside
// a marked root.
void setEnterNavigation(QWidget *widget, bool enabled);

} // namespace ui
