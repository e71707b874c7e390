// Meal plans on a real database: the weekday written from the date, the
// dish picker, the date range, a day planned twice, printing with and
// without the template file, and nothing pending after a window closes.

#include "education/egitimraporu.h"
#include "education/tfrmyemekplan.h"
#include "reporting/engine/report.h"
#include "tests/education/kayitfixture.h"
#include "ui/editors.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

class TstYemekPlan : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void gunAdlari_data();
  void gunAdlari();
  void yemekSecimi();
  void kaydetGunuYazar();
  void ayniGunIkiKezKaydedilmez();
  void kapatinceSecilenlerKalmaz();
  void yemekTanimlari();
  void sorgulaTarihAraligi();
  void silmeHemenKalici();
  void yazdirYerlesikVeSablon();
};

// With YUVA_WRITE_TEMPLATES set, the shipped template is (re)written from the
// built-in layout.
static void sablonuYaz() {
  if (qEnvironmentVariableIsEmpty("YUVA_WRITE_TEMPLATES"))
    return;
  // The file written here is the one yazdirYerlesikVeSablon copies afterwards, so a run with the
  // variable set prints from the template it has just produced. A failed QVERIFY returns from this
  // helper alone, not from the test that called it.
  QFile f(qEnvironmentVariable("YUVA_SOURCE_DIR") + "/taslak/yemekler.fr3");
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(report::writeTemplate(yemekListesiSablonu()));
}

// Sunday 7 January 2024 to Saturday 13 January covers each weekday once. QDate::dayOfWeek() counts
// Monday as 1 and Sunday as 7, so a name table that is off by one fails here.
void TstYemekPlan::gunAdlari_data() {
  QTest::addColumn<QDate>("tarih");
  QTest::addColumn<QString>("gun");
  QTest::newRow("pazar") << QDate(2024, 1, 7) << "Pazar";
  QTest::newRow("pazartesi") << QDate(2024, 1, 8) << "Pazartesi";
  QTest::newRow("salı") << QDate(2024, 1, 9) << "Salı";
  QTest::newRow("çarşamba") << QDate(2024, 1, 10) << "Çarşamba";
  QTest::newRow("perşembe") << QDate(2024, 1, 11) << "Perşembe";
  QTest::newRow("cuma") << QDate(2024, 1, 12) << "Cuma";
  QTest::newRow("cumartesi") << QDate(2024, 1, 13) << "Cumartesi";
}

void TstYemekPlan::gunAdlari() {
  QFETCH(QDate, tarih);
  QFETCH(QString, gun);
  QCOMPARE(yemekGunAdi(tarih), gun);
}

// No database is needed for these helpers. The first dish stands alone and later ones follow after
// " , ", with a blank on both sides. The meal's label maps to a column name in plain ASCII
// capitals, so the dotted "İ" of "İkindi" becomes "I".
void TstYemekPlan::yemekSecimi() {
  QCOMPARE(yemekEkle({}, "Mercimek çorbası"), QStringLiteral("Mercimek çorbası"));
  QCOMPARE(yemekEkle("Mercimek çorbası", "Pilav"), QStringLiteral("Mercimek çorbası , Pilav"));
  QCOMPARE(yemekAlani("Öğle"), QStringLiteral("OGLE"));
  QCOMPARE(yemekAlani("İkindi"), QStringLiteral("IKINDI"));
}

