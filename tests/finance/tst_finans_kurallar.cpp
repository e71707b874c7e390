// The rules of instalment plans, of collecting notes into the cash book and of
// taking a collection back, against a real database where they write.

#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/helpers.h"
#include "finance/finansmetinleri.h"
#include "finance/tahsilat.h"
#include "finance/taksitplani.h"
#include "finansfixture.h"

using finans::Taksit;

namespace {

// Expected plans are written as plain date and amount pairs. Each amount goes through tl(), so
// QCOMPARE later compares whole Taksit values and not doubles.
QList<Taksit> taksitler(const QList<std::pair<QDate, double>> &l) {
  QList<Taksit> out;
  for (const auto &[d, m] : l)
    out.append({d, tl(m)});
  return out;
}

} // namespace

// Each test that touches the database builds its own FinansFixture and counts on an empty KASA
// table at the start: the row counts and the unfiltered sums over KASA would be wrong if rows from
// another test were left there.
class TestFinansKurallar : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void yuvarlama();
  void otomatikPlan_data();
  void otomatikPlan();
  void reddedilenPlanlar_data();
  void reddedilenPlanlar();
  void vadeVeSayiMetinleri();
  void tahsilatKontrolleri_data();
  void tahsilatKontrolleri();
  void odenmisSayilanSenet();
  void tahsilatSenetlereYayilir();
  void fazlaTutarHicbirSeyYazmaz();
  void tahsilatGeriAlinir();
  void silinemeyenKasaSatirlari();
  void pesinatSatiri();
  void ayniSenediIkiBaglantiTahsilEdemez();
  void yuruyusSirasindaOdenenSenetAtlanir();
  void ayniTahsilatIkiBaglantidanSilinemez();
  void silinmisSenedeTahsilatYazilmaz();
};

// RoundTo with ties to the even neighbour, on cents.
void TestFinansKurallar::yuvarlama() {
  // The second argument is a power of ten: 1 rounds to tens, -2 to cents. 125 lies midway between
  // 120 and 130 and goes to 120 because 12 is even; 135 goes to 140 because 14 is even.
  QCOMPARE(finans::roundTo(tl(333.33), 1), tl(330));
  QCOMPARE(finans::roundTo(tl(125), 1), tl(120));
  QCOMPARE(finans::roundTo(tl(135), 1), tl(140));
  // Negative ties follow the same rule: -135 lies between -130 and -140, and 14 is the even
  // neighbour.
  QCOMPARE(finans::roundTo(tl(-135), 1), tl(-140));
  QCOMPARE(finans::roundTo(tl(333.33), -2), tl(333.33));
  QCOMPARE(finans::esitPay(tl(1000), 3), tl(333.33));
  QCOMPARE(finans::esitPay(Money::fromCents(5), 2), Money::fromCents(2));  // 2.5 -> 2
  QCOMPARE(finans::esitPay(Money::fromCents(15), 2), Money::fromCents(8)); // 7.5 -> 8
  // 666.666... is rounded up here, so three equal shares would come to 2000.01. A plan can
  // therefore not give every note the equal share; the last one has to absorb the difference.
  QCOMPARE(finans::esitPay(tl(2000), 3), tl(666.67));
}

