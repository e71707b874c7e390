/*
 * Lets the user search the students of the active branch and term and hands one chosen row back to
 * the caller. Each new showing clears the earlier choice, reads the lookup lists and lists the
 * students without criteria. Ara and TumOgrencileriListele both go through listele, which builds
 * the query and remembers the last one that worked. Sec copies the current row into m_secilen and
 * the dialog's properties, then accepts. The three datasets share m_tr.
 */
#include "students/tfrmogrencisec.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "students/ogrencikurallari.h"
#include "students/ogrencisorgusu.h"
#include "students/ogrencisutunlari.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmOgrenciSec::TfrmOgrenciSec(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Öğrenci Seç"));
  setAccessibleName(windowTitle());

  m_tbl = new fb::Dataset(m_tr, this);
  m_tblSiniflar = new fb::Dataset(m_tr, this);
  // The :donem parameter is bound in showEvent, so the query must not be opened before that.
  // Classes with status 1 or no status are taken, if they belong to that term or to none.
  m_tblSiniflar->setSelectSql(
      QStringLiteral("select ID, SINIFADI from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                     " and (DONEMID is null or DONEMID = :donem) order by SINIFADI"));
  m_tblOgrenimSekli = new fb::Dataset(m_tr, this);
  m_tblOgrenimSekli->setSelectSql(
      QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"));

  auto *h = new QHBoxLayout(this);
  auto *arama = new QWidget(this);
  arama->setAccessibleName(QStringLiteral("Arama"));
  auto *f = new QFormLayout(arama);
  auto bagla = [](ui::LookupCombo *c, fb::Dataset *ds, const QString &ad) {
    c->setAccessibleName(ad);
    c->setModel(ds);
    c->setModelColumn(1);
    QObject::connect(c, &ui::LookupCombo::cleared, c, [c] { c->setCurrentIndex(-1); });
    // A reset of the model may leave a row selected; -1 restores "nothing chosen", which listele
    // reads as no criterion.
    QObject::connect(ds, &QAbstractItemModel::modelReset, c, [c] { c->setCurrentIndex(-1); });
  };
  m_sinif = new ui::LookupCombo(arama);
  bagla(m_sinif, m_tblSiniflar, QStringLiteral("Sınıfı"));
  m_ogrenimSekli = new ui::LookupCombo(arama);
  bagla(m_ogrenimSekli, m_tblOgrenimSekli, QStringLiteral("Öğrenim Şekli"));
  auto kutu = [arama](const QString &ad, int uzunluk) {
    auto *e = new QLineEdit(arama);
    e->setAccessibleName(ad);
    e->setMaxLength(uzunluk);
    return e;
  };
  m_okulNo = kutu(QStringLiteral("Öğrenci No"), 20);
  m_adi = kutu(QStringLiteral("Adı"), 60);
  m_soyadi = kutu(QStringLiteral("Soyadı"), 60);
  m_kayitDurumu = new QComboBox(arama);
  m_kayitDurumu->setAccessibleName(QStringLiteral("Kayıt Durumu"));
  m_kayitDurumu->addItem(QString());
  m_kayitDurumu->addItems(kres::egitimDurumlari());
  m_iptalleri = new QCheckBox(QStringLiteral("İptalleride Göster"), arama);
  m_iptalleri->setAccessibleName(m_iptalleri->text());
  f->addRow(QStringLiteral("Sınıfı"), m_sinif);
  f->addRow(QStringLiteral("Öğrenim Şekli"), m_ogrenimSekli);
  f->addRow(QStringLiteral("Öğrenci No"), m_okulNo);
  f->addRow(QStringLiteral("Adı"), m_adi);
  f->addRow(QStringLiteral("Soyadı"), m_soyadi);
  f->addRow(QStringLiteral("Kayıt Durumu"), m_kayitDurumu);
  f->addRow(m_iptalleri);
  auto dugme = [this, arama](const QString &metin, auto yap) {
    auto *b = new QPushButton(metin, arama);
    b->setAccessibleName(metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    return b;
  };
  f->addRow(dugme(QStringLiteral("Tüm Öğrencileri Listele"), [this] { TumOgrencileriListele(); }));
  f->addRow(dugme(QStringLiteral("Ara"), [this] { Ara(); }));
  f->addRow(dugme(QStringLiteral("<< Seç"), [this] { Sec(); }));
  f->addRow(dugme(QStringLiteral("Kapat"), [this] { reject(); }));
  ui::installEnterNavigation(arama);
  h->addWidget(arama);

  m_liste = new ui::Grid(this);
  m_liste->setAccessibleName(QStringLiteral("Öğrenciler"));
  m_liste->setColumns(kres::ogrenciListesiSutunlari());
  m_liste->setFilterRowVisible(false);
  m_liste->setFooterVisible(true);
  m_liste->setDataset(m_tbl);
  m_liste->view()->horizontalHeader()->setStretchLastSection(true);
  // The view has the focus while the user moves through the rows, so its key presses are caught
  // there, in eventFilter.
  m_liste->view()->installEventFilter(this);
  connect(m_liste, &ui::Grid::rowDoubleClicked, this, [this] { Sec(); });
  h->addWidget(m_liste, 1);
  resize(760, 480);
}

TfrmOgrenciSec::~TfrmOgrenciSec() {
  // Grid and combos show the datasets, and the datasets read through m_tr, so they go in that
  // order before the members are destroyed.
  delete m_liste;
  delete m_sinif;
  delete m_ogrenimSekli;
  delete m_tbl;
  delete m_tblSiniflar;
  delete m_tblOgrenimSekli;
}

// Defined here because the conversion to QComboBox needs the full LookupCombo type, which the
// header only forward declares.
QComboBox *TfrmOgrenciSec::sinif() const {
  return m_sinif;
}
QComboBox *TfrmOgrenciSec::ogrenimSekli() const {
  return m_ogrenimSekli;
}

void TfrmOgrenciSec::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored; they must not wipe the choice or reload the list.
  if (e->spontaneous())
    return;
  m_secildi = false;
  m_secilen.clear();
  setProperty("secildi", false);
  setProperty("ogrenci", QVariantMap());
  try {
    // The term is read at each new showing, so a reused dialog follows a change of the active
    // term.
    m_tblSiniflar->setParam(QStringLiteral("donem"), kres::session().term);
    m_tblSiniflar->refresh();
    m_tblOgrenimSekli->refresh();
  } catch (const fb::Error &err) {
    ui::msg::hata(err, this);
  }
  TumOgrencileriListele();
}

bool TfrmOgrenciSec::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_liste->view() && event->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent *>(event)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      Sec();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmOgrenciSec::listele(bool kriterli) {
  kres::OgrenciAramaKriteri k;
  if (kriterli) {
    // The combo's model is the dataset, so its index is also the dataset's row.
    if (m_sinif->currentIndex() >= 0)
      k.sinif = m_tblSiniflar->value(m_sinif->currentIndex(), QStringLiteral("ID"));
    if (m_ogrenimSekli->currentIndex() >= 0)
      k.ogrenimSekli =
          m_tblOgrenimSekli->value(m_ogrenimSekli->currentIndex(), QStringLiteral("ID"));
    k.okulNo = m_okulNo->text();
    k.adi = m_adi->text();
    k.soyadi = m_soyadi->text();
    k.kayitDurumu = m_kayitDurumu->currentText();
  }
  // The "İptalleride Göster" box counts in both modes; listing without criteria leaves out only
  // what k would hold.
  const kres::queries::Sql sorgu = kres::ogrenciSecSorgusu(
      kres::session().branch, kres::session().term, m_iptalleri->isChecked(), k);
  try {
    kres::queries::apply(*m_tbl, sorgu);
    m_tbl->open();
    // Stored after the open succeeds, so m_sonSorgu holds a query the database accepted.
    m_sonSorgu = sorgu;
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    // A search the database refused (a character it cannot hold) leaves the
    // list shown before.
    if (m_sonSorgu && !m_tbl->isOpen()) {
      // A second failure stays silent, since the first has been reported already.
      try {
        kres::queries::apply(*m_tbl, *m_sonSorgu);
        m_tbl->open();
      } catch (const fb::Error &) {
      }
    }
  }
}

void TfrmOgrenciSec::TumOgrencileriListele() {
  listele(false);
}
void TfrmOgrenciSec::Ara() {
  listele(true);
}

void TfrmOgrenciSec::Sec() {
  // A row with an empty ADI is not accepted as a choice.
  if (!m_tbl->isOpen() || m_tbl->currentRow() < 0 ||
      m_tbl->value(QStringLiteral("ADI")).toString().isEmpty())
    return;
  // Copying every field makes the choice independent of the dataset's position; the properties are
  // set before accept because callers read them once the dialog has closed.
  m_secilen.clear();
  for (const QString &alan : m_tbl->fieldNames())
    m_secilen.insert(alan, m_tbl->value(alan));
  m_secildi = true;
  setProperty("secildi", true);
  setProperty("ogrenci", m_secilen);
  accept();
}
