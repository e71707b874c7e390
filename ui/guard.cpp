/*
 * Turns a command's exceptions into a message and false; anything but fb::Error or std::exception
 * passes on to the caller.
 */
#include "ui/guard.h"

#include "data/fb/error.h"
#include "ui/msg.h"

#include <QString>
#include <exception>

namespace ui {

bool guard(QWidget *screen, const std::function<void()> &command) {
  try {
    command();
    return true;
  } catch (const fb::Error &e) {
    msg::hata(e, screen);
  } catch (const std::exception &e) {
    msg::hata(QString::fromUtf8(e.what()), screen);
  }
  return false;
}

} // namespace ui
