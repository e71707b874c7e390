/*
 * Prepares the cash report of a date range and opens it either for preview or in the designer.
 * Listele and Tasarla both go through hazirla, which checks the dates, loads the template,
 * attaches the data sources and last sets the variables from degiskenler; they differ only in the
 * mode passed to raporCalistir. Everything is read through the transaction m_tr for the branch of
 * the session. The tick box m_gizle picks the template, and m_detay decides whether the breakdown
 * by due month is filled.
 */
#include "finance/tfrmraporgunlukkasa.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/queries.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRaporGunlukKasa::TfrmRaporGunlukKasa(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Günlük Kasa Raporu"));
  setAccessibleName(windowTitle());
  m_donemler = new fb::Dataset(m_tr, this);
  // The terms of the active branch: the report lists that branch's rows only.
  m_donemler->setSelectSql(
      QStringLiteral("select ID, DONEMADI from DONEM where SUBENO = :sube order by DONEMADI"));
  m_donemler->setParam(QStringLiteral("sube"), kres::session().branch);
  ui::guard(this, [this] { m_donemler->open(); });

  auto *v = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  auto *tarihler = new QHBoxLayout;
  m_t1 = new ui::DateEdit(this);
  m_t1->setAccessibleName(QStringLiteral("Başlangıç Tarihi"));
  m_t2 = new ui::DateEdit(this);
  m_t2->setAccessibleName(QStringLiteral("Bitiş Tarihi"));
  // Both ends start at today, so an untouched dialog reports a single day.
  m_t1->setDate(QDate::currentDate());
  m_t2->setDate(QDate::currentDate());
  tarihler->addWidget(m_t1);
  tarihler->addWidget(m_t2);
  f->addRow(QStringLiteral("Listelenecek Gün Aralığı"), tarihler);
  m_donem = new ui::LookupCombo(this);
  m_donem->setAccessibleName(QStringLiteral("Dönem"));
  m_donem->setModel(m_donemler);
  // Column 1 is DONEMADI, the second field of the select above; changing the field order there
  // changes what the box shows.
  m_donem->setModelColumn(1);
  // Index -1 means no term chosen. Clearing the box returns to it, and secilenDonem turns it into
  // nullopt.
  m_donem->setCurrentIndex(-1);
  connect(m_donem, &ui::LookupCombo::cleared, m_donem, [this] { m_donem->setCurrentIndex(-1); });
  f->addRow(QStringLiteral("Dönem"), m_donem);
  f->addRow(new QLabel(QStringLiteral("Not : Dönem filtreleme kısmı sadece detaylı \r\nrapor için "
                                      "geçerlidir.")
                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                       this));
  m_gizle = new QCheckBox(QStringLiteral("Ayrıntıları Gizle"), this);
  m_gizle->setAccessibleName(m_gizle->text());
  m_detay = new QCheckBox(QStringLiteral("Ödeme Detaylı"), this);
  m_detay->setAccessibleName(m_detay->text());
  // Disabled to match m_gizle, which starts unticked; the handler below runs only on a change and
  // would not set this first state.
  m_detay->setEnabled(false);
  // The payment detail is offered only together with the hidden details. Unticking m_gizle also
  // clears m_detay, because hazirla looks at its tick and not at whether it is enabled.
  connect(m_gizle, &QCheckBox::toggled, this, [this](bool on) {
    if (!on)
      m_detay->setChecked(false);
    m_detay->setEnabled(on);
  });
  f->addRow(m_gizle);
  f->addRow(m_detay);
  v->addLayout(f);
  auto *h = new QHBoxLayout;
  h->addStretch();
  for (const auto &[metin, yap] : std::initializer_list<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("Listele"), [this] { Listele(); }},
           {QStringLiteral("Tasarla"), [this] { Tasarla(); }},
           {QStringLiteral("Kapat"), [this] { reject(); }}}) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    h->addWidget(b);
  }
  v->addLayout(h);
}

// The combo box uses m_donemler as its model and so goes first; the dataset must in turn be gone
// before the member m_tr, which is destroyed before Qt would delete the remaining children.
TfrmRaporGunlukKasa::~TfrmRaporGunlukKasa() {
  delete m_donem;
  delete m_donemler;
}

std::optional<int> TfrmRaporGunlukKasa::secilenDonem() const {
  if (m_donem->currentIndex() < 0)
    return std::nullopt;
  // The dataset itself is the model of the box, so the index of the box is also the row in the
  // dataset.
  return m_donemler->value(m_donem->currentIndex(), QStringLiteral("ID")).toInt();
}

QString TfrmRaporGunlukKasa::sablon() const {
  return m_gizle->isChecked() ? QStringLiteral("kasaayrintisiz.fr3") : QStringLiteral("kasa.fr3");
}

// Queries the sums afresh at each call. The chosen term goes into these sums; the line and group
// sources in hazirla are selected by branch, dates and kind without it.
QVariantMap TfrmRaporGunlukKasa::degiskenler() {
  const QDate t1 = m_t1->date(), t2 = m_t2->date();
  const kres::queries::DailyCashSums toplamlar =
      kres::queries::dailyCashSums(m_tr, kres::session().branch, t1, t2, secilenDonem());
  QVariantMap d = toplamlar.variables();
  d.insert(QStringLiteral("subeadi"), kres::session().branch);
  d.insert(QStringLiteral("kullanici"), kres::session().userName);
  // The range is printed as the two fields show it, joined by a slash.
  d.insert(QStringLiteral("tararalik"), QString(m_t1->text() + QLatin1Char('/') + m_t2->text()));
  return d;
}

