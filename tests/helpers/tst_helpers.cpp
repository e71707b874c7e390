/*
 * Checks free helper functions: validation of identity numbers and e-mail addresses, phone
 * clean-up, amounts spelled out in Turkish, ages and the defaults of a new row. Tests with a table
 * come in pairs: Qt Test runs the _data slot first, then calls the slot of the same name once per
 * row, and QFETCH reads the columns by name and type. The last test has no table; it drives two
 * helpers through the new-row hook of in-memory datasets.
 */
#include "data/fb/dataset.h"
#include "data/helpers.h"

#include <QTest>

class TestHelpers : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void tcKimlik_data();
  void tcKimlik();
  void email_data();
  void email();
  void telefon_data();
  void telefon();
  void yaziylaTutar_data();
  void yaziylaTutar();
  void yaziylaOndalik_data();
  void yaziylaOndalik();
  void yas_data();
  void yas();
  void yeniSatirVarsayilanlari();
};

void TestHelpers::tcKimlik_data() {
  QTest::addColumn<QString>("no");
  QTest::addColumn<bool>("gecerli");
  // Valid numbers: the widely published test number and others whose check
  // digits follow Q1 = (7A - B) mod 10, Q2 = (d1 + ... + d9 + Q1) mod 10.
  QTest::newRow("yayinlanmis") << "10000000146" << true;
  QTest::newRow("hesaplanmis 1") << "12345678950" << true;
  QTest::newRow("hesaplanmis 2") << "98765432150" << true;
  QTest::newRow("hesaplanmis 3") << "11111111110" << true;
  QTest::newRow("on bir sifir") << "00000000000" << true;
  // Fails on its tenth digit, not on its leading zero: A = 0+2+4+6+8 = 20 and B = 1+3+5+7 = 16, so
  // 140 - 16 = 124 calls for a 4 where the number has 9.
  QTest::newRow("bastaki sifir") << "01234567890" << false;
  // For 100000001 A is 2 and B is 0, so the tenth digit must be 14 mod 10 = 4 and the eleventh 2 +
  // 4 = 6. The next row has the tenth digit right and the eleventh wrong.
  QTest::newRow("onuncu hane yanlis") << "10000000156" << false;
  QTest::newRow("on birinci hane yanlis") << "10000000147" << false;
  QTest::newRow("iki hane yer degistirmis") << "98765432105" << false;
  QTest::newRow("10 hane") << "1000000014" << false;
  QTest::newRow("12 hane") << "100000001460" << false;
  QTest::newRow("harf") << "1000000014A" << false;
  QTest::newRow("bosluk") << "1000000014 " << false;
  // The digits of the first row in Arabic-Indic characters. QChar::isDigit is true for them, so
  // the digit check has to be limited to 0 to 9.
  QTest::newRow("arapca rakam") << QString::fromUtf16(u"١٠٠٠٠٠٠٠١٤٦") << false;
  QTest::newRow("bos") << "" << false;
}

void TestHelpers::tcKimlik() {
  QFETCH(QString, no);
  QFETCH(bool, gecerli);
  QCOMPARE(TckimlikDogrumu(no), gecerli);
}

