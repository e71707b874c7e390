/*
 * Edits a single row of KASA, new or already booked, inside a transaction that belongs to the
 * dialog. The constructor opens or appends the row, presets it by opening mode and only then
 * builds the widgets, because several of them take their state from the row. The income or expense
 * choice decides which definition table feeds the "İşlem" lookup. Both ways of saving validate
 * first, fill an empty note text, write to the instalment notes ahead of the cash row, and commit
 * or roll back everything together.
 */
#include "finance/tfrmkasagir.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "data/ogrencikarti.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "finance/tahsilat.h"
#include "finance/tfrmgelirgiderler.h"
#include "finance/tfrmsozlesmeler.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using finans::para;

namespace {

// The current row's ID of a page's dataset on the open card.
std::optional<qint64> kartSecimi(const QString &tablo) {
  kres::OgrenciKarti *kart = kres::acikOgrenciKarti();
  if (!kart)
    return std::nullopt;
  fb::AbstractDataset *ds = kart->sayfaVerisi(tablo);
  // A negative current row means the page has nothing selected; together with a missing card or
  // page it yields nullopt, so callers need a single test.
  if (!ds || ds->currentRow() < 0)
    return std::nullopt;
  return ds->value(QStringLiteral("ID")).toLongLong();
}

// The contract page of the open card, when it is the page shown.
TfrmSozlesmeler *gosterilenSozlesmeSayfasi() {
  kres::OgrenciKarti *kart = kres::acikOgrenciKarti();
  if (!kart || !kart->pencere())
    return nullptr;
  auto *sayfa = kart->pencere()->findChild<TfrmSozlesmeler *>();
  // A page that exists but is hidden behind another one counts as not shown, so its selected note
  // is not picked up by accident.
  return sayfa && sayfa->isVisible() ? sayfa : nullptr;
}

// Down payments are deliberately outside this test: they belong to a contract and have no note to
// raise, which is why tutarSaltOkunur checks for them separately.
bool senetTahsilati(const QString &tur) {
  return tur == finans::sozlesmeSenetTahsilati() || tur == finans::etkinlikSenetTahsilati();
}

} // namespace

