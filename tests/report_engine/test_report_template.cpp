/*
 * Checks that report templates keep their exact content through the XML writer and reader, and
 * that loading, finding and saving template files fail cleanly. The round-trip tests compare both
 * the model with operator== and the written bytes, so a lost property and unstable output each
 * show up. Sample templates are read from the taslak folder of the source tree, while the failure
 * cases build their own files in temporary folders. The tests share no state and can run in any
 * order.
 */
#include "reporting/engine/model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// The environment variable wins over the path compiled in, and a variable that is set but empty
// counts as not set.
QString sourceDir() {
  const QString env = qEnvironmentVariable("YUVA_SOURCE_DIR");
  return env.isEmpty() ? QStringLiteral(YUVA_SOURCE_DIR_DEFAULT) : env;
}

// A failing QVERIFY leaves only this helper: the test is marked as failed, but its caller runs on.
// The file is closed when f goes out of scope, so callers can read it back at once.
void writeFile(const QString &path, const QByteArray &data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// A template in which every property differs from its default.
Template everything() {
  // A property left at its default would pass the round trip even if the writer or reader dropped
  // it, so give each new model property a different value here.
  Template t;
  t.title = QStringLiteral("Sözleşme \"özel\" <1>");
  // One variable has an empty expression and the other has both kinds of quote and an ampersand,
  // which XML must escape.
  t.variables = {{QStringLiteral("veliadi"), QString()},
                 {QStringLiteral("baslik"), QStringLiteral("'Çağrı' + ' & ' + \"x\"")}};
  PageSpec p;
  p.name = QStringLiteral("Sayfa1");
  p.setPaper(QStringLiteral("A5"), true);
  p.leftMargin = 12.5;
  p.topMargin = 7;
  p.rightMargin = 0;
  p.bottomMargin = 15.25;
  Band b;
  b.type = BandType::GroupHeader;
  b.name = QStringLiteral("GrupBaslik");
  b.height = 12.345;
  b.dataSet = QStringLiteral("rpOgrenci");
  b.condition = QStringLiteral("rpOgrenci.\"SINIF\"");
  b.filter = QStringLiteral("rpOgrenci.\"UCRET\" > 0");
  b.linkFields = QStringLiteral("OGRENCIID=ID");
  b.canGrow = b.canShrink = b.keepTogether = b.startNewPage = b.reprintOnNewPage = true;
  b.printOnFirstPage = false;
  ReportObject o;
  o.kind = ObjectKind::Text;
  o.name = QStringLiteral("Memo1");
  o.rect = QRectF(1.5, 2, 30.75, 5);
  // Leading and trailing blanks, the tab and the line breaks must all survive. XML parsers turn a
  // raw CR LF into a plain LF, so the round trip holds only if the writer stores the CR in escaped
  // form.
  o.text = QStringLiteral("  Satır 1\n\tSatır 2 [rpOgrenci.\"ADI\"] & <b> ]] \r\n  ");
  o.font = {QStringLiteral("DejaVu Serif"), 11.5, true, true, true, true};
  o.color = QColor(10, 20, 30);
  // The alpha of 128 makes a writer that stores only red, green and blue fail the comparison.
  o.fill = QColor(200, 100, 50, 128);
  o.frame = {true, false, true, false, 0.75, QColor(1, 2, 3), Qt::DashLine};
  o.hAlign = HAlign::Justify;
  o.vAlign = VAlign::Bottom;
  o.wordWrap = false;
  o.canGrow = o.canShrink = o.stretchToBand = o.hideZeros = true;
  o.allowExpressions = false;
  o.format = {DisplayFormat::Kind::Number, QStringLiteral("#,##0.00 TL")};
  b.objects.append(o);
  ReportObject pic;
  pic.kind = ObjectKind::Picture;
  pic.name = QStringLiteral("Picture1");
  pic.rect = QRectF(0, 0, 20, 25);
  pic.text = QStringLiteral("kurum.\"LOGO\"");
  pic.fileName = QStringLiteral("resim/logo.png");
  // The length is given because the data contains a zero byte: without it QByteArray would stop
  // after the first 8 of the 11 bytes.
  pic.imageData = QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11);
  pic.keepAspect = false;
  pic.center = false;
  b.objects.append(pic);
  ReportObject line;
  line.kind = ObjectKind::Line;
  line.name = QStringLiteral("Line1");
  line.rect = QRectF(0, 10, 50, 2);
  line.diagonal = true;
  b.objects.append(line);
  ReportObject box;
  box.kind = ObjectKind::CheckBox;
  box.name = QStringLiteral("CheckBox1");
  box.rect = QRectF(5, 5, 4, 4);
  box.text = QStringLiteral("rpOgrenci.\"SERVIS\" = 1");
  b.objects.append(box);
  p.bands.append(b);
  Band rich;
  rich.type = BandType::ReportSummary;
  rich.name = QStringLiteral("Ozet");
  ReportObject html;
  html.kind = ObjectKind::RichText;
  html.name = QStringLiteral("Rich1");
  html.rect = QRectF(0, 0, 100, 10);
  html.text = QStringLiteral("<p>Sayın <b>[veliadi]</b></p>");
  rich.objects.append(html);
  p.bands.append(rich);
  t.pages.append(p);
  // A second, default page checks that more than one page is kept, in order, and that a page
  // without special settings loads back equal.
  t.pages.append(Template::blank().pages.first());
  return t;
}

} // namespace

