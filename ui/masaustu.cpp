/*
 * Hands files and addresses to the desktop, or, between script() and endScript(), only writes them
 * down in one shared record and reports success.
 */
#include "ui/masaustu.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui::masaustu {

namespace {

struct Kayit {
  bool betik = false;
  QStringList acilanlar;
};

Kayit &kayit() {
  static Kayit k;
  return k;
}

} // namespace

bool dosyaAc(const QString &yol) {
  if (kayit().betik) {
    kayit().acilanlar << QStringLiteral("dosya:") + yol;
    return true;
  }
  // fromLocalFile() keeps a "#" in a file name part of the path, where QUrl(yol) would read it as
  // URL syntax.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(yol));
}

bool adresAc(const QString &adres) {
  if (kayit().betik) {
    kayit().acilanlar << adres;
    return true;
  }
  return QDesktopServices::openUrl(QUrl(adres));
}

void script() {
  kayit() = Kayit{true, {}};
}

QStringList acilanlar() {
  return kayit().acilanlar;
}

void endScript() {
  kayit() = Kayit{};
}

} // namespace ui::masaustu
