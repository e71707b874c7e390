/*
 * Builds two roll-call layouts in code and the padded rows for the built-in sheet. Small helpers
 * make text objects, framed cells and bands; grupBasligi gives both layouts the same class head,
 * to which each adds its own column titles. Bands find their data through the name kYoklamaVeri,
 * which the field expressions repeat as text. cizelgeSatirlari reads the band heights back from
 * the finished template, so the layout must exist before the rows. All measures are in
 * millimetres.
 */
#include "attendance/yoklamaformu.h"

#include "data/fb/abstractdataset.h"
#include "reporting/engine/datasource.h"
#include "ui/turkish.h"

#include <cmath>

namespace devamsizlik {

QString ayAdi(int ay) {
  // A month outside 1 to 12 gives an empty string.
  if (ay < 1 || ay > 12)
    return {};
  return ui::turkishLocale().standaloneMonthName(ay, QLocale::LongFormat);
}

namespace {

using report::Band;
using report::BandType;
using report::HAlign;
using report::ReportObject;
using report::VAlign;

// Joins class and education type into one group key, so a change in either starts a new head. Rows
// of a group must therefore arrive next to each other.
const QString kGrup = QStringLiteral("rpOgrencirapor.\"SINIFADIX\" + ' / ' + "
                                     "rpOgrencirapor.\"OGRENIM\"");
constexpr double kSatir = 6.5;    // a student's line, mm
constexpr double kBosluk = 26.46; // 100 units of the screen at 96 dpi, mm

// alan("ADI") gives [rpOgrencirapor."ADI"], a field reference the report engine fills in.
QString alan(const char *ad) {
  return QStringLiteral("[rpOgrencirapor.\"%1\"]").arg(QLatin1String(ad));
}

ReportObject yazi(const QString &ad, QRectF r, const QString &metin, double boyut = 9,
                  bool kalin = false, HAlign yatay = HAlign::Left) {
  ReportObject o;
  o.name = ad;
  o.rect = r;
  o.text = metin;
  o.font.size = boyut;
  o.font.bold = kalin;
  o.hAlign = yatay;
  o.vAlign = VAlign::Center;
  o.wordWrap = false;
  return o;
}

// An invalid colour, the default, stands for a cell without shading.
ReportObject hucre(const QString &ad, QRectF r, const QString &metin, bool kalin = false,
                   HAlign yatay = HAlign::Center, QColor dolgu = {}) {
  ReportObject o = yazi(ad, r, metin, 8, kalin, yatay);
  o.frame.setAll(true);
  o.fill = dolgu;
  return o;
}

Band bant(BandType tur, const QString &ad, double yukseklik) {
  Band b;
  b.type = tur;
  b.name = ad;
  b.height = yukseklik;
  return b;
}

// The head of a class on every page: title, class, education type, month,
// the blanks for dates, teachers and classroom, the legend and the print date.
Band grupBasligi(const QString &baslik, double genislik) {
  // The last line of the head ends at 33 mm. Both callers put their column titles at 34 mm, 7 mm
  // high, and raise the height to 41; a change here has to be carried over to them.
  Band b = bant(BandType::GroupHeader, QStringLiteral("SinifBasligi"), 34);
  b.condition = kGrup;
  b.startNewPage = true;
  b.reprintOnNewPage = true;
  const double u = genislik / 3;
  const QString bos = QStringLiteral("___ / ___ / _______");
  b.objects = {
      yazi(QStringLiteral("Baslik"), {0, 0, genislik, 8}, baslik, 14, true, HAlign::Center),
      yazi(QStringLiteral("Sinifi"), {0, 9, u, 6}, QStringLiteral("Sınıfı : ") + alan("SINIFADIX"),
           10, true),
      yazi(QStringLiteral("OgrenimSekli"), {u, 9, u, 6},
           QStringLiteral("Öğrenim Şekli : ") + alan("OGRENIM"), 10, true),
      yazi(QStringLiteral("Ay"), {2 * u, 9, u, 6}, QStringLiteral("Ay : [ay]"), 10, true),
      yazi(QStringLiteral("Baslangic"), {0, 15, u, 6}, QStringLiteral("Başlangıç Tarihi : ") + bos),
      yazi(QStringLiteral("Bitis"), {u, 15, u, 6}, QStringLiteral("Bitiş Tarihi : ") + bos),
      yazi(QStringLiteral("Derslik"), {2 * u, 15, u, 6}, QStringLiteral("Derslik No : __________")),
      yazi(QStringLiteral("Ogretmen1"), {0, 21, u * 1.5, 6},
           QStringLiteral("Öğretmen : ______________________________")),
      yazi(QStringLiteral("Ogretmen2"), {u * 1.5, 21, u * 1.5, 6},
           QStringLiteral("Öğretmen : ______________________________")),
      yazi(QStringLiteral("Aciklama"), {0, 27, u * 2, 6},
           QStringLiteral("Açıklama :   .  Mevcut      -  Mevcut Değil      +  Geç Geldi"), 9),
      yazi(QStringLiteral("YazdirmaTarihi"), {2 * u, 27, u, 6},
           QStringLiteral("Yazdırma Tarihi : [DATE]"), 9, false, HAlign::Right),
  };
  return b;
}

Band sayfaAlti(double genislik) {
  Band b = bant(BandType::PageFooter, QStringLiteral("SayfaAlti"), 6);
  b.objects = {yazi(QStringLiteral("Sayfa"), {0, 1, genislik, 5},
                    QStringLiteral("Sayfa [PAGE#] / [TOTALPAGES#]"), 8, false, HAlign::Right)};
  return b;
}

report::PageSpec sayfa(bool yatay) {
  report::PageSpec p;
  p.name = QStringLiteral("Page1");
  p.setPaper(QStringLiteral("A4"), yatay);
  return p;
}

} // namespace

report::Template yoklamaSablonu(const QDate &ay) {
  report::Template t = report::Template::blank();
  t.title = QStringLiteral("Yoklama Listesi");
  t.variables = {{QStringLiteral("ay"), {}},
                 {QStringLiteral("paramsinif"), {}},
                 {QStringLiteral("paramogrenimsekli"), {}}};
  report::PageSpec p = sayfa(true);
  const double genislik = p.printable().width();
  constexpr double no = 9, isim = 58;
  // The 31 day cells share what the number and name columns leave. A printable width of 277 mm
  // would give (277 - 67) / 31, about 6.8 mm each.
  const double gun = (genislik - no - isim) / 31;
  const QColor gri(0xd9, 0xd9, 0xd9);
  // Qt counts weekdays from Monday as 1, so 6 and 7 are the weekend. Days past the end of the
  // month are still drawn but not shaded, and an invalid date shades nothing.
  auto haftaSonu = [&](int d) {
    if (!ay.isValid() || d > ay.daysInMonth())
      return false;
    return QDate(ay.year(), ay.month(), d).dayOfWeek() >= 6;
  };

  Band baslik = grupBasligi(QStringLiteral("YOKLAMA ÇİZELGESİ"), genislik);
  baslik.height = 41;
  baslik.objects << hucre(QStringLiteral("BaslikNo"), {0, 34, no, 7}, QStringLiteral("No"), true)
                 << hucre(QStringLiteral("BaslikAdi"), {no, 34, isim, 7},
                          QStringLiteral("Adı Soyadı"), true, HAlign::Left);
  Band veri = bant(BandType::MasterData, QStringLiteral("Ogrenci"), kSatir);
  veri.dataSet = kYoklamaVeri;
  // The padding lines of cizelgeSatirlari have no SIRA, so their number cell stays blank, and SIRA
  // starts again at 1 for each group.
  veri.objects << hucre(QStringLiteral("No"), {0, 0, no, kSatir},
                        ay.isValid() ? alan("SIRA") : QStringLiteral("[LINE#]"))
               << hucre(QStringLiteral("AdiSoyadi"), {no, 0, isim, kSatir},
                        alan("ADI") + QLatin1Char(' ') + alan("SOYADI"), false, HAlign::Left);
  // The columns are the same for every month. The two-digit day serves as the title and makes the
  // object names unique, as in BaslikGun01 and Gun01.
  for (int d = 1; d <= 31; ++d) {
    const QString n = QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    const QColor dolgu = haftaSonu(d) ? gri : QColor();
    const double x = no + isim + (d - 1) * gun;
    baslik.objects << hucre(QStringLiteral("BaslikGun") + n, {x, 34, gun, 7}, n, true,
                            HAlign::Center, dolgu);
    veri.objects << hucre(QStringLiteral("Gun") + n, {x, 0, gun, kSatir}, {}, false, HAlign::Center,
                          dolgu);
  }
  p.bands = {baslik, veri, sayfaAlti(genislik)};
  t.pages = {p};
  return t;
}

report::Template yoklamaOzelSablonu() {
  report::Template t = report::Template::blank();
  t.title = QStringLiteral("Yoklama Listesi-2");
  t.variables = {{QStringLiteral("ay"), {}},
                 {QStringLiteral("paramsinif"), {}},
                 {QStringLiteral("paramogrenimsekli"), {}}};
  report::PageSpec p = sayfa(false);
  const double genislik = p.printable().width();
  Band baslik = grupBasligi(QStringLiteral("HAFTALIK YOKLAMA LİSTESİ"), genislik);
  baslik.height = 41;
  struct Sutun {
    const char *baslik;
    QString icerik;
    double en;
  };
  // The widths add up to 190 mm. If one changes, the 190 in the loop below must change with it.
  const QList<Sutun> sutunlar = {
      {"No", QStringLiteral("[LINE#]"), 8},
      {"Adı Soyadı", alan("ADI") + QLatin1Char(' ') + alan("SOYADI"), 46},
      {"Anne Adı", alan("ANNEADI"), 36},
      {"Anne Cep", alan("ANNECEP"), 25},
      {"Baba Cep", alan("BABACEP"), 25},
      {"Pzt", {}, 10},
      {"Salı", {}, 10},
      {"Çarş", {}, 10},
      {"Perş", {}, 10},
      {"Cuma", {}, 10},
  };
  Band veri = bant(BandType::MasterData, QStringLiteral("Ogrenci"), kSatir);
  veri.dataSet = kYoklamaVeri;
  double x = 0;
  int i = 0;
  for (const Sutun &s : sutunlar) {
    // The name column, at index 1, takes up the difference to the real page width: at 180 mm it
    // shrinks from 46 to 36. The test has to come before ++i on the next line.
    const double en = i == 1 ? s.en + (genislik - 190) : s.en;
    const QString ad = QStringLiteral("Sutun%1").arg(++i);
    // Goes by the planned width, so the 8 and 10 mm columns are centred and the wider ones are
    // left-aligned.
    const HAlign hiza = s.en > 12 ? HAlign::Left : HAlign::Center;
    baslik.objects << hucre(QStringLiteral("Baslik") + ad, {x, 34, en, 7},
                            QString::fromUtf8(s.baslik), true, hiza);
    veri.objects << hucre(ad, {x, 0, en, kSatir}, s.icerik, false, hiza);
    x += en;
  }
  p.bands = {baslik, veri, sayfaAlti(genislik)};
  t.pages = {p};
  return t;
}

std::shared_ptr<report::MemoryDataSource> cizelgeSatirlari(const fb::AbstractDataset &ogrenciler,
                                                           const report::Template &t) {
  auto kaynak = std::make_shared<report::MemoryDataSource>(
      kYoklamaVeri,
      QStringList{QStringLiteral("SINIFADIX"), QStringLiteral("OGRENIM"), QStringLiteral("SIRA"),
                  QStringLiteral("ADI"), QStringLiteral("SOYADI")});
  // Lines a page holds under the class head.
  double govde = t.pages.first().printable().height();
  // Bands other than the student line are taken off the page height. With 190 mm printable, head
  // and footer (41 + 6) leave 143 mm.
  double satir = kSatir;
  for (const Band &b : t.pages.first().bands) {
    if (b.type == BandType::MasterData)
      satir = b.height;
    else
      govde -= b.height;
  }
  // 143 / 6.5 is 22 lines; the small addend keeps a rounding error from making it 21. The minimum
  // of 1 prevents a modulo by zero in doldur.
  const int sayfada = std::max(1, int(std::floor(govde / satir + 1e-6)));
  auto doldur = [&](const QVariant &sinif, const QVariant &ogrenim, int adet) {
    if (adet == 0)
      return;
    // Lines used on the group's last page, from 1 to sayfada: with 22 a page, 22 students give 22
    // and 23 give 1. A plain modulo would turn a full page into 0 and pad a whole page more.
    const int sonSayfada = (adet - 1) % sayfada + 1;
    double kalan = govde - sonSayfada * satir;
    // With 10 students on a 143 mm page 78 mm are free; eight empty lines bring that down to 26,
    // below kBosluk, and the loop ends. With 20 students 13 mm are free and no line is added.
    while (kalan > kBosluk + 1e-6) {
      // The padding carries class and education type so that it stays in the group instead of
      // opening a new one.
      kaynak->appendRow({sinif, ogrenim, QVariant(), QVariant(), QVariant()});
      kalan -= satir;
    }
  };
  QVariant sinif, ogrenim;
  int adet = 0;
  for (int r = 0; r < ogrenciler.rowCount(); ++r) {
    const QVariant s = ogrenciler.value(r, QStringLiteral("SINIFADIX"));
    const QVariant o = ogrenciler.value(r, QStringLiteral("OGRENIM"));
    // Compared as text, so null and an empty string count as the same value. The first row has no
    // predecessor and closes no group.
    if (r > 0 && (s.toString() != sinif.toString() || o.toString() != ogrenim.toString())) {
      doldur(sinif, ogrenim, adet);
      adet = 0;
    }
    sinif = s;
    ogrenim = o;
    ++adet;
    kaynak->appendRow({s, o, adet, ogrenciler.value(r, QStringLiteral("ADI")),
                       ogrenciler.value(r, QStringLiteral("SOYADI"))});
  }
  // No later row closes the last group, so it is padded here. Without students adet is 0 and the
  // source stays empty.
  doldur(sinif, ogrenim, adet);
  return kaynak;
}

} // namespace devamsizlik
