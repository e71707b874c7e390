/*
 * Books a payment to a staff member as an expense row in KASA, or reopens such a row. The staff
 * member is held in REFERANSID and chosen in a combo box outside the form, while the other fields
 * are bound through the form to the same row. The constructor settles who is paid before it loads
 * the staff list, since the list depends on it. Kaydet checks the values one by one, fills a blank
 * note text, then posts and commits in the dialog's own transaction.
 */
#include "finance/tfrmpersonelodemeekle.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/helpers.h"
#include "data/money.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "finance/tfrmgelirgiderler.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPersonelOdemeEkle::TfrmPersonelOdemeEkle(fb::Connection &db, int personelId, qint64 kasaId,
                                             QWidget *parent)
    : QDialog(parent), m_db(db), m_tr(db) {
  setWindowTitle(QStringLiteral("Personel Ödeme Ekranı"));
  setAccessibleName(windowTitle());
  m_kasa = new fb::Dataset(m_tr, this);
  // The kind is part of the condition, so the ID of a cash row that is not a staff payment finds
  // nothing and m_bulundu becomes false.
  m_kasa->setSelectSql(QStringLiteral("select * from KASA where ID = :id and REFERANSTURU = :tur"));
  m_kasa->setGeneratorName(QStringLiteral("GEN_KASA_ID"));
  m_kasa->onNewRow = [](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    tblKasaNewRecord(d, s.userName, s.branch, s.term);
  };
  m_islemler = new fb::Dataset(m_tr, this);
  m_personeller = new fb::Dataset(m_tr, this);
  // The extra test on ID keeps the paid person in the list even when that person belongs to
  // another branch; otherwise the combo box could not show the name.
  m_personeller->setSelectSql(QStringLiteral(
      "select ID, ADISOYADI from PERSONEL where SUBENO = :sube or ID = :id order by ADISOYADI"));
  m_personeller->setParam(QStringLiteral("sube"), kres::session().branch);

  ui::guard(this, [&] {
    m_kasa->setParam(QStringLiteral("id"), kasaId);
    m_kasa->setParam(QStringLiteral("tur"), finans::personelOdemesi());
    m_kasa->open();
    if (kasaId) {
      m_bulundu = m_kasa->rowCount() > 0;
      // Replaces the constructor's argument with the person stored in the row. The staff query and
      // the combo box below use this value, so it must be set before m_personeller is opened.
      personelId = m_kasa->value(QStringLiteral("REFERANSID")).toInt();
    } else {
      m_kasa->append();
      m_kasa->setValue(QStringLiteral("ISLEMTURU"), finans::gider);
      m_kasa->setValue(QStringLiteral("REFERANSTURU"), finans::personelOdemesi());
      m_kasa->setValue(QStringLiteral("ISLEMSEKLI"), QStringLiteral("Nakit"));
      m_kasa->setValue(QStringLiteral("ISLEMTARIHI"), QDate::currentDate());
      // Without a given person REFERANSID is left unset until one is picked, and Kaydet refuses
      // the row until then.
      if (personelId)
        m_kasa->setValue(QStringLiteral("REFERANSID"), personelId);
    }
    m_personeller->setParam(QStringLiteral("id"), personelId);
    m_personeller->open();
  });
  islemleriOku();

  auto *v = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  m_personel = new ui::LookupCombo(this);
  m_personel->setAccessibleName(QStringLiteral("Personel"));
  m_personel->setModel(m_personeller);
  // A field that is not found, for instance when the query could not be opened, would give a
  // negative column; 0 is used in that case.
  m_personel->setModelColumn(std::max(0, m_personeller->fieldIndex(QStringLiteral("ADISOYADI"))));
  m_personel->setMinimumWidth(260);
  setPersonel(personelId);
  // A payment opened for a staff member stays with that staff member.
  m_personel->setEnabled(personelId == 0);
  // activated reacts to the user's choice only, so the setCurrentIndex call in setPersonel does
  // not write through this path. A negative index clears the reference.
  connect(m_personel, &QComboBox::activated, this, [this](int satir) {
    ui::guard(this, [&] {
      m_kasa->setValue(QStringLiteral("REFERANSID"),
                       satir < 0 ? QVariant() : m_personeller->value(satir, QStringLiteral("ID")));
    });
  });
  f->addRow(QStringLiteral("Personel"), m_personel);
  v->addLayout(f);

  m_form = new ui::FieldForm(this);
  using ui::FieldKind;
  m_form->setFields({
      {QStringLiteral("İşlem Şekli"),
       QStringLiteral("ISLEMSEKLI"),
       FieldKind::Choice,
       {.required = true, .items = finans::odemeSekilleri()}},
      {QStringLiteral("İşlem"),
       QStringLiteral("ISLEM"),
       FieldKind::Lookup,
       {.required = true, .lookup = m_islemler, .lookupDisplay = QStringLiteral("GIDERLER")}},
      {QStringLiteral("İşlem Tarihi"),
       QStringLiteral("ISLEMTARIHI"),
       FieldKind::Date,
       {.required = true}},
      {QStringLiteral("İşlem Tutarı"),
       QStringLiteral("ISLEMTUTARI"),
       FieldKind::Money,
       {.required = true}},
      {QStringLiteral("Belge No"), QStringLiteral("BELGENO"), FieldKind::Text, {.maxLength = 30}},
      {QStringLiteral("Notlar"), QStringLiteral("ACIKLAMA"), FieldKind::Memo, {.maxLength = 250}},
  });
  m_form->setDataset(m_kasa);
  v->addWidget(m_form);
  auto *h = new QHBoxLayout;
  auto *tanim = finans::raporDugmesi(this, h, QStringLiteral("---"), [this] { IslemTanimlari(); });
  tanim->setAccessibleName(QStringLiteral("Gelir-Gider Tanımları"));
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(480);
  ui::installEnterNavigation(this);
}