// The row has to be loaded before any widget is made: the checked radio button, the lookup list
// and the read-only state of the amount are all derived from its values.
TfrmKasaGir::TfrmKasaGir(fb::Connection &db, Acilis acilis, qint64 id, const QVariantMap &ogrenci,
                         QWidget *parent)
    : QDialog(parent), m_db(db), m_tr(db), m_acilis(acilis) {
  setWindowTitle(QStringLiteral("Kasa İşlemleri"));
  setAccessibleName(windowTitle());
  // Kept in a public member, so the source of the selected note can be replaced after
  // construction. A kind other than the two note collections gives nullopt, and Kaydet then makes
  // no comparison.
  kartSenedi = [](const QString &tur) -> std::optional<qint64> {
    if (tur == finans::sozlesmeSenetTahsilati())
      return kartSecimi(QStringLiteral("SENETLER"));
    if (tur == finans::etkinlikSenetTahsilati())
      return kartSecimi(QStringLiteral("ETKINLIKSENETLERI"));
    return std::nullopt;
  };

  m_kasa = new fb::Dataset(m_tr, this);
  m_kasa->setSelectSql(QStringLiteral("select * from KASA where ID = :id"));
  m_kasa->setGeneratorName(QStringLiteral("GEN_KASA_ID"));
  // Has to be set before append() below, so that a new row starts with the session's user, branch
  // and term.
  m_kasa->onNewRow = [](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    tblKasaNewRecord(d, s.userName, s.branch, s.term);
  };
  m_islemler = new fb::Dataset(m_tr, this);

  ui::guard(this, [&] {
    // A new row opens the query as well, with ID 0, and is appended to that result; only Incele
    // asks for the row it was given.
    m_kasa->setParam(QStringLiteral("id"), acilis == Acilis::Incele ? id : qint64(0));
    m_kasa->open();
    // Leaves just the lambda: an examined row keeps its stored values, and the widgets below are
    // still built.
    if (acilis == Acilis::Incele)
      return;
    m_kasa->append();
    const QDate bugun = QDate::currentDate();
    m_kasa->setValue(QStringLiteral("ISLEMTARIHI"), bugun);
    switch (acilis) {
    case Acilis::Tahsilat:
      m_kasa->setValue(QStringLiteral("ISLEMTURU"), finans::gelir);
      m_kasa->setValue(QStringLiteral("REFERANSTURU"), finans::kasaTahsilat());
      break;
    case Acilis::Odeme:
      m_kasa->setValue(QStringLiteral("ISLEMTURU"), finans::gider);
      m_kasa->setValue(QStringLiteral("REFERANSTURU"), finans::kasaOdeme());
      break;
    case Acilis::EtkinlikOdemesi: {
      m_kasa->setValue(QStringLiteral("ISLEMTURU"), finans::gelir);
      m_kasa->setValue(QStringLiteral("REFERANSTURU"), finans::etkinlikSenetTahsilati());
      m_kasa->setValue(QStringLiteral("REFERANSID"), id);
      m_kasa->setValue(QStringLiteral("OGRENCIID"), ogrenci.value(QStringLiteral("ID")));
      m_kasa->setValue(QStringLiteral("OGRENCIADI"),
                       finans::adSoyad(ogrenci.value(QStringLiteral("ADI")),
                                       ogrenci.value(QStringLiteral("SOYADI"))));
      // The suggested amount is what remains on the note: 500 due with 200 already collected gives
      // 300. When the note is not found, the amount is left unset.
      fb::Query q(m_tr, QStringLiteral("select VADEMIKTARI, ODEMEMIKTARI from SENETLER"
                                       " where ID = :id"));
      q.bind(QStringLiteral("id"), id);
      q.exec();
      if (q.next())
        m_kasa->setValue(QStringLiteral("ISLEMTUTARI"),
                         QVariant::fromValue(para(q.value(0)) - para(q.value(1))));
      q.close();
      break;
    }
    // Not reached, since Incele has returned above; it keeps the switch complete over the enum.
    case Acilis::Incele:
      break;
    }
  });

  auto *v = new QVBoxLayout(this);
  auto *turSatiri = new QHBoxLayout;
  turSatiri->addWidget(new QLabel(QStringLiteral("İşlem Türü"), this));
  m_gelir = new QRadioButton(QStringLiteral("Gelir"), this);
  m_gider = new QRadioButton(QStringLiteral("Gider"), this);
  auto *grup = new QButtonGroup(this);
  for (QRadioButton *r : {m_gelir, m_gider}) {
    r->setAccessibleName(r->text());
    grup->addButton(r);
    turSatiri->addWidget(r);
  }
  turSatiri->addStretch();
  v->addLayout(turSatiri);
  (m_kasa->value(QStringLiteral("ISLEMTURU")).toInt() == finans::gider ? m_gider : m_gelir)
      ->setChecked(true);
  // clicked is emitted for user actions and not by setChecked, so setIslemTuru can move the
  // selection itself without being called again.
  connect(m_gelir, &QRadioButton::clicked, this, [this] { setIslemTuru(finans::gelir); });
  connect(m_gider, &QRadioButton::clicked, this, [this] { setIslemTuru(finans::gider); });
  // Fills m_islemler before the form below takes it as the source of the "İşlem" lookup.
  islemleriOku();

  m_form = new ui::FieldForm(this);
  using ui::FieldKind;
  // The read-only flag of the amount is worked out once, here, from the row's REFERANSTURU. Code
  // that changes that field later would not lock or unlock the editor.
  m_form->setFields({
      {QStringLiteral("İşlem Şekli"),
       QStringLiteral("ISLEMSEKLI"),
       FieldKind::Choice,
       {.items = finans::odemeSekilleri(), .freeText = true}},
      {QStringLiteral("İşlem"),
       QStringLiteral("ISLEM"),
       FieldKind::Lookup,
       {.lookup = m_islemler, .lookupDisplay = QStringLiteral("ADI")}},
      {QStringLiteral("İşlem Tarihi"), QStringLiteral("ISLEMTARIHI"), FieldKind::Date},
      {QStringLiteral("İşlem Tutarı"),
       QStringLiteral("ISLEMTUTARI"),
       FieldKind::Money,
       {.readOnly = tutarSaltOkunur()}},
      {QStringLiteral("Belge No"), QStringLiteral("BELGENO"), FieldKind::Text, {.maxLength = 30}},
      {QStringLiteral("Öğrenci Adı"),
       QStringLiteral("OGRENCIADI"),
       FieldKind::Text,
       {.maxLength = 130}},
      {QStringLiteral("Notlar"), QStringLiteral("ACIKLAMA"), FieldKind::Text, {.maxLength = 250}},
  });
  m_form->setDataset(m_kasa);
  v->addWidget(m_form);
  // The ellipsis button sits beside "Öğrenci Adı".
  if (m_form->editor(QStringLiteral("OGRENCIADI"))) {
    auto *ogrenciSec = new QPushButton(QStringLiteral("..."), this);
    ogrenciSec->setAccessibleName(QStringLiteral("Öğrenci Seç"));
    ogrenciSec->setObjectName(QStringLiteral("Öğrenci Seç"));
    // Push buttons in a dialog are auto-default, so without this Enter could trigger the button
    // while the user is moving between fields.
    ogrenciSec->setAutoDefault(false);
    ogrenciSec->setFixedWidth(32);
    connect(ogrenciSec, &QPushButton::clicked, this, [this] { OgrenciSec(); });
    m_form->addBeside(QStringLiteral("OGRENCIADI"), ogrenciSec);
  }

  auto *h = new QHBoxLayout;
  // The caption and the name are separate because a caption such as "---" says nothing to a screen
  // reader or to a lookup by object name.
  auto dugme = [this, h](const QString &metin, const QString &ad, std::function<void()> yap) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(ad);
    b->setObjectName(ad);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(yap));
    h->addWidget(b);
  };
  dugme(QStringLiteral("---"), QStringLiteral("Gelir-Gider Tanımları"),
        [this] { IslemTanimlari(); });
  h->addStretch();
  dugme(QStringLiteral("Kaydet"), QStringLiteral("Kaydet"), [this] { Kaydet(); });
  dugme(QStringLiteral("Taksitlere Dağıt"), QStringLiteral("Taksitlere Dağıt"),
        [this] { TaksitlereDagit(); });
  dugme(QStringLiteral("Kapat"), QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(520);
  ui::installEnterNavigation(this);
}

