// The VAT of invoice lines in kuruş: included and excluded VAT, the rates in
// use, odd kuruş, discounts, and the checks of a typed line.

#include "data/kdv.h"

#include <QtTest>

namespace {

// Amounts are given in whole kuruş, so no double can blur the one-kuruş differences these tests
// are about.
Money k(qint64 kurus) {
  return Money::fromCents(kurus);
}

} // namespace

// These tests need no database: they go from a single line through the sums of an invoice to the
// checks on typed text.
class TestKdv : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void satir_data();
  void satir();
  void birFaturadaBirkacOran();
  void kontrol_data();
  void kontrol();
  void miktar();
};

// The quantity is text as a user types it; all amounts are kuruş. The LL suffixes are needed
// because a table value must have exactly the type of its column, here qint64.
void TestKdv::satir_data() {
  QTest::addColumn<QString>("miktar");
  QTest::addColumn<qint64>("fiyat");
  QTest::addColumn<qint64>("indirim");
  QTest::addColumn<int>("oran");
  QTest::addColumn<int>("tip");
  QTest::addColumn<qint64>("tutar");
  QTest::addColumn<qint64>("matrah");
  QTest::addColumn<qint64>("kdv");
  QTest::addColumn<qint64>("toplam");
  const int D = kdv::dahil, H = kdv::haric;
  // Included: the line total is the amount typed; the base is taken out of it.
  QTest::newRow("dahil 1180 %18") << "1" << 118000LL << 0LL << 18 << D << 118000LL << 100000LL
                                  << 18000LL << 118000LL;
  // 2 x 590 - 180 = 1000. The base is 100000 / 1.18 = 84745.76, rounded to 84746, and the VAT is
  // the rest, 15254.
  QTest::newRow("dahil 2x590-180 %18")
      << "2" << 59000LL << 18000LL << 18 << D << 100000LL << 84746LL << 15254LL << 100000LL;
  QTest::newRow("dahil %0") << "1" << 12345LL << 0LL << 0 << D << 12345LL << 12345LL << 0LL
                            << 12345LL;
  QTest::newRow("dahil %1") << "1" << 10000LL << 0LL << 1 << D << 10000LL << 9901LL << 99LL
                            << 10000LL;
  // 1 / 1.08 = 0.93 rounds to 1, so the base takes the single kuruş and no VAT is left.
  QTest::newRow("dahil %8 bir kuruş") << "1" << 1LL << 0LL << 8 << D << 1LL << 1LL << 0LL << 1LL;
  QTest::newRow("dahil %10 3x33,33")
      << "3" << 3333LL << 0LL << 10 << D << 9999LL << 9090LL << 909LL << 9999LL;
  QTest::newRow("dahil %20") << "1" << 1000LL << 0LL << 20 << D << 1000LL << 833LL << 167LL
                             << 1000LL;
  // 1.5 x 1001 = 1501.5 becomes 1502 first; the base is then taken from the rounded amount: 1502 /
  // 1.18 = 1272.88, so 1273.
  QTest::newRow("dahil 1,5x10,01 %18: yarım kuruş yukarı")
      << "1,5" << 1001LL << 0LL << 18 << D << 1502LL << 1273LL << 229LL << 1502LL;
  // A discount equal to the line is allowed and gives zeros throughout.
  QTest::newRow("dahil indirim tutarın tamamı")
      << "1" << 5000LL << 5000LL << 18 << D << 0LL << 0LL << 0LL << 0LL;
  // Excluded: the amount is the base; the VAT comes on top.
  QTest::newRow("hariç 1000 %18") << "1" << 100000LL << 0LL << 18 << H << 100000LL << 100000LL
                                  << 18000LL << 118000LL;
  QTest::newRow("hariç 2x590-180 %20")
      << "2" << 59000LL << 18000LL << 20 << H << 100000LL << 100000LL << 20000LL << 120000LL;
  QTest::newRow("hariç %8 0,07") << "1" << 7LL << 0LL << 8 << H << 7LL << 7LL << 1LL << 8LL;
  // 10 % of 5 is 0.5 and becomes 1. Rounding ties to even, as finans::roundTo does, would give 0.
  QTest::newRow("hariç %10 yarım kuruş yukarı")
      << "1" << 5LL << 0LL << 10 << H << 5LL << 5LL << 1LL << 6LL;
  QTest::newRow("hariç %0") << "7" << 1234LL << 0LL << 0 << H << 8638LL << 8638LL << 0LL << 8638LL;
  QTest::newRow("hariç %1 49,99") << "1" << 4999LL << 0LL << 1 << H << 4999LL << 4999LL << 50LL
                                  << 5049LL;
}

