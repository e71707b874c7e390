#pragma once

#include <functional>

class QWidget;

namespace ui {

// Runs one command handler. A database error (fb::Error) or any other failure
// (a file that cannot be read or written) is shown in a message box with its
// own text; the screen stays open. Returns true when the command ran through.
bool guard(QWidget *screen, const std::function<void()> &command);

} // namespace ui
