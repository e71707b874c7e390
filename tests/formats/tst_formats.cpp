/*
 * Checks the table writers and readers against each other, against exact expected bytes and
 * against an outside program. The file tests build a Table or raw bytes, put them into a temporary
 * directory of their own and mostly read them back as Sheets, whose rows and columns count from 1
 * with the captions in row 1. The test class has no fields and shares just the sample table and
 * the two file helpers, so the tests do not depend on their order. A slot ending in _data supplies
 * the rows that the slot of the same name fetches, so column names and types must agree between
 * the two.
 */
#include "formats/reader.h"
#include "formats/writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <zlib.h>

using namespace formats;

namespace {

// Mixes letters inside Latin-1 (Ü, Ö, Ç) with letters outside it (Ğ, Ş, İ, ı), so a writer or
// reader that keeps one byte per character loses some of them.
const QString kTurkce = QString::fromUtf16(u"ĞÜŞİÖÇ ğüşıöç");

// The table every writer gets: Turkish text, integers, decimals, dates, a
// date and time, money in kuruş, empty cells and a value of the wrong kind.
Table ornekTablo() {
  // Returns a new table on each call, so a test may add rows to its copy. The tests below check
  // fixed row and column positions; a change here has to be carried into their expected values.
  Table t;
  t.title = QString::fromUtf16(u"Öğrenciler");
  t.columns = {{QString::fromUtf16(u"Adı Soyadı"), ColumnKind::Text},
               {QString::fromUtf16(u"Yaş"), ColumnKind::Number},
               {QStringLiteral("Boy"), ColumnKind::Number},
               {QString::fromUtf16(u"Doğum Tarihi"), ColumnKind::Date},
               {QString::fromUtf16(u"Kayıt Zamanı"), ColumnKind::DateTime},
               {QString::fromUtf16(u"Ücret"), ColumnKind::Money},
               {QStringLiteral("Not"), ColumnKind::Auto}};
  // Cells follow the order of the columns. Money is a qint64 in kuruş: 1250050 is 12,500.50 and -5
  // is -0.05. The date 1 March 1900 is the first one after the gap in Excel's day numbers, and
  // "yok" is text in a number column.
  t.rows = {
      {QString::fromUtf16(u"Ayşe Öğüt"), 5, 1.12, QDate(2019, 3, 20),
       QDateTime(QDate(2024, 5, 10), QTime(8, 30)), qint64(1250050), QStringLiteral("ilk")},
      {QString::fromUtf16(u"Çağrı Işık"), 4, 0.5, QDate(1900, 3, 1), QVariant(), qint64(-5),
       QVariant()},
      {kTurkce, QVariant(), QStringLiteral("yok"), QVariant(), QVariant(), qint64(0), 42},
  };
  return t;
}

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// the content with something that is not empty.
QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A ZIP archive with stored (uncompressed) members, as some programs write
// their workbooks.
void writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &entries) {
  // Both parts grow in the same loop: zip takes the local headers with their data, directory the
  // matching central entries, which are appended once the last member is in place.
  QByteArray zip, directory;
  // ZIP numbers are little-endian, so the low byte goes first: 0x0800 becomes 00 08. The 32-bit
  // helper writes its low half first for the same reason.
  auto u16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
  auto u32 = [&u16](QByteArray &b, quint32 v) {
    u16(b, quint16(v & 0xFFFF));
    u16(b, quint16(v >> 16));
  };
  for (const auto &[name, data] : entries) {
    const QByteArray n = name.toUtf8();
    // The checksum and the sizes are known before the header is written, so they stand in the
    // header itself and no record has to follow the data. The central entry repeats the same
    // values.
    const quint32 crc =
        crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()));
    // Must be taken before the local header is appended, because the central entry points to the
    // start of that header. The first member gets 0; after a member "a.txt" with one byte of data
    // the next gets 30 + 5 + 1 = 36.
    const quint32 offset = quint32(zip.size());
    u32(zip, 0x04034b50);
    u16(zip, 20);
    u16(zip, 0x0800); // UTF-8 names
    u16(zip, 0);      // stored
    u32(zip, 0);
    u32(zip, crc);
    // Compressed and uncompressed size are equal because the data is stored as it is.
    u32(zip, quint32(data.size()));
    u32(zip, quint32(data.size()));
    u16(zip, quint16(n.size()));
    u16(zip, 0);
    zip.append(n).append(data);
    u32(directory, 0x02014b50);
    u16(directory, 20);
    u16(directory, 20);
    u16(directory, 0x0800);
    u16(directory, 0);
    u32(directory, 0);
    u32(directory, crc);
    u32(directory, quint32(data.size()));
    u32(directory, quint32(data.size()));
    u16(directory, quint16(n.size()));
    u16(directory, 0);
    u16(directory, 0);
    u16(directory, 0);
    u16(directory, 0);
    u32(directory, 0);
    u32(directory, offset);
    directory.append(n);
  }
  // Taken before the directory is appended, since the end record needs the place where the
  // directory begins. With the single member "a.txt" holding one byte this is 36, and the
  // directory is 46 + 5 = 51 bytes long.
  const quint32 dirOffset = quint32(zip.size());
  zip.append(directory);
  u32(zip, 0x06054b50);
  u16(zip, 0);
  u16(zip, 0);
  // The count appears twice: the entries on this disk and the entries in the whole archive, which
  // are the same for an archive in one piece.
  u16(zip, quint16(entries.size()));
  u16(zip, quint16(entries.size()));
  u32(zip, quint32(directory.size()));
  u32(zip, dirOffset);
  u16(zip, 0);
  QFile f(path);
  // QVERIFY leaves the function with a plain return, so this helper has to stay void.
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(zip);
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order of declaration. A
// slot added here runs without further registration.
class TestFormats : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void seriNumaralari_data();
  void seriNumaralari();
  void workbookRoundTrip_data();
  void workbookRoundTrip();
  void xlsUzunTabloSayfalaraBolunur();
  void xlsBuyukDosya();
  void xlsUzunMetinVeCokSayida();
  void xlsLibreOfficeIleOkunur();
  void xlsxOkuyucuElYapimiDosya();
  void hucreMetni_data();
  void hucreMetni();
  void metinBicimleri_data();
  void metinBicimleri();
  void yazilamayanYerHataVerir();
  void varOlanDosyaDegisir();
  void excelOlmayanDosyaOkunmaz();
  void csvOkunur_data();
  void csvOkunur();
};

