/*
 * Builds the list and card screens for psychological evaluations and for student accidents, plus a
 * report of accidents. A list gives the inherited m_tbl its SQL, lays out the columns with kur,
 * adds its buttons and loads the rows with yenile as its last constructor step. The new and view
 * buttons run a card dialog inside yeniSatirla or seciliSatirla, and the card receives the list's
 * own transaction and dataset by reference, so both work on the same data. Each card's kontrol
 * names the fields that must be filled. The report has no card and shares its column set with the
 * accident list.
 */
#include "education/tfrmpsikolog.h"

#include "data/dmodulkres.h"
#include "ui/guard.h"

#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

using namespace egitim;

namespace {

const QString kSilSorusu = QStringLiteral("Bilgiler Silinecek Onaylıyor musunuz?");

} // namespace

// The left join keeps an evaluation whose student row cannot be found. In SQL, joining a null to a
// string gives null, so coalesce turns a missing name part into '' and trim removes the leftover
// blank: ADI 'Ali' with a null SOYADI becomes 'Ali ' and then 'Ali'. P.ID settles the order of
// evaluations made on the same day.
QString TfrmPsikolog::sorgu(bool ogrenci) {
  return QStringLiteral(
             "select P.*, trim(coalesce(O.ADI, '') || ' ' || coalesce(O.SOYADI, '')) as OGRENCIADI"
             " from PSIKOLOJI P left join OGRENCI O on O.ID = P.OGRENCIID") +
         (ogrenci ? QStringLiteral(" where P.OGRENCIID = :oid") : QString()) +
         QStringLiteral(" order by P.TARIH, P.ID");
}

