/*
 * Runs the report module against a stub student card, a test database and a temporary program
 * folder, and checks what reaches the user: PDF text, variable values, warnings and spreadsheet
 * cells. The pieces meet through process-wide state, namely the registered open card, the session,
 * the current folder and the message script, so the fixtures set these up and the tests cannot run
 * in parallel within one process. Template bands draw their rows from the database or from the
 * card, and variables such as veliadi are answered by the module from the card's current student.
 * The spreadsheet test uses the report engine alone, with rows held in memory.
 */
#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/ogrencikarti.h"
#include "formats/reader.h"
#include "reporting/dmodulrapor.h"
#include "reporting/engine/export.h"
#include "tests/support/testdatabase.h"
#include "ui/msg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A student card with the pages the report module reads: one student shown,
// her mother and father, one contract and its two notes.
class KartStub : public kres::OgrenciKarti {
public:
  // Values are matched to the columns by position, so their order must follow the column lists of
  // the datasets declared below. The transaction is kept by reference and has to outlive the card.
  explicit KartStub(fb::Transaction &tr) : m_tr(tr) {
    ogrenciRows.appendRow({1, QStringLiteral("Ali"), QStringLiteral("Erkek"), 0});
    ogrenciRows.appendRow({2, QStringLiteral("Elif"), QStringLiteral("Kız"), 1});
    // Rows count from zero, so this selects Elif. Her VELIANNEMI is 1, which makes the mother the
    // guardian; Ali's 0 makes it the father.
    ogrenciRows.setCurrentRow(1);
    anne.appendRow({QStringLiteral("11111111110"), QStringLiteral("Ayşe Yılmaz"),
                    QStringLiteral("Çiçek Sok. 3")});
    baba.appendRow({QStringLiteral("22222222220"), QStringLiteral("Mehmet Yılmaz"),
                    QStringLiteral("Gül Cad. 8")});
    sozlesme.appendRow({2500.0, 1250.5});
    // The two notes add up to the contract total: 1250.5 + 1249.5 = 2500. Changing one amount also
    // changes the expected balances and the amounts in words.
    senetler.appendRow({1250.5, 250.0});
    senetler.appendRow({1249.5, 0.0});
    // The card registers itself as the open one, which is how the module finds it. There is a
    // single slot, so a second card would replace this one.
    kres::acikOgrenciKartiRef() = this;
  }
  // Clearing the slot keeps later tests from reaching a destroyed card.
  ~KartStub() override { kres::acikOgrenciKartiRef() = nullptr; }

  fb::AbstractDataset &ogrenci() override { return ogrenciRows; }
  // Stays 2 even when a test moves the current row to the other student.
  qint64 ogrenciId() const override { return 2; }
  bool yeniKayit() const override { return false; }
  fb::AbstractDataset &egitim() override { return egitimRows; }
  QString sinifAdi() const override { return QStringLiteral("Papatya"); }
  // The pointers refer to members of the stub and are valid only while it lives. Any other table
  // name gives null, which callers have to handle.
  fb::AbstractDataset *sayfaVerisi(const QString &tablo) override {
    if (tablo == QLatin1String("ANNEBILGISI"))
      return &anne;
    if (tablo == QLatin1String("BABABILGISI"))
      return &baba;
    if (tablo == QLatin1String("SOZLESME"))
      return &sozlesme;
    if (tablo == QLatin1String("SENETLER"))
      return &senetler;
    return nullptr;
  }
  fb::Transaction &transaction() override { return m_tr; }
  QWidget *pencere() override { return nullptr; }

  fb::MemoryDataset ogrenciRows{{"ID", "ADI", "CINSIYETI", "VELIANNEMI"}};
  fb::MemoryDataset egitimRows{{"SINIFI"}};
  fb::MemoryDataset anne{{"TCKIMLIKNO", "ADISOYADI", "EVADRESI"}};
  fb::MemoryDataset baba{{"TCKIMLIKNO", "ADISOYADI", "EVADRESI"}};
  fb::MemoryDataset sozlesme{{"TOPLAMTUTAR", "KALANTUTAR"}};
  fb::MemoryDataset senetler{{"VADEMIKTARI", "ODEMEMIKTARI"}};

private:
  fb::Transaction &m_tr;
};