void TestFormats::seriNumaralari_data() {
  QTest::addColumn<QDate>("tarih");
  QTest::addColumn<double>("seri");
  QTest::newRow("1900 ilk gun") << QDate(1900, 1, 1) << 1.0;
  // The step from 59 to 61 is intended: Excel counts a 29 February 1900 that did not exist as day
  // 60, so dates from 1 March 1900 on are one higher than a plain count of days.
  QTest::newRow("28 Subat 1900") << QDate(1900, 2, 28) << 59.0;
  QTest::newRow("1 Mart 1900") << QDate(1900, 3, 1) << 61.0;
  QTest::newRow("2024") << QDate(2024, 5, 10) << 45422.0;
  QTest::newRow("9999") << QDate(9999, 12, 31) << 2958465.0;
}

void TestFormats::seriNumaralari() {
  QFETCH(QDate, tarih);
  QFETCH(double, seri);
  // A missing serial turns into -1, which no data row expects, so it fails the comparison instead
  // of reading an empty optional.
  QCOMPARE(excelSerial(tarih).value_or(-1), seri);
  QCOMPARE(fromExcelSerial(seri).date(), tarih);
  // Day 1 is 1 January 1900, so the day before it has no serial and the result must be empty, not
  // 0.
  QVERIFY(!excelSerial(QDate(1899, 12, 31)));
  // The fraction is the part of the day that has passed: 0.75 of 24 hours is 18:00.
  QCOMPARE(fromExcelSerial(45422.75), QDateTime(QDate(2024, 5, 10), QTime(18, 0)));
  // With the second argument true, counting starts at 0 on 1 January 1904, the other date system
  // workbooks can use.
  QCOMPARE(fromExcelSerial(0, true).date(), QDate(1904, 1, 1));
}

void TestFormats::workbookRoundTrip_data() {
  QTest::addColumn<Kind>("kind");
  QTest::newRow("xls") << Kind::Xls;
  QTest::newRow("xlsx") << Kind::Xlsx;
}