TfrmPsikolog::TfrmPsikolog(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : KayitListesi(db, false, QStringLiteral("Psikolojik-Pedagog Öğrenci Değerlendirme"), parent) {
  // The same test, ogrenciId > 0, decides here whether :oid is bound and below whether the query
  // contains it. Keep the two in step: the unfiltered text has no :oid at all.
  if (ogrenciId > 0)
    m_tbl->setParam(QStringLiteral("oid"), ogrenciId);
  m_tbl->setSelectSql(sorgu(ogrenciId > 0));
  m_tbl->setTableName(QStringLiteral("PSIKOLOJI"));
  // The evaluations draw their keys from the anecdote generator.
  m_tbl->setGeneratorName(QStringLiteral("GEN_ANEKDOT_ID"));
  // Only the date is preset here. OGRENCIID is left to the card, whose kontrol requires it.
  m_tbl->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
  };
  using ui::ColumnFormat;
  kur({{QStringLiteral("Tarih"), QStringLiteral("TARIH"), ColumnFormat::Date},
       {QStringLiteral("Öğrenci Adı"), QStringLiteral("OGRENCIADI"), ColumnFormat::Text},
       {QStringLiteral("Düşünceler"), QStringLiteral("NOTLAR"), ColumnFormat::Text, {.width = 320}},
       {QStringLiteral("Özel Alan-1"), QStringLiteral("OZELALAN1")},
       {QStringLiteral("Özel Alan-2"), QStringLiteral("OZELALAN2")},
       {QStringLiteral("Özel Alan-3"), QStringLiteral("OZELALAN3")}});
  dugmeEkle(QStringLiteral("Yeni "), [this] { Yeni(); });
  dugmeEkle(QStringLiteral("İncele"), [this] { Incele(); });
  dugmeEkle(QStringLiteral("Sil"), [this] { Sil(); });
  dugmeEkle(QStringLiteral("Excel'e Aktar"), [this] { excelAktar(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  resize(900, 520);
  yenile();
}

// OGRENCIADI comes from the join, not from the PSIKOLOJI row, so a changed OGRENCIID shows the
// right name only after the query has run again. Any result other than Accepted leaves the list as
// it is.
int TfrmPsikolog::editor() {
  TfrmPsikologEkle e(*m_tr, *m_tbl, this);
  const int r = e.exec();
  if (r == QDialog::Accepted)
    yenile(); // the student's name, and rows of another student leave the list
  return r;
}

// The lambda drops the dialog result of editor, so the bool returned is that of yeniSatirla and
// does not by itself say which button closed the card. Incele works the same way with
// seciliSatirla.
bool TfrmPsikolog::Yeni() {
  return yeniSatirla([this] { editor(); });
}

bool TfrmPsikolog::Incele() {
  return seciliSatirla([this] { editor(); });
}

bool TfrmPsikolog::Sil() {
  return silOnayli(kSilSorusu);
}

TfrmPsikologEkle::TfrmPsikologEkle(fb::Transaction &tr, fb::AbstractDataset &tbl, QWidget *parent)
    : KayitKarti(tr, tbl, QStringLiteral("Psikolojik-Pedagog Öğrenci Değerlendirme"),
                 QStringLiteral("Psikolojik-Pedagog Öğrenci Değerlendirme"), parent) {
  using ui::FieldKind;
  // The student field stores the id in OGRENCIID while the lookup displays ISIM. It is read-only
  // as a field, and ogrenciSecimi is called after kur because the field has to exist by then.
  kur({{QStringLiteral("Tarih"), QStringLiteral("TARIH"), FieldKind::Date, {.required = true}},
       {QStringLiteral("Öğrenci"),
        QStringLiteral("OGRENCIID"),
        FieldKind::Lookup,
        {.required = true,
         .readOnly = true,
         .lookup = seciliOgrenci(),
         .lookupDisplay = QStringLiteral("ISIM")}},
       {QStringLiteral("Düşünceler"), QStringLiteral("NOTLAR"), FieldKind::Memo},
       {QStringLiteral("Özel Alan -1"), QStringLiteral("OZELALAN1")},
       {QStringLiteral("Özel Alan -2"), QStringLiteral("OZELALAN2")},
       {QStringLiteral("Özel Alan -3"), QStringLiteral("OZELALAN3")}});
  ogrenciSecimi();
  dugmeEkle(QStringLiteral("Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  dugmeEkle(QStringLiteral(" Sil"), [this] { sil(kSilSorusu); });
  resize(620, 520);
}

// The && stops at the first empty field, so the student is checked only once the date has passed.
bool TfrmPsikologEkle::kontrol() {
  return doluMu(m_tbl, QStringLiteral("TARIH"), QStringLiteral("Tarih"), this) &&
         doluMu(m_tbl, QStringLiteral("OGRENCIID"), QStringLiteral("Öğrenci"), this);
}

// ---------------------------------------------------------------------------

namespace {

// Used by both TfrmKazalar and TfrmRaporKaza, so a column changed here changes in both. The list
// is returned by value, which lets the report add a column of its own without affecting the other
// screen.
QList<ui::GridColumn> kazaSutunlari() {
  using ui::ColumnFormat;
  return {{QStringLiteral("Tarih"), QStringLiteral("KAZATARIHI"), ColumnFormat::Date},
          {QStringLiteral("Saat"), QStringLiteral("KAZASAATI"), ColumnFormat::Time},
          {QStringLiteral("Olay"), QStringLiteral("OLAY"), ColumnFormat::Text, {.width = 260}},
          {QStringLiteral("Yapılan Tedavi"),
           QStringLiteral("YAPILANDETAVI"),
           ColumnFormat::Text,
           {.width = 220}},
          {QStringLiteral("Bilgi Verilen Kişi"), QStringLiteral("BILGIVERILENKISI")}};
}

} // namespace

// Accidents of one day are ordered by time, and ID keeps the order stable when the times are equal
// too.
QString TfrmKazalar::sorgu() {
  return QStringLiteral(
      "select * from OGRENCI_KAZALAR where OGRENCIID = :oid order by KAZATARIHI, KAZASAATI, ID");
}

TfrmKazalar::TfrmKazalar(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : KayitListesi(db, true, QStringLiteral("Öğrencinin Geçirdiği Kazalar"), parent),
      m_ogrenciId(ogrenciId) {
  m_tbl->setSelectSql(sorgu());
  m_tbl->setParam(QStringLiteral("oid"), ogrenciId);
  m_tbl->setTableName(QStringLiteral("OGRENCI_KAZALAR"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_OGRENCI_KAZALAR_ID"));
  // Runs for each new row, so the session is read at that moment and not when the screen was
  // opened. OGRENCIID must be set because the list selects by it: without it the row would be gone
  // at the next load. DONEM and SUBENO matter in the same way to TfrmRaporKaza, which finds
  // accidents by these two columns.
  m_tbl->onNewRow = [ogrenciId](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    d.setValue(QStringLiteral("OGRENCIID"), ogrenciId);
    d.setValue(QStringLiteral("KAZATARIHI"), QDate::currentDate());
    d.setValue(QStringLiteral("KAYDIALAN"), s.userName);
    d.setValue(QStringLiteral("DONEM"), s.term);
    d.setValue(QStringLiteral("SUBENO"), s.branch);
  };
  auto *satir =
      new QLabel(QStringLiteral("Öğrencinin Kurum içerisindeyken geçirdiği kazalar."), this);
  govde()->addWidget(satir);
  kur(kazaSutunlari());
  dugmeEkle(QStringLiteral("Yeni Kayıt"), [this] { YeniKayit(); });
  dugmeEkle(QStringLiteral("İncele"), [this] { Incele(); });
  dugmeEkle(QStringLiteral(" Sil"), [this] { Sil(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  resize(860, 480);
  yenile();
}

// No reload follows the card, unlike in TfrmPsikolog::editor: this list selects from
// OGRENCI_KAZALAR alone, so it has no joined name that could go stale.
int TfrmKazalar::kart() {
  TfrmKazaEkle k(*m_tr, *m_tbl, this);
  return k.exec();
}

bool TfrmKazalar::YeniKayit() {
  return yeniSatirla([this] { kart(); });
}

bool TfrmKazalar::Incele() {
  return seciliSatirla([this] { kart(); });
}

bool TfrmKazalar::Sil() {
  return silOnayli();
}

TfrmKazaEkle::TfrmKazaEkle(fb::Transaction &tr, fb::AbstractDataset &tbl, QWidget *parent)
    : KayitKarti(tr, tbl, QStringLiteral("Kaza Giriş Kartı"), QStringLiteral("KAZA GİRİŞ KARTI"),
                 parent) {
  using ui::FieldKind;
  kur({{QStringLiteral("Tarih"), QStringLiteral("KAZATARIHI"), FieldKind::Date, {.required = true}},
       {QStringLiteral("Saat"), QStringLiteral("KAZASAATI"), FieldKind::Time},
       {QStringLiteral("Kazayı Tesbit Eden Kişi"), QStringLiteral("TESBITEDEN")},
       {QStringLiteral("İlgilenen Kişi"), QStringLiteral("ILGILENEN")},
       {QStringLiteral("Kazanın İçeriği"), QStringLiteral("OLAY"), FieldKind::Memo},
       {QStringLiteral("Yapılan Tedavi"), QStringLiteral("YAPILANDETAVI"), FieldKind::Memo},
       {QStringLiteral("Sağlık Kuruluşuna Gidildi mi?"), QStringLiteral("HASTANEYEGITTIMI"),
        FieldKind::Flag},
       {QStringLiteral("Bilgi Verilen Kişi"), QStringLiteral("BILGIVERILENKISI")},
       {QStringLiteral("Verilen Bilginin Özeti"), QStringLiteral("VERILENBILGIOZETI"),
        FieldKind::Memo},
       {QStringLiteral("Sonuç"), QStringLiteral("SONUC"), FieldKind::Memo}});
  dugmeEkle(QStringLiteral("Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  resize(640, 680);
}

// The date is the one mandatory field; an accident may be stored without a time, a treatment or an
// informed person.
bool TfrmKazaEkle::kontrol() {
  return doluMu(m_tbl, QStringLiteral("KAZATARIHI"), QStringLiteral("Tarih"), this);
}

// Both conditions are plain equality, so a row with a null DONEM or SUBENO never appears. For term
// 5 and branch 2, an accident stored with term 4 is left out even if its date falls within term 5.
QString TfrmRaporKaza::sorgu() {
  return QStringLiteral(
      "select K.*, trim(coalesce(O.ADI, '') || ' ' || coalesce(O.SOYADI, '')) as OGRENCIADI"
      " from OGRENCI_KAZALAR K left join OGRENCI O on O.ID = K.OGRENCIID"
      " where K.DONEM = :donem and K.SUBENO = :sube order by K.KAZATARIHI, K.KAZASAATI, K.ID");
}

// Term and branch are bound once, here, so an open report keeps its selection if the session
// changes later. No table name or generator is set because the screen has no buttons for adding,
// editing or deleting rows.
TfrmRaporKaza::TfrmRaporKaza(fb::Connection &db, QWidget *parent)
    : KayitListesi(db, false, QStringLiteral("Kaza Raporu"), parent) {
  m_tbl->setSelectSql(sorgu());
  m_tbl->setParam(QStringLiteral("donem"), kres::session().term);
  m_tbl->setParam(QStringLiteral("sube"), kres::session().branch);
  QList<ui::GridColumn> sutunlar = kazaSutunlari();
  // Index 0 puts the student's name ahead of the date. OGRENCIADI exists only in this report's
  // query, which is why the column is not part of kazaSutunlari.
  sutunlar.insert(0, {QStringLiteral("Öğrenci Adı"),
                      QStringLiteral("OGRENCIADI"),
                      ui::ColumnFormat::Text,
                      {.summary = ui::Summary::Count}});
  kur(sutunlar);
  dugmeEkle(QStringLiteral("Excel'e Aktar"), [this] { excelAktar(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  resize(1000, 560);
  yenile();
}
