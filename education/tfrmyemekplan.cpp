/*
 * Plans meals by day and prints the plan. TfrmYemekPlan lists the days in a date range,
 * TfrmYemekPlanEkle edits one of them, and TfrmYemekTanim lets the user pick dishes for one meal
 * of that day. The list's dataset is handed by reference to the card and on to the picker, so a
 * picked dish lands in the row being edited. The dish catalogue itself is kept through the data
 * module's transaction, so its changes are committed separately from the plan. The free functions
 * map meal names to columns, join dishes and name weekdays.
 */
#include "education/tfrmyemekplan.h"

#include "data/dmodulkres.h"
#include "data/fb/query.h"
#include "education/egitimraporu.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace egitim;

// QDate numbers the days from 1 for Monday to 7 for Sunday, hence the minus 1: a Sunday reads
// index 6, "Pazar". dayOfWeek gives 0 for an invalid date, which would index before the array, so
// such dates return an empty string first.
QString yemekGunAdi(const QDate &tarih) {
  static const char *const adlar[] = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                                      "Cuma",      "Cumartesi", "Pazar"};
  if (!tarih.isValid())
    return {};
  return QString::fromUtf8(adlar[tarih.dayOfWeek() - 1]);
}

// Text made up only of blanks counts as empty and is replaced. Otherwise the old text is kept
// untrimmed, and a dish already in it is added again: "Pilav" plus "Pilav" gives "Pilav , Pilav".
QString yemekEkle(const QString &onceki, const QString &yemek) {
  if (onceki.trimmed().isEmpty())
    return yemek;
  return onceki + QStringLiteral(" , ") + yemek;
}

// Any name other than the three meals falls through to ACIKLAMA, so a misspelt or newly added meal
// would write into the notes column.
QString yemekAlani(const QString &ogun) {
  if (ogun == QStringLiteral("Sabah"))
    return QStringLiteral("SABAH");
  if (ogun == QStringLiteral("Öğle"))
    return QStringLiteral("OGLE");
  if (ogun == QStringLiteral("İkindi"))
    return QStringLiteral("IKINDI");
  return QStringLiteral("ACIKLAMA");
}

// The data source name "rpYemekListe" has to match the one raporuHazirla registers, or the layout
// finds no rows.
report::Template yemekListesiSablonu() {
  return listeSablonu(QStringLiteral("YEMEK LİSTESİ"), QStringLiteral("rpYemekListe"),
                      {{QStringLiteral("Tarih"), QStringLiteral("TARIH"), 20, true},
                       {QStringLiteral("Sabah"), QStringLiteral("SABAH"), 45},
                       {QStringLiteral("İkindi"), QStringLiteral("IKINDI"), 45},
                       {QStringLiteral("Öğle"), QStringLiteral("OGLE"), 45},
                       {QStringLiteral("Gün"), QStringLiteral("GUN"), 20}},
                      true);
}

