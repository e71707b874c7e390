/*
 * Shows how much of the notes falling due in each month has been collected, and beneath it the
 * contracts that are free of charge. Listele reads one record per year, month and student, turns
 * each into a map and gives the list to the pivot model, which does the totals for the upper
 * table. The lower grid is fed directly from the dataset m_ucretsiz. Both selects use the
 * transaction m_tr and the branch of the session. Ticking a box changes nothing until Listele runs
 * again.
 */
#include "finance/tfrmraporkasaaylik.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/pivot.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using finans::PivotModel;

TfrmRaporKasaAylik::TfrmRaporKasaAylik(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Sözleşme Senet Aylık Durum Raporu"));
  setAccessibleName(windowTitle());
  m_pivot = new PivotModel(this);
  // The second text in each entry is a key of the maps built in Listele, so the names must agree
  // in both places. OGRENCIID is there to be counted and YUZDE to be averaged; the money fields
  // name no mode of their own.
  m_pivot->kur(
      {{QStringLiteral("Yıl"), QStringLiteral("YIL"), {}, true},
       {QStringLiteral("Ay"), QStringLiteral("AY")},
       {QStringLiteral("Ay Adı"), QStringLiteral("AYISIMLI"), QStringLiteral("AY")}},
      {},
      {{QStringLiteral("Öğrenci Sayısı"), QStringLiteral("OGRENCIID"), PivotModel::Toplama::Sayi},
       {QStringLiteral("Toplam Alacak"), QStringLiteral("TOPLAMALACAK")},
       {QStringLiteral("Toplam Alınan"), QStringLiteral("TOPLAMALINAN")},
       {QStringLiteral("Kalan"), QStringLiteral("KALAN")},
       {QStringLiteral("Tahsilat %"), QStringLiteral("YUZDE"), PivotModel::Toplama::Ortalama}});
  m_ucretsiz = new fb::Dataset(m_tr, this);
  // The text of ACIKLAMA comes in as a parameter, and the cast gives it a type, which Firebird
  // cannot work out for a bare parameter in a select list. Its length of 30 limits what Listele
  // may bind to :metin.
  m_ucretsiz->setSelectSql(
      QStringLiteral("select S.ID, S.SOZLESMETARIHI, O.ADI || ' ' || O.SOYADI as ADISOYADI,"
                     " cast(:metin as varchar(30)) as ACIKLAMA from SOZLESME S join OGRENCI O on "
                     "O.ID = S.OGRENCIID"
                     " where S.SUBENO = :sube and S.UCRETSIZ = 1 order by S.SOZLESMETARIHI, S.ID"));

  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  m_tumDonemler = new QCheckBox(QStringLiteral("Tüm Dönemleri Göster"), this);
  m_iptalHaric = new QCheckBox(QStringLiteral("İptaller Hariç"), this);
  for (QCheckBox *c : {m_tumDonemler, m_iptalHaric}) {
    c->setAccessibleName(c->text());
    ust->addWidget(c);
  }
  ust->addStretch();
  for (const auto &[metin, yap] : std::initializer_list<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("Listele"), [this] { Listele(); }},
           {QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); }},
           {QStringLiteral("Kapat"), [this] { reject(); }}}) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    ust->addWidget(b);
  }
  v->addLayout(ust);
  auto *bolme = new QSplitter(Qt::Vertical, this);
  m_gorunum = new QTableView(bolme);
  m_gorunum->setAccessibleName(QStringLiteral("Aylık Durum"));
  m_gorunum->setModel(m_pivot);
  m_gorunum->verticalHeader()->hide();
  m_gorunum->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Column groups head their columns one level a line; a long term name is
  // cut short (the whole caption is the header's tool tip).
  m_gorunum->horizontalHeader()->setMaximumSectionSize(180);
  m_gorunum->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_ucretsizListe = new ui::Grid(bolme);
  m_ucretsizListe->setAccessibleName(QStringLiteral("Ücretsiz Öğrenciler"));
  m_ucretsizListe->setColumns({{QStringLiteral("Sözleşme Tarihi"), QStringLiteral("SOZLESMETARIHI"),
                                ui::ColumnFormat::Date},
                               {QStringLiteral("Öğrencinin Adı Soyadı"),
                                QStringLiteral("ADISOYADI"),
                                ui::ColumnFormat::Text,
                                {.width = 220}},
                               {QStringLiteral("Açıklama"),
                                QStringLiteral("ACIKLAMA"),
                                ui::ColumnFormat::Text,
                                {.width = 140}}});
  m_ucretsizListe->setFilterRowVisible(false);
  m_ucretsizListe->setDataset(m_ucretsiz);
  bolme->addWidget(m_gorunum);
  bolme->addWidget(m_ucretsizListe);
  // Index 0 is the pivot table, which takes the additional height when the dialog grows.
  bolme->setStretchFactor(0, 3);
  v->addWidget(bolme, 1);
  resize(900, 640);
}