void TestFinansKurallar::otomatikPlan_data() {
  QTest::addColumn<double>("kalan");
  QTest::addColumn<int>("adet");
  QTest::addColumn<QDate>("baslangic");
  QTest::addColumn<QString>("vade");
  QTest::addColumn<bool>("kusuratsiz");
  QTest::addColumn<QList<Taksit>>("beklenen");

  const QDate eylul(2024, 9, 15);
  // 1000 / 3 gives 333.33 for all but the last note, which takes what is left: 1000 - 666.66 =
  // 333.34.
  QTest::newRow("1000 / 3") << 1000.0 << 3 << eylul << "Aylık" << false
                            << taksitler({{eylul, 333.33},
                                          {QDate(2024, 10, 15), 333.33},
                                          {QDate(2024, 11, 15), 333.34}});
  // With kusuratsiz the share is rounded to tens: 333.33 becomes 330, and the last note takes 1000
  // - 660 = 340.
  QTest::newRow("1000 / 3 küsüratsız")
      << 1000.0 << 3 << eylul << "Aylık" << true
      << taksitler({{eylul, 330}, {QDate(2024, 10, 15), 330}, {QDate(2024, 11, 15), 340}});
  // Rounding can also go up: 166.67 becomes 170, five notes take 850 and the last is left with
  // 150. The dates run over the year end without special handling.
  QTest::newRow("1000 / 6 küsüratsız: son taksit eksik kalır")
      << 1000.0 << 6 << eylul << "Aylık" << true
      << taksitler({{eylul, 170},
                    {QDate(2024, 10, 15), 170},
                    {QDate(2024, 11, 15), 170},
                    {QDate(2024, 12, 15), 170},
                    {QDate(2025, 1, 15), 170},
                    {QDate(2025, 2, 15), 150}});
  // Due dates are counted from the start date, not from the note before. Stepping on from 29
  // February would give 29 March; the expected date is 31 March, and only the months that are too
  // short fall back to their last day.
  QTest::newRow("ay sonu") << 400.0 << 4 << QDate(2024, 1, 31) << "Aylık" << false
                           << taksitler({{QDate(2024, 1, 31), 100},
                                         {QDate(2024, 2, 29), 100},
                                         {QDate(2024, 3, 31), 100},
                                         {QDate(2024, 4, 30), 100}});
  QTest::newRow("ay sonu, artık olmayan yıl")
      << 200.0 << 2 << QDate(2025, 1, 31) << "Aylık" << false
      << taksitler({{QDate(2025, 1, 31), 100}, {QDate(2025, 2, 28), 100}});
  // A number as the term means steps of that many days, not months: 1 March + 30 is 31 March, + 30
  // again is 30 April.
  QTest::newRow("30 günde bir") << 300.0 << 3 << QDate(2024, 3, 1) << "30" << false
                                << taksitler({{QDate(2024, 3, 1), 100},
                                              {QDate(2024, 3, 31), 100},
                                              {QDate(2024, 4, 30), 100}});
  // A single note is also the last one, so it takes the full rest of 1234.56 and is not rounded to
  // 1230 although kusuratsiz is set.
  QTest::newRow("tek taksit") << 1234.56 << 1 << eylul << "Aylık" << true
                              << taksitler({{eylul, 1234.56}});
}

void TestFinansKurallar::otomatikPlan() {
  QFETCH(double, kalan);
  QFETCH(int, adet);
  QFETCH(QDate, baslangic);
  QFETCH(QString, vade);
  QFETCH(bool, kusuratsiz);
  QFETCH(QList<Taksit>, beklenen);
  const auto v = finans::vadeCoz(vade);
  // vadeCoz returns nothing for a text it can't read, so this check must stand before the
  // dereference below.
  QVERIFY(v);
  const finans::Plan p = finans::otomatikPlan({tl(kalan), adet, baslangic, *v, kusuratsiz});
  QVERIFY2(p.gecerli(), qPrintable(p.hata));
  QCOMPARE(p.taksitler, beklenen);
  // The sum is checked apart from the expected list: whatever the rounding, the notes together
  // must come to exactly the amount that was to be split.
  Money toplam;
  for (const Taksit &t : p.taksitler)
    toplam += t.tutar;
  QCOMPARE(toplam, tl(kalan));
}

void TestFinansKurallar::reddedilenPlanlar_data() {
  QTest::addColumn<double>("kalan");
  QTest::addColumn<int>("adet");
  QTest::addColumn<bool>("kusuratsiz");
  QTest::addColumn<QString>("mesaj");
  // A count of zero is reported as missing information, while the rows below, which have a usable
  // count, get the message about zero instalments.
  QTest::newRow("sıfır taksit") << 1000.0 << 0 << false << finans::eksikBilgiMesaji();
  // 40 / 6 = 6,67 -> 10 each, the last one 40 - 50 = -10
  QTest::newRow("son taksit eksi") << 40.0 << 6 << true << finans::sifirTaksitMesaji();
  // 100 / 11 = 9,09 -> 10 each, the last one 100 - 100 = 0
  QTest::newRow("son taksit sıfır") << 100.0 << 11 << true << finans::sifirTaksitMesaji();
  // 10 / 3 = 3,33 -> 0 each: notes of nothing
  QTest::newRow("taksitler sıfır") << 10.0 << 3 << true << finans::sifirTaksitMesaji();
  // Nothing left to split would make each note 0, so it is refused with the same message as shares
  // that round down to nothing.
  QTest::newRow("kalan sıfır") << 0.0 << 3 << false << finans::sifirTaksitMesaji();
}

void TestFinansKurallar::reddedilenPlanlar() {
  QFETCH(double, kalan);
  QFETCH(int, adet);
  QFETCH(bool, kusuratsiz);
  QFETCH(QString, mesaj);
  // The monthly term is given directly, so these rows don't depend on how vadeCoz reads a text.
  const finans::Plan p =
      finans::otomatikPlan({tl(kalan), adet, QDate(2024, 9, 1), {true, 0}, kusuratsiz});
  QCOMPARE(p.hata, mesaj);
  // A refused plan carries no notes at all, so a caller can't pick up a half-built list along with
  // the error.
  QVERIFY(p.taksitler.isEmpty());
}

