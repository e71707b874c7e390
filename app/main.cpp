#include <QApplication>
#include <QMainWindow>

#if __has_include("data/dbcreate.h")
#include "data/dbcreate.h"
#define YUVA_HAVE_DBCREATE 1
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
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kavak Kreş-Anaokulu Otomasyonu"));
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Kreş Takip Programı"));
  w.show();
  return app.exec();
}
