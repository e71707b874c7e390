#include "app/frmkresana.h"
#include "app/quitsignals.h"
#include "app/session.h"
#include "ui/icons.h"
#include "ui/msg.h"
#include "ui/turkish.h"
#include "ui/windows.h"

#include <QApplication>
#include <QTimer>

#if __has_include("data/dbcreate.h")
#include "data/dbcreate.h"
#define YUVA_HAVE_DBCREATE 1
#endif
#ifdef YUVA_HAVE_REPORT_ENGINE
#include "reporting/engine/report.h"
#endif

int main(int argc, char *argv[]) {
#ifdef YUVA_HAVE_DBCREATE
  // "yuva --create-database LOCATION ..." makes a new database and ends.
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "--create-database") {
      QCoreApplication core(argc, argv);
      return kres::createDatabaseCli(core.arguments());
    }
#endif
  // Without a session bus the D-Bus library would start one of its own
  // (dbus-launch) for the accessibility bridge and the desktop settings; with
  // no bus there is nobody on it to talk to, so none is started.
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  ui::prepareTurkishEnvironment();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kavak Kreş-Anaokulu Otomasyonu"));
  QApplication::setOrganizationName(QStringLiteral("Kavak Yazılım"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/yuva/yuva.svg")));
  ui::installTurkish(app);
  ui::icons::useIconTheme();
  ui::windows::install(app);
#ifdef YUVA_HAVE_REPORT_ENGINE
  // The report windows speak through the program's own message boxes.
  report::setMessageHandler([](QWidget *parent, const QString &caption, const QString &text) {
    if (caption == QLatin1String("Bilgi"))
      ui::msg::bilgi(text, parent);
    else
      ui::msg::uyari(text, parent);
  });
#endif

  // The main data module holds the one connection; the main window shows the
  // login panel and, after a login, the commands.
  TdModulKres dm;
  TFrmKresAna w(dm, QCoreApplication::applicationDirPath());
  // SIGTERM, SIGINT and a desktop logout: what is pending is rolled back and
  // the database closed before the program ends.
  kres::installQuitHandlers([&dm] { dm.closeConnection(); });
  w.show();
  // Start-up measurements (bench_speed): end as soon as the window is shown.
  if (qEnvironmentVariableIsSet("YUVA_QUIT_WHEN_SHOWN"))
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return app.exec();
}