void TestFinansKurallar::vadeVeSayiMetinleri() {
  // The word is matched with its capital letter: "Aylık" is read as monthly, while "aylık" is
  // among the refused texts below.
  QVERIFY(finans::vadeCoz("Aylık") && finans::vadeCoz("Aylık")->aylik);
  // Blanks around the number are ignored.
  QCOMPARE(finans::vadeCoz(" 25 ")->gun, 25);
  // A day step must be a whole number above zero. With "0" all notes would fall on one day, and
  // with "-30" they would run backwards.
  for (const char *kotu : {"aylık", "abc", "0", "-30", "12.5", ""})
    QVERIFY2(!finans::vadeCoz(QString::fromUtf8(kotu)), kotu);
  QCOMPARE(finans::vadeSayisiCoz("12"), std::optional<int>(12));
  // Unlike the day step in vadeCoz, a count of 0 is readable here; otomatikPlan is what refuses
  // it, with eksikBilgiMesaji. Fractions and negative counts are not read at all.
  QCOMPARE(finans::vadeSayisiCoz("0"), std::optional<int>(0));
  QVERIFY(!finans::vadeSayisiCoz("3,5"));
  QVERIFY(!finans::vadeSayisiCoz("-2"));
  // The plan's description: the typed text, else the start date.
  QCOMPARE(finans::senetAciklamasi({}, QDate(2024, 9, 5)),
           QStringLiteral("05.09.2024 Tarihli Sözleşme Senedi."));
  QCOMPARE(finans::senetAciklamasi("Eylül taksiti", QDate(2024, 9, 5)), "Eylül taksiti");
}

void TestFinansKurallar::tahsilatKontrolleri_data() {
  QTest::addColumn<QString>("odemeTuru");
  QTest::addColumn<double>("tutar");
  QTest::addColumn<int>("islem");
  QTest::addColumn<QDate>("tarih");
  QTest::addColumn<int>("tur");
  QTest::addColumn<QString>("mesaj");
  // This must stay the same day as the one passed to tahsilatKontrol in tahsilatKontrolleri, since
  // the year limits below are worked out from it.
  const QDate bugun(2024, 6, 10);
  // The kinds of check travel through the table as ints and are cast back to KontrolTuru in the
  // test function.
  const int tah = int(finans::KontrolTuru::Tahsilat), gir = int(finans::KontrolTuru::KasaGir),
            dag = int(finans::KontrolTuru::Dagit);
  QTest::newRow("geçerli") << "Nakit" << 10.0 << 1 << bugun << tah << QString();
  // An empty payment type is named differently by kind: Tahsilat speaks of "Ödeme Türü", KasaGir
  // of "İşlem Şekli". The KasaGir row also shows that a single blank counts as empty.
  QTest::newRow("ödeme türü") << "" << 10.0 << 1 << bugun << tah << "Ödeme Türünü girmediniz!";
  QTest::newRow("işlem şekli") << " " << 10.0 << 1 << bugun << gir << "İşlem Şeklini girmediniz!";
  // Zero and negative amounts are kept apart: zero is treated as not entered, below zero has its
  // own message.
  QTest::newRow("tutar") << "Nakit" << 0.0 << 1 << bugun << tah << "İşlem tutarını girmediniz!";
  QTest::newRow("eksi tutar") << "Nakit" << -5.0 << 1 << bugun << tah
                              << "İşlem Tutarı Eksi Olamaz!";
  // The 0 stands for no selection; the test function turns it into a null QVariant.
  QTest::newRow("işlem") << "Nakit" << 10.0 << 0 << bugun << tah << "İşlem seçmediniz!";
  QTest::newRow("tarih") << "Nakit" << 10.0 << 1 << QDate() << tah << "İşlem Tarihini seçmediniz!";
  // Only the calendar year counts for the lower limit. Seen from June 2024, 1 January 2022 passes
  // and 31 December 2021, one day earlier, is refused.
  QTest::newRow("iki yıl önce") << "Nakit" << 10.0 << 1 << QDate(2022, 1, 1) << tah << QString();
  QTest::newRow("üç yıl önce") << "Nakit" << 10.0 << 1 << QDate(2021, 12, 31) << gir
                               << "İşlem Tarihini Yanlış Girdiniz!";
  // The upper limit goes by year as well: 1 January 2025 is refused, but 31 December 2024 in the
  // next row passes although it lies after the day of the check.
  QTest::newRow("gelecek yıl")
      << "Nakit" << 10.0 << 1 << QDate(2025, 1, 1) << tah
      << "İşlem Tarihini Yanlış Girdiniz!\rGirdiğiniz Tarih bugünden büyük.";
  QTest::newRow("bu yılın sonu") << "Nakit" << 10.0 << 1 << QDate(2024, 12, 31) << tah << QString();
  // The Dagit kind skips the year limits, so a date five years back goes through.
  QTest::newRow("dağıtımda yıl bakılmaz")
      << "Nakit" << 10.0 << 1 << QDate(2019, 1, 1) << dag << QString();
}

