/*
 * Drives three kinds of observation form with one list, one card and one report layout. A
 * GozlemTuru describes each kind, and the list, the card and gozlemSablonu read table, captions,
 * columns and fields from it instead of branching on the kind. The list owns the dataset and opens
 * the card on its current row, so the card edits that very row and prints from the same dataset.
 * Saving, deleting and closing come from the KayitListesi and KayitKarti base classes. The
 * descriptions are static, which lets lists and cards hold plain references to them.
 */
#include "education/gozlemformlari.h"

#include "data/dmodulkres.h"
#include "education/egitimraporu.h"
#include "reporting/dmodulrapor.h"
#include "reporting/engine/report.h"
#include "ui/guard.h"

#include <QDate>

using namespace egitim;

namespace {

// Captions hold Turkish letters and are decoded as UTF-8; column names are plain ASCII.
ui::GridColumn metin(const char *baslik, const char *alan, int en = 180) {
  return {
      QString::fromUtf8(baslik), QString::fromLatin1(alan), ui::ColumnFormat::Text, {.width = en}};
}

// The Memo kind also steers the printout: gozlemSablonu gives such a field a section of its own,
// while other kinds become rows at the top.
ui::Field memo(const char *baslik, const char *alan) {
  return {QString::fromUtf8(baslik), QString::fromLatin1(alan), ui::FieldKind::Memo};
}

} // namespace

// Built on the first call and kept until the program ends. The empty entry between the columns and
// the fields is gozlemci: this kind has no staff lookup, and KAYITTUTAN is an ordinary text field.
const GozlemTuru &anekdotTuru() {
  static const GozlemTuru t{QStringLiteral("ANEKDOT"),
                            QStringLiteral("GEN_ANEKDOT_ID"),
                            QStringLiteral("Anekdot Kayıt Formları"),
                            QStringLiteral("Anekdot Kayıt Formu"),
                            QStringLiteral("ANEKDOT KAYIT FORMU"),
                            QStringLiteral("anekdotformu.fr3"),
                            QStringLiteral("rpAnekdot"),
                            {metin("Kayıt Tutan", "KAYITTUTAN", 140),
                             metin("Gözlenen Durum", "GOZLENENDURUM"),
                             metin("Gözlenen Mekan ve Çocuk Grubu", "GOZLENENMEKAN"),
                             metin("Detaylar", "DETAYLAR"), metin("Yorumlar", "YORUMLAR")},
                            {},
                            {{QStringLiteral("Kayıt Tutan"), QStringLiteral("KAYITTUTAN")},
                             memo("Gözlenen Durum", "GOZLENENDURUM"),
                             memo("Gözlenen Mekan ve Çocuk Grubu", "GOZLENENMEKAN"),
                             memo("Detaylar", "DETAYLAR"),
                             memo("Yorumlar", "YORUMLAR")}};
  return t;
}

// GOZLEMYAPANOGRETMEN is named as a grid column and as gozlemci but not among the card fields. The
// card adds the lookup itself, so listing it there too would show it twice.
const GozlemTuru &sistematikTuru() {
  static const GozlemTuru t{
      QStringLiteral("SISTEMATIKGOZLEMFORMU"),
      QStringLiteral("GEN_SISTEMATIKGOZLEMFORMU_ID"),
      QStringLiteral("Sistematik Gözlem Formu"),
      QStringLiteral("Sistematik Gözlem Formu"),
      QStringLiteral("SİSTEMATİK GÖZLEM FORMU"),
      QStringLiteral("sistematikgozlem.fr3"),
      QStringLiteral("rpGozlem"),
      {metin("Gözlemi Yapan Öğretmen", "GOZLEMYAPANOGRETMEN", 150),
       metin("Zaman Aralığı", "ZAMANARALIGI", 110), metin("Etkinlik - Ortam", "ETKINLIKORTAM"),
       metin("Detaylar", "DETAYLAR"), metin("Detaylar -2", "DETAYLAR_2"),
       metin("Gözlem Nedeni", "GOZLEMNEDENI"), metin("Yorum ve Öneriler", "YORUMVEONERILER")},
      QStringLiteral("GOZLEMYAPANOGRETMEN"),
      {{QStringLiteral("Zaman Aralığı"), QStringLiteral("ZAMANARALIGI")},
       memo("Etkinlik - Ortam", "ETKINLIKORTAM"),
       memo("Detaylar", "DETAYLAR"),
       memo("Detaylar -2", "DETAYLAR_2"),
       memo("Gözlem Nedeni", "GOZLEMNEDENI"),
       memo("Yorumlar ve Öneriler", "YORUMVEONERILER")}};
  return t;
}

