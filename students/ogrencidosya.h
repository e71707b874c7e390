#pragma once

#include "students/kartsayfasi.h"

#include <QStringList>

namespace ui {
class Grid;
}

// The card's page "Dosya": the files attached to the student (DOSYALAR rows
// with REFERANS "ogr"), kept in the "dosya" folder of the program.
//
// A file attached is copied into the folder at once under a name no other
// file has, and its row goes into the card's transaction. A file removed
// leaves the disk only once "Kaydet" committed the row's deletion, and only
// when no other row names it; a card closed without "Kaydet" keeps it, and
// drops the copies of files attached since the last save.
class DosyaSayfasi : public KartSayfasi {
  Q_OBJECT
public:
  explicit DosyaSayfasi(kres::OgrenciKarti &kart);

  void DosyaEkle(); // "Dosya Ekle"
  void DosyaAc();   // "Dosya Aç"
  void DosyaSil();  // "Dosya Sil"
  ui::Grid *liste() const { return m_liste; }

  void kaydedildi() override;
  void geriAlindi() override;

private:
  // The names of `adlar` that no DOSYALAR row names (in the card's
  // transaction, which sees what was committed and what is pending).
  QStringList sahipsizler(const QStringList &adlar);

  ui::Grid *m_liste = nullptr;
  QStringList m_eklenenler; // copied since the last commit
  QStringList m_silinenler; // rows deleted since the last commit
};
