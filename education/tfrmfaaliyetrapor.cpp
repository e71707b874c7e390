/*
 * Builds two report pages with the same row of filters, each page with its own result dataset and
 * grid, all reading through one transaction. Listele joins a page's base query, one condition for
 * each filter that is set and a closing order or grouping, and collects the named parameters
 * beside the text. Sayfa serves both as the index into m_sayfa and as the tab index, so the tabs
 * have to be added in the order of the enum. A page shows nothing until "Listele" is used, and
 * changing the page closes both results.
 */
#include "education/tfrmfaaliyetrapor.h"

#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "finance/finansmetinleri.h"
#include "finance/raporortak.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using finans::raporDugmesi;

namespace {

// One row for each participation, so a student in three activities gives three rows. The text ends
// without a where clause; Listele adds one before it appends the filters.
const QString kKatilanlar = QStringLiteral(
    "select F.*, O.ADI, O.SOYADI from FAALIYETLEROGRENCI FO"
    " join FAALIYETLER F on F.ID = FO.FAALIYETID join OGRENCI O on O.ID = FO.OGRENCIID");
// Each due instalment once, also when a student was made a participant twice.
const QString kBorclular = QStringLiteral(
    "select O.ADI, O.SOYADI, F.FAALIYETADI,"
    " sum(coalesce(S.VADEMIKTARI, 0)) as ODENECEK, sum(coalesce(S.ODEMEMIKTARI, 0)) as ODEDIGI,"
    " sum(coalesce(S.VADEMIKTARI, 0)) - sum(coalesce(S.ODEMEMIKTARI, 0)) as BORCU"
    " from SENETLER S join FAALIYETLER F on F.ID = S.REFERANSID"
    " join OGRENCI O on O.ID = S.OGRENCIID"
    " where S.REFERANS = :ref and S.VADETARIHI <= :bugun and coalesce(S.IPTAL, 0) = 0"
    " and exists (select 1 from FAALIYETLEROGRENCI FO where FO.FAALIYETID = S.REFERANSID"
    " and FO.OGRENCIID = S.OGRENCIID)");

} // namespace

