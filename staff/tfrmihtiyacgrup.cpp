/*
 * Edits the groups of the needs list directly in a grid, over a dataset in the dialog's own
 * transaction. New and changed rows stay uncommitted until Kaydet, which posts the row being
 * edited, commits and closes. Sil works on its own: it removes the current group and commits
 * without closing.
 */
#include "staff/tfrmihtiyacgrup.h"

#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

TfrmIhtiyacGrup::TfrmIhtiyacGrup(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(s("İhtiyaç Grupları"));
  setAccessibleName(windowTitle());
  m_gruplar = new fb::Dataset(m_tr, this);
  m_gruplar->setSelectSql(
      QStringLiteral("select ID, GRUPADI from IHTIYACGRUPLARI order by GRUPADI, ID"));
  auto *v = new QVBoxLayout(this);
  m_grid = new ui::Grid(this);
  m_grid->setCaption(s("İhtiyaç Grupları"));
  m_grid->setReadOnly(false);
  m_grid->setAllowAppend(true);
  m_grid->setFilterRowVisible(false);
  m_grid->setColumnsFillWidth(true);
  m_grid->setColumns({{s("İhtiyaç Grup Adı"), QStringLiteral("GRUPADI")}});
  m_grid->setDataset(m_gruplar);
  v->addWidget(m_grid, 1);
  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, s("Yeni Kayıt"), [this] { YeniKayit(); });
  finans::raporDugmesi(this, h, s("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(this, h, s("Sil"), [this] { Sil(); });
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(420, 420);
  ui::guard(this, [this] { m_gruplar->open(); });
}

// Grid, then dataset, then the member m_tr: each is gone before what it depends on.
TfrmIhtiyacGrup::~TfrmIhtiyacGrup() {
  delete m_grid;
  delete m_gruplar;
}

void TfrmIhtiyacGrup::YeniKayit() {
  m_grid->view()->setFocus();
  ui::guard(this, [this] { m_gruplar->append(); });
}

bool TfrmIhtiyacGrup::Kaydet() {
  const bool tamam = ui::guard(this, [this] {
    if (m_gruplar->isModified())
      m_gruplar->post();
    // A full commit rather than a retaining one: the dialog closes right after it and the dataset
    // is not used again.
    m_tr.commit();
  });
  if (tamam)
    accept();
  return tamam;
}

void TfrmIhtiyacGrup::Sil() {
  if (m_gruplar->currentRow() < 0)
    return;
  if (!ui::msg::silmeOnayi(this))
    return;
  ui::guard(this, [this] {
    // A group still being inserted is not in the table yet, so cancelling it is enough and there
    // is nothing to delete or commit.
    if (m_gruplar->state() == fb::AbstractDataset::State::Insert) {
      m_gruplar->cancel();
      return;
    }
    // A pending edit is dropped first, so that the removal starts from the stored row.
    if (m_gruplar->isModified())
      m_gruplar->cancel();
    // Deleted at once: nothing of it waits for another commit.
    m_gruplar->remove();
    m_tr.commitRetaining();
  });
}