void TestHelpers::email_data() {
  QTest::addColumn<QString>("adres");
  QTest::addColumn<bool>("gecerli");
  QTest::newRow("iki etiket") << "ali@ornek.com" << true;
  QTest::newRow("uc etiket") << "ali.veli@ornek.com.tr" << true;
  QTest::newRow("tireli ve rakamli") << "a_b-c@or--nek.c0m" << true;
  QTest::newRow("tirnakli bosluk") << "\"ali veli\"@ornek.com" << true;
  QTest::newRow("tirnakli kacis") << "\"a\\\"b\"@ornek.com" << true;
  QTest::newRow("tirnak ve atom") << "\"ali\".veli@ornek.com" << true;
  // ç is U+00E7 and fits Latin-1, so the local part takes it; the ş further down is U+015F and is
  // refused. In the domain even ö, U+00F6, is refused.
  QTest::newRow("latin-1 harf") << QString::fromUtf16(u"çiçek@ornek.com") << true;
  QTest::newRow("tek etiket") << "ali@ornek" << false;
  QTest::newRow("rakamla baslayan etiket") << "ali@1ornek.com" << false;
  QTest::newRow("ikinci etiket rakamla") << "ali@ornek.1com" << false;
  QTest::newRow("@ oncesi nokta") << "ali.@ornek.com" << false;
  QTest::newRow("iki nokta") << "ali..veli@ornek.com" << false;
  QTest::newRow("sonda nokta") << "ali@ornek.com." << false;
  QTest::newRow("sonda tire") << "ali@ornek.com-" << false;
  QTest::newRow("etiket tireyle biter") << "ali@ornek-.com" << false;
  QTest::newRow("yerel kisim yok") << "@ornek.com" << false;
  QTest::newRow("@ yok") << "ali.ornek.com" << false;
  QTest::newRow("iki @") << "ali@veli@ornek.com" << false;
  QTest::newRow("bosluk") << "ali veli@ornek.com" << false;
  QTest::newRow("sonda bosluk") << "ali@ornek.com " << false;
  QTest::newRow("turkce harf") << QString::fromUtf16(u"ayşe@ornek.com") << false;
  QTest::newRow("alan adinda turkce harf") << QString::fromUtf16(u"ali@örnek.com") << false;
  QTest::newRow("kapanmamis tirnak") << "\"ali@ornek.com" << false;
  QTest::newRow("tirnakta satir basi") << "\"a\rb\"@ornek.com" << false;
  QTest::newRow("bos") << "" << false;
}

void TestHelpers::email() {
  QFETCH(QString, adres);
  QFETCH(bool, gecerli);
  QCOMPARE(emailgecerlimi(adres), gecerli);
}

// The rows show the rule: a text of 10 characters or fewer comes back unchanged; in a longer one a
// 0 in first place and signs such as brackets, hyphens and plus become blanks, so the length stays
// the same.
void TestHelpers::telefon_data() {
  QTest::addColumn<QString>("telefon");
  QTest::addColumn<QString>("sonuc");
  QTest::newRow("14 karakter") << "0532 123 45 67"
                               << " 532 123 45 67";
  QTest::newRow("11 hane sifirla") << "05321234567"
                                   << " 5321234567";
  QTest::newRow("11 hane sifirsiz") << "90532123456"
                                    << "90532123456";
  QTest::newRow("tam 10 karakter") << "0532-12345"
                                   << "0532-12345";
  // Only a 0 in the very first place is blanked. Here the bracket holds that place, so the 0 after
  // it stays, and the closing bracket plus the blank behind it give two blanks.
  QTest::newRow("isaretler") << "(0532) 123-45-67"
                             << " 0532  123 45 67";
  QTest::newRow("artili") << "+90 532 1234567"
                          << " 90 532 1234567";
  QTest::newRow("kisa") << "05"
                        << "05";
  QTest::newRow("bos") << ""
                       << "";
}

void TestHelpers::telefon() {
  QFETCH(QString, telefon);
  QFETCH(QString, sonuc);
  const QString temiz = telefonkarektertemizle(telefon);
  QCOMPARE(temiz, sonuc);
  QCOMPARE(temiz.size(), telefon.size());
}

