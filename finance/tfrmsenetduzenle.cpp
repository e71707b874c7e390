#include "finance/tfrmsenetduzenle.h"

#include "data/fb/abstractdataset.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/tahsilat.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSenetDuzenle::TfrmSenetDuzenle(fb::AbstractDataset &senetler, fb::AbstractDataset &sozlesme,
                                   Kaynak kaynak, fb::Transaction &tr, QWidget *parent)
    : QDialog(parent), m_senetler(senetler), m_sozlesme(sozlesme), m_kaynak(kaynak), m_tr(tr) {
  setWindowTitle(QStringLiteral("Senet Düzenle"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  m_form = new ui::FieldForm(this);
  using ui::FieldKind;
  m_form->setFields({
      {QStringLiteral("Vade Tarihi"), QStringLiteral("VADETARIHI"), FieldKind::Date},
      {QStringLiteral("Vade Miktarı"), QStringLiteral("VADEMIKTARI"), FieldKind::Money},
      {QStringLiteral("Ödeme Tarihi"), QStringLiteral("ODEMETARIHI"), FieldKind::Date},
      {QStringLiteral("Açıklamalar"),
       QStringLiteral("ACIKLAMA"),
       FieldKind::Text,
       {.maxLength = 250}},
      {QStringLiteral("Ödendi"), QStringLiteral("ODEMEDURUMU"), FieldKind::Flag},
  });
  m_form->setDataset(&m_senetler);
  v->addWidget(m_form);

  // "Ödendi" can only be taken back on the contract screen, for a note marked
  // paid that no cash row collected.
  bool odendiAcik = false;
  if (m_kaynak == Kaynak::Sozlesme &&
      m_senetler.value(QStringLiteral("ODEMEDURUMU")).toInt() == 1) {
    const QVariant id = m_senetler.value(QStringLiteral("ID"));
    odendiAcik = fb::Query::scalar(m_tr,
                                   QStringLiteral("select count(*) from KASA where REFERANSTURU"
                                                  " = :tur and REFERANSID = :id"),
                                   {{QStringLiteral("tur"), finans::sozlesmeSenetTahsilati()},
                                    {QStringLiteral("id"), id}})
                     .toInt() == 0;
  }
  m_form->setFieldEnabled(QStringLiteral("ODEMEDURUMU"), odendiAcik);
  connect(m_form, &ui::FieldForm::edited, this, [this](const QString &alan) {
    if (alan == QLatin1String("ODEMEDURUMU"))
      odendiDegisti();
  });

  auto *butonlar = new QHBoxLayout;
  butonlar->addStretch();
  for (const auto &[metin, yap] : std::initializer_list<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("Kaydet"), [this] { Kaydet(); }},
           {QStringLiteral("Kapat"), [this] { Kapat(); }}}) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    butonlar->addWidget(b);
  }
  v->addLayout(butonlar);
  ui::installEnterNavigation(this);
}

QCheckBox *TfrmSenetDuzenle::odendi() const {
  return qobject_cast<QCheckBox *>(m_form->editor(QStringLiteral("ODEMEDURUMU")));
}

void TfrmSenetDuzenle::odendiDegisti() {
  finans::komut(this, [this] {
    if (m_senetler.value(QStringLiteral("ODEMEDURUMU")).toInt() != 1) {
      // The note is locked and looked at again: once a cash row collects it
      // (on another computer, since the dialog opened) its amount stays.
      const qint64 id = m_senetler.value(QStringLiteral("ID")).toLongLong();
      finans::kilitle(finans::kayitDegistirilemediMesaji(), [&] {
        if (!finans::senediKilitle(m_tr, id))
          throw finans::Ret(finans::kayitDegistirilemediMesaji());
      });
      if (fb::Query::scalar(m_tr,
                            QStringLiteral("select count(*) from KASA where REFERANSTURU = :tur"
                                           " and REFERANSID = :id"),
                            {{QStringLiteral("tur"), finans::sozlesmeSenetTahsilati()},
                             {QStringLiteral("id"), id}})
              .toInt() > 0) {
        m_senetler.cancel();
        m_form->setFieldEnabled(QStringLiteral("ODEMEDURUMU"), false);
        throw finans::Ret(QStringLiteral("Bu Senedin Kasada Tahsilatı Var!\r"
                                         "Öncelikle Kasa Kaydını Silmelisiniz!"));
      }
      m_senetler.setValue(QStringLiteral("ODEMEMIKTARI"), QVariant::fromValue(Money()));
      m_senetler.post();
    }
  });
}

bool TfrmSenetDuzenle::Kaydet() {
  if (!ui::checkDates(this))
    return false;
  return finans::komut(this, [this] {
    if (finans::para(m_senetler.value(QStringLiteral("VADEMIKTARI"))).isNegative())
      throw finans::Ret(QStringLiteral("Vade Miktarı Eksi Olamaz!"));
    if (m_kaynak == Kaynak::Sozlesme) {
      // The contract screen commits (and checks the sums) on its own "Kaydet".
      m_senetler.post();
      toplamiYaz(finans::para(m_sozlesme.value(QStringLiteral("PESINAT"))),
                 finans::toplam(m_senetler, QStringLiteral("VADEMIKTARI")));
      accept();
      return;
    }
    // From the card, committed at once. The contract is locked first and its
    // down payment and notes read as stored, so that a change made meanwhile
    // on another computer is counted and two edits of one contract cannot
    // overwrite each other's total.
    try {
      const qint64 sozlesme = m_sozlesme.value(QStringLiteral("ID")).toLongLong();
      finans::kilitle(finans::kayitDegistirilemediMesaji(), [&] {
        if (!finans::sozlesmeyiKilitle(m_tr, sozlesme, false))
          throw finans::Ret(finans::kayitDegistirilemediMesaji());
        m_senetler.post();
      });
      toplamiYaz(finans::para(fb::Query::scalar(
                     m_tr, QStringLiteral("select PESINAT from SOZLESME where ID = :id"),
                     {{QStringLiteral("id"), sozlesme}})),
                 finans::senetToplami(m_tr, sozlesme));
      m_sozlesme.post();
      m_tr.commitRetaining();
    } catch (...) {
      // Nothing of it stays pending on the card's transaction; the card
      // reads the notes again when the dialog has closed.
      m_tr.rollbackRetaining();
      reject();
      throw;
    }
    accept();
  });
}

void TfrmSenetDuzenle::toplamiYaz(Money pesinat, Money senetler) {
  const Money toplamTutar = pesinat + senetler;
  m_sozlesme.setValue(QStringLiteral("TOPLAMTUTAR"), QVariant::fromValue(toplamTutar));
  m_sozlesme.setValue(QStringLiteral("KALANTUTAR"), QVariant::fromValue(toplamTutar - pesinat));
}

void TfrmSenetDuzenle::Kapat() {
  reject();
}

void TfrmSenetDuzenle::reject() {
  if (m_senetler.isModified())
    m_senetler.cancel();
  QDialog::reject();
}
