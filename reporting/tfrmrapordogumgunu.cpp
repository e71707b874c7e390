/*
 * Collects a month, filters, a person group and an event, then runs the birthday query and opens a
 * printed report on its rows. Listele drives the whole path: it checks the month, fills m_liste,
 * picks the template and hands over the data sources. The person choice affects both the query and
 * the template, while the event affects only the template.
 */
#include "reporting/tfrmrapordogumgunu.h"

#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/engine/report.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using raporlar::DogumGunuKisi;

TfrmRaporDogumGunu::TfrmRaporDogumGunu(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Doğum Günü Raporu"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);

  auto *v = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  m_ay = new QComboBox(this);
  m_ay->setAccessibleName(QStringLiteral("Raporlanacak Ay"));
  // The blank first entry makes an item's index equal its month number, so March sits at index 3
  // and the current month can be selected directly.
  m_ay->addItem(QString());
  for (int i = 1; i <= 12; ++i)
    m_ay->addItem(QString::number(i));
  m_ay->setCurrentIndex(QDate::currentDate().month());
  form->addRow(QStringLiteral("Raporlanacak Ay"), m_ay);
  using F = raporlar::Filtreler;
  m_filtreler.kur(this, m_tr, form, F::KayitDurumu | F::Donem | F::Sube);
  v->addLayout(form);
  auto *h1 = new QHBoxLayout;
  m_kisi = raporlar::secenekGrubu(
      this, h1, QStringLiteral("Kişi"),
      {QStringLiteral("Öğrenci"), QStringLiteral("Anne-Baba"), QStringLiteral("Tümü")});
  m_olay = raporlar::secenekGrubu(this, h1, QStringLiteral("Olay"),
                                  {QStringLiteral("Doğum Günleri"),
                                   QStringLiteral("Evlilik Yıldönümü"), QStringLiteral("Tümü")});
  v->addLayout(h1);
  // An anniversary belongs to the parents.
  connect(m_olay, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == 1)
      setKisi(DogumGunuKisi::AnneBaba);
  });

  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
}

TfrmRaporDogumGunu::~TfrmRaporDogumGunu() {
  // The dataset works on m_tr, which is destroyed before QObject would delete its children, so it
  // has to go here.
  delete m_liste;
}

void TfrmRaporDogumGunu::setKisi(DogumGunuKisi k) {
  m_kisi->button(int(k))->setChecked(true);
}

DogumGunuKisi TfrmRaporDogumGunu::kisi() const {
  return DogumGunuKisi(std::max(0, m_kisi->checkedId()));
}

void TfrmRaporDogumGunu::setOlay(int olay) {
  // A click instead of setChecked lets the handler above run, so choosing event 1 also switches
  // the person group to the parents.
  m_olay->button(olay)->click();
}

int TfrmRaporDogumGunu::olay() const {
  return std::max(0, m_olay->checkedId());
}

void TfrmRaporDogumGunu::Listele() {
  // The blank entry converts to 0 and is turned away by the range check without a message.
  const int ay = m_ay->currentText().toInt();
  if (ay < 1 || ay > 12)
    return;
  finans::komut(this, [this, ay] {
    raporlar::DogumGunuFiltresi f;
    f.sube = m_filtreler.secilenSube();
    f.donem = m_filtreler.secilenDonem();
    f.ay = ay;
    f.kayitDurumu = m_filtreler.kayitDurumu->currentText();
    f.kisi = kisi();
    // The list must be open with the new rows before the template runs, because the report's data
    // source reads this same dataset.
    m_liste->close();
    kres::queries::apply(*m_liste, raporlar::dogumGunu(f));
    m_liste->open();
    raporlar::sablonCalistir(
        this, m_tr, raporlar::dogumGunuSablonu(f.kisi, olay()), false, [this](report::Report &r) {
          r.addDataSource(raporlar::kaynak(QStringLiteral("rpDogumgunu"), m_liste));
          r.addDataSource(raporlar::rpKurum(m_tr));
        });
  });
}