// Combines the sources a report can draw on: an institution field, a session value, a guardian
// variable, database rows and the card's notes. The detail band makes senetyaziyla depend on the
// row being printed.
const char *const kOrnekSablon = R"(<?xml version="1.0" encoding="UTF-8"?>
<YuvaReport version="1" title="Deneme">
 <Page name="Page1">
  <Band type="ReportTitle" name="Baslik" height="20">
   <Text name="Kurum" left="0" top="0" width="190" height="8"><Content>[kurum."RESMIKURUMADI"]</Content></Text>
   <Text name="Kullanici" left="0" top="10" width="190" height="8"><Content>Hazırlayan: [kullanici] / [veliadi]</Content></Text>
  </Band>
  <Band type="MasterData" name="Liste" height="8" dataSet="rpTmp">
   <Text name="Adi" left="0" top="0" width="190" height="8"><Content>Öğrenci: [rpTmp."ADI"]</Content></Text>
  </Band>
  <Band type="DetailData" name="Senet" height="8" dataSet="rpSenetler">
   <Text name="Yazi" left="0" top="0" width="190" height="8"><Content>Senet: [senetyaziyla]</Content></Text>
  </Band>
 </Page>
</YuvaReport>
)";

// The QVERIFY ends only this helper, so a failed open is recorded while the calling test
// continues.
void yaz(const QString &path, const QByteArray &data) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// The program folder of the test: taslak/ with the sample template.
struct ProgramFolder {
  QTemporaryDir dir;
  QTemporaryDir elsewhere; // where a file dialog may have left the current folder
  // Member initialisers run before the constructor body, so this holds the folder that was current
  // before the fixture changed it.
  QString oldCurrent = QDir::currentPath();

  ProgramFolder() {
    QDir(dir.path()).mkdir(QStringLiteral("taslak"));
    // Starts from a fresh session so that nothing set by an earlier test carries over.
    kres::session() = kres::Session{};
    kres::session().userName = QStringLiteral("MERVE");
    kres::session().startupFolder = dir.path();
    QDir::setCurrent(dir.path());
  }
  // The body of the destructor runs before the members are destroyed, so the process has left the
  // temporary folders by the time they are removed; some systems refuse to delete a current
  // folder.
  ~ProgramFolder() { QDir::setCurrent(oldCurrent); }
  QString taslak(const QString &name) const { return dir.path() + "/taslak/" + name; }
};

