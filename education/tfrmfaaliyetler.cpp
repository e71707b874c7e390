/*
 * Lists the activities of one term and branch in a grid and runs the activity card over them. The
 * term and branch are bound once, when the dialog is built, so each later refresh reads the same
 * selection. Buttons, context menu and double click lead to the same methods, which therefore do
 * their own checks of the current row. The card works in a transaction of its own on the same
 * connection, and the list is read again after it closes. Deletion runs in the list's own
 * transaction and is committed on the spot.
 */
#include "education/tfrmfaaliyetler.h"

#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "education/ekranortak.h"
#include "education/tfrmfaaliyetekle.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

TfrmFaaliyetler::TfrmFaaliyetler(fb::Connection &db, int donem, const QString &sube,
                                 QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Etkinlikler"));
  setAccessibleName(windowTitle());
  m_tbl = new fb::Dataset(m_tr, this);
  // ID as the second key gives activities that start on the same day a fixed order.
  m_tbl->setSelectSql(QStringLiteral("select * from FAALIYETLER where DONEM = :donem"
                                     " and SUBENO = :sube order by BASLANGICTARIHI, ID"));
  m_tbl->setTableName(QStringLiteral("FAALIYETLER"));
  m_tbl->setParam(QStringLiteral("donem"), donem);
  m_tbl->setParam(QStringLiteral("sube"), sube);

  auto *v = new QVBoxLayout(this);
  auto *bilgi = new QLabel(
      QStringLiteral("Okulumuzda gerçekleşen Öğrenci taşıma, ingilizce kursu,jimnastik kursu "
                     "gibi tüm etkinliklerin takip edildiği ekrandır."),
      this);
  bilgi->setWordWrap(true);
  v->addWidget(bilgi);
  auto *ust = new QHBoxLayout;
  finans::raporDugmesi(this, ust, QStringLiteral("Yeni Etkinlik"), [this] { YeniEtkinlik(); });
  finans::raporDugmesi(this, ust, QStringLiteral("İncele"), [this] { Incele(); });
  finans::raporDugmesi(this, ust, QStringLiteral("Sil"), [this] { Sil(); });
  finans::raporDugmesi(this, ust, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  ust->addStretch();
  finans::raporDugmesi(this, ust, QStringLiteral("Kapat"), [this] { close(); });
  v->addLayout(ust);

  using ui::ColumnFormat;
  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  m_grid->setStorageName(QStringLiteral("TfrmFaaliyetler"));
  m_grid->setColumns({
      {QStringLiteral("Durumu"), QStringLiteral("DURUMU"), ColumnFormat::Flag},
      {QStringLiteral("Etkinlik Adı"),
       QStringLiteral("FAALIYETADI"),
       ColumnFormat::Text,
       {.summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Etkinlik Sayısı: ")}},
      {QStringLiteral("Başlangıç Tarihi"), QStringLiteral("BASLANGICTARIHI"), ColumnFormat::Date},
      {QStringLiteral("Bitiş Tarihi"), QStringLiteral("BITISTARIHI"), ColumnFormat::Date},
      {QStringLiteral("Faaliyeti Yapacak Öğretmen"), QStringLiteral("OGRETMEN")},
      {QStringLiteral("Etkinlik Aldığımız Kişi veya Kurum"),
       QStringLiteral("FAALIYETIDISARIDANYAPAN")},
      {QStringLiteral("Etkinlik Tutarı"), QStringLiteral("FAALIYETTOPLAMTUTAR"),
       ColumnFormat::Money},
      {QStringLiteral("Kısa Açıklama"), QStringLiteral("KISAACIKLAMA")},
      {QStringLiteral("Notlar"), QStringLiteral("ACIKLAMA")},
      {QStringLiteral("Özel Alan-1"), QStringLiteral("OZELALAN1")},
      {QStringLiteral("Özel Alan-2"), QStringLiteral("OZELALAN2")},
  });
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_tbl);
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  v->addWidget(m_grid, 1);

  m_menu = new QMenu(this);
  m_menu->addAction(QStringLiteral("Yeni Etkinlik"), this, [this] { YeniEtkinlik(); });
  m_menu->addAction(QStringLiteral("İncele"), this, [this] { Incele(); });
  m_menu->addAction(QStringLiteral("Sil"), this, [this] { Sil(); });
  m_menu->addAction(QStringLiteral("Excel'e Aktar"), this, [this] { ExceleAktar(); });
  egitim::satirMenusu(m_grid, m_menu);

  // Opened last, when grid and menu already exist. If the read fails, the dialog still stands with
  // a closed dataset, which is why Incele and Sil ask isOpen first.
  ui::guard(this, [this] { m_tbl->open(); });
  resize(1100, 560);
}

// Both are deleted by hand because m_tr is a member: it is destroyed before QObject deletes the
// children, and the dataset would outlive its transaction. The grid goes first, since it shows the
// dataset.
TfrmFaaliyetler::~TfrmFaaliyetler() {
  delete m_grid;
  delete m_tbl;
}

// An id of 0 starts a new activity. The card's result is not looked at, so the list is refreshed
// after "Kapat" as well. The card's id is used to find the row again, and 0 means there is no row
// to look for.
void TfrmFaaliyetler::kartAc(qint64 id) {
  TfrmFaaliyetEkle kart(m_tr.connection(), id, this);
  finans::calistir(kart);
  const qint64 konum = kart.faaliyetId();
  ui::guard(this, [&] {
    m_tbl->refresh();
    if (konum != 0)
      m_tbl->locateId(konum);
  });
}

void TfrmFaaliyetler::YeniEtkinlik() {
  kartAc(0);
}

void TfrmFaaliyetler::Incele() {
  // A current row in the dataset is not enough; the grid must list it too, so the card does not
  // open on a row the user cannot see.
  if (!m_tbl->isOpen() || m_tbl->currentRow() < 0 || !m_grid->isCurrentRowListed())
    return;
  kartAc(m_tbl->currentId());
}

bool TfrmFaaliyetler::Sil() {
  if (!m_tbl->isOpen() || m_tbl->currentRow() < 0 || !m_grid->isCurrentRowListed())
    return false;
  if (!ui::msg::onay(QStringLiteral("Seçili Etkinliği Silmek İstiyor musunuz?"), this))
    return false;
  // The id is read before the row goes. An exception in the delete skips both commit and refresh.
  // The retaining commit keeps the transaction context alive, so the dataset can be read again in
  // it straight away.
  return ui::guard(this, [this] {
    const qint64 id = m_tbl->currentId();
    fb::Query::execute(m_tr, QStringLiteral("delete from FAALIYETLER where ID = :id"),
                       {{QStringLiteral("id"), id}});
    m_tr.commitRetaining();
    m_tbl->refresh();
  });
}

void TfrmFaaliyetler::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
