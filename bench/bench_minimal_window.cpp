// The reference of the start-up measurement: the least a Qt Widgets program
// does to show a window. When YUVA_QUIT_WHEN_SHOWN is set it ends once the
// window has been exposed and its first frame painted, as yuva does; the
// window fills the screen as yuva's main window does, so that both draw and
// hand over the same number of pixels.
#include "app/exitwhenexposed.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QLabel w(QStringLiteral("Kullanıcı Girişi"));
  w.setAlignment(Qt::AlignCenter);
  w.setGeometry(w.screen()->availableGeometry());
  w.show();
  if (qEnvironmentVariableIsSet("YUVA_QUIT_WHEN_SHOWN"))
    kres::exitWhenExposed(w.windowHandle());
  return app.exec();
}