// The grid goes before the dataset it shows, and the dataset before the member m_tr. The pivot
// model can be left to Qt, since it is filled from a list in memory.
TfrmRaporKasaAylik::~TfrmRaporKasaAylik() {
  delete m_ucretsizListe;
  delete m_ucretsiz;
}

void TfrmRaporKasaAylik::Listele() {
  ui::guard(this, [this] {
    const kres::Session &s = kres::session();
    // These conditions on the notes go into the on part of the left join. In the where part they
    // would drop each contract that has no matching note. The null test is needed because a
    // comparison with null is not true, and notes without a REFERANS would be lost.
    QString notKosulu = QStringLiteral(" and N.SUBENO = :sube"
                                       " and (N.REFERANS is null or N.REFERANS <> :etkinlik)");
    if (m_iptalHaric->isChecked())
      notKosulu += QStringLiteral(" and N.IPTAL <> 1");
    QString sozlesmeKosulu;
    QVariantMap p{{QStringLiteral("sube"), s.branch},
                  {QStringLiteral("etkinlik"), finans::etkinlikOgrenci()}};
    // The term limits the contracts, not the notes, so it belongs in the where part. :donem is
    // bound only when the text contains it.
    if (!m_tumDonemler->isChecked()) {
      sozlesmeKosulu = QStringLiteral(" and S.DONEMID = :donem");
      p.insert(QStringLiteral("donem"), s.term);
    }
    // %1 takes the note conditions and %2 the contract condition. A contract without matching
    // notes yields a record with null year and month and amounts of 0. For one note the percentage
    // is paid times 100 over due: 50 of 200 gives 25. The cast keeps the fraction, and the iif
    // gives 0 for a note with no amount due instead of dividing by zero. A null UCRETSIZ counts as
    // a paying contract.
    fb::Query q(m_tr,
                QStringLiteral("select extract(year from N.VADETARIHI) as YIL,"
                               " extract(month from N.VADETARIHI) as AY, S.OGRENCIID,"
                               " sum(coalesce(N.VADEMIKTARI, 0)) as TOPLAMALACAK,"
                               " sum(coalesce(N.ODEMEMIKTARI, 0)) as TOPLAMALINAN,"
                               " sum(iif(coalesce(N.VADEMIKTARI, 0) > 0,"
                               "     cast(coalesce(N.ODEMEMIKTARI, 0) as double precision) * 100"
                               "     / N.VADEMIKTARI, 0)) as YUZDE"
                               " from SOZLESME S left join SENETLER N on N.SOZLESMENO = S.ID%1"
                               " where S.SUBENO = :sube and coalesce(S.UCRETSIZ, 0) <> 1%2"
                               " group by 1, 2, 3 order by 1, 2, 3")
                    .arg(notKosulu, sozlesmeKosulu));
    q.bindAll(p);
    q.exec();
    QList<QVariantMap> kayitlar;
    // Values are read by position, 0 to 5 in the order of the select, so a column added in the
    // middle shifts those after it.
    while (q.next()) {
      QVariantMap k;
      k.insert(QStringLiteral("YIL"), q.value(0));
      k.insert(QStringLiteral("AY"), q.value(1));
      // Month and name stay empty for contracts without notes; toInt would make a null month 0,
      // for which there is no month name.
      k.insert(QStringLiteral("AYISIMLI"),
               q.isNull(1) ? QVariant() : finans::ayAdi(q.value(1).toInt()));
      k.insert(QStringLiteral("OGRENCIID"), q.value(2));
      // KALAN is worked out from the two amounts as Money: 200 due and 50 paid leave 150, and it
      // turns negative if more was paid than due.
      const Money alacak = finans::para(q.value(3)), alinan = finans::para(q.value(4));
      k.insert(QStringLiteral("TOPLAMALACAK"), QVariant::fromValue(alacak));
      k.insert(QStringLiteral("TOPLAMALINAN"), QVariant::fromValue(alinan));
      k.insert(QStringLiteral("KALAN"), QVariant::fromValue(alacak - alinan));
      k.insert(QStringLiteral("YUZDE"), q.value(5).toDouble());
      kayitlar << k;
    }
    q.close();
    m_pivot->doldur(kayitlar);
    // The free contracts are selected by branch alone; neither tick box affects this list. The
    // contracts here are those the select above leaves out by its UCRETSIZ condition.
    m_ucretsiz->setParam(QStringLiteral("sube"), s.branch);
    m_ucretsiz->setParam(QStringLiteral("metin"), QStringLiteral("Ücretsiz Öğrenci"));
    m_ucretsiz->open();
  });
}

void TfrmRaporKasaAylik::ExceleAktar() {
  // Writes out the pivot model only; the list of free contracts is not part of the export.
  ui::exportPivot(*m_pivot, this);
}