// Written by our writers, read back through FreeXL (.xls) and our .xlsx
// reader: captions, Turkish text, numbers, dates and money survive, and the
// tables become sheets of their own names.
void TestFormats::workbookRoundTrip() {
  QFETCH(Kind, kind);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("liste.") + extension(kind));
  Table ikinci;
  // The colon and the slash are not allowed in sheet names. Each is replaced by an underscore,
  // which gives the name "Kasa_ Mayıs_2024" expected below.
  ikinci.title = QStringLiteral("Kasa: Mayıs/2024");
  ikinci.columns = {{QStringLiteral("Tutar"), ColumnKind::Money},
                    {QString::fromUtf16(u"Açıklama"), ColumnKind::Text},
                    {QStringLiteral("Not"), ColumnKind::Auto}};
  // Empty texts (not null values) in a text and an untyped column.
  ikinci.rows = {{qint64(99), QStringLiteral(""), QStringLiteral("")},
                 {12.345, QStringLiteral("son"), 7}};
  writeWorkbook({ornekTablo(), ikinci}, path, kind);

  const QList<Sheet> sheets = readWorkbook(path);
  // Checked before the sheets are indexed, as sheets[1] is valid only when both tables came back.
  QCOMPARE(sheets.size(), 2);
  QCOMPARE(sheets[0].name, QString::fromUtf16(u"Öğrenciler"));
  QCOMPARE(sheets[1].name, QString::fromUtf16(u"Kasa_ Mayıs_2024"));

  const Sheet &s = sheets[0];
  // Three table rows and the caption row. Table row n is therefore sheet row n + 1 in the checks
  // that follow.
  QCOMPARE(s.rowCount(), 4);
  QCOMPARE(s.cell(1, 1).toString(), QString::fromUtf16(u"Adı Soyadı"));
  QCOMPARE(s.cell(1, 6).toString(), QString::fromUtf16(u"Ücret"));
  QCOMPARE(s.cell(2, 1).toString(), QString::fromUtf16(u"Ayşe Öğüt"));
  QCOMPARE(s.cell(2, 2).toDouble(), 5.0);
  QCOMPARE(s.cell(2, 3).toDouble(), 1.12);
  // Comparing the variants and not toDate() also requires the type: a cell that came back as the
  // plain number 43544 would fail.
  QCOMPARE(s.cell(2, 4), QVariant(QDate(2019, 3, 20)));
  QCOMPARE(s.cell(2, 5).toDateTime(), QDateTime(QDate(2024, 5, 10), QTime(8, 30)));
  // 1250050 kuruş in the table is stored in the workbook as 12500.50, so the value read back is in
  // lira.
  QCOMPARE(s.cell(2, 6).toDouble(), 12500.50);
  QCOMPARE(s.cell(2, 7).toString(), QStringLiteral("ilk"));
  QCOMPARE(s.cell(3, 4), QVariant(QDate(1900, 3, 1)));
  // An empty cell has to come back as a null value, not as an empty text or a zero.
  QVERIFY(s.cell(3, 5).isNull());
  QCOMPARE(s.cell(3, 6).toDouble(), -0.05);
  QCOMPARE(s.cell(4, 1).toString(), kTurkce);
  QVERIFY(s.cell(4, 2).isNull());
  QCOMPARE(s.cell(4, 3).toString(), QStringLiteral("yok")); // text in a number column
  QCOMPARE(s.cell(4, 6).toDouble(), 0.0);
  QCOMPARE(s.cell(4, 7).toDouble(), 42.0);
  // In a money column an integer counts kuruş and a double counts lira: qint64(99) gives 0.99,
  // while 12.345 stays in lira and is rounded to two decimals, 12.35.
  QCOMPARE(sheets[1].cell(2, 1).toDouble(), 0.99);
  QCOMPARE(sheets[1].cell(3, 1).toDouble(), 12.35);
  // Accepts a null value as well as an empty text, because both turn into an empty string.
  QVERIFY(sheets[1].cell(2, 2).toString().isEmpty());
  QVERIFY(sheets[1].cell(2, 3).toString().isEmpty());
  QCOMPARE(sheets[1].cell(3, 2).toString(), QStringLiteral("son"));
  QCOMPARE(sheets[1].cell(3, 3).toDouble(), 7.0);
}

// 70,000 rows do not fit one sheet of 65,536: the rest continues on a second
// sheet that starts with the captions again.
void TestFormats::xlsUzunTabloSayfalaraBolunur() {
  Table t;
  t.title = QStringLiteral("Liste");
  t.columns = {{QStringLiteral("No"), ColumnKind::Number},
               {QStringLiteral("Ad"), ColumnKind::Text}};
  const int n = 70000;
  t.rows.reserve(n);
  // The first column holds the row's own number, so a row lost or doubled at the sheet break shows
  // up in the values checked below. The second column has just 100 different texts.
  for (int i = 1; i <= n; ++i)
    t.rows.append({i, QStringLiteral("ad%1").arg(i % 100)});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("uzun.xls"));
  writeTable(t, path, Kind::Xls);

  const QList<Sheet> sheets = readWorkbook(path);
  QCOMPARE(sheets.size(), 2);
  QCOMPARE(sheets[0].name, QStringLiteral("Liste"));
  // The continued sheet takes the title with a number in brackets, starting at 2.
  QCOMPARE(sheets[1].name, QStringLiteral("Liste (2)"));
  QCOMPARE(sheets[0].rowCount(), 65536);
  QCOMPARE(sheets[0].cell(1, 1).toString(), QStringLiteral("No"));
  // The captions use one of the 65,536 rows, which leaves 65,535 for data, so the last row of the
  // sheet holds number 65535. Its text is ad35, since 65535 % 100 is 35.
  QCOMPARE(sheets[0].cell(65536, 1).toDouble(), 65535.0);
  QCOMPARE(sheets[0].cell(65536, 2).toString(), QStringLiteral("ad35"));
  // 70,000 - 65,535 leaves 4,465 rows, and with the repeated captions the second sheet has 4,466.
  QCOMPARE(sheets[1].rowCount(), 1 + n - 65535);
  QCOMPARE(sheets[1].cell(1, 2).toString(), QStringLiteral("Ad"));
  QCOMPARE(sheets[1].cell(2, 1).toDouble(), 65536.0);
  QCOMPARE(sheets[1].cell(sheets[1].rowCount(), 1).toDouble(), double(n));
}

