/*
 * Runs whole reports from template to finished output. A template comes from a sample file or is
 * built in code by band(), text() and single(); data sources and variables are added, prepare()
 * lays the pages out, and the tests read texts, sizes and positions from the prepared items.
 * Exports and printing start from those same prepared pages, so prepare() comes before them. PDF
 * results are read back with pdftotext and pdfinfo, which have to be installed.
 */
#include "reporting/engine/export.h"
#include "reporting/engine/expression.h"
#include "reporting/engine/report.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

struct Money {
  qint64 cents = 0;
};
Q_DECLARE_METATYPE(Money)

namespace {

// The environment wins over the compiled-in path unless it is empty.
QString sourceDir() {
  const QString env = qEnvironmentVariable("YUVA_SOURCE_DIR");
  return env.isEmpty() ? QStringLiteral(YUVA_SOURCE_DIR_DEFAULT) : env;
}

QString sample(const char *name) {
  return QDir(sourceDir() + QStringLiteral("/taslak")).filePath(QLatin1String(name));
}

// The page counts from 0 and has to exist. The order of items is kept, and several tests count
// positions from it. Rich text comes with its markup.
QStringList texts(const PreparedReport &r, int page) {
  QStringList l;
  const PreparedPage &p = r.pages.at(page);
  for (const PreparedItem &it : p.items)
    if (it.kind == PreparedItem::Text || it.kind == PreparedItem::RichText)
      l << p.itemText(it);
  return l;
}

// Joins the pages into one list, so a position can be searched for across page breaks.
QStringList allTexts(const PreparedReport &r) {
  QStringList l;
  for (int i = 0; i < r.pageCount(); ++i)
    l << texts(r, i);
  return l;
}

// The final "-" sends the text to standard output and -layout keeps columns side by side. If the
// tool is missing or takes over a minute the result is empty, so checks for expected text fail.
QString pdfText(const QString &path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!p.waitForFinished(60000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The order gives each class its number, used both for building rows and for expected totals.
const char *const kClasses[] = {"Ayıcıklar", "Kelebekler", "Papatyalar"};

// 130 children in three classes, sorted by class as the screen's query gives them.
std::shared_ptr<MemoryDataSource> students(int count = 130) {
  auto s = std::make_shared<MemoryDataSource>(
      QStringLiteral("rpOgrencirapor"),
      QStringList{QStringLiteral("SINIFADIX"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                  QStringLiteral("DOGUMTARIHI"), QStringLiteral("AYLIKUCRET")});
  // Integer division splits the rows into three runs: of 130, rows 0 to 43 give 0, 44 to 86 give 1
  // and 87 to 129 give 2, so 44, 43 and 43 children. With count 0 the loop body, and with it the
  // division, is not reached. Row i costs 1500 plus i times 1.25.
  for (int i = 0; i < count; ++i)
    s->appendRow({QString::fromUtf8(kClasses[i * 3 / count]), QStringLiteral("Öğrenci%1").arg(i),
                  QStringLiteral("Şahin"), QDate(2020, 1, 1).addDays(i),
                  QVariant::fromValue(Money{150000 + i * 125})});
  return s;
}

// Uses the engine's own formatter, so comparisons with it prove the amount and its place, not the
// pattern. 150125 cents become "1.501,25 TL".
QString money(qint64 cents) {
  return formatFloat(QStringLiteral("#,##0.00 TL"), cents / 100.0);
}

// Heights and rects are in millimetres, and object rects are measured from the band's corner.
Band band(BandType type, const QString &name, double height, QList<ReportObject> objects = {}) {
  Band b;
  b.type = type;
  b.name = name;
  b.height = height;
  b.objects = std::move(objects);
  return b;
}

ReportObject text(const QString &name, const QRectF &rect, const QString &content) {
  ReportObject o;
  o.name = name;
  o.rect = rect;
  o.text = content;
  return o;
}

Template single(QList<Band> bands) {
  Template t = Template::blank();
  t.pages.first().bands = std::move(bands);
  return t;
}

} // namespace

class TestReportRender : public QObject {
  Q_OBJECT
private slots:
  void listPrintsGroupsTotalsAndPageNumbers() {
    Report r;
    QVERIFY2(r.load(sample("ornek_liste.fr3")), qPrintable(r.errorString()));
    r.addDataSource(students());
    // Knows donem only; nullopt leaves other names to the template and to setVariable().
    r.setVariableResolver([](const QString &name) -> std::optional<QVariant> {
      if (name == u"donem")
        return QVariant(QStringLiteral("2024-2025"));
      return std::nullopt;
    });
    r.setVariable(QStringLiteral("kullanici"), QStringLiteral("müdür"));
    QVERIFY(r.prepare());
    const PreparedReport &p = r.prepared();
    const int pages = p.pageCount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    // The first page already shows the total, which is known only after the last page is laid out,
    // so that text cannot be final while page 1 is being built.
    for (int i = 0; i < pages; ++i) {
      const QStringList t = texts(p, i);
      QVERIFY(t.contains(QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(pages)));
      QVERIFY(t.contains(QStringLiteral("Adı")));             // column header on every page
      QVERIFY(t.contains(QStringLiteral("Yazdıran: müdür"))); // set by the program
    }
    QCOMPARE(texts(p, 0).count(QStringLiteral("Dönem: 2024-2025")), 1);
    QVERIFY(!texts(p, 1).contains(QStringLiteral("Dönem: 2024-2025"))); // title only once

    const QStringList all = allTexts(p);
    // The expected totals are worked out again from the row formula in students(), so the two have
    // to change together.
    qint64 grand = 0;
    for (int c = 0; c < 3; ++c) {
      qint64 sum = 0;
      int n = 0;
      for (int i = 0; i < 130; ++i)
        if (i * 3 / 130 == c) {
          sum += 150000 + i * 125;
          ++n;
        }
      grand += sum;
      // In the flat list the first cell of the first row follows the group header directly, so
      // header + 1 is its row number.
      const int header =
          int(all.indexOf(QStringLiteral("Sınıf: ") + QString::fromUtf8(kClasses[c])));
      QVERIFY(header >= 0);
      QCOMPARE(all.at(header + 1), QStringLiteral("1")); // the row number starts again
      // The search starts at the header because the second and third class both have 43 children
      // and so the same footer text.
      const int footer =
          int(all.indexOf(QStringLiteral("Sınıf toplamı (%1 öğrenci):").arg(n), header));
      QVERIFY2(footer > header, qPrintable(QString::fromUtf8(kClasses[c])));
      QCOMPARE(all.at(footer + 1), money(sum));
    }
    const int summary = int(all.indexOf(QStringLiteral("Genel toplam (130 öğrenci):")));
    QVERIFY(summary > 0);
    QCOMPARE(all.at(summary + 1), money(grand));
    QVERIFY(all.contains(QStringLiteral("02.01.2020")));
    QVERIFY(all.contains(money(150125)));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    QVERIFY2(r.exportPdf(pdf), qPrintable(r.errorString()));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("ÖĞRENCİ LİSTESİ")), qPrintable(text.left(500)));
    QVERIFY(text.contains(QStringLiteral("Sınıf: Kelebekler")));
    QVERIFY(text.contains(QStringLiteral("Sayfa %1 / %1").arg(pages)));
    QVERIFY(text.contains(money(grand)));
    // pdftotext ends each page with a form feed, so their count is the page count.
    QCOMPARE(text.count(QLatin1Char('\f')), pages);
  }

  // No rows still gives one page with title, summary and page number, but no group footer, as no
  // group was opened.
  void emptyListStillPrintsTitleAndZeroTotals() {
    Report r;
    QVERIFY(r.load(sample("ornek_liste.fr3")));
    r.addDataSource(students(0));
    QVERIFY(r.prepare());
    QCOMPARE(r.prepared().pageCount(), 1);
    const QStringList t = texts(r.prepared(), 0);
    QVERIFY(t.contains(QStringLiteral("ÖĞRENCİ LİSTESİ")));
    QVERIFY(t.contains(QStringLiteral("Genel toplam (0 öğrenci):")));
    QVERIFY(t.contains(QStringLiteral("0,00 TL")));
    QVERIFY(t.contains(QStringLiteral("Sayfa 1 / 1")));
    QVERIFY(!t.join(QString()).contains(QStringLiteral("Sınıf toplamı")));
  }

  // Ali is in row 0, so the values of Çiğdem show that the form printed the current row and not
  // the first.
  void formPrintsTheCurrentRowPicturesAndVariables() {
    auto student = std::make_shared<MemoryDataSource>(
        QStringLiteral("rpOgrenci"),
        QStringList{QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("TCKIMLIKNO"),
                    QStringLiteral("DOGUMTARIHI"), QStringLiteral("AYLIKUCRET"),
                    QStringLiteral("SERVISDURUMU")},
        QList<QVariantList>{{QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("1"),
                             QDate(2019, 1, 1), QVariant::fromValue(Money{100}), 0},
                            {QStringLiteral("Çiğdem"), QStringLiteral("yıldız"),
                             QStringLiteral("10000000146"), QDate(2019, 6, 30),
                             QVariant::fromValue(Money{250050}), 1}});
    student->setCurrentRow(1); // the row the card shows
    Report r;
    QVERIFY(r.load(sample("ornek_form.fr3")));
    r.addDataSource(student);
    r.setVariableResolver([](const QString &name) -> std::optional<QVariant> {
      if (name == u"veliadi")
        return QVariant(QStringLiteral("Ömer Yıldız"));
      if (name == u"sinifadi")
        return QVariant(); // the card is closed: prints empty
      return std::nullopt;
    });
    QImage photo(60, 80, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    r.setPicture(QStringLiteral("Picture1"), photo);
    QVERIFY(r.prepare());
    const PreparedReport &p = r.prepared();
    QCOMPARE(p.pageCount(), 1);
    const QStringList t = texts(p, 0);
    QVERIFY(t.contains(QStringLiteral("Çiğdem YILDIZ")));
    QVERIFY(t.contains(QStringLiteral("30.06.2019")));
    QVERIFY(t.contains(QStringLiteral("2.500,50 TL")));
    QVERIFY(t.contains(QStringLiteral("Ömer Yıldız")));
    QVERIFY(t.contains(QStringLiteral("YUVA ANAOKULU"))); // the template's own variable
    QVERIFY(t.contains(QStringLiteral("Yalnız: İKİBİNBEŞYÜZ TL , ELLİ KR ")));
    QVERIFY(t.join(QString()).contains(QStringLiteral("Sayın <b>Ömer Yıldız</b>")));
    int images = 0, checked = 0;
    for (const PreparedItem &it : p.pages.first().items) {
      // The comparisons add as 0 or 1; a check box counts only if the lowest bit of flags is set.
      images += it.kind == PreparedItem::Image;
      checked += it.kind == PreparedItem::CheckBox && (it.flags & 1);
    }
    QCOMPARE(images, 2); // the logo in the template and the photo from the program
    QCOMPARE(checked, 1);
    QCOMPARE(student->currentRow(), 1); // left where the screen had it

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    QVERIFY(r.exportPdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("ÖĞRENCİ BİLGİ FORMU")));
    QVERIFY(text.contains(QStringLiteral("Çiğdem YILDIZ")));
  }

  void itemModelRowsAndBlobPicturesPrint() {
    // A screen hands its dataset as an item model; the logo is a blob column.
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("SUBE"), QStringLiteral("LOGO")});
    model.setData(model.index(0, 0), QStringLiteral("Merkez"));
    model.setData(model.index(1, 0), QStringLiteral("Çamlıca Şubesi"));
    model.setData(model.index(1, 1), png);
    // The model is passed by address, so it has to outlive the source; being declared earlier, it
    // is destroyed later.
    auto source = std::make_shared<ModelDataSource>(QStringLiteral("kurum"), &model);
    int screenRow = 1;
    // The source reads and moves the screen's row through these two, so printing the list changes
    // screenRow on the way and has to put it back.
    source->currentRowGetter = [&] { return screenRow; };
    source->currentRowSetter = [&](int r) { screenRow = r; };
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.name = QStringLiteral("Logo");
    pic.rect = QRectF(0, 0, 20, 20);
    pic.text = QStringLiteral("kurum.\"LOGO\"");
    // The field is written in lower case here but the column is SUBE, so field names match in
    // either case.
    Band title = band(
        BandType::ReportTitle, QStringLiteral("Baslik"), 25,
        {pic, text(QStringLiteral("Sube"), {25, 0, 100, 6}, QStringLiteral("[kurum.\"sube\"]"))});
    Band list =
        band(BandType::MasterData, QStringLiteral("Liste"), 6,
             {text(QStringLiteral("Satir"), {0, 0, 100, 6}, QStringLiteral("[kurum.\"SUBE\"]"))});
    list.dataSet = QStringLiteral("kurum");
    Report r;
    r.setTemplate(single({title, list}));
    r.addDataSource(source);
    QVERIFY(r.prepare());
    // The title comes first and shows row 1, where the screen stands; the list then walks rows 0
    // and 1.
    QCOMPARE(allTexts(r.prepared()), QStringList({"Çamlıca Şubesi", "Merkez", "Çamlıca Şubesi"}));
    QCOMPARE(screenRow, 1); // the screen's row is given back
    const PreparedPage &page = r.prepared().pages.first();
    QCOMPARE(page.items.first().kind, quint8(PreparedItem::Image));
    QCOMPARE(r.prepared().images.first().pixelColor(5, 5), QColor(Qt::red));
  }

  void printsPagesOfTheirOwnOrientation() {
    Template t =
        single({band(BandType::ReportTitle, QStringLiteral("B"), 10,
                     {text(QStringLiteral("X"), {0, 0, 100, 8}, QStringLiteral("Yatay sayfa"))})});
    t.pages.first().setPaper(QStringLiteral("A4"), true);
    PageSpec second = Template::blank().pages.first();
    second.bands = {
        band(BandType::ReportTitle, QStringLiteral("C"), 10,
             {text(QStringLiteral("Y"), {0, 0, 100, 8}, QStringLiteral("Dikey sayfa"))})};
    t.pages.append(second);
    Report r;
    r.setTemplate(t);
    QVERIFY(r.prepare());
    QCOMPARE(r.prepared().pageCount(), 2);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("baski.pdf")));
    QString error;
    QVERIFY2(printReport(r.prepared(), &printer, &error), qPrintable(error));
    QProcess info;
    // The option -l 2 makes pdfinfo list the size of each page up to the second.
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("2"),
                                           dir.filePath(QStringLiteral("baski.pdf"))});
    QVERIFY(info.waitForFinished());
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // A4 is 595 by 842 points, or 841.89 before rounding, so the pattern allows 841 and 842 with
    // decimals.
    QVERIFY2(
        out.contains(QRegularExpression(QStringLiteral("Page +1 size: +84[12](\\.\\d+)? x 595"))),
        qPrintable(out));
    QVERIFY2(
        out.contains(QRegularExpression(QStringLiteral("Page +2 size: +595(\\.\\d+)? x 84[12]"))),
        qPrintable(out));
    const QString text = pdfText(dir.filePath(QStringLiteral("baski.pdf")));
    QVERIFY(text.indexOf(QStringLiteral("Yatay sayfa")) <
            text.indexOf(QStringLiteral("Dikey sayfa")));
  }

  // The notes are not sorted by contract: contract 1 has rows 0 and 2, contract 3 has rows 1, 3
  // and 4, and contract 2 has none. Matching rows therefore have to be found wherever they lie in
  // the detail source, and Ece prints with neither details nor footer.
  void detailRowsFollowTheirMaster() {
    auto contracts = std::make_shared<MemoryDataSource>(
        QStringLiteral("rpSozlesme"), QStringList{QStringLiteral("ID"), QStringLiteral("ADI")},
        QList<QVariantList>{
            {1, QStringLiteral("Ali")}, {2, QStringLiteral("Ece")}, {3, QStringLiteral("Can")}});
    auto notes = std::make_shared<MemoryDataSource>(
        QStringLiteral("rpSenetler"),
        QStringList{QStringLiteral("SOZLESMEID"), QStringLiteral("VADEMIKTARI")},
        QList<QVariantList>{{1, 100.5}, {3, 7}, {1, 200}, {3, 8}, {3, 9}});
    Band master = band(BandType::MasterData, QStringLiteral("MasterData1"), 6,
                       {text(QStringLiteral("M"), {0, 0, 80, 6},
                             QStringLiteral("Sözleşme [rpSozlesme.\"ADI\"]"))});
    master.dataSet = QStringLiteral("rpSozlesme");
    Band detail = band(BandType::DetailData, QStringLiteral("DetailData1"), 6,
                       {text(QStringLiteral("D"), {10, 0, 80, 6},
                             QStringLiteral("[LINE#]. [rpSenetler.\"VADEMIKTARI\"]"))});
    detail.dataSet = QStringLiteral("rpSenetler");
    // Detail field on the left, master field on the right.
    detail.linkFields = QStringLiteral("SOZLESMEID=ID");
    // Covers the details of one master row and starts again for the next: 100.5 + 200 = 300.5 for
    // Ali, 7 + 8 + 9 = 24 for Can.
    Band footer = band(BandType::Footer, QStringLiteral("Footer1"), 6,
                       {text(QStringLiteral("F"), {10, 0, 80, 6},
                             QStringLiteral("Toplam [SUM(rpSenetler.\"VADEMIKTARI\")]"))});
    // Naming DetailData1 makes the sum run over the whole report, 300.5 + 24 = 324.5.
    Band summary =
        band(BandType::ReportSummary, QStringLiteral("Ozet"), 6,
             {text(QStringLiteral("S"), {0, 0, 80, 6},
                   QStringLiteral("[COUNT(MasterData1)] sözleşme, [COUNT(DetailData1)] senet, "
                                  "[SUM(rpSenetler.\"VADEMIKTARI\", DetailData1)]"))});
    Report r;
    r.setTemplate(single({master, detail, footer, summary}));
    r.addDataSource(contracts);
    r.addDataSource(notes);
    QVERIFY(r.prepare());
    QCOMPARE(allTexts(r.prepared()),
             QStringList({"Sözleşme Ali", "1. 100,5", "2. 200", "Toplam 300,5", "Sözleşme Ece",
                          "Sözleşme Can", "1. 7", "2. 8", "3. 9", "Toplam 24",
                          "3 sözleşme, 5 senet, 324,5"}));
  }

  void growingTextPushesWhatIsBelowAndStretchesTheRow() {
    ReportObject longText = text(QStringLiteral("Uzun"), {0, 0, 40, 5}, QString());
    longText.canGrow = true;
    longText.text = QStringLiteral("Bu metin kırk milimetrelik bir kutuya sığmayacak kadar uzundur "
                                   "ve bu yüzden birkaç satıra bölünür.");
    ReportObject beside = text(QStringLiteral("Yan"), {40, 0, 30, 5}, QStringLiteral("yan"));
    beside.stretchToBand = true;
    ReportObject below = text(QStringLiteral("Alt"), {0, 6, 40, 5}, QStringLiteral("alt"));
    Band b = band(BandType::ReportTitle, QStringLiteral("Baslik"), 12, {longText, beside, below});
    // Lets the row get taller than its 12 mm to hold the grown text and the one pushed down.
    b.canGrow = true;
    Band after = band(BandType::ReportSummary, QStringLiteral("Son"), 5,
                      {text(QStringLiteral("Son"), {0, 0, 40, 5}, QStringLiteral("son"))});
    Report r;
    r.setTemplate(single({b, after}));
    QVERIFY(r.prepare());
    const PreparedPage &p = r.prepared().pages.first();
    const PreparedItem &grown = p.items.at(0), &side = p.items.at(1), &moved = p.items.at(2),
                       &last = p.items.at(3);
    QVERIFY(grown.h > 10);
    // The box ended at 5 and the text below began at 6; if the box grows to 15, that text has to
    // begin at 16.
    QCOMPARE(moved.y, grown.y + grown.h + 1);     // keeps its 1 mm gap
    // The band now ends where the lowest text ends: 16 + 5 = 21 in that example, so the neighbour
    // is 21 high and the next band starts there.
    QCOMPARE(side.h, moved.y + moved.h - side.y); // stretched to the grown band
    QCOMPARE(last.y, moved.y + moved.h);
  }

  void groupsOnNewPagesWithPageTotals() {
    Band header = band(BandType::GroupHeader, QStringLiteral("Grup"), 6,
                       {text(QStringLiteral("G"), {0, 0, 80, 6},
                             QStringLiteral("[rpOgrencirapor.\"SINIFADIX\"]"))});
    // A new value of this expression closes the group and opens the next, so the rows have to
    // arrive sorted by class.
    header.condition = QStringLiteral("rpOgrencirapor.\"SINIFADIX\"");
    header.startNewPage = true;
    Band data = band(
        BandType::MasterData, QStringLiteral("Veri"), 20,
        {text(QStringLiteral("A"), {0, 0, 80, 6}, QStringLiteral("[rpOgrencirapor.\"ADI\"]"))});
    data.dataSet = QStringLiteral("rpOgrencirapor");
    // In a page footer COUNT() and SUM() cover just the rows on that page.
    ReportObject total =
        text(QStringLiteral("T"), {0, 0, 100, 6},
             QStringLiteral("Sayfa toplamı [COUNT()] / [SUM(rpOgrencirapor.\"AYLIKUCRET\")]"));
    Band footer = band(BandType::PageFooter, QStringLiteral("Alt"), 6, {total});
    Report r;
    r.setTemplate(single({header, data, footer}));
    r.addDataSource(students(30)); // 10 per class, 13 bands of 20 mm fit on a page
    QVERIFY(r.prepare());
    const PreparedReport &p = r.prepared();
    QCOMPARE(p.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
      const QStringList t = texts(p, page);
      QCOMPARE(t.first(), QString::fromUtf8(kClasses[page]));
      QCOMPARE(t.size(), 12);
      // For page 0 this is 10 * 1500 + 45 * 1.25 = 15056.25. Steps of 1.25 are exact in binary, so
      // adding doubles here gives no rounding difference.
      double sum = 0;
      for (int i = page * 10; i < page * 10 + 10; ++i)
        sum += (150000 + i * 125) / 100.0;
      QCOMPARE(t.last(), QStringLiteral("Sayfa toplamı 10 / ") + valueToText(sum));
    }
    // Each group header adds an outline entry whose page counts from 0.
    QCOMPARE(p.outline.size(), 3);
    QCOMPARE(p.outline.at(2).text, QString::fromUtf8(kClasses[2]));
    QCOMPARE(p.outline.at(2).page, 2);
  }

  void preparedReportIsCompactAndSurvivesSaveAndLoad() {
    Report r;
    QVERIFY(r.load(sample("ornek_liste.fr3")));
    r.addDataSource(students());
    QVERIFY(r.prepare());
    const PreparedReport &p = r.prepared();
    for (int i = 0; i < p.pageCount(); ++i)
      QVERIFY2(p.pageBytes(i) <= 20 * 1024, qPrintable(QString::number(p.pageBytes(i))));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    QVERIFY(p.save(&buf));
    // Saving leaves the buffer at its end, so it is rewound before reading.
    buf.seek(0);
    PreparedReport back;
    QString error;
    QVERIFY2(back.load(&buf, &error), qPrintable(error));
    QCOMPARE(back.pageCount(), p.pageCount());
    QCOMPARE(allTexts(back), allTexts(p));
    QCOMPARE(back.styles.size(), p.styles.size());

    // A failed load has to leave the report it was called on as it was.
    QByteArray junk("YRPT nothing");
    QBuffer bad(&junk);
    bad.open(QIODevice::ReadOnly);
    QVERIFY(!back.load(&bad, &error));
    QCOMPARE(back.pageCount(), p.pageCount()); // unchanged
  }

  void exportsToHtmlCsvAndImages() {
    Report r;
    QVERIFY(r.load(sample("ornek_liste.fr3")));
    r.addDataSource(students(60));
    QVERIFY(r.prepare());
    const int pages = r.prepared().pageCount();
    QTemporaryDir dir;

    const QString html = dir.filePath(QStringLiteral("liste.html"));
    QVERIFY(r.exportTo(QStringLiteral("html"), html));
    QFile h(html);
    QVERIFY(h.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(h.readAll());
    QVERIFY(page.contains(QStringLiteral("Sınıf: Kelebekler")));
    QCOMPARE(page.count(QStringLiteral("class=\"p\"")), pages);

    const QString csv = dir.filePath(QStringLiteral("liste.csv"));
    QVERIFY(r.exportTo(QStringLiteral("csv"), csv));
    QFile c(csv);
    QVERIFY(c.open(QIODevice::ReadOnly));
    const QString rows = QString::fromUtf8(c.readAll());
    // Semicolons separate the columns and lines end in CR LF; amounts keep their printed form.
    QVERIFY(rows.contains(QStringLiteral("Sıra;Adı;Soyadı;Doğum Tarihi;Aylık Ücret\r\n")));
    QVERIFY(rows.contains(QStringLiteral("1;Öğrenci0;Şahin;01.01.2020;1.500,00 TL\r\n")));

    // Images go to one file per page; imageFileNames() gives the names derived from path.
    for (const char *ext : {"png", "jpg", "bmp", "tif"}) {
      const QString path = dir.filePath(QStringLiteral("liste.") + QLatin1String(ext));
      QVERIFY2(r.exportTo(QLatin1String(ext), path), qPrintable(r.errorString()));
      const QStringList files = imageFileNames(path, pages);
      QCOMPARE(files.size(), pages);
      for (const QString &f : files)
        QVERIFY2(QFileInfo(f).size() > 1000, qPrintable(f));
    }
    QFile tif(imageFileNames(dir.filePath(QStringLiteral("liste.tif")), pages).first());
    QVERIFY(tif.open(QIODevice::ReadOnly));
    // A little-endian TIFF starts with II, 42 (the star) and a zero byte; the length 4 keeps that
    // zero in the array.
    QCOMPARE(tif.read(4), QByteArray("II*\0", 4));
    const QImage png(imageFileNames(dir.filePath(QStringLiteral("liste.png")), pages).first());
    // 210 mm / 25.4 * 150 is 1240.2, which is rounded up to 1241, and 297 mm gives 1753.9, so
    // 1754.
    QCOMPARE(png.size(), QSize(1241, 1754)); // A4 at 150 dpi

    // Fails as long as no filter is registered for xlsx and works after the registration, with no
    // change to the report.
    QVERIFY(!r.exportTo(QStringLiteral("xlsx"), dir.filePath(QStringLiteral("x.xlsx"))));
    registerExportFilter(
        {QStringLiteral("xlsx"), QStringLiteral("Excel"), QStringLiteral("xlsx"),
         [](const PreparedReport &rep, const QString &path, QString *) {
           QFile f(path);
           return f.open(QIODevice::WriteOnly) &&
                  f.write(reportTable(rep).first().join(QLatin1Char('|')).toUtf8()) > 0;
         }});
    QVERIFY(r.exportTo(QStringLiteral("xlsx"), dir.filePath(QStringLiteral("x.xlsx"))));
  }

  // The bracket closes inside an open SUM(, so parsing fails; prepare() still succeeds and the
  // error appears in the text, with the words around it kept.
  void badExpressionInATemplatePrintsItsError() {
    Band title =
        band(BandType::ReportTitle, QStringLiteral("B"), 10,
             {text(QStringLiteral("X"), {0, 0, 190, 10}, QStringLiteral("Toplam: [SUM(] bitti"))});
    Report r;
    r.setTemplate(single({title}));
    QVERIFY(r.prepare());
    const QString t = texts(r.prepared(), 0).first();
    QVERIFY2(t.startsWith(QStringLiteral("Toplam: [Hata: SUM(")), qPrintable(t));
    QVERIFY(t.endsWith(QStringLiteral(" bitti")));
  }

  void progressCanStopALongReport() {
    Report r;
    QVERIFY(r.load(sample("ornek_liste.fr3")));
    r.addDataSource(students(400));
    int calls = 0;
    // The callback returns false once it is told of two pages; prepare() then fails but keeps the
    // pages made so far.
    QVERIFY(!r.prepare([&](int pages) {
      ++calls;
      return pages < 2;
    }));
    QCOMPARE(r.prepared().pageCount(), 2);
    QCOMPARE(calls, 3);
  }
};

QTEST_MAIN(TestReportRender)
#include "test_report_render.moc"