TfrmFaaliyetRapor::TfrmFaaliyetRapor(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Etkinlik Raporu"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  m_sayfalar = new QTabWidget(this);
  // The two calls fill m_sayfa[0] and m_sayfa[1], and the tabs get the same numbers. ExceleAktar
  // depends on this match.
  m_sayfalar->addTab(sayfaKur(Katilanlar), QStringLiteral("Etkinliğe Katılan Öğrenci Raporu"));
  m_sayfalar->addTab(sayfaKur(Borclular), QStringLiteral("Etkinlik Borcu Olan Öğrenciler"));
  // Another page starts with an empty result.
  connect(m_sayfalar, &QTabWidget::currentChanged, this, [this] {
    // Both datasets exist by now. Connected before the tabs were added, this would already run on
    // the first addTab, while the second page's sonuc is still null.
    for (const Suzgec &s : m_sayfa)
      s.sonuc->close();
  });
  v->addWidget(m_sayfalar, 1);
  auto *alt = new QHBoxLayout;
  raporDugmesi(this, alt, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  alt->addStretch();
  raporDugmesi(this, alt, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(alt);
  resize(1100, 600);
}

// The grids, datasets and combo lists are deleted here because they work on m_tr, which as a
// member is destroyed before QObject deletes the remaining children. In each pair the view goes
// before the data it shows.
TfrmFaaliyetRapor::~TfrmFaaliyetRapor() {
  for (Suzgec &s : m_sayfa) {
    delete s.grid;
    delete s.sonuc;
    for (ui::LookupCombo *k : {s.sinif, s.ogrenimSekli}) {
      // The model has to be fetched while the combo still exists; it is deleted separately after
      // it.
      QAbstractItemModel *liste = k->model();
      delete k;
      delete liste;
    }
  }
}

// Fills the page's slot in m_sayfa and returns the widget for the tab. Call it once for each page:
// a second call would overwrite the pointers that the destructor relies on.
QWidget *TfrmFaaliyetRapor::sayfaKur(Sayfa sayfa) {
  Suzgec &s = m_sayfa[sayfa];
  auto *w = new QWidget(this);
  auto *v = new QVBoxLayout(w);
  auto *satir = new QHBoxLayout;
  satir->addWidget(new QLabel(QStringLiteral("Sınıfı"), w));
  s.sinif = finans::secimKutusu(
      w, m_tr, QStringLiteral("select ID, SINIFADI from SINIFLAR order by SINIFADI, ID"), {},
      QStringLiteral("SINIFADI"), QStringLiteral("Sınıfı"));
  satir->addWidget(s.sinif, 1);
  satir->addWidget(new QLabel(QStringLiteral("Öğrenim Şekli"), w));
  s.ogrenimSekli = finans::secimKutusu(
      w, m_tr, QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"),
      {}, QStringLiteral("OGRENIMSEKLI"), QStringLiteral("Öğrenim Şekli"));
  satir->addWidget(s.ogrenimSekli, 1);
  satir->addWidget(new QLabel(QStringLiteral("Etkinlik Adı"), w));
  s.etkinlik = new QComboBox(w);
  s.etkinlik->setAccessibleName(QStringLiteral("Etkinlik Adı"));
  // The blank first entry means no filter on the activity.
  s.etkinlik->addItem(QString());
  // If the names cannot be read, the blank entry remains and the page can still be used with the
  // other filters. The names are distinct, so activities of the same name in several terms are one
  // entry, and choosing it finds them all.
  ui::guard(this, [&] {
    fb::Query q(m_tr, QStringLiteral("select distinct FAALIYETADI from FAALIYETLER"
                                     " where FAALIYETADI is not null order by FAALIYETADI"));
    q.exec();
    while (q.next())
      s.etkinlik->addItem(q.value(0).toString());
  });
  satir->addWidget(s.etkinlik, 1);
  satir->addWidget(new QLabel(QStringLiteral("Durumu"), w));
  s.durumu = new QComboBox(w);
  s.durumu->setAccessibleName(QStringLiteral("Durumu"));
  // Listele goes by the position, not by the text: 0 is no filter, 1 is DURUMU 1 and 2 is DURUMU
  // 0. Keep the order when changing the captions.
  s.durumu->addItems({QString(), QStringLiteral("Tamamlandı"), QStringLiteral("Devam Ediyor")});
  satir->addWidget(s.durumu);
  raporDugmesi(w, satir, QStringLiteral("Listele"), [this, sayfa] { Listele(sayfa); });
  v->addLayout(satir);
  if (sayfa == Borclular) {
    auto *not_ =
        new QLabel(QStringLiteral("Not : Sadece Vade Tarihi Geçmiş Olan Borçları Gösterir."), w);
    v->addWidget(not_);
  }

  s.sonuc = new fb::Dataset(m_tr, this);
  s.grid = new ui::Grid(w);
  using ui::ColumnFormat;
  const ui::GridColumnOptions toplam{.summary = ui::Summary::Sum};
  if (sayfa == Katilanlar) {
    s.grid->setCaption(QStringLiteral("Etkinliğe Katılan Öğrenci Raporu"));
    s.grid->setColumns({
        {QStringLiteral("Adı"),
         QStringLiteral("ADI"),
         ColumnFormat::Text,
         {.summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Öğrenci Sayısı: ")}},
        {QStringLiteral("Soyadı"), QStringLiteral("SOYADI")},
        {QStringLiteral("Durumu"), QStringLiteral("DURUMU"), ColumnFormat::Flag},
        {QStringLiteral("Etkinlik Adı"), QStringLiteral("FAALIYETADI")},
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
  } else {
    s.grid->setCaption(QStringLiteral("Etkinlik Borcu Olan Öğrenciler"));
    s.grid->setColumns({
        {QStringLiteral("Adı"),
         QStringLiteral("ADI"),
         ColumnFormat::Text,
         {.summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Öğrenci Sayısı: ")}},
        {QStringLiteral("Soyadı"), QStringLiteral("SOYADI")},
        {QStringLiteral("Etkinlik Adı"), QStringLiteral("FAALIYETADI")},
        {QStringLiteral("Ödenecek Miktar"), QStringLiteral("ODENECEK"), ColumnFormat::Money,
         toplam},
        {QStringLiteral("Ödediği Miktar"), QStringLiteral("ODEDIGI"), ColumnFormat::Money, toplam},
        {QStringLiteral("Borcu"), QStringLiteral("BORCU"), ColumnFormat::Money, toplam},
    });
  }
  s.grid->setFooterVisible(true);
  s.grid->setDataset(s.sonuc);
  v->addWidget(s.grid, 1);
  return w;
}

void TfrmFaaliyetRapor::Listele(Sayfa sayfa) {
  Suzgec &s = m_sayfa[sayfa];
  ui::guard(this, [&] {
    // Each filter below begins with "and", so the text must already hold a where clause: "1 = 1"
    // supplies it for the participants, while kBorclular brings its own. There the debt is a
    // difference of sums: two due instalments of 500 with 500 and 200 paid give ODENECEK 1000,
    // ODEDIGI 700 and BORCU 300.
    QString sql = sayfa == Katilanlar ? kKatilanlar + QStringLiteral(" where 1 = 1") : kBorclular;
    QVariantMap p;
    // Only the debts query names these two parameters. An instalment that falls due today is
    // included.
    if (sayfa == Borclular) {
      p.insert(QStringLiteral("ref"), finans::etkinlikOgrenci());
      p.insert(QStringLiteral("bugun"), QDate::currentDate());
    }
    // An id of 0 means nothing is chosen, and the condition is left out together with its
    // parameter. The next filter works the same way.
    if (const int sinif = finans::secilenId(s.sinif)) {
      sql += QStringLiteral(" and O.SINIFI = :sinif");
      p.insert(QStringLiteral("sinif"), sinif);
    }
    if (const int sekil = finans::secilenId(s.ogrenimSekli)) {
      sql += QStringLiteral(" and O.OGRENIMSEKLI = :sekil");
      p.insert(QStringLiteral("sekil"), sekil);
    }
    if (!s.etkinlik->currentText().isEmpty()) {
      sql += QStringLiteral(" and F.FAALIYETADI = :ad");
      p.insert(QStringLiteral("ad"), s.etkinlik->currentText());
    }
    if (s.durumu->currentIndex() > 0) {
      // A null DURUMU counts as 0, so "Devam Ediyor" (index 2, :durum 0) also finds activities
      // whose state was never set.
      sql += QStringLiteral(" and coalesce(F.DURUMU, 0) = :durum");
      p.insert(QStringLiteral("durum"), s.durumu->currentIndex() == 1 ? 1 : 0);
    }
    // Order and grouping come last because SQL allows no further where conditions after them. The
    // debts are summed per name, surname and activity name.
    sql += sayfa == Katilanlar ? QStringLiteral(" order by F.FAALIYETADI, O.ADI, O.SOYADI")
                               : QStringLiteral(" group by O.ADI, O.SOYADI, F.FAALIYETADI"
                                                " order by O.ADI, O.SOYADI, F.FAALIYETADI");
    // The old result is closed before its SQL is replaced. The parameters follow the new text, and
    // p holds just those the text names.
    s.sonuc->close();
    s.sonuc->setSelectSql(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
      s.sonuc->setParam(it.key(), it.value());
    s.sonuc->open();
  });
}

void TfrmFaaliyetRapor::ExceleAktar() {
  // Exports the grid of the page in view, with the tab index used as the Sayfa value.
  ui::exportGrid(*m_sayfa[m_sayfalar->currentIndex()].grid, QStringLiteral("xls"), this);
}