TfrmPersonelOdemeEkle::~TfrmPersonelOdemeEkle() {
  // Same order as the dependencies: first the form, then the datasets, all before the member m_tr
  // is destroyed. Waiting for Qt to delete the children would come too late for the transaction.
  delete m_form;
  delete m_kasa;
  delete m_islemler;
  delete m_personeller;
}

// Looks the person up in the loaded list and selects the matching line. An ID that is not listed
// clears the selection and leaves REFERANSID unchanged; the row is also left alone when there is
// none, as after a failed search by cash ID.
void TfrmPersonelOdemeEkle::setPersonel(int id) {
  int satir = -1;
  for (int r = 0; r < m_personeller->rowCount(); ++r)
    if (m_personeller->value(r, QStringLiteral("ID")).toInt() == id)
      satir = r;
  m_personel->setCurrentIndex(satir);
  if (satir >= 0 && m_kasa->isOpen() && m_kasa->rowCount() > 0)
    ui::guard(this, [&] { m_kasa->setValue(QStringLiteral("REFERANSID"), id); });
}

// Gives an empty string when nothing is selected, which Kaydet treats as no staff member.
QString TfrmPersonelOdemeEkle::personelAdi() const {
  const int satir = m_personel->currentIndex();
  return satir < 0 ? QString()
                   : m_personeller->value(satir, QStringLiteral("ADISOYADI")).toString();
}

void TfrmPersonelOdemeEkle::islemleriOku() {
  ui::guard(this, [this] {
    // The dataset is closed first because this also runs for a list that is already open, after
    // the definitions dialog.
    m_islemler->close();
    m_islemler->setSelectSql(QStringLiteral("select ID, GIDERLER from GIDERTAN order by GIDERLER"));
    m_islemler->open();
  });
}

void TfrmPersonelOdemeEkle::IslemTanimlari() {
  TFrmGelir_Giderler d(m_db, this);
  finans::calistir(d);
  islemleriOku();
  // The list behind the lookup has just been read again, so the form is refreshed to show its
  // current entries.
  if (m_form)
    m_form->refresh();
}

bool TfrmPersonelOdemeEkle::Kaydet() {
  // A payment without a staff member, a kind, a date or an amount would be a
  // cash row no report can place: refused before anything is written.
  const auto eksik = [this](const QString &metin, const QString &alan) {
    ui::msg::uyari(metin, this);
    if (!alan.isEmpty())
      m_form->focusField(alan);
    return false;
  };
  // A positive ID is not enough: the person must also be selected in the list, because the name
  // goes into the generated note text.
  if (m_kasa->value(QStringLiteral("REFERANSID")).toInt() <= 0 || personelAdi().isEmpty())
    return eksik(QStringLiteral("Personel Seçmediniz!"), {});
  if (m_kasa->value(QStringLiteral("ISLEMSEKLI")).toString().trimmed().isEmpty())
    return eksik(QStringLiteral("İşlem Şeklini Seçmediniz!"), QStringLiteral("ISLEMSEKLI"));
  if (m_kasa->value(QStringLiteral("ISLEM")).toInt() <= 0)
    return eksik(QStringLiteral("İşlem Seçmediniz!"), QStringLiteral("ISLEM"));
  // The editor is asked before the row, to tell a mistyped date from a missing one: text that is
  // no valid date gets the first message, an empty field the second.
  if (auto *t = qobject_cast<ui::DateEdit *>(m_form->editor(QStringLiteral("ISLEMTARIHI")));
      t && !t->isEmpty() && !t->date().isValid())
    return eksik(QStringLiteral("\"İşlem Tarihi\" Alanına Yanlış Tarih Girdiniz!"),
                 QStringLiteral("ISLEMTARIHI"));
  if (!m_kasa->value(QStringLiteral("ISLEMTARIHI")).toDate().isValid())
    return eksik(QStringLiteral("İşlem Tarihini Girmediniz!"), QStringLiteral("ISLEMTARIHI"));
  if (finans::para(m_kasa->value(QStringLiteral("ISLEMTUTARI"))) <= Money())
    return eksik(QStringLiteral("İşlem Tutarı Sıfırdan Büyük Olmalıdır!"),
                 QStringLiteral("ISLEMTUTARI"));
  return finans::komut(this, [this] {
    // A blank note text is built from the kind and the person, so the kind "Maaş" gives "Maaş("
    // followed by the name and ")". It is cut to 250 characters, the limit the form sets for this
    // field.
    if (m_kasa->value(QStringLiteral("ACIKLAMA")).toString().trimmed().isEmpty()) {
      QString tur;
      for (int r = 0; r < m_islemler->rowCount(); ++r)
        if (m_islemler->value(r, QStringLiteral("ID")) == m_kasa->value(QStringLiteral("ISLEM")))
          tur = m_islemler->value(r, QStringLiteral("GIDERLER")).toString();
      m_kasa->setValue(
          QStringLiteral("ACIKLAMA"),
          QString(tur + QLatin1Char('(') + personelAdi() + QLatin1Char(')')).left(250));
    }
    m_kasa->post();
    // A full commit is enough here, as the dialog closes right after it and needs the transaction
    // no longer.
    m_tr.commit();
    accept();
  });
}
