// The student and class reports and the statistics against a small school:
// two terms, a child with two education rows in the active term, another with
// rows in both terms, a cancelled child, one with a school number made of
// letters and no education row, a child born on 29 February, and a prospect.

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "finance/finansortak.h"
#include "finance/pivot.h"
#include "reporting/engine/export.h"
#include "reporting/engine/report.h"
#include "reporting/ogrenciraporlari.h"
#include "reporting/tfrmistatistik.h"
#include "reporting/tfrmrapordogumgunu.h"
#include "reporting/tfrmraporgenel.h"
#include "reporting/tfrmraporguzargah.h"
#include "reporting/tfrmrapormevcut.h"
#include "reporting/tfrmraporogrenciliste.h"
#include "reporting/tfrmraporogrencisayisi.h"
#include "reporting/tfrmraporsiniflar.h"
#include "tests/support/testdatabase.h"
#include "ui/dialogs.h"
#include "ui/editors.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Checks the student, class, birthday, bus route, attendance and statistics reports at two levels:
// the SQL builders run straight against a database, and the report windows driven as a user would.
// Apart from the month walk, which works on plain log rows, each test builds its own Okul and so
// starts from the same children, classes and terms. Window tests that print also create a
// PdfYakalayici, which takes over the global report handler and keeps the text of each PDF. The
// session, the report handler and the message script are global, so Okul sets them up or clears
// them around each test. The metatype declaration lets log rows travel as a test data column.
Q_DECLARE_METATYPE(raporlar::LogSatiri)

using namespace raporlar;

namespace {

// The expected figures in the tests are counted from the rows inserted here, so a new child,
// education row or date changes results in several tests at once. The ids are 0 until the
// constructor fills them from the inserts.
struct Okul {
  TestDatabase db;
  // Declared after db, so it is also destroyed before it. The report windows work through this
  // connection, while oku and satirlar query through db.
  std::unique_ptr<TdModulKres> dm;
  int donem = 0, eskiDonem = 0, papatya = 0, lale = 0, tamGun = 0;
  int ali = 0, zeynep = 0, can = 0, elif = 0, aday = 0;

