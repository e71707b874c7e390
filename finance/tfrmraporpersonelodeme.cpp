/*
 * Lists the staff payments of the session's branch in a grid and prints or exports them. Each
 * query button ends in listele, which reloads the single dataset with a start and an end date; the
 * buttons differ only in where those dates come from. Printing uses the rows already loaded and
 * runs no payment query of its own, so it follows the last button pressed rather than the date
 * fields.
 */
#include "finance/tfrmraporpersonelodeme.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <tuple>

TfrmRaporPersonelOdeme::TfrmRaporPersonelOdeme(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Personel Ödeme Raporu"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);
  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  // The helper creates both date fields in the top row and returns them as a pair, start first.
  std::tie(m_t1, m_t2) = finans::islemTarihAraligi(this, ust);
  finans::raporDugmesi(this, ust, QStringLiteral("Sorgula"), [this] { Sorgula(); });
  finans::raporDugmesi(this, ust, QStringLiteral("Haftalık"), [this] { Haftalik(); });
  finans::raporDugmesi(this, ust, QStringLiteral("Aylık"), [this] { Aylik(); });
  finans::raporDugmesi(this, ust, QStringLiteral("Yıllık"), [this] { Yillik(); });
  finans::raporDugmesi(this, ust, QStringLiteral("Tümü"), [this] { Tumu(); });
  ust->addStretch();
  v->addLayout(ust);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(QStringLiteral("Personel Ödemeleri"));
  using ui::ColumnFormat;
  m_grid->setColumns({
      {QStringLiteral("İşlem Şekli"),
       QStringLiteral("ISLEMSEKLI"),
       ColumnFormat::Text,
       {.summary = ui::Summary::Count}},
      {QStringLiteral("İşlem"), QStringLiteral("ISLEMADI"), ColumnFormat::Text, {.width = 150}},
      {QStringLiteral("İşlem Tarihi"), QStringLiteral("ISLEMTARIHI"), ColumnFormat::Date},
      {QStringLiteral("İşlem Tutarı"),
       QStringLiteral("ISLEMTUTARI"),
       ColumnFormat::Money,
       {.width = 140, .summary = ui::Summary::Sum}},
      {QStringLiteral("Belge No"), QStringLiteral("BELGENO")},
      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), ColumnFormat::Text, {.width = 220}},
      {QStringLiteral("Personel Adı Soyadı"),
       QStringLiteral("PERSONELADI"),
       ColumnFormat::Text,
       {.width = 170}},
  });
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_liste);
  v->addWidget(m_grid, 1);
  auto *h = new QHBoxLayout;
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  finans::raporDugmesi(this, h, QStringLiteral("Yazdır"), [this] { Yazdir(); });
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1000, 600);
  // Fills the list at once. It has to come last, because it reads the date fields and opens the
  // dataset that the grid is bound to.
  Sorgula();
}

// The grid is removed before the dataset it shows, and the dataset before m_tr, which as a member
// ends before QObject deletes any children still left.
TfrmRaporPersonelOdeme::~TfrmRaporPersonelOdeme() {
  delete m_grid;
  delete m_liste;
}

// The dataset is closed before its query is replaced and then opened again. The branch is read
// from the session on each call.
void TfrmRaporPersonelOdeme::listele(const QDate &t1, const QDate &t2) {
  finans::komut(this, [&] {
    m_liste->close();
    kres::queries::apply(*m_liste, finans::personelOdemeSorgusu(kres::session().branch, t1, t2));
    m_liste->open();
  });
}

// The only path that checks the range, since the other buttons do not take their dates from user
// input.
void TfrmRaporPersonelOdeme::Sorgula() {
  if (finans::aralikGecerli(this, QStringLiteral("İşlem Tarih Aralığı"), m_t1, m_t2))
    listele(m_t1->date(), m_t2->date());
}

// Computes the period around m_bugun if one was set through setBugun, otherwise around the current
// date, which lets a caller fix the day. The result goes straight to listele; the two date fields
// keep their values.
void TfrmRaporPersonelOdeme::aralik(finans::Aralik a) {
  const auto [t1, t2] = finans::tarihAraligi(a, m_bugun.isValid() ? m_bugun : QDate::currentDate());
  listele(t1, t2);
}

void TfrmRaporPersonelOdeme::Haftalik() {
  aralik(finans::Aralik::Haftalik);
}
void TfrmRaporPersonelOdeme::Aylik() {
  aralik(finans::Aralik::Aylik);
}
void TfrmRaporPersonelOdeme::Yillik() {
  aralik(finans::Aralik::Yillik);
}
// Two null dates ask for a list without a date limit.
void TfrmRaporPersonelOdeme::Tumu() {
  listele({}, {});
}

void TfrmRaporPersonelOdeme::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}

// Neither reloads the list nor checks the date fields. If the template cannot be loaded, the
// lambda returns before any data source is attached.
void TfrmRaporPersonelOdeme::Yazdir() {
  finans::komut(this, [this] {
    report::Report rapor;
    if (!finans::sablonYukle(rapor, QStringLiteral("personelodeme.fr3"), this))
      return;
    rapor.addDataSource(
        std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpPersonelOdeme"), m_liste));
    rapor.addDataSource(finans::kurumKaynagi(m_tr));
    finans::oturumDegiskenleri(rapor, m_tr);
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}