class TestReportTemplate : public QObject {
  Q_OBJECT
private slots:
  void newTemplateIsA4PortraitWithTenMillimetreMargins() {
    const Template t = Template::blank();
    QCOMPARE(t.pages.size(), 1);
    const PageSpec &p = t.pages.first();
    QCOMPARE(p.paper, QStringLiteral("A4"));
    QVERIFY(!p.landscape);
    QCOMPARE(p.size(), QSizeF(210, 297));
    // The printable area is the sheet less 10 on each side: 210 - 20 = 190 wide and 297 - 20 = 277
    // high.
    QCOMPARE(p.printable(), QRectF(10, 10, 190, 277));
  }

  void everyPropertySurvivesSaveAndLoad() {
    const Template t = everything();
    const QByteArray xml = writeTemplate(t);
    Template back;
    QString error;
    QVERIFY2(readTemplate(xml, back, &error), qPrintable(error));
    QVERIFY(back == t);
    // Writing the loaded copy must give the same bytes, which also catches differences in the
    // output that operator== would not see.
    QCOMPARE(writeTemplate(back), xml);
    QCOMPARE(back.pages.first().size(), QSizeF(210, 148)); // A5 landscape
  }

  void sampleTemplatesLoadAndSaveLosslessly() {
    const QDir dir(sourceDir() + QStringLiteral("/taslak"));
    const QStringList files = dir.entryList({QStringLiteral("*.fr3")}, QDir::Files);
    // Naming two known samples keeps the loop below from passing on an empty or wrong folder.
    QVERIFY(files.contains(QStringLiteral("ornek_liste.fr3")));
    QVERIFY(files.contains(QStringLiteral("ornek_form.fr3")));
    for (const QString &name : files) {
      Template t;
      QString error;
      QVERIFY2(loadTemplateFile(dir.filePath(name), t, &error), qPrintable(error));
      const QByteArray first = writeTemplate(t);
      Template again;
      QVERIFY(readTemplate(first, again, &error));
      QVERIFY2(again == t, qPrintable(name));
      QCOMPARE(writeTemplate(again), first);
      // The shipped file is exactly what the designer would save.
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY2(f.readAll() == first, qPrintable(name));
    }
  }

