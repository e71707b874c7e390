/*
 * Takes one payment for several notes at once and books it across them. The form edits a single
 * row held in memory, so nothing reaches the database until Kaydet copies that row into a
 * TahsilatBilgisi, has it checked and passes it to senetleriTahsilEt. The dialog's own transaction
 * serves only the list of income definitions; the booking is given the connection instead. The
 * outcome stays in m_sonuc after the dialog closes.
 */
#include "finance/tfrmtopluodeme.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/tfrmgelirgiderler.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTopluOdeme::TfrmTopluOdeme(fb::Connection &db, const QList<qint64> &senetler, int bas,
                               const QVariantMap &ogrenci, Money tutar, const QString &notlar,
                               QWidget *parent)
    : QDialog(parent), m_db(db), m_tr(db), m_senetler(senetler), m_bas(bas), m_ogrenci(ogrenci) {
  setWindowTitle(QStringLiteral("Toplu Ödeme"));
  setAccessibleName(windowTitle());
  m_veri = new fb::MemoryDataset({QStringLiteral("ISLEMSEKLI"), QStringLiteral("ISLEM"),
                                  QStringLiteral("ISLEMTARIHI"), QStringLiteral("ISLEMTUTARI"),
                                  QStringLiteral("BELGENO"), QStringLiteral("ACIKLAMA")},
                                 this);
  // The values follow the order of the field names above. The amount is wrapped with fromValue
  // because Money is not a type QVariant knows by itself; the nulls are left for the user to fill
  // in.
  m_veri->appendRow({QVariant(), QVariant(), QDate::currentDate(), QVariant::fromValue(tutar),
                     QVariant(), notlar});
  // Kaydet reads the fields without a row number, so the only row has to be the current one.
  m_veri->setCurrentRow(0);
  // Opened before the form is built, because the "İşlem" field takes this dataset as its lookup
  // list.
  m_gelir = new fb::Dataset(m_tr, this);
  m_gelir->setSelectSql(QStringLiteral("select ID, GELIRADI from GELIRTAN order by GELIRADI"));
  ui::guard(this, [this] { m_gelir->open(); });

  auto *v = new QVBoxLayout(this);
  m_form = new ui::FieldForm(this);
  using ui::FieldKind;
  m_form->setFields({
      {QStringLiteral("Ödeme Türü"),
       QStringLiteral("ISLEMSEKLI"),
       FieldKind::Choice,
       {.items = finans::tahsilatOdemeSekilleri(), .freeText = true}},
      {QStringLiteral("İşlem"),
       QStringLiteral("ISLEM"),
       FieldKind::Lookup,
       {.lookup = m_gelir, .lookupDisplay = QStringLiteral("GELIRADI")}},
      {QStringLiteral("İşlem Tarihi"), QStringLiteral("ISLEMTARIHI"), FieldKind::Date},
      {QStringLiteral("İşlem Tutarı"), QStringLiteral("ISLEMTUTARI"), FieldKind::Money},
      {QStringLiteral("Belge No"), QStringLiteral("BELGENO"), FieldKind::Text, {.maxLength = 30}},
      {QStringLiteral("Notlar"), QStringLiteral("ACIKLAMA"), FieldKind::Text, {.maxLength = 250}},
  });
  m_form->setDataset(m_veri);
  v->addWidget(m_form);
  auto *h = new QHBoxLayout;
  auto dugme = [this, h](const QString &metin, std::function<void()> yap) {
    auto *b = new QPushButton(metin, this);
    // The caption "---" would say nothing to a screen reader, so that button gets a spoken name of
    // its own.
    b->setAccessibleName(metin == QLatin1String("---") ? QStringLiteral("Gelir-Gider Tanımları")
                                                       : metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(yap));
    h->addWidget(b);
  };
  dugme(QStringLiteral("---"), [this] { IslemTanimlari(); });
  h->addStretch();
  dugme(QStringLiteral("Kaydet"), [this] { Kaydet(); });
  dugme(QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(460);
  ui::installEnterNavigation(this);
}

// Members such as m_tr are destroyed before QObject deletes its children, so the dataset would
// outlive its transaction if left to its parent. The form goes first because its lookup field
// still refers to m_gelir. m_veri uses no transaction and can wait for QObject.
TfrmTopluOdeme::~TfrmTopluOdeme() {
  delete m_form;
  delete m_gelir;
}

// The expense side is hidden, as only income definitions can be chosen here. The list is read
// again once the screen closes, so that definitions changed there can appear in the lookup.
void TfrmTopluOdeme::IslemTanimlari() {
  TFrmGelir_Giderler d(m_db, this);
  d.setGiderlerGorunur(false);
  finans::calistir(d);
  ui::guard(this, [this] { m_gelir->refresh(); });
}

// Returns false with the dialog still open when the dates or the entries are refused; nothing has
// been booked at that point.
bool TfrmTopluOdeme::Kaydet() {
  if (!ui::checkDates(this))
    return false;
  const kres::Session &s = kres::session();
  finans::TahsilatBilgisi b;
  b.odemeTuru = m_veri->value(QStringLiteral("ISLEMSEKLI")).toString();
  // Kept as a QVariant, so an entry with no choice made stays null until the check sees it.
  b.islem = m_veri->value(QStringLiteral("ISLEM"));
  b.tarih = m_veri->value(QStringLiteral("ISLEMTARIHI")).toDate();
  b.tutar = finans::para(m_veri->value(QStringLiteral("ISLEMTUTARI")));
  b.belgeNo = m_veri->value(QStringLiteral("BELGENO")).toString();
  b.notlar = m_veri->value(QStringLiteral("ACIKLAMA")).toString();
  b.ogrenciId = m_ogrenci.value(QStringLiteral("ID")).toLongLong();
  b.ogrenciAdi = finans::adSoyad(m_ogrenci.value(QStringLiteral("ADI")),
                                 m_ogrenci.value(QStringLiteral("SOYADI")));
  b.sube = s.branch;
  b.kullanici = s.userName;
  b.donem = s.term;
  // A valid m_bugun replaces the computer's date as the "today" the check works with.
  const QDate bugun = m_bugun.isValid() ? m_bugun : QDate::currentDate();
  if (const auto ret = finans::tahsilatKontrol(b, finans::KontrolTuru::Tahsilat, bugun)) {
    ui::msg::uyari(ret->mesaj(), this);
    // Puts the user on the field that the check objected to.
    m_form->focusField(ret->alan());
    return false;
  }
  return finans::komut(this, [&] {
    // The result may cover less than the amount entered: with 500 entered and 300 distributed, the
    // warning reports 300 as processed and 200 as not entered in the cash book.
    m_sonuc = finans::senetleriTahsilEt(m_db, m_senetler, m_bas, b);
    // Notes collected by another computer while this walk ran take nothing:
    // say what was booked instead of passing it off as the whole amount.
    if (m_sonuc.dagitilan < b.tutar)
      ui::msg::uyari(
          QStringLiteral("Girdiğiniz tutarın yalnız %1 TL'si taksitlere işlendi.\r"
                         "Taksitler bu arada başka bir kullanıcı tarafından "
                         "ödenmiş olabilir; kalan %2 TL kasaya işlenmedi.")
              .arg(m_sonuc.dagitilan.toString(), (b.tutar - m_sonuc.dagitilan).toString()),
          this);
    // Reached after a partial booking too, so an accepted dialog does not mean the whole amount
    // was taken; m_sonuc.dagitilan tells how much was. If the booking throws, this line is
    // skipped.
    accept();
  });
}
