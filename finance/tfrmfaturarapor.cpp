/*
 * Collects report filters in a dialog and runs the invoice report on them, as a preview or in the
 * designer. One constructor builds both variants, and m_turu then decides which controls exist,
 * which template is loaded and which filter fields are filled. Listele and Tasarla take the same
 * path: the template is loaded first, raporKur turns the result of filtre into a query and adds
 * the data sources, and the report is run in the chosen mode. The controls are read anew on each
 * run, so no filter state is kept outside them.
 */
#include "finance/tfrmfaturarapor.h"

#include "data/dmodulkres.h"
#include "finance/finansortak.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmFaturaRapor::TfrmFaturaRapor(fb::Connection &db, QWidget *parent)
    : TfrmFaturaRapor(db, Tur::Detayli, parent) {}

TfrmFaturaRapor::TfrmFaturaRapor(fb::Connection &db, Tur tur, QWidget *parent)
    : QDialog(parent), m_tr(db), m_turu(tur) {
  const bool basit = tur == Tur::Basit;
  setWindowTitle(QStringLiteral("Fatura Raporu"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  m_sekil = new QComboBox(this);
  m_sekil->setAccessibleName(QStringLiteral("İşlem Şekli"));
  m_sekil->addItems({QString(), QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"),
                     QStringLiteral("Çek"), QStringLiteral("Diğer")});
  form->addRow(QStringLiteral("İşlem Şekli"), m_sekil);
  // Takes the addresses of the two member pointers so that one helper can fill any pair. With the
  // title "Ödeme Tarih Aralığı" the first editor gets the accessible name "Ödeme Tarih Aralığı
  // Başlangıç", which tells the two editors of the row apart.
  auto aralik = [this, form](const QString &baslik, ui::DateEdit **t1, ui::DateEdit **t2) {
    auto *h = new QHBoxLayout;
    *t1 = new ui::DateEdit(this);
    (*t1)->setAccessibleName(baslik + QStringLiteral(" Başlangıç"));
    *t2 = new ui::DateEdit(this);
    (*t2)->setAccessibleName(baslik + QStringLiteral(" Bitiş"));
    h->addWidget(*t1);
    h->addWidget(*t2);
    h->addStretch();
    form->addRow(baslik, h);
  };
  aralik(QStringLiteral("Ödeme Tarih Aralığı"), &m_o1, &m_o2);
  aralik(QStringLiteral("Senet Vade Tarih Aralığı"), &m_v1, &m_v2);
  // Only one side of this choice is built. In the simple variant m_f1, m_f2 and m_faturasiz stay
  // null, in the detailed one m_tur and the three radio buttons do, and their getters return null
  // accordingly. Code that reads these controls has to test the variant first, as filtre does.
  if (basit) {
    m_tur = new QComboBox(this);
    m_tur->setAccessibleName(QStringLiteral("Fatura Türü"));
    m_tur->addItems({QString(), QStringLiteral("Kapalı"), QStringLiteral("Açık")});
    form->addRow(QStringLiteral("Fatura Türü"), m_tur);
  } else {
    aralik(QStringLiteral("Fatura Tarih Aralığı"), &m_f1, &m_f2);
  }
  m_ozel = new QLineEdit(this);
  m_ozel->setAccessibleName(QStringLiteral("Özel Alan"));
  m_ozel->setMaxLength(100);
  form->addRow(QStringLiteral("Özel Alan"), m_ozel);
  v->addLayout(form);

  if (basit) {
    auto *kutu = new QGroupBox(this);
    auto *l = new QVBoxLayout(kutu);
    auto *grup = new QButtonGroup(kutu);
    m_rFaturali = new QRadioButton(QStringLiteral("Sadece Faturalandırılanları Göster"), kutu);
    m_rFaturasiz = new QRadioButton(QStringLiteral("Sadece Faturalandırılmayanları Göster"), kutu);
    m_rTumu = new QRadioButton(QStringLiteral("Tümü"), kutu);
    for (QRadioButton *b : {m_rFaturali, m_rFaturasiz, m_rTumu}) {
      b->setAccessibleName(b->text());
      grup->addButton(b);
      l->addWidget(b);
    }
    // One button of the group is checked from the start, so the simple report begins without an
    // invoicing restriction.
    m_rTumu->setChecked(true);
    v->addWidget(kutu);
  } else {
    m_faturasiz = new QCheckBox(QStringLiteral("Sadece Faturalandırılmayanları Göster"), this);
    m_faturasiz->setAccessibleName(m_faturasiz->text());
    v->addWidget(m_faturasiz);
  }
  m_iptal = new QCheckBox(QStringLiteral("İptal Olan Taksitleri Dahil Et"), this);
  m_iptal->setAccessibleName(m_iptal->text());
  v->addWidget(m_iptal);

  auto *h = new QHBoxLayout;
  h->addStretch();
  for (const auto &[metin, yap] : std::initializer_list<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("Listele"), [this] { Listele(); }},
           {QStringLiteral("Tasarla"), [this] { Tasarla(); }},
           {QStringLiteral("Kapat"), [this] { reject(); }}}) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    b->setObjectName(metin);
    // In a QDialog a push button is auto-default, so Enter in a field could press it; this turns
    // that off.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    h->addWidget(b);
  }
  v->addLayout(h);
  setMinimumWidth(520);
}

