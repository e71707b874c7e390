/*
 * Lists the students of the session's branch and term in a filterable grid that can be exported to
 * Excel. The constructor sets the query, builds the widgets, then opens the dataset and attaches
 * it to the grid.
 */
#include "students/tfrmtumogrenciler.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "students/ogrencisorgusu.h"
#include "students/ogrencisutunlari.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTumOgrenciler::TfrmTumOgrenciler(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Öğrenci Listesi"));
  setAccessibleName(windowTitle());
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  m_tbl = new fb::Dataset(m_tr, this);
  kres::queries::apply(*m_tbl,
                       kres::donemOgrencileriSorgusu(kres::session().branch, kres::session().term));

  auto *v = new QVBoxLayout(this);
  m_liste = new ui::Grid(this);
  m_liste->setAccessibleName(QStringLiteral("Öğrenciler"));
  m_liste->setColumns(kres::genisOgrenciSutunlari(true));
  m_liste->setFilterRowVisible(true);
  v->addWidget(m_liste);
  auto *h = new QHBoxLayout;
  auto *aktar = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
  aktar->setAccessibleName(aktar->text());
  // A push button in a dialog is an auto-default one, so Enter pressed elsewhere, such as in the
  // filter row, could trigger it.
  aktar->setAutoDefault(false);
  connect(aktar, &QPushButton::clicked, this, &TfrmTumOgrenciler::ExceleAktar);
  auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
  kapat->setAccessibleName(kapat->text());
  kapat->setAutoDefault(false);
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  h->addWidget(aktar);
  h->addStretch(1);
  h->addWidget(kapat);
  v->addLayout(h);
  resize(1100, 600);

  try {
    m_tbl->open();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  m_liste->setDataset(m_tbl);
}

// Members die before QWidget deletes its children, so m_tr would end before the dataset built on
// it. Deleting here keeps the order grid, dataset, transaction.
TfrmTumOgrenciler::~TfrmTumOgrenciler() {
  delete m_liste;
  delete m_tbl;
}

void TfrmTumOgrenciler::ExceleAktar() {
  ui::exportGrid(*m_liste, QStringLiteral("xls"), this);
}
