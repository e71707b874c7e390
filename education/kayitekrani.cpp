/*
 * Provides the base dialogs for list and card screens, along with small helpers for buttons,
 * lookups and required fields. KayitListesi holds a dataset on its own or the shared transaction;
 * KayitKarti borrows the transaction and dataset and edits the current row. Derived classes call
 * kur first, since it creates the grid or form and the button row that later calls use. Changes
 * wait in the dataset until a save or delete posts them and commits with the transaction kept
 * open. Closing either dialog goes through done, which drops what is still pending.
 */
#include "education/kayitekrani.h"

#include "data/dmodulkres.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace egitim {

// The accessible name is the caption without "&" and outer blanks, so " Sil" becomes "Sil";
// dugmeBul searches by that form. Auto-default is off because in a QDialog the Enter key would
// otherwise press a button.
QPushButton *dugme(QWidget *ekran, QBoxLayout *satir, const QString &metin,
                   const std::function<void()> &yap) {
  auto *b = new QPushButton(metin, ekran);
  b->setAccessibleName(QString(metin).remove(QLatin1Char('&')).trimmed());
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, ekran, yap);
  satir->addWidget(b);
  return b;
}

QString ogrenciAdi(fb::Transaction &tr, const QVariant &ogrenciId) {
  if (ogrenciId.isNull())
    return {};
  // Each name part is coalesced because a single null would make the joined text null. An unknown
  // id ends as an empty string.
  return fb::Query::scalar(tr,
                           QStringLiteral("select trim(coalesce(ADI, '') || ' ' || "
                                          "coalesce(SOYADI, '')) from OGRENCI where ID = :id"),
                           {{QStringLiteral("id"), ogrenciId}})
      .toString();
}

// Returned unopened, because :id has to be set first. The parent owns the dataset.
fb::Dataset *ogrenciSatiri(fb::Transaction &tr, QObject *parent) {
  auto *d = new fb::Dataset(tr, parent);
  d->setSelectSql(QStringLiteral("select ID, trim(coalesce(ADI, '') || ' ' || coalesce(SOYADI, "
                                 "'')) as ISIM from OGRENCI where ID = :id"));
  return d;
}

fb::Dataset *personelListesi(fb::Transaction &tr, QObject *parent) {
  auto *d = new fb::Dataset(tr, parent);
  d->setSelectSql(QStringLiteral("select ID, ADISOYADI from PERSONEL order by ADISOYADI"));
  d->open();
  return d;
}

// Null, empty and blank-only values all count as missing and bring up the warning.
bool doluMu(const fb::AbstractDataset &ds, const QString &alan, const QString &baslik,
            QWidget *ekran) {
  const QVariant v = ds.value(alan);
  if (!v.isNull() && !v.toString().trimmed().isEmpty())
    return true;
  ui::msg::uyari(QStringLiteral("%1 boş bırakılamaz!").arg(baslik), ekran);
  return false;
}