void TstYemekPlan::kaydetGunuYazar() {
  KayitFixture f;
  f.db.execute("insert into YEMEKTANIM (TURU, ACIKLAMA) values ('Öğle', 'Mercimek çorbası')");
  f.db.execute("insert into YEMEKTANIM (TURU, ACIKLAMA) values ('Öğle', 'Pilav')");
  f.db.execute("insert into YEMEKTANIM (TURU, ACIKLAMA) values ('Sabah', 'Peynir')");
  TfrmYemekPlan l(f.baglanti());
  // Each handler is set before the call that opens its window: this one before YeniKayit(), the
  // inner one before sec(). The handler works on the window while that call is still running, so
  // the results can be checked as soon as it returns.
  acilinca<TfrmYemekPlanEkle>([&](TfrmYemekPlanEkle *e) {
    e->tablo().setValue("TARIH", QDate(2024, 1, 7));
    acilinca<TfrmYemekTanim>([](TfrmYemekTanim *t) {
      // Three dishes are stored, two for "Öğle" and one for "Sabah"; a picker that ignored the
      // meal would show 3.
      QCOMPARE(t->yemekler()->rowCount(), 2); // the meal's dishes only
      t->yemekler()->locate("ACIKLAMA", "Mercimek çorbası");
      QVERIFY(t->Sec());
      t->yemekler()->locate("ACIKLAMA", "Pilav");
      QVERIFY(t->Sec());
    });
    e->sec("Öğle");
    QCOMPARE(e->tablo().value("OGLE").toString(), QStringLiteral("Mercimek çorbası , Pilav"));
    // Picking dishes changes only the row in memory. The table stays empty until kaydet().
    QCOMPARE(f.sayi("select count(*) from YEMEKPROGRAMI"), 0);
    QVERIFY(e->kaydet());
  });
  QVERIFY(l.YeniKayit());
  const auto r = f.db.rows("select * from YEMEKPROGRAMI");
  QCOMPARE(r.size(), 1);
  // The test never sets GUN; it comes from the date, and 7 January 2024 is a Sunday.
  QCOMPARE(r[0]["GUN"].toString(), QStringLiteral("Pazar"));
  QCOMPARE(r[0]["OGLE"].toString(), QStringLiteral("Mercimek çorbası , Pilav"));
  // Changing the date of a saved day writes its weekday again.
  acilinca<TfrmYemekPlanEkle>([](TfrmYemekPlanEkle *e) {
    e->tablo().setValue("TARIH", QDate(2024, 1, 10));
    QVERIFY(e->kaydet());
  });
  QVERIFY(l.Incele());
  // The date moved from the 7th to the 10th, so a weekday written only for new rows would still
  // say "Pazar".
  QCOMPARE(f.db.scalar("select GUN from YEMEKPROGRAMI").toString(), QStringLiteral("Çarşamba"));
}

void TstYemekPlan::ayniGunIkiKezKaydedilmez() {
  KayitFixture f;
  f.db.execute("insert into YEMEKPROGRAMI (TARIH, GUN, SABAH) values ('2024-01-08', 'Pazartesi',"
               " 'Simit')");
  TfrmYemekPlan l(f.baglanti());
  acilinca<TfrmYemekPlanEkle>([](TfrmYemekPlanEkle *e) {
    e->tablo().setValue("TARIH", QDate(2024, 1, 8));
    // The 8th already has a row. A refused save leaves the window usable, so the same handler goes
    // on to try an empty date, which has its own message.
    QVERIFY(!e->kaydet());
    QCOMPARE(KayitFixture::sonMesaj(),
             QStringLiteral("08.01.2024 tarihi için yemek planı zaten kayıtlı!"));
    e->tablo().setValue("TARIH", QVariant());
    QVERIFY(!e->kaydet());
    QCOMPARE(KayitFixture::sonMesaj(), QStringLiteral("Tarih boş bırakılamaz!"));
  });
  // YeniKayit() returns true although both saves were refused, so its result does not mean that a
  // row was added; the two counts below show that.
  QVERIFY(l.YeniKayit());
  QCOMPARE(f.sayi("select count(*) from YEMEKPROGRAMI"), 1);
  QCOMPARE(l.tablo()->rowCount(), 1);
  // The same day itself saves again.
  acilinca<TfrmYemekPlanEkle>([](TfrmYemekPlanEkle *e) {
    e->tablo().setValue("ILGILI", "Aşçı");
    QVERIFY(e->kaydet());
  });
  // The check for a day planned twice has to leave out the row being edited, or a change of ILGILI
  // alone on the 8th would be refused as a duplicate of itself.
  QVERIFY(l.Incele());
  QCOMPARE(f.db.scalar("select ILGILI from YEMEKPROGRAMI").toString(), QStringLiteral("Aşçı"));
}

