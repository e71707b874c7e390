/*
 * Checks the expression engine on its own, without widgets or layouts. Text with bracketed
 * expressions goes through run(), which parses it and evaluates it in a scope; the scope finds
 * names in one in-memory row, in a resolver given by the program and in the template's variables.
 * Expected values sit mostly in data tables, and they fix the Turkish output style as well as the
 * results. Display patterns are tested directly, without an expression, and the amount-in-words
 * hook through one.
 */
#include "reporting/engine/expression.h"

#include <QDate>
#include <QTest>

using namespace report;

// The program's money type travels in a QVariant under the name "Money" and
// holds whole cents; the engine reads it without the program's header.
struct Money {
  qint64 cents = 0;
};
Q_DECLARE_METATYPE(Money)

class TestReportExpression : public QObject {
  Q_OBJECT

  MemoryDataSource m_students{
      QStringLiteral("rpOgrenci"),
      {QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("UCRET"),
       QStringLiteral("DOGUMTARIHI"), QStringLiteral("BOS"), QStringLiteral("SERVIS")},
      {{QStringLiteral("Ayşe"), QStringLiteral("ışıkgil"), QVariant::fromValue(Money{123456}),
        QDate(2019, 3, 5), QVariant(), 1}}};

  // Parses the text anew on each call, so only the scope carries anything over between calls.
  // Leaving f out uses the default display format.
  QString run(const QString &text, ExpressionScope &scope, const DisplayFormat &f = {}) {
    return TextTemplate(text, true).evaluate(scope, f, false);
  }

private slots:
  // Asking for the id registers the type before the first test, so that it can be recognised by
  // name at run time.
  void initTestCase() { QMetaType::fromType<Money>().id(); }