void TestFinansKurallar::tahsilatKontrolleri() {
  QFETCH(QString, odemeTuru);
  QFETCH(double, tutar);
  QFETCH(int, islem);
  QFETCH(QDate, tarih);
  QFETCH(int, tur);
  QFETCH(QString, mesaj);
  finans::TahsilatBilgisi b;
  b.odemeTuru = odemeTuru;
  b.tutar = tl(tutar);
  b.islem = islem ? QVariant(islem) : QVariant();
  b.tarih = tarih;
  // The day of the check is passed in rather than read from the clock, which keeps the year limits
  // in the table valid in later years.
  const auto ret = finans::tahsilatKontrol(b, finans::KontrolTuru(tur), QDate(2024, 6, 10));
  QCOMPARE(ret ? ret->mesaj() : QString(), mesaj);
}

// A rest under 0,90 TL counts as paid.
void TestFinansKurallar::odenmisSayilanSenet() {
  QVERIFY(finans::odenmisSayilir(tl(500), tl(499.20)));
  // The rest here is exactly 0,90 and still counts as paid; in the next line it is 1,00 and the
  // note stays open.
  QVERIFY(finans::odenmisSayilir(tl(500), tl(499.10)));
  QVERIFY(!finans::odenmisSayilir(tl(500), tl(499.00)));
  QVERIFY(!finans::odenmisSayilir(tl(500), Money()));
}

// Three open notes of 300 and 700 collected from the first: 300, 300, 100,
// one cash row each with its note's due date; a paid note on the way and a
// cancelled one are passed over.
void TestFinansKurallar::tahsilatSenetlereYayilir() {
  FinansFixture f;
  const int soz = f.sozlesme(tl(1500));
  const int n1 = f.senet(soz, QDate(2024, 9, 15), tl(300));
  // The paid and the cancelled note have due dates between n1 and n2, so the walk has to step over
  // both before it reaches n2.
  const int odenmis = f.senet(soz, QDate(2024, 9, 20), tl(300), tl(300));
  const int iptal = f.senet(soz, QDate(2024, 9, 25), tl(300), Money(), 1);
  const int n2 = f.senet(soz, QDate(2024, 10, 15), tl(300));
  const int n3 = f.senet(soz, QDate(2024, 11, 15), tl(300));
  const QVariant gelir = f.db.scalar("select ID from GELIRTAN where GELIRKODU = 'SEN'");

  finans::TahsilatBilgisi b;
  b.odemeTuru = "Nakit";
  b.islem = gelir;
  // The collection date differs from every due date, so the checks below can tell ISLEMTARIHI and
  // ODEMETARIHI from ODENENVADETARIHI.
  b.tarih = QDate(2024, 9, 16);
  b.tutar = tl(700);
  b.belgeNo = "B-1";
  b.notlar = "Senet Tahsilatı - Ayşe Çelik (15.09.2024)";
  b.ogrenciId = f.ogrenciId;
  b.ogrenciAdi = "Ayşe Çelik";
  b.sube = "1";
  b.kullanici = "MERVE";
  b.donem = f.donem;
  // The 0 is the place in the list of the note where the walk starts.
  const auto sonuc = finans::senetleriTahsilEt(f.baglanti(), f.senetleri(soz), 0, b);
  QCOMPARE(sonuc.dagitilan, tl(700));
  // Only notes that received money are reported, in the order of the walk.
  QCOMPARE(sonuc.senetler, (QList<qint64>{n1, n2, n3}));

  QCOMPARE(f.odenen(n1), tl(300));
  QCOMPARE(f.odenen(n2), tl(300));
  QCOMPARE(f.odenen(n3), tl(100));
  QCOMPARE(f.odenen(odenmis), tl(300));
  QCOMPARE(f.odenen(iptal), Money());
  QCOMPARE(f.db.scalar("select ODEMEDURUMU from SENETLER where ID = :i", {{"i", n2}}).toInt(), 1);
  // The third note got 100 of its 300: its status stays open, yet its payment date is set, as the
  // next check shows.
  QCOMPARE(f.db.scalar("select ODEMEDURUMU from SENETLER where ID = :i", {{"i", n3}}).toInt(), 0);
  QCOMPARE(f.db.scalar("select ODEMETARIHI from SENETLER where ID = :i", {{"i", n3}}).toDate(),
           QDate(2024, 9, 16));

  // Reading by ID gives the rows in the order they were written, which is what lets them be
  // matched by index with the lists below.
  const auto rows = f.db.rows("select * from KASA order by ID");
  QCOMPARE(rows.size(), 3);
  const QList<QDate> vadeler{QDate(2024, 9, 15), QDate(2024, 10, 15), QDate(2024, 11, 15)};
  const QList<double> tutarlar{300, 300, 100};
  const QList<int> senetler{n1, n2, n3};
  for (int i = 0; i < 3; ++i) {
    const QVariantMap &r = rows.at(i);
    QCOMPARE(f.para(r.value("ISLEMTUTARI")), tl(tutarlar.at(i)));
    QCOMPARE(r.value("ODENENVADETARIHI").toDate(), vadeler.at(i));
    // REFERANSTURU and REFERANSID together tie the cash row to its note. kasaSatiriniSil needs
    // that link to know which note to put back when the row is deleted.
    QCOMPARE(r.value("REFERANSID").toInt(), senetler.at(i));
    QCOMPARE(r.value("REFERANSTURU").toString(), finans::sozlesmeSenetTahsilati());
    QCOMPARE(r.value("ISLEMTURU").toInt(), 1);
    QCOMPARE(r.value("ISLEMSEKLI").toString(), "Nakit");
    QCOMPARE(r.value("ISLEM"), gelir);
    QCOMPARE(r.value("ISLEMTARIHI").toDate(), QDate(2024, 9, 16));
    QCOMPARE(r.value("BELGENO").toString(), "B-1");
    QCOMPARE(r.value("OGRENCIADI").toString(), "Ayşe Çelik");
    QCOMPARE(r.value("OGRENCIID").toInt(), f.ogrenciId);
    QCOMPARE(r.value("SUBENO").toString(), "1");
    QCOMPARE(r.value("KAYDIALAN").toString(), "MERVE");
    QCOMPARE(r.value("DONEMID").toInt(), f.donem);
    QCOMPARE(f.para(r.value("BORC")), tl(tutarlar.at(i)));
  }
  // The collected amount of each note is the sum of its cash rows.
  QCOMPARE(f.para(f.db.scalar("select sum(ISLEMTUTARI) from KASA")), tl(700));
}

