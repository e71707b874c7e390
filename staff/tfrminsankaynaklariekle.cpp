/*
 * Edits the applicant that is current in the caller's dataset, and the files attached to it,
 * inside that dataset's own transaction. The fields are bound to the caller's row; the file rows
 * sit in a second dataset that is opened when the page "Dosya" or the panel first needs it. Kaydet
 * posts and commits both together, while the other ways out pass through done or the destructor
 * into geriAl, which cancels and rolls back. m_kaydedildi records that one of these two ends has
 * been reached.
 */
#include "staff/tfrminsankaynaklariekle.h"

#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/transaction.h"
#include "finance/raporortak.h"
#include "staff/personelkurallari.h"
#include "ui/dosyapaneli.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// The values are tab indexes, so they must follow the order of the addTab calls.
enum Sayfa { GenelBilgi, Dosya };

} // namespace

TfrmInsanKaynaklariEkle::TfrmInsanKaynaklariEkle(fb::Dataset &basvuru, QWidget *parent)
    : QDialog(parent), m_basvuru(basvuru) {
  setWindowTitle(s("İnsan Kaynakları Formu"));
  setAccessibleName(windowTitle());
  m_dosyalar = new fb::Dataset(m_basvuru.transaction(), this);
  // ID + 0 is an expression, so Firebird cannot use an index on ID for the sort and stays free to
  // choose one for the where clause.
  m_dosyalar->setSelectSql(QStringLiteral("select * from DOSYALAR where REFERANS = :ref and"
                                          " REFERANS_ID = :id order by ID + 0"));
  m_dosyalar->setParam(QStringLiteral("ref"), personel::basvuruDosyasi());

  auto *v = new QVBoxLayout(this);
  m_sayfalar = new QTabWidget(this);
  v->addWidget(m_sayfalar, 1);
  m_form = new ui::FieldForm;
  m_form->setColumns(2);
  using ui::FieldKind;
  m_form->setFields({
      {s("Adı"), QStringLiteral("ADI")},
      {s("Soyadı"), QStringLiteral("SOYADI")},
      {s("Doğum Tarihi"), QStringLiteral("DOGUMTARIHI"), FieldKind::Date},
      {s("Doğum Yeri"), QStringLiteral("DOGUMYERI")},
      {s("Medeni Hali"),
       QStringLiteral("MEDENIHALI"),
       FieldKind::Choice,
       {.items = {s("Bekar"), s("Evli")}, .freeText = true}},
      {s("Ev Telefonu"), QStringLiteral("EVTEL")},
      {s("Cep Telefonu"), QStringLiteral("CEPTEL")},
      {s("E-Mail Adresi"), QStringLiteral("EMAILADRESI")},
      {s("Referansları"), QStringLiteral("REFERANSLARINIZ")},
      {s("Bildiği Yabancı Diller"), QStringLiteral("YABANCIDIL")},
      {s("İlgilendiği Bölüm"), QStringLiteral("ILGILENDIGIBOLUM")},
      {s("Talep Ettiği Maaş"), QStringLiteral("ISTEDIGIMAAS"), FieldKind::Money},
      {s("Adresi"), QStringLiteral("ADRESI"), FieldKind::Memo, {.wide = true}},
      {s("İş Tecrübeleri"), QStringLiteral("ISTECRUBELERINIZ"), FieldKind::Memo, {.wide = true}},
      {s("Kısa Özgeçmişi"), QStringLiteral("KISAOZGECMIS"), FieldKind::Memo, {.wide = true}},
      {s("Notlar"), QStringLiteral("ACIKLAMA"), FieldKind::Memo, {.wide = true}},
  });
  m_form->setDataset(&m_basvuru);
  m_sayfalar->addTab(m_form, s("Genel Bilgi"));
  m_dosya = new ui::DosyaPaneli(personel::basvuruDosyasi());
  m_dosya->setDosyaFiltresi(s("Tüm Dosyalar (*)"));
  m_dosya->setDataset(m_dosyalar);
  m_dosya->sahip = [this] {
    return m_basvuru.currentRow() >= 0 ? m_basvuru.value(QStringLiteral("ID")).toLongLong() : 0;
  };
  // An open dataset is left alone, because dosyalariOku would close it and start the list again.
  m_dosya->hazirla = [this] {
    if (!m_dosyalar->isOpen())
      dosyalariOku();
  };
  m_sayfalar->addTab(m_dosya, s("Dosya"));
  connect(m_sayfalar, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == Dosya)
      dosyalariOku();
  });
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(820, 640);
  ui::installEnterNavigation(m_form);
}

// geriAl comes first because it still talks to the panel. The pages then go before the dataset
// they show; QObject would delete the children in order of creation, the dataset first.
TfrmInsanKaynaklariEkle::~TfrmInsanKaynaklariEkle() {
  geriAl();
  delete m_sayfalar;
  delete m_dosyalar;
}

void TfrmInsanKaynaklariEkle::dosyalariOku() {
  ui::guard(this, [this] {
    m_dosyalar->close();
    m_dosyalar->setParam(QStringLiteral("id"), m_dosya->sahip());
    m_dosyalar->open();
  });
}

bool TfrmInsanKaynaklariEkle::Kaydet() {
  if (m_basvuru.currentRow() < 0 || !ui::checkDates(this))
    return false;
  const bool tamam = ui::guard(this, [this] {
    if (m_basvuru.isModified())
      m_basvuru.post();
    // Only posted changes belong to the transaction, hence the post before it. If either throws,
    // the panel is not told of a save and the form stays open.
    m_basvuru.transaction().commitRetaining();
    m_dosya->kaydedildi();
  });
  if (!tamam)
    return false;
  // Must be set before accept, which runs done and so geriAl; otherwise the panel would be told of
  // a rollback after a successful save.
  m_kaydedildi = true;
  accept();
  return true;
}

void TfrmInsanKaynaklariEkle::geriAl() {
  if (m_kaydedildi)
    return;
  // Nothing of this form stays pending: the row's edits and the file rows
  // added since it opened are dropped.
  m_kaydedildi = true;
  if (m_basvuru.isModified())
    m_basvuru.cancel();
  try {
    m_basvuru.transaction().rollbackRetaining();
  } catch (const fb::Error &) {
    // Nothing was pending.
  }
  m_dosya->geriAlindi();
}

// accept, reject and the window's close button all end here, so none of them can leave changes
// pending.
void TfrmInsanKaynaklariEkle::done(int r) {
  geriAl();
  QDialog::done(r);
}