// A workbook over 7 MB needs more FAT sectors than the header can list; the
// rest are chained through extra sectors.
void TestFormats::xlsBuyukDosya() {
  // The header lists 109 FAT sectors, each covering 128 sectors of 512 bytes, so it reaches
  // 7,143,424 bytes. 2,100 texts of about 2,000 letters at two bytes each make some 8.4 MB. The
  // number at the start keeps the texts different, so sharing equal strings cannot shrink the
  // file.
  Table t;
  t.columns = {{QStringLiteral("Metin"), ColumnKind::Text}};
  const int n = 2100;
  for (int i = 0; i < n; ++i)
    t.rows.append({QString(QStringLiteral("%1:").arg(i) + QString(2000, QChar(u'ş')))});
  const QByteArray bytes = xlsBytes({t});
  // The number at byte 72 of the header counts the extra sectors that carry on the FAT list. At
  // zero the file would be too small to test the chain, so this guards the size chosen above.
  QVERIFY2(qFromLittleEndian<quint32>(bytes.constData() + 72) > 0,
           "the file has extra FAT chain sectors");

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("buyuk.xls"));
  writeTable(t, path, Kind::Xls);
  const Sheet s = readFirstSheet(path);
  QCOMPARE(s.rowCount(), n + 1);
  // The first and the last text lie at opposite ends of the data, so the last one is reached only
  // when the whole chain can be followed.
  QCOMPARE(s.cell(2, 1).toString(), t.rows.first().first().toString());
  QCOMPARE(s.cell(n + 1, 1).toString(), t.rows.last().first().toString());
}

// Strings that do not fit the rest of a record continue in the next one, and
// a string split between two records keeps every character. (FreeXL reads a
// string over two records at most; longer ones are checked with LibreOffice
// below.)
void TestFormats::xlsUzunMetinVeCokSayida() {
  // A record holds at most 8,224 bytes. The long text has 6,003 letters, about 12,000 bytes at two
  // bytes each, so it needs a second record but no third. Its plain ending "son" shows a lost
  // tail. The 3,000 shorter texts add well over 100 KB and so meet many record ends at different
  // places within a string.
  Table t;
  t.columns = {{QStringLiteral("A"), ColumnKind::Text}};
  const QString uzun = QString(6000, QChar(u'ğ')) + QStringLiteral("son");
  t.rows.append({uzun});
  for (int i = 0; i < 3000; ++i)
    t.rows.append({QString(QStringLiteral("satır %1 ").arg(i) + kTurkce)});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("metin.xls"));
  writeTable(t, path, Kind::Xls);
  const Sheet s = readFirstSheet(path);
  // One caption row, the long text and 3,000 short ones. The short texts therefore start at sheet
  // row 3.
  QCOMPARE(s.rowCount(), 3002);
  QCOMPARE(s.cell(2, 1).toString(), uzun);
  for (int i = 0; i < 3000; ++i)
    QCOMPARE(s.cell(3 + i, 1).toString(), QStringLiteral("satır %1 ").arg(i) + kTurkce);
}

