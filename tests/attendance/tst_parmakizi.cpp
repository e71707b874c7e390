// The fingerprint terminal's export file: the line reader, its fuzzing, the
// settings screen, and the import on the roll-call against a real database.

#include "attendance/devamsizlik.h"
#include "attendance/tfrmdevamsizliksinif.h"
#include "attendance/tfrmparmakiziayarlar.h"
#include "data/fb/dataset.h"
#include "devamsizlikfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace devamsizlik;

namespace {

// Writes a file for the import and returns its path. The QFile is closed when the function
// returns, so the bytes are on disk before a reader opens the path. The folder must stay alive as
// long as the path is used, because QTemporaryDir removes its contents when it is destroyed.
QString dosyaYaz(const QTemporaryDir &klasor, const QString &ad, const QByteArray &icerik) {
  const QString yol = klasor.filePath(ad);
  QFile f(yol);
  // QVERIFY expands to a plain return, which does not compile in a function that returns a
  // QString, so a file that cannot be opened ends the whole run instead.
  if (!f.open(QIODevice::WriteOnly))
    qFatal("%s", qPrintable(yol));
  f.write(icerik);
  return yol;
}

} // namespace

class TestParmakIzi : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Each row expects exactly five fields, however many the line holds: short lines are filled up
  // with empty strings and surplus fields are dropped.
  void fields_data() {
    QTest::addColumn<QString>("satir");
    QTest::addColumn<QStringList>("alanlar");
    QTest::newRow("five") << "1,00125,0,2014-03-25,08:05"
                          << QStringList{"1", "00125", "0", "2014-03-25", "08:05"};
    QTest::newRow("blanks trimmed")
        << " 1 , 7 ,I, 25.03.2014 , 8:05 " << QStringList{"1", "7", "I", "25.03.2014", "8:05"};
    QTest::newRow("fewer") << "1,2" << QStringList{"1", "2", "", "", ""};
    QTest::newRow("more") << "1,2,3,4,5,6,7" << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("empty") << "" << QStringList{"", "", "", "", ""};
    // Four commas already separate five empty fields, so this row gets by splitting what the row
    // above gets by filling up.
    QTest::newRow("only commas") << ",,,," << QStringList{"", "", "", "", ""};
  }
  void fields() {
    QFETCH(QString, satir);
    QFETCH(QStringList, alanlar);
    QCOMPARE(alanlaraBol(satir), alanlar);
  }

  void dates_data() {
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QDate>("tarih");
    QTest::newRow("dots") << "25.03.2014" << QDate(2014, 3, 25);
    QTest::newRow("slashes") << "25/03/2014" << QDate(2014, 3, 25);
    QTest::newRow("dashes") << "25-03-2014" << QDate(2014, 3, 25);
    QTest::newRow("commas") << "25,03,2014" << QDate(2014, 3, 25);
    QTest::newRow("year first") << "2014-03-25" << QDate(2014, 3, 25);
    // The two marks need not be the same. What makes this a year-first date is the four digits at
    // the front.
    QTest::newRow("year first, other marks") << "2014/03.25" << QDate(2014, 3, 25);
    QTest::newRow("year first with time") << "2014-03-25 08:05" << QDate(2014, 3, 25);
    QTest::newRow("no such day") << "31.02.2026" << QDate();
    QTest::newRow("no such day, year first") << "2026-02-31" << QDate();
    // The year-first form needs two digits for month and day: "2014-03-25" is read above,
    // "2014-3-25" gives an invalid date.
    QTest::newRow("short year first") << "2014-3-25" << QDate();
    QTest::newRow("letters") << "aa.bb.cccc" << QDate();
    QTest::newRow("empty") << "" << QDate();
  }
  void dates() {
    QFETCH(QString, metin);
    QFETCH(QDate, tarih);
    // Invalid QDate values compare equal, so the rows with QDate() pass only when the reader gives
    // no date at all.
    QCOMPARE(tarihOku(metin), tarih);
  }

  // The example line, zero removal on and off, and lines that cannot be read.
  void lines() {
    ParmakIziAyar a;
    a.sifirSil = true;
    auto o = satirOku(QStringLiteral("1,00125,0,2014-03-25,08:05"), a);
    QVERIFY(o);
    // The extra parentheses keep the commas inside the braces from being taken by the preprocessor
    // as further QCOMPARE arguments.
    QCOMPARE(*o, (Okuma{"1", "125", "0", QDate(2014, 3, 25), QTime(8, 5)}));
    a.sifirSil = false;
    QCOMPARE(satirOku(QStringLiteral("1,00125,0,25.03.2014,08:05"), a)->ogrenciNo,
             QStringLiteral("00125"));
    // With zero removal off the number is kept as text, so letters are accepted. The same line is
    // the first one refused below, once removal is on.
    QCOMPARE(satirOku(QStringLiteral("1,A12,0,25.03.2014,08:05"), a)->ogrenciNo,
             QStringLiteral("A12"));
    // Other positions.
    const ParmakIziAyar b{5, 4, 3, 2, 1, true};
    // Positions count from 1. Here they run backwards: device from field 5 ("3"), number from
    // field 4 ("007", stored as "7"), operation from field 3, date from field 2 and time from
    // field 1.
    QCOMPARE(*satirOku(QStringLiteral("08:05,25.03.2014,G,007,3"), b),
             (Okuma{"3", "7", "G", QDate(2014, 3, 25), QTime(8, 5)}));
    // No time: kept, counts at the start of the day.
    QVERIFY(!satirOku(QStringLiteral("1,7,0,25.03.2014"), a)->saat.isValid());
    a.sifirSil = true;
    // In order: letters in the number, no number, a day that does not exist, no date, an
    // impossible time, and a number too large for 64 bits. A missing time is accepted above, but a
    // time that is present must be valid.
    for (const char *bozuk :
         {"1,A12,0,25.03.2014,08:05", "1,,0,25.03.2014,08:05", "1,7,0,31.02.2026,08:05",
          "1,7,0,,08:05", "1,7,0,25.03.2014,25:99", "1,99999999999999999999999,0,25.03.2014,08:05"})
      QVERIFY2(!satirOku(QString::fromLatin1(bozuk), a), bozuk);
    // Position 0 is below the first field and 6 is past the last. The line itself is good, so the
    // refusal below comes from the settings alone.
    const ParmakIziAyar disarida{0, 2, 3, 4, 6, false};
    QVERIFY(!disarida.gecerli());
    QVERIFY(!satirOku(QStringLiteral("1,7,0,25.03.2014,08:05"), disarida));
  }

  // Encodings and line ends: UTF-8 with a mark, Windows-1254, CR LF, blank
  // lines left out with their numbers kept.
  void fileLines() {
    // The literal is split after the mark because a hex escape takes every hex digit that follows.
    // Joined, "\xBF" and the "1" would be read as one longer escape.
    QByteArray utf8 = "\xEF\xBB\xBF"
                      "1,7,Giriş,25.03.2014,08:05\r\n\r\n1,8,Çıkış,25.03.2014,16:00\r\n";
    auto l = dosyaSatirlari(utf8);
    QCOMPARE(l.size(), 2);
    QCOMPARE(l[0].metin, QStringLiteral("1,7,Giriş,25.03.2014,08:05"));
    QCOMPARE(l[1].no, 3);
    QStringEncoder w("windows-1254");
    const QByteArray win = w.encode(QStringLiteral("1,7,Giriş,25.03.2014,08:05\n"));
    // In UTF-8 the "ş" is the bytes C5 9F, in Windows-1254 the single byte FE. Without a C5 the
    // sample really tests the second encoding.
    QVERIFY(!win.contains("\xC5")); // not UTF-8
    QCOMPARE(dosyaSatirlari(win).first().metin, QStringLiteral("1,7,Giriş,25.03.2014,08:05"));
    const OkumaSonucu s = dosyaOku(
        "1,7,0,25.03.2014,08:05\nbozuk satir\n\n1,8,0,2014-03-25,08:06\n1,9,0,31.02.2026,08:07",
        ParmakIziAyar{});
    QCOMPARE(s.okumalar.size(), 2);
    QCOMPARE(s.atlanan, 2);
    QCOMPARE(s.ilkAtlananSatir, 2);
    // A binary file: nothing read, nothing crashing.
    QRandomGenerator rnd(7);
    QByteArray ikili;
    for (int i = 0; i < 4096; ++i)
      ikili.append(char(rnd.bounded(256)));
    const OkumaSonucu b = dosyaOku(ikili, ParmakIziAyar{});
    // A line gives at most one reading or one skip, so the two counts together can never exceed
    // the number of lines. The seed is fixed, so the same bytes are tested on every run.
    QVERIFY(b.okumalar.size() + b.atlanan <= dosyaSatirlari(ikili).size());
  }

  // A few thousand generated lines, good ones and bad ones mixed: the reader
  // keeps exactly the good ones and counts the others.
  void fuzzLineReader() {
    // The fixed seed makes a failure repeatable. Adding or reordering a draw changes all the lines
    // that follow it.
    QRandomGenerator rnd(20260315);
    QElapsedTimer sure;
    sure.start();
    for (bool sifirSil : {true, false}) {
      const ParmakIziAyar ayar{1, 2, 3, 4, 5, sifirSil};
      QByteArray dosya;
      int iyi = 0, kotu = 0, bos = 0;
      // Picks `uzunluk` characters from `harfler`. Length 0 gives an empty string; the character
      // set itself must not be empty.
      auto rastgele = [&](int uzunluk, const QString &harfler) {
        QString s;
        for (int i = 0; i < uzunluk; ++i)
          s += harfler.at(rnd.bounded(int(harfler.size())));
        return s;
      };
      // Has neither CR nor LF on purpose: either one would split a generated line in two and upset
      // the counts.
      const QString herSey = QStringLiteral("0123456789abcXYZ,.;:/- \t\"'ğüşİıöç\\");
      for (int i = 0; i < 4000; ++i) {
        // Values 0 to 2 make good lines, 3 and 4 bad ones, and 5 is blank one time in three and
        // otherwise bad, so about half of the 4000 lines are good.
        const int tur = rnd.bounded(6);
        QString satir;
        if (tur <= 2) { // a good reading in one of the two date forms
          const QDate g = QDate(2020, 1, 1).addDays(rnd.bounded(2000));
          const QString tarih = tur == 0   ? g.toString("dd.MM.yyyy")
                                : tur == 1 ? g.toString("yyyy-MM-dd")
                                           : g.toString("dd/MM/yyyy");
          // The blanks around the student number check the trimming. The number has one to six
          // digits and may be all zeros, which matters for the check after the import.
          satir = QStringLiteral("%1, %2 ,%3,%4,%5:%6")
                      .arg(rnd.bounded(9))
                      .arg(rastgele(1 + rnd.bounded(6), QStringLiteral("0123456789")))
                      .arg(rnd.bounded(2))
                      .arg(tarih)
                      .arg(rnd.bounded(24), 2, 10, QLatin1Char('0'))
                      .arg(rnd.bounded(60), 2, 10, QLatin1Char('0'));
          // Fields after the fifth are ignored, so the line still counts as good.
          if (rnd.bounded(4) == 0)
            satir += QStringLiteral(",fazla,alan");
          ++iyi;
        } else if (tur == 3) { // a date that is not a date
          // The character set has no digits and no comma, so the text can never become a date by
          // chance and the fields stay in place.
          satir = QStringLiteral("1,5,0,%1,08:00").arg(rastgele(rnd.bounded(12), "abc.-/ "));
          ++kotu;
        } else if (tur == 4) { // fields missing: no date at all
          // No comma can be drawn here either, so the line has two fields at most and the date
          // field is always empty.
          satir = QStringLiteral("1,%1").arg(rastgele(rnd.bounded(20), "0123456789abc ."));
          ++kotu;
        } else if (rnd.bounded(3) == 0) {
          satir = QStringLiteral("   ");
          ++bos;
        } else { // anything, with a day that does not exist in its date field
          // Commas are removed from the random part so that it stays one field. The impossible
          // date then always lands in position 4, where the settings look for it.
          satir = rastgele(rnd.bounded(30), herSey).remove(QLatin1Char(',')) +
                  QStringLiteral(",1,0,30.02.2021,08:00");
          ++kotu;
        }
        // Both line ends are mixed within one file, not just between files.
        dosya += satir.toUtf8() + (rnd.bounded(2) ? "\r\n" : "\n");
      }
      const OkumaSonucu s = dosyaOku(dosya, ayar);
      QCOMPARE(int(s.okumalar.size()), iyi);
      QCOMPARE(s.atlanan, kotu);
      for (const Okuma &o : s.okumalar) {
        QVERIFY(o.tarih.isValid());
        // A number of zeros only, such as "000", is reduced to "0" and not to an empty string, so
        // that one value may begin with a zero.
        if (sifirSil)
          QVERIFY(o.ogrenciNo == QLatin1String("0") || !o.ogrenciNo.startsWith(QLatin1Char('0')));
      }
      Q_UNUSED(bos);
    }
    QVERIFY(sure.elapsed() < 20000);
  }

  // The settings screen: positions outside 1..5 refused, the row made once.
  void settingsScreen() {
    DevamsizlikFixture f;
    {
      TfrmParmakIziAyarlar d(f.baglanti());
      ekranGoruntusu(&d, QStringLiteral("parmakizi_ayar"));
      // No row has been stored yet, so the screen opens with its default positions.
      QCOMPARE(d.ayarlar()->value("OGRENCINO").toInt(), 2);
      d.ayarlar()->setValue("TARIH", 6);
      QVERIFY(!d.Tamam());
      QCOMPARE(ui::msg::shown().last().text,
               QStringLiteral("Sütun numaraları 1 ile 5 arasında olmalıdır!"));
      QCOMPARE(f.sayi("select count(*) from PARMAKIZIAYARLAR"), 0);
      // Date and time are swapped against the defaults 4 and 5. If ayarOku fell back to defaults
      // at the end, the comparison would show it.
      d.ayarlar()->setValue("TARIH", 5);
      d.ayarlar()->setValue("SAAT", 4);
      d.ayarlar()->setValue("OGRENCINOBASINDAKISIFIRLARISIL", 1);
      QVERIFY(d.Tamam());
    }
    {
      // The second opening must find the stored row and save into it. An insert here would make
      // the count below 2.
      TfrmParmakIziAyarlar d(f.baglanti());
      QCOMPARE(d.ayarlar()->rowCount(), 1);
      QVERIFY(d.Tamam());
    }
    QCOMPARE(f.sayi("select count(*) from PARMAKIZIAYARLAR"), 1);
    fb::Transaction tr(f.db.connection());
    const ParmakIziAyar a = ayarOku(tr);
    QCOMPARE(a.tarih, 5);
    QCOMPARE(a.saat, 4);
    QVERIFY(a.sifirSil);
  }

  // The import: readings stored with "Kaydet" together with the marks,
  // students without a reading marked "Cihazda Yok", a reading of another
  // day counts, a file read twice is stored twice and said so, bad lines
  // counted; closing without "Kaydet" keeps nothing.
  void importOnRollCall_data() {
    QTest::addColumn<bool>("sifirSil");
    QTest::addColumn<bool>("yilOnce");
    QTest::newRow("zero removal, day first") << true << false;
    QTest::newRow("zero removal, year first") << true << true;
    QTest::newRow("as read, day first") << false << false;
    QTest::newRow("as read, year first") << false << true;
  }
  void importOnRollCall() {
    QFETCH(bool, sifirSil);
    QFETCH(bool, yilOnce);
    DevamsizlikFixture f;
    f.db.execute("insert into PARMAKIZIAYARLAR (CIHAZNO, OGRENCINO, ISLEM, TARIH, SAAT,"
                 " OGRENCINOBASINDAKISIFIRLARISIL) values (1, 2, 3, 4, 5, :s)",
                 {{"s", sifirSil ? 1 : 0}});
    const QDate gun(2025, 3, 11);
    auto tarih = [&](const QDate &d) {
      return d.toString(yilOnce ? "yyyy-MM-dd" : "dd.MM.yyyy").toLatin1();
    };
    f.ogrenci("Ali", "Kaya", "00125", f.papatya);             // in the file for the day
    f.ogrenci("Berk", "Ak", "126", f.papatya);                // in the file, another day only
    const int cem = f.ogrenci("Cem", "Er", "127", f.papatya); // not in the file, "Raporlu"
    f.ogrenci("Dila", "Su", QVariant(), f.papatya);           // no school number
    f.ogrenci("Ece", "Ay", "129", f.papatya);                 // read before, stored
    f.devamsizlik(cem, gun, QStringLiteral("Raporlu"));
    f.db.execute("insert into PARMAKIZI (CIHAZNO, OGRENCINO, ISLEM, TARIH, SAAT)"
                 " values ('1', '129', '0', :t, '07:55')",
                 {{"t", gun}});
    QTemporaryDir klasor;
    const QByteArray icerik = "1,00125,0," + tarih(gun) + ",08:05\n" + "1,126,0," +
                              tarih(gun.addDays(-1)) + ",08:10\n" + "1,127,0,31.02.2026,08:11\n" +
                              "\n" + "1,12x,0," + tarih(gun) + ",08:12\n";
    const QString yol = dosyaYaz(klasor, "okuma.txt", icerik);
    // Already counts Ece's stored reading, so the later checks compare against this start value
    // and not against zero.
    const int oncekiOkuma = f.sayi("select count(*) from PARMAKIZI");

    auto ac = [&](TfrmDevamsizlikSinif &d) {
      d.filtre()->setValue("TARIH", gun);
      d.filtre()->post();
    };
    auto isaretli = [](fb::MemoryDataset &h) {
      QStringList l;
      for (int r = 0; r < h.rowCount(); ++r)
        if (h.value(r, "devamsizliksebebi").toString() == QLatin1String("Cihazda Yok"))
          l << h.value(r, "adi").toString() + "/" + h.value(r, "devamsizlikturu").toString();
      return l;
    };
    // Ali's number is "00125" on the card and in the file: as read or
    // without zeros (125 on both sides) it matches.
    {
      TfrmDevamsizlikSinif d(f.baglanti());
      ac(d);
      ui::dialogs::script({QString()}); // cancelled: nothing happens
      QVERIFY(d.CihazdanVeriAl());
      QVERIFY(d.tblHafiza()->isEmpty());
      ui::dialogs::script({yol});
      QVERIFY(d.CihazdanVeriAl());
      QCOMPARE(ui::dialogs::asked().last().filter, QStringLiteral("Metin Belgesi (*.txt)"));
      if (QByteArray(QTest::currentDataTag()) == "zero removal, day first")
        ekranGoruntusu(&d, QStringLiteral("cihazdan_veri"));
      // Berk is spared by his reading of the day before and Ece by her stored one. Cem's line was
      // unreadable, so his "Raporlu" is replaced, and Dila has no number that could match.
      QCOMPARE(isaretli(*d.tblHafiza()), (QStringList{"Cem/Mazeretsiz", "Dila/Mazeretsiz"}));
      const QString m = ui::msg::shown().last().text;
      QVERIFY2(m.startsWith(sifirSil ? "2 satır okundu, 2 satır" : "3 satır okundu, 1 satır"),
               qPrintable(m));
      QVERIFY2(m.contains(QStringLiteral("İlk atlanan satır: 3.")), qPrintable(m));
      // Ece's stored reading does not occur in this file, so it must not set off the warning about
      // a file read before.
      QVERIFY(!m.contains(QStringLiteral("daha önce")));
      d.reject(); // closed without "Kaydet"
    }
    QCOMPARE(f.sayi("select count(*) from PARMAKIZI"), oncekiOkuma);
    QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK where DEVAMSIZLIKSEBEBI = 'Cihazda Yok'"), 0);
    const int okunan = sifirSil ? 2 : 3;
    {
      TfrmDevamsizlikSinif d(f.baglanti());
      ac(d);
      ui::dialogs::script({yol});
      QVERIFY(d.CihazdanVeriAl());
      QVERIFY(d.Kaydet());
      QCOMPARE(f.sayi("select count(*) from PARMAKIZI"), oncekiOkuma + okunan);
      // Read again: stored twice, and the message says so.
      ui::dialogs::script({yol});
      QVERIFY(d.CihazdanVeriAl());
      QVERIFY(ui::msg::shown().last().text.contains(
          QStringLiteral("Bu dosyanın bu güne ait okumaları daha önce kaydedilmiş")));
      QVERIFY(d.Kaydet());
    }
    QCOMPARE(f.sayi("select count(*) from PARMAKIZI"), oncekiOkuma + 2 * okunan);
    // The mark changes Cem's existing row for the day. A second row beside "Raporlu" would make
    // the size 2.
    const auto cemRows = f.db.rows("select * from DEVAMSIZLIK where OGRENCIID = :o", {{"o", cem}});
    QCOMPARE(cemRows.size(), 1);
    QCOMPARE(cemRows[0]["DEVAMSIZLIKTURU"].toString(), QStringLiteral("Mazeretsiz"));
    QCOMPARE(cemRows[0]["DEVAMSIZLIKSEBEBI"].toString(), QStringLiteral("Cihazda Yok"));
    QCOMPARE(f.sayi("select count(*) from DEVAMSIZLIK where DEVAMSIZLIKSEBEBI = 'Cihazda Yok'"), 2);
    // Zero removal also affects what is stored, not just the matching. Both stored copies carry
    // the same number, so it does not matter which one is returned.
    QCOMPARE(f.db.scalar("select first 1 OGRENCINO from PARMAKIZI where SAAT = '08:05'").toString(),
             sifirSil ? QStringLiteral("125") : QStringLiteral("00125"));
    QCOMPARE(
        f.db.scalar("select first 1 TARIHSAAT from PARMAKIZI where SAAT = '08:05'").toDateTime(),
        QDateTime(gun, QTime(8, 5)));
  }

  // "Cihazdan Veri Al" without a date: the warning, no file asked for.
  void importNeedsADate() {
    DevamsizlikFixture f;
    TfrmDevamsizlikSinif d(f.baglanti());
    d.filtre()->setValue("TARIH", QVariant());
    d.filtre()->post();
    // An answer is ready in case the dialog opens. The empty asked() list then proves that the
    // date is checked before any file is requested.
    ui::dialogs::script({QStringLiteral("/yok.txt")});
    QVERIFY(!d.CihazdanVeriAl());
    QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Tarih Seçmediniz!"));
    QVERIFY(ui::dialogs::asked().isEmpty());
  }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here for
// the test to link.
QTEST_MAIN(TestParmakIzi)
#include "tst_parmakizi.moc"
