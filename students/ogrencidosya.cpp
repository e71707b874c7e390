/*
 * Shows the current student's documents in a panel that does the actual work, while the page
 * supplies the rows and the owner's ID and passes on saves and rollbacks.
 */
#include "students/ogrencidosya.h"

#include "data/fb/dataset.h"
#include "ui/dosyapaneli.h"

#include <QHBoxLayout>

DosyaSayfasi::DosyaSayfasi(kres::OgrenciKarti &kart) : KartSayfasi(kart, QStringLiteral("Dosya")) {
  // These rows are found by REFERANS_ID, not OGRENCIID; the condition keeps to those marked 'ogr'.
  fb::Dataset *ds = tabloEkle(QStringLiteral("DOSYALAR"), false, 0, QStringLiteral("ID"),
                              QStringLiteral("REFERANS_ID"), QStringLiteral("REFERANS = 'ogr'"));
  auto *h = new QHBoxLayout(this);
  m_panel = new ui::DosyaPaneli(QStringLiteral("ogr"), this);
  m_panel->setDataset(ds);
  // Gives 0 when the card has no current row.
  m_panel->sahip = [this] {
    return this->kart().ogrenci().currentRow() >= 0 ? this->kart().ogrenciId() : 0;
  };
  m_panel->hazirla = [this] { grupOku(0); };
  h->addWidget(m_panel);
}

ui::Grid *DosyaSayfasi::liste() const {
  return m_panel->liste();
}

void DosyaSayfasi::DosyaEkle() {
  m_panel->DosyaEkle();
}

void DosyaSayfasi::DosyaAc() {
  // Asks for the rows first; without a dataset nothing is opened.
  if (veri(QStringLiteral("DOSYALAR")))
    m_panel->DosyaAc();
}

void DosyaSayfasi::DosyaSil() {
  if (veri(QStringLiteral("DOSYALAR")))
    m_panel->DosyaSil();
}

void DosyaSayfasi::kaydedildi() {
  m_panel->kaydedildi();
}

void DosyaSayfasi::geriAlindi() {
  KartSayfasi::geriAlindi();
  m_panel->geriAlindi();
}