// The captions carry a hint after a line break. The card receives the whole text, while the
// printout takes only the first line.
const GozlemTuru &oyunTuru() {
  static const GozlemTuru t{
      QStringLiteral("OYUNGOZLEMFORMU"),
      QStringLiteral("GEN_OYUNGOZLEMFORMU_ID"),
      QStringLiteral("Oyun Gözlem Formu"),
      QStringLiteral("Oyun Gözlem Formu"),
      QStringLiteral("OYUN GÖZLEM FORMU"),
      QStringLiteral("oyungozlem.fr3"),
      QStringLiteral("rpOyunGozlem"),
      {metin("Gözlemi Yapan Öğretmen", "GOZLEMYAPANOGRETMEN", 150),
       metin("Oyun Materyali", "OYUNMATERYALI"), metin("Oyun Arkadaşları", "OYUNARKADASLARI"),
       metin("Oyun Tipi", "OYUNTIPI"), metin("Davranışları", "DAVRANISLARI")},
      QStringLiteral("GOZLEMYAPANOGRETMEN"),
      {memo("Oynadığı Oyun Köşesi ve Oyun Materyali\n(Blok, fen, müzik,kitap,dramatizasyon,"
            "sanat,vb.)",
            "OYUNMATERYALI"),
       memo("Oyun Arkadaşları\n(Yaş ve cinsiyet bakımından oyun arkadaşı olarak kimleri tercih "
            "ediyor?)",
            "OYUNARKADASLARI"),
       memo("Oyun Tipi\n(İzole(yalnız),paralel,beraber,kooperatif,yapı,inşa,sembolik vb.)",
            "OYUNTIPI"),
       memo("Oyun Davranışları\n(Oyun içinde üslendiği rolleri sorumluluklar ve iletişim "
            "özellikleri)",
            "DAVRANISLARI")}};
  return t;
}

// Fields keep their order within each group, but all non-memo fields move ahead of the memo
// sections. For the systematic form the top rows are Öğrenci, Tarih, Gözlem Yapan Öğretmen and
// Zaman Aralığı, followed by five sections.
report::Template gozlemSablonu(const GozlemTuru &tur) {
  QList<FormBolumu> ust = {{QStringLiteral("Öğrenci"), QStringLiteral("[isim]")},
                           {QStringLiteral("Tarih"), alanIfadesi(tur.veriKumesi, "TARIH")}};
  if (!tur.gozlemci.isEmpty())
    ust << FormBolumu{QStringLiteral("Gözlem Yapan Öğretmen"),
                      alanIfadesi(tur.veriKumesi, tur.gozlemci)};
  QList<FormBolumu> bolumler;
  for (const ui::Field &a : tur.alanlar) {
    if (a.kind != ui::FieldKind::Memo) {
      ust << FormBolumu{a.caption, alanIfadesi(tur.veriKumesi, a.column)};
      continue;
    }
    // Section 0 up to the first line break: "Oyun Tipi\n(İzole..." prints as "Oyun Tipi". A
    // caption without a break is used whole.
    bolumler << FormBolumu{a.caption.section(QLatin1Char('\n'), 0, 0),
                           alanIfadesi(tur.veriKumesi, a.column)};
  }
  report::Template t = formSablonu(tur.ustBaslik, tur.veriKumesi, ust, bolumler);
  // Declares the variable behind the "[isim]" expression with no value; raporuHazirla supplies the
  // name before printing.
  t.variables << report::Variable{QStringLiteral("isim"), {}};
  // The date format is set only when the built layout has an object of this name; otherwise the
  // layout is returned without it.
  if (report::ReportObject *o = t.findObject(QStringLiteral("UstIcerik2"))) {
    o->format.kind = report::DisplayFormat::Kind::Date;
    o->format.pattern = QStringLiteral("dd.MM.yyyy");
  }
  return t;
}

// ---------------------------------------------------------------------------

QString GozlemListesi::sorgu(const GozlemTuru &tur, bool ogrenci) {
  // The table name is put into the text because SQL parameters cannot stand for tables. The left
  // join keeps forms whose student row is gone. Joining text with a null gives null in SQL, so
  // each name part is coalesced first: a null ADI with "Kaya" gives "Kaya" after trimming.
  return QStringLiteral("select F.*, trim(coalesce(O.ADI, '') || ' ' || coalesce(O.SOYADI, ''))"
                        " as OGRENCIADI from %1 F left join OGRENCI O on O.ID = F.OGRENCIID")
             .arg(tur.tablo) +
         (ogrenci ? QStringLiteral(" where F.OGRENCIID = :oid")
                  : QStringLiteral(" where F.SUBENO = :sube and F.DONEMID = :donem")) +
         QStringLiteral(" order by F.TARIH, F.ID");
}