TfrmKasaGir::~TfrmKasaGir() {
  // The form goes before the datasets it shows, and the datasets before m_tr. Left to Qt's
  // parent-child cleanup they would be destroyed in the base class destructor, after the member
  // m_tr is already gone.
  delete m_form;
  delete m_kasa;
  delete m_islemler;
}

bool TfrmKasaGir::tutarSaltOkunur() const {
  // A collection's amount belongs to its note (and a down payment to its
  // contract): an examined row keeps it.
  if (m_acilis != Acilis::Incele)
    return false;
  const QString tur = m_kasa->value(QStringLiteral("REFERANSTURU")).toString();
  return tur == finans::sozlesmePesinati() || senetTahsilati(tur);
}

void TfrmKasaGir::islemleriOku() {
  ui::guard(this, [this] {
    const bool gider = m_kasa->value(QStringLiteral("ISLEMTURU")).toInt() == finans::gider;
    // Both queries name their text column ADI, so the form's lookup works with either table. A
    // value other than gider reads the income kinds.
    m_islemler->setSelectSql(
        gider ? QStringLiteral("select ID, GIDERLER as ADI from GIDERTAN order by GIDERLER")
              : QStringLiteral("select ID, GELIRADI as ADI from GELIRTAN order by GELIRADI"));
    m_islemler->open();
  });
}