// An independent reader: LibreOffice converts the .xls to CSV. Runs only
// where LibreOffice is installed.
void TestFormats::xlsLibreOfficeIleOkunur() {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
  if (office.isEmpty())
    QSKIP("LibreOffice is not installed");
  // Writer alone cannot load a spreadsheet: the check needs Calc.
  const QDir program = QFileInfo(QFileInfo(office).canonicalFilePath()).dir();
  // The command found on the path may be a link, so the library is looked for beside the file the
  // link leads to.
  if (!program.exists(QStringLiteral("libsclo.so")))
    QSKIP("LibreOffice Calc is not installed");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("liste.xls"));
  Table t = ornekTablo();
  // A string over several records, and one beyond a cell's limit.
  const QString uzun = QString(12000, QChar(u'ğ')) + QStringLiteral("son");
  // 12,003 letters at two bytes each are about 24,000 bytes, more than two records can hold. The
  // last cell has 40,000 characters, over the 32,767 a cell may contain. The cells between them
  // stay null so that the two texts are the first and the last field of the line.
  t.rows.append({uzun, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                 QString(40000, QLatin1Char('x'))});
  writeTable(t, path, Kind::Xls);
  QProcess p;
  p.setWorkingDirectory(dir.path());
  // The separate profile inside the temporary directory keeps the conversion apart from the user's
  // settings and from a LibreOffice that is already running.
  p.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath("lo"),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true"),
                   path, QStringLiteral("--outdir"), dir.path()});
  // This tells only that the process ended within two minutes. A conversion that produced no file
  // shows up below, where the missing CSV gives no lines instead of five.
  QVERIFY(p.waitForFinished(120000));
  const QStringList lines = QString::fromUtf8(readAll(dir.filePath(QStringLiteral("liste.csv"))))
                                .split(QStringLiteral("\n"), Qt::SkipEmptyParts);
  // The captions, the three sample rows and the row added above. The empty piece after the last
  // line break is already dropped by the split.
  QCOMPARE(lines.size(), 5);
  QVERIFY2(lines[0].startsWith(QString::fromUtf16(u"Adı Soyadı;Yaş;Boy;")), qPrintable(lines[0]));
  // The expected text stops after the 1 of 1.12, so the check does not depend on which decimal
  // sign the conversion writes.
  QVERIFY2(lines[1].startsWith(QString::fromUtf16(u"Ayşe Öğüt;5;1")), qPrintable(lines[1]));
  QVERIFY2(lines[1].contains(QStringLiteral("20.03.2019")), qPrintable(lines[1]));
  QVERIFY2(lines[1].contains(QStringLiteral("TL")), qPrintable(lines[1]));
  QVERIFY2(lines[3].startsWith(kTurkce + QLatin1Char(';')), qPrintable(lines[3]));
  // Splitting at each semicolon is enough here because the texts of this row contain neither
  // semicolons nor quotes.
  const QStringList son = lines[4].split(QLatin1Char(';'));
  QCOMPARE(son.first(), uzun);
  // The writer cuts a text that is too long to 32,767 characters and does not reject the table.
  QCOMPARE(son.last(), QString(32767, QLatin1Char('x')));
}

