#include "app/exitwhenexposed.h"
#include "app/frmkresana.h"
#include "app/ilkbaslangic.h"
#include "app/quitsignals.h"
#include "app/session.h"
#include "data/settingsfile.h"
#include "ui/icons.h"
#include "ui/msg.h"
#include "ui/turkish.h"
#include "ui/windows.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#if __has_include("data/dbcreate.h")
#include "data/dbcreate.h"
#define YUVA_HAVE_DBCREATE 1
#endif
#ifdef YUVA_HAVE_REPORT_ENGINE
#include "reporting/engine/report.h"
#endif

int main(int argc, char *argv[]) {
#ifdef YUVA_HAVE_DBCREATE
  // "yuva --create-database [LOCATION] ..." makes a new database and ends.
  // Without a location it goes to data/kres.fdb of the program folder, and
  // baglanti.ini is pointed at it when it names no database yet.
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "--create-database") {
      QCoreApplication core(argc, argv);
      QStringList args = core.arguments();
      const int at = int(args.indexOf(QStringLiteral("--create-database")));
      if (at + 1 < args.size() && !args.at(at + 1).startsWith(QLatin1String("--")))
        return kres::createDatabaseCli(args);
      const QString installDir = QCoreApplication::applicationDirPath();
      const QString programDir = kres::programFolder(installDir);
      QString error;
      if (!kres::prepareProgramFolder(installDir, programDir, &error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
      }
      const QString location = kres::varsayilanVeritabaniYeri(programDir);
      args.insert(at + 1, location);
      const int rc = kres::createDatabaseCli(args);
      const QString settings = kres::settingsFilePath(programDir);
      if (rc == 0 && kres::readDatabaseLocation(settings).isEmpty() &&
          !kres::writeDatabaseLocation(settings, location, &error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
      }
      return rc;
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
  // The program folder: beside the program, or the user's own when the
  // program was installed from the package (its templates, settings,
  // database, files and backups). Relative paths such as "taslak" are taken
  // from there.
  const QString installDir = QCoreApplication::applicationDirPath();
  const QString programDir = kres::programFolder(installDir);
  if (programDir != installDir) {
    QString error;
    if (!kres::prepareProgramFolder(installDir, programDir, &error))
      ui::msg::hata(error);
    QDir::setCurrent(programDir);
  }
  TdModulKres dm;
  TFrmKresAna w(dm, programDir);
  // SIGTERM, SIGINT and a desktop logout: what is pending is rolled back and
  // the database closed before the program ends.
  kres::installQuitHandlers([&dm] { dm.closeConnection(); });
  w.show();
  // Start-up measurements (bench_speed) and the package check: end as soon as
  // the window is on the screen.
  if (qEnvironmentVariableIsSet("YUVA_QUIT_WHEN_SHOWN"))
    kres::exitWhenExposed(w.windowHandle());
  else
    QTimer::singleShot(0, &w, [&w] { w.checkFirstStart(); });
  return app.exec();
}