void TestHelpers::yaziylaTutar_data() {
  QTest::addColumn<int>("tur");
  QTest::addColumn<qint64>("kurus");
  QTest::addColumn<QString>("yazi");
  const auto s = [](const char16_t *t) { return QString::fromUtf16(t); };
  QTest::newRow("1250") << 0 << 125000LL << s(u"BİNİKİYÜZELLİ TL ");
  QTest::newRow("1250,50") << 0 << 125050LL << s(u"BİNİKİYÜZELLİ TL , ELLİ KR ");
  QTest::newRow("2000000") << 0 << 200000000LL << s(u"İKİMİLYON TL ");
  // A zero lira part has no words, which leaves the blank before TL; a zero kuruş part drops the
  // whole KR phrase, as in the next row.
  QTest::newRow("0,05") << 0 << 5LL << s(u" TL , BEŞ KR ");
  QTest::newRow("0") << 0 << 0LL << s(u" TL ");
  QTest::newRow("100") << 0 << 10000LL << s(u"YÜZ TL ");
  QTest::newRow("1000") << 0 << 100000LL << s(u"BİN TL ");
  QTest::newRow("1100") << 0 << 110000LL << s(u"BİNYÜZ TL ");
  QTest::newRow("11000") << 0 << 1100000LL << s(u"ONBİRBİN TL ");
  // A thousands group of exactly 1 is BİN without BİR, while the million keeps its BİR. In 201000
  // the group is 201, so BİR stays in İKİYÜZBİRBİN.
  QTest::newRow("1001000") << 0 << 100100000LL << s(u"BİRMİLYONBİN TL ");
  QTest::newRow("201000") << 0 << 20100000LL << s(u"İKİYÜZBİRBİN TL ");
  QTest::newRow("987654,32") << 0 << 98765432LL
                             << s(u"DOKUZYÜZSEKSENYEDİBİNALTIYÜZELLİDÖRT TL , OTUZİKİ KR ");
  QTest::newRow("katrilyon") << 0 << 100000000000000000LL << s(u"BİRKATRİLYON TL ");
  QTest::newRow("her bolukte")
      << 0 << 12345678901234567LL
      << s(u"YÜZYİRMİÜÇTRİLYONDÖRTYÜZELLİALTIMİLYARYEDİYÜZSEKSENDOKUZMİLYONON"
           u"İKİBİNÜÇYÜZKIRKBEŞ TL , ALTMIŞYEDİ KR ");
  QTest::newRow("tur 1 kurusu atar") << 1 << 125050LL << s(u"BİNİKİYÜZELLİ TL ");
  // tur 0 spells both parts, 1 the lira only and 2 the kuruş only. With tur 2 a zero kuruş part
  // still leaves the unit.
  QTest::newRow("tur 2 yalniz kurus") << 2 << 125050LL << s(u"ELLİ KR ");
  QTest::newRow("tur 2 kurussuz") << 2 << 125000LL << s(u" KR ");
  QTest::newRow("bilinmeyen tur") << 7 << 125000LL << QString();
  QTest::newRow("eksi") << 0 << -125050LL << s(u"EKSİBİNİKİYÜZELLİ TL , ELLİ KR ");
}

void TestHelpers::yaziylaTutar() {
  QFETCH(int, tur);
  QFETCH(qint64, kurus);
  QFETCH(QString, yazi);
  QCOMPARE(Yaziyla(tur, Money::fromCents(kurus)), yazi);
}

void TestHelpers::yaziylaOndalik_data() {
  QTest::addColumn<double>("tutar");
  QTest::addColumn<QString>("yazi");
  const auto s = [](const char16_t *t) { return QString::fromUtf16(t); };
  QTest::newRow("1250.5") << 1250.5 << s(u"BİNİKİYÜZELLİ TL , ELLİ KR ");
  // Digits past the second decimal are cut: 1250.567 gives 56 kuruş, where rounding would give 57.
  QTest::newRow("kesir yuvarlanmaz") << 1250.567 << s(u"BİNİKİYÜZELLİ TL , ELLİALTI KR ");
  // As a double the sum is 0.30000000000000004; at 15 significant digits it is 0.3, hence 30
  // kuruş.
  QTest::newRow("15 anlamli hane") << 0.1 + 0.2 << s(u" TL , OTUZ KR ");
  QTest::newRow("0.05") << 0.05 << s(u" TL , BEŞ KR ");
  QTest::newRow("cok kucuk") << 0.00001 << s(u" TL ");
  QTest::newRow("buyuk tam") << 2e15 << s(u"İKİKATRİLYON TL ");
  // 1e18 lira would be 1e20 kuruş, more than a qint64 holds; this amount, like infinity below,
  // gives an empty text.
  QTest::newRow("sinir disi") << 1e18 << QString();
  QTest::newRow("sonsuz") << qInf() << QString();
}