// Needs the pdftotext program on the path; the last argument sends the text to standard output. If
// it cannot start or takes longer than a minute the result is empty, and the failure appears in
// the caller's text checks.
QString pdfText(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestDmodulRapor : public QObject {
  Q_OBJECT
private slots:
  // Runs once before all tests, whereas init and cleanup below enclose each test and each data
  // row, so recorded messages do not pass from one to the next.
  void initTestCase() { kres::reports::install(); }
  void init() { ui::msg::script(); }
  void cleanup() { ui::msg::endScript(); }

  void runsTemplateOverModuleDatasets();
  void variables_data();
  void variables();
  void missingTemplateWarnsWithFileName();
  void designRestoresStartupFolderOnlyForPreRegistrationForm();
  void spreadsheetExportReadsBack_data();
  void spreadsheetExportReadsBack();
};

void TestDmodulRapor::runsTemplateOverModuleDatasets() {
  TestDatabase db;
  db.execute(
      "insert into KURUM (ID, SUBENO, RESMIKURUMADI) values (1, '1', 'Minik Adımlar Anaokulu')");
  db.execute(
      "insert into OGRENCI (ADI, SOYADI, SUBENO, KAYITTURU) values ('Zeynep', 'Ak', '1', 1)");
  db.execute("insert into OGRENCI (ADI, SOYADI, SUBENO, KAYITTURU) values ('Can', 'Er', '1', 1)");
  TdModulKres dm;
  QString hata;
  QVERIFY2(dm.Baglan(db.location(), {}, {}, &hata), qPrintable(hata));
  dm.tblKurum->open();
  dm.tmpTbl->open();
  // Declared after dm, so the card is destroyed before the transaction it refers to.
  KartStub kart(dm.tr);

  ProgramFolder folder;
  yaz(folder.taslak("ornek.fr3"), kOrnekSablon);
  // A file dialog moved the current folder; the run restores the start-up one.
  QDir::setCurrent(folder.elsewhere.path());

  const QString pdf = folder.elsewhere.path() + "/ornek.pdf";
  {
    TdmodulRapor modul;
    QCOMPARE(TdmodulRapor::instance(), &modul);
    QVERIFY(modul.yukle(QStringLiteral("ornek.fr3"), true));
    QVERIFY(modul.frxReport.exportPdf(pdf));
  }
  QCOMPARE(TdmodulRapor::instance(), nullptr);
  // The temporary path may lead through a symbolic link while the current folder is reported
  // resolved, so the expected side is resolved too.
  QCOMPARE(QDir::currentPath(), QDir(folder.dir.path()).canonicalPath());
  QVERIFY(ui::msg::shown().isEmpty());

  const QString text = pdfText(pdf);
  QVERIFY2(text.contains(QStringLiteral("Minik Adımlar Anaokulu")), qPrintable(text));
  // The guardian is the mother because the card shows Elif, whose VELIANNEMI is 1.
  QVERIFY(text.contains(QStringLiteral("Hazırlayan: MERVE / Ayşe Yılmaz")));
  QVERIFY(text.contains(QStringLiteral("Öğrenci: Zeynep")));
  QVERIFY(text.contains(QStringLiteral("Öğrenci: Can")));
  // The note's words follow the note the band prints.
  QVERIFY(text.contains(QStringLiteral("Senet: BİNİKİYÜZELLİ TL , ELLİ KR")));
  // The second note's 1249.5 is split into 1249 for the TL part and 0.5 * 100 = 50 for the KR
  // part.
  QVERIFY(text.contains(QStringLiteral("Senet: BİNİKİYÜZKIRKDOKUZ TL , ELLİ KR")));
}

// The row number picks the student and with it the guardian, while the gender is written into that
// student's row before the variable is asked for. An invalid QVariant as expected value means that
// the name is known but has no value.
void TestDmodulRapor::variables_data() {
  QTest::addColumn<int>("ogrenciSatiri");
  QTest::addColumn<QString>("cinsiyet");
  QTest::addColumn<QString>("ad");
  QTest::addColumn<QVariant>("beklenen");

  const QVariant kalan(2250.0); // 2500 due, 250 paid
  QTest::newRow("senetborc") << 1 << "Kız"
                             << "senetborc" << kalan;
  QTest::newRow("senetalacak") << 1 << "Kız"
                               << "senetalacak" << kalan;
  QTest::newRow("senetkalan") << 1 << "Kız"
                              << "senetkalan" << kalan;
  QTest::newRow("toplamsayfa") << 1 << "Kız"
                               << "toplamsayfa" << QVariant(2);
  // A whole amount such as 2500 has no KR part. The trailing blank belongs to the value, since the
  // strings are compared untrimmed.
  QTest::newRow("sozlesmeyaziyla")
      << 1 << "Kız"
      << "sozlesmeyaziyla" << QVariant(QStringLiteral("İKİBİNBEŞYÜZ TL "));
  QTest::newRow("toplamyaziyla") << 1 << "Kız"
                                 << "toplamyaziyla"
                                 << QVariant(QStringLiteral("BİNİKİYÜZELLİ TL , ELLİ KR "));
  QTest::newRow("veli anne") << 1 << "Kız"
                             << "velitckimlikno" << QVariant("11111111110");
  // Row 0 has VELIANNEMI 0, so name and address come from the father's page.
  QTest::newRow("veli baba") << 0 << "Erkek"
                             << "veliadi" << QVariant("Mehmet Yılmaz");
  QTest::newRow("veli adresi") << 0 << "Erkek"
                               << "veliadres" << QVariant("Gül Cad. 8");
  QTest::newRow("oğlum") << 0 << "Erkek"
                         << "cinsiyet" << QVariant("oğlum");
  QTest::newRow("kızım") << 1 << "Kız"
                         << "cinsiyet" << QVariant("kızım");
  // An empty gender gives a valid but empty string, while the unknown gender in the next row gives
  // an invalid value; variables() tells the two apart.
  QTest::newRow("boş") << 1 << ""
                       << "cinsiyet" << QVariant(QString());
  QTest::newRow("başka") << 1 << "Belirsiz"
                         << "cinsiyet" << QVariant();
  QTest::newRow("sinifadi") << 1 << "Kız"
                            << "sinifadi" << QVariant("Papatya");
  QTest::newRow("kullanici") << 1 << "Kız"
                             << "kullanici" << QVariant("MERVE");
  QTest::newRow("donem") << 1 << "Kız"
                         << "donem" << QVariant("2024-2025");
  QTest::newRow("sözleşme ekranı kapalı") << 1 << "Kız"
                                          << "baslamatar" << QVariant();
}

void TestDmodulRapor::variables() {
  QFETCH(int, ogrenciSatiri);
  QFETCH(QString, cinsiyet);
  QFETCH(QString, ad);
  QFETCH(QVariant, beklenen);

  ProgramFolder folder;
  kres::reports::setTermText(QStringLiteral("2024-2025"));
  // This connection is never opened: the transaction only satisfies the stub's constructor, and
  // the rows come from memory.
  fb::Connection yok;
  fb::Transaction tr(yok);
  KartStub kart(tr);
  kart.ogrenciRows.setCurrentRow(ogrenciSatiri);
  // The value goes into the current row, so the row has to be selected first; post() then
  // completes the edit.
  kart.ogrenciRows.setValue(QStringLiteral("CINSIYETI"), cinsiyet);
  kart.ogrenciRows.post();

  TdmodulRapor modul;
  const std::optional<QVariant> v = modul.degisken(ad);
  // An empty optional would mean that the module does not serve the name at all, which differs
  // from serving it without a value.
  QVERIFY(v.has_value());
  // Validity is compared first because an invalid value and an empty string both turn into empty
  // text.
  QCOMPARE(v->isValid(), beklenen.isValid());
  // Comparing as text lets a number match whatever numeric type the module returns.
  if (beklenen.isValid())
    QCOMPARE(v->toString(), beklenen.toString());
  // Names the module does not serve are left to the template.
  QVERIFY(!modul.degisken(QStringLiteral("kurumadi")).has_value());
}

void TestDmodulRapor::missingTemplateWarnsWithFileName() {
  ProgramFolder folder;
  for (const auto kip : {TdmodulRapor::Kip::Onizleme, TdmodulRapor::Kip::Tasarim}) {
    // Cleared on each pass so that the count below covers one mode only.
    ui::msg::clearShown();
    QVERIFY(!kres::reports::runTemplate(nullptr, QStringLiteral("yok.fr3"), kip));
    const QList<ui::msg::Shown> shown = ui::msg::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().caption, QStringLiteral("Uyarı"));
    QCOMPARE(shown.first().text, kres::reports::missingTemplateText(
                                     QDir(folder.dir.path()).filePath("taslak/yok.fr3")));
    QVERIFY(shown.first().text.contains(QStringLiteral("yok.fr3")));
    // Design mode in particular must not create the missing template.
    QVERIFY(!QFile::exists(folder.taslak("yok.fr3")));
  }
  QCOMPARE(TdmodulRapor::instance(), nullptr);
}