// More than what is open from the selected note to the last: refused before
// the walk, nothing written.
void TestFinansKurallar::fazlaTutarHicbirSeyYazmaz() {
  FinansFixture f;
  const int soz = f.sozlesme(tl(600));
  const int n1 = f.senet(soz, QDate(2024, 9, 15), tl(300));
  // This note has 50 left, so 300 + 50 = 350 is open in all and the 350.01 below is one kuruş too
  // much.
  f.senet(soz, QDate(2024, 10, 15), tl(300), tl(250));
  finans::TahsilatBilgisi b;
  b.odemeTuru = "Nakit";
  b.islem = 1;
  b.tarih = QDate(2024, 9, 16);
  b.tutar = tl(350.01);
  b.sube = "1";
  // The exception is caught by hand because its text matters too: it must tell the user how much
  // could be collected.
  try {
    finans::senetleriTahsilEt(f.baglanti(), f.senetleri(soz), 0, b);
    QFAIL("the excess was not refused");
  } catch (const finans::Ret &r) {
    QVERIFY2(r.mesaj().contains("350,00 TL"), qPrintable(r.mesaj()));
  }
  QCOMPARE(f.kasaSayisi(), 0);
  QCOMPARE(f.odenen(n1), Money());
  // Exactly what is open goes through.
  b.tutar = tl(350);
  // Two cash rows: 300 for the first note and 50 for the second.
  QCOMPARE(finans::senetleriTahsilEt(f.baglanti(), f.senetleri(soz), 0, b).kasaIdleri.size(), 2);
}

