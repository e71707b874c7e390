/*
 * Builds a dialog that lists contract payments for a range of due dates and an optional term, then
 * feeds the same rows to a report template. The one dataset, m_liste, backs both the grid and the
 * report, so the printout shows what was last loaded. Listele reloads it through doldur before
 * calistir opens the preview, while Tasarla loads it only if it is still closed and then opens the
 * designer.
 */
#include "finance/tfrmraporodemedurum.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "finance/senetraporlari.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/grid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmRaporOdemeDurum::TfrmRaporOdemeDurum(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Ödeme Durum Raporu"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);
  auto *v = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  auto *tarihler = new QHBoxLayout;
  m_vade1 = finans::tarihKutusu(this, QStringLiteral("Vade Tarihi Başlangıç"));
  m_vade2 = finans::tarihKutusu(this, QStringLiteral("Vade Tarihi Bitiş"));
  tarihler->addWidget(m_vade1);
  tarihler->addWidget(m_vade2);
  tarihler->addStretch();
  f->addRow(QStringLiteral("Vade Tarih Aralığı"), tarihler);
  // Term names can repeat between branches, so each entry carries its branch in brackets. A term
  // without a matching KURUM row, or with a null SUBE, falls back to SUBENO; without the COALESCE
  // the whole concatenated caption would be null.
  m_donem = finans::secimKutusu(
      this, m_tr,
      QStringLiteral("select D.ID, D.DONEMADI || ' (' || COALESCE(K.SUBE, D.SUBENO)"
                     " || ')' as DONEMADI from DONEM D"
                     " left join KURUM K on K.SUBENO = D.SUBENO"
                     " order by D.SUBENO, D.DONEMADI"),
      {}, QStringLiteral("DONEMADI"), QStringLiteral("Dönem"));
  f->addRow(QStringLiteral("Dönem"), m_donem);
  v->addLayout(f);
  m_grid = new ui::Grid(this);
  m_grid->setCaption(QStringLiteral("Ödeme Durumu"));
  using ui::ColumnFormat;
  // Shared by the five money columns, so their widths and footer sums stay alike.
  const ui::GridColumnOptions toplam{.width = 120, .summary = ui::Summary::Sum};
  m_grid->setColumns({
      {QStringLiteral("Adı"),
       QStringLiteral("ADI"),
       ColumnFormat::Text,
       {.width = 120, .summary = ui::Summary::Count}},
      {QStringLiteral("Soyadı"), QStringLiteral("SOYADI"), ColumnFormat::Text, {.width = 120}},
      {QStringLiteral("Sözleşme Tarihi"), QStringLiteral("SOZLESMETARIHI"), ColumnFormat::Date},
      {QStringLiteral("Sözleşme Tutarı"), QStringLiteral("SOZLESMETUTARI"), ColumnFormat::Money,
       toplam},
      {QStringLiteral("Peşin Ödediği"), QStringLiteral("PESINODEDIGI"), ColumnFormat::Money,
       toplam},
      {QStringLiteral("Ödeyeceği"), QStringLiteral("ODEYECEGI"), ColumnFormat::Money, toplam},
      {QStringLiteral("Ödediği"), QStringLiteral("ODEDIGI"), ColumnFormat::Money, toplam},
      {QStringLiteral("Kalan"), QStringLiteral("KALAN"), ColumnFormat::Money, toplam},
  });
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_liste);
  v->addWidget(m_grid, 1);
  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  finans::raporDugmesi(this, h, QStringLiteral("Tasarla"), [this] { Tasarla(); });
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1000, 600);
}

// The grid goes first because it still refers to the dataset. Both must be gone before m_tr, which
// is destroyed right after this body, whereas QObject would delete its remaining children only
// later.
TfrmRaporOdemeDurum::~TfrmRaporOdemeDurum() {
  delete m_grid;
  delete m_liste;
}

// Returns false without touching the loaded rows when the date range is refused; otherwise the
// result is that of finans::komut.
bool TfrmRaporOdemeDurum::doldur() {
  if (!finans::aralikGecerli(this, QStringLiteral("Vade Tarih Aralığı"), m_vade1, m_vade2))
    return false;
  return finans::komut(this, [this] {
    // An id of 0 means no term is chosen, and the optional then stays empty so that the query gets
    // no term.
    std::optional<int> donem;
    if (const int d = finans::secilenId(m_donem))
      donem = d;
    m_liste->close();
    kres::queries::apply(*m_liste,
                         finans::odemeDurumSorgusu(m_vade1->date(), m_vade2->date(), donem));
    m_liste->open();
  });
}

void TfrmRaporOdemeDurum::calistir(bool tasarim) {
  finans::komut(this, [&] {
    report::Report rapor;
    // This leaves only the lambda, so without a template neither the preview nor the designer
    // opens.
    if (!finans::sablonYukle(rapor, QStringLiteral("ogrenciodemedurum.fr3"), this))
      return;
    rapor.addDataSource(
        std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpOdemeDurum"), m_liste));
    rapor.addDataSource(finans::kurumKaynagi(m_tr));
    finans::oturumDegiskenleri(rapor, m_tr);
    finans::raporCalistir(rapor, tasarim ? finans::RaporModu::Tasarim : finans::RaporModu::Onizleme,
                          this);
  });
}

void TfrmRaporOdemeDurum::Listele() {
  if (doldur())
    calistir(false);
}

void TfrmRaporOdemeDurum::Tasarla() {
  // An open list is reused as it stands, so filter edits made since the last load do not reach the
  // designer.
  if (!m_liste->isOpen() && !doldur())
    return;
  calistir(true);
}
