/*
 * Checks how Money reads text, scaled integers, doubles and variants, and how it writes them back.
 * Each slot ending in _data fills a table, and Qt Test then runs the slot of the same name once
 * per row; the remaining slots compare fixed values inline. Amounts are compared as whole cents in
 * qint64, so a result that is one cent off fails. Input that is not an amount must give an empty
 * optional, not a zero amount.
 */
#include "data/money.h"

#include <QTest>

class TestMoney : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void parse_data();
  void parse();
  void fromScaled_data();
  void fromScaled();
  void texts();
  void variants();
};

void TestMoney::parse_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<qint64>("cents");
  // The text serves as both row name and input, so a failing row shows what was parsed.
  auto ok = [](const char *text, qint64 cents) {
    QTest::newRow(text) << QString::fromUtf8(text) << true << cents;
  };
  auto bad = [](const char *text) {
    // The zero is only a filler: parse() does not compare cents on invalid rows.
    QTest::newRow(text) << QString::fromUtf8(text) << false << 0LL;
  };
  ok("1234", 123400);
  ok("1234,5", 123450);
  ok("1.234,56", 123456);
  ok("1234.56", 123456);
  ok("1234.5", 123450);
  ok("1.234", 123400); // a lone dot with three digits groups
  ok("1.234.567", 123456700);
  ok("1,234.56", 123456); // both separators: the last is the decimal one
  ok("-12,30", -1230);
  ok("  250 TL ", 25000);
  ok("250tl", 25000);
  ok(",5", 50);
  ok("0,01", 1);
  ok("-0,01", -1);
  ok("999.999.999.999.999,99", 99999999999999999LL);
  bad("");
  bad("TL");
  bad("-");
  bad("12,345"); // three fraction digits
  bad("1,2,3");
  bad("1.23.4");
  bad("12a");
  bad("1,");
  bad("--5");
  bad("1.234,5.6");
  bad("1234567890123456"); // more digits than NUMERIC(15+,2) can hold
}

void TestMoney::parse() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(qint64, cents);
  const auto m = Money::parse(text);
  QCOMPARE(m.has_value(), valid);
  // An empty optional must not be dereferenced, so the cents are read on valid rows only.
  if (valid)
    QCOMPARE(m->cents(), cents);
}

void TestMoney::fromScaled_data() {
  QTest::addColumn<qint64>("value");
  QTest::addColumn<int>("scale");
  QTest::addColumn<qint64>("cents");
  QTest::newRow("cents") << 12345LL << 2 << 12345LL;
  QTest::newRow("whole") << 12LL << 0 << 1200LL;
  QTest::newRow("one digit") << 125LL << 1 << 1250LL;
  QTest::newRow("round down") << 12344LL << 3 << 1234LL;
  QTest::newRow("half up") << 12345LL << 3 << 1235LL;
  QTest::newRow("half away from zero") << -12345LL << 3 << -1235LL;
  // 1.0049 must round once, to 1.00. Rounding digit by digit would pass through 1.005 and end at
  // 101 cents.
  QTest::newRow("four digits") << 10049LL << 4 << 100LL;
}

void TestMoney::fromScaled() {
  QFETCH(qint64, value);
  QFETCH(int, scale);
  QFETCH(qint64, cents);
  QCOMPARE(Money::fromScaled(value, scale).cents(), cents);
}

void TestMoney::texts() {
  QCOMPARE(Money::fromCents(123456789).toString(), QStringLiteral("1.234.567,89"));
  QCOMPARE(Money::fromCents(-5).toString(), QStringLiteral("-0,05"));
  QCOMPARE(Money::fromCents(100000).toDisplay(), QStringLiteral("1.000,00 TL"));
  QCOMPARE(Money::fromCents(-123405).toPlain(), QStringLiteral("-1234.05"));
  // doubles round as the decimals they stand for, half away from zero
  QCOMPARE(Money::fromDouble(0.285).cents(), 29LL);
  // The nearest double lies just below 1.005, so multiplying by 100 and rounding could give 100
  // instead of 101.
  QCOMPARE(Money::fromDouble(1.005).cents(), 101LL);
  QCOMPARE(Money::fromDouble(-2.675).cents(), -268LL);
  QCOMPARE(Money::fromDouble(0.1 + 0.2).cents(), 30LL);
  QCOMPARE(Money::fromDouble(9999999999999.99).cents(), 999999999999999LL);
}

void TestMoney::variants() {
  const QVariant v = QVariant::fromValue(Money::fromCents(123456));
  QCOMPARE(v.toString(), QStringLiteral("1.234,56")); // what generic views show
  QCOMPARE(v.toDouble(), 1234.56);
  QCOMPARE(Money::fromVariant(v)->cents(), 123456LL);
  QCOMPARE(Money::fromVariant(QVariant(7))->cents(), 700LL);
  QCOMPARE(Money::fromVariant(QVariant(2.5))->cents(), 250LL);
  QCOMPARE(Money::fromVariant(QStringLiteral("1.000,10"))->cents(), 100010LL);
  QVERIFY(!Money::fromVariant(QVariant()).has_value());
  QVERIFY(!Money::fromVariant(QStringLiteral("abc")).has_value());
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
