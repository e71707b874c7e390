/*
 * Edits the current need of a dataset the caller owns, keeping its amount equal to quantity times
 * price. Two forms and a separate number box write to the same row; a change of quantity or price
 * leads to tutariHesapla, which sets TUTARI. Kaydet computes the amount once more, posts and
 * commits in the caller's transaction. Closing without it leaves the pending edit to the caller.
 * The groups are a second dataset in that same transaction, read again after the groups screen.
 */
#include "staff/tfrmihtiyaclarekle.h"

#include "data/fb/dataset.h"
#include "data/fb/transaction.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "staff/personelkurallari.h"
#include "staff/tfrmihtiyacgrup.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

TfrmIhtiyaclarEkle::TfrmIhtiyaclarEkle(fb::Dataset &ihtiyac, QWidget *parent)
    : QDialog(parent), m_ihtiyac(ihtiyac) {
  setWindowTitle(s("İhtiyaç Ekle"));
  setAccessibleName(windowTitle());
  m_gruplar = new fb::Dataset(m_ihtiyac.transaction(), this);
  m_gruplar->setSelectSql(
      QStringLiteral("select ID, GRUPADI from IHTIYACGRUPLARI order by GRUPADI, ID"));
  // The groups are read before the form is given them as its lookup; if that fails, the dialog
  // still opens.
  gruplariOku();
  // The two statuses are fixed, so a dataset in memory stands in for a table; the IDs 0 and 1 are
  // what DURUMU stores.
  auto *durumlar = new fb::MemoryDataset({QStringLiteral("ID"), QStringLiteral("AD")}, this);
  durumlar->appendRow({0, s("Yeni İhtiyaç")});
  durumlar->appendRow({1, s("Tamamlandı")});

  auto *v = new QVBoxLayout(this);
  m_form = new ui::FieldForm(this);
  using ui::FieldKind;
  m_form->setFields({
      {s("Durumu"),
       QStringLiteral("DURUMU"),
       FieldKind::Lookup,
       {.lookup = durumlar, .lookupDisplay = QStringLiteral("AD")}},
      {s("Tarih"), QStringLiteral("TARIH"), FieldKind::Date},
      {s("Grup Adı"),
       QStringLiteral("GRUPID"),
       FieldKind::Lookup,
       {.lookup = m_gruplar, .lookupDisplay = QStringLiteral("GRUPADI")}},
      {s("Açıklama"), QStringLiteral("ACIKLAMA")},
  });
  m_form->setDataset(&m_ihtiyac);
  m_tutar = new ui::FieldForm(this);
  m_tutar->setFields({
      {s("Fiyatı"), QStringLiteral("FIYATI"), FieldKind::Money},
      {s("Tutarı"), QStringLiteral("TUTARI"), FieldKind::Money, {.readOnly = true}},
  });
  m_tutar->setDataset(&m_ihtiyac);
  auto *gruplar = new QToolButton(this);
  gruplar->setText(QStringLiteral("---"));
  gruplar->setAccessibleName(s("İhtiyaç Grupları"));
  gruplar->setFocusPolicy(Qt::TabFocus);
  connect(gruplar, &QToolButton::clicked, this, [this] { Gruplar(); });
  m_form->addBeside(QStringLiteral("GRUPID"), gruplar);
  // "Miktarı" takes fractions ("2,5 kg"), so it is a number box of its own
  // between the fields above and "Fiyatı".
  m_miktar = new QDoubleSpinBox(this);
  m_miktar->setAccessibleName(s("Miktarı"));
  m_miktar->setDecimals(2);
  m_miktar->setRange(0, 999999999);
  m_miktar->setGroupSeparatorShown(true);
  // Set before the signal is connected: showing the stored quantity must not write it back and
  // mark an untouched need as modified.
  m_miktar->setValue(m_ihtiyac.value(QStringLiteral("MIKTARI")).toDouble());
  connect(m_miktar, &QDoubleSpinBox::valueChanged, this, [this](double d) {
    ui::guard(this, [&] {
      m_ihtiyac.setValue(QStringLiteral("MIKTARI"), d);
      tutariHesapla();
    });
  });
  auto *miktar = new QFormLayout;
  miktar->addRow(s("Miktarı"), m_miktar);
  // TUTARI is watched as well as the price, so an amount changed by itself is brought back to
  // quantity times price.
  connect(m_tutar, &ui::FieldForm::edited, this, [this](const QString &sutun) {
    if (sutun == QLatin1String("FIYATI") || sutun == QLatin1String("TUTARI"))
      ui::guard(this, [this] { tutariHesapla(); });
  });
  v->addWidget(m_form);
  v->addLayout(miktar);
  v->addWidget(m_tutar);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(460);
  ui::installEnterNavigation(this);
  m_form->focusField(QStringLiteral("DURUMU"));
}

// The forms go before m_gruplar, which m_form uses as a lookup. m_ihtiyac belongs to the caller
// and is left alone.
TfrmIhtiyaclarEkle::~TfrmIhtiyaclarEkle() {
  delete m_form;
  delete m_tutar;
  delete m_gruplar;
}

// With a quantity of 1,25 and a price of 3,33 the product 4,1625 is stored as 4,16. TUTARI is
// written only when it differs, so a need whose amount is already right does not become modified.
void TfrmIhtiyaclarEkle::tutariHesapla() {
  const Money tutar = personel::ihtiyacTutari(m_ihtiyac.value(QStringLiteral("MIKTARI")),
                                              m_ihtiyac.value(QStringLiteral("FIYATI")));
  if (Money::fromVariant(m_ihtiyac.value(QStringLiteral("TUTARI"))) != tutar)
    m_ihtiyac.setValue(QStringLiteral("TUTARI"), QVariant::fromValue(tutar));
}

void TfrmIhtiyaclarEkle::gruplariOku() {
  ui::guard(this, [this] {
    m_gruplar->close();
    m_gruplar->open();
  });
}

// The groups screen works in a transaction of its own on the same connection. The groups are read
// again whatever way it was closed, because its Sil commits at once even when the user then leaves
// with Kapat.
void TfrmIhtiyaclarEkle::Gruplar() {
  TfrmIhtiyacGrup g(m_ihtiyac.transaction().connection(), this);
  finans::calistir(g);
  gruplariOku();
  m_form->refresh();
}

bool TfrmIhtiyaclarEkle::Kaydet() {
  if (!ui::checkDates(this))
    return false;
  const bool tamam = ui::guard(this, [this] {
    // Comes before the isModified test, since correcting the amount can itself modify the row and
    // must then be posted with it.
    tutariHesapla();
    if (m_ihtiyac.isModified())
      m_ihtiyac.post();
    m_ihtiyac.transaction().commitRetaining();
  });
  // After a failed save the dialog stays open with the entry, and the caller does not see it as
  // accepted.
  if (tamam)
    accept();
  return tamam;
}
