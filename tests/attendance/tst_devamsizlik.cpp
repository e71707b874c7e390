// Absences per student, the bulk entry, the roll-call, the totals with the
// fee, the branch absence list and the roll-call sheet, against a real
// database.

#include "attendance/devamsizlik.h"
#include "attendance/tfrmdevamsizlik.h"
#include "attendance/tfrmdevamsizlik_liste.h"
#include "attendance/tfrmdevamsizliksinif.h"
#include "attendance/tfrmraporyoklama.h"
#include "attendance/tfrmrdevamsizlik2.h"
#include "attendance/yoklamaformu.h"
#include "data/fb/dataset.h"
#include "devamsizlikfixture.h"
#include "reporting/engine/report.h"
#include "ui/grid.h"

#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace devamsizlik;

namespace {

// Runs the external pdftotext and takes the text from its standard output. Without the tool the
// result is an empty string, so the checks on the text fail rather than being skipped. Each page
// ends with a form feed, which the page count in rollCallSheet relies on.
QString pdfMetni(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Marks a row of the roll-call list as a teacher would in the grid.
void isaretle(fb::MemoryDataset &h, const QString &adi, const QVariant &tur,
              const QVariant &saat = {}, const QString &sebep = {}) {
  // A failed QVERIFY leaves only this helper; the test is marked as failed, but its caller runs
  // on. Hours and reason are written on every call, so arguments left out overwrite what the row
  // held before.
  QVERIFY(h.locate(QStringLiteral("adi"), adi));
  h.setValue(QStringLiteral("devamsizlikturu"), tur);
  h.setValue(QStringLiteral("saat"), saat);
  h.setValue(QStringLiteral("devamsizliksebebi"), sebep);
  h.post();
}

} // namespace

// Each test function builds its own DevamsizlikFixture, so no absence rows pass from one test to
// the next. QSettings does outlive a test, which is why branchListAgainstSql clears and restores
// its own key.
class TestDevamsizlik : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    // These two names decide where a default QSettings stores its values; names of the test's own
    // keep the column choices apart from those of an installed program.
    QCoreApplication::setOrganizationName(QStringLiteral("yuva-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_devamsizlik"));
  }

  // The counter line counts every term by kind; the grid shows the active
  // term; rows of an empty kind count nowhere on the line.
  void studentScreenCounterAndGrid() {
    DevamsizlikFixture f;
    const int ali = f.ogrenci("Ali", "Kaya", "7", f.papatya);
    f.devamsizlik(ali, QDate(2024, 10, 1), QStringLiteral("İzinli"));
    f.devamsizlik(ali, QDate(2024, 10, 2), QStringLiteral("İzinli"));
    f.devamsizlik(ali, QDate(2023, 10, 2), QStringLiteral("Raporlu"), f.eskiDonem);
    // A null kind: this row belongs in the grid but must not raise any counter.
    f.devamsizlik(ali, QDate(2024, 10, 3), QVariant());
    TfrmDevamsizlik d(f.baglanti(), ali);
    ekranGoruntusu(&d, QStringLiteral("ogrenci"));
    // Two İzinli of the active term plus one Raporlu of the old term make 3. A kind without rows
    // shows its label with no number, not a zero.
    QCOMPARE(d.sayacMetinleri(),
             (QStringList{"İzinli : 2", "Mazeretsiz :", "Raporlu : 1", "Toplam : 3"}));
    // The two İzinli rows and the one without a kind; the Raporlu row is left out because it
    // belongs to the old term.
    QCOMPARE(d.tablo()->rowCount(), 3);
    QCOMPARE(d.grid()->rowCount(), 3);
  }

  // A new row gets the student's defaults; closing without "Kaydet" leaves
  // nothing; "Kaydet" commits; a confirmed delete commits at once.
  void studentScreenSaveDeleteClose() {
    DevamsizlikFixture f;
    // The leading zeros are deliberate: the number must come back as the text "0042" further down,
    // which a conversion to an integer would turn into 42.
    const int ali = f.ogrenci("Ali", "Kaya", "0042", f.papatya);
    {
      TfrmDevamsizlik d(f.baglanti(), ali);
      QVERIFY(d.YeniKayit());
      d.tablo()->setValue("DEVAMSIZLIKTURU", QStringLiteral("Mazeretsiz"));
      d.reject();
    }
    // Counted through the fixture's connection, not the screen's, so a row the screen had not
    // committed would not be seen here in any case; what matters is that closing did not store it.
    QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK"), 0);
    {
      TfrmDevamsizlik d(f.baglanti(), ali);
      QVERIFY(d.YeniKayit());
      d.tablo()->setValue("DEVAMSIZLIKTURU", QStringLiteral("Mazeretsiz"));
      QVERIFY(d.Kaydet());
    }
    const auto r = f.db.rows("select * from DEVAMSIZLIK");
    QCOMPARE(r.size(), 1);
    // The test typed nothing but the kind. The other values checked here were filled in by
    // YeniKayit or Kaydet from the student, the session and today's date.
    QCOMPARE(r[0]["OGRENCIID"].toInt(), ali);
    QCOMPARE(r[0]["OKULNO"].toString(), QStringLiteral("0042"));
    QCOMPARE(r[0]["SUBENO"].toString(), QStringLiteral("1"));
    QCOMPARE(r[0]["KAYDIALAN"].toString(), QStringLiteral("MERVE"));
    QCOMPARE(r[0]["DONEM"].toInt(), f.donem);
    QCOMPARE(r[0]["TARIH"].toDate(), QDate::currentDate());
    {
      TfrmDevamsizlik d(f.baglanti(), ali);
      // The scripted answer stands in for the user's reply to the question. Sil returns true for a
      // refusal as well, so its result does not tell whether a row was deleted; the counts do.
      ui::msg::script({false});
      QVERIFY(d.Sil());
      QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK"), 1);
      ui::msg::script({true});
      QVERIFY(d.Sil());
      QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK"), 0); // before the screen closes
      d.reject();
    }
    QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK"), 0);
  }

  // The bulk entry: the end date included, reversed dates refused with a
  // message, days already stored skipped, one commit.
  void bulkEntry_data() {
    // eklenen is the number of rows the entry must add, and mesaj the text of the last message
    // shown; an empty mesaj means that no message is expected.
    QTest::addColumn<QDate>("bas");
    QTest::addColumn<QDate>("bit");
    QTest::addColumn<QString>("tur");
    QTest::addColumn<int>("eklenen");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("three days") << QDate(2025, 3, 10) << QDate(2025, 3, 12) << "Raporlu" << 3
                                << QString();
    QTest::newRow("equal dates") << QDate(2025, 3, 10) << QDate(2025, 3, 10) << "İzinli" << 1
                                 << QString();
    QTest::newRow("reversed") << QDate(2025, 3, 12) << QDate(2025, 3, 10) << "Raporlu" << 0
                              << "Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz!";
    // Without a kind nothing is stored and, unlike with reversed dates, nothing is said.
    QTest::newRow("no kind") << QDate(2025, 3, 10) << QDate(2025, 3, 12) << "" << 0 << QString();
    // 19, 20 and 21 March are asked for and the 20th is stored already, so 2 rows are added and 1
    // is skipped. The message joins its two sentences with a carriage return, which the comparison
    // includes.
    QTest::newRow("over a stored day") << QDate(2025, 3, 19) << QDate(2025, 3, 21) << "Raporlu" << 2
                                       << "2 gün için devamsızlık oluşturuldu.\r1 gün zaten "
                                          "kayıtlı olduğu için atlandı.";
    // 14 March 2025 is a Friday and the 17th a Monday: four rows, since Saturday and Sunday are
    // entered like other days.
    QTest::newRow("weekend kept") << QDate(2025, 3, 14) << QDate(2025, 3, 17) << "Raporlu" << 4
                                  << QString();
  }
  void bulkEntry() {
    QFETCH(QDate, bas);
    QFETCH(QDate, bit);
    QFETCH(QString, tur);
    QFETCH(int, eklenen);
    QFETCH(QString, mesaj);
    DevamsizlikFixture f;
    const int ali = f.ogrenci("Ali", "Kaya", "7", f.papatya);
    // This row exists in every case, but only the range from 19 to 21 March meets it. It belongs
    // to the old term, so the check for stored days has to look beyond the active one.
    f.devamsizlik(ali, QDate(2025, 3, 20), QStringLiteral("İzinli"), f.eskiDonem);
    const int once = f.sayi("select count(*) from DEVAMSIZLIK");
    TfrmDevamsizlik d(f.baglanti(), ali);
    {
      // The bulk dialog works inside the student screen's transaction and on its table, so it must
      // be closed while d still exists.
      TfrmDevamsizlik_Coklu c(d.transaction(), *d.tablo(), ali);
      fb::MemoryDataset &a = *c.alanlar();
      a.setValue("BASLANGIC", bas);
      a.setValue("BITIS", bit);
      a.setValue("TUR", tur);
      a.setValue("SEBEP", QStringLiteral("Grip"));
      a.post();
      if (QByteArray(QTest::currentDataTag()) == "three days")
        ekranGoruntusu(&c, QStringLiteral("toplu"));
      c.Olustur();
    }
    d.reject(); // committed by the bulk entry already
    QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK") - once, eklenen);
    // Holds for the whole table because there is a single student: a date found twice would mean
    // that a stored day was entered again.
    QCOMPARE(f.sayi("select count(*) from (select TARIH from DEVAMSIZLIK group by TARIH"
                    " having count(*) > 1)"),
             0);
    if (eklenen > 0) {
      // The latest date proves that the end day is included. The term condition is needed: the 20
      // March row of the old term would otherwise be the maximum when the range ends on the 12th.
      QCOMPARE(f.db.scalar("select max(TARIH) from DEVAMSIZLIK where DONEM = :d", {{"d", f.donem}})
                   .toDate(),
               bit);
      QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK where DEVAMSIZLIKSEBEBI = 'Grip'"
                      " and DEVAMSIZLIKTURU = :t and OGRENCIID = :o",
                      {{"t", tur}, {"o", ali}}),
               eklenen);
    }
    const auto shown = ui::msg::shown();
    // Compared in every case, so an unexpected message fails a case that should stay silent.
    QCOMPARE(shown.isEmpty() ? QString() : shown.last().text, mesaj);
  }

  // The roll-call lists a child once although it has education rows in two
  // terms; the class filter reads the active term's latest row (a child
  // moved to another class in the term is listed only there); pre-registered,
  // cancelled and other-branch children stay out; order by name.
  void rollCallListsEachChildOnce() {
    DevamsizlikFixture f;
    const int ali = f.ogrenci("Ali", "Kaya", "0012", f.papatya);
    f.egitim(ali, f.eskiDonem, f.gul, QStringLiteral("Devam Ediyor"));
    f.ogrenci("Çağla", "Er", "13", f.papatya);
    // No school number: a null there must not drop the child from the list.
    f.ogrenci("Cem", "Ak", QVariant(), f.gul);
    f.ogrenci("Deniz", "Su", "15", f.papatya, QStringLiteral("İptal"));
    f.ogrenci("Ece", "Ön", "16", f.papatya, QStringLiteral("Devam Ediyor"), 0);
    f.ogrenci("Fatma", "Ay", "17", f.papatya, QStringLiteral("Devam Ediyor"), 1, "2");
    f.ogrenci("Gizem", "Tan", "18"); // no education row
    const int hakan = f.ogrenci("Hakan", "Işık", "19", f.papatya);
    // A second row in the same active term, added after the Papatya one. Being the later, it
    // decides the class, so Hakan must appear under Gül and no longer under Papatya.
    f.egitim(hakan, f.donem, f.gul, QStringLiteral("Devam Ediyor"));
    TfrmDevamsizlikSinif d(f.baglanti());
    QCOMPARE(d.filtre()->value(0, "TARIH").toDate(), QDate::currentDate());
    QVERIFY(d.Listele());
    fb::MemoryDataset &h = *d.tblHafiza();
    // Reads the dataset afresh on each call, so the same helper serves after every Listele.
    const auto adlari = [&h] {
      QStringList a;
      for (int r = 0; r < h.rowCount(); ++r)
        a << h.value(r, "adi").toString();
      return a;
    };
    // Çağla stands between Cem and Gizem, which needs Turkish ordering; by character code Ç comes
    // after Z and would put her last. Gizem, who has no class, is listed as long as no class is
    // chosen.
    QCOMPARE(adlari(), (QStringList{"Ali", "Cem", "Çağla", "Gizem", "Hakan"}));
    QCOMPARE(h.value(0, "sinifi").toString(), QStringLiteral("Papatya"));
    QCOMPARE(h.value(0, "okulno").toString(), QStringLiteral("0012"));
    QCOMPARE(h.value(0, "donem").toString(), QString::number(f.donem));

    d.filtre()->setValue("SINIF", f.gul);
    // The filter is a dataset too: the value set above is posted before Listele reads it.
    d.filtre()->post();
    QVERIFY(d.Listele());
    QCOMPARE(adlari(), (QStringList{"Cem", "Hakan"}));
    d.filtre()->setValue("SINIF", f.papatya);
    d.filtre()->post();
    QVERIFY(d.Listele());
    QCOMPARE(adlari(), (QStringList{"Ali", "Çağla"}));

    // No date: the warning, and the list stays.
    d.filtre()->setValue("TARIH", QVariant());
    d.filtre()->post();
    QVERIFY(!d.Listele());
    QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Tarih Seçmediniz!"));
    QCOMPARE(ui::msg::shown().last().caption, QStringLiteral("Uyarı"));
  }

  // Save, reload, save again: one row per child and day, updated in place;
  // hours alone are stored with an empty kind; closing without "Kaydet"
  // stores nothing.
  void rollCallSaveAndReload() {
    DevamsizlikFixture f;
    const int ali = f.ogrenci("Ali", "Kaya", "12", f.papatya);
    const int cem = f.ogrenci("Cem", "Ak", "13", f.papatya);
    f.ogrenci("Efe", "Ay", "14", f.papatya);
    const QDate gun(2025, 3, 11);
    // Ali has a row of that day from another term already.
    f.devamsizlik(ali, gun, QStringLiteral("İzinli"), f.eskiDonem);
    {
      TfrmDevamsizlikSinif d(f.baglanti());
      d.filtre()->setValue("TARIH", gun);
      d.filtre()->post();
      QVERIFY(d.Listele());
      // This mark is posted in the list but never saved; the count after the block must still be
      // Ali's one earlier row.
      isaretle(*d.tblHafiza(), "Cem", QStringLiteral("Mazeretsiz"));
      d.reject();
    }
    QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK"), 1);

    TfrmDevamsizlikSinif d(f.baglanti());
    d.filtre()->setValue("TARIH", gun);
    d.filtre()->post();
    QVERIFY(d.Listele());
    fb::MemoryDataset &h = *d.tblHafiza();
    QVERIFY(h.locate("adi", "Ali"));
    // The stored row is shown although it belongs to the old term: the list looks it up by child
    // and day.
    QCOMPARE(h.value("devamsizlikturu").toString(), QStringLiteral("İzinli"));
    isaretle(h, "Ali", QStringLiteral("Raporlu"), {}, QStringLiteral("Ateş"));
    // Null kind with 2.5 hours. The hours alone are enough for a row to be stored.
    isaretle(h, "Cem", QVariant(), 2.5);
    ekranGoruntusu(&d, QStringLiteral("yoklama"));
    QVERIFY(d.Kaydet());
    QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Bilgiler Kaydedildi."));
    QCOMPARE(ui::msg::shown().last().caption, QStringLiteral("Bilgi"));
    QVERIFY(d.Kaydet()); // twice: updated, not doubled
    d.reject();

    // One row each for Ali and Cem. Efe was listed but not marked, and an unmarked child gets no
    // row.
    QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK"), 2);
    const auto a = f.db.rows("select * from DEVAMSIZLIK where OGRENCIID = :o", {{"o", ali}});
    QCOMPARE(a.size(), 1);
    QCOMPARE(a[0]["DEVAMSIZLIKTURU"].toString(), QStringLiteral("Raporlu"));
    QCOMPARE(a[0]["DEVAMSIZLIKSEBEBI"].toString(), QStringLiteral("Ateş"));
    // The update also moved the row from the old term to the active one, so saving a roll-call
    // over an existing day changes its term.
    QCOMPARE(a[0]["DONEM"].toInt(), f.donem);
    const auto c = f.db.rows("select * from DEVAMSIZLIK where OGRENCIID = :o", {{"o", cem}});
    QCOMPARE(c.size(), 1);
    QVERIFY(c[0]["DEVAMSIZLIKTURU"].toString().isEmpty());
    QCOMPARE(c[0]["SAAT"].toDouble(), 2.5);
    QCOMPARE(c[0]["TARIH"].toDate(), gun);
    QCOMPARE(c[0]["KAYDIALAN"].toString(), QStringLiteral("MERVE"));

    // Reloaded: what was stored shows again.
    TfrmDevamsizlikSinif yeniden(f.baglanti());
    yeniden.filtre()->setValue("TARIH", gun);
    yeniden.filtre()->post();
    QVERIFY(yeniden.Listele());
    QVERIFY(yeniden.tblHafiza()->locate("adi", "Cem"));
    QCOMPARE(yeniden.tblHafiza()->value("saat").toDouble(), 2.5);
    yeniden.reject();

    // The hours-only row counts on the totals screen, not on the counter line.
    TfrmRDevamsizlik2 t(f.baglanti(), cem);
    // Cem's only row has hours and no kind. This screen counts rows whatever their kind, so it
    // shows 1 where the counter line of the student screen shows 0.
    QCOMPARE(t.toplamMetni(), QStringLiteral("Toplam Devamsızlık : 1"));
    TfrmDevamsizlik s(f.baglanti(), cem);
    QCOMPARE(s.sayacMetinleri().last(), QStringLiteral("Toplam : 0"));
  }

  // The totals screen: the active term's rows within the range, times the fee.
  void totalsWithFee() {
    DevamsizlikFixture f;
    f.db.execute("update PARAMETRELER set DEVAMSIZLIKUCRETI = 25.50");
    const int ali = f.ogrenci("Ali", "Kaya", "12", f.papatya);
    // Five days, 3 to 7 March, all in the active term; the row added after the loop belongs to the
    // old term and must not be charged.
    for (int g = 3; g <= 7; ++g)
      f.devamsizlik(ali, QDate(2025, 3, g), QStringLiteral("Raporlu"));
    f.devamsizlik(ali, QDate(2024, 3, 5), QStringLiteral("Raporlu"), f.eskiDonem);
    TfrmRDevamsizlik2 t(f.baglanti(), ali);
    // The fee is 25.50 in the database; the text uses a decimal comma and drops the closing zero.
    QCOMPARE(t.ucretMetni(), QStringLiteral("Günlük Devamsızlık Ücreti : 25,5"));
    QCOMPARE(t.toplamMetni(), QStringLiteral("Toplam Devamsızlık : 5"));
    // 5 days at 25.50 make 127.50, written as 127,5.
    QCOMPARE(t.tutarMetni(), QStringLiteral("Devamsızlık Tutarı : 127,5 TL"));
    ekranGoruntusu(&t, QStringLiteral("toplam"));
    // Both ends of the range count: 4 and 5 March give 2 rows, and 2 times 25.50 is 51, written
    // without decimals.
    t.aralik()->setValue("ILK", QDate(2025, 3, 4));
    t.aralik()->setValue("SON", QDate(2025, 3, 5));
    t.aralik()->post();
    QVERIFY(t.Listele());
    QCOMPARE(t.liste()->rowCount(), 2);
    QCOMPARE(t.tutarMetni(), QStringLiteral("Devamsızlık Tutarı : 51 TL"));
    QCOMPARE(genelSayi(Money::fromCents(2500)), QStringLiteral("25"));
    // Only closing zeros are dropped: 1205 cents keep the inner zero and read 12,05, while 2500
    // cents lose both decimals.
    QCOMPARE(genelSayi(Money::fromCents(1205)), QStringLiteral("12,05"));
  }

  // The branch list: one line per absence of the term, counts by kind of all
  // terms, the same numbers as plain SQL; the column choice is kept.
  void branchListAgainstSql() {
    DevamsizlikFixture f;
    const int ali = f.ogrenci("Ali", "Kaya", "12", f.papatya);
    const int cem = f.ogrenci("Cem", "Ak", "13", f.gul);
    const int iptal = f.ogrenci("Deniz", "Su", "15", f.papatya, QStringLiteral("İptal"));
    const int diger = f.ogrenci("Fatma", "Ay", "17", f.papatya, "Devam Ediyor", 1, "2");
    f.db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, CEPTELEFONU) values (:o,"
                 " 'Ayşe Kaya', '0532')",
                 {{"o", ali}});
    // Ali gets Raporlu on 3 and 4 March and İzinli on the 5th. With the Mazeretsiz row of the old
    // term he has four absences, three of them in the active term.
    for (int g = 3; g <= 5; ++g)
      f.devamsizlik(ali, QDate(2025, 3, g), g == 5 ? "İzinli" : "Raporlu");
    f.devamsizlik(ali, QDate(2024, 3, 5), QStringLiteral("Mazeretsiz"), f.eskiDonem);
    f.devamsizlik(cem, QDate(2025, 4, 1), QStringLiteral("Mazeretsiz"));
    f.devamsizlik(iptal, QDate(2025, 3, 3), QStringLiteral("Raporlu"));
    f.devamsizlik(diger, QDate(2025, 3, 3), QStringLiteral("Raporlu"));
    // A column choice left by an earlier run would otherwise decide which columns this one starts
    // with.
    QSettings().remove(TfrmDevamsizlik_Liste::ayarDeposu());
    {
      TfrmDevamsizlik_Liste l(f.baglanti());
      // Ali's three rows of the active term and Cem's one. The cancelled child, the child of
      // branch 2 and Ali's row of the old term stay out.
      QCOMPARE(l.liste()->rowCount(), 4); // opened listed
      QCOMPARE(l.grid()->footerText("OKULNO"), QStringLiteral("Listelenen Kişi: 4"));
      // Ali has three lines and locate stops at one of them. The values checked next belong to the
      // child, not to the single absence, so any of his lines will do.
      QVERIFY(l.liste()->locate("OKULNO", "12"));
      QCOMPARE(l.liste()->value("ANNEADI").toString(), QStringLiteral("Ayşe Kaya"));
      QCOMPARE(l.liste()->value("SINIFADI").toString(), QStringLiteral("Papatya"));
      QCOMPARE(l.liste()->value("OGRENIMSEKLIADI").toString(), QStringLiteral("Tam Gün"));
      QCOMPARE(l.liste()->value("RAPORLU").toInt(),
               f.sayi("select count(*) from DEVAMSIZLIK where OGRENCIID = :o and"
                      " DEVAMSIZLIKTURU = 'Raporlu'",
                      {{"o", ali}}));
      // This one comes from the old term: the lines are limited to the active term, the counts per
      // kind are not.
      QCOMPARE(l.liste()->value("MAZERETSIZ").toInt(), 1);
      QCOMPARE(l.liste()->value("TOPLAM").toInt(),
               f.sayi("select count(*) from DEVAMSIZLIK where OGRENCIID = :o", {{"o", ali}}));
      l.aralik()->setValue("ILK", QDate(2025, 3, 1));
      l.aralik()->setValue("SON", QDate(2025, 3, 31));
      l.aralik()->post();
      QVERIFY(l.Listele());
      // Three rows: Ali's of March. Cem's falls on 1 April, outside the range. The SQL leaves the
      // cancelled child out by ID, and Fatma through the branch of her OGRENCI row, as her absence
      // carries the same term.
      QCOMPARE(l.liste()->rowCount(),
               f.sayi("select count(*) from DEVAMSIZLIK D join OGRENCI O on O.ID = D.OGRENCIID"
                      " where D.DONEM = :d and O.SUBENO = '1' and D.TARIH between"
                      " '2025-03-01' and '2025-03-31' and D.OGRENCIID <> :i",
                      {{"d", f.donem}, {"i", iptal}}));
      ekranGoruntusu(&l, QStringLiteral("liste"));
      l.grid()->setColumnVisible("ANNECEP", false);
    }
    QSettings s;
    QCOMPARE(s.value(TfrmDevamsizlik_Liste::ayarDeposu() + "/ANNECEP").toBool(), false);
    // A second screen, built after the first is gone, must find the hidden column in the settings;
    // the mother's name column shows that the others are untouched.
    TfrmDevamsizlik_Liste l(f.baglanti());
    QVERIFY(!l.grid()->isColumnVisible("ANNECEP"));
    QVERIFY(l.grid()->isColumnVisible("ANNEADI"));
    // Puts the column back, so that the stored choice does not stay changed after the test.
    l.grid()->setColumnVisible("ANNECEP", true);
  }

  // The sheet: the built-in one when the template file is missing (weekend
  // cells shaded, classes padded), the shipped template otherwise; both to
  // PDF and read back. A class-restricted user gets only their class.
  void rollCallSheet() {
    DevamsizlikFixture f;
    f.ogrenci("Ali", "Kaya", "12", f.papatya);
    f.ogrenci("Çağla", "Işık", "13", f.papatya);
    f.ogrenci("Cem", "Ak", "14", f.gul);
    f.ogrenci("Deniz", "Su", "15", f.gul, QStringLiteral("İptal"));
    // An empty folder, so no template file is found and the built-in sheet is used.
    QTemporaryDir klasor;
    kres::session().templateFolder = klasor.path();
    QString pdf = klasor.filePath("cizelge.pdf");
    QString degisken;
    int satir = 0;
    // Replaces the preview window with an export to a file, which lets Listele run without a user.
    // The function is shared by the whole program and holds references to this test's local
    // variables, so it has to be replaced again at the end of the test.
    TfrmRaporYoklama::gosterici() = [&](report::Report &r, QWidget *) {
      QVERIFY(r.exportPdf(pdf));
      degisken = r.prepared().pages.isEmpty() ? QString() : QStringLiteral("var");
      satir = r.dataSource(kYoklamaVeri)->rowCount();
    };
    TfrmRaporYoklama d(f.baglanti());
    ekranGoruntusu(&d, QStringLiteral("yoklama_raporu"));
    QVERIFY(d.Listele());
    // Ali, Çağla and Cem; Deniz is cancelled. The padding lines exist only in the report's data,
    // which is why satir is larger than this count.
    QCOMPARE(d.ogrenciler()->rowCount(), 3);
    QVERIFY(satir > 3); // padded with empty lines
    QString metin = pdfMetni(pdf);
    if (!qEnvironmentVariableIsEmpty("YUVA_SCREENSHOT_DIR"))
      QFile::copy(pdf, QDir(qEnvironmentVariable("YUVA_SCREENSHOT_DIR")).filePath("cizelge.pdf"));
    for (const char *beklenen : {"YOKLAMA ÇİZELGESİ", "Papatya", "Gül", "Ali Kaya", "Çağla Işık",
                                 "Cem Ak", "Mevcut Değil", "Geç Geldi", "___ / ___ / _______"})
      QVERIFY2(metin.contains(QString::fromUtf8(beklenen)), beklenen);
    QVERIFY(metin.contains(ayAdi(QDate::currentDate().month())));
    QVERIFY(!metin.contains(QStringLiteral("Deniz")));
    QCOMPARE(metin.count(QLatin1Char('\f')), 2); // a page per class

    // The shipped templates.
    kres::session().templateFolder =
        QDir(qEnvironmentVariable("YUVA_SOURCE_DIR")).filePath(QStringLiteral("taslak"));
    // Each Listele writes the same PDF again through the replaced function, so the text has to be
    // read anew for each template. The heading tells which of the two was used.
    for (bool ozel : {false, true}) {
      d.yoklamaListesi2()->setChecked(ozel);
      QVERIFY(d.Listele());
      metin = pdfMetni(pdf);
      QVERIFY(metin.contains(ozel ? QStringLiteral("HAFTALIK YOKLAMA LİSTESİ")
                                  : QStringLiteral("YOKLAMA ÇİZELGESİ")));
      QVERIFY(metin.contains(QStringLiteral("Çağla Işık")));
    }

    // A class-restricted user: only that class, whatever the field says.
    kres::session().classRestriction = f.gul;
    // Papatya is chosen on purpose against the restriction to Gül. The single child left is Cem:
    // Ali and Çağla are in the other class, and Deniz of Gül is cancelled.
    d.filtre()->setValue("SINIF", f.papatya);
    d.filtre()->post();
    QVERIFY(d.Listele());
    QCOMPARE(d.ogrenciler()->rowCount(), 1);
    QCOMPARE(d.ogrenciler()->value(0, "ADI").toString(), QStringLiteral("Cem"));
    // Back to the real preview, before the local variables used by the replacement go out of
    // scope.
    TfrmRaporYoklama::gosterici() = [](report::Report &r, QWidget *p) { r.preview(p); };
  }
};

QTEST_MAIN(TestDevamsizlik)
#include "tst_devamsizlik.moc"