void TestHelpers::yaziylaOndalik() {
  QFETCH(double, tutar);
  QFETCH(QString, yazi);
  QCOMPARE(Yaziyla(0, tutar), yazi);
}

void TestHelpers::yas_data() {
  QTest::addColumn<QDate>("bugun");
  QTest::addColumn<QDate>("dogum");
  QTest::addColumn<Yas>("yas");
  const QDate ref(2024, 5, 10);
  // A month counts 30 days and a year 360. Here 5 years, 2 months and -10 days borrow a month and
  // become 5, 1, 20; the total is 5*360 + 30 + 20 = 1850.
  QTest::newRow("20.03.2019") << ref << QDate(2019, 3, 20) << Yas{5, 1, 20, 1850};
  QTest::newRow("10.08.2019") << ref << QDate(2019, 8, 10) << Yas{4, 9, 0, 1710};
  QTest::newRow("20.05.2019") << ref << QDate(2019, 5, 20) << Yas{4, 11, 20, 1790};
  // On the fifth birthday the result is 4 years and 12 months, not 5 and 0; the total is still
  // 4*360 + 360 = 1800.
  QTest::newRow("10.05.2019") << ref << QDate(2019, 5, 10) << Yas{4, 12, 0, 1800};
  QTest::newRow("25.02.2024") << ref << QDate(2024, 2, 25) << Yas{0, 2, 15, 75};
  QTest::newRow("ayni ay") << ref << QDate(2024, 5, 3) << Yas{0, 0, 7, 7};
  QTest::newRow("ayni gun") << ref << ref << Yas{0, 0, 0, 0};
  QTest::newRow("bir onceki ay sonu") << ref << QDate(2024, 4, 30) << Yas{0, 0, 10, 10};
  QTest::newRow("gelecek tarih") << QDate(2019, 3, 20) << ref << Yas{-5, -1, -20, -1850};
  QTest::newRow("bos tarih") << ref << QDate() << Yas{};
}

void TestHelpers::yas() {
  QFETCH(QDate, bugun);
  QFETCH(QDate, dogum);
  QFETCH(Yas, yas);
  const Yas sonuc = YasHesapla(bugun, dogum);
  QCOMPARE(sonuc.yil, yas.yil);
  QCOMPARE(sonuc.ay, yas.ay);
  QCOMPARE(sonuc.gun, yas.gun);
  QCOMPARE(sonuc.toplamGun, yas.toplamGun);
  // The label is checked for this row alone, found by its tag; renaming the row would drop the
  // check without a failure. Numbers are padded with blanks to two places.
  if (QTest::currentDataTag() == QLatin1String("20.03.2019"))
    QCOMPARE(yasEtiketi(sonuc), QString::fromUtf16(u" 5 Yaş  1 Ay 20 Gün"));
}

void TestHelpers::yeniSatirVarsayilanlari() {
  // Field names are matched without regard to case, as the datasets do.
  fb::MemoryDataset kasa({"ID", "subeno", "KAYDIALAN", "DONEMID", "TUTARI"});
  // append() runs this hook, so it has to be attached before the row is added.
  kasa.onNewRow = [](fb::AbstractDataset &ds) {
    tblKasaNewRecord(ds, QStringLiteral("ayşe"), QStringLiteral("2"), 7);
  };
  kasa.append();
  QCOMPARE(kasa.value("SUBENO"), QVariant(QStringLiteral("2")));
  QCOMPARE(kasa.value("KAYDIALAN"), QVariant(QStringLiteral("ayşe")));
  QCOMPARE(kasa.value("DONEMID").toInt(), 7);
  QVERIFY(kasa.value("TUTARI").isNull());

  fb::MemoryDataset siniflar({"ID", "SINIFADI", "DONEMID", "SUBENO"});
  siniflar.onNewRow = [](fb::AbstractDataset &ds) { tblSiniflarNewRecord(ds, 12); };
  siniflar.append();
  QCOMPARE(siniflar.value("DONEMID").toInt(), 12);
  QVERIFY(siniflar.value("SUBENO").isNull());
}

QTEST_APPLESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
