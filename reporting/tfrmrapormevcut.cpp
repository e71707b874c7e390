/*
 * Lists the students who joined or left within a date range and counts the boys and girls among
 * them. Listele does the work: it checks the range, builds the filter from the session and the
 * controls, reopens m_liste, which the grid displays, and then walks the same rows for the two
 * totals. The totals come from the dataset and not from the grid, and they are refreshed only by
 * the next Listele.
 */
#include "reporting/tfrmrapormevcut.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/ogrenciraporlari.h"
#include "ui/editors.h"
#include "ui/grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmRaporMevcut::TfrmRaporMevcut(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Öğrenci Mevcut Durum Raporu"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);
  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  ust->addWidget(new QLabel(QStringLiteral("Tarih Aralığı"), this));
  m_ilk = finans::tarihKutusu(this, QStringLiteral("Tarih Aralığı"));
  m_son = finans::tarihKutusu(this, QStringLiteral("Tarih Aralığı (bitiş)"));
  ust->addWidget(m_ilk);
  ust->addWidget(m_son);
  m_yeni = new QRadioButton(QStringLiteral("Yeni Kayıtlar"), this);
  m_ayrilanlar = new QRadioButton(QStringLiteral("Ayrılanlar"), this);
  // Radio buttons with the same parent exclude each other in Qt, so these two need no button
  // group, and reading one of them is enough in Listele.
  for (QRadioButton *r : {m_yeni, m_ayrilanlar}) {
    r->setAccessibleName(r->text());
    ust->addWidget(r);
  }
  m_yeni->setChecked(true);
  ust->addStretch();
  m_erkek = new QLabel(QStringLiteral("0"), this);
  m_kiz = new QLabel(QStringLiteral("0"), this);
  // The label itself shows just a number, so it takes the caption as its accessible name to make
  // sense to a screen reader.
  m_erkek->setAccessibleName(QStringLiteral("Erkek Sayısı :"));
  m_kiz->setAccessibleName(QStringLiteral("Kız Sayısı :"));
  ust->addWidget(new QLabel(QStringLiteral("Erkek Sayısı :"), this));
  ust->addWidget(m_erkek);
  ust->addWidget(new QLabel(QStringLiteral("Kız Sayısı :"), this));
  ust->addWidget(m_kiz);
  v->addLayout(ust);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  using ui::ColumnFormat;
  // The field names must match the columns of raporlar::mevcut. CINSIYETI is also read by Listele
  // for the totals, so it is needed there even if its grid column is removed.
  m_grid->setColumns({
      {QStringLiteral("Öğr.TC Kimlik No"), QStringLiteral("TCKIMLIKNO")},
      {QStringLiteral("Öğrenci Cinsiyeti"), QStringLiteral("CINSIYETI")},
      {QStringLiteral("Öğrenci Adı"),
       QStringLiteral("ADI"),
       ColumnFormat::Text,
       {.summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Kişi Sayısı : ")}},
      {QStringLiteral("Öğrenci Soyadı"), QStringLiteral("SOYADI")},
      {QStringLiteral("Tanıdık mı?"), QStringLiteral("TANIDIKMI"), ColumnFormat::Flag},
      {QStringLiteral("Anne Adı Soyadı"), QStringLiteral("ANNEADI")},
      {QStringLiteral("Anne Mesleği"), QStringLiteral("ANNEMESLEK")},
      {QStringLiteral("Anne Mezuniyet Durumu"), QStringLiteral("ANNEMEZUNIYET")},
      {QStringLiteral("Baba Adı Soyadı"), QStringLiteral("BABAADI")},
      {QStringLiteral("Baba Mesleği"), QStringLiteral("BABAMESLEK")},
      {QStringLiteral("Baba Mezuniyet Durumu"), QStringLiteral("BABAMEZUNIYET")},
  });
  m_grid->setReadOnly(true);
  m_grid->setFilterRowVisible(true);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_liste);
  v->addWidget(m_grid, 1);
  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1100, 600);
}

TfrmRaporMevcut::~TfrmRaporMevcut() {
  // The grid goes before the dataset it shows, and both before m_tr, which would otherwise be
  // destroyed ahead of these child objects.
  delete m_grid;
  delete m_liste;
}

void TfrmRaporMevcut::Listele() {
  // An invalid range ends here, leaving the former list and totals on screen.
  if (!finans::aralikGecerli(this, QStringLiteral("Tarih Aralığı"), m_ilk, m_son))
    return;
  finans::komut(this, [this] {
    raporlar::MevcutFiltresi f;
    f.sube = kres::session().branch;
    f.donem = kres::session().term;
    f.ilk = m_ilk->date();
    f.son = m_son->date();
    // One flag chooses between the two reports: true for those who left, false for new
    // registrations.
    f.ayrilanlar = m_ayrilanlar->isChecked();
    m_liste->close();
    kres::queries::apply(*m_liste, raporlar::mevcut(f));
    m_liste->open();
    int erkek = 0, kiz = 0;
    // The column position is looked up once after opening, since it belongs to the result of the
    // query just run.
    const int c = m_liste->fieldIndex(QStringLiteral("CINSIYETI"));
    for (int r = 0; r < m_liste->rowCount(); ++r) {
      const QString s = m_liste->value(r, c).toString();
      // A comparison adds 1 or 0. The text must match exactly, so a row with an empty or different
      // value counts in neither total: "Erkek", "Kız", "" and "Erkek" give 2 and 1 although the
      // list has four rows.
      erkek += s == QStringLiteral("Erkek");
      kiz += s == QStringLiteral("Kız");
    }
    // The labels are written last, so if the query fails they keep the earlier numbers.
    m_erkek->setText(QString::number(erkek));
    m_kiz->setText(QString::number(kiz));
  });
}
