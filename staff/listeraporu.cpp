/*
 * Turns whatever columns a grid currently shows into a printable list, so a screen needs no
 * template of its own. The layout is built first, with cells that refer to the data set by name.
 * The print function then attaches the grid's dataset under that same name and opens the preview.
 */
#include "staff/listeraporu.h"

#include "data/fb/abstractdataset.h"
#include "finance/finansortak.h"
#include "reporting/engine/report.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QStringList>

namespace personel {

report::Template listeSablonu(const ui::Grid &grid, const QString &baslik) {
  report::Template t = report::Template::blank();
  t.title = baslik;
  report::PageSpec &sayfa = t.pages.first();
  sayfa.setPaper(QStringLiteral("A4"), true);
  // Read after setPaper(), because the usable width depends on the paper and its orientation.
  const double genislik = sayfa.width - sayfa.leftMargin - sayfa.rightMargin;

  report::Band ust;
  ust.type = report::BandType::ReportTitle;
  ust.name = QStringLiteral("ReportTitle1");
  ust.height = 12;
  report::ReportObject yazi;
  yazi.name = QStringLiteral("Baslik");
  yazi.rect = QRectF(0, 0, genislik, 9);
  yazi.text = baslik;
  yazi.font.size = 14;
  yazi.font.bold = true;
  yazi.hAlign = report::HAlign::Center;
  yazi.allowExpressions = false;
  ust.objects << yazi;

  report::Band basliklar;
  basliklar.type = report::BandType::Header;
  basliklar.name = QStringLiteral("Header1");
  basliklar.height = 7;
  basliklar.reprintOnNewPage = true;
  report::Band satir;
  satir.type = report::BandType::MasterData;
  satir.name = QStringLiteral("MasterData1");
  satir.height = 6;
  satir.dataSet = QStringLiteral("rpListe");
  satir.canGrow = true;

  const QStringList alanlar = grid.visibleFields();
  // Grid widths serve only as proportions, with 40 as the least so that narrow columns stay
  // readable. Widths 20, 100 and 260 count as 40, 100 and 260, 400 in total; on a usable width of
  // 280 they become 28, 70 and 182. Both loops must apply the same minimum, or the columns would
  // no longer fill the page exactly.
  double toplam = 0;
  for (const QString &alan : alanlar)
    toplam += std::max(40, grid.columnWidth(alan));
  double x = 0;
  int i = 0;
  for (const QString &alan : alanlar) {
    const ui::GridColumn &sutun = grid.columns().at(grid.columnIndex(alan));
    const double w = genislik * std::max(40, grid.columnWidth(alan)) / std::max(1.0, toplam);
    report::ReportObject b;
    b.name = QStringLiteral("Header1_%1").arg(i);
    b.rect = QRectF(x, 0, w, 7);
    b.text = sutun.caption;
    // Captions and the title are plain text, so brackets in them are not evaluated. The data cells
    // below keep expressions on, since their text is one.
    b.allowExpressions = false;
    b.font.size = 8;
    b.font.bold = true;
    b.fill = QColor(0xd9, 0xd9, 0xd9);
    b.frame.setAll(true);
    b.vAlign = report::VAlign::Center;
    basliklar.objects << b;
    report::ReportObject d;
    d.name = QStringLiteral("MasterData1_%1").arg(i);
    d.rect = QRectF(x, 0, w, 6);
    d.text = QStringLiteral("[rpListe.\"%1\"]").arg(alan);
    d.font.size = 8;
    d.frame.setAll(true);
    // A long value may make its row taller, and stretching to the band keeps the frames of the
    // neighbouring cells level with it.
    d.canGrow = true;
    d.stretchToBand = true;
    switch (sutun.format) {
    case ui::ColumnFormat::Date:
      d.format = {report::DisplayFormat::Kind::Date, QStringLiteral("dd.MM.yyyy")};
      break;
    case ui::ColumnFormat::Money:
      d.format = {report::DisplayFormat::Kind::Number, QStringLiteral("#,##0.00 TL")};
      d.hAlign = report::HAlign::Right;
      break;
    // Other formats print the value as it comes, with the default alignment.
    default:
      break;
    }
    satir.objects << d;
    x += w;
    ++i;
  }
  sayfa.bands << ust << basliklar << satir;
  return t;
}

void listeyiYazdir(const ui::Grid &grid, const QString &baslik, QWidget *parent) {
  ui::guard(parent, [&] {
    report::Report rapor;
    rapor.setTemplate(listeSablonu(grid, baslik));
    rapor.addDataSource(
        std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpListe"), grid.dataset()));
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, parent);
  });
}

} // namespace personel
