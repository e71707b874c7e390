/*
 * Keeps files on disk in step with the rows of a dataset whose transaction belongs to the owner.
 * Adding copies the file first and then posts a row; deleting removes just the row. Both note the
 * stored name in a list. The owner's report after the transaction, kaydedildi() or geriAlindi(),
 * drops one list and checks the other against the table before files are deleted; until it comes,
 * the noted files stay on disk.
 */
#include "ui/dosyapaneli.h"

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

namespace ui {

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

const QString kDosyaAdi = QStringLiteral("DOSYAADI");

} // namespace

DosyaPaneli::DosyaPaneli(QString referans, QWidget *parent)
    : QWidget(parent), m_referans(std::move(referans)), m_filtre(dialogs::pictureFilter()) {
  auto *h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  auto *kutu = new QGroupBox(s("Dosyalar"), this);
  kutu->setAccessibleName(kutu->title());
  auto *v = new QVBoxLayout(kutu);
  m_liste = new Grid(kutu);
  m_liste->setCaption(s("Dosyalar"));
  m_liste->setReadOnly(true);
  m_liste->setFilterRowVisible(false);
  m_liste->setColumnsFillWidth(true);
  m_liste->setColumns(
      {{s("Tarih"), QStringLiteral("TARIH"), ColumnFormat::Date}, {s("Dosya Adı"), kDosyaAdi}});
  connect(m_liste, &Grid::rowDoubleClicked, this, [this](int) { DosyaAc(); });
  v->addWidget(m_liste);
  h->addWidget(kutu, 1);
  auto *dugmeler = new QVBoxLayout;
  auto dugme = [this, dugmeler](const QString &metin, void (DosyaPaneli::*yap)()) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    dugmeler->addWidget(b);
    connect(b, &QPushButton::clicked, this, yap);
  };
  dugme(s("Dosya Ekle"), &DosyaPaneli::DosyaEkle);
  dugme(s("Dosya Aç"), &DosyaPaneli::DosyaAc);
  dugme(s("Dosya Sil"), &DosyaPaneli::DosyaSil);
  dugmeler->addStretch(1);
  h->addLayout(dugmeler);
}

void DosyaPaneli::setDataset(fb::Dataset *ds) {
  m_ds = ds;
  // The owner's ID is asked for when a row is added, not here, so sahip may be set or change its
  // answer later.
  m_ds->onNewRow = [this](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("REFERANS"), m_referans);
    d.setValue(QStringLiteral("REFERANS_ID"), sahip ? sahip() : 0);
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
  };
  m_liste->setDataset(ds);
}

bool DosyaPaneli::satirVar() const {
  return m_ds && m_ds->isOpen() && m_ds->currentRow() >= 0;
}

void DosyaPaneli::DosyaEkle() {
  const kres::DosyaDeposu depo = kres::DosyaDeposu::ekDosyalar();
  // Comes before the owner test, so a store that cannot be created is reported even while nothing
  // can be attached.
  if (!QDir().mkpath(depo.klasor())) {
    msg::uyari(s("\"%1\" klasörü oluşturulamadı!").arg(QDir::toNativeSeparators(depo.klasor())),
               this);
    return;
  }
  if (!m_ds || !sahip || sahip() == 0)
    return;
  const QString yol = dialogs::openFile(this, s("Dosya Seç"), m_filtre);
  if (yol.isEmpty())
    return;
  QString hata;
  // The row gets the name given by the store, not the one picked. An empty name means the copy
  // failed, with the reason in hata.
  const QString ad = depo.kopyala(yol, &hata);
  if (ad.isEmpty()) {
    msg::uyari(hata, this);
    return;
  }
  try {
    // Inside the try block, so that a database error while reading the owner's rows also removes
    // the copy made above.
    if (hazirla)
      hazirla();
    m_ds->append();
    m_ds->setValue(kDosyaAdi, ad);
    m_ds->post();
  } catch (const fb::Error &e) {
    // The error may come before there is a new row, so the edit is cancelled only when one is
    // pending.
    if (m_ds->isModified())
      m_ds->cancel();
    depo.sil(ad); // the copy is nobody's
    msg::hata(e, this);
    return;
  }
  m_eklenenler << ad;
}

void DosyaPaneli::DosyaAc() {
  if (!satirVar())
    return;
  const kres::DosyaDeposu depo = kres::DosyaDeposu::ekDosyalar();
  const QString ad = m_ds->value(kDosyaAdi).toString();
  if (depo.var(ad))
    masaustu::dosyaAc(depo.yol(ad));
}

void DosyaPaneli::DosyaSil() {
  if (!satirVar())
    return;
  if (!msg::silmeOnayi(this))
    return;
  // Read before remove(), after which this row is no longer the current one.
  const QString ad = m_ds->value(kDosyaAdi).toString();
  try {
    m_ds->remove();
  } catch (const fb::Error &e) {
    msg::hata(e, this);
    return;
  }
  if (!ad.isEmpty())
    m_silinenler << ad;
}

QStringList DosyaPaneli::sahipsizler(const QStringList &adlar) const {
  QStringList l;
  fb::Query q(m_ds->transaction(),
              QStringLiteral("select count(*) from DOSYALAR where DOSYAADI = :ad"));
  // One query is bound anew for each name and closed before the next. A name given twice comes
  // back once.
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

void DosyaPaneli::sahipsizleriSil(const QStringList &adlar) {
  if (adlar.isEmpty() || !m_ds)
    return;
  try {
    const kres::DosyaDeposu depo = kres::DosyaDeposu::ekDosyalar();
    for (const QString &ad : sahipsizler(adlar))
      depo.sil(ad);
  } catch (const fb::Error &e) {
    // The rows are as they should be; a file left behind harms nobody.
    msg::hata(e, this);
  }
}

void DosyaPaneli::kaydedildi() {
  // The new rows are committed and keep their files. A file added and deleted within one
  // transaction stands in both lists, so it is checked after a commit as well as after a rollback.
  m_eklenenler.clear();
  // The list is emptied before the check runs, so an error there leaves no names for the next
  // commit to take up.
  sahipsizleriSil(std::exchange(m_silinenler, {}));
}

void DosyaPaneli::geriAlindi() {
  m_silinenler.clear(); // their rows are back
  sahipsizleriSil(std::exchange(m_eklenenler, {}));
}

} // namespace ui
