#include "data/settingsfile.h"
#include "tools/baglanti/frmbaglanti.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace {

// The folder of baglanti.ini: beside the tool (Ayarlar/ of the program
// folder), or Ayarlar/ of the user's own program folder when the program was
// installed from the package (see kres::programFolder).
QString settingsDir() {
  const QString toolDir = QCoreApplication::applicationDirPath();
  QDir installDir(toolDir);
  installDir.cdUp();
  const QString programDir = kres::programFolder(installDir.absolutePath());
  if (QDir::cleanPath(programDir) == QDir::cleanPath(installDir.absolutePath()))
    return toolDir;
  QString error;
  if (!kres::prepareProgramFolder(installDir.absolutePath(), programDir, &error))
    std::fprintf(stderr, "%s\n", qUtf8Printable(error));
  return QDir(programDir).filePath(QStringLiteral("Ayarlar"));
}

// "baglanti --set LOCATION" writes the location without opening the window
// (used by the scripts that prepare a program folder); "baglanti --get" prints
// it. Both work on baglanti.ini beside the program, like the window.
int commandLine(const QStringList &args) {
  const QString file = kres::settingsFileBesideTool(settingsDir());
  if (args.size() == 3 && args[1] == QLatin1String("--set")) {
    QString error;
    if (!kres::writeDatabaseLocation(file, args[2], &error)) {
      std::fprintf(stderr, "%s\n", qUtf8Printable(error));
      return 1;
    }
    return 0;
  }
  if (args.size() == 2 && args[1] == QLatin1String("--get")) {
    std::printf("%s\n", qUtf8Printable(kres::readDatabaseLocation(file)));
    return 0;
  }
  std::fprintf(stderr, "Kullanım: baglanti [--set KONUM | --get]\n");
  return 2;
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc > 1) {
    QCoreApplication core(argc, argv);
    return commandLine(core.arguments());
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Veri Tabanı Ayarları"));
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  TfrmBaglanti w(settingsDir());
  w.show();
  return app.exec();
}
