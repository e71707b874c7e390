#pragma once

// Start-up measurements (bench_speed) and the package check end a program as
// soon as its window is on the screen. Header only, so that the minimal
// reference program of the measurement ends the same way without linking the
// rest of yuva.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace kres {

// Leaves the event loop with 0 once `window` has been exposed: the exposure
// is painted and flushed before the queued exit runs. (exit(), not quit():
// quit() would first ask yuva's main window to close, which asks
// "Programdan Çıkmak İstiyor musunuz?".)
inline void exitWhenExposed(QWindow *window) {
  class Filter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
      if (e->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
      }
      return false;
    }
  };
  window->installEventFilter(new Filter(window));
}

} // namespace kres
