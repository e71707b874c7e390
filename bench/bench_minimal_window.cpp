// The reference of the start-up measurement: the least a Qt Widgets program
// does to show a window. Ends as soon as the window is shown when
// YUVA_QUIT_WHEN_SHOWN is set, as yuva does.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QLabel w(QStringLiteral("Kullanıcı Girişi"));
  w.resize(800, 600);
  w.show();
  if (qEnvironmentVariableIsSet("YUVA_QUIT_WHEN_SHOWN"))
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return app.exec();
}
