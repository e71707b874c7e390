#pragma once

#include "students/kartsayfasi.h"

namespace ui {
class DosyaPaneli;
class Grid;
} // namespace ui

// The card's page "Dosya": the files attached to the student (DOSYALAR rows
// with REFERANS "ogr"), kept in the "dosya" folder of the program, listed and
// handled by the attached-file panel of the kit (ui::DosyaPaneli, which
// keeps the store's rules): its rows go into the card's transaction, a file
// removed leaves the disk once "Kaydet" committed the deletion, and a card
// closed without "Kaydet" drops the copies of the files attached since.
class DosyaSayfasi : public KartSayfasi {
  Q_OBJECT
public:
  explicit DosyaSayfasi(kres::OgrenciKarti &kart);

  void DosyaEkle(); // "Dosya Ekle"
  void DosyaAc();   // "Dosya Aç"
  void DosyaSil();  // "Dosya Sil"
  ui::Grid *liste() const;

  void kaydedildi() override;
  void geriAlindi() override;

private:
  ui::DosyaPaneli *m_panel = nullptr;
};
