/*
 * Shows the students of one term in a grid and lets the user take the current one out of the term.
 * The constructor builds the query from branch and term and opens it once. IptalEt then deletes
 * through the same transaction, commits and refreshes the dataset, and the grid follows because it
 * shows that dataset.
 */
#include "students/tfrmogrencidonem.h"

#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "students/ogrencisorgusu.h"
#include "students/ogrencisutunlari.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOgrenciDonem::TfrmOgrenciDonem(fb::Connection &db, int donemId, const QString &subeNo,
                                   QWidget *parent)
    : QDialog(parent), m_tr(db), m_donem(donemId) {
  setWindowTitle(QStringLiteral("Dönemin Öğrencileri"));
  setAccessibleName(windowTitle());
  m_tbl = new fb::Dataset(m_tr, this);
  kres::queries::apply(*m_tbl, kres::donemOgrencileriSorgusu(subeNo, donemId));

  auto *v = new QVBoxLayout(this);
  m_liste = new ui::Grid(this);
  m_liste->setAccessibleName(QStringLiteral("Öğrenciler"));
  m_liste->setColumns(kres::genisOgrenciSutunlari(false));
  m_liste->setFilterRowVisible(true);
  v->addWidget(m_liste);
  auto *h = new QHBoxLayout;
  auto *iptal = new QPushButton(QStringLiteral("İptal Et"), this);
  iptal->setAccessibleName(iptal->text());
  // Enter typed in the filter row must not press a button, least of all the one that deletes.
  iptal->setAutoDefault(false);
  connect(iptal, &QPushButton::clicked, this, &TfrmOgrenciDonem::IptalEt);
  auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
  kapat->setAccessibleName(kapat->text());
  kapat->setAutoDefault(false);
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  h->addWidget(iptal);
  h->addStretch(1);
  h->addWidget(kapat);
  v->addLayout(h);
  resize(1000, 560);

  try {
    m_tbl->open();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  // The grid is attached even when the open failed; IptalEt then stops at its isOpen check.
  m_liste->setDataset(m_tbl);
}

TfrmOgrenciDonem::~TfrmOgrenciDonem() {
  // Grid before dataset, dataset before m_tr: left to Qt, both children would be freed after the
  // members, when the transaction is already gone.
  delete m_liste;
  delete m_tbl;
}

void TfrmOgrenciDonem::IptalEt() {
  if (!m_tbl->isOpen() || m_tbl->currentRow() < 0)
    return;
  if (!ui::msg::sor(QStringLiteral("Uyarı"), QStringLiteral("İptal Etmek İstiyor musunuz?"),
                    ui::msg::Icon::Warning, this))
    return;
  try {
    fb::Query::execute(m_tr,
                       QStringLiteral("delete from DONEMOGRENCI where OGRENCIID = :ogrenciid"
                                      " and DONEM = :donem"),
                       {{QStringLiteral("ogrenciid"), m_tbl->value(QStringLiteral("ID"))},
                        {QStringLiteral("donem"), m_donem}});
    // Retaining keeps the transaction usable for the refresh that follows.
    m_tr.commitRetaining();
    m_tbl->refresh();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
}
