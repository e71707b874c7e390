/*
 * Shows invoices on one tab and instalments on the other, and starts invoice entry, deletion and
 * export from them. On each tab the filter fields are packed into a filter struct, a query builder
 * turns that into SQL with parameters, and the result is opened in the dataset behind the grid.
 * Both datasets read through one transaction that lives as long as the dialog, while deletion uses
 * its own and the invoice dialog brings its own. After an edit or a deletion the invoice list is
 * therefore queried again rather than patched.
 */
#include "finance/tfrmfaturalistesi.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "finance/faturasorgulari.h"
#include "finance/finansortak.h"
#include "finance/tfrmfaturaekle.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Reopens a dataset on a new statement. Closing drops the current row, so a caller that wants to
// keep its place must read the row's id beforehand. The SQL goes in before the parameters, whose
// names belong to that statement.
void ac(fb::Dataset *ds, const finans::Sorgu &s) {
  ds->close();
  ds->setSelectSql(s.sql);
  for (auto it = s.params.constBegin(); it != s.params.constEnd(); ++it)
    ds->setParam(it.key(), it.value());
  ds->open();
}

} // namespace

// A student id of 0 means the list is not tied to one student. Only the invoice list is queried
// here; the instalment dataset stays closed until its own "Listele" is pressed.
TfrmFaturaListesi::TfrmFaturaListesi(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_db(db), m_tr(db), m_ogrenci(ogrenciId) {
  setWindowTitle(QStringLiteral("Faturalar"));
  setAccessibleName(windowTitle());
  m_fatura = new fb::Dataset(m_tr, this);
  m_taksit = new fb::Dataset(m_tr, this);

  auto dugme = [this](const QString &metin, std::function<void()> yap) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin.trimmed());
    // The trimmed caption doubles as the lookup key for buton(), so changing a caption changes the
    // key as well.
    b->setObjectName(metin.trimmed());
    // Qt would otherwise let Enter in a filter field press one of the dialog's buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(yap));
    return b;
  };
  auto tarihKutusu = [](QWidget *ebeveyn, const QString &ad) {
    auto *t = new ui::DateEdit(ebeveyn);
    t->setAccessibleName(ad);
    t->setFixedWidth(130);
    return t;
  };
  auto metinKutusu = [](QWidget *ebeveyn, const QString &ad, int uzunluk) {
    auto *e = new QLineEdit(ebeveyn);
    e->setAccessibleName(ad);
    e->setMaxLength(uzunluk);
    e->setFixedWidth(170);
    return e;
  };
  using ui::ColumnFormat;

  auto *v = new QVBoxLayout(this);
  m_sekmeler = new QTabWidget(this);
  // ---- "Fatura Listesi"
  auto *sayfa1 = new QWidget(m_sekmeler);
  auto *v1 = new QVBoxLayout(sayfa1);
  auto *f1 = new QHBoxLayout;
  m_t1 = tarihKutusu(sayfa1, QStringLiteral("Başlangıç Tarihi"));
  m_t2 = tarihKutusu(sayfa1, QStringLiteral("Bitiş Tarihi"));
  m_no = metinKutusu(sayfa1, QStringLiteral("Fatura No"), 30);
  m_unvan = metinKutusu(sayfa1, QStringLiteral("Ünvanı"), 150);
  for (QWidget *w : std::initializer_list<QWidget *>{m_t1, m_t2, m_no, m_unvan}) {
    f1->addWidget(new QLabel(w->accessibleName(), sayfa1));
    f1->addWidget(w);
  }
  f1->addWidget(dugme(QStringLiteral("Listele"), [this] { Listele(); }));
  f1->addStretch();
  v1->addLayout(f1);
  m_liste = new ui::Grid(sayfa1);
  m_liste->setAccessibleName(QStringLiteral("Fatura Listesi"));
  m_liste->setColumns({
      {QStringLiteral("Fatura Tarihi"),
       QStringLiteral("FTARIHI"),
       ColumnFormat::Date,
       {.width = 120, .summary = ui::Summary::Count}},
      {QStringLiteral("Fatura No"), QStringLiteral("FATURANO"), ColumnFormat::Text, {.width = 130}},
      {QStringLiteral("Fatura Ünvanı"),
       QStringLiteral("FATURAUNVANI"),
       ColumnFormat::Text,
       {.width = 380}},
      {QStringLiteral("Tutarı"),
       QStringLiteral("GENELTOPLAM"),
       ColumnFormat::Money,
       {.width = 160, .summary = ui::Summary::Sum}},
  });
  m_liste->setReadOnly(true);
  m_liste->setFilterRowVisible(true);
  m_liste->setFooterVisible(true);
  m_liste->setDataset(m_fatura);
  connect(m_liste, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  v1->addWidget(m_liste, 1);
  m_sekmeler->addTab(sayfa1, QStringLiteral("Fatura Listesi"));

  // ---- "Taksitler"
  auto *sayfa2 = new QWidget(m_sekmeler);
  auto *v2 = new QVBoxLayout(sayfa2);
  auto *f2 = new QHBoxLayout;
  f2->addWidget(new QLabel(QStringLiteral("Senet Vade Tarih Aralığı"), sayfa2));
  m_v1 = tarihKutusu(sayfa2, QStringLiteral("Senet Vade Başlangıç"));
  m_v2 = tarihKutusu(sayfa2, QStringLiteral("Senet Vade Bitiş"));
  f2->addWidget(m_v1);
  f2->addWidget(m_v2);
  m_soyadi = metinKutusu(sayfa2, QStringLiteral("Soyadı"), 50);
  f2->addWidget(new QLabel(QStringLiteral("Soyadı"), sayfa2));
  f2->addWidget(m_soyadi);
  auto *taksitListele = dugme(QStringLiteral("Listele"), [this] { TaksitleriListele(); });
  // Both tabs have a button captioned "Listele". A separate object name keeps buton("Listele") on
  // the first tab's button and makes this one reachable too.
  taksitListele->setObjectName(QStringLiteral("TaksitleriListele"));
  f2->addWidget(taksitListele);
  f2->addStretch();
  v2->addLayout(f2);
  m_taksitListe = new ui::Grid(sayfa2);
  m_taksitListe->setAccessibleName(QStringLiteral("Taksitler"));
  m_taksitListe->setColumns({
      {QStringLiteral("Adı"),
       QStringLiteral("ADI"),
       ColumnFormat::Text,
       {.width = 150, .summary = ui::Summary::Count}},
      {QStringLiteral("Soyadı"), QStringLiteral("SOYADI"), ColumnFormat::Text, {.width = 150}},
      {QStringLiteral("Vade Tarihi"), QStringLiteral("VADETARIHI"), ColumnFormat::Date},
      {QStringLiteral("Vade Miktarı"),
       QStringLiteral("VADEMIKTARI"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
      {QStringLiteral("Ödeme Miktarı"),
       QStringLiteral("ODEMEMIKTARI"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
  });
  m_taksitListe->setReadOnly(true);
  m_taksitListe->setFilterRowVisible(true);
  m_taksitListe->setFooterVisible(true);
  m_taksitListe->setDataset(m_taksit);
  v2->addWidget(m_taksitListe, 1);
  m_sekmeler->addTab(sayfa2, QStringLiteral("Taksitler"));
  v->addWidget(m_sekmeler, 1);

  auto *alt = new QHBoxLayout;
  m_listeDugmeleri = {dugme(QStringLiteral("Yeni "), [this] { Yeni(); }),
                      dugme(QStringLiteral("İncele"), [this] { Incele(); }),
                      dugme(QStringLiteral("Sil"), [this] { Sil(); }),
                      dugme(QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); })};
  m_taksitDugmeleri = {dugme(QStringLiteral("Faturalandır"), [this] { Faturalandir(); })};
  for (QPushButton *b : m_listeDugmeleri + m_taksitDugmeleri)
    alt->addWidget(b);
  alt->addStretch();
  // "Kapat" belongs to neither button group, so it stays visible on both tabs.
  alt->addWidget(dugme(QStringLiteral("Kapat"), [this] { reject(); }));
  v->addLayout(alt);
  connect(m_sekmeler, &QTabWidget::currentChanged, this, [this](int i) { sekmeDegisti(i); });
  // The tab widget chose its first page before the signal was connected, so the initial button
  // visibility has to be set by hand.
  sekmeDegisti(0);

  // A branch's list opens on this month; a student's shows all of theirs.
  if (!m_ogrenci) {
    // Today is read once so that all four limits fall in the same month. On 10 February of a leap
    // year they become 1 and 29 February.
    const QDate b = QDate::currentDate();
    m_t1->setDate(QDate(b.year(), b.month(), 1));
    m_t2->setDate(QDate(b.year(), b.month(), b.daysInMonth()));
    m_v1->setDate(QDate(b.year(), b.month(), 1));
    m_v2->setDate(QDate(b.year(), b.month(), b.daysInMonth()));
  }
  resize(1000, 620);
  // Must come after the dates are filled in, because the query reads them from the fields.
  Listele();
}

// The grids go before the datasets they display, and the datasets before m_tr. Left to Qt's parent
// ownership, the datasets would be deleted only in the base destructor, after the member
// transaction they were built on is gone.
TfrmFaturaListesi::~TfrmFaturaListesi() {
  delete m_liste;
  delete m_taksitListe;
  delete m_fatura;
  delete m_taksit;
}

// Returns null when no button has that name. Trimming lets "Yeni " and "Yeni" find the same
// button.
QPushButton *TfrmFaturaListesi::buton(const QString &metin) const {
  return findChild<QPushButton *>(metin.trimmed());
}

void TfrmFaturaListesi::sekmeDegisti(int sekme) {
  for (QPushButton *b : std::as_const(m_listeDugmeleri))
    b->setVisible(sekme == 0);
  for (QPushButton *b : std::as_const(m_taksitDugmeleri))
    b->setVisible(sekme == 1);
}

// True only if the dataset has a current row that the grid also lists. With row 4 current but only
// rows 1 and 2 listed, the answer is false, so a command cannot act on a row the user does not
// see. A closed dataset gives -1 and also fails.
bool TfrmFaturaListesi::satirSecili(const ui::Grid *grid, const fb::Dataset *ds) const {
  const int r = ds->isOpen() ? ds->currentRow() : -1;
  return r >= 0 && grid->listedRows().contains(r);
}

void TfrmFaturaListesi::Listele() {
  ui::guard(this, [this] {
    finans::FaturaListesiFiltresi f;
    f.ogrenciId = m_ogrenci;
    f.sube = kres::session().branch;
    f.t1 = m_t1->date();
    f.t2 = m_t2->date();
    f.faturaNo = m_no->text();
    f.unvan = m_unvan->text();
    // Taken before ac() closes the dataset; 0 means there is no place to restore, as on the first
    // call.
    const qint64 konum = m_fatura->isOpen() ? m_fatura->currentId() : 0;
    ac(m_fatura, finans::faturaListesiSorgusu(f));
    if (konum)
      m_fatura->locateId(konum);
  });
}

void TfrmFaturaListesi::TaksitleriListele() {
  ui::guard(this, [this] {
    finans::TaksitFiltresi f;
    f.ogrenciId = m_ogrenci;
    f.sube = kres::session().branch;
    f.t1 = m_v1->date();
    f.t2 = m_v2->date();
    f.soyadi = m_soyadi->text();
    ac(m_taksit, finans::taksitSorgusu(f));
  });
}

// Shared by three commands, with 0 for whatever does not apply: Incele passes an invoice, Yeni the
// list's student, Faturalandir a student and a note.
void TfrmFaturaListesi::faturaAc(qint64 faturaId, qint64 ogrenciId, qint64 senetId) {
  // Starts as the requested invoice, so that one is still located if the block ends before the
  // dialog reports its id.
  qint64 acilan = faturaId;
  ui::guard(this, [&] {
    TfrmFaturaEkle::Acilis a;
    a.faturaId = faturaId;
    a.ogrenciId = ogrenciId;
    if (senetId) {
      a.senetId = senetId;
      // The price comes from the current instalment row, so senetId must belong to that same row.
      // Setting it makes the invoice dialog add the line at once: an instalment of 1500 opens as
      // an invoice with one line at 1500.
      a.fiyat = finans::para(m_taksit->value(QStringLiteral("VADEMIKTARI")));
    }
    TfrmFaturaEkle d(m_db, a, this);
    finans::calistir(d);
    acilan = d.faturaId();
  });
  Listele();
  // Listele returns to the row that was current before; this then moves on to the invoice just
  // opened, which matters when it is new.
  if (acilan)
    m_fatura->locateId(acilan);
}

void TfrmFaturaListesi::Yeni() {
  faturaAc(0, m_ogrenci, 0);
}

void TfrmFaturaListesi::Incele() {
  if (!satirSecili(m_liste, m_fatura))
    return;
  faturaAc(m_fatura->currentId(), 0, 0);
}

void TfrmFaturaListesi::Sil() {
  if (!satirSecili(m_liste, m_fatura))
    return;
  if (!ui::msg::silmeOnayi(this))
    return;
  const qint64 id = m_fatura->currentId();
  finans::komut(this, [&] {
    // The header first: an invoice open on another computer is refused at
    // once, and nothing is deleted.
    fb::Transaction t(m_db);
    fb::Query::scalar(t, QStringLiteral("select ID from FATURA where ID = :id with lock"),
                      {{QStringLiteral("id"), id}});
    // Lines go before their header so that none refers to a missing invoice, and the single commit
    // makes both deletions take effect together.
    fb::Query::execute(t, QStringLiteral("delete from FATURADETAY where FATURAID = :id"),
                       {{QStringLiteral("id"), id}});
    fb::Query::execute(t, QStringLiteral("delete from FATURA where ID = :id"),
                       {{QStringLiteral("id"), id}});
    t.commit();
  });
  // Runs whatever the outcome of the command, so the list is read again after a refusal too.
  Listele();
}

void TfrmFaturaListesi::ExceleAktar() {
  ui::exportGrid(*m_liste, QStringLiteral("xls"), this);
}

void TfrmFaturaListesi::Faturalandir() {
  if (!satirSecili(m_taksitListe, m_taksit))
    return;
  // The student is taken from the instalment row, not from m_ogrenci, which is 0 when the list
  // covers a whole branch.
  faturaAc(0, m_taksit->value(QStringLiteral("OGRENCIID")).toLongLong(),
           m_taksit->value(QStringLiteral("SENETID")).toLongLong());
}