// The .xlsx reader on a workbook as other programs write it: inline strings,
// rich-text shared strings with phonetic runs, escaped characters, a custom
// date format, booleans, formulas with cached text, cells without addresses,
// the sheet found through the relationships and not by its file name.
void TestFormats::xlsxOkuyucuElYapimiDosya() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("el.xlsx"));
  // The sheet's target is an absolute path inside the archive, while the targets of the strings
  // and styles are relative to xl/, so both forms must resolve. The content type list is empty,
  // which means the reader has to manage without it.
  writeZip(
      path,
      {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
       {QStringLiteral("_rels/.rels"),
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)"},
       {QStringLiteral("xl/workbook.xml"),
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Öğrenci Listesi" sheetId="1" r:id="rId7"/></sheets></workbook>)"},
       {QStringLiteral("xl/_rels/workbook.xml.rels"),
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/veri.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)"},
       {QStringLiteral("xl/sharedStrings.xml"),
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>Adı</t></si>
<si><r><rPr><b/></rPr><t xml:space="preserve">Ayşe </t></r><r><t>Yılmaz</t></r><rPh sb="0" eb="1"><t>X</t></rPh></si>
<si><t>A_x000D_B</t></si>
</sst>)"},
       {QStringLiteral("xl/styles.xml"),
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy;@"/><numFmt numFmtId="165" formatCode="#,##0.00\ &quot;TL&quot;"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="22"/></cellXfs>
</styleSheet>)"},
       {QStringLiteral("xl/worksheets/veri.xml"),
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="inlineStr"><is><t>Doğum</t></is></c></row>
<row r="3"><c r="A3" t="s"><v>1</v></c><c r="B3"><v>10000000146</v></c><c r="C3" s="1"><v>43544</v></c><c s="2"><v>1250.5</v></c><c t="b"><v>1</v></c><c r="F3" t="str"><f>A1</f><v>Adı</v></c><c r="G3" s="3"><v>45422.5</v></c></row>
<row><c t="s"><v>2</v></c><c r="AA4"><v>-3.25</v></c></row>
</sheetData></worksheet>)"}});

  const QList<Sheet> sheets = readWorkbook(path);
  QCOMPARE(sheets.size(), 1);
  const Sheet &s = sheets[0];
  QCOMPARE(s.name, QString::fromUtf16(u"Öğrenci Listesi"));
  // Row 2 is absent from the file but still counts. The last row has no number and follows row 3,
  // which makes it row 4.
  QCOMPARE(s.rowCount(), 4);
  QCOMPARE(s.cell(1, 1).toString(), QString::fromUtf16(u"Adı"));
  QVERIFY(s.cell(1, 2).isNull());
  QCOMPARE(s.cell(1, 3).toString(), QString::fromUtf16(u"Doğum"));
  QVERIFY(s.cell(2, 1).isNull());
  // The text of both runs is joined with the space kept, and the X of the phonetic run must not
  // appear in it.
  QCOMPARE(s.cell(3, 1).toString(), QString::fromUtf16(u"Ayşe Yılmaz"));
  // Asks for the text form, where an 11-digit number must show its digits and no exponent.
  QCOMPARE(s.text(3, 2), QStringLiteral("10000000146"));
  // Style 1 is the second entry of cellXfs, which leads to the custom format 164. The entry in
  // cellStyleXfs belongs to another list; if it were counted too, the index would shift and this
  // cell would stay a number.
  QCOMPARE(s.cell(3, 3), QVariant(QDate(2019, 3, 20)));
  // The cell has no address and follows C3, so it is D3; the boolean after it is E3 in the same
  // way.
  QCOMPARE(s.cell(3, 4).toDouble(), 1250.5); // money is not a date
  QCOMPARE(s.cell(3, 5), QVariant(true));
  QCOMPARE(s.cell(3, 6).toString(), QString::fromUtf16(u"Adı"));
  // Format 22 is built in and has no entry in numFmts, yet it must be recognised as date and time.
  // The half day in 45422.5 is 12:00.
  QCOMPARE(s.cell(3, 7).toDateTime(), QDateTime(QDate(2024, 5, 10), QTime(12, 0)));
  // The escape _x000D_ stands for the character with the hexadecimal code 0D, a carriage return.
  QCOMPARE(s.cell(4, 1).toString(), QStringLiteral("A\rB"));
  // Column letters count in base 26 with A as 1, so AA is 1 * 26 + 1 = 27.
  QCOMPARE(s.cell(4, 27).toDouble(), -3.25);
}

void TestFormats::hucreMetni_data() {
  QTest::addColumn<QVariant>("deger");
  QTest::addColumn<QString>("metin");
  // The usual six significant digits would turn this number into 1e+10, so it needs a conversion
  // that keeps whole numbers in full.
  QTest::newRow("kimlik no") << QVariant(10000000146.0) << "10000000146";
  QTest::newRow("tam sayi") << QVariant(1.0) << "1";
  QTest::newRow("ondalik") << QVariant(12.5) << "12,5";
  QTest::newRow("tarih") << QVariant(QDate(2019, 3, 20)) << "20.03.2019";
  // A boolean becomes a digit, not the word "false".
  QTest::newRow("mantiksal") << QVariant(false) << "0";
  QTest::newRow("bos") << QVariant() << "";
}

void TestFormats::hucreMetni() {
  QFETCH(QVariant, deger);
  QFETCH(QString, metin);
  QCOMPARE(Sheet::cellText(deger), metin);
}

void TestFormats::metinBicimleri_data() {
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<QByteArray>("beklenen");
  // The literal is broken after the escape because e is a hexadecimal digit and would otherwise be
  // read as part of it.
  const QByteArray ayse = "Ay\xC5\x9F"
                          "e";
  // A line break inside a value becomes a space, which keeps one line per row; bars and quotes are
  // written as they stand. The missing date leaves nothing between its two bars.
  QTest::newRow("txt") << Kind::Txt
                       << "Ad|Tutar|Tarih|Adet\r\n" + ayse +
                              "|a b|1.250,50 TL|20.03.2019|3\r\n"
                              "\"x\";<y>&|-0,05 TL||2,5\r\n";
  // The file starts with the UTF-8 mark. The first value is quoted for its line break, which stays
  // a bare \n while rows end in \r\n. The value holding quotes and a semicolon is quoted too, and
  // its inner quotes are doubled.
  QTest::newRow("csv") << Kind::Csv
                       << "\xEF\xBB\xBF"
                          "Ad;Tutar;Tarih;Adet\r\n\"" +
                              ayse +
                              "|a\nb\";1.250,50 TL;20.03.2019;3\r\n"
                              "\"\"\"x\"\";<y>&\";-0,05 TL;;2,5\r\n";
  // Money and number cells are aligned to the right, their captions are not. A line break inside a
  // value becomes a br tag, and the missing date still gets its empty cell so that the columns
  // stay in line.
  QTest::newRow("html") << Kind::Html
                        << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                           "<title>Kasa</title>\n</head>\n<body>\n"
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                           "<tr><th>Ad</th><th>Tutar</th><th>Tarih</th><th>Adet</th></tr>\n"
                           "<tr><td>" +
                               ayse +
                               "|a<br>b</td><td align=\"right\">1.250,50 TL</td>"
                               "<td>20.03.2019</td><td align=\"right\">3</td></tr>\n"
                               "<tr><td>&quot;x&quot;;&lt;y&gt;&amp;</td>"
                               "<td align=\"right\">-0,05 TL</td>"
                               "<td></td><td align=\"right\">2,5</td></tr>\n"
                               "</table>\n</body>\n</html>\n";
  // Values here are meant for programs: a decimal point, no thousands separator or currency, and
  // dates as year-month-day. The untyped column has no type attribute, and a null value becomes an
  // empty cell element so that the position of the later cells holds.
  QTest::newRow("xml") << Kind::Xml
                       << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<table title=\"Kasa\">\n"
                          "  <columns>\n"
                          "    <column caption=\"Ad\"/>\n"
                          "    <column caption=\"Tutar\" type=\"money\"/>\n"
                          "    <column caption=\"Tarih\" type=\"date\"/>\n"
                          "    <column caption=\"Adet\" type=\"number\"/>\n"
                          "  </columns>\n"
                          "  <rows>\n"
                          "    <row>\n"
                          "      <cell>" +
                              ayse +
                              "|a\nb</cell>\n"
                              "      <cell>1250.50</cell>\n"
                              "      <cell>2019-03-20</cell>\n"
                              "      <cell>3</cell>\n"
                              "    </row>\n"
                              "    <row>\n"
                              "      <cell>&quot;x&quot;;&lt;y&gt;&amp;</cell>\n"
                              "      <cell>-0.05</cell>\n"
                              "      <cell/>\n"
                              "      <cell>2.5</cell>\n"
                              "    </row>\n"
                              "  </rows>\n"
                              "</table>\n";
}

// The text formats, byte for byte: "|" between values and one line per row in
// text; quoting in CSV; escaping in HTML and XML; money, dates and decimals as
// the screens show them (plain in XML).
void TestFormats::metinBicimleri() {
  QFETCH(Kind, kind);
  QFETCH(QByteArray, beklenen);
  Table t;
  t.title = QStringLiteral("Kasa");
  t.columns = {{QStringLiteral("Ad")},
               {QStringLiteral("Tutar"), ColumnKind::Money},
               {QStringLiteral("Tarih"), ColumnKind::Date},
               {QStringLiteral("Adet"), ColumnKind::Number}};
  // The values are chosen to need escaping: a bar and a line break in the first text, quotes, a
  // semicolon, angle brackets and an ampersand in the second. 125050 kuruş is shown as 1.250,50
  // TL, and -5 checks that the sign survives an amount below one lira.
  t.rows = {{QString::fromUtf16(u"Ayşe|a\nb"), qint64(125050), QDate(2019, 3, 20), 3},
            {QStringLiteral("\"x\";<y>&"), qint64(-5), QVariant(), 2.5}};
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("liste.") + extension(kind));
  writeTable(t, path, kind);
  QCOMPARE(readAll(path), beklenen);
}