TfrmYemekPlan::TfrmYemekPlan(fb::Connection &db, QWidget *parent)
    : KayitListesi(db, true, QStringLiteral("Yemek Planı"), parent) {
  setModal(false);
  setObjectName(QStringLiteral("yemekplani"));
  m_tbl->setSelectSql(sorgu(false, false));
  m_tbl->setTableName(QStringLiteral("YEMEKPROGRAMI"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_YEMEKPROGRAMI_ID"));
  m_tbl->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
  };
  QHBoxLayout *ust = ustSatir();
  ust->addWidget(new QLabel(QStringLiteral("İşlem Tarih Aralığı"), this));
  m_ilk = new ui::DateEdit(this);
  m_ilk->setAccessibleName(QStringLiteral("İlk Tarih"));
  m_son = new ui::DateEdit(this);
  m_son->setAccessibleName(QStringLiteral("Son Tarih"));
  ust->addWidget(m_ilk);
  ust->addWidget(m_son);
  dugme(this, ust, QStringLiteral("Sorgula"), [this] { Sorgula(); });
  ust->addStretch();
  using ui::ColumnFormat;
  kur({{QStringLiteral("Tarih"),
        QStringLiteral("TARIH"),
        ColumnFormat::Date,
        {.summary = ui::Summary::Count}},
       {QStringLiteral("İlgili"), QStringLiteral("ILGILI")},
       {QStringLiteral("Gün"), QStringLiteral("GUN")},
       {QStringLiteral("Sabah"), QStringLiteral("SABAH"), ColumnFormat::Text, {.width = 200}},
       {QStringLiteral("Öğle"), QStringLiteral("OGLE"), ColumnFormat::Text, {.width = 200}},
       {QStringLiteral("İkindi"), QStringLiteral("IKINDI"), ColumnFormat::Text, {.width = 200}},
       {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), ColumnFormat::Text, {.width = 160}},
       {QStringLiteral("Özel Alan-1"), QStringLiteral("OZELALAN1")},
       {QStringLiteral("Özel Alan-2"), QStringLiteral("OZELALAN2")}});
  m_grid->setStorageName(QStringLiteral("yemekplani"));
  dugmeEkle(QStringLiteral("Yeni Kayıt"), [this] { YeniKayit(); });
  dugmeEkle(QStringLiteral("İncele"), [this] { Incele(); });
  dugmeEkle(QStringLiteral("Sil"), [this] { Sil(); });
  dugmeEkle(QStringLiteral("Yazdır"), [this] { Yazdir(); });
  dugmeEkle(QStringLiteral("Excel'e Aktar"), [this] { excelAktar(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  resize(1100, 600);
  yenile();
}

// Both bounds are inclusive. The text contains :ilk or :son only when the matching flag is true,
// so a caller must bind exactly those parameters. ID orders rows that share a date.
QString TfrmYemekPlan::sorgu(bool ilk, bool son) {
  return QStringLiteral("select * from YEMEKPROGRAMI") +
         (ilk && son ? QStringLiteral(" where TARIH >= :ilk and TARIH <= :son")
          : ilk      ? QStringLiteral(" where TARIH >= :ilk")
          : son      ? QStringLiteral(" where TARIH <= :son")
                     : QString()) +
         QStringLiteral(" order by TARIH, ID");
}

// An empty date box means no limit on that side. If checkDates fails, the lambda returns before
// the list is touched.
bool TfrmYemekPlan::Sorgula() {
  return ui::guard(this, [this] {
    if (!ui::checkDates(this))
      return;
    // The dates are gathered under the same null tests that are passed to sorgu, so each parameter
    // bound below exists in the new text. With only the first date set, p holds just "ilk" and the
    // query has just :ilk.
    QVariantMap p;
    if (!m_ilk->date().isNull())
      p.insert(QStringLiteral("ilk"), m_ilk->date());
    if (!m_son->date().isNull())
      p.insert(QStringLiteral("son"), m_son->date());
    // An unposted edit is dropped, not saved, before the dataset is closed for the new query.
    if (m_tbl->isModified())
      m_tbl->cancel();
    m_tbl->close();
    m_tbl->setSelectSql(sorgu(!m_ilk->date().isNull(), !m_son->date().isNull()));
    for (auto i = p.cbegin(); i != p.cend(); ++i)
      m_tbl->setParam(i.key(), i.value());
    m_tbl->open();
  });
}

int TfrmYemekPlan::editor() {
  TfrmYemekPlanEkle e(*m_tr, *m_tbl, this);
  return e.exec();
}

bool TfrmYemekPlan::YeniKayit() {
  return yeniSatirla([this] { editor(); });
}

bool TfrmYemekPlan::Incele() {
  return seciliSatirla([this] { editor(); });
}

bool TfrmYemekPlan::Sil() {
  return silOnayli();
}

// Prepares the report without showing it, and Yazdir adds the preview. The rows come from m_tbl
// itself, so the report covers the range last queried. The report refers to that dataset, which
// therefore has to outlive it.
bool TfrmYemekPlan::raporuHazirla(report::Report &r) {
  if (!raporHazirla(r, QStringLiteral("yemekler.fr3"), yemekListesiSablonu(), this))
    return false;
  r.addDataSource(QStringLiteral("rpYemekListe"), m_tbl);
  return true;
}

bool TfrmYemekPlan::Yazdir() {
  return ui::guard(this, [this] {
    report::Report r;
    if (raporuHazirla(r))
      r.preview(this);
  });
}

// ---------------------------------------------------------------------------

TfrmYemekPlanEkle::TfrmYemekPlanEkle(fb::Transaction &tr, fb::AbstractDataset &tbl, QWidget *parent)
    : KayitKarti(tr, tbl, QStringLiteral("Yemek Planı Ekle"), {}, parent) {
  using ui::FieldKind;
  kur({{QStringLiteral("Tarih"), QStringLiteral("TARIH"), FieldKind::Date, {.required = true}},
       {QStringLiteral("İlgili"), QStringLiteral("ILGILI")},
       {QStringLiteral("Sabah"), QStringLiteral("SABAH"), FieldKind::Memo},
       {QStringLiteral("Öğle"), QStringLiteral("OGLE"), FieldKind::Memo},
       {QStringLiteral("İkindi"), QStringLiteral("IKINDI"), FieldKind::Memo},
       {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), FieldKind::Memo},
       {QStringLiteral("Özel Alan-1"), QStringLiteral("OZELALAN1")},
       {QStringLiteral("Özel Alan-2"), QStringLiteral("OZELALAN2")}});
  for (const QString &ogun : {QStringLiteral("Sabah"), QStringLiteral("Öğle"),
                              QStringLiteral("İkindi"), QStringLiteral("Açıklama")}) {
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">Seç</a>"), this);
    l->setAccessibleName(QStringLiteral("Seç ") + ogun);
    // The meal name is captured by value because the loop variable is gone by the time the link is
    // clicked.
    connect(l, &QLabel::linkActivated, this, [this, ogun] { sec(ogun); });
    form()->addBeside(yemekAlani(ogun), l);
  }
  dugmeEkle(QStringLiteral("Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  resize(620, 640);
}

// The picker receives this card's dataset, so its choice goes straight into the row on the card.
// Nothing needs to be read back after exec.
void TfrmYemekPlanEkle::sec(const QString &ogun) {
  TfrmYemekTanim t(m_tbl, ogun, this);
  t.exec();
}

// Checks run from cheap to costly: an empty date stops before the database is asked. GUN is
// written only after every check has passed, so it follows the date about to be stored.
bool TfrmYemekPlanEkle::kontrol() {
  if (!doluMu(m_tbl, QStringLiteral("TARIH"), QStringLiteral("Tarih"), this))
    return false;
  const QDate tarih = m_tbl.value(QStringLiteral("TARIH")).toDate();
  // Leaving out the row's own ID lets an existing day be saved again without colliding with
  // itself. A null ID converts to 0, so for a row without a key the comparison becomes ID <> 0.
  const int baska =
      fb::Query::scalar(m_tr,
                        QStringLiteral("select count(*) from YEMEKPROGRAMI where TARIH = :t"
                                       " and ID <> :id"),
                        {{QStringLiteral("t"), tarih},
                         {QStringLiteral("id"), m_tbl.value(QStringLiteral("ID")).toLongLong()}})
          .toInt();
  if (baska > 0) {
    ui::msg::uyari(QStringLiteral("%1 tarihi için yemek planı zaten kayıtlı!")
                       .arg(tarih.toString(QStringLiteral("dd.MM.yyyy"))),
                   this);
    return false;
  }
  m_tbl.setValue(QStringLiteral("GUN"), yemekGunAdi(tarih));
  return true;
}

// ---------------------------------------------------------------------------

TfrmYemekTanim::TfrmYemekTanim(fb::AbstractDataset &plan, const QString &ogun, QWidget *parent)
    : QDialog(parent), m_plan(plan), m_ogun(ogun) {
  setWindowTitle(QStringLiteral("Yemek Tanım"));
  setAccessibleName(windowTitle());
  setModal(true);
  // This is the data module's transaction, not the one of the plan. A dish added or deleted here
  // stays so even if the day being edited is later abandoned.
  m_tbl = new fb::Dataset(TdModulKres::instance()->tr, this);
  m_tbl->setSelectSql(
      QStringLiteral("select * from YEMEKTANIM where TURU = :turu order by ACIKLAMA"));
  // The meal name itself is the key of the catalogue: the query selects by it and Ekle stores the
  // same m_ogun in TURU, so a new dish belongs to the list being shown.
  m_tbl->setParam(QStringLiteral("turu"), ogun);
  m_tbl->setTableName(QStringLiteral("YEMEKTANIM"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_YEMEKTANIM_ID"));
  auto *v = new QVBoxLayout(this);
  auto *baslik = new QLabel(ogun, this);
  QFont f = baslik->font();
  f.setBold(true);
  baslik->setFont(f);
  v->addWidget(baslik);
  auto *h = new QHBoxLayout;
  h->addWidget(new QLabel(QStringLiteral("Açıklama"), this));
  m_metin = new QLineEdit(this);
  m_metin->setAccessibleName(QStringLiteral("Açıklama"));
  m_metin->setMaxLength(150);
  connect(m_metin, &QLineEdit::returnPressed, this, [this] { Ekle(); });
  h->addWidget(m_metin, 1);
  dugme(this, h, QStringLiteral("&Ekle"), [this] { Ekle(); });
  v->addLayout(h);
  m_grid = new ui::Grid(this);
  m_grid->setCaption(QStringLiteral("Açıklamalar"));
  m_grid->setColumns({{QStringLiteral("Açıklamalar"), QStringLiteral("ACIKLAMA")}});
  m_grid->setColumnsFillWidth(true);
  m_grid->setDataset(m_tbl);
  v->addWidget(m_grid, 1);
  auto *d = new QHBoxLayout;
  dugme(this, d, QStringLiteral("<< SEÇ"), [this] { Sec(); });
  dugme(this, d, QStringLiteral("&Sil"), [this] { Sil(); });
  d->addStretch();
  dugme(this, d, QStringLiteral("&Kapat"), [this] { reject(); });
  v->addLayout(d);
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Sec(); });
  resize(420, 480);
  ui::guard(this, [this] { m_tbl->open(); });
}

// Returns true only when the dish was posted and committed. Blank input ends quietly with false,
// and the stored text is the trimmed one.
bool TfrmYemekTanim::Ekle() {
  bool eklendi = false;
  ui::guard(this, [&] {
    const QString yemek = m_metin->text().trimmed();
    if (yemek.isEmpty())
      return;
    m_tbl->append();
    m_tbl->setValue(QStringLiteral("TURU"), m_ogun);
    m_tbl->setValue(QStringLiteral("ACIKLAMA"), yemek);
    // A failed post would leave the appended row pending in the grid, so it is cancelled first.
    // Rethrowing hands the error to ui::guard and skips the commit and the clear, which leaves the
    // typed text in place for another try.
    try {
      m_tbl->post();
    } catch (...) {
      m_tbl->cancel();
      throw;
    }
    // A retaining commit makes the change permanent but keeps the transaction going, so the
    // datasets on it can carry on.
    TdModulKres::instance()->tr.commitRetaining();
    m_metin->clear();
    eklendi = true;
  });
  return eklendi;
}

// Without a current row the confirmation is not even asked. Both that case and a refusal return
// false.
bool TfrmYemekTanim::Sil() {
  bool silindi = false;
  ui::guard(this, [&] {
    if (m_tbl->currentRow() < 0 || !ui::msg::silmeOnayi(this))
      return;
    m_tbl->remove();
    TdModulKres::instance()->tr.commitRetaining();
    silindi = true;
  });
  return silindi;
}

// The dialog stays open after a choice, so several dishes can be added in turn: choosing "Süt" and
// then "Peynir" for an empty meal leaves "Süt , Peynir". Both datasets need a current row, one to
// read the dish from and one to write to.
bool TfrmYemekTanim::Sec() {
  return ui::guard(this, [this] {
    if (m_tbl->currentRow() < 0 || m_plan.currentRow() < 0)
      return;
    const QString alan = yemekAlani(m_ogun);
    // Stays with the day being edited: stored by its "Kaydet", dropped by "Kapat".
    m_plan.setValue(alan, yemekEkle(m_plan.value(alan).toString(),
                                    m_tbl->value(QStringLiteral("ACIKLAMA")).toString()));
  });
}