void TestDmodulRapor::designRestoresStartupFolderOnlyForPreRegistrationForm() {
  ProgramFolder folder;
  yaz(folder.taslak("onkayitformu.fr3"), kOrnekSablon);
  yaz(folder.taslak("ogrencilistesi.fr3"), kOrnekSablon);

  // Closes the designer as soon as it shows.
  auto closeDesigner = [] {
    // The zero timer fires only once an event loop runs, which here is the one of the modal
    // designer. It therefore has to be armed before the call that opens the designer, because that
    // call blocks until the window closes.
    QTimer::singleShot(0, [] {
      if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    });
  };

  // The order of the three calls matters: this one must fail while the current folder is still
  // elsewhere, because opening onkayitformu.fr3 changes the folder for the whole process.
  QDir::setCurrent(folder.elsewhere.path());
  // No timer is armed because no designer is expected to open; the single message is the warning.
  QVERIFY(!kres::reports::designTemplate(nullptr, QStringLiteral("ogrencilistesi.fr3")));
  QCOMPARE(ui::msg::shown().size(), 1);

  ui::msg::clearShown();
  closeDesigner();
  QVERIFY(kres::reports::designTemplate(nullptr, QStringLiteral("onkayitformu.fr3")));
  QVERIFY(ui::msg::shown().isEmpty());

  // The folder is now the start-up one, so the other designs find their files.
  closeDesigner();
  QVERIFY(kres::reports::designTemplate(nullptr, QStringLiteral("ogrencilistesi.fr3")));
  QVERIFY(ui::msg::shown().isEmpty());
}

