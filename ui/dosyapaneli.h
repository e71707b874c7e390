#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace fb {
class Dataset;
}

namespace ui {

class Grid;

// The files attached to one row (a student, an employee, a job applicant):
// the DOSYALAR rows of one reference kind and ID, listed as "Tarih" and
// "Dosya Adı" in the group "Dosyalar", with "Dosya Ekle", "Dosya Aç" and
// "Dosya Sil" beside them. The files lie in the attached-file store
// (kres::DosyaDeposu::ekDosyalar()).
//
// A file attached is copied into the store at once under a name no other
// file has, and its row goes into the owner's transaction. "Dosya Sil" asks
// first; the file leaves the disk only once the owner committed the row's
// deletion (kaydedildi()), and only when no other row names it. When the
// owner rolls back (geriAlindi()) the copies of the files attached since the
// last commit are removed again, unless a row names them.
class DosyaPaneli : public QWidget {
  Q_OBJECT
public:
  // `referans`: DOSYALAR.REFERANS of the owner's rows ("ogr", "per", ...).
  DosyaPaneli(QString referans, QWidget *parent = nullptr);

  // The owner's rows (select from DOSYALAR by REFERANS and REFERANS_ID), in
  // the owner's transaction. New rows get the reference, the owner and today.
  void setDataset(fb::Dataset *ds);
  fb::Dataset *dataset() const { return m_ds; }
  // The owner's ID; 0 while there is none (nothing can be attached then).
  std::function<qint64()> sahip;
  // Run before a row is added: the owner makes sure its rows are read.
  std::function<void()> hazirla;
  // The file types the file dialog offers (a Qt filter).
  void setDosyaFiltresi(const QString &filtre) { m_filtre = filtre; }

  void DosyaEkle(); // "Dosya Ekle"
  void DosyaAc();   // "Dosya Aç"
  void DosyaSil();  // "Dosya Sil"
  Grid *liste() const { return m_liste; }

  // The owner committed its transaction / rolled it back.
  void kaydedildi();
  void geriAlindi();

private:
  bool satirVar() const;
  // The names of `adlar` that no DOSYALAR row names (in the owner's
  // transaction, which sees what was committed and what is pending).
  QStringList sahipsizler(const QStringList &adlar) const;
  void sahipsizleriSil(const QStringList &adlar);

  QString m_referans;
  QString m_filtre;
  fb::Dataset *m_ds = nullptr;
  Grid *m_liste = nullptr;
  QStringList m_eklenenler; // copied since the last commit
  QStringList m_silinenler; // rows deleted since the last commit
};

} // namespace ui