// Deleting collection rows: the note goes back by the amount; its date becomes
// that of the latest remaining collection, null when none is left.
void TestFinansKurallar::tahsilatGeriAlinir() {
  FinansFixture f;
  const int soz = f.sozlesme(tl(500));
  const int n = f.senet(soz, QDate(2024, 9, 15), tl(500));
  finans::TahsilatBilgisi b;
  b.odemeTuru = "Nakit";
  b.islem = 1;
  b.sube = "1";
  QList<qint64> kasa;
  // The days are out of order on purpose. The last row written is of the 5th while the latest date
  // is the 10th, so going by row order instead of by date would be noticed below.
  for (const auto &[gun, tutar] : QList<std::pair<int, double>>{{3, 100}, {10, 150}, {5, 250}}) {
    b.tarih = QDate(2024, 9, gun);
    b.tutar = tl(tutar);
    // There is one note in the list, so each call adds one ID and kasa keeps the order of the
    // loop: 100, 150, 250.
    kasa += finans::senetleriTahsilEt(f.baglanti(), {n}, 0, b).kasaIdleri;
  }
  QCOMPARE(f.odenen(n), tl(500));
  QCOMPARE(f.db.scalar("select ODEMEDURUMU from SENETLER where ID = :i", {{"i", n}}).toInt(), 1);

  // The note is read again on each call, so every check sees the state after the last deletion.
  // The name ends in an underscore because not is a reserved word in C++.
  auto not_ = [&] {
    return f.db.rows("select * from SENETLER where ID = :i", {{"i", n}}).value(0);
  };
  // The row of the 10th goes: the latest left is the 5th (not the first row).
  finans::kasaSatiriniSil(f.baglanti(), kasa.at(1));
  // 500 - 150 = 350. The note is no longer covered, so its status must fall back to open as well.
  QCOMPARE(f.para(not_().value("ODEMEMIKTARI")), tl(350));
  QCOMPARE(not_().value("ODEMETARIHI").toDate(), QDate(2024, 9, 5));
  QCOMPARE(not_().value("ODEMEDURUMU").toInt(), 0);
  finans::kasaSatiriniSil(f.baglanti(), kasa.at(2));
  QCOMPARE(not_().value("ODEMETARIHI").toDate(), QDate(2024, 9, 3));
  // With the last collection gone the note must look as if it had never been paid: amount zero and
  // no date.
  finans::kasaSatiriniSil(f.baglanti(), kasa.at(0));
  QCOMPARE(f.para(not_().value("ODEMEMIKTARI")), Money());
  QVERIFY(not_().value("ODEMETARIHI").isNull());
  QCOMPARE(f.kasaSayisi(), 0);

  // An activity note's collection is taken back the same way.
  const int etk = f.ekle("insert into SENETLER (OGRENCIID, REFERANS, VADEMIKTARI, ODEMEMIKTARI,"
                         " ODEMETARIHI, SUBENO) values (:o, 'Etkinlik Öğrenci', 80, 80,"
                         " '2024-09-01', '1') returning ID",
                         {{"o", f.ogrenciId}});
  const int etkKasa = f.ekle("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI,"
                             " ISLEMTARIHI, SUBENO) values ('Etkinlik Senet Tahsilatı', :s, 1,"
                             " 80, '2024-09-01', '1') returning ID",
                             {{"s", etk}});
  finans::kasaSatiriniSil(f.baglanti(), etkKasa);
  QCOMPARE(f.odenen(etk), Money());
  QVERIFY(f.db.scalar("select ODEMETARIHI from SENETLER where ID = :i", {{"i", etk}}).isNull());
}

void TestFinansKurallar::silinemeyenKasaSatirlari() {
  FinansFixture f;
  const int pesinat = f.ekle("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI,"
                             " ISLEMTARIHI, SUBENO) values ('Sözleşme Peşinatı', 1, 1, 100,"
                             " '2024-09-01', '1') returning ID");
  // No note 999 is created in this test, so there is nothing to take the amount back from; the
  // deletion is refused and the cash row stays.
  const int yetim = f.ekle("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEMTUTARI,"
                           " ISLEMTARIHI, SUBENO) values ('Sözleşme Senet Tahsilatı', 999, 1, 100,"
                           " '2024-09-01', '1') returning ID");
  // A free cash entry without a reference has no note to put back, so it can simply be deleted.
  const int serbest = f.ekle("insert into KASA (REFERANSTURU, ISLEMTURU, ISLEMTUTARI,"
                             " ISLEMTARIHI, SUBENO) values ('Kasa Ödeme', 2, 40, '2024-09-01',"
                             " '1') returning ID");
  for (const auto &[id, mesaj] : QList<std::pair<int, QString>>{
           {pesinat, finans::pesinatSilinemezMesaji()}, {yetim, finans::kayitSilinemediMesaji()}}) {
    try {
      finans::kasaSatiriniSil(f.baglanti(), id);
      QFAIL("not refused");
    } catch (const finans::Ret &r) {
      QCOMPARE(r.mesaj(), mesaj);
    }
  }
  finans::kasaSatiriniSil(f.baglanti(), serbest);
  // The two refused rows are still there; only the free entry is gone.
  QCOMPARE(f.kasaSayisi(), 2);
}

// The down payment row through a dataset with the shared cash book's new-row
// defaults.
void TestFinansKurallar::pesinatSatiri() {
  FinansFixture f;
  fb::Dataset kasa(f.dm->tr_kasa);
  // No row is meant to match ID = -1: the dataset opens empty and is used only to insert.
  kasa.setSelectSql("select * from KASA where ID = -1");
  // User, branch and period come from here and not from pesinatYaz; the checks on KAYDIALAN,
  // SUBENO and DONEMID below depend on this hook.
  kasa.onNewRow = [](fb::AbstractDataset &d) { tblKasaNewRecord(d, "MERVE", "1", 7); };
  kasa.open();
  // The two dates have different uses: the contract date, 1 September, goes into the description,
  // and the payment date, 3 September, becomes ISLEMTARIHI.
  finans::pesinatYaz(kasa, {55, QDate(2024, 9, 1), f.ogrenciId, "Ayşe Çelik", tl(1500.5),
                            "Kredi Kartı", 1, QDate(2024, 9, 3)});
  // The row is written inside tr_kasa, and another transaction can't see it before this commit.
  f.dm->tr_kasa.commit();
  const QVariantMap r = f.db.rows("select * from KASA").value(0);
  QCOMPARE(r.value("REFERANSTURU").toString(), "Sözleşme Peşinatı");
  QCOMPARE(r.value("REFERANSID").toInt(), 55);
  QCOMPARE(r.value("ISLEMTURU").toInt(), 1);
  QCOMPARE(f.para(r.value("ISLEMTUTARI")), tl(1500.5));
  QCOMPARE(r.value("ISLEMTARIHI").toDate(), QDate(2024, 9, 3));
  QCOMPARE(r.value("ACIKLAMA").toString(), "01.09.2024 Tarihli Sözleşme Peşinatı - Ayşe Çelik");
  QCOMPARE(r.value("ISLEMSEKLI").toString(), "Kredi Kartı");
  QCOMPARE(r.value("SUBENO").toString(), "1");
  QCOMPARE(r.value("KAYDIALAN").toString(), "MERVE");
  QCOMPARE(r.value("DONEMID").toInt(), 7);
  QVERIFY(r.value("ID").toInt() > 0);
}

