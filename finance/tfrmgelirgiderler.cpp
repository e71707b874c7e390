/*
 * Edits the income and expense kinds in two grids on two tabs, each bound to its own dataset. Both
 * datasets share m_tr, so a commit made by Kaydet or by Sil covers what has been posted to either
 * of them. Typing goes through the grids into the datasets; Kaydet drops blank new rows, posts
 * both sets, commits and closes, while Sil works on the visible tab and commits at once. The tab
 * order matters, since income is taken to be index 0 and expense index 1.
 */
#include "finance/tfrmgelirgiderler.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/tahsilat.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A new row the user left empty is dropped instead of stored.
void bosSatiriBirak(fb::Dataset *ds, const QString &kod, const QString &ad) {
  // Both columns must be blank after trimming. A new row with code "  " and no name is cancelled,
  // while one with code "G1" and no name is kept and goes on to the post. A stored row that was
  // blanked is not in the Insert state, so it is left alone.
  if (ds->state() == fb::AbstractDataset::State::Insert &&
      ds->value(kod).toString().trimmed().isEmpty() && ds->value(ad).toString().trimmed().isEmpty())
    ds->cancel();
}

} // namespace

TFrmGelir_Giderler::TFrmGelir_Giderler(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Gelir-Gider Tanımları"));
  setAccessibleName(windowTitle());
  m_gelir = new fb::Dataset(m_tr, this);
  // A null DEGISTIRME counts as 0 through coalesce; a bare comparison with null would drop such
  // rows from the list.
  m_gelir->setSelectSql(QStringLiteral("select * from GELIRTAN where coalesce(DEGISTIRME, 0) <> 1"
                                       " order by ID"));
  m_gelir->setGeneratorName(QStringLiteral("GEN_GELIRTAN_ID"));
  // DEGISTIRME 0 keeps a new kind within the select above and lets Sil accept it. Income rows also
  // get the session's branch, which expense rows don't.
  m_gelir->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("DEGISTIRME"), 0);
    d.setValue(QStringLiteral("SUBENO"), kres::session().branch);
  };
  m_gider = new fb::Dataset(m_tr, this);
  m_gider->setSelectSql(QStringLiteral("select * from GIDERTAN where coalesce(DEGISTIRME, 0) <> 1"
                                       " order by ID"));
  m_gider->setGeneratorName(QStringLiteral("GEN_GIDERTAN_ID"));
  m_gider->onNewRow = [](fb::AbstractDataset &d) { d.setValue(QStringLiteral("DEGISTIRME"), 0); };
  ui::guard(this, [this] {
    m_gelir->open();
    m_gider->open();
  });

  auto *v = new QVBoxLayout(this);
  m_sekmeler = new QTabWidget(this);
  auto liste = [this](fb::Dataset *ds, const QString &kodBaslik, const QString &kod,
                      const QString &adBaslik, const QString &ad) {
    auto *g = new ui::Grid(m_sekmeler);
    g->setColumns({{kodBaslik, kod, ui::ColumnFormat::Text, {.width = 120}},
                   {adBaslik, ad, ui::ColumnFormat::Text, {.width = 300}}});
    g->setReadOnly(false);
    g->setAllowAppend(true);
    g->setFilterRowVisible(false);
    g->setDataset(ds);
    return g;
  };
  m_gelirListe = liste(m_gelir, QStringLiteral("Gelir Kodu"), QStringLiteral("GELIRKODU"),
                       QStringLiteral("Gelir Adı"), QStringLiteral("GELIRADI"));
  m_gelirListe->setAccessibleName(QStringLiteral("Gelirler"));
  m_giderListe = liste(m_gider, QStringLiteral("Gider Kodu"), QStringLiteral("GIDERKODU"),
                       QStringLiteral("Gider Adı"), QStringLiteral("GIDERLER"));
  m_giderListe->setAccessibleName(QStringLiteral("Giderler"));
  m_sekmeler->addTab(m_gelirListe, QStringLiteral("Gelirler"));
  m_sekmeler->addTab(m_giderListe, QStringLiteral("Giderler"));
  v->addWidget(m_sekmeler);
  auto *h = new QHBoxLayout;
  h->addStretch();
  for (const auto &[metin, yap] : std::initializer_list<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("Kaydet"), [this] { Kaydet(); }},
           {QStringLiteral("Sil"), [this] { Sil(); }},
           {QStringLiteral("Kapat"), [this] { reject(); }}}) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    h->addWidget(b);
  }
  v->addLayout(h);
  resize(560, 420);
}

// The tabs own the grids, so the grids go first, then the datasets they show. Left to QObject,
// these children would be deleted only after the member m_tr, which the datasets work through.
TFrmGelir_Giderler::~TFrmGelir_Giderler() {
  delete m_sekmeler;
  delete m_gelir;
  delete m_gider;
}

// Leaving the hidden tab also matters to Sil, which picks its dataset by the current index. Kaydet
// still posts both sets.
void TFrmGelir_Giderler::setGiderlerGorunur(bool gorunur) {
  m_sekmeler->setTabVisible(1, gorunur);
  if (!gorunur)
    m_sekmeler->setCurrentIndex(0);
}

bool TFrmGelir_Giderler::Kaydet() {
  // The blank rows have to go before the posts. An exception in either post skips the commit and
  // accept, so the dialog isn't closed as if the rows had been saved.
  return finans::komut(this, [this] {
    bosSatiriBirak(m_gelir, QStringLiteral("GELIRKODU"), QStringLiteral("GELIRADI"));
    bosSatiriBirak(m_gider, QStringLiteral("GIDERKODU"), QStringLiteral("GIDERLER"));
    m_gelir->post();
    m_gider->post();
    m_tr.commitRetaining();
    accept();
  });
}

void TFrmGelir_Giderler::Sil() {
  const bool gelirler = m_sekmeler->currentIndex() == 0;
  fb::Dataset *ds = gelirler ? m_gelir : m_gider;
  if (ds->currentRow() < 0)
    return;
  if (!ui::msg::onay(QStringLiteral("Seçili Satırı Silmek İstiyor musunuz?"), this))
    return;
  finans::komut(this, [&] {
    // Throwing here leaves the lambda before remove and the commit, so the row stays.
    if (ds->value(QStringLiteral("DEGISTIRME")).toInt() == 1)
      throw finans::Ret(gelirler ? QStringLiteral("Seçili Gelir Silinemez!")
                                 : QStringLiteral("Seçili Gider Silinemez!"));
    ds->remove();
    m_tr.commitRetaining();
  });
}