// A file that cannot be written: the system's message names it, and nothing
// is left behind.
void TestFormats::yazilamayanYerHataVerir() {
  QTemporaryDir dir;
  // A plain file that stands where the second path needs a directory.
  QFile engel(dir.filePath(QStringLiteral("dosya")));
  QVERIFY(engel.open(QIODevice::WriteOnly));
  engel.close();
  // Two ways to fail: the parent directory does not exist, or the parent is a file.
  for (const QString &yer : {dir.filePath(QStringLiteral("olmayan/liste")),
                             dir.filePath(QStringLiteral("dosya/liste"))}) {
    for (Kind kind : {Kind::Xls, Kind::Xlsx, Kind::Txt, Kind::Html, Kind::Xml}) {
      const QString path = yer + QLatin1Char('.') + extension(kind);
      try {
        writeTable(ornekTablo(), path, kind);
        // Reached only when the writer reported nothing, which is itself the failure.
        QFAIL(qPrintable(QStringLiteral("no error for ") + path));
      } catch (const Error &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
      }
    }
  }
  // Just the blocking file may be there: the writer must not create the missing directory or leave
  // a partial file.
  QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
           QStringList{QStringLiteral("dosya")});
}

// An existing file is replaced; a write that fails leaves it as it was and
// leaves no temporary file.
void TestFormats::varOlanDosyaDegisir() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("liste.txt"));
  {
    // The block closes the file before the writer replaces it, which also brings the old content
    // to disk.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("eski");
  }
  writeTable(ornekTablo(), path, Kind::Txt);
  QVERIFY(readAll(path).startsWith(QString::fromUtf16(u"Adı Soyadı|").toUtf8()));

  const QString xls = dir.filePath(QStringLiteral("genis.xls"));
  writeTable(ornekTablo(), xls, Kind::Xls);
  const QByteArray once = readAll(xls);
  // An .xls sheet has at most 256 columns, so 300 make the writer fail although the path itself is
  // writable.
  Table genis;
  for (int i = 0; i < 300; ++i)
    genis.columns.append({QString::number(i)});
  QVERIFY_THROWS_EXCEPTION(Error, writeTable(genis, xls, Kind::Xls));
  // The bytes from before the failed write must be unchanged, so the old file may not be truncated
  // before the new content is complete.
  QCOMPARE(readAll(xls), once);
  // The two files are liste.txt and genis.xls; a third would be something the failed write left
  // behind.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestFormats::excelOlmayanDosyaOkunmaz() {
  QTemporaryDir dir;
  const QString metin = dir.filePath(QStringLiteral("metin.xls"));
  {
    QFile f(metin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Ad;Soyad\r\n");
  }
  const QString bosZip = dir.filePath(QStringLiteral("bos.xlsx"));
  writeZip(bosZip, {{QStringLiteral("a.txt"), "a"}});
  // Three cases: plain text under an .xls name, a valid ZIP archive without a workbook in it, and
  // a path where no file exists. Each must end in an Error and not in an empty list of sheets.
  for (const QString &path : {metin, bosZip, dir.filePath(QStringLiteral("yok.xls"))})
    QVERIFY_THROWS_EXCEPTION(Error, readWorkbook(path));
}

