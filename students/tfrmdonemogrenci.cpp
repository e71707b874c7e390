/*
 * Shows the terms linked to one student and adds a link to a further term, using a single
 * transaction for reading and writing. The constructor builds both pages first and opens the two
 * datasets last, one for the student's own terms and one for the list to choose from. Aktar takes
 * the chosen row of the second dataset, looks for an existing DONEMOGRENCI row, inserts one if
 * there is none and commits.
 */
#include "students/tfrmdonemogrenci.h"

#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmDonemOgrenci::TfrmDonemOgrenci(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_tr(db), m_ogrenciId(ogrenciId) {
  setWindowTitle(QStringLiteral("Öğrencinin Dönemleri"));
  setAccessibleName(windowTitle());

  m_tblDonemler = new fb::Dataset(m_tr, this);
  // With exists, a term appears once even if DONEMOGRENCI holds several rows for it and this
  // student; a join would repeat it.
  m_tblDonemler->setSelectSql(
      QStringLiteral("select t.ID, t.DONEMADI from DONEM t where exists (select 1 from"
                     " DONEMOGRENCI d where d.DONEM = t.ID and d.OGRENCIID = :ogrenciid)"));
  m_tblDonemler->setParam(QStringLiteral("ogrenciid"), ogrenciId);
  m_tblTum = new fb::Dataset(m_tr, this);
  m_tblTum->setSelectSql(QStringLiteral("select ID, DONEMADI, SUBENO from DONEM order by ID"));

  auto *v = new QVBoxLayout(this);
  m_sayfalar = new QTabWidget(this);
  m_sayfalar->setAccessibleName(windowTitle());

  auto *liste = new QWidget;
  liste->setAccessibleName(QStringLiteral("Öğrencinin Dönemleri"));
  auto *lv = new QVBoxLayout(liste);
  m_liste = new ui::Grid(liste);
  m_liste->setAccessibleName(QStringLiteral("Dönemler"));
  m_liste->setColumns({{QStringLiteral("Dönem Adı"), QStringLiteral("DONEMADI")}});
  m_liste->setColumnsFillWidth(true);
  m_liste->setFilterRowVisible(false);
  m_liste->setFooterVisible(false);
  lv->addWidget(m_liste);
  m_sayfalar->addTab(liste, QStringLiteral("Öğrencinin Dönemleri"));

  auto *aktar = new QWidget;
  aktar->setAccessibleName(QStringLiteral("Dönem Aktar"));
  auto *av = new QVBoxLayout(aktar);
  auto *satir = new QHBoxLayout;
  auto *etiket = new QLabel(QStringLiteral("Aktarılacak Dönem"), aktar);
  m_aktarilacak = new ui::LookupCombo(aktar);
  m_aktarilacak->setAccessibleName(etiket->text());
  m_aktarilacak->setModel(m_tblTum);
  // Column 1 is DONEMADI in the select above; the ID in column 0 is read by Aktar through the
  // dataset instead.
  m_aktarilacak->setModelColumn(1);
  etiket->setBuddy(m_aktarilacak);
  // Clearing the box has to end at index -1, the value Aktar takes as "no term chosen".
  connect(static_cast<ui::LookupCombo *>(m_aktarilacak), &ui::LookupCombo::cleared, this,
          [this] { m_aktarilacak->setCurrentIndex(-1); });
  satir->addWidget(etiket);
  satir->addWidget(m_aktarilacak, 1);
  av->addLayout(satir);
  auto *not_ = new QLabel(QStringLiteral("Bilgilerin Aktarılacağı Yeni Dönemi Seçiniz."), aktar);
  av->addWidget(not_);
  auto *aktarDugmesi = new QPushButton(QStringLiteral("Aktar"), aktar);
  aktarDugmesi->setAccessibleName(aktarDugmesi->text());
  connect(aktarDugmesi, &QPushButton::clicked, this, &TfrmDonemOgrenci::Aktar);
  auto *ds = new QHBoxLayout;
  ds->addStretch(1);
  ds->addWidget(aktarDugmesi);
  av->addLayout(ds);
  av->addStretch(1);
  m_sayfalar->addTab(aktar, QStringLiteral("Dönem Aktar"));
  v->addWidget(m_sayfalar);

  auto *h = new QHBoxLayout;
  h->addStretch(1);
  auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
  kapat->setAccessibleName(kapat->text());
  // Buttons in a dialog are auto-default, so without this Enter could close the window.
  kapat->setAutoDefault(false);
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  h->addWidget(kapat);
  v->addLayout(h);
  resize(460, 320);

  try {
    m_tblDonemler->open();
    m_tblTum->open();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  // A combo box tends to select its first row once its model has data. Resetting it makes the user
  // choose a term deliberately.
  m_aktarilacak->setCurrentIndex(-1);
  m_liste->setDataset(m_tblDonemler);
}

TfrmDonemOgrenci::~TfrmDonemOgrenci() {
  // The datasets are children of the dialog, but the base class would delete them only after the
  // member m_tr is gone. They are deleted here while the transaction still exists, and the widgets
  // showing them go first.
  delete m_liste;
  delete m_aktarilacak;
  delete m_tblDonemler;
  delete m_tblTum;
}

void TfrmDonemOgrenci::Aktar() {
  const int i = m_aktarilacak->currentIndex();
  if (i < 0) {
    ui::msg::uyari(QStringLiteral("Aktarılacak Dönemi Seçmediniz!"), this);
    return;
  }
  // The box shows m_tblTum directly, so its index is also the row number in that dataset. Both
  // statements below bind the same pair.
  const QVariantMap ikili{{QStringLiteral("donem"), m_tblTum->value(i, QStringLiteral("ID"))},
                          {QStringLiteral("ogrenciid"), m_ogrenciId}};
  try {
    if (fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from DONEMOGRENCI where DONEM = :donem"
                                         " and OGRENCIID = :ogrenciid"),
                          ikili)
            .toInt() > 0)
      return;
    fb::Query::execute(m_tr,
                       QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID)"
                                      " values (:donem, :ogrenciid)"),
                       ikili);
    // Makes the new row permanent while keeping the transaction context, so the open datasets can
    // go on using it.
    m_tr.commitRetaining();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  ui::msg::bilgi(QStringLiteral("Veriler Aktarıldı."), this);
}