  // The shipped templates hold only what a user types on a Turkish keyboard:
  // precomposed letters, no combining marks ("Tahsi̇lat" with a dot above the
  // i shows in the preview caption and the suggested file name), no control
  // characters other than tab and line breaks, nothing outside Windows-1254.
  void sampleTemplatesHoldOnlyTypedCharacters() {
    const QDir dir(sourceDir() + QStringLiteral("/taslak"));
    const QStringList files = dir.entryList({QStringLiteral("*.fr3")}, QDir::Files);
    // With no files the loop would find nothing wrong, so an empty folder has to fail here.
    QVERIFY(!files.isEmpty());
    // The letters beyond ASCII that Windows-1254 holds.
    static const QString extra = QString::fromUtf8(
        "€‚ƒ„…†‡ˆ‰Š‹Œ‘’“”•–—˜™š›œŸ ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ"
        "ĞÑÒÓÔÕÖ×ØÙÚÛÜİŞßàáâãäåæçèéêëìíîïğñòóôõö÷øùúûüışÿ");
    // Offending characters are collected over all the files and reported together, so one run
    // shows every place to correct.
    QStringList found;
    for (const QString &name : files) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
      // Splitting at the line feed removes it from the text, so it needs no exception below. The
      // inner loop sees UTF-16 units: a combining dot after an i is reported alone as U+0307, and
      // bytes that are not valid UTF-8 arrive as U+FFFD and are reported too.
      for (qsizetype l = 0; l < lines.size(); ++l)
        for (const QChar c : lines.at(l)) {
          const bool ascii =
              c.unicode() < 0x80 && (c.unicode() >= 0x20 || c == u'\t' || c == u'\r');
          if (!ascii && !extra.contains(c))
            found << QStringLiteral("%1:%2: U+%3")
                         .arg(name)
                         .arg(l + 1)
                         .arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }

  // Each row pairs file content with a fragment of the expected message, so the wording around the
  // fragment may change freely.
  void refusesFilesItCannotRead_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");
    // The document is otherwise well formed and has a page, which leaves the version number as the
    // reason for refusal.
    QTest::newRow("newer version")
        << QByteArray("<?xml version=\"1.0\"?><YuvaReport version=\"2\"><Page/></YuvaReport>")
        << QStringLiteral("daha yeni");
    QTest::newRow("not a template")
        << QByteArray("<html><body/></html>") << QStringLiteral("rapor şablonu değil");
    QTest::newRow("broken xml") << QByteArray("<YuvaReport version=\"1\"><Page><Band")
                                << QStringLiteral("okunamadı");
    QTest::newRow("unknown band")
        << QByteArray("<YuvaReport version=\"1\"><Page><Band type=\"Yok\"/></Page></YuvaReport>")
        << QStringLiteral("bilinmeyen bant türü");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("okunamadı");
  }
  void refusesFilesItCannotRead() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kasa.fr3"));
    writeFile(path, xml);
    // The target starts with a recognisable title, so a loader that clears or fills it before it
    // fails is noticed.
    Template t = Template::blank();
    t.title = QStringLiteral("eski");
    QString error;
    QVERIFY(!loadTemplateFile(path, t, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("kasa.fr3")), qPrintable(error));
    QCOMPARE(t.title, QStringLiteral("eski")); // the model is left as it was
  }

  void missingFileIsNamedInTheMessage() {
    QTemporaryDir dir;
    Template t;
    QString error;
    QVERIFY(!loadTemplateFile(dir.filePath(QStringLiteral("yemekler.fr3")), t, &error));
    // The opening quote stands directly before the name, so a message that quotes the whole path
    // would not match.
    QVERIFY2(error.contains(QStringLiteral("\"yemekler.fr3\" rapor şablonu bulunamadı")),
             qPrintable(error));
  }

  void findsTemplateFilesWithoutRegardToLetterCase() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("KimlikCoklu.fr3")), "x");
    // The result must carry the spelling found on disk, not the one asked for.
    QCOMPARE(findTemplateFile(dir.path(), QStringLiteral("Kimlikcoklu.fr3")),
             dir.filePath(QStringLiteral("KimlikCoklu.fr3")));
    // When nothing matches, the requested name comes back joined to the folder, which lets a later
    // load name the missing file.
    QCOMPARE(findTemplateFile(dir.path(), QStringLiteral("yok.fr3")),
             dir.filePath(QStringLiteral("yok.fr3")));
  }

  void readOnlyFileIsNotOverwritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sozlesme.fr3"));
    writeFile(path, "eski içerik");
    // Only read permissions remain, so the save has to be refused.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadOther);
    QString error;
    QVERIFY(!saveTemplateFile(path, Template::blank(), &error));
    QVERIFY2(error.contains(QStringLiteral("salt okunur")), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Reading the old bytes back proves that the file was not truncated before the refusal.
    QCOMPARE(f.readAll(), QByteArray("eski içerik"));
  }
};

// This main creates only a QCoreApplication, so tests added here must not need fonts, windows or
// painting.
QTEST_GUILESS_MAIN(TestReportTemplate)
#include "test_report_template.moc"
