/*
 * Builds report templates in code and chooses between such a template and a template file.
 * listeSablonu() and formSablonu() start from a blank template, take the printable width of its
 * first page and fill it with bands made by the small helpers yazi(), bant() and sayfaAlti(). The
 * templates refer to the data set by name only, in bands and expressions, so the caller must
 * supply the data under the same name. raporHazirla() falls back on the built template when the
 * file does not exist.
 */
#include "education/egitimraporu.h"

#include "reporting/dmodulrapor.h"
#include "reporting/engine/report.h"

#include <QFileInfo>

namespace egitim {

namespace {

using report::Band;
using report::BandType;
using report::HAlign;
using report::ReportObject;
using report::VAlign;

ReportObject yazi(const QString &ad, QRectF r, const QString &metin, double boyut = 9,
                  bool kalin = false, HAlign yatay = HAlign::Left) {
  ReportObject o;
  o.name = ad;
  o.rect = r;
  o.text = metin;
  o.font.size = boyut;
  o.font.bold = kalin;
  o.hAlign = yatay;
  o.vAlign = VAlign::Top;
  o.wordWrap = true;
  return o;
}

Band bant(BandType tur, const QString &ad, double yukseklik) {
  Band b;
  b.type = tur;
  b.name = ad;
  b.height = yukseklik;
  return b;
}

// The two texts share the width in halves: at 190 the page number takes 0 to 95 and the print
// time, aligned right, 95 to 190.
Band sayfaAlti(double genislik) {
  Band b = bant(BandType::PageFooter, QStringLiteral("SayfaAlti"), 7);
  b.objects = {yazi(QStringLiteral("SayfaNo"), {0, 1, genislik / 2, 5},
                    QStringLiteral("Sayfa No : [PAGE#]"), 8),
               yazi(QStringLiteral("YazdirmaZamani"), {genislik / 2, 1, genislik / 2, 5},
                    QStringLiteral("[DATE] [TIME]"), 8, false, HAlign::Right)};
  return b;
}

} // namespace

QString alanIfadesi(const QString &veriKumesi, const QString &alan) {
  // Both names go in with one arg() call, so a "%2" inside the data set name is not taken for a
  // placeholder.
  return QStringLiteral("[%1.\"%2\"]").arg(veriKumesi, alan);
}

report::Template listeSablonu(const QString &baslik, const QString &veriKumesi,
                              const QList<RaporSutunu> &sutunlar, bool siraNo) {
  report::Template t = report::Template::blank();
  t.title = baslik;
  report::PageSpec &p = t.pages.first();
  p.name = QStringLiteral("Page1");
  const double genislik = p.printable().width();
  Band ust = bant(BandType::ReportTitle, QStringLiteral("Baslik"), 12);
  ust.objects << yazi(QStringLiteral("BaslikYazisi"), {0, 0, genislik, 10}, baslik, 14, true,
                      HAlign::Center);
  Band basliklar = bant(BandType::PageHeader, QStringLiteral("SutunBasliklari"), 7);
  Band veri = bant(BandType::MasterData, QStringLiteral("Satir"), 6);
  veri.dataSet = veriKumesi;
  veri.canGrow = true;
  QList<RaporSutunu> l = sutunlar;
  // The empty field name marks this column: the loop below gives it "[LINE#]" instead of a field
  // expression. Its width of 14 is scaled with the others.
  if (siraNo)
    l.prepend({QStringLiteral("Sıra No"), {}, 14});
  double toplam = 0;
  for (const RaporSutunu &s : l)
    toplam += s.en;
  // Column widths act as shares of the page. With 190 printable and columns of 14, 40 and 41 the
  // sum is 95 and the ratio 2, giving 28, 80 and 82. The test avoids a division by zero when there
  // are no columns or no widths.
  const double oran = toplam > 0 ? genislik / toplam : 1;
  double x = 0;
  int i = 0;
  // Head and cell get the same x and width, so they line up although they lie in different bands.
  for (const RaporSutunu &s : l) {
    const double en = s.en * oran;
    ++i;
    ReportObject h = yazi(QStringLiteral("Baslik%1").arg(i), {x, 0, en, 7}, s.baslik, 9, true);
    h.frame.setAll(true);
    h.fill = QColor(0xe6, 0xe6, 0xe6);
    h.vAlign = VAlign::Center;
    basliklar.objects << h;
    ReportObject d =
        yazi(QStringLiteral("Sutun%1").arg(i), {x, 0, en, 6},
             s.alan.isEmpty() ? QStringLiteral("[LINE#]") : alanIfadesi(veriKumesi, s.alan));
    d.frame.setAll(true);
    d.canGrow = true;
    // A long text makes the row higher; this lets the frames of the shorter cells reach down with
    // it.
    d.stretchToBand = true;
    if (s.tarih) {
      d.format.kind = report::DisplayFormat::Kind::Date;
      d.format.pattern = QStringLiteral("dd.MM.yyyy");
    }
    veri.objects << d;
    x += en;
  }
  p.bands = {ust, basliklar, veri, sayfaAlti(genislik)};
  return t;
}

report::Template formSablonu(const QString &baslik, const QString &veriKumesi,
                             const QList<FormBolumu> &ustBilgi, const QList<FormBolumu> &bolumler) {
  report::Template t = report::Template::blank();
  t.title = baslik;
  report::PageSpec &p = t.pages.first();
  p.name = QStringLiteral("Page1");
  const double genislik = p.printable().width();
  Band ust = bant(BandType::ReportTitle, QStringLiteral("Baslik"), 12);
  ust.objects << yazi(QStringLiteral("BaslikYazisi"), {0, 0, genislik, 10}, baslik, 14, true,
                      HAlign::Center);
  QList<Band> bantlar = {ust};
  // The data set may hold several rows; the form prints the one the program
  // names in "kayitid" (every row when it names none).
  const QString filtre = QStringLiteral("(kayitid = 0) or (%1.\"ID\" = kayitid)").arg(veriKumesi);
  // The value is an expression text. With "0" the first half of the filter holds for every row;
  // with 7 only the row whose ID is 7 passes.
  t.variables = {{QStringLiteral("kayitid"), QStringLiteral("0")}};
  // Each head takes 7 and 2 are left below: two heads make a band of 16, with texts at 0 and 7,
  // each 6 high.
  Band bilgi = bant(BandType::MasterData, QStringLiteral("UstBilgi"), 7.0 * ustBilgi.size() + 2);
  bilgi.dataSet = veriKumesi;
  bilgi.filter = filtre;
  int i = 0;
  for (const FormBolumu &b : ustBilgi) {
    bilgi.objects << yazi(QStringLiteral("UstBaslik%1").arg(i + 1), {0, 7.0 * i, 50, 6},
                          b.baslik + QStringLiteral(" :"), 10, true)
                  << yazi(QStringLiteral("UstIcerik%1").arg(i + 1), {50, 7.0 * i, genislik - 50, 6},
                          b.icerik, 10);
    ++i;
  }
  bantlar << bilgi;
  // The count starts again, but here it is raised before use, so the first block is "Bolum1".
  i = 0;
  for (const FormBolumu &b : bolumler) {
    ++i;
    // Each block a band of its own over the same row, so that it grows alone.
    Band blok = bant(BandType::MasterData, QStringLiteral("Bolum%1").arg(i), 16);
    blok.dataSet = veriKumesi;
    blok.canGrow = true;
    blok.filter = filtre;
    ReportObject bas =
        yazi(QStringLiteral("BolumBaslik%1").arg(i), {0, 1, genislik, 6}, b.baslik, 10, true);
    bas.fill = QColor(0xe6, 0xe6, 0xe6);
    // The caption covers 1 to 7 and the text 8 to 15 of the 16 high band. The text is the lowest
    // object, so it can grow without running over anything.
    ReportObject ic = yazi(QStringLiteral("BolumIcerik%1").arg(i), {0, 8, genislik, 7}, b.icerik);
    ic.canGrow = true;
    blok.objects << bas << ic;
    bantlar << blok;
  }
  bantlar << sayfaAlti(genislik);
  p.bands = bantlar;
  return t;
}

bool raporHazirla(report::Report &r, const QString &dosya, const report::Template &yerlesik,
                  QWidget *parent) {
  const QString yol = kres::reports::templatePath(dosya);
  // Only a missing file leads to the built-in layout. One that exists but fails to load gives
  // false, so a damaged template is not silently replaced by another layout.
  if (!QFileInfo::exists(yol)) {
    r.setTemplate(yerlesik, dosya);
    return true;
  }
  return kres::reports::loadTemplate(r, dosya, false, parent);
}

} // namespace egitim