void TestFormats::csvOkunur_data() {
  QTest::addColumn<QByteArray>("icerik");
  QTest::addColumn<QList<QStringList>>("satirlar");
  // In this code page ş and ı are the single bytes FE and FD, which cannot occur in UTF-8, so the
  // content itself shows that it needs the other decoding.
  const QByteArray turkce = QStringEncoder("windows-1254").encode(QStringLiteral("Işıl;Çağ\r\n"));
  QTest::newRow("noktalı virgül, BOM") << QByteArray("\xEF\xBB\xBF"
                                                     "Ad\xC4\xB1;Soyad\xC4\xB1\r\n")
                                       << QList<QStringList>{{"Adı", "Soyadı"}};
  QTest::newRow("windows-1254") << turkce << QList<QStringList>{{"Işıl", "Çağ"}};
  // UTF-8 without a mark and with commas as separators. The quoted address holds a comma, doubled
  // quotes and a line break, and still has to be one cell in row 2.
  QTest::newRow("virgül ve tırnak")
      << QByteArray("ad,adres\n\"Ali\",\"Atat\xC3\xBCrk Cad. 5, \"\"Mavi\"\" Apt.\nIzmir\"\n")
      << QList<QStringList>{{"ad", "adres"}, {"Ali", "Atatürk Cad. 5, \"Mavi\" Apt.\nIzmir"}};
  // The blank line in the middle stays as row 2, so the third line remains row 3. The blank lines
  // at the end are not counted, which gives three rows.
  QTest::newRow("boş satır yerinde kalır")
      << QByteArray("a;b\n\nc;;d\n\n\n") << QList<QStringList>{{"a", "b"}, {}, {"c", "", "d"}};
  // The tabs separate the cells here, and the semicolon remains part of the second value.
  QTest::newRow("sekme") << QByteArray("a\tb;c\tx\n") << QList<QStringList>{{"a", "b;c", "x"}};
}

// Comma-separated files as spreadsheet programs save them: the row numbers
// follow the lines, empty cells are empty, quotes hold separators, quotes and
// line breaks; UTF-8 with or without its mark, else the Turkish code page.
void TestFormats::csvOkunur() {
  QFETCH(QByteArray, icerik);
  QFETCH(QList<QStringList>, satirlar);
  QTemporaryDir dir;
  const QString yol = dir.filePath(QStringLiteral("liste.csv"));
  QFile f(yol);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(icerik);
  // Closing writes out the buffered bytes; the reader opens the file by its path and could
  // otherwise find it empty.
  f.close();
  const Sheet s = readFirstSheet(yol);
  // The loop below compares only the expected cells, and an empty expected row has none, so the
  // row count is what checks the blank lines.
  QCOMPARE(s.rowCount(), satirlar.size());
  for (int r = 0; r < satirlar.size(); ++r)
    for (int c = 0; c < satirlar.at(r).size(); ++c)
      QCOMPARE(s.text(r + 1, c + 1), satirlar.at(r).at(c));
}

// Runs the tests without creating an application object, so a test that needs an event loop would
// require another main macro. The .moc file is included because the class with Q_OBJECT is defined
// in a source file and not in a header.
QTEST_APPLESS_MAIN(TestFormats)
#include "tst_formats.moc"