void TestDmodulRapor::spreadsheetExportReadsBack_data() {
  QTest::addColumn<QString>("filtre");
  // The same text serves as the filter's key and as the file extension.
  QTest::newRow("xls") << "xls";
  QTest::newRow("xlsx") << "xlsx";
}

void TestDmodulRapor::spreadsheetExportReadsBack() {
  QFETCH(QString, filtre);
  const std::optional<report::ExportFilter> f = report::findExportFilter(filtre);
  QVERIFY(f.has_value());
  QCOMPARE(f->extension, filtre);

  report::Report r;
  report::Template t;
  QString hata;
  // The left positions 0 and 70 should become the first and second column, and each printed band
  // one row.
  const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<YuvaReport version="1">
 <Page name="Page1">
  <Band type="ReportTitle" name="Baslik" height="8">
   <Text name="B1" left="0" top="0" width="60" height="8"><Content>Adı</Content></Text>
   <Text name="B2" left="70" top="0" width="60" height="8"><Content>Tutar</Content></Text>
  </Band>
  <Band type="MasterData" name="Liste" height="8" dataSet="rpListe">
   <Text name="A" left="0" top="0" width="60" height="8"><Content>[rpListe."ADI"]</Content></Text>
   <Text name="T" left="70" top="0" width="60" height="8"><Content>[YAZIYLA(rpListe."TUTAR")]</Content></Text>
  </Band>
 </Page>
</YuvaReport>
)";
  QVERIFY2(report::readTemplate(xml, t, &hata), qPrintable(hata));
  r.setTemplate(t);
  // The source name has to equal the band's dataSet attribute, or the band would not find its
  // rows.
  r.addDataSource(std::make_shared<report::MemoryDataSource>(
      QStringLiteral("rpListe"), QStringList{"ADI", "TUTAR"},
      QList<QVariantList>{{QStringLiteral("Şükrü"), 12.5}, {QStringLiteral("Gülşen"), 3.0}}));

  QTemporaryDir dir;
  const QString path = dir.filePath("rapor." + filtre);
  QVERIFY(r.exportTo(filtre, path));
  // Cells are addressed as row, then column, both counted from 1, so the title band is row 1 and
  // the data starts in row 2.
  const formats::Sheet sheet = formats::readFirstSheet(path);
  QCOMPARE(sheet.text(1, 1), QStringLiteral("Adı"));
  QCOMPARE(sheet.text(1, 2), QStringLiteral("Tutar"));
  QCOMPARE(sheet.text(2, 1), QStringLiteral("Şükrü"));
  // 12.5 becomes 12 and 50 in words; trimming removes the blank that ends such amounts.
  QCOMPARE(sheet.text(2, 2).trimmed(), QStringLiteral("ONİKİ TL , ELLİ KR"));
  QCOMPARE(sheet.text(3, 1), QStringLiteral("Gülşen"));
  // One title row and two data rows, with no blank rows added between or after them.
  QCOMPARE(sheet.rowCount(), 3);

  // A file that cannot be written fails with a message and leaves nothing.
  const QString bad = dir.filePath("yok/rapor." + filtre);
  QVERIFY(!r.exportTo(filtre, bad));
  QVERIFY(!QFile::exists(bad));
}

// The designer test opens real windows, so this main, which creates a QApplication, is needed
// here.
QTEST_MAIN(TestDmodulRapor)
#include "tst_dmodulrapor.moc"