void TestKdv::satir() {
  QFETCH(QString, miktar);
  QFETCH(qint64, fiyat);
  QFETCH(qint64, indirim);
  QFETCH(int, oran);
  QFETCH(int, tip);
  // The quantity is dereferenced unchecked, so the table may hold only texts that miktarOku can
  // read.
  const kdv::Satir s = kdv::hesapla(*kdv::miktarOku(miktar), k(fiyat), k(indirim), oran, tip);
  QTEST(qint64(s.tutar.cents()), "tutar");
  QTEST(qint64(s.matrah.cents()), "matrah");
  QTEST(qint64(s.kdv.cents()), "kdv");
  QTEST(qint64(s.toplam.cents()), "toplam");
  // Base and VAT must add up exactly. Rounding each on its own could leave them a kuruş apart from
  // the total.
  QCOMPARE(s.matrah + s.kdv, s.toplam);
  if (kdv::kdvDahil(tip))
    QCOMPARE(s.toplam, s.tutar);
}

// The header is the sum of the rounded lines: what the lines print adds up
// to what the totals print, whatever the rates.
void TestKdv::birFaturadaBirkacOran() {
  for (int tip : {kdv::dahil, kdv::haric}) {
    // Quantities are in thousandths, so 2000 means 2 pieces.
    const QList<kdv::Satir> satirlar{
        kdv::hesapla(2000, k(59000), k(18000), 18, tip),
        kdv::hesapla(3000, k(3333), Money(), 10, tip),
        kdv::hesapla(1000, k(1000), Money(), 20, tip),
        kdv::hesapla(1000, k(1), Money(), 8, tip),
    };
    Money matrah, vergi, genel;
    for (const kdv::Satir &s : satirlar) {
      matrah += s.matrah;
      vergi += s.kdv;
      genel += s.toplam;
    }
    QCOMPARE(matrah + vergi, genel);
    if (tip == kdv::dahil) {
      QCOMPARE(genel, k(100000 + 9999 + 1000 + 1));
      QCOMPARE(vergi, k(15254 + 909 + 167 + 0));
    } else {
      QCOMPARE(matrah, k(100000 + 9999 + 1000 + 1));
      // Each line is rounded before adding: 10 % of 9999 is 999.9 and counts as 1000, 8 % of 1 is
      // 0.08 and counts as 0.
      QCOMPARE(vergi, k(18000 + 1000 + 200 + 0));
    }
  }
}

