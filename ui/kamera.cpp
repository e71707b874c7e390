#include "ui/kamera.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

namespace ui {

const KameraModulu *kameraModulu(const QString &klasor) {
  // One lookup per folder for the whole run; a loaded module stays loaded
  // (its sessions' code must outlive them).
  static QHash<QString, const KameraModulu *> yuklenen;
  const QString yer = QDir(klasor.isEmpty() ? QCoreApplication::applicationDirPath() : klasor)
                          .absoluteFilePath(QString::fromLatin1(kKameraModuluDosyasi));
  const auto bulunan = yuklenen.constFind(yer);
  if (bulunan != yuklenen.constEnd())
    return bulunan.value();
  const KameraModulu *modul = nullptr;
  QLibrary kitaplik(yer);
  if (QFileInfo::exists(yer) && kitaplik.load()) {
    using Giris = const KameraModulu *(*)();
    if (auto giris = reinterpret_cast<Giris>(kitaplik.resolve(kKameraModuluGirisi)))
      modul = giris();
  }
  yuklenen.insert(yer, modul);
  return modul;
}

} // namespace ui
