#include "students/kartsayfasi.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "data/smsalici.h"
#include "ui/ekranac.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/masaustu.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

KartSayfasi::KartSayfasi(kres::OgrenciKarti &kart, QString baslik)
    : m_kart(kart), m_baslik(std::move(baslik)) {
  setAccessibleName(m_baslik);
}

KartSayfasi::~KartSayfasi() {
  // The datasets go with the page, before the card's transaction.
  for (Tablo *t : std::as_const(m_tablolar)) {
    delete t->ds;
    delete t;
  }
}

fb::Dataset *KartSayfasi::tabloEkle(const QString &ad, bool tekSatir, int grup,
                                    const QString &siralama, const QString &anahtar,
                                    const QString &kosul) {
  auto *t = new Tablo;
  t->ad = ad;
  t->anahtar = anahtar;
  t->tekSatir = tekSatir;
  t->grup = grup;
  // Table names are this program's own constants, never user input.
  // Ordered by the bare key, Firebird walks the table's whole primary key
  // index and tests each entry against the student's index, so the read
  // grows with the table; "ID + 0" reads the student's rows by their index
  // and sorts those few.
  t->ds = new fb::Dataset(m_kart.transaction());
  t->ds->setSelectSql(
      QStringLiteral("select * from %1 where %2 = :oid%3 order by %4")
          .arg(ad, anahtar, kosul.isEmpty() ? QString() : QStringLiteral(" and ") + kosul,
               siralama == QLatin1String("ID") ? QStringLiteral("ID + 0") : siralama));
  t->ds->setTableName(ad);
  // List rows get their ID when added (the list may move past them, which
  // writes them); a one-row table's row gets it when first written.
  if (!tekSatir)
    t->ds->setGeneratorName(QStringLiteral("GEN_%1_ID").arg(ad));
  t->ds->onNewRow = [this, anahtar](fb::AbstractDataset &ds) {
    ds.setValue(anahtar, m_kart.ogrenciId());
  };
  m_tablolar << t;
  return t->ds;
}

void KartSayfasi::yeniKimlik(Tablo &t) {
  // A new row takes its ID when first written, so that reading a student
  // without a row costs no generator call.
  if (t.ds->value(QStringLiteral("ID")).isNull() ||
      t.ds->value(QStringLiteral("ID")).toLongLong() == 0)
    t.ds->setValue(QStringLiteral("ID"), fb::nextId(m_kart.transaction(), t.ad));
}

fb::Dataset *KartSayfasi::sorguEkle(const QString &ad, const QString &sql, int grup) {
  auto *t = new Tablo;
  t->ad = ad;
  t->grup = grup;
  t->ds = new fb::Dataset(m_kart.transaction());
  t->ds->setSelectSql(sql);
  m_tablolar << t;
  return t->ds;
}

void KartSayfasi::grubuBirak(int grup) {
  for (Tablo *t : std::as_const(m_tablolar))
    if (t->grup == grup)
      birak(*t);
}

KartSayfasi::Tablo *KartSayfasi::bul(const QString &ad) const {
  for (Tablo *t : m_tablolar)
    if (t->ad.compare(ad, Qt::CaseInsensitive) == 0)
      return t;
  return nullptr;
}

fb::Dataset *KartSayfasi::tablo(const QString &ad) const {
  Tablo *t = bul(ad);
  return t ? t->ds : nullptr;
}

void KartSayfasi::birak(Tablo &t) {
  // An edit not yet written goes, as the main page's edits go when the
  // student changes.
  if (t.ds->isModified())
    t.ds->cancel();
  t.okunan = -1;
}

void KartSayfasi::grupOku(int grup) {
  const qint64 id = m_kart.ogrenciId();
  bool okundu_ = false;
  for (Tablo *t : std::as_const(m_tablolar)) {
    if (t->grup != grup || (t->okunan == id && t->ds->isOpen()))
      continue;
    birak(*t);
    t->ds->setParam(QStringLiteral("oid"), id);
    if (t->ds->isOpen())
      t->ds->refresh();
    else
      t->ds->open();
    if (t->tekSatir && t->ds->isEmpty() && id != 0)
      t->ds->append();
    t->okunan = id;
    t->acildi = true;
    okundu_ = true;
  }
  if (okundu_)
    okundu(grup);
}

void KartSayfasi::ogrenciDegisti(qint64 ogrenciId) {
  Q_UNUSED(ogrenciId);
  for (Tablo *t : std::as_const(m_tablolar))
    birak(*t);
  // Only the page shown reads at once. Rows read once follow the current
  // student, as the report datasets do, but a hidden page reads them when
  // it is shown again or when its rows are asked for (veri), so moving down
  // the list costs the shown page's reads alone.
  if (isVisible())
    gosteriliyor();
}

void KartSayfasi::gosteriliyor() {
  for (int g : gosterilenGruplar())
    grupOku(g);
}

void KartSayfasi::hepsiniOku() {
  QList<int> gruplar;
  for (const Tablo *t : std::as_const(m_tablolar))
    if (!gruplar.contains(t->grup))
      gruplar << t->grup;
  for (int g : std::as_const(gruplar))
    grupOku(g);
}