void TestKdv::kontrol_data() {
  QTest::addColumn<QStringList>("girdi"); // text, quantity, price, rate, discount
  QTest::addColumn<QString>("mesaj");
  QTest::addColumn<QString>("alan");
  auto satir = [](const char *ad, QStringList g, const char *mesaj, const char *alan) {
    QTest::newRow(ad) << g << QString::fromUtf8(mesaj) << QString::fromLatin1(alan);
  };
  // Empty message and field mean that no error is expected. kontrol compares the parsed values
  // with this row's numbers, so another valid row would fail there.
  satir("doğru", {"Eğitim Ücreti", "2", "590", "18", "180"}, "", "");
  satir("boş açıklama", {"  ", "1", "10", "18", "0"}, "Açıklama Alanını Boş Bıraktınız!",
        "aciklama");
  satir("boş fiyat", {"Ücret", "1", "", "18", "0"}, "Fiyatı Alanını Boş Bıraktınız!", "fiyat");
  // A price of zero is treated like an empty one.
  satir("sıfır fiyat", {"Ücret", "1", "0,00", "18", "0"}, "Fiyatı Alanını Boş Bıraktınız!",
        "fiyat");
  satir("harfli fiyat", {"Ücret", "1", "on lira", "18", "0"},
        "Fiyatı Alanına Geçerli Bir Tutar Yazınız!", "fiyat");
  satir("eksi fiyat", {"Ücret", "1", "-5", "18", "0"}, "Fiyatı Eksi Olamaz!", "fiyat");
  satir("sıfır miktar", {"Ücret", "0", "10", "18", "0"}, "Miktarı Alanını Boş Bıraktınız!",
        "miktar");
  satir("harfli miktar", {"Ücret", "iki", "10", "18", "0"},
        "Miktarı Alanına Geçerli Bir Sayı Yazınız!", "miktar");
  satir("eksi miktar", {"Ücret", "-1", "10", "18", "0"}, "Miktarı Eksi Olamaz!", "miktar");
  satir("oran 100'den büyük", {"Ücret", "1", "10", "101", "0"},
        "Kdv Oranı 0 ile 100 Arasında Bir Tam Sayı Olmalıdır!", "oran");
  satir("eksi oran", {"Ücret", "1", "10", "-1", "0"},
        "Kdv Oranı 0 ile 100 Arasında Bir Tam Sayı Olmalıdır!", "oran");
  satir("harfli oran", {"Ücret", "1", "10", "onsekiz", "0"},
        "Kdv Oranı 0 ile 100 Arasında Bir Tam Sayı Olmalıdır!", "oran");
  satir("harfli indirim", {"Ücret", "1", "10", "18", "az"},
        "İndirim Tutarı Alanına Geçerli Bir Tutar Yazınız!", "indirim");
  satir("eksi indirim", {"Ücret", "1", "10", "18", "-1"}, "İndirim Tutarı Eksi Olamaz!", "indirim");
  // 2 x 590 = 1180, so this discount is one kuruş too large.
  satir("indirim satırdan büyük", {"Ücret", "2", "590", "18", "1180,01"},
        "İndirim Tutarı Satır Tutarından Büyük Olamaz!", "indirim");
}

void TestKdv::kontrol() {
  QFETCH(QStringList, girdi);
  QFETCH(QString, mesaj);
  QFETCH(QString, alan);
  // The order must match the input list: text, quantity, price, rate, discount.
  const kdv::Girdi g{girdi.at(0), girdi.at(1), girdi.at(2), girdi.at(3), girdi.at(4)};
  kdv::Deger d;
  const std::optional<kdv::Hata> h = kdv::satirKontrol(g, &d);
  QCOMPARE(h ? h->mesaj : QString(), mesaj);
  QCOMPARE(h ? h->alan : QString(), alan);
  if (!h) {
    QCOMPARE(d.miktar, 2000);
    QCOMPARE(d.fiyat, k(59000));
    QCOMPARE(d.oran, 18);
    QCOMPARE(d.indirim, k(18000));
  }
}

void TestKdv::miktar() {
  // The result is in thousandths, and both comma and point are read as the decimal sign.
  QCOMPARE(kdv::miktarOku("1,5").value_or(-1), 1500);
  QCOMPARE(kdv::miktarOku("0.250").value_or(-1), 250);
  QCOMPARE(kdv::miktarOku("12").value_or(-1), 12000);
  // A fourth decimal can't be held in thousandths and is refused, not rounded.
  QVERIFY(!kdv::miktarOku("1,2345"));
  QVERIFY(!kdv::miktarOku("1,"));
  QVERIFY(!kdv::miktarOku("1,2,3"));
  // Trailing zeros are dropped: 1500 prints as 1,5 and 2000 as 2.
  QCOMPARE(kdv::miktarMetni(1500), QStringLiteral("1,5"));
  QCOMPARE(kdv::miktarMetni(2000), QStringLiteral("2"));
  QCOMPARE(kdv::miktarFromDouble(kdv::miktarDouble(1250)), 1250);
}

// The guiless main starts no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestKdv)
#include "tst_kdv.moc"
