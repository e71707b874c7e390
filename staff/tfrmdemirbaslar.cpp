/*
 * Shows the fixtures of the session's branch in a read-only grid and opens the current one in an
 * editor dialog. Grid and editor work on one dataset, m_liste, in the dialog's own transaction
 * m_tr. Yeni appends a row and Incele takes the current one; both go on through editoruAc, where
 * the editor posts and commits and an edit left unposted is cancelled. Sil removes and commits
 * here.
 */
#include "staff/tfrmdemirbaslar.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "staff/tfrmdemirbaslarekle.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

TfrmDemirbaslar::TfrmDemirbaslar(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(s("Demirbaş Listesi"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);
  m_liste->setSelectSql(QStringLiteral(
      "select * from DEMIRBASLAR where SUBENO = :sube order by SINIFADI, DEMIRBASADI, ID"));
  // A new fixture takes the session's branch, the same value listele binds to :sube; without it
  // the row would be missing when the list is next opened.
  m_liste->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("SUBENO"), kres::session().branch);
  };
  auto *v = new QVBoxLayout(this);
  m_grid = new ui::Grid(this);
  m_grid->setCaption(s("Demirbaş Listesi"));
  m_grid->setReadOnly(true);
  m_grid->setFilterRowVisible(true);
  m_grid->setFooterVisible(true);
  using C = ui::ColumnFormat;
  m_grid->setColumns({
      {s("Sınıf Adı"), QStringLiteral("SINIFADI"), C::Text, {.width = 130}},
      {s("Demirbaş Adı"),
       QStringLiteral("DEMIRBASADI"),
       C::Text,
       {.width = 180, .summary = ui::Summary::Count, .summaryCaption = s("Demirbaş Sayısı: ")}},
      {s("Marka"), QStringLiteral("MARKA")},
      {s("Model"), QStringLiteral("MODEL")},
      {s("Seri No"), QStringLiteral("SERINO")},
      {s("Durumu"), QStringLiteral("DURUMU")},
      {s("Açıklama"), QStringLiteral("ACIKLAMA"), C::Text, {.width = 250}},
  });
  m_grid->setDataset(m_liste);
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this](int) { Incele(); });
  v->addWidget(m_grid, 1);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Yeni "), [this] { Yeni(); });
  finans::raporDugmesi(this, h, s("İncele"), [this] { Incele(); });
  finans::raporDugmesi(this, h, s("Sil"), [this] { Sil(); });
  finans::raporDugmesi(this, h, s("Excel'e Aktar"), [this] { ExceleAktar(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1000, 600);
  listele();
}

// The grid goes before the dataset it shows, and the dataset before m_tr, in which it works. Left
// to QObject's cleanup of children, both would outlive m_tr, since members are destroyed before
// the base class.
TfrmDemirbaslar::~TfrmDemirbaslar() {
  delete m_grid;
  delete m_liste;
}

void TfrmDemirbaslar::listele() {
  ui::guard(this, [this] {
    m_liste->close();
    m_liste->setParam(QStringLiteral("sube"), kres::session().branch);
    m_liste->open();
  });
}

// A current row in the dataset is not enough: the grid must list it too, so that Incele and Sil do
// not act on a row the user cannot see.
bool TfrmDemirbaslar::satirVar() const {
  return m_liste->isOpen() && m_liste->currentRow() >= 0 && m_grid->isCurrentRowListed();
}

void TfrmDemirbaslar::editoruAc() {
  TfrmDemirbaslarEkle editor(*m_liste, this);
  finans::calistir(editor);
  // Still modified here means the editor closed without storing; cancelling drops the edit, or the
  // row Yeni appended.
  if (m_liste->isModified())
    m_liste->cancel();
}

void TfrmDemirbaslar::Yeni() {
  if (!m_liste->isOpen())
    listele();
  if (!ui::guard(this, [this] { m_liste->append(); }))
    return;
  editoruAc();
}

void TfrmDemirbaslar::Incele() {
  if (satirVar())
    editoruAc();
}

void TfrmDemirbaslar::Sil() {
  if (!satirVar())
    return;
  if (!ui::msg::sor(s("Onay"), s("Seçili Demirbaşı Silmek İstiyor musunuz?"),
                    ui::msg::Icon::Warning, this))
    return;
  ui::guard(this, [this] {
    m_liste->remove();
    m_tr.commitRetaining();
  });
}

void TfrmDemirbaslar::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
