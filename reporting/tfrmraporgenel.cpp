/*
 * Lists the students of the session's branch and term in one wide, read-only grid with a filter
 * row and a footer, and exports that grid to Excel. The constructor only builds the columns and
 * ties the grid to m_liste; the rows arrive through Listele, which showEvent calls. The grid reads
 * the dataset and the dataset works on m_tr, which fixes the order of destruction.
 */
#include "reporting/tfrmraporgenel.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/ogrenciraporlari.h"
#include "ui/grid.h"
#include "ui/gridexport.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmRaporGenel::TfrmRaporGenel(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Genel Rapor"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);
  auto *v = new QVBoxLayout(this);
  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  using ui::ColumnFormat;
  // Captions hold Turkish letters and are decoded as UTF-8, while field names are plain ASCII, for
  // which Latin-1 is enough. A field name has to match a column of the query in raporlar::genel.
  auto c = [](const char *baslik, const char *alan, ColumnFormat f = ColumnFormat::Text) {
    return ui::GridColumn{QString::fromUtf8(baslik), QString::fromLatin1(alan), f, {}};
  };
  QList<ui::GridColumn> sutunlar{
      c("Durumu ", "DURUMU"),
      c("Okul No", "OKULNO"),
      c("Öğrenim Şekli", "OGRENIM"),
      c("TC Kimlik No", "TCKIMLIKNO"),
      c("Adı", "ADI"),
      c("Soyadı", "SOYADI"),
      c("Doğum Tarihi", "DOGUMTARIHI", ColumnFormat::Date),
      c("Doğum Yeri", "DOGUMYERI"),
      c("Cinsiyeti", "CINSIYETI"),
      c("Oturduğu Mahalle", "OTURDUGUMAHALLE"),
      c("Oturduğu Ev Adresi", "OTURDUGUEVADRESI"),
      c("Ev Telefonu", "OGRENCIEVTEL"),
      c("Cep Telefonu", "OGRENCICEPTEL"),
      c("İş Telefonu", "OGRENCIISTEL"),
      c("Anne Adı Soyadı", "ANNEADI"),
      c("Anne Telefonu", "ANNECEP"),
      c("Annenin Mesleği", "ANNEMESLEK"),
      c("Baba Adı Soyadı", "BABAADI"),
      c("Baba Telefonu", "BABACEP"),
      c("Babanın Mesleği", "BABAMESLEK"),
      c("Mahalle", "OGRENCIMAHALLE"),
      c("Adres", "OGRENCIADRES"),
      c("Servis Güzergahı", "SERVISGUZERGAHI"),
      c("Servis Durumu", "SERVISLI", ColumnFormat::Flag),
      c("Özel Alan", "OZELALAN3"),
      c("Referansı", "REFERANSI"),
      c("Kan Grubu", "KANGRUBU"),
      c("Tanıdık mı?", "TANIDIKMI", ColumnFormat::Flag),
      c("Anne Mezuniyet", "ANNEMEZUNIYET"),
      c("Baba Mezuniyet", "BABAMEZUNIYET"),
  };
  // Index 4, counted from zero, is "Adı", whose footer shows the number of rows. Inserting a
  // column before it means changing this index, and the option must be set before the list goes to
  // setColumns.
  sutunlar[4].options.summary = ui::Summary::Count;
  m_grid->setColumns(sutunlar);
  m_grid->setReadOnly(true);
  m_grid->setFilterRowVisible(true);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_liste);
  m_grid->setStorageName(QStringLiteral("rpGenelRapor_2"));
  v->addWidget(m_grid, 1);
  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1200, 640);
}

TfrmRaporGenel::~TfrmRaporGenel() {
  // Both must go while m_tr still exists, the grid before the dataset it displays; left to QObject
  // they would be deleted after the member.
  delete m_grid;
  delete m_liste;
}

void TfrmRaporGenel::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  // Qt also sends show events when a minimised window is restored, so the query can run more than
  // once while the dialog is open.
  Listele();
}

void TfrmRaporGenel::Listele() {
  finans::komut(this, [this] {
    // Closing first lets the query and its parameters be replaced before the dataset is opened
    // again.
    m_liste->close();
    kres::queries::apply(*m_liste, raporlar::genel(kres::session().branch, kres::session().term));
    m_liste->open();
  });
}

void TfrmRaporGenel::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
