#pragma once

// The folders that hold the files a row names by file name only: the files
// attached to students, staff and applicants ("dosya" under the program's
// folder, DOSYALAR.DOSYAADI) and the photos (the picture folder, OGRENCI.RESMI
// and VELIRESMI).
//
// Rules every user of a store keeps:
// - a stored name is a plain file name: a value with a folder part, a drive
//   or ".." is never opened, copied over or deleted (yol() gives "" for it);
// - a file brought in never replaces one already there: on a clash it gets a
//   free name ("rapor (2).pdf") and that name is what the row records.

#include <QString>

namespace kres {

class DosyaDeposu {
public:
  explicit DosyaDeposu(QString klasor);

  // The attached files: "dosya" under the program's folder (or the folder a
  // test set with setEkDosyaKlasoru).
  static DosyaDeposu ekDosyalar();
  static void setEkDosyaKlasoru(const QString &klasor); // "" = the program's
  // The photos: the session's picture folder; relative to the start-up
  // folder when relative, "resim" under the program's folder when none is set.
  static DosyaDeposu resimler();

  QString klasor() const { return m_klasor; }

  // True for a plain file name that may be looked up in the folder.
  static bool duzAd(const QString &ad);
  // The file's path in the folder; "" when the name is not a plain file name.
  QString yol(const QString &ad) const;
  bool var(const QString &ad) const; // a plain name whose file is there

  // A name not taken in the folder for a file called `istenen`, at most
  // `enUzun` characters long.
  QString bosAd(const QString &istenen, int enUzun = 250) const;

  // Copies a file into the folder (made when missing) under a free name.
  // Returns the name given, or "" with the reason in *hata (in Turkish).
  QString kopyala(const QString &kaynak, QString *hata, int enUzun = 250) const;
  // Removes the named file when the name is plain and the file is there.
  bool sil(const QString &ad) const;

private:
  QString m_klasor;
};

} // namespace kres