// Two attachments collect the same note at the same moment: the second gets
// the server's conflict message and writes nothing; afterwards the note's
// collected amount is the sum of its cash rows.
void TestFinansKurallar::ayniSenediIkiBaglantiTahsilEdemez() {
  FinansFixture f;
  const int soz = f.sozlesme(tl(600));
  const int n = f.senet(soz, QDate(2024, 9, 15), tl(600));
  fb::Connection ikinci = f.db.openSecondConnection();
  finans::TahsilatBilgisi b;
  b.odemeTuru = "Nakit";
  b.islem = 1;
  b.tarih = QDate::currentDate();
  b.tutar = tl(400);
  b.sube = "1";
  // The outcome is kept in outer variables and checked after the call, since a failing QVERIFY
  // inside the lambda would leave only the lambda and not the test.
  bool cakisti = false;
  QString mesaj;
  // The callback stages the race in a single thread: the second collection runs while the first
  // transaction is still open. It must fail rather than wait without limit, because the first
  // can't commit until the callback returns.
  finans::senetleriTahsilEt(f.baglanti(), {n}, 0, b, [&](qint64) {
    // The first collection has written but not committed yet.
    finans::TahsilatBilgisi b2 = b;
    b2.tutar = tl(150);
    try {
      finans::senetleriTahsilEt(ikinci, {n}, 0, b2);
    } catch (const fb::Error &e) {
      cakisti = e.isUpdateConflict();
      mesaj = e.message();
    }
  });
  QVERIFY2(cakisti, qPrintable(mesaj));
  QVERIFY(!mesaj.isEmpty());
  QCOMPARE(f.kasaSayisi(), 1);
  QCOMPARE(f.odenen(n), tl(400));
  // Once the first has committed the second goes through on the fresh amount.
  b.tutar = tl(200.01);
  QVERIFY_THROWS_EXCEPTION(finans::Ret, finans::senetleriTahsilEt(ikinci, {n}, 0, b));
  b.tutar = tl(150);
  finans::senetleriTahsilEt(ikinci, {n}, 0, b);
  QCOMPARE(f.odenen(n), f.para(f.db.scalar("select sum(ISLEMTUTARI) from KASA")));
  QCOMPARE(f.odenen(n), tl(550));
}

// Another computer collects the next note while a walk is under way: the walk
// passes it over and reports what it booked, never more than the notes took.
void TestFinansKurallar::yuruyusSirasindaOdenenSenetAtlanir() {
  FinansFixture f;
  const int soz = f.sozlesme(tl(600));
  const int n1 = f.senet(soz, QDate(2024, 9, 15), tl(300));
  const int n2 = f.senet(soz, QDate(2024, 10, 15), tl(300));
  fb::Connection ikinci = f.db.openSecondConnection();
  finans::TahsilatBilgisi b;
  b.odemeTuru = "Nakit";
  b.islem = 1;
  b.tarih = QDate::currentDate();
  b.tutar = tl(500);
  b.sube = "1";
  // The second collection must run once only. std::exchange returns the old value and sets the
  // flag to false, so later calls of the callback return at once.
  bool ilk = true;
  const finans::TahsilatSonucu sonuc =
      finans::senetleriTahsilEt(f.baglanti(), {n1, n2}, 0, b, [&](qint64) {
        if (!std::exchange(ilk, false))
          return;
        finans::TahsilatBilgisi b2 = b;
        b2.tutar = tl(300);
        // The walk has touched only n1 so far, so n2 is free: this collection goes through and is
        // committed before the walk gets there.
        finans::senetleriTahsilEt(ikinci, {n2}, 0, b2);
      });
  // Of the 500 asked for, 200 found no open note and were not booked. A caller must therefore go
  // by dagitilan and not by the amount it passed in.
  QCOMPARE(sonuc.dagitilan, tl(300));
  QCOMPARE(sonuc.senetler, QList<qint64>{n1});
  QCOMPARE(f.odenen(n1), tl(300));
  QCOMPARE(f.odenen(n2), tl(300));
  QCOMPARE(f.para(f.db.scalar("select sum(ISLEMTUTARI) from KASA")), tl(600));
}