void TfrmKasaGir::setIslemTuru(int tur) {
  // Clicking the button that is already selected must not wipe the chosen "İşlem".
  if (m_kasa->value(QStringLiteral("ISLEMTURU")).toInt() == tur)
    return;
  ui::guard(this, [&] {
    m_kasa->setValue(QStringLiteral("ISLEMTURU"), tur);
    // The stored ID points into the table of the former kind; the same number in the other table
    // would name an unrelated entry, so the choice is cleared.
    m_kasa->setValue(QStringLiteral("ISLEM"), QVariant());
  });
  (tur == finans::gider ? m_gider : m_gelir)->setChecked(true);
  islemleriOku();
}

void TfrmKasaGir::IslemTanimlari() {
  TFrmGelir_Giderler d(m_db, this);
  finans::calistir(d);
  // Read again however the definitions dialog was closed, as entries may have changed while it was
  // open.
  islemleriOku();
}

void TfrmKasaGir::OgrenciSec() {
  const std::optional<QVariantMap> secilen = finans::ogrenciSec(this);
  if (!secilen)
    return;
  const QVariantMap &o = *secilen;
  ui::guard(this, [&] {
    // ID and name are set as a pair; a cancelled selection has returned above and leaves both
    // untouched.
    m_kasa->setValue(QStringLiteral("OGRENCIID"), o.value(QStringLiteral("ID")));
    m_kasa->setValue(
        QStringLiteral("OGRENCIADI"),
        finans::adSoyad(o.value(QStringLiteral("ADI")), o.value(QStringLiteral("SOYADI"))));
  });
}

// Copies the row's values into a plain structure and lets tahsilatKontrol judge them by the rule
// set that tur selects. On a refusal the user sees the message, the focus moves to the field
// concerned and false stops the caller before it writes.
bool TfrmKasaGir::kontrol(int tur) {
  finans::TahsilatBilgisi b;
  b.odemeTuru = m_kasa->value(QStringLiteral("ISLEMSEKLI")).toString();
  b.islem = m_kasa->value(QStringLiteral("ISLEM"));
  b.tarih = m_kasa->value(QStringLiteral("ISLEMTARIHI")).toDate();
  b.tutar = para(m_kasa->value(QStringLiteral("ISLEMTUTARI")));
  // A day given through setBugun replaces the system date, which makes the date rules repeatable.
  const QDate bugun = m_bugun.isValid() ? m_bugun : QDate::currentDate();
  if (const auto ret = finans::tahsilatKontrol(b, finans::KontrolTuru(tur), bugun)) {
    ui::msg::bilgi(ret->mesaj(), this);
    m_form->focusField(ret->alan());
    return false;
  }
  return true;
}

void TfrmKasaGir::aciklamayiDoldur(bool vadeli) {
  // Text that is already there is never overwritten, neither the user's nor that of an examined
  // row.
  if (!m_kasa->value(QStringLiteral("ACIKLAMA")).toString().isEmpty())
    return;
  QString metin = m_kasa->value(QStringLiteral("OGRENCIADI")).toString();
  // Adds "-Vade:" and the due date of the note selected on the visible contract page.
  // TaksitlereDagit passes false, since a payment spread over several notes has no single due
  // date.
  if (vadeli) {
    if (TfrmSozlesmeler *sayfa = gosterilenSozlesmeSayfasi();
        sayfa && sayfa->tblSenetler()->currentRow() >= 0) {
      const QDate vade = sayfa->tblSenetler()->value(QStringLiteral("VADETARIHI")).toDate();
      metin += QStringLiteral("-Vade:") + vade.toString(QStringLiteral("dd.MM.yyyy"));
    }
  }
  // With no student name and no due date the field becomes null instead of an empty string.
  m_kasa->setValue(QStringLiteral("ACIKLAMA"), metin.isEmpty() ? QVariant() : QVariant(metin));
}