  // Runs one insert in a transaction of its own and commits it, so that transactions opened later
  // see the row. The statement has to end in "returning ID", since the scalar it yields becomes
  // the id; a null result would give 0.
  int ekle(const QString &sql, const QVariantMap &p = {}) {
    fb::Transaction tr(db.connection());
    const int id = fb::Query::scalar(tr, sql, p).toInt();
    tr.commit();
    return id;
  }
  // kayitTuru also picks the neighbourhood: 1 gives "Merkez", 0 gives "Yeni Mahalle", so the
  // neighbourhood test can tell registered children from prospects. Every child gets TANIDIKMI =
  // 1, which is why that chart has a single slice.
  int ogrenci(const QString &adi, const QString &soyadi, const QString &okulNo,
              const QString &cinsiyet, const QDate &dogum, int kayitTuru = 1) {
    return ekle("insert into OGRENCI (ADI, SOYADI, OKULNO, CINSIYETI, DOGUMTARIHI, SUBENO,"
                " KAYITTURU, OGRENCIMAHALLE, OGRENCICEPTEL, TANIDIKMI, KRESBASLANGICTARIHI)"
                " values (:a, :s, :n, :c, :d, '1', :k, :m, '0532 111 22 33', 1, :kb) returning ID",
                {{"a", adi},
                 {"s", soyadi},
                 {"n", okulNo},
                 {"c", cinsiyet},
                 {"d", dogum},
                 {"k", kayitTuru},
                 {"m", kayitTuru ? QStringLiteral("Merkez") : QStringLiteral("Yeni Mahalle")},
                 {"kb", QDate(2024, 9, 2)}});
  }
  // Enrols a child in a term without giving a class. The class and status come from egitim, so a
  // child with this row alone, like Elif, is enrolled but has no class.
  void kaydet(int ogr, int d) {
    db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
               {{"d", d}, {"o", ogr}});
  }
  // Call order matters when a child gets two rows in one term, because the later row is the one
  // that holds. An empty reason is bound as null, not as empty text. The registration date is 2
  // September 2024 for every row, even one of the older term, and the monthly counts rely on it.
  void egitim(int ogr, int d, int sinif, const QString &durum, const QDate &ayrilis = {},
              const QString &neden = {}) {
    db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI, OGRENIMSEKLI, DURUMU,"
               " AYRILISTARIHI, AYRILISNEDENI, SUBENO, KAYITTARIHI) values (:o, :d, :s, :t, :du,"
               " :a, :n, '1', :k)",
               {{"o", ogr},
                {"d", d},
                {"s", sinif},
                {"t", tamGun},
                {"du", durum},
                {"a", ayrilis},
                {"n", neden.isEmpty() ? QVariant() : QVariant(neden)},
                {"k", QDate(2024, 9, 2)}});
  }

  // Resets the session first, since it is global and may still hold values from the test before.
  // The branch '1' must match the SUBENO of all rows inserted below. The data module connects
  // last, once the data is in place.
  Okul() {
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    // The report templates are read from the source tree; without YUVA_SOURCE_DIR the path is
    // relative to the working directory.
    kres::session().templateFolder =
        QDir(qEnvironmentVariable("YUVA_SOURCE_DIR")).filePath(QStringLiteral("taslak"));
    db.execute(
        "insert into KURUM (SUBENO, SUBE, SIRKETADI) values ('1', 'Merkez', 'Minik Adımlar')");
    eskiDonem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1') returning ID");
    donem = ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1') returning ID");
    kres::session().term = donem;
    const int ogretmen = ekle(
        "insert into PERSONEL (ADISOYADI, SUBENO) values ('Selin Öğretmen', '1') returning ID");
    // Papatya has a teacher and Lale has none, so a teacher's name in a class report can come from
    // Papatya alone.
    papatya = ekle("insert into SINIFLAR (SINIFADI, OGRETMEN, DURUMU, SUBENO) values"
                   " ('Papatya', :o, 1, '1') returning ID",
                   {{"o", ogretmen}});
    lale = ekle(
        "insert into SINIFLAR (SINIFADI, DURUMU, SUBENO) values ('Lale', 1, '1') returning ID");
    tamGun = ekle("insert into OGRENIMSEKLI (OGRENIMSEKLI) values ('Tam Gün') returning ID");

    // Two education rows in the active term: the later one (Papatya) holds.
    ali = ogrenci("Ali", "Yılmaz", "10", "Erkek", QDate(2020, 2, 29));
    kaydet(ali, donem);
    egitim(ali, donem, lale, kDevamEdiyor);
    egitim(ali, donem, papatya, kDevamEdiyor);
    db.execute("update OGRENCI set SERVISLI = 1, SERVISGUZERGAHI = 'A Hattı', VELIANNEMI = 1,"
               " ANNEBABADURUMU = 1 where ID = :i",
               {{"i", ali}});
    // The parents' birth months differ on purpose: the mother's is March, the father's February.
    // Month 3 then matches one parent, which the birthday test needs. Both have the same education
    // level but different jobs.
    db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, DOGUMTARIHI, CEPTELEFONU, MESLEGI,"
               " MEZUNIYETDURUMU) values (:o, 'Ayşe Yılmaz', '1990-03-05', '0533 444 55 66',"
               " 'Öğretmen', 'Lisans')",
               {{"o", ali}});
    db.execute("insert into BABABILGISI (OGRENCIID, ADISOYADI, DOGUMTARIHI, CEPTELEFONU, MESLEGI,"
               " MEZUNIYETDURUMU, ISADRESI) values (:o, 'Mehmet Yılmaz', '1988-02-11',"
               " '0544 777 88 99', 'Mühendis', 'Lisans', 'Sanayi Sitesi')",
               {{"o", ali}});
    // Education rows in both terms, neither cancelled.
    zeynep = ogrenci("Zeynep", "Kaya", "2", "Kız", QDate(2021, 3, 15));
    kaydet(zeynep, eskiDonem);
    kaydet(zeynep, donem);
    egitim(zeynep, eskiDonem, papatya, QStringLiteral("Tamamladı"));
    egitim(zeynep, donem, papatya, kDevamEdiyor);
    // Cancelled, a bus user on another route, left in January.
    can = ogrenci("Can", "Demir", "3", "Erkek", QDate(2020, 7, 1));
    kaydet(can, donem);
    // The leaving date lies between the two start dates that mevcutVeGenel tries: a range from 1
    // January 2025 finds it, one from 1 February does not.
    egitim(can, donem, lale, kIptal, QDate(2025, 1, 10), QStringLiteral("Taşındı"));
    db.execute("update OGRENCI set SERVISLI = 1, SERVISGUZERGAHI = 'B Hattı' where ID = :i",
               {{"i", can}});
    // A school number with letters, no education row.
    elif = ogrenci("Elif", "Şahin", "A-7", "Kız", QDate(2021, 11, 30));
    kaydet(elif, donem);
    // A prospect of the pre-registration screen.
    aday = ogrenci("Deniz", "Ak", {}, "Erkek", QDate(2022, 1, 1), 0);

    dm = std::make_unique<TdModulKres>();
    QString hata;
    // A failed connection ends the whole test program, because no later check could mean anything
    // without it.
    if (!dm->Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    // From here on messages are collected for mesajlar() until the destructor ends the script.
    ui::msg::script();
  }
  // The report handler is cleared because a PdfYakalayici installs a lambda that holds its own
  // address; left in place, it would point to a dead object in the next test. The module is
  // released before the database it is connected to.
  ~Okul() {
    ui::msg::endScript();
    finans::setRaporIsleyici({});
    dm.reset();
  }

  // The rows of a report query: one text per row from `alan`.
  QStringList oku(const Sql &q, const QString &alan = QStringLiteral("ADI")) {
    // A column that is not in the result reads as empty text, not as an error, so a misspelt
    // `alan` shows up as a list of empty strings.
    QStringList l;
    for (const QVariantMap &r : db.rows(q.text, q.params))
      l << r.value(alan).toString();
    return l;
  }
  QList<QVariantMap> satirlar(const Sql &q) { return db.rows(q.text, q.params); }
  QStringList mesajlar() {
    QStringList l;
    for (const auto &s : ui::msg::shown())
      l << s.text;
    // Clearing after reading means each call returns just the messages since the previous one,
    // which lets tests compare exact lists.
    ui::msg::clearShown();
    return l;
  }
};

// With YUVA_SCREENSHOT_DIR set, a screen is saved there as the office sees it.
void ekranGoruntusu(QWidget *w, const QString &ad, const QString &pdf = {}) {
  const QString dir = qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
  if (dir.isEmpty())
    return;
  w->show();
  // In this helper a failed QVERIFY leaves the helper alone: the test is marked as failed, but the
  // caller runs on.
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->grab().save(QDir(dir).filePath(ad + QStringLiteral(".png")));
  if (!pdf.isEmpty())
    QFile::copy(pdf, QDir(dir).filePath(ad + QStringLiteral(".pdf")));
}

// Sets branch and term and leaves the rest at its defaults, which means no class and no status
// chosen. Tests change the returned copy step by step.
OgrenciFiltresi filtre(const Okul &o) {
  OgrenciFiltresi f;
  f.sube = QStringLiteral("1");
  f.donem = o.donem;
  return f;
}