QString TfrmFaturaRapor::sablon() const {
  return m_turu == Tur::Basit ? QStringLiteral("faturaraporbasit.fr3")
                              : QStringLiteral("faturarapor.fr3");
}

// Copies the controls into a plain filter value. The branch comes from the session, not from a
// control, so the user can't choose another one here.
finans::FaturaRaporFiltresi TfrmFaturaRapor::filtre() const {
  using F = finans::FaturaRaporFiltresi::Faturalama;
  finans::FaturaRaporFiltresi f;
  f.basit = m_turu == Tur::Basit;
  f.sube = kres::session().branch;
  f.islemSekli = m_sekil->currentText();
  f.odemeT1 = m_o1->date();
  f.odemeT2 = m_o2->date();
  f.vadeT1 = m_v1->date();
  f.vadeT2 = m_v2->date();
  f.ozelAlan = m_ozel->text();
  f.iptallerDahil = m_iptal->isChecked();
  if (f.basit) {
    const QString tur = m_tur->currentText();
    // Only the first letter is passed on: "Kapalı" gives "K" and "Açık" gives "A", while the blank
    // first entry gives a null string. A new entry therefore needs its own first letter.
    f.faturaTuru = tur.isEmpty() ? QString() : tur.left(1);
    f.faturalama = m_rFaturali->isChecked()    ? F::Faturalandirilanlar
                   : m_rFaturasiz->isChecked() ? F::Faturalandirilmayanlar
                                               : F::Tumu;
  } else {
    f.faturaT1 = m_f1->date();
    f.faturaT2 = m_f2->date();
    f.faturalama = m_faturasiz->isChecked() ? F::Faturalandirilmayanlar : F::Tumu;
  }
  return f;
}

// The name rpFaturaRapor is the same for both variants, so both templates get their rows under it;
// the variant reaches the query through the filter's basit flag.
void TfrmFaturaRapor::raporKur(report::Report &rapor) {
  const finans::Sorgu s = finans::faturaRaporSorgusu(filtre());
  rapor.addDataSource(finans::sorguKaynagi(QStringLiteral("rpFaturaRapor"), m_tr, s.sql, s.params));
  rapor.addDataSource(finans::kurumKaynagi(m_tr));
}

void TfrmFaturaRapor::Listele() {
  finans::komut(this, [this] {
    report::Report rapor;
    if (!finans::sablonYukle(rapor, sablon(), this))
      return;
    raporKur(rapor);
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}

void TfrmFaturaRapor::Tasarla() {
  // Adds the same data sources as the preview, so the designer works with the rows of the current
  // filters.
  finans::komut(this, [this] {
    report::Report rapor;
    if (!finans::sablonYukle(rapor, sablon(), this))
      return;
    raporKur(rapor);
    finans::raporCalistir(rapor, finans::RaporModu::Tasarim, this);
  });
}