bool TfrmKasaGir::Kaydet() {
  if (!ui::checkDates(this))
    return false;
  if (!kontrol(int(finans::KontrolTuru::KasaGir)))
    return false;
  return finans::komut(this, [this] {
    aciklamayiDoldur(true);
    const bool yeni = m_kasa->state() == fb::AbstractDataset::State::Insert;
    const QString tur = m_kasa->value(QStringLiteral("REFERANSTURU")).toString();
    // Only a row being inserted raises its note. An examined collection was entered earlier, and
    // adding its amount on each save would count it twice. The student card must also be open.
    const bool senedeIsle = yeni && kres::acikOgrenciKarti() && senetTahsilati(tur);
    const qint64 senet = m_kasa->value(QStringLiteral("REFERANSID")).toLongLong();
    if (senedeIsle) {
      // A row that names another note than the card's is refused before
      // anything is written.
      const std::optional<qint64> beklenen = kartSenedi ? kartSenedi(tur) : std::nullopt;
      // When the card offers no note there is nothing to compare, and saving goes on with the
      // row's own REFERANSID.
      if (beklenen && *beklenen != senet)
        throw finans::Ret(QStringLiteral("Hata Oluştu!\rKasa Referansid ile Senet ID Eşit Değil"));
    }
    try {
      // The note first: a failing row then leaves the dialog as it was.
      if (senedeIsle)
        finans::senedeTahsilatEkle(m_tr, senet,
                                   m_kasa->value(QStringLiteral("ISLEMTARIHI")).toDate(),
                                   para(m_kasa->value(QStringLiteral("ISLEMTUTARI"))));
      m_kasa->post();
      // One commit covers the note and the cash row, so neither can be stored without the other.
      m_tr.commitRetaining();
    } catch (...) {
      // Takes back the note's increase when the cash row fails. The retaining form keeps the
      // transaction usable, so the user can correct the entry and save again; the rethrow hands
      // the error to komut.
      m_tr.rollbackRetaining();
      throw;
    }
    accept();
  });
}

bool TfrmKasaGir::TaksitlereDagit() {
  if (!kontrol(int(finans::KontrolTuru::Dagit)))
    return false;
  return finans::komut(this, [this] {
    aciklamayiDoldur(false);
    const bool yeni = m_kasa->state() == fb::AbstractDataset::State::Insert;
    const QString tur = m_kasa->value(QStringLiteral("REFERANSTURU")).toString();
    TfrmSozlesmeler *sayfa = nullptr;
    // Unlike the due date text, the distribution does not need the contract page to be visible,
    // only to exist in the card's window.
    if (yeni && tur == finans::sozlesmeSenetTahsilati() && kres::acikOgrenciKarti() &&
        kres::acikOgrenciKarti()->pencere())
      sayfa = kres::acikOgrenciKarti()->pencere()->findChild<TfrmSozlesmeler *>();
    try {
      // Without a selected note the distribution is skipped and the cash row is saved alone.
      if (sayfa && sayfa->tblSenetler()->isOpen() && sayfa->tblSenetler()->currentRow() >= 0) {
        QList<qint64> senetler;
        fb::Dataset *ds = sayfa->tblSenetler();
        // Every row is collected in dataset order, so currentRow() is also the index into the
        // list: with the third note selected, index 2 is passed. Leaving a row out would shift
        // that position.
        for (int r = 0; r < ds->rowCount(); ++r)
          senetler << ds->value(r, QStringLiteral("ID")).toLongLong();
        finans::senetlereDagit(m_tr, senetler, ds->currentRow(),
                               para(m_kasa->value(QStringLiteral("ISLEMTUTARI"))),
                               m_kasa->value(QStringLiteral("ISLEMTARIHI")).toDate());
      }
      // Posted after the notes, as in Kaydet, so a failure on either side undoes both.
      m_kasa->post();
      m_tr.commitRetaining();
    } catch (...) {
      m_tr.rollbackRetaining();
      throw;
    }
    accept();
  });
}