namespace {

// Exact match on the accessible name; the first hit wins and no hit gives null.
QPushButton *bul(const QList<QPushButton *> &l, const QString &caption) {
  for (QPushButton *b : l)
    if (b->accessibleName() == caption)
      return b;
  return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

KayitListesi::KayitListesi(fb::Connection &db, bool kendiTransaction, const QString &caption,
                           QWidget *parent)
    : QDialog(parent) {
  // m_kendi is set only when the dialog owns its transaction. Later code tests it to decide
  // whether a rollback is allowed, as the shared transaction may carry other screens' work.
  if (kendiTransaction) {
    m_kendi = std::make_unique<fb::Transaction>(db);
    m_tr = m_kendi.get();
  } else {
    m_tr = &TdModulKres::instance()->tr;
  }
  setWindowTitle(caption);
  setAccessibleName(caption);
  setModal(true);
  m_tbl = new fb::Dataset(*m_tr, this);
  m_govde = new QVBoxLayout(this);
}

// Covers a dialog destroyed without passing through done. The error is swallowed because an
// exception leaving a destructor would end the program.
KayitListesi::~KayitListesi() {
  if (m_kendi && m_kendi->isActive()) {
    try {
      m_kendi->rollback();
    } catch (const fb::Error &) {
    }
  }
}

void KayitListesi::kur(const QList<ui::GridColumn> &sutunlar) {
  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  m_grid->setColumns(sutunlar);
  m_grid->setDataset(m_tbl);
  m_grid->setReadOnly(true);
  m_govde->addWidget(m_grid, 1);
  m_dugmeler = new QHBoxLayout;
  m_govde->addLayout(m_dugmeler);
}

// Rows are stacked in call order, so a call before kur puts the row above the grid.
QHBoxLayout *KayitListesi::ustSatir() {
  auto *h = new QHBoxLayout;
  m_govde->addLayout(h);
  return h;
}

QPushButton *KayitListesi::dugmeEkle(const QString &caption, const std::function<void()> &command) {
  QPushButton *b = dugme(this, m_dugmeler, caption, command);
  m_dugmeListesi << b;
  return b;
}

void KayitListesi::dugmeAraligi() {
  m_dugmeler->addStretch();
}

QPushButton *KayitListesi::dugmeBul(const QString &caption) const {
  return bul(m_dugmeListesi, caption);
}

bool KayitListesi::yenile() {
  return ui::guard(this, [this] {
    if (m_tbl->isOpen())
      m_tbl->refresh();
    else
      m_tbl->open();
  });
}

bool KayitListesi::excelAktar() {
  return ui::guard(this, [this] { ui::exportGrid(*m_grid, QStringLiteral("xls"), this); });
}

// The row is appended before the card opens, so the card finds it as the current row.
bool KayitListesi::yeniSatirla(const std::function<void()> &kart) {
  return ui::guard(this, [&] {
    m_tbl->append();
    kart();
  });
}

// A row can be current in the dataset while the grid does not list it. The second test stops the
// card from opening on a row the user cannot see.
bool KayitListesi::seciliSatirla(const std::function<void()> &kart) {
  return ui::guard(this, [&] {
    if (m_tbl->currentRow() >= 0 && m_grid->isCurrentRowListed())
      kart();
  });
}

bool KayitListesi::silOnayli(const QString &soru) {
  bool silindi = false;
  ui::guard(this, [&] {
    if (m_tbl->currentRow() < 0 || !m_grid->isCurrentRowListed())
      return;
    const bool evet =
        soru.isEmpty() ? ui::msg::silmeOnayi(this)
                       : ui::msg::sor(QStringLiteral("Onay"), soru, ui::msg::Icon::Warning, this);
    if (!evet)
      return;
    // Unposted edits are discarded so that the commit below carries the deletion and not
    // half-finished input.
    if (m_tbl->isModified())
      m_tbl->cancel();
    m_tbl->remove();
    // Commits but keeps the transaction going, so the open list stays usable.
    m_tr->commitRetaining();
    silindi = true;
  });
  return silindi;
}

// Accepting and rejecting both end here. Only an owned transaction is rolled back; in a shared one
// just the pending row edits are cancelled.
void KayitListesi::done(int result) {
  ui::guard(this, [this] {
    if (m_tbl->isModified())
      m_tbl->cancel();
    if (m_kendi && m_kendi->isActive())
      m_kendi->rollback();
  });
  QDialog::done(result);
}

// ---------------------------------------------------------------------------

KayitKarti::KayitKarti(fb::Transaction &tr, fb::AbstractDataset &tbl, const QString &caption,
                       const QString &baslik, QWidget *parent)
    : QDialog(parent), m_tr(tr), m_tbl(tbl) {
  setWindowTitle(caption);
  setAccessibleName(caption);
  setModal(true);
  m_govde = new QVBoxLayout(this);
  if (!baslik.isEmpty()) {
    auto *l = new QLabel(baslik, this);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setAccessibleName(baslik);
    m_govde->addWidget(l);
  }
}

void KayitKarti::kur(const QList<ui::Field> &alanlar, int sutun) {
  m_form = new ui::FieldForm;
  m_form->setColumns(sutun);
  m_form->setFields(alanlar);
  m_form->setDataset(&m_tbl);
  // The form sits in a scroll area, so a card with many fields still fits the window while the
  // buttons below remain visible.
  auto *kaydirma = new QScrollArea(this);
  kaydirma->setWidget(m_form);
  kaydirma->setWidgetResizable(true);
  kaydirma->setFrameShape(QFrame::NoFrame);
  m_govde->addWidget(kaydirma, 1);
  m_dugmeler = new QHBoxLayout;
  m_dugmeler->addStretch();
  m_govde->addLayout(m_dugmeler);
  ui::installEnterNavigation(this);
  if (!alanlar.isEmpty())
    m_form->focusField(alanlar.first().column);
}

QPushButton *KayitKarti::dugmeEkle(const QString &caption, const std::function<void()> &command) {
  QPushButton *b = dugme(this, m_dugmeler, caption, command);
  m_dugmeListesi << b;
  return b;
}

// Keeps a one-row dataset in step with the student id of the card's row. The last id read is
// shared by all copies of the lambda, so editing a date while the id stays 7 reads nothing, and
// changing the id to 9 reloads the name.
fb::Dataset *KayitKarti::seciliOgrenci(const QString &alan) {
  fb::Dataset *d = ogrenciSatiri(m_tr, this);
  auto okunan = std::make_shared<QVariant>();
  const auto oku = [this, d, alan, okunan] {
    const QVariant id = m_tbl.currentRow() >= 0 ? m_tbl.value(alan) : QVariant();
    if (d->isOpen() && id == *okunan)
      return;
    *okunan = id;
    ui::guard(this, [&] {
      // Without a student the query still needs a parameter, so 0 is bound in place of null.
      d->setParam(QStringLiteral("id"), id.isNull() ? QVariant(0) : id);
      d->open();
    });
  };
  oku();
  // The borrowed dataset can outlive the card. With d, a child of the card, as context, the
  // connections end with it and the captured pointers are not used later.
  connect(&m_tbl, &QAbstractItemModel::dataChanged, d, oku);
  connect(&m_tbl, &QAbstractItemModel::modelReset, d, oku);
  return d;
}

void KayitKarti::ogrenciSecimi(const QString &alan) {
  auto *sec = new QPushButton(QStringLiteral("---"), this);
  sec->setAccessibleName(QStringLiteral("Öğrenci Seç"));
  sec->setAutoDefault(false);
  sec->setMaximumWidth(32);
  connect(sec, &QPushButton::clicked, this, [this, alan] { OgrenciSec(alan); });
  m_form->addBeside(alan, sec);
}

// The picker is created by name and answers through its "secildi" and "ogrenci" properties, not
// through the result of exec. Without a factory, a dialog or a current row the field stays
// unchanged.
bool KayitKarti::OgrenciSec(const QString &alan) {
  return ui::guard(this, [&] {
    const kres::ScreenFactory *f = kres::screenFactory(QStringLiteral("TfrmOgrenciSec"));
    if (!f || !f->create || m_tbl.currentRow() < 0)
      return;
    std::unique_ptr<QWidget> w(f->create(this, {}));
    auto *d = qobject_cast<QDialog *>(w.get());
    if (!d)
      return;
    d->exec();
    if (!d->property("secildi").toBool())
      return;
    m_tbl.setValue(alan, d->property("ogrenci").toMap().value(QStringLiteral("ID")));
  });
}

QPushButton *KayitKarti::dugmeBul(const QString &caption) const {
  return bul(m_dugmeListesi, caption);
}

// Checks come first, then the row is posted, then ekKayit adds its own work, and one commit covers
// both. ok is set after the commit, so kaydedildi runs only for a completed save.
bool KayitKarti::kaydet() {
  bool ok = false;
  ui::guard(this, [&] {
    if (m_tbl.currentRow() < 0 || !ui::checkDates(this) || !kontrol())
      return;
    if (m_tbl.isModified())
      m_tbl.post();
    ekKayit();
    m_tr.commitRetaining();
    ok = true;
  });
  if (ok)
    kaydedildi();
  return ok;
}

bool KayitKarti::sil(const QString &soru) {
  bool silindi = false;
  ui::guard(this, [&] {
    if (m_tbl.currentRow() < 0)
      return;
    const bool evet =
        soru.isEmpty() ? ui::msg::silmeOnayi(this)
                       : ui::msg::sor(QStringLiteral("Onay"), soru, ui::msg::Icon::Warning, this);
    if (!evet)
      return;
    // A row still being inserted exists only in the dataset, so it is cancelled without a database
    // delete or commit.
    if (m_tbl.state() == fb::AbstractDataset::State::Insert) {
      m_tbl.cancel(); // never stored: nothing to delete
    } else {
      if (m_tbl.isModified())
        m_tbl.cancel();
      m_tbl.remove();
      m_tr.commitRetaining();
    }
    silindi = true;
  });
  if (silindi) {
    // Set before accept, so that done does not try to cancel edits on whichever row is current
    // after the deletion.
    m_kaydedildi = true;
    accept();
  }
  return silindi;
}

// Without a completed save or delete, unposted edits are dropped, so the list does not keep input
// the user abandoned.
void KayitKarti::done(int result) {
  if (!m_kaydedildi)
    ui::guard(this, [this] {
      if (m_tbl.isModified())
        m_tbl.cancel();
    });
  QDialog::done(result);
}

} // namespace egitim
