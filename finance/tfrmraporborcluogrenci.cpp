/*
 * Collects the chosen filters in a DebtorFilter, runs the debtor select into one dataset and shows
 * that dataset twice, in the grid and in the previewed report. Listele does all of this in one go;
 * ExceleAktar writes out what the grid holds and runs no select of its own. The dataset m_liste
 * lives as long as the dialog and works on its transaction m_tr, which fixes the order of clean-up
 * in the destructor.
 */
#include "finance/tfrmraporborcluogrenci.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/queries.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmRaporBorcluOgrenci::TfrmRaporBorcluOgrenci(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Borçlu Öğrenciler"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);

  auto *v = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  m_kayitDurumu = new QComboBox(this);
  m_kayitDurumu->setAccessibleName(QStringLiteral("Kayıt Durumu"));
  // The blank entry stands first and is thus the default; currentText then gives an empty
  // kayitDurumu to the filter.
  m_kayitDurumu->addItems({QString(), QStringLiteral("Bekliyor"), QStringLiteral("Devam Ediyor"),
                           QStringLiteral("Tamamladı"), QStringLiteral("Dondurdu"),
                           QStringLiteral("İptal")});
  f->addRow(QStringLiteral("Kayıt Durumu"), m_kayitDurumu);
  // The select must keep SUBENO, as Listele reads that field from the chosen row. Without TAMYETKI
  // the box stays out of the form but is still a child of the dialog, so it has to be hidden or it
  // would appear on top of the other widgets.
  m_sube = finans::secimKutusu(this, m_tr,
                               QStringLiteral("select ID, SUBE, SUBENO from KURUM order by SUBENO"),
                               {}, QStringLiteral("SUBE"), QStringLiteral("Şube No"));
  // Only a user with every right chooses another branch.
  if (kres::hak(QStringLiteral("TAMYETKI")))
    f->addRow(QStringLiteral("Şube No"), m_sube);
  else
    m_sube->hide();
  m_ozelAlan = new QLineEdit(this);
  m_ozelAlan->setAccessibleName(QStringLiteral("Özel Alan"));
  m_ozelAlan->setMaxLength(100); // OGRENCI.OZELALAN3
  f->addRow(QStringLiteral("Özel Alan"), m_ozelAlan);
  m_iptaller = new QCheckBox(QStringLiteral("Kaydı İptal Olanlarıda Göster"), this);
  m_tumTaksitler = new QCheckBox(QStringLiteral("Tüm Taksitleri Göster"), this);
  for (QCheckBox *c : {m_iptaller, m_tumTaksitler}) {
    c->setAccessibleName(c->text());
    f->addRow(c);
  }
  v->addLayout(f);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(QStringLiteral("Borçlu Öğrenciler"));
  using ui::ColumnFormat;
  // The second text of each column is the field name in the select of kres::queries::debtors; a
  // renamed field must be changed here too. Count on ADI and Sum on KALAN are the two totals asked
  // of the grid.
  m_grid->setColumns({
      {QStringLiteral("Adı"),
       QStringLiteral("ADI"),
       ColumnFormat::Text,
       {.width = 120, .summary = ui::Summary::Count}},
      {QStringLiteral("Soyadı"), QStringLiteral("SOYADI"), ColumnFormat::Text, {.width = 120}},
      {QStringLiteral("Sınıf"), QStringLiteral("SINIFADI")},
      {QStringLiteral("Öğrenim Şekli"), QStringLiteral("OGRENIMSEKLIADI")},
      {QStringLiteral("Durumu"), QStringLiteral("DURUMU")},
      {QStringLiteral("Senet Türü"),
       QStringLiteral("SENETTURU"),
       ColumnFormat::Text,
       {.width = 130}},
      {QStringLiteral("Kalan"),
       QStringLiteral("KALAN"),
       ColumnFormat::Money,
       {.width = 130, .summary = ui::Summary::Sum}},
      {QStringLiteral("Baba Cep"), QStringLiteral("BABACEP")},
      {QStringLiteral("Baba Ev"), QStringLiteral("BABAEV")},
      {QStringLiteral("Öğrenci Cep Tel"), QStringLiteral("OGRENCICEPTEL")},
  });
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_liste);
  v->addWidget(m_grid, 1);

  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1000, 620);
}

// The grid goes first because it refers to the dataset, and the dataset before m_tr, which it was
// built on. Left to Qt, both would be deleted in the base class destructor, after the member m_tr
// is already gone.
TfrmRaporBorcluOgrenci::~TfrmRaporBorcluOgrenci() {
  delete m_grid;
  delete m_liste;
}

void TfrmRaporBorcluOgrenci::Listele() {
  finans::komut(this, [this] {
    kres::queries::DebtorFilter f;
    // The session's branch is the starting value and stays in force when the branch box is hidden
    // or has nothing chosen. isHidden is asked rather than isVisible, since a box in a dialog not
    // yet shown is invisible but not hidden, and its choice must still count.
    f.sube = kres::session().branch;
    if (!m_sube->isHidden()) {
      const QString s = finans::secilenDeger(m_sube, QStringLiteral("SUBENO")).toString();
      if (!s.isEmpty())
        f.sube = s;
    }
    f.donem = kres::session().term;
    // With no day set, the current date is taken anew at each run, so a dialog left open overnight
    // moves on to the new day.
    f.bugun = m_bugun.isValid() ? m_bugun : QDate::currentDate();
    f.tumTaksitler = m_tumTaksitler->isChecked();
    f.kayitDurumu = m_kayitDurumu->currentText();
    f.iptalleriGoster = m_iptaller->isChecked();
    f.ozelAlan = m_ozelAlan->text();
    // Every run starts from a closed dataset, puts in the select for the new filter and opens it
    // again; the grid needs no further call, being bound to m_liste.
    m_liste->close();
    kres::queries::apply(*m_liste, kres::queries::debtors(f));
    m_liste->open();
    // The grid is filled by now, so if the template cannot be loaded the rows remain on the screen
    // and only the preview is left out.
    report::Report rapor;
    if (!finans::sablonYukle(rapor, QStringLiteral("borcluogrenciler.fr3"), this))
      return;
    // The report gets the grid's own dataset instead of a second query, so paper and screen rest
    // on the same rows. The dialog keeps ownership of m_liste.
    rapor.addDataSource(
        std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpBorclu"), m_liste));
    rapor.addDataSource(finans::kurumKaynagi(m_tr));
    finans::oturumDegiskenleri(rapor, m_tr);
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}

void TfrmRaporBorcluOgrenci::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