void TstYemekPlan::kapatinceSecilenlerKalmaz() {
  KayitFixture f;
  f.db.execute("insert into YEMEKTANIM (TURU, ACIKLAMA) values ('Sabah', 'Peynir')");
  f.db.execute("insert into YEMEKPROGRAMI (TARIH, GUN, SABAH) values ('2024-01-08', 'Pazartesi',"
               " 'Simit')");
  {
    // The inner block destroys the list window before the last checks, so they also cover whatever
    // closing it does to the database.
    TfrmYemekPlan l(f.baglanti());
    acilinca<TfrmYemekPlanEkle>([](TfrmYemekPlanEkle *e) {
      acilinca<TfrmYemekTanim>([](TfrmYemekTanim *t) { QVERIFY(t->Sec()); });
      e->sec("Sabah");
      // The pick is added to what the day already had, "Simit", and does not replace it.
      QCOMPARE(e->tablo().value("SABAH").toString(), QStringLiteral("Simit , Peynir"));
      e->dugmeBul("Kapat")->click();
    });
    QVERIFY(l.Incele());
    // The list is still open here: it has to show the stored value again, not the text of the
    // abandoned edit.
    QCOMPARE(l.tablo()->value(0, "SABAH").toString(), QStringLiteral("Simit"));
    // A new day closed without saving leaves nothing.
    acilinca<TfrmYemekPlanEkle>([](TfrmYemekPlanEkle *e) {
      e->tablo().setValue("ILGILI", "x");
      e->reject();
    });
    QVERIFY(l.YeniKayit());
    QCOMPARE(l.tablo()->rowCount(), 1);
  }
  QCOMPARE(f.sayi("select count(*) from YEMEKPROGRAMI"), 1);
  QCOMPARE(f.db.scalar("select SABAH from YEMEKPROGRAMI").toString(), QStringLiteral("Simit"));
}

void TstYemekPlan::yemekTanimlari() {
  KayitFixture f;
  // The picker writes into the current row of the dataset it is given, in the column of its meal.
  // A memory dataset with one SABAH column and one empty row is enough to run it without the plan
  // window.
  fb::MemoryDataset plan({"SABAH"});
  plan.appendRow({QVariant()});
  plan.setCurrentRow(0);
  TfrmYemekTanim t(plan, "Sabah");
  QVERIFY(!t.Ekle()); // empty box: nothing
  t.metin()->setText("Haşlanmış yumurta");
  QVERIFY(t.Ekle());
  // The box is emptied after a successful add, ready for the next dish.
  QVERIFY(t.metin()->text().isEmpty());
  QCOMPARE(f.sayi("select count(*) from YEMEKTANIM where TURU = 'Sabah'"), 1);
  // Text the database cannot store: told, nothing written.
  t.metin()->setText(QStringLiteral("Çorba \u4e2d"));
  // The Chinese character has no code in WIN1254, the database's character set. The failed row
  // must not stay in the list either, so the row count below is still 1.
  QVERIFY(!t.Ekle());
  QVERIFY(!KayitFixture::sonMesaj().isEmpty());
  QCOMPARE(t.yemekler()->rowCount(), 1);
  QCOMPARE(f.sayi("select count(*) from YEMEKTANIM"), 1);
  // The scripted answer stands for "yes" to the delete question, so no message box waits for a
  // user.
  ui::msg::script({true});
  QVERIFY(t.Sil());
  QCOMPARE(f.sayi("select count(*) from YEMEKTANIM"), 0);
  ekranGoruntusu(&t, "yemektanim");
}