  // Qt Test calls this before evaluatesTexts() and runs that once for each row; the column names
  // have to match its QFETCH names.
  void evaluatesTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A money field prints with grouping, 1.234,56, but arithmetic turns it into a plain number:
    // 1234.56 * 2 gives 2469,12. Null counts as 0 in a sum and prints as nothing. Text positions
    // start at 1, so 'ok' in 'Anaokulu' is at 4, and copying past the end gives empty text. Adding
    // 30 to 5 March 2019 counts days and reaches 4 April.
    const struct {
      const char *tag, *text, *expected;
    } cases[] = {
        {"plain text", "Sınıf listesi", "Sınıf listesi"},
        {"precedence", "[1 + 2 * 3]", "7"},
        {"parentheses and minus", "[-(2 + 3) * 2]", "-10"},
        {"division gives a fraction", "[10 / 4]", "2,5"},
        {"div and mod", "[17 div 5]-[17 mod 5]", "3-2"},
        {"decimal literal", "[0.1 + 0.2]", "0,3"},
        {"concatenation with a field", "['Adı: ' + rpOgrenci.\"ADI\"]", "Adı: Ayşe"},
        {"unquoted field and angle brackets", "[rpOgrenci.ADI]/[<rpOgrenci.\"ADI\">]", "Ayşe/Ayşe"},
        {"money field", "[rpOgrenci.\"UCRET\"]", "1.234,56"},
        {"money arithmetic", "[rpOgrenci.\"UCRET\" * 2]", "2469,12"},
        {"money compared", "[IIF(rpOgrenci.\"UCRET\" > 1000, 'yüksek', 'düşük')]", "yüksek"},
        {"iif false branch", "[IIF(1 = 2, 'a', 'b')]", "b"},
        {"comparisons", "[IIF((2 <= 2) and (3 <> 4) and not (1 > 2), 'E', 'H')]", "E"},
        {"text compared with a number", "[IIF('12' = 12, 'E', 'H')]", "E"},
        {"null field in arithmetic", "[rpOgrenci.\"BOS\" + 5]", "5"},
        {"null field printed", "<[rpOgrenci.\"BOS\"]>", "<>"},
        {"date field", "[rpOgrenci.\"DOGUMTARIHI\"]", "05.03.2019"},
        {"date plus days", "[rpOgrenci.\"DOGUMTARIHI\" + 30]", "04.04.2019"},
        {"uppercase turkish", "[UPPERCASE('ışık iğne ' + rpOgrenci.\"SOYADI\")]",
         "IŞIK İĞNE IŞIKGİL"},
        {"lowercase turkish", "[LOWERCASE('İSTANBUL IRMAK')]", "istanbul ırmak"},
        {"copy length trim", "[COPY('Anaokulu', 1, 3)]|[LENGTH('Kreş')]|[TRIM('  a  ')]",
         "Ana|4|a"},
        {"copy past the end", "[COPY('abc', 5, 2)]", ""},
        {"pos", "[POS('ok', 'Anaokulu')]", "4"},
        {"formatfloat money", "[FORMATFLOAT('#,##0.00 TL', 1234567.5)]", "1.234.567,50 TL"},
        {"formatfloat negative", "[FORMATFLOAT('#,##0.00', -1234.5)]", "-1.234,50"},
        {"formatfloat sections", "[FORMATFLOAT('#,##0.00;(#,##0.00);Yok', 0)]", "Yok"},
        {"formatfloat optional decimals", "[FORMATFLOAT('0.##', 2.5)]", "2,5"},
        {"formatfloat rounds", "[FORMATFLOAT('0.00', 2.345)]", "2,35"},
        {"formatdatetime office style", "[FORMATDATETIME('dd.mm.yyyy', rpOgrenci.\"DOGUMTARIHI\")]",
         "05.03.2019"},
        {"formatdatetime month name", "[FORMATDATETIME('d MMMM yyyy', rpOgrenci.\"DOGUMTARIHI\")]",
         "5 Mart 2019"},
        {"amount in words", "[YAZIYLA(1250.5)]", "BİNİKİYÜZELLİ TL , ELLİ KR "},
        {"amount in words of money", "[YAZIYLA(rpOgrenci.\"UCRET\")]",
         "BİNİKİYÜZOTUZDÖRT TL , ELLİALTI KR "},
        {"one hundred", "[YAZIYLA(100)]", "YÜZ TL "},
        {"eleven thousand", "[YAZIYLA(11000)]", "ONBİRBİN TL "},
        {"round and int", "[ROUND(2.567, 2)] [INT(7.9)] [ABS(-3)]", "2,57 7 3"},
        {"variable", "Sayın [veliadi]", "Sayın Fatma Yılmaz"},
        {"template variable", "[baslik]", "Liste - 2024"},
        {"program answers empty", "<[cinsiyet]>", "<>"},
        {"brackets inside quotes", "[IIF(1 = 1, '[a]', 'b')]", "[a]"},
        {"unclosed bracket stays text", "a [b", "a [b"},
    };
    for (const auto &c : cases)
      QTest::newRow(c.tag) << QString::fromUtf8(c.text) << QString::fromUtf8(c.expected);
  }
  void evaluatesTexts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    ExpressionScope scope;
    scope.addSource(&m_students);
    // Three kinds of answer: a value, an empty QVariant that prints as nothing, and nullopt, which
    // passes the name on to the template's variables.
    scope.setResolver([](const QString &name) -> std::optional<QVariant> {
      if (name == u"veliadi")
        return QVariant(QStringLiteral("Fatma Yılmaz"));
      if (name == u"cinsiyet")
        return QVariant(); // known to the program, no value
      return std::nullopt;
    });
    // Template variables are themselves expressions: baslik joins two texts. veliadi is also known
    // to the resolver, whose answer wins, so 'şablondaki' must not be printed.
    scope.setVariables({{QStringLiteral("baslik"), QStringLiteral("'Liste - ' + '2024'")},
                        {QStringLiteral("veliadi"), QStringLiteral("'şablondaki'")}});
    QCOMPARE(run(text, scope), expected);
  }

  // The error column holds only a part of the message, since the test checks it with contains().
  void badExpressionsShowTheirErrorInPlace_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing operand") << "1 +"
                                     << "ifade eksik";
    QTest::newRow("unknown function") << "YOK(1)"
                                      << "bilinmeyen işlev: YOK";
    QTest::newRow("unknown name") << "tanimsiz"
                                  << "bilinmeyen ad: tanimsiz";
    QTest::newRow("unknown data set") << "rpYok.\"ADI\""
                                      << "bilinmeyen veri kümesi: rpYok";
    QTest::newRow("unknown field") << "rpOgrenci.\"YOK\""
                                   << "bilinmeyen alan";
    QTest::newRow("division by zero") << "1 / 0"
                                      << "sıfıra bölme";
    QTest::newRow("text in arithmetic") << "'abc' * 2"
                                        << "sayı bekleniyordu";
    QTest::newRow("unclosed text") << "'abc"
                                   << "kapanmamış metin";
    QTest::newRow("wrong argument count") << "IIF(1, 2)"
                                          << "IIF işlevi 3";
    QTest::newRow("aggregate outside a band") << "SUM(1)"
                                              << "bantlarında";
  }
  void badExpressionsShowTheirErrorInPlace() {
    QFETCH(QString, expression);
    QFETCH(QString, error);
    ExpressionScope scope;
    scope.addSource(&m_students);
    // The text on both sides has to survive: a bad expression replaces only its own brackets with
    // "[Hata: ...]".
    const QString out =
        run(QStringLiteral("Önce [") + expression + QStringLiteral("] sonra"), scope);
    QVERIFY2(out.startsWith(QStringLiteral("Önce [Hata: ")), qPrintable(out));
    QVERIFY2(out.contains(error), qPrintable(out));
    QVERIFY2(out.endsWith(QStringLiteral("] sonra")), qPrintable(out));
  }

  // Working out a needs b, and b needs a again; the engine has to notice the circle and report it
  // instead of recursing until the stack runs out.
  void variableThatUsesItselfIsAnErrorNotALoop() {
    ExpressionScope scope;
    scope.setVariables({{QStringLiteral("a"), QStringLiteral("b + 1")},
                        {QStringLiteral("b"), QStringLiteral("a + 1")}});
    QVERIFY(run(QStringLiteral("[a]"), scope).contains(QStringLiteral("kendini kullanıyor")));
  }

  // Number patterns also take text that reads as a Turkish number: "1.234,5" becomes 1234.5 and
  // prints as 1234,50, with no grouping as the pattern has none. Text that is no number comes back
  // unchanged, and null prints empty rather than as zero.
  void displayFormats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    const int number = int(DisplayFormat::Kind::Number), date = int(DisplayFormat::Kind::Date);
    QTest::newRow("money") << QVariant::fromValue(Money{-123456789}) << number << "#,##0.00 TL"
                           << "-1.234.567,89 TL";
    QTest::newRow("double") << QVariant(0.5) << number << "#,##0.00"
                            << "0,50";
    QTest::newRow("integer") << QVariant(1500) << number << "#,##0"
                             << "1.500";
    QTest::newRow("number text") << QVariant(QStringLiteral("1.234,5")) << number << "0.00"
                                 << "1234,50";
    QTest::newRow("words unchanged") << QVariant(QStringLiteral("yok")) << number << "0.00"
                                     << "yok";
    QTest::newRow("date") << QVariant(QDate(2024, 1, 9)) << date << "dd.MM.yyyy"
                          << "09.01.2024";
    QTest::newRow("timestamp as date")
        << QVariant(QDateTime(QDate(2024, 1, 9), QTime(13, 45))) << date << "dd.MM.yyyy"
        << "09.01.2024";
    QTest::newRow("null") << QVariant() << number << "0.00"
                          << "";
  }
  void displayFormats() {
    QFETCH(QVariant, value);
    QFETCH(int, kind);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatValue(value, {DisplayFormat::Kind(kind), pattern}), expected);
  }

  void programSuppliesAmountInWords() {
    // The hook gets both arguments of YAZIYLA, here 12.5 and 1; QString::arg writes the double
    // with a point whatever the locale, hence "12.5/1".
    setAmountInWords(
        [](double amount, int kind) { return QStringLiteral("%1/%2").arg(amount).arg(kind); });
    ExpressionScope scope;
    QCOMPARE(run(QStringLiteral("[YAZIYLA(12.5, 1)]"), scope), QStringLiteral("12.5/1"));
    // Passing nullptr brings back the built-in wording. The hook belongs to no scope, so it would
    // otherwise stay in force for later calls. With no whole lira there is no word before TL,
    // which leaves the leading space.
    setAmountInWords(nullptr);
    QCOMPARE(run(QStringLiteral("[YAZIYLA(0.05)]"), scope), QStringLiteral(" TL , BEŞ KR "));
  }
};

// Evaluation needs no windows or fonts, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestReportExpression)
#include "test_report_expression.moc"