// The loop stops at the first field without a valid date, start before end, and puts the cursor
// there; with both empty the user is sent to the start date.
bool TfrmRaporGunlukKasa::tarihlerTamam() {
  if (!ui::checkDates(this))
    return false;
  for (ui::DateEdit *e : {m_t1, m_t2})
    if (!e->date().isValid()) {
      ui::msg::uyari(QStringLiteral("Listelenecek Gün Aralığını Seçmediniz!"), this);
      e->setFocus(Qt::OtherFocusReason);
      return false;
    }
  return true;
}

// False also comes back when the dates are refused, and that is tested before the template is
// loaded. After a false the report may be incomplete and must not be run, which is why both
// callers test the result.
bool TfrmRaporGunlukKasa::hazirla(report::Report &rapor) {
  if (!tarihlerTamam())
    return false;
  if (!finans::sablonYukle(rapor, sablon(), this))
    return false;
  const QString sube = kres::session().branch;
  const QDate t1 = m_t1->date(), t2 = m_t2->date();
  // Income and expense use the same select with another kind, each under a data source name of its
  // own.
  for (const auto &[ad, tur] : {std::pair{QStringLiteral("rpGelir"), finans::gelir},
                                std::pair{QStringLiteral("rpGider"), finans::gider}}) {
    const kres::queries::Sql q = kres::queries::cashLines(sube, t1, t2, tur);
    rapor.addDataSource(finans::sorguKaynagi(ad, m_tr, q.text, q.params));
  }
  // Totals per entry name: two rows of 100 and 50 under one GELIRADI become a single 150. The view
  // calls the column GELIRADI for expenses as well. Both days of the range are included.
  for (const auto &[ad, tur] : {std::pair{QStringLiteral("rpGelir2"), finans::gelir},
                                std::pair{QStringLiteral("rpGider2"), finans::gider}}) {
    rapor.addDataSource(finans::sorguKaynagi(
        ad, m_tr,
        QStringLiteral("select V.GELIRADI, sum(K.ISLEMTUTARI) as TOPLAM from KASA K"
                       " join VW_GELIR_GIDERLER V on V.ID = K.ISLEM"
                       " where K.SUBENO = :sube and K.ISLEMTARIHI between :t1 and :t2"
                       " and K.ISLEMTURU = :tur group by V.GELIRADI order by V.GELIRADI"),
        {{QStringLiteral("sube"), sube},
         {QStringLiteral("t1"), t1},
         {QStringLiteral("t2"), t2},
         {QStringLiteral("tur"), tur}}));
  }
  // Collections of the period by the month their note fell due.
  auto detay = std::make_shared<report::MemoryDataSource>(
      QStringLiteral("rpOdemeDetay"), QStringList{QStringLiteral("AY"), QStringLiteral("AYISIMLI"),
                                                  QStringLiteral("TOPLAMALINAN")});
  // Grouping is by month number alone, so amounts collected for notes due in March of two
  // different years share the row with AY 3.
  if (m_detay->isChecked()) {
    fb::Query q(m_tr, QStringLiteral("select extract(month from S.VADETARIHI) as AY,"
                                     " sum(K.ISLEMTUTARI) as TOPLAMALINAN from KASA K"
                                     " join SENETLER S on S.ID = K.REFERANSID"
                                     " where K.REFERANSTURU = :tur and S.SUBENO = :sube"
                                     " and K.ISLEMTARIHI between :t1 and :t2"
                                     " group by 1 order by 1"));
    // REFERANSID is matched to SENETLER.ID, and that holds only for cash rows of this reference
    // kind; without :tur, a row pointing at something else could meet a note with the same number.
    q.bindAll({{QStringLiteral("tur"), finans::sozlesmeSenetTahsilati()},
               {QStringLiteral("sube"), sube},
               {QStringLiteral("t1"), t1},
               {QStringLiteral("t2"), t2}});
    q.exec();
    while (q.next())
      detay->appendRow({q.value(0), finans::ayAdi(q.value(0).toInt()), q.value(1)});
  }
  // Added even when m_detay is unticked, then with its columns but no rows, so the report knows
  // the name rpOdemeDetay either way.
  rapor.addDataSource(detay);
  rapor.addDataSource(finans::kurumKaynagi(m_tr));
  const QVariantMap d = degiskenler();
  for (auto it = d.constBegin(); it != d.constEnd(); ++it)
    rapor.setVariable(it.key(), it.value());
  // The name list comes from the same map as the values, so a variable added in degiskenler
  // reaches both without a change here.
  rapor.setVariableNames(d.keys());
  return true;
}

void TfrmRaporGunlukKasa::Listele() {
  finans::komut(this, [this] {
    // The report is local to the command, so its data sources and variables are built anew from
    // the current choices each time.
    report::Report rapor;
    if (hazirla(rapor))
      finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}

void TfrmRaporGunlukKasa::Tasarla() {
  finans::komut(this, [this] {
    report::Report rapor;
    if (hazirla(rapor))
      finans::raporCalistir(rapor, finans::RaporModu::Tasarim, this);
  });
}