// The rows are 1 to 5 March and both ends of the range count. From the 3rd gives 3, 4, 5; up to
// the 4th leaves 3, 4; with the first date cleared there is no lower limit and 1, 2, 3, 4 remain.
void TstYemekPlan::sorgulaTarihAraligi() {
  KayitFixture f;
  for (int g = 1; g <= 5; ++g)
    f.db.execute("insert into YEMEKPROGRAMI (TARIH) values (:t)", {{"t", QDate(2024, 3, g)}});
  TfrmYemekPlan l(f.baglanti());
  QCOMPARE(l.tablo()->rowCount(), 5);
  l.ilkTarih()->setDate(QDate(2024, 3, 3));
  QVERIFY(l.Sorgula());
  QCOMPARE(l.tablo()->rowCount(), 3);
  l.sonTarih()->setDate(QDate(2024, 3, 4));
  QVERIFY(l.Sorgula());
  QCOMPARE(l.tablo()->rowCount(), 2);
  l.ilkTarih()->setDate({});
  QVERIFY(l.Sorgula());
  QCOMPARE(l.tablo()->rowCount(), 4);
  ekranGoruntusu(&l, "yemekplani");
}

void TstYemekPlan::silmeHemenKalici() {
  KayitFixture f;
  f.db.execute("insert into YEMEKPROGRAMI (TARIH) values ('2024-03-01')");
  f.db.execute("insert into YEMEKPROGRAMI (TARIH) values ('2024-03-02')");
  TfrmYemekPlan l(f.baglanti());
  // The answers are used in order: the first Sil() is declined, returns false and keeps both rows,
  // the second is confirmed and deletes one.
  ui::msg::script({false, true});
  QVERIFY(!l.Sil());
  QCOMPARE(f.sayi("select count(*) from YEMEKPROGRAMI"), 2);
  QVERIFY(l.Sil());
  QCOMPARE(f.sayi("select count(*) from YEMEKPROGRAMI"), 1);
  QCOMPARE(l.tablo()->rowCount(), 1);
}

void TstYemekPlan::yazdirYerlesikVeSablon() {
  KayitFixture f;
  f.db.execute("insert into YEMEKPROGRAMI (TARIH, GUN, SABAH, OGLE, IKINDI) values ('2024-01-08',"
               " 'Pazartesi', 'Peynir , Zeytin', 'Mercimek çorbası , Pilav', 'Sütlaç')");
  sablonuYaz();
  QTemporaryDir klasor;
  // The template folder is a new, empty directory, so the first print finds no yemekler.fr3. The
  // session has to point there before the report is prepared.
  kres::session().templateFolder = klasor.path();
  TfrmYemekPlan l(f.baglanti());
  // Returns the text of the printed PDF, or an empty string when preparing or exporting fails; the
  // contains() checks then fail and show what was read.
  auto pdfMetni = [&](const QString &ad) {
    report::Report r;
    if (!l.raporuHazirla(r))
      return QString();
    const QString pdf = klasor.filePath(ad);
    if (!r.exportPdf(pdf))
      return QString();
    QProcess p;
    // "-layout" keeps the cells of a table row on one text line and "-" sends the text to standard
    // output. Without pdftotext installed the text is empty and the test fails; it does not skip.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  // No file: the built-in layout.
  const QString yerlesik = pdfMetni("yerlesik.pdf");
  QVERIFY2(yerlesik.contains("YEMEK LİSTESİ"), qPrintable(yerlesik));
  QVERIFY(yerlesik.contains("Mercimek çorbası , Pilav"));
  QVERIFY(yerlesik.contains("Pazartesi"));
  QVERIFY(yerlesik.contains("08.01.2024"));
  QVERIFY(yerlesik.contains("Sayfa No : 1"));
  // The shipped template.
  QVERIFY(QFile::copy(qEnvironmentVariable("YUVA_SOURCE_DIR") + "/taslak/yemekler.fr3",
                      klasor.filePath("yemekler.fr3")));
  const QString sablon = pdfMetni("sablon.pdf");
  QVERIFY2(sablon.contains("Sütlaç"), qPrintable(sablon));
  QVERIFY(sablon.contains("Pazartesi"));
}

QTEST_MAIN(TstYemekPlan)
#include "tst_yemekplan.moc"