// Every template run goes to a PDF whose text is read back.
struct PdfYakalayici {
  QTemporaryDir dir;
  // dosyalar and metinler grow together, so one index names a PDF and its text. Design runs add to
  // tasarlanan alone.
  QStringList dosyalar, metinler, tasarlanan;
  // Create it after Okul and before the windows: the windows then go first, and Okul's destructor
  // clears the handler last. The temporary folder and its PDFs vanish with this object, so a PDF
  // to be kept is copied out during the test.
  explicit PdfYakalayici() {
    finans::setRaporIsleyici([this](report::Report &r, finans::RaporModu mod) {
      if (mod == finans::RaporModu::Tasarim) {
        tasarlanan << QFileInfo(r.fileName()).fileName();
        return;
      }
      // The number is the count of finished PDFs, so the files are rapor0.pdf, rapor1.pdf and so
      // on.
      const QString yol = dir.filePath(QStringLiteral("rapor%1.pdf").arg(dosyalar.size()));
      // A failed check returns from the lambda before anything is appended, so the two lists stay
      // in step. metinler.last() would then still be the previous report.
      QVERIFY(r.prepare());
      QVERIFY(r.exportPdf(yol));
      dosyalar << yol;
      metinler << pdfMetni(yol);
    });
  }
  // Needs the pdftotext program. The layout option keeps text that stands side by side on one
  // line, and "-" sends it to standard output. If the program is missing, the text is empty and
  // the contains checks fail.
  static QString pdfMetni(const QString &yol) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), yol, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

} // namespace