void KartSayfasi::kaydet(qint64 ogrenciId) {
  for (Tablo *t : std::as_const(m_tablolar)) {
    if (t->okunan != ogrenciId || !t->ds->isModified())
      continue;
    if (t->ds->state() == fb::AbstractDataset::State::Insert) {
      t->ds->setValue(t->anahtar, ogrenciId);
      yeniKimlik(*t);
    }
    t->ds->post();
  }
}

void KartSayfasi::geriAlindi() {
  for (Tablo *t : std::as_const(m_tablolar))
    birak(*t);
}

fb::AbstractDataset *KartSayfasi::veri(const QString &ad) {
  Tablo *t = bul(ad);
  if (!t)
    return nullptr;
  if (t->acildi && t->okunan != m_kart.ogrenciId() && ogrenciyiIzler())
    grupOku(t->grup);
  if (t->okunan < 0 || t->okunan != m_kart.ogrenciId())
    return nullptr;
  return t->ds;
}

ui::Grid *KartSayfasi::liste(const QString &tablo, const QString &baslik, QWidget *parent,
                             QAbstractButton **yeniKayit) {
  auto *kutu = new QWidget(parent);
  auto *v = new QVBoxLayout(kutu);
  v->setContentsMargins(0, 0, 0, 0);
  auto *grid = new ui::Grid(kutu);
  grid->setCaption(baslik);
  grid->setReadOnly(false);
  grid->setAllowAppend(true);
  grid->setFilterRowVisible(false);
  grid->setColumnsFillWidth(true);
  v->addWidget(grid, 1);
  auto *h = new QHBoxLayout;
  auto *yeni = new QPushButton(s("Yeni Kayıt"), kutu);
  yeni->setAccessibleName(yeni->text());
  auto *sil = new QPushButton(s("Sil"), kutu);
  sil->setAccessibleName(baslik + QStringLiteral(" Sil"));
  h->addWidget(yeni);
  h->addWidget(sil);
  h->addStretch(1);
  v->addLayout(h);
  connect(yeni, &QPushButton::clicked, this, [this, tablo, grid] {
    yeniSatir(tablo);
    grid->view()->setFocus();
  });
  connect(sil, &QPushButton::clicked, this, [this, tablo] { satirSil(tablo); });
  if (yeniKayit)
    *yeniKayit = yeni;
  if (parent && parent->layout())
    parent->layout()->addWidget(kutu);
  return grid;
}

void KartSayfasi::yeniSatir(const QString &ad) {
  Tablo *t = bul(ad);
  if (!t || m_kart.ogrenciId() == 0)
    return;
  try {
    if (t->okunan != m_kart.ogrenciId())
      grupOku(t->grup);
    t->ds->append();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
}

void KartSayfasi::satirSil(const QString &ad) {
  Tablo *t = bul(ad);
  if (!t || t->okunan != m_kart.ogrenciId() || t->ds->currentRow() < 0)
    return;
  if (!ui::msg::silmeOnayi(this))
    return;
  try {
    // A row never written needs only to be dropped; a stored one is deleted
    // in the card's transaction ("Kaydet" commits it).
    if (t->ds->state() == fb::AbstractDataset::State::Insert)
      t->ds->cancel();
    else
      t->ds->remove();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
}

namespace kres {

void mailAc(const QString &adres) {
  ui::masaustu::adresAc(QStringLiteral("mailto:") + adres.trimmed());
}

QToolButton *mailDugmesi(ui::FieldForm *form, const QString &sutun) {
  auto *b = new QToolButton(form);
  b->setText(QStringLiteral("@"));
  b->setToolTip(s("Mail Gönder"));
  b->setAccessibleName(s("Mail Gönder"));
  b->setFocusPolicy(Qt::NoFocus);
  QObject::connect(b, &QToolButton::clicked, form, [form, sutun] {
    fb::AbstractDataset *ds = form->dataset();
    mailAc(ds && ds->currentRow() >= 0 ? ds->value(sutun).toString() : QString());
  });
  form->addBeside(sutun, b);
  return b;
}

QToolButton *smsDugmesi(QWidget *parent) {
  auto *b = new QToolButton(parent);
  b->setText(QStringLiteral("SMS"));
  // The hint of the SMS buttons is the e-mail button's one, as on the card
  // the office knows.
  b->setToolTip(s("Mail Gönder"));
  b->setAccessibleName(QStringLiteral("Sms Gönder"));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

bool kartEkraniAc(OgrenciKarti &kart, const QString &formClass, const QVariantMap &args) {
  QVariantMap a = args;
  if (!a.contains(QStringLiteral("ogrenciid")) && kart.ogrenciId() != 0 && !kart.yeniKayit())
    a.insert(QStringLiteral("ogrenciid"), kart.ogrenciId());
  return ui::ekranAc(kart.pencere(), formClass, a);
}

void smsEkraniAc(OgrenciKarti &kart, const QString &adiSoyadi, const QString &telefon) {
  SmsAlici a;
  a.adisoyadi = adiSoyadi;
  a.telefonu = telefonkarektertemizle(telefon);
  kartEkraniAc(kart, QStringLiteral("TfrmSmsGonder"),
               {{QString(kSmsAlicilari), QVariant::fromValue(SmsAliciListesi{a})}});
}

} // namespace kres
