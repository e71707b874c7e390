/*
 * Lists the cash book rows that collected one contract note, with their count and the sum of their
 * amounts in the footer. The constructor sets the query's parameters, opens it once on the
 * dialog's own transaction and then binds the grid to the result; nothing here writes.
 */
#include "finance/tfrmsenetodemeleri.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansmetinleri.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSenetOdemeleri::TfrmSenetOdemeleri(fb::Connection &db, qint64 senetId, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Senet Ödemeleri"));
  setAccessibleName(windowTitle());
  m_odemeler = new fb::Dataset(m_tr, this);
  // The join to SENETLER serves the branch test: SUBENO is the note's, so a note of another branch
  // yields no rows. The id alone would not do, because KASA rows refer to more than one kind of
  // record and REFERANSTURU tells them apart.
  m_odemeler->setSelectSql(
      QStringLiteral("select K.* from KASA K join SENETLER S on S.ID = K.REFERANSID"
                     " where K.REFERANSTURU = :tur and K.REFERANSID = :senet"
                     " and S.SUBENO = :sube order by K.ID"));
  m_odemeler->setParam(QStringLiteral("tur"), finans::sozlesmeSenetTahsilati());
  m_odemeler->setParam(QStringLiteral("senet"), senetId);
  m_odemeler->setParam(QStringLiteral("sube"), kres::session().branch);
  ui::guard(this, [this] { m_odemeler->open(); });

  auto *v = new QVBoxLayout(this);
  m_liste = new ui::Grid(this);
  m_liste->setAccessibleName(windowTitle());
  using ui::ColumnFormat;
  m_liste->setColumns({
      {QStringLiteral("Türü"),
       QStringLiteral("ISLEMTURU"),
       ColumnFormat::Custom,
       {.display = [](const QVariant &v, int) { return finans::islemTuruAdi(v.toInt()); },
        .summary = ui::Summary::Count}},
      {QStringLiteral("İşlem Şekli"), QStringLiteral("ISLEMSEKLI")},
      {QStringLiteral("Tarih"), QStringLiteral("ISLEMTARIHI"), ColumnFormat::Date},
      {QStringLiteral("İşlem Tutarı"),
       QStringLiteral("ISLEMTUTARI"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
      {QStringLiteral("Belge No"), QStringLiteral("BELGENO")},
      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), ColumnFormat::Text, {.width = 260}},
  });
  m_liste->setFilterRowVisible(false);
  m_liste->setFooterVisible(true);
  m_liste->setDataset(m_odemeler);
  v->addWidget(m_liste);
  auto *h = new QHBoxLayout;
  h->addStretch();
  auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
  kapat->setAccessibleName(kapat->text());
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  h->addWidget(kapat);
  v->addLayout(h);
  resize(720, 360);
}

// The grid goes before the dataset it shows, and both before m_tr. Left to the QObject base, these
// children would be deleted after the members, and the dataset would outlive its transaction.
TfrmSenetOdemeleri::~TfrmSenetOdemeleri() {
  delete m_liste;
  delete m_odemeler;
}
