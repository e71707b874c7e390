/*
 * Turns bare file names into paths inside one folder, and copies, finds and deletes files there.
 * The static makers choose the folder, and each store keeps its own copy of that path. Looking up
 * and deleting pass through yol, which refuses names that fail duzAd; copying takes its name from
 * bosAd, which tests for a free one but does not reserve it.
 */
#include "data/dosyadeposu.h"

#include "data/dmodulkres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kres {

namespace {

QString &ekDosyaKlasoru() {
  static QString klasor;
  return klasor;
}

QString programKlasoru() {
  return QCoreApplication::applicationDirPath();
}

} // namespace

DosyaDeposu::DosyaDeposu(QString klasor) : m_klasor(std::move(klasor)) {}

DosyaDeposu DosyaDeposu::ekDosyalar() {
  if (!ekDosyaKlasoru().isEmpty())
    return DosyaDeposu(ekDosyaKlasoru());
  return DosyaDeposu(QDir(programKlasoru()).filePath(QStringLiteral("dosya")));
}

// Only stores made afterwards use the new folder.
void DosyaDeposu::setEkDosyaKlasoru(const QString &klasor) {
  ekDosyaKlasoru() = klasor;
}

DosyaDeposu DosyaDeposu::resimler() {
  QString klasor = session().pictureFolder.trimmed();
  if (klasor.isEmpty())
    return DosyaDeposu(QDir(programKlasoru()).filePath(QStringLiteral("resim")));
  // The institution's setting may be typed with "\" separators.
  klasor.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // With start-up folder C:/okul/bin, a setting of "..\foto" becomes C:/okul/foto; an absolute
  // setting keeps its place. The recorded folder is preferred because the current one can change
  // while the program runs.
  const QString temel =
      session().startupFolder.isEmpty() ? QDir::currentPath() : session().startupFolder;
  return DosyaDeposu(QDir::cleanPath(QDir(temel).absoluteFilePath(klasor)));
}

bool DosyaDeposu::duzAd(const QString &ad) {
  // Only the whole names "." and ".." are refused here, so "a..b" stays allowed.
  if (ad.trimmed().isEmpty() || ad == QLatin1String(".") || ad == QLatin1String(".."))
    return false;
  for (const QChar c : ad)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
        c.unicode() < 0x20)
      return false;
  return true;
}

QString DosyaDeposu::yol(const QString &ad) const {
  // An empty folder would make QDir mean the current directory, so it is refused too.
  if (!duzAd(ad) || m_klasor.isEmpty())
    return {};
  return QDir(m_klasor).filePath(ad);
}

bool DosyaDeposu::var(const QString &ad) const {
  const QString y = yol(ad);
  return !y.isEmpty() && QFileInfo(y).isFile();
}

QString DosyaDeposu::bosAd(const QString &istenen, int enUzun) const {
  QString ad = QFileInfo(istenen).fileName();
  if (!duzAd(ad))
    ad = QStringLiteral("dosya");
  const QFileInfo fi(ad);
  QString kok = fi.completeBaseName();
  QString uzanti = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
  if (kok.isEmpty()) { // ".bashrc": the whole name is the stem
    kok = ad;
    uzanti.clear();
  }
  for (int n = 1;; ++n) {
    const QString ek = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
    // Room for the counter and extension is taken from the stem: with enUzun 20, "cok uzun rapor
    // adi.pdf" gives "cok uzun rapor a.pdf", then "cok uzun rap (2).pdf". At least one stem
    // character remains.
    const int yer = qMax(1, enUzun - int(ek.size() + uzanti.size()));
    const QString aday = kok.left(yer) + ek + uzanti;
    if (!QFileInfo::exists(QDir(m_klasor).filePath(aday)))
      return aday;
  }
}

QString DosyaDeposu::kopyala(const QString &kaynak, QString *hata, int enUzun) const {
  const QFileInfo kaynakBilgi(kaynak);
  if (!kaynakBilgi.isFile() || !kaynakBilgi.isReadable()) {
    *hata = QStringLiteral("\"%1\" dosyası okunamıyor!").arg(QDir::toNativeSeparators(kaynak));
    return {};
  }
  if (!QDir().mkpath(m_klasor)) {
    *hata =
        QStringLiteral("\"%1\" klasörü oluşturulamadı!").arg(QDir::toNativeSeparators(m_klasor));
    return {};
  }
  // QFile::copy never replaces a file; a name taken meanwhile (another
  // computer on the same folder) is followed by the next free one.
  QFile dosya(kaynak);
  // Any kind of copy failure is retried, so refused access also runs five times before its reason
  // is reported.
  for (int deneme = 0; deneme < 5; ++deneme) {
    const QString ad = bosAd(kaynakBilgi.fileName(), enUzun);
    if (dosya.copy(QDir(m_klasor).filePath(ad)))
      return ad;
  }
  *hata = QStringLiteral("Dosya \"%1\" klasörüne kopyalanamadı!\r%2")
              .arg(QDir::toNativeSeparators(m_klasor), dosya.errorString());
  return {};
}

bool DosyaDeposu::sil(const QString &ad) const {
  if (!var(ad))
    return false;
  return QFile::remove(yol(ad));
}

} // namespace kres
