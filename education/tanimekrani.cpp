/*
 * Runs an editable grid over one table in a private transaction, from the first edit to the final
 * commit or rollback. A derived screen sets up the dataset's query and then calls kur(), which
 * binds the grid and creates the buttons. Edits are posted into the transaction first and become
 * permanent only through a commit, either on saving or as part of a delete. Every way of closing
 * ends in done(), where m_kapandi tells whether the transaction has already been settled.
 */
#include "education/tanimekrani.h"

#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/icons.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

TanimEkrani::TanimEkrani(fb::Connection &db, const QString &caption, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(caption);
  setAccessibleName(caption);
  setModal(true);
  resize(720, 460);
  m_tbl = new fb::Dataset(m_tr, this);
  m_grid = new ui::Grid(this);
}

TanimEkrani::~TanimEkrani() {
  // A screen destroyed without being closed still leaves nothing pending.
  if (!m_kapandi && m_tr.isActive()) {
    // A destructor is noexcept, so an error from the rollback would end the program if it got out.
    // The shared lists are not refreshed here: the derived part is already gone and its override
    // could not be reached.
    try {
      m_tr.rollback();
    } catch (const fb::Error &) {
    }
  }
}

void TanimEkrani::kur(const QList<ui::GridColumn> &columns) {
  auto *duzen = new QVBoxLayout(this);
  m_baslik = new QLabel(this);
  QFont f = m_baslik->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  m_baslik->setFont(f);
  m_baslik->setVisible(false);
  duzen->addWidget(m_baslik);

  m_grid->setCaption(windowTitle());
  m_grid->setColumns(columns);
  m_grid->setDataset(m_tbl);
  m_grid->setReadOnly(false);
  m_grid->setAllowAppend(true);
  m_grid->setColumnsFillWidth(true);
  duzen->addWidget(m_grid, 1);

  // The commands on the left, "Kapat" alone on the right.
  auto *satir = new QHBoxLayout;
  // Must exist before the first dugmeEkle(), which adds to it. Buttons a screen adds after kur()
  // also land here, to the left of the stretch.
  m_dugmeler = new QHBoxLayout;
  satir->addLayout(m_dugmeler);
  satir->addStretch(1);
  duzen->addLayout(satir);
  dugmeEkle(QStringLiteral("Yeni Kayıt"), [this] { yeniKayit(); });
  dugmeEkle(QStringLiteral("Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral("Sil"), [this] { sil(); });
  dugmeEkle(QStringLiteral("Excel'e Aktar"), [this] { excelAktar(); });
  satir->addWidget(dugmeEkle(QStringLiteral("Kapat"), [this] { kapat(); }));
}

QPushButton *TanimEkrani::dugmeEkle(const QString &caption, const std::function<void()> &command) {
  auto *b = new QPushButton(caption, this);
  b->setAccessibleName(caption);
  b->setAutoDefault(false);
  static const QHash<QString, QStyle::StandardPixmap> simgeler = {
      {QStringLiteral("Yeni Kayıt"), QStyle::SP_FileIcon},
      {QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton},
      {QStringLiteral("Sil"), QStyle::SP_TrashIcon},
      {QStringLiteral("Excel'e Aktar"), QStyle::SP_ArrowRight},
      {QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton},
      {QStringLiteral("Tüm Kayıtlar"), QStyle::SP_FileDialogDetailedView}};
  if (simgeler.contains(caption))
    b->setIcon(ui::icons::standard(simgeler.value(caption)));
  connect(b, &QPushButton::clicked, this, command);
  // "Kapat" is recognised by its caption and left out of the left group; kur() places it behind
  // the stretch itself.
  if (caption != QLatin1String("Kapat"))
    m_dugmeler->addWidget(b);
  m_dugmeListesi << b;
  return b;
}

QPushButton *TanimEkrani::dugme(const QString &caption) const {
  for (QPushButton *b : m_dugmeListesi)
    if (b->text() == caption)
      return b;
  return nullptr;
}

void TanimEkrani::ustBaslik(const QString &text) {
  m_baslik->setText(text);
  m_baslik->setAccessibleName(text);
  m_baslik->setVisible(!text.isEmpty());
}

void TanimEkrani::postEt() {
  if (m_tbl->isModified())
    m_tbl->post();
}

void TanimEkrani::commitEt() {
  // A retaining commit keeps the transaction going, so the grid stays usable after a delete;
  // kaydet() can end it with a plain commit because the screen closes.
  m_tr.commitRetaining();
  yenileOrtakListeler();
}

void TanimEkrani::ilkHucreyeGit() {
  QTableView *view = m_grid->view();
  const QModelIndex current = view->currentIndex();
  if (!current.isValid())
    return;
  // Walks the columns in the order shown, not in model order, since headers can be rearranged.
  // With column 0 hidden and the visual order 0, 2, 1, the cursor lands in column 2.
  QHeaderView *header = view->horizontalHeader();
  for (int v = 0; v < header->count(); ++v) {
    const int c = header->logicalIndex(v);
    if (header->isSectionHidden(c))
      continue;
    view->setCurrentIndex(view->model()->index(current.row(), c));
    break;
  }
  view->setFocus();
}

bool TanimEkrani::yeniKayit() {
  return ui::guard(this, [this] {
    // The pending row is stored before another is appended; if that fails, the exception skips the
    // append and the user stays on the faulty row.
    postEt();
    m_tbl->append();
    ilkHucreyeGit();
  });
}

bool TanimEkrani::kaydet() {
  const bool ok = ui::guard(this, [this] {
    postEt();
    m_tr.commit();
  });
  if (!ok)
    return false;
  // Set only after a successful commit and before accept(), so that done() does not roll back
  // again. After a failed save it stays false and the screen remains open.
  m_kapandi = true;
  // Guarded separately: the data is already committed, so a failing refresh must not turn the save
  // into a failure.
  ui::guard(this, [this] { yenileOrtakListeler(); });
  accept();
  return true;
}

bool TanimEkrani::sil() {
  return ui::guard(this, [this] {
    if (m_tbl->currentRow() < 0)
      return;
    // Asked before the confirmation, so the user is not made to confirm a delete that would then
    // be refused.
    if (!silinebilir())
      return;
    const QString soru = QStringLiteral("Silmek İstiyor musunuz?");
    const bool evet =
        ui::msg::sor(QStringLiteral("Onay"), soru,
                     silmeUyarili() ? ui::msg::Icon::Warning : ui::msg::Icon::Question, this);
    if (!evet)
      return;
    // The deletion is committed at once (with the rows posted before it); a
    // pending edit of the deleted row is dropped.
    m_tbl->remove();
    commitEt();
  });
}

bool TanimEkrani::excelAktar() {
  return ui::guard(this, [this] { ui::exportGrid(*m_grid, QStringLiteral("xls"), this); });
}

void TanimEkrani::kapat() {
  reject();
}

void TanimEkrani::done(int result) {
  if (!m_kapandi) {
    // Set before the rollback so that the destructor does not try it a second time. The edit is
    // cancelled before its transaction ends, and the lists have their own guard, so they are
    // refreshed even if the rollback fails.
    m_kapandi = true;
    ui::guard(this, [this] {
      if (m_tbl->isModified())
        m_tbl->cancel();
      if (m_tr.isActive())
        m_tr.rollback();
    });
    ui::guard(this, [this] { yenileOrtakListeler(); });
  }
  QDialog::done(result);
}

int satirSayisi(fb::Transaction &tr, const QString &sql, const QVariantMap &params) {
  // A NULL result counts as 0.
  return fb::Query::scalar(tr, sql, params).toInt();
}
