/*
 * Lets the user edit a student's instalments of one activity directly in the grid, which writes
 * through an updatable dataset on SENETLER. The two ids given to the constructor serve twice: as
 * parameters of the select and as preset values of added rows. The dataset works in the window's
 * own transaction, and Kaydet posts the row still being edited before it commits and closes.
 */
#include "education/tfrmogrencietkinlikduzenle.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "education/faaliyet.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "finance/tahsilat.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmogrenciEtkinlikDuzenle::TfrmogrenciEtkinlikDuzenle(fb::Connection &db, qint64 ogrenciId,
                                                       qint64 faaliyetId, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Etkinlik Bilgilerini Düzenle"));
  setAccessibleName(windowTitle());
  m_taksitler = new fb::Dataset(m_tr, this);
  m_taksitler->setSelectSql(QStringLiteral(
      "select * from SENETLER where REFERANSID = :f and OGRENCIID = :o and REFERANS = :ref"
      " order by VADETARIHI, ID"));
  m_taksitler->setTableName(QStringLiteral("SENETLER"));
  m_taksitler->setGeneratorName(QStringLiteral("GEN_SENETLER_ID"));
  m_taksitler->setParam(QStringLiteral("f"), faaliyetId);
  m_taksitler->setParam(QStringLiteral("o"), ogrenciId);
  m_taksitler->setParam(QStringLiteral("ref"), finans::etkinlikOgrenci());
  // Fills the columns that the grid does not show. The first three repeat the select's conditions;
  // a row without them would be missing from the list the next time it is read. The ids are
  // captured by value because this runs long after the constructor's arguments are gone.
  m_taksitler->onNewRow = [ogrenciId, faaliyetId](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    d.setValue(QStringLiteral("OGRENCIID"), ogrenciId);
    d.setValue(QStringLiteral("REFERANSID"), faaliyetId);
    d.setValue(QStringLiteral("REFERANS"), finans::etkinlikOgrenci());
    d.setValue(QStringLiteral("SENETTURU"), egitim::etkinlikSenedi());
    d.setValue(QStringLiteral("SUBENO"), s.branch);
    d.setValue(QStringLiteral("DONEMID"), s.term);
  };

  auto *v = new QVBoxLayout(this);
  using ui::ColumnFormat;
  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  m_grid->setColumns({
      {QStringLiteral("Vade Tarihi"),
       QStringLiteral("VADETARIHI"),
       ColumnFormat::Date,
       {.summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Taksit Sayısı: ")}},
      {QStringLiteral("Vade Miktarı"),
       QStringLiteral("VADEMIKTARI"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), ColumnFormat::Text, {.width = 320}},
  });
  // Editing and appending are switched on together: the first allows changes in existing rows, the
  // second a new row, which then gets its hidden columns from onNewRow.
  m_grid->setReadOnly(false);
  m_grid->setAllowAppend(true);
  m_grid->setFilterRowVisible(false);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_taksitler);
  v->addWidget(m_grid, 1);
  auto *alt = new QHBoxLayout;
  alt->addStretch();
  finans::raporDugmesi(this, alt, QStringLiteral("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(this, alt, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(alt);
  ui::guard(this, [this] { m_taksitler->open(); });
  resize(640, 420);
}

// The grid lets go of the dataset first, and the dataset is deleted while m_tr still exists; as a
// mere child of the dialog it would outlive the transaction.
TfrmogrenciEtkinlikDuzenle::~TfrmogrenciEtkinlikDuzenle() {
  delete m_grid;
  delete m_taksitler;
}

bool TfrmogrenciEtkinlikDuzenle::Kaydet() {
  bool tamam = false;
  finans::komut(this, [&] {
    // The row being edited is not in the database until it is posted, so committing without this
    // step would lose it.
    if (m_taksitler->isModified()) {
      // Checked before post(), so a refused amount stays in the row and can be corrected. An
      // amount of -50 is refused, while 0 passes.
      if (finans::para(m_taksitler->value(QStringLiteral("VADEMIKTARI"))).isNegative())
        throw finans::Ret(QStringLiteral("Vade Miktarı Eksi Olamaz!"));
      m_taksitler->post();
    }
    m_tr.commit();
    // Set after the commit, so a refused amount or a failed store returns false and the window
    // stays open.
    tamam = true;
    accept();
  });
  return tamam;
}
