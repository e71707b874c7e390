/*
 * Shows one student's EGITIMLER rows in a grid with a close button. The constructor does all the
 * work: it binds the student's ID, builds the grid, opens the query and attaches the result. The
 * dataset reads through the dialog's own transaction, which therefore has to outlive it.
 */
#include "students/tfrmogrencigecmisi.h"

#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOgrenciGecmisi::TfrmOgrenciGecmisi(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Öğrencinin Eğitimleri"));
  setAccessibleName(windowTitle());
  m_tbl = new fb::Dataset(m_tr, this);
  // Inner joins turn the class and education type IDs into names; without an ORDER BY the row
  // order is left to the database.
  m_tbl->setSelectSql(QStringLiteral(
      "select e.ID, e.TARIH, e.DURUMU, s.SINIFADI, o.OGRENIMSEKLI as OGRENIMSEKLIADI,"
      " e.DONEMI from EGITIMLER e"
      " join SINIFLAR s on s.ID = e.SINIFI"
      " join OGRENIMSEKLI o on o.ID = e.OGRENIMSEKLI"
      " where e.OGRENCIID = :ogrenciid"));
  m_tbl->setParam(QStringLiteral("ogrenciid"), ogrenciId);

  auto *v = new QVBoxLayout(this);
  m_liste = new ui::Grid(this);
  m_liste->setAccessibleName(windowTitle());
  m_liste->setColumns({{QStringLiteral("Tarih"), QStringLiteral("TARIH"), ui::ColumnFormat::Date},
                       {QStringLiteral("Durumu"), QStringLiteral("DURUMU")},
                       {QStringLiteral("Sınıfı"), QStringLiteral("SINIFADI")},
                       {QStringLiteral("Öğrenim Şekli"), QStringLiteral("OGRENIMSEKLIADI")}});
  m_liste->setColumnsFillWidth(true);
  m_liste->setFilterRowVisible(false);
  m_liste->setFooterVisible(false);
  v->addWidget(m_liste);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
  kapat->setAccessibleName(kapat->text());
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  h->addWidget(kapat);
  v->addLayout(h);
  resize(560, 360);

  try {
    m_tbl->open();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  m_liste->setDataset(m_tbl);
}

TfrmOgrenciGecmisi::~TfrmOgrenciGecmisi() {
  // Both are freed here because the members, m_tr included, are destroyed before QDialog frees its
  // children.
  delete m_liste;
  delete m_tbl;
}
