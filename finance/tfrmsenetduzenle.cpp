#include "finance/tfrmsenetduzenle.h"

#include "data/fb/abstractdataset.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/tahsilat.h"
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
      m_senetler.setValue(QStringLiteral("ODEMEMIKTARI"), QVariant::fromValue(Money()));
      m_senetler.post();
    }
  });
}

bool TfrmSenetDuzenle::Kaydet() {
  return finans::komut(this, [this] {
    if (finans::para(m_senetler.value(QStringLiteral("VADEMIKTARI"))).isNegative())
      throw finans::Ret(QStringLiteral("Vade Miktarı Eksi Olamaz!"));
    m_senetler.post();
    const Money pesinat = finans::para(m_sozlesme.value(QStringLiteral("PESINAT")));
    const Money toplamTutar = pesinat + finans::toplam(m_senetler, QStringLiteral("VADEMIKTARI"));
    m_sozlesme.setValue(QStringLiteral("TOPLAMTUTAR"), QVariant::fromValue(toplamTutar));
    m_sozlesme.setValue(QStringLiteral("KALANTUTAR"), QVariant::fromValue(toplamTutar - pesinat));
    if (m_kaynak == Kaynak::Kart) {
      m_sozlesme.post();
      m_tr.commitRetaining();
    }
    accept();
  });
}

void TfrmSenetDuzenle::Kapat() {
  reject();
}

void TfrmSenetDuzenle::reject() {
  if (m_senetler.isModified())
    m_senetler.cancel();
  QDialog::reject();
}
