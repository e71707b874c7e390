#include "students/ogrencidosya.h"

#include "data/dosyadeposu.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "ui/dialogs.h"
#include "ui/grid.h"
#include "ui/masaustu.h"
#include "ui/msg.h"

#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

const QString kDosyalar = QStringLiteral("DOSYALAR");
const QString kDosyaAdi = QStringLiteral("DOSYAADI");

} // namespace

DosyaSayfasi::DosyaSayfasi(kres::OgrenciKarti &kart) : KartSayfasi(kart, s("Dosya")) {
  fb::Dataset *ds = tabloEkle(kDosyalar, false, 0, QStringLiteral("ID"),
                              QStringLiteral("REFERANS_ID"), QStringLiteral("REFERANS = 'ogr'"));
  ds->onNewRow = [this](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("REFERANS"), QStringLiteral("ogr"));
    d.setValue(QStringLiteral("REFERANS_ID"), this->kart().ogrenciId());
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
  };

  auto *h = new QHBoxLayout(this);
  auto *kutu = new QGroupBox(s("Dosyalar"), this);
  kutu->setAccessibleName(kutu->title());
  auto *v = new QVBoxLayout(kutu);
  m_liste = new ui::Grid(kutu);
  m_liste->setCaption(s("Dosyalar"));
  m_liste->setReadOnly(true);
  m_liste->setFilterRowVisible(false);
  m_liste->setColumnsFillWidth(true);
  m_liste->setColumns(
      {{s("Tarih"), QStringLiteral("TARIH"), ui::ColumnFormat::Date}, {s("Dosya Adı"), kDosyaAdi}});
  m_liste->setDataset(ds);
  connect(m_liste, &ui::Grid::rowDoubleClicked, this, [this](int) { DosyaAc(); });
  v->addWidget(m_liste);
  h->addWidget(kutu, 1);
  auto *dugmeler = new QVBoxLayout;
  auto dugme = [this, dugmeler](const QString &metin, void (DosyaSayfasi::*yap)()) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    dugmeler->addWidget(b);
    connect(b, &QPushButton::clicked, this, yap);
  };
  dugme(s("Dosya Ekle"), &DosyaSayfasi::DosyaEkle);
  dugme(s("Dosya Aç"), &DosyaSayfasi::DosyaAc);
  dugme(s("Dosya Sil"), &DosyaSayfasi::DosyaSil);
  dugmeler->addStretch(1);
  h->addLayout(dugmeler);
}

void DosyaSayfasi::DosyaEkle() {
  const kres::DosyaDeposu depo = kres::DosyaDeposu::ekDosyalar();
  if (!QDir().mkpath(depo.klasor())) {
    ui::msg::uyari(s("\"%1\" klasörü oluşturulamadı!").arg(QDir::toNativeSeparators(depo.klasor())),
                   this);
    return;
  }
  if (kart().ogrenci().currentRow() < 0 || kart().ogrenciId() == 0)
    return;
  const QString yol = ui::dialogs::openFile(this, s("Dosya Seç"), ui::dialogs::pictureFilter());
  if (yol.isEmpty())
    return;
  QString hata;
  const QString ad = depo.kopyala(yol, &hata);
  if (ad.isEmpty()) {
    ui::msg::uyari(hata, this);
    return;
  }
  fb::Dataset *ds = tablo(kDosyalar);
  try {
    grupOku(0);
    ds->append();
    ds->setValue(kDosyaAdi, ad);
    ds->post();
  } catch (const fb::Error &e) {
    if (ds->isModified())
      ds->cancel();
    depo.sil(ad); // the copy is nobody's
    ui::msg::hata(e, this);
    return;
  }
  m_eklenenler << ad;
}

void DosyaSayfasi::DosyaAc() {
  fb::Dataset *ds = tablo(kDosyalar);
  if (!veri(kDosyalar) || ds->currentRow() < 0)
    return;
  const kres::DosyaDeposu depo = kres::DosyaDeposu::ekDosyalar();
  const QString ad = ds->value(kDosyaAdi).toString();
  if (depo.var(ad))
    ui::masaustu::dosyaAc(depo.yol(ad));
}

void DosyaSayfasi::DosyaSil() {
  fb::Dataset *ds = tablo(kDosyalar);
  if (!veri(kDosyalar) || ds->currentRow() < 0)
    return;
  if (!ui::msg::silmeOnayi(this))
    return;
  const QString ad = ds->value(kDosyaAdi).toString();
  try {
    ds->remove();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  if (!ad.isEmpty())
    m_silinenler << ad;
}

QStringList DosyaSayfasi::sahipsizler(const QStringList &adlar) {
  QStringList l;
  fb::Query q(kart().transaction(),
              QStringLiteral("select count(*) from DOSYALAR where DOSYAADI = :ad"));
  for (const QString &ad : adlar) {
    q.bind(QStringLiteral("ad"), ad);
    q.exec();
    const bool var = q.next() && q.value(0).toInt() > 0;
    q.close();
    if (!var && !l.contains(ad))
      l << ad;
  }
  return l;
}

void DosyaSayfasi::kaydedildi() {
  const QStringList silinenler = std::exchange(m_silinenler, {});
  m_eklenenler.clear();
  try {
    const kres::DosyaDeposu depo = kres::DosyaDeposu::ekDosyalar();
    for (const QString &ad : sahipsizler(silinenler))
      depo.sil(ad);
  } catch (const fb::Error &e) {
    // The rows are stored; a file left behind harms nobody.
    ui::msg::hata(e, this);
  }
}

void DosyaSayfasi::geriAlindi() {
  KartSayfasi::geriAlindi();
  m_silinenler.clear(); // their rows are back
  const QStringList eklenenler = std::exchange(m_eklenenler, {});
  if (eklenenler.isEmpty())
    return;
  try {
    const kres::DosyaDeposu depo = kres::DosyaDeposu::ekDosyalar();
    for (const QString &ad : sahipsizler(eklenenler))
      depo.sil(ad);
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
}