// Two computers delete the same collection row. The second one, whose list
// still shows the row, is told it is gone ("Kayıt Silinemedi !…") and takes
// nothing back: the note's paid amount never goes below what its cash rows
// hold. While the first has not committed yet the second is refused the same
// way and may try again.
void TestFinansKurallar::ayniTahsilatIkiBaglantidanSilinemez() {
  FinansFixture f;
  const int soz = f.sozlesme(tl(500));
  const int n = f.senet(soz, QDate(2024, 9, 15), tl(500));
  finans::TahsilatBilgisi b;
  b.odemeTuru = "Nakit";
  b.islem = 1;
  b.sube = "1";
  b.tarih = QDate::currentDate();
  b.tutar = tl(200);
  const qint64 kasa1 = finans::senetleriTahsilEt(f.baglanti(), {n}, 0, b).kasaIdleri.value(0);
  b.tutar = tl(100);
  const qint64 kasa2 = finans::senetleriTahsilEt(f.baglanti(), {n}, 0, b).kasaIdleri.value(0);
  QCOMPARE(f.odenen(n), tl(300));
  fb::Connection ikinci = f.db.openSecondConnection();
  // Gives the text of the refusal, or an empty string when the deletion went through. Only
  // finans::Ret is caught, so a lock conflict that came out as fb::Error would end the test.
  const auto reddedilir = [](fb::Connection &c, qint64 id) {
    try {
      finans::kasaSatiriniSil(c, id);
    } catch (const finans::Ret &r) {
      return r.mesaj();
    }
    return QString();
  };

  finans::kasaSatiriniSil(f.baglanti(), kasa1);
  QCOMPARE(reddedilir(ikinci, kasa1), finans::kayitSilinemediMesaji());
  // 300 - 200 = 100, taken back once. A second reversal of the same row would have brought the
  // note to -100.
  QCOMPARE(f.odenen(n), tl(100));

  // The first computer is deleting the other row at this moment.
  {
    // The deletion stays uncommitted while the other connection tries the same row.
    fb::Transaction t(f.baglanti());
    fb::Query::execute(t, "delete from KASA where ID = :id", {{"id", kasa2}});
    QCOMPARE(reddedilir(ikinci, kasa2), finans::kayitSilinemediMesaji());
    // After the rollback the row exists again, so the next attempt from the second connection
    // succeeds and brings the note from 100 to 0.
    t.rollback();
  }
  QCOMPARE(f.odenen(n), tl(100));
  QCOMPARE(reddedilir(ikinci, kasa2), QString());
  QCOMPARE(f.odenen(n), Money());
  QCOMPARE(f.kasaSayisi(), 0);
  // A collection on the note elsewhere, not yet committed, holds the note:
  // its reversal waits for it instead of reading a stale amount.
  b.tutar = tl(50);
  const qint64 kasa3 = finans::senetleriTahsilEt(f.baglanti(), {n}, 0, b).kasaIdleri.value(0);
  {
    fb::Transaction t(f.baglanti());
    // This adds 10 to the note inside the open transaction t. The block ends without a commit, so
    // the 10 is not kept and the note is free again.
    finans::senedeTahsilatEkle(t, n, QDate::currentDate(), tl(10));
    QCOMPARE(reddedilir(ikinci, kasa3), finans::kayitSilinemediMesaji());
  }
  QCOMPARE(reddedilir(ikinci, kasa3), QString());
  // 50 - 50 = 0: the uncommitted 10 left no trace.
  QCOMPARE(f.odenen(n), Money());
}

// A note deleted on another computer gets no collection from the cash entry
// dialog: the row would stand in the cash book for nothing.
void TestFinansKurallar::silinmisSenedeTahsilatYazilmaz() {
  FinansFixture f;
  const int soz = f.sozlesme(tl(500));
  const int n = f.senet(soz, QDate(2024, 9, 15), tl(500));
  f.db.execute("delete from SENETLER where ID = :id", {{"id", n}});
  fb::Transaction t(f.baglanti());
  // An SQL update that finds no row is not an error in itself, so the missing note has to be
  // reported by an exception; it lets the caller give up the transaction together with the cash
  // row.
  QVERIFY_THROWS_EXCEPTION(finans::Ret,
                           finans::senedeTahsilatEkle(t, n, QDate::currentDate(), tl(10)));
}

QTEST_MAIN(TestFinansKurallar)
#include "tst_finans_kurallar.moc"