class TestOgrenciRaporlari : public QObject {
  Q_OBJECT

private slots:
  // One filter is changed step by step, so each check depends on the settings before it. At the
  // end Papatya is still picked while the restriction names Lale; finding Can, whose row is in
  // Lale, shows which of the two counts.
  void ogrenciListesiFiltreleri() {
    Okul o;
    OgrenciFiltresi f = filtre(o);
    f.siralama = Siralama::Adi;
    f.sinifBagimsiz = true;
    // No status: the cancelled child is left out; the child without an
    // education row is listed with an empty class; no child twice.
    QCOMPARE(o.oku(ogrenciListesi(f)), (QStringList{"Ali", "Elif", "Zeynep"}));
    const QList<QVariantMap> r = o.satirlar(ogrenciListesi(f));
    // Ali's first row is in Lale and his second in Papatya, so this shows that the later row
    // supplies the class.
    QCOMPARE(r[0].value("SINIFADIX").toString(), QStringLiteral("Papatya"));
    QCOMPARE(r[0].value("ANNEADI").toString(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(r[0].value("BABAMESLEK").toString(), QStringLiteral("Mühendis"));
    QVERIFY(r[1].value("SINIFADIX").isNull());
    f.kayitDurumu = kIptal;
    QCOMPARE(o.oku(ogrenciListesi(f)), QStringList{"Can"});
    f.kayitDurumu.clear();
    f.sinif = o.papatya;
    QCOMPARE(o.oku(ogrenciListesi(f)), (QStringList{"Ali", "Zeynep"}));
    // A class restriction wins over the picked class.
    f.sinifKisiti = o.lale;
    f.kayitDurumu = kIptal;
    QCOMPARE(o.oku(ogrenciListesi(f)), QStringList{"Can"});
    // Another term: only the child enrolled there.
    OgrenciFiltresi eski = filtre(o);
    eski.donem = o.eskiDonem;
    QCOMPARE(o.oku(ogrenciListesi(eski)), QStringList{"Zeynep"});
  }

  // Plain text order would put "10" before "2", and a plain cast to integer would fail on "A-7";
  // the list has to avoid both. With the class name first, Elif leads because she has no class,
  // and 2 and 10 follow within Papatya.
  void okulNumarasinaGoreSiralama() {
    Okul o;
    OgrenciFiltresi f = filtre(o);
    f.siralama = Siralama::OkulNo;
    f.sinifBagimsiz = true;
    // Numbers as integers (2 before 10), then the rest by text; no error.
    QCOMPARE(o.oku(ogrenciListesi(f), "OKULNO"), (QStringList{"2", "10", "A-7"}));
    f.sinifBagimsiz = false; // the class name first (no class first)
    QCOMPARE(o.oku(ogrenciListesi(f), "OKULNO"), (QStringList{"A-7", "2", "10"}));
  }

  void sinifRaporuModlari() {
    Okul o;
    OgrenciFiltresi f = filtre(o);
    // The counting modes accept any ordering: they order by their groups.
    f.siralama = Siralama::Soyadi;
    QList<QVariantMap> r = o.satirlar(sinifRaporu(f, SinifModu::SinifListesi));
    // The rows are "no class" with Elif, and Papatya with Ali and Zeynep. Lale gives no row: Ali's
    // row there is superseded and Can is cancelled.
    QCOMPARE(r.size(), 2);
    QVERIFY(r[0].value("SINIFADI").isNull());
    QCOMPARE(r[0].value("OGRENCISAYISI").toInt(), 1);
    QCOMPARE(r[1].value("SINIFADI").toString(), QStringLiteral("Papatya"));
    QCOMPARE(r[1].value("ADISOYADI").toString(), QStringLiteral("Selin Öğretmen"));
    QCOMPARE(r[1].value("OGRENIMSEKLIX").toString(), QStringLiteral("Tam Gün"));
    QCOMPARE(r[1].value("OGRENCISAYISI").toInt(), 2);
    r = o.satirlar(sinifRaporu(f, SinifModu::Cinsiyet));
    // One row for each pair of class and gender: no class with Elif, then Papatya with Ali, then
    // Papatya with Zeynep. Index 0 is the group without a class, so the checks start at 1.
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[1].value("CINSIYETI").toString(), QStringLiteral("Erkek"));
    QCOMPARE(r[2].value("CINSIYETI").toString(), QStringLiteral("Kız"));
    // The chosen status "İptal" lists the cancelled child.
    f.kayitDurumu = kIptal;
    r = o.satirlar(sinifRaporu(f, SinifModu::SinifOgrenciListesi));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].value("ADI").toString(), QStringLiteral("Can"));
    QCOMPARE(r[0].value("SINIFADI").toString(), QStringLiteral("Lale"));
    f.kayitDurumu.clear();
    f.siralama = Siralama::OkulNo; // compared as text here
    f.sinifBagimsiz = true;
    // Text order gives "10", "2", "A-7", unlike the student list above, which sorts the same
    // numbers as 2, 10, A-7.
    QCOMPARE(o.oku(sinifRaporu(f, SinifModu::SinifOgrenciListesi), "OKULNO"),
             (QStringList{"10", "2", "A-7"}));
  }

  // Ali and his father were born in February, Zeynep and Ali's mother in March. Month 3 can
  // therefore tell the three person modes apart.
  void dogumGunleri() {
    Okul o;
    DogumGunuFiltresi f;
    f.sube = QStringLiteral("1");
    f.donem = o.donem;
    f.ay = 2;
    // Born on 29 February, two education rows: listed once.
    QCOMPARE(o.oku(dogumGunu(f)), QStringList{"Ali"});
    f.ay = 3;
    QCOMPARE(o.oku(dogumGunu(f)), QStringList{"Zeynep"});
    f.kisi = DogumGunuKisi::AnneBaba; // the mother was born in March
    QList<QVariantMap> r = o.satirlar(dogumGunu(f));
    QCOMPARE(r.size(), 1);
    // In the parents' mode a match on one parent brings the whole row, so the father is named
    // although his birthday is in February. The mode for everyone, below, leaves his name null
    // instead.
    QCOMPARE(r[0].value("BABAADI").toString(), QStringLiteral("Mehmet Yılmaz"));
    f.kisi = DogumGunuKisi::Tumu;
    r = o.satirlar(dogumGunu(f));
    QCOMPARE(r.size(), 2); // Ali (his mother) and Zeynep (herself)
    QCOMPARE(r[0].value("ANNEADI").toString(), QStringLiteral("Ayşe Yılmaz"));
    QVERIFY(r[0].value("BABAADI").isNull());     // the father was born in February
    f.kayitDurumu = QStringLiteral("Tamamladı"); // only of the chosen term's row
    // Zeynep does have a "Tamamladı" row, but it belongs to the old term, so nobody is left.
    QVERIFY(o.satirlar(dogumGunu(f)).isEmpty());
    QCOMPARE(dogumGunuSablonu(DogumGunuKisi::AnneBaba, 0), QStringLiteral("dogumgunu_veli.fr3"));
    QCOMPARE(dogumGunuSablonu(DogumGunuKisi::Ogrenci, 1), QStringLiteral("evlilikyildonumu.fr3"));
    QCOMPARE(dogumGunuSablonu(DogumGunuKisi::Ogrenci, 2), QStringLiteral("dogumgunu_evlilik.fr3"));
  }

  void guzergahlar() {
    Okul o;
    GuzergahFiltresi f;
    f.sube = QStringLiteral("1");
    f.donem = o.donem;
    // The cancelled bus user is left out; the other is listed once.
    QCOMPARE(o.oku(guzergah(f)), QStringList{"Ali"});
    // Part of the route name is enough: "A" finds "A Hattı".
    f.guzergah = QStringLiteral("A");
    const QList<QVariantMap> r = o.satirlar(guzergah(f));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].value("ISADRESI").toString(), QStringLiteral("Sanayi Sitesi"));
    // The full name matches Can's route, so the empty result comes from his cancelled status and
    // not from the route filter.
    f.guzergah = QStringLiteral("B Hattı");
    QVERIFY(o.satirlar(guzergah(f)).isEmpty());
  }

  // Unlike the student list, the attendance list without options includes the cancelled child.
  // With ayrilanlar set, it is narrowed to those who left, and the date range applies to the
  // leaving date; here the end of the range stays open.
  void mevcutVeGenel() {
    Okul o;
    MevcutFiltresi f;
    f.sube = QStringLiteral("1");
    f.donem = o.donem;
    QCOMPARE(o.oku(mevcut(f)), (QStringList{"Ali", "Can", "Elif", "Zeynep"}));
    f.ayrilanlar = true;
    f.ilk = QDate(2025, 1, 1);
    QCOMPARE(o.oku(mevcut(f)), QStringList{"Can"});
    f.ilk = QDate(2025, 2, 1);
    QVERIFY(o.oku(mevcut(f)).isEmpty());
    // The general report carries the term's status and education type.
    const QList<QVariantMap> g = o.satirlar(genel(QStringLiteral("1"), o.donem));
    // Four enrolled children give four rows, so Ali's two education rows do not double him. The
    // checks below rely on Ali coming first and Can second.
    QCOMPARE(g.size(), 4);
    QCOMPARE(g[0].value("DURUMU").toString(), kDevamEdiyor);
    QCOMPARE(g[0].value("OGRENIM").toString(), QStringLiteral("Tam Gün"));
    QCOMPARE(g[0].value("ANNEMEZUNIYET").toString(), QStringLiteral("Lisans"));
    QCOMPARE(g[1].value("DURUMU").toString(), kIptal);
  }

  // Qt Test calls this before the test of the same name and runs that test once per row. The rules
  // the rows pin down: a period starts in the month of its log row, ends before the month of the
  // same student's next row, and never reaches the month of the reference day. The status of the
  // opening row does not matter: student 2 has a single "İptal" row from 1 October and still
  // counts for October and November.
  void aylikSayilarYuruyusu_data() {
    QTest::addColumn<QList<LogSatiri>>("log");
    QTest::addColumn<QStringList>("aylar"); // "student:year-month"
    const QDate bugun(2024, 12, 20);
    Q_UNUSED(bugun);
    // Builds a log row with a fixed term and branch, so the cases differ in student, date and
    // status alone. The status is decoded as UTF-8 because of the Turkish letters.
    auto r = [](int o, const QDate &t, const char *d) {
      return LogSatiri{o, t, QString::fromUtf8(d), QStringLiteral("2024-2025"),
                       QStringLiteral("1")};
    };
    // September counts in full although the student came on the 15th; December is left out because
    // the reference day, 20 December 2024, falls in it.
    QTest::newRow("since 15 September") << QList<LogSatiri>{r(1, {2024, 9, 15}, "Devam Ediyor")}
                                        << QStringList{"1:2024-9", "1:2024-10", "1:2024-11"};
    // The start month is also the month of the reference day, so nothing is left to count.
    QTest::newRow("this month only")
        << QList<LogSatiri>{r(1, {2024, 12, 2}, "Devam Ediyor")} << QStringList{};
    // The row of 5 November ends the period, and November itself is no longer counted.
    QTest::newRow("left in November")
        << QList<LogSatiri>{r(1, {2024, 9, 1}, "Devam Ediyor"), r(1, {2024, 11, 5}, "İptal")}
        << QStringList{"1:2024-9", "1:2024-10"};
    // The next student's row never ends this student's period.
    QTest::newRow("next row of another student")
        << QList<LogSatiri>{r(1, {2024, 11, 1}, "Devam Ediyor"), r(2, {2024, 10, 1}, "İptal")}
        << QStringList{"1:2024-11", "2:2024-10", "2:2024-11"};
    // An end before the start never runs on.
    QTest::newRow("end before start")
        << QList<LogSatiri>{r(1, {2024, 10, 1}, "Devam Ediyor"), r(1, {2024, 9, 1}, "Dondurdu")}
        << QStringList{};
  }
  // The reference day is fixed, so the result does not depend on the clock. The comparison covers
  // the order of the months as well as their number.
  void aylikSayilarYuruyusu() {
    QFETCH(QList<LogSatiri>, log);
    QFETCH(QStringList, aylar);
    QStringList bulunan;
    for (const AySatiri &a : aylikSayilar(log, QDate(2024, 12, 20))) {
      bulunan << QStringLiteral("%1:%2-%3").arg(a.ogrenciId).arg(a.yil).arg(a.ay);
      QCOMPARE(a.ayYaziyla, ayAdi(a.ay));
    }
    QCOMPARE(bulunan, aylar);
  }

  void pastaDilimleri() {
    Okul o;
    // Returns a chart as "label=count" texts in query order. The default day is the one before 1
    // March in a year without a 29 February, for the sake of Ali's age.
    auto pastaOku = [&](int kalem, const QDate &bugun = QDate(2025, 2, 28)) {
      QStringList l;
      for (const QVariantMap &r : o.satirlar(pasta(kalem, o.donem, bugun)))
        l << r.value("ETIKET").toString() + QLatin1Char('=') + r.value("SAYISI").toString();
      return l;
    };
    QCOMPARE(pastaKalemleri().size(), 11);
    // Once per education row of any term that is not cancelled: Ali's two
    // rows and Zeynep's rows of both terms; Can (cancelled) and Elif (no row)
    // not at all.
    QCOMPARE(pastaOku(0), (QStringList{"Erkek=2", "Kız=2"}));
    // Ages: every enrolled registered child once; 29 February is not yet
    // reached on 28 February.
    QCOMPARE(pastaOku(1), (QStringList{"3 Yaşında=2", "4 Yaşında=2"}));
    // On 28 February Ali (29 February 2020) and Can (1 July 2020) are 4, Zeynep (15 March 2021)
    // and Elif (30 November 2021) are 3. One day later Ali alone turns 5.
    QCOMPARE(pastaOku(1, QDate(2025, 3, 1)),
             (QStringList{"3 Yaşında=2", "4 Yaşında=1", "5 Yaşında=1"}));
    // Two rows for Ali plus two for Zeynep make 4; this chart counts education rows, not children.
    QCOMPARE(pastaOku(2), (QStringList{"Tanıdık=4"}));
    // Ali alone has parents on record, and his two education rows count them twice. The same holds
    // for the "Mühendis" chart below.
    QCOMPARE(pastaOku(3), (QStringList{"Lisans=2"}));
    QCOMPARE(pastaOku(5), (QStringList{"Mühendis=2"}));
    // ANNEBABADURUMU is set to 1 for Ali and left unset for Zeynep. Each has two rows, so both
    // labels get 2.
    QCOMPARE(pastaOku(8), (QStringList{"Ayrı Yaşıyor=2", "Birlikte Yaşıyor=2"}));
    // The reasons for leaving come from Can's cancelled row, the very kind of row that chart 0
    // leaves out.
    QCOMPARE(pastaOku(10), (QStringList{"Taşındı=1"}));
    // A term without students: every chart empty, no error.
    const int bos = o.ekle("insert into DONEM (DONEMADI, SUBENO) values ('Boş', '1') returning ID");
    // The bound is the size of pastaKalemleri() checked above; a new chart has to raise both
    // numbers.
    for (int k = 0; k < 11; ++k)
      QVERIFY(o.satirlar(pasta(k, bos, QDate(2025, 1, 1))).isEmpty());
  }

  void aylikDurumlarVeMahalle() {
    Okul o;
    // Gives Elif a first education row, so the counts in this test differ from those in the
    // others. It is written before the transaction below is opened, so that the transaction can
    // see it.
    o.egitim(o.elif, o.donem, o.lale, kIptal, QDate(2024, 2, 29)); // leap day
    fb::Transaction tr(o.db.connection());
    QHash<QString, int> sayilar;
    const QList<AylikDurum> l = aylikDurumlar(tr, QStringLiteral("1"), o.donem, 2024);
    QCOMPARE(l.first().ay, 12); // newest month first
    for (const AylikDurum &d : l)
      sayilar.insert(QStringLiteral("%1 %2").arg(d.ayAdi, d.durum), d.sayisi);
    QCOMPARE(sayilar.value("Şubat İptal"), 1);
    // Can left in January 2025, outside the year asked for. value() also gives 0 for a missing
    // key, so this accepts an absent month as well as a zero.
    QCOMPARE(sayilar.value("Ocak İptal"), 0);
    QVERIFY(!sayilar.contains("Ağustos Devam Edenler")); // none registered before September
    // Can and Elif have the same registration date but are cancelled, and Zeynep's other row
    // belongs to the old term, which leaves 2 + 1.
    QCOMPARE(sayilar.value("Eylül Devam Edenler"), 3);   // Ali's two rows and Zeynep
    // 2026 is listed because it is passed in, although no row mentions it. In the data 2023 occurs
    // solely in the term name "2023-2024".
    const QList<int> yillar = donemYillari(tr, 2026);
    QVERIFY(yillar.contains(2026) && yillar.contains(2024) && yillar.contains(2023));
    QCOMPARE(yillar.first(), 2026);

    auto mahalleOku = [&](int secim, bool iptaller) {
      QStringList s;
      for (const QVariantMap &r : o.satirlar(mahalle(secim, iptaller, o.donem)))
        s << r.value("OGRENCIMAHALLE").toString() + QLatin1Char('=') + r.value("SAYISI").toString();
      return s;
    };
    QCOMPARE(mahalleOku(0, false), QStringList{"Merkez=4"}); // once per education row
    // The 4 rows of Ali and Zeynep, plus Can's cancelled row and the one Elif got above, make 6.
    // Choice 2 below finds the prospect instead, who has no education row.
    QCOMPARE(mahalleOku(0, true), QStringList{"Merkez=6"});
    QCOMPARE(mahalleOku(2, false), QStringList{"Yeni Mahalle=1"});
  }

  // Runs each window through its own Listele with the real templates and looks for known names in
  // the PDF text. The checks on last() depend on the order in which the runs were made.
  void ekranlarSablonlariBasar() {
    Okul o;
    PdfYakalayici pdf;
    TfrmRaporOgrenciListe liste(o.dm->db);
    QVERIFY(!liste.smsDugmesi()->isEnabled());
    for (int i = 0; i < TfrmRaporOgrenciListe::ciktilar().size(); ++i) {
      liste.setCikti(i);
      liste.Listele();
      // One listing must print exactly one PDF, which also makes the position in dosyalar equal to
      // the output index; at(3) below relies on that.
      QCOMPARE(pdf.dosyalar.size(), i + 1);
      QVERIFY2(pdf.metinler.last().contains(QStringLiteral("Yılmaz")),
               qPrintable(TfrmRaporOgrenciListe::sablon(i)));
    }
    QVERIFY(liste.smsDugmesi()->isEnabled());
    ekranGoruntusu(&liste, QStringLiteral("ogrenci_raporu"), pdf.dosyalar.at(3));
    QVERIFY(pdf.metinler.first().contains(QStringLiteral("Papatya")));
    QVERIFY(pdf.metinler.first().contains(QStringLiteral("Yaş"))); // "dogumtarihi"
    QVERIFY(pdf.metinler.at(3).contains(QStringLiteral("0533 444 55 66")));
    // "Tasarla" opens the template of each radio, these seven and no other.
    for (int i = 0; i < TfrmRaporOgrenciListe::ciktilar().size(); ++i) {
      liste.setCikti(i);
      liste.Tasarla();
    }
    QStringList beklenen;
    for (int i = 0; i < TfrmRaporOgrenciListe::ciktilar().size(); ++i)
      beklenen << TfrmRaporOgrenciListe::sablon(i);
    // Compares names and order, so a radio that opened the wrong template, or opened one twice,
    // would show.
    QCOMPARE(pdf.tasarlanan, beklenen);

    TfrmRaporSiniflar sinif(o.dm->db);
    // Cinsiyet comes last because the two checks after the loop read its PDF through last().
    for (auto mod :
         {SinifModu::SinifListesi, SinifModu::SinifOgrenciListesi, SinifModu::Cinsiyet}) {
      sinif.setMod(mod);
      sinif.Listele();
      QVERIFY(pdf.metinler.last().contains(QStringLiteral("Papatya")));
    }
    QVERIFY(pdf.metinler.last().contains(QStringLiteral("SINIF RAPORU")));
    ekranGoruntusu(&sinif, QStringLiteral("sinif_raporu"), pdf.dosyalar.last());
    // The 3 matches the three class and gender groups of the query, not the two classes in the
    // database.
    QVERIFY(pdf.metinler.last().contains(QStringLiteral("Toplam Sınıf Sayısı : 3")));

    TfrmRaporDogumGunu dogum(o.dm->db);
    // Index 0 means no month, so index 2 is February, when both Ali and his father were born. That
    // is why his name can be expected for every choice of person.
    dogum.ay()->setCurrentIndex(2);
    for (int olay = 0; olay < 3; ++olay) {
      dogum.setOlay(olay);
      for (auto k : {DogumGunuKisi::Ogrenci, DogumGunuKisi::AnneBaba, DogumGunuKisi::Tumu}) {
        // Event 1 is run for the parents alone, so the loops print 3 + 1 + 3 = 7 PDFs.
        if (olay == 1 && k != DogumGunuKisi::AnneBaba)
          continue;
        dogum.setKisi(k);
        dogum.Listele();
        QVERIFY(pdf.metinler.last().contains(QStringLiteral("Ali")));
      }
    }
    ekranGoruntusu(&dogum, QStringLiteral("dogum_gunu"), pdf.dosyalar.last());
    const int once = int(pdf.dosyalar.size());
    dogum.ay()->setCurrentIndex(0); // no month: nothing happens
    dogum.Listele();
    QCOMPARE(pdf.dosyalar.size(), once);

    TfrmRaporGuzargah guz(o.dm->db);
    for (bool etiket : {false, true}) {
      guz.setEtiket(etiket);
      guz.Listele();
      QVERIFY(pdf.metinler.last().contains(QStringLiteral("A Hattı")));
    }
    ekranGoruntusu(&guz, QStringLiteral("guzergah"), pdf.dosyalar.last());
    // Covers the whole test: no window may have shown a message, not even the listing without a
    // month.
    QVERIFY(o.mesajlar().isEmpty());
  }

  void eksikSablonUyarisi() {
    Okul o;
    PdfYakalayici pdf;
    QTemporaryDir bos;
    // Has to come after Okul, whose constructor sets the real folder. The next Okul puts it back.
    kres::session().templateFolder = bos.path();
    TfrmRaporGuzargah guz(o.dm->db);
    guz.Listele();
    QVERIFY(pdf.dosyalar.isEmpty());
    // Exactly one message, naming the template that was not found, and no PDF.
    const QStringList m = o.mesajlar();
    QCOMPARE(m.size(), 1);
    QVERIFY(m.first().contains(QStringLiteral("guzergah.fr3")));
    // The gender layout is built in: it prints without any file.
    TfrmRaporSiniflar sinif(o.dm->db);
    sinif.setMod(SinifModu::Cinsiyet);
    sinif.Listele();
    QCOMPARE(pdf.dosyalar.size(), 1);
  }

  void mevcutEkrani() {
    Okul o;
    TfrmRaporMevcut m(o.dm->db);
    m.Listele();
    QCOMPARE(m.veri()->rowCount(), 4);
    ekranGoruntusu(&m, QStringLiteral("mevcut"));
    // Ali and Can against Zeynep and Elif; the cancelled Can is counted here too.
    QCOMPARE(m.erkekSayisi()->text(), QStringLiteral("2"));
    QCOMPARE(m.kizSayisi()->text(), QStringLiteral("2"));
    m.ilk()->setDate(QDate(2025, 2, 1));
    m.son()->setDate(QDate(2025, 1, 1));
    m.Listele();
    // Reading the messages also empties the list, so the refused range leaves nothing behind for
    // later checks.
    QCOMPARE(o.mesajlar(),
             QStringList{"Tarih Aralığı: Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz!"});
    QCOMPARE(m.veri()->rowCount(), 4); // the list stays as it was
    m.ilk()->setDate(QDate(2030, 1, 1));
    // An empty date leaves the end open and is not taken as earlier than the start: the listing
    // runs and replaces the four rows with none.
    m.son()->setDate(QDate());
    m.Listele();
    QCOMPARE(m.veri()->rowCount(), 0); // an empty list with zero counts
    QCOMPARE(m.erkekSayisi()->text(), QStringLiteral("0"));

    TfrmRaporGenel g(o.dm->db);
    g.Listele();
    QCOMPARE(g.veri()->rowCount(), 4);
    ekranGoruntusu(&g, QStringLiteral("genel_rapor"));
  }

  // Okul writes nothing to EGITIMLOG, so the two rows added here are the whole basis of the
  // counts.
  void aylikOgrenciSayilariEkrani() {
    Okul o;
    o.db.execute("insert into EGITIMLOG (OGRENCIID, TARIH, DURUMU, DONEMI, SUBENO) values"
                 " (:o, '2024-09-15', 'Devam Ediyor', :d, '1')",
                 {{"o", o.ali}, {"d", o.donem}});
    o.db.execute("insert into EGITIMLOG (OGRENCIID, TARIH, DURUMU, DONEMI, SUBENO) values"
                 " (:o, '2024-10-01', 'İptal', :d, '1')",
                 {{"o", o.zeynep}, {"d", o.donem}});
    TfrmRaporOgrenciSayisi s(o.dm->db);
    // Set before Listele, so that December 2024 is the month left out whatever the real date is.
    s.setBugun(QDate(2024, 12, 20));
    s.Listele();
    qint64 toplam = 0;
    for (const AySayisi &a : s.sayilar())
      toplam += a.sayi;
    QCOMPARE(toplam, 3 + 2); // Ali Sep–Nov; Zeynep Oct–Nov (her row is her own)
    // The row key is term, then year, and the column key is the month name. In October both
    // children count, hence 2.
    QCOMPARE(s.pivot()
                 ->deger({QStringLiteral("2024-2025"), QStringLiteral("2024")},
                         {QStringLiteral("Ekim")}, QStringLiteral("Öğrenci Sayısı"))
                 .toInt(),
             2);
    ekranGoruntusu(&s, QStringLiteral("aylik_sayilar"));
  }

  // Walks through the hint, chart, monthly and neighbourhood views in one window, so each step
  // starts from the state the previous one left.
  void istatistikEkrani() {
    Okul o;
    TfrmIstatistik s(o.dm->db);
    QCOMPARE(s.gorunum(), TfrmIstatistik::Gorunum::Ipucu);
    s.setBugun(QDate(2025, 2, 28));
    s.pastaCiz(0);
    QCOMPARE(s.gorunum(), TfrmIstatistik::Gorunum::Pasta);
    QCOMPARE(s.dilimler(), (QList<QPair<QString, int>>{{"Erkek", 2}, {"Kız", 2}}));
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QTemporaryDir dir;
    // The name is given without an ending, and the file is read back as cinsiyet.png, so the save
    // has to add it.
    QVERIFY(s.grafigiKaydet(dir.filePath("cinsiyet")));
    QImage png(dir.filePath("cinsiyet.png"));
    QVERIFY(!png.isNull());
    ekranGoruntusu(&s, QStringLiteral("istatistik_pasta"));
    s.aylikGoster();
    // The year list follows the real clock and not the day given to setBugun, so the expected year
    // is taken from the clock too.
    QCOMPARE(s.yil()->findText(QString::number(QDate::currentDate().year())) >= 0, true);
    QVERIFY(s.yil()->findText(QStringLiteral("2024")) >= 0);
    s.yil()->setEditText(QString());
    s.aylikListele(); // the current year
    s.yil()->setEditText(QStringLiteral("20x4"));
    s.aylikListele();
    // One message for two listings: the empty year was accepted silently and "20x4" was refused.
    QCOMPARE(o.mesajlar(), QStringList{"Geçerli Bir Yıl Giriniz!"});
    s.mahalleGoster();
    s.mahalleListele();
    // All rows that count live in "Merkez", so there is one line.
    QCOMPARE(s.mahalleVerisi()->rowCount(), 1);
    ekranGoruntusu(&s, QStringLiteral("istatistik_mahalle"));
    s.aylikGoster();
    s.yil()->setEditText(QStringLiteral("2024"));
    s.aylikListele();
    ekranGoruntusu(&s, QStringLiteral("istatistik_aylik"));
  }

  // Builds a report by hand, without a window, and follows one prepared result through RTF export
  // and both ways of mailing. Data source and picture are set before prepare(), as the exports
  // work on what it produced.
  void rtfVeEposta() {
    Okul o;
    report::Report r;
    QVERIFY(r.load(QDir(kres::session().templateFolder).filePath("ogrencilistesiTelefonlu.fr3")));
    fb::Transaction tr(o.db.connection());
    fb::Dataset ds(tr);
    OgrenciFiltresi f = filtre(o);
    kres::queries::apply(ds, ogrenciListesi(f));
    ds.open();
    r.addDataSource(QStringLiteral("rpOgrencirapor"), &ds);
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    r.setPicture(QStringLiteral("Logo"), logo);
    QVERIFY(r.prepare());
    QTemporaryDir dir;
    const QString rtf = dir.filePath("liste.rtf");
    QVERIFY(r.exportTo(QStringLiteral("rtf"), rtf));
    QFile dosya(rtf);
    QVERIFY(dosya.open(QIODevice::ReadOnly));
    const QByteArray icerik = dosya.readAll();
    QVERIFY(icerik.startsWith("{\\rtf1"));
    // RTF writes a letter outside ASCII as its decimal code followed by a substitute for old
    // readers: ı is U+0131, which is 305.
    QVERIFY(icerik.contains("Y\\u305?lmaz")); // "Yılmaz"
    // This control word opens a table row, so the list is written as a real table.
    QVERIFY(icerik.contains("\\trowd"));
    QVERIFY(icerik.contains("\\pngblip")); // the logo
    // The check with a second program runs where soffice is installed and is skipped elsewhere
    // without failing the test.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!soffice.isEmpty()) {
      QProcess p;
      p.start(soffice, {"--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                        dir.path(), rtf});
      QVERIFY(p.waitForFinished(120000));
      QFile txt(dir.filePath("liste.txt"));
      QVERIFY(txt.open(QIODevice::ReadOnly));
      const QString metin = QString::fromUtf8(txt.readAll());
      QVERIFY(metin.contains(QStringLiteral("Ali Yılmaz")));
      QVERIFY(metin.contains(QStringLiteral("0533 444 55 66")));
    }

    // "E-posta ile Gönder": a PDF for the mail program, or a plain message.
    QString ek, konu;
    // Stands in for the mail program and keeps what it was given. The lambda refers to local
    // variables, so it is taken out again below, which also brings back the desktop's way of
    // mailing.
    report::setMailSender([&](const QString &pdf, const QString &s, QString *) {
      ek = pdf;
      konu = s;
      return true;
    });
    QVERIFY(report::sendByMail(r.prepared()));
    QVERIFY(QFileInfo(ek).size() > 0);
    QCOMPARE(konu, QStringLiteral("Telefonlu Öğrenci Listesi"));
    report::setMailSender({});
    // The PDF stays on disk after sending, so the test removes it. rmdir deletes an empty folder
    // only, so the file has to go first.
    QFile::remove(ek);
    QDir().rmdir(QFileInfo(ek).path());
    // The desktop's hand-over: a mail program that takes the message, and
    // none set up (xdg-email's status 3), which is said in plain words.
    const QByteArray path = qgetenv("PATH");
    for (int durum : {0, 3}) {
      QFile betik(dir.filePath("xdg-email"));
      QVERIFY(betik.open(QIODevice::WriteOnly | QIODevice::Truncate));
      betik.write("#!/bin/sh\necho \"$@\" > \"" + dir.filePath("istek").toUtf8() + "\"\nexit " +
                  QByteArray::number(durum) + "\n");
      // Closing writes out the content and releases the file; Linux refuses to run a file that is
      // still open for writing.
      betik.close();
      betik.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      qputenv("PATH", dir.path().toUtf8());
      QString hata;
      const bool gitti = report::sendByMail(r.prepared(), &hata);
      // Restored before the first check, because a failing check returns at once and would leave
      // the narrowed PATH to later tests.
      qputenv("PATH", path);
      QCOMPARE(gitti, durum == 0);
      QFile istek(dir.filePath("istek"));
      QVERIFY(istek.open(QIODevice::ReadOnly));
      const QString arg = QString::fromUtf8(istek.readAll());
      // The arguments must reach the program with either status, since the failure is known only
      // after it has run.
      QVERIFY(arg.contains("--attach") && arg.contains(".pdf"));
      if (durum)
        QVERIFY(hata.contains(QStringLiteral("e-posta programı bulunamadı")));
    }
  }
};

// Creates the application object that the widgets need and runs the slots. The moc file is
// included because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestOgrenciRaporlari)
#include "tst_ogrenciraporlari.moc"