GozlemListesi::GozlemListesi(fb::Connection &db, const GozlemTuru &tur, qint64 ogrenciId,
                             QWidget *parent)
    : KayitListesi(db, false, tur.listeBasligi, parent), m_tur(tur) {
  // The parameters set here must match the placeholders sorgu produces, so both places test
  // ogrenciId > 0. Zero or a negative id means the branch and term list.
  if (ogrenciId > 0) {
    m_tbl->setParam(QStringLiteral("oid"), ogrenciId);
  } else {
    m_tbl->setParam(QStringLiteral("sube"), kres::session().branch);
    m_tbl->setParam(QStringLiteral("donem"), kres::session().term);
  }
  m_tbl->setSelectSql(sorgu(tur, ogrenciId > 0));
  m_tbl->setTableName(tur.tablo);
  m_tbl->setGeneratorName(tur.generator);
  // Gives each new row the session's branch and term; without them it would not match the filter
  // of the branch list.
  m_tbl->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("SUBENO"), kres::session().branch);
    d.setValue(QStringLiteral("DONEMID"), kres::session().term);
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
  };
  QList<ui::GridColumn> sutunlar = {{QStringLiteral("Tarih"),
                                     QStringLiteral("TARIH"),
                                     ui::ColumnFormat::Date,
                                     {.summary = ui::Summary::Count}},
                                    {QStringLiteral("Öğrenci Adı"),
                                     QStringLiteral("OGRENCIADI"),
                                     ui::ColumnFormat::Text,
                                     {.width = 150}}};
  // Creates the grid and the button row, so it must come before the buttons and before the
  // double-click connection.
  kur(sutunlar + tur.sutunlar);
  dugmeEkle(QStringLiteral("Yeni "), [this] { Yeni(); });
  dugmeEkle(QStringLiteral("İncele"), [this] { Incele(); });
  dugmeEkle(QStringLiteral("Sil"), [this] { Sil(); });
  dugmeEkle(QStringLiteral("Excel'e Aktar"), [this] { excelAktar(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  resize(1100, 560);
  // Opening comes last, once the query, its parameters and the grid are in place.
  yenile();
}

// The card works on the list's own transaction and dataset. OGRENCIADI comes from the join and not
// from the form's table, so a changed student shows only after the query runs again. Deleting in
// the card also ends as Accepted.
int GozlemListesi::kart() {
  GozlemKarti k(*m_tr, *m_tbl, m_tur, this);
  const int r = k.exec();
  if (r == QDialog::Accepted)
    yenile(); // the student's name
  return r;
}

bool GozlemListesi::Yeni() {
  return yeniSatirla([this] { kart(); });
}

bool GozlemListesi::Incele() {
  return seciliSatirla([this] { kart(); });
}

bool GozlemListesi::Sil() {
  return silOnayli();
}

GozlemKarti::GozlemKarti(fb::Transaction &tr, fb::AbstractDataset &tbl, const GozlemTuru &tur,
                         QWidget *parent)
    : KayitKarti(tr, tbl, tur.kartBasligi, tur.ustBaslik, parent), m_tur(tur) {
  // The student is read-only in the form and is picked with the button that ogrenciSecimi adds.
  // seciliOgrenci supplies just the one student row needed to show the name.
  QList<ui::Field> alanlar = {
      {QStringLiteral("Öğrenci"),
       QStringLiteral("OGRENCIID"),
       ui::FieldKind::Lookup,
       {.required = true,
        .readOnly = true,
        .lookup = seciliOgrenci(),
        .lookupDisplay = QStringLiteral("ISIM")}},
      {QStringLiteral("Tarih"), QStringLiteral("TARIH"), ui::FieldKind::Date, {.required = true}}};
  // Key and display are both ADISOYADI, so the form stores the teacher's name as text, not the
  // PERSONEL ID.
  if (!tur.gozlemci.isEmpty())
    alanlar << ui::Field{QStringLiteral("Gözlem Yapan Öğretmen"),
                         tur.gozlemci,
                         ui::FieldKind::Lookup,
                         {.lookup = personelListesi(tr, this),
                          .lookupKey = QStringLiteral("ADISOYADI"),
                          .lookupDisplay = QStringLiteral("ADISOYADI")}};
  // ogrenciSecimi places its button beside a field of the form, so the form has to be built first.
  kur(alanlar + tur.alanlar);
  ogrenciSecimi();
  dugmeEkle(QStringLiteral("Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral(" Sil"), [this] { sil(); });
  dugmeEkle(QStringLiteral("Yazdır"), [this] { Yazdir(); });
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  resize(760, 700);
}

// Runs from kaydet before anything is posted. The second test is skipped when the first fails, so
// the user sees one warning at a time.
bool GozlemKarti::kontrol() {
  return doluMu(m_tbl, QStringLiteral("OGRENCIID"), QStringLiteral("Öğrenci"), this) &&
         doluMu(m_tbl, QStringLiteral("TARIH"), QStringLiteral("Tarih"), this);
}

bool GozlemKarti::raporuHazirla(report::Report &r) {
  if (!kres::reports::loadTemplate(r, m_tur.sablon, false, this))
    return false;
  // The whole list dataset becomes the report's source, so the source is moved to the dataset's
  // current row to print this form and not another.
  r.addDataSource(m_tur.veriKumesi, &m_tbl);
  if (auto *kaynak = r.dataSource(m_tur.veriKumesi))
    kaynak->setCurrentRow(m_tbl.currentRow());
  // Taken from the form, because the row's OGRENCIADI still holds the old name after another
  // student is picked.
  r.setVariable(QStringLiteral("isim"), form()->shownText(QStringLiteral("OGRENCIID")));
  r.setVariable(QStringLiteral("kayitid"), m_tbl.value(QStringLiteral("ID")).toLongLong());
  return true;
}

// If the template does not load, no preview is opened.
bool GozlemKarti::Yazdir() {
  return ui::guard(this, [this] {
    report::Report r;
    if (raporuHazirla(r))
      r.preview(this);
  });
}
