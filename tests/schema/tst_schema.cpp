// What the database keeps by itself: keys, record stamps, registration kind,
// open amount and paid state of notes, debit/credit of cash rows, the
// fingerprint timestamp, the income/expense view and the built-in rows.
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/scriptrunner.h"
#include "data/money.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

namespace {

// Wraps whole cents as a Money value so it can be bound as a query parameter: cents(49920) stands
// for 499.20. Tests count in integer cents, so comparisons involve no rounding.
QVariant cents(qint64 c) {
  return QVariant::fromValue(Money::fromCents(c));
}
// A database NULL comes back as -1, not 0, so a check that expects 0 fails when the column was
// left empty. No test here expects an amount of minus one cent, which would look the same.
qint64 centsOf(const QVariant &v) {
  return v.isNull() ? -1 : v.value<Money>().cents();
}

// Lists the tables from Firebird's system catalogue, so a table added to the schema is covered
// without touching the test. RDB$VIEW_BLR is filled only for views, which leaves them out. TRIM is
// needed because catalogue names can arrive padded with blanks, and the names are pasted into SQL
// text and generator names.
QStringList userTables(TestDatabase &db) {
  QStringList out;
  for (const QVariantMap &r :
       db.rows(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS N FROM RDB$RELATIONS"
                              " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"
                              " ORDER BY 1")))
    out << r.value(QStringLiteral("N")).toString();
  return out;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Each test builds its own
// TestDatabase, so rows and ids from one never reach another and no test depends on that order. A
// failed QVERIFY or QCOMPARE returns from its slot at once, so later lines can rely on what was
// checked earlier.
class TestSchema : public QObject {
  Q_OBJECT
private slots:
  void everyTableFillsItsKey();
  void recordStampsFilledWhenEmpty();
  void registrationKindDefaultsToRegistered();
  void noteOpenAmountAndPaidState_data();
  void noteOpenAmountAndPaidState();
  void notePaidStateFollowsCollectionsAndReversals();
  void cashDebitCredit();
  void fingerprintTimestamp();
  void incomeAndExpenseKindsNeverShareAnId();
  void builtInRows();
  void updateScriptAddsMissingIndexes();
};

// Every user table must accept a row with no values at all, so a new NOT NULL column without a
// default or a trigger to fill it makes this test fail. The table name is the failure message,
// which tells which turn of the loop went wrong.
void TestSchema::everyTableFillsItsKey() {
  TestDatabase db;
  const QStringList tables = userTables(db);
  // Guards the loop below: with an empty or truncated list it would pass without having checked
  // much.
  QVERIFY(tables.size() > 60);
  for (const QString &table : tables) {
    // Screens draw keys from GEN_<TABLE>_ID, so it must exist for every table.
    QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS"
                                      " WHERE RDB$GENERATOR_NAME = :g"),
                       {{QStringLiteral("g"), QStringLiteral("GEN_%1_ID").arg(table)}})
                     .toInt() == 1,
             qPrintable(table));
    const QString insert = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING ID").arg(table);
    const QVariant first = fb::Query::scalar(db.transaction(), insert);
    const QVariant second = fb::Query::scalar(db.transaction(), insert);
    // An explicit 0 has to be treated like a missing key, so the returned ID must be a positive
    // number rather than the 0 that was sent.
    const QVariant zero = fb::Query::scalar(
        db.transaction(), QStringLiteral("INSERT INTO %1 (ID) VALUES (0) RETURNING ID").arg(table));
    QVERIFY2(!first.isNull() && !second.isNull() && first != second, qPrintable(table));
    QVERIFY2(zero.toInt() > 0, qPrintable(table));
  }
  db.transaction().commit();
}

// For each stamped table two rows are inserted: one with nothing given, which must receive today's
// date, and one with its own values, which must keep them. Together they show that the stamp is
// filled only when empty and never overwrites.
void TestSchema::recordStampsFilledWhenEmpty() {
  TestDatabase db;
  // Finds the tables by column, not by a fixed list. SAATLI counts the KAYITSAATI columns of the
  // same table, so it is 1 where a time is stamped beside the date and 0 where there is only a
  // date.
  const QList<QVariantMap> stamped = db.rows(
      QStringLiteral("SELECT TRIM(F.RDB$RELATION_NAME) AS T,"
                     " (SELECT COUNT(*) FROM RDB$RELATION_FIELDS S WHERE S.RDB$RELATION_NAME ="
                     "  F.RDB$RELATION_NAME AND S.RDB$FIELD_NAME = 'KAYITSAATI') AS SAATLI"
                     " FROM RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME ="
                     " F.RDB$RELATION_NAME"
                     " WHERE F.RDB$FIELD_NAME = 'KAYITTARIHI' AND R.RDB$VIEW_BLR IS NULL"
                     " AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
  QVERIFY(stamped.size() >= 10);
  // The expected day is asked from the server, so the comparison does not depend on the client's
  // clock or date settings.
  const QDate today = db.scalar(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")).toDate();
  for (const QVariantMap &r : stamped) {
    const QString table = r.value(QStringLiteral("T")).toString();
    // A library book's KAYITTARIHI is the day it came to the school, typed by the user.
    if (table == QLatin1String("KITAPLAR"))
      continue;
    const bool withTime = r.value(QStringLiteral("SAATLI")).toInt() == 1;
    const int id =
        fb::Query::scalar(db.transaction(),
                          QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING ID").arg(table))
            .toInt();
    // With a time column the text becomes INSERT INTO T (KAYITTARIHI, KAYITSAATI) VALUES (:d, :t);
    // without one, %2 and %3 are empty and only :d remains. The parameter map is chosen by the
    // same flag, so names in the SQL and in the map always match.
    const int kept = fb::Query::scalar(
                         db.transaction(),
                         QStringLiteral("INSERT INTO %1 (KAYITTARIHI%2) VALUES (:d%3) RETURNING ID")
                             .arg(table, withTime ? QStringLiteral(", KAYITSAATI") : QString(),
                                  withTime ? QStringLiteral(", :t") : QString()),
                         withTime ? QVariantMap{{QStringLiteral("d"), QDate(2020, 2, 29)},
                                                {QStringLiteral("t"), QTime(7, 45)}}
                                  : QVariantMap{{QStringLiteral("d"), QDate(2020, 2, 29)}})
                         .toInt();
    db.transaction().commit();
    // If the row is not found, value(0) gives an empty map, whose dates are invalid, so the
    // comparisons below fail instead of reading out of range.
    const auto row = [&](int rowId) {
      return db
          .rows(QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(table),
                {{QStringLiteral("id"), rowId}})
          .value(0);
    };
    QCOMPARE(row(id).value(QStringLiteral("KAYITTARIHI")).toDate(), today);
    QCOMPARE(row(kept).value(QStringLiteral("KAYITTARIHI")).toDate(), QDate(2020, 2, 29));
    if (withTime) {
      // The exact time of the insert can't be predicted, so only its presence is checked; the row
      // with a given time is compared exactly.
      QVERIFY2(row(id).value(QStringLiteral("KAYITSAATI")).toTime().isValid(), qPrintable(table));
      QCOMPARE(row(kept).value(QStringLiteral("KAYITSAATI")).toTime(), QTime(7, 45));
    }
  }
}

// Covers three cases: column left out, explicit NULL and explicit 0. A plain column default would
// handle only the first, since SQL doesn't apply defaults to a NULL that was written. The 0 must
// survive, so the rule may test for NULL but not for zero.
void TestSchema::registrationKindDefaultsToRegistered() {
  TestDatabase db;
  db.execute(QStringLiteral("INSERT INTO OGRENCI (ADI) VALUES ('Kart')"));
  db.execute(QStringLiteral("INSERT INTO OGRENCI (ADI, KAYITTURU) VALUES ('Boş', NULL)"));
  db.execute(QStringLiteral("INSERT INTO OGRENCI (ADI, KAYITTURU) VALUES ('Ön Kayıt', 0)"));
  // Joining text with NULL gives NULL, and LIST skips NULLs, so a row whose KAYITTURU stayed empty
  // would vanish from the string and break the comparison.
  QCOMPARE(db.scalar(QStringLiteral("SELECT LIST(ADI || '=' || KAYITTURU, ';') FROM"
                                    " (SELECT ADI, KAYITTURU FROM OGRENCI ORDER BY ID)"))
               .toString(),
           QStringLiteral("Kart=1;Boş=1;Ön Kayıt=0"));
}

// The open amount is due minus paid, with NULL counted as zero, and the state is 1 as soon as
// nothing is left open. So 50000 - 49920 leaves 80 and state 0, while 50000 - 60000 gives -10000,
// which is kept negative and counts as paid. The amounts are QVariant columns so that a row can
// also pass NULL.
void TestSchema::noteOpenAmountAndPaidState_data() {
  QTest::addColumn<QVariant>("due");
  QTest::addColumn<QVariant>("paid");
  QTest::addColumn<qint64>("open");
  QTest::addColumn<int>("state");
  QTest::newRow("nothing paid") << cents(50000) << QVariant() << qint64(50000) << 0;
  QTest::newRow("partly paid") << cents(50000) << cents(49920) << qint64(80) << 0;
  QTest::newRow("paid in full") << cents(50000) << cents(50000) << qint64(0) << 1;
  QTest::newRow("over-paid") << cents(50000) << cents(60000) << qint64(-10000) << 1;
  // Both amounts are NULL, so the open amount must be a stored 0, not NULL, and zero open means
  // paid.
  QTest::newRow("no amount due") << QVariant() << QVariant() << qint64(0) << 1;
}

// Runs once for each row of the _data slot, with a new database each time.
void TestSchema::noteOpenAmountAndPaidState() {
  QFETCH(QVariant, due);
  QFETCH(QVariant, paid);
  QFETCH(qint64, open);
  QFETCH(int, state);
  TestDatabase db;
  // Explicit nulls in the flags, as a dataset writing every column would send.
  db.execute(QStringLiteral("INSERT INTO SENETLER (VADEMIKTARI, ODEMEMIKTARI, ODEMEDURUMU, IPTAL,"
                            " AVUKATDURUM, FATURADURUM) VALUES (:v, :o, NULL, NULL, NULL, NULL)"),
             {{QStringLiteral("v"), due}, {QStringLiteral("o"), paid}});
  const QVariantMap r = db.rows(QStringLiteral("SELECT * FROM SENETLER")).value(0);
  QCOMPARE(centsOf(r.value(QStringLiteral("KALAN"))), open);
  QCOMPARE(r.value(QStringLiteral("ODEMEDURUMU")).toInt(), state);
  for (const char *flag : {"IPTAL", "AVUKATDURUM", "FATURADURUM"}) {
    // The NULL check has to come first: toInt() turns NULL into 0, so the comparison alone would
    // pass on an unfilled flag.
    QVERIFY2(!r.value(QString::fromLatin1(flag)).isNull(), flag);
    QCOMPARE(r.value(QString::fromLatin1(flag)).toInt(), 0);
  }
}

// Follows one note of 300.00 through updates: 200 collected leaves it open, 100 more makes it
// paid, taking 100 back opens it again, and lowering the amount due to 200 makes it paid once
// more. The state must therefore be worked out on every update of either amount, not only on
// insert.
void TestSchema::notePaidStateFollowsCollectionsAndReversals() {
  TestDatabase db;
  db.execute(QStringLiteral("INSERT INTO SENETLER (ID, VADEMIKTARI) VALUES (7, 300)"));
  const auto state = [&db] {
    return db.scalar(QStringLiteral("SELECT ODEMEDURUMU FROM SENETLER WHERE ID = 7")).toInt();
  };
  // The note is inserted without a paid amount, and NULL plus a number is NULL in SQL; COALESCE
  // lets the first collection start from zero.
  const QString collect = QStringLiteral(
      "UPDATE SENETLER SET ODEMEMIKTARI = COALESCE(ODEMEMIKTARI, 0) + :m WHERE ID = 7");
  db.execute(collect, {{QStringLiteral("m"), cents(20000)}});
  QCOMPARE(state(), 0);
  db.execute(collect, {{QStringLiteral("m"), cents(10000)}});
  QCOMPARE(state(), 1);
  // A reversal lowers the paid amount (and writes 0); the state follows the amount.
  db.execute(QStringLiteral("UPDATE SENETLER SET ODEMEMIKTARI = ODEMEMIKTARI - 100,"
                            " ODEMEDURUMU = 0 WHERE ID = 7"));
  QCOMPARE(state(), 0);
  // Lowering the amount due below what was collected makes it paid; a stray 0 cannot stick.
  db.execute(QStringLiteral("UPDATE SENETLER SET VADEMIKTARI = 200, ODEMEDURUMU = 0 WHERE ID = 7"));
  QCOMPARE(state(), 1);
}

// ISLEMTURU 1 puts the amount in BORC and 2 puts it in ALACAK, with 0 on the other side. Row 3 has
// no amount and must show 0 on both sides.
void TestSchema::cashDebitCredit() {
  TestDatabase db;
  db.execute(
      QStringLiteral("INSERT INTO KASA (ID, ISLEMTURU, ISLEMTUTARI) VALUES (1, 1, 1000.50)"));
  db.execute(QStringLiteral("INSERT INTO KASA (ID, ISLEMTURU, ISLEMTUTARI) VALUES (2, 2, 300)"));
  db.execute(QStringLiteral("INSERT INTO KASA (ID, ISLEMTURU) VALUES (3, 1)"));
  // Returns BORC and ALACAK in cents as one pair, so each check also proves that the opposite side
  // is a real 0; a NULL there would show as -1.
  const auto sides = [&db](int id) {
    const QVariantMap r = db.rows(QStringLiteral("SELECT BORC, ALACAK FROM KASA WHERE ID = :id"),
                                  {{QStringLiteral("id"), id}})
                              .value(0);
    return qMakePair(centsOf(r.value(QStringLiteral("BORC"))),
                     centsOf(r.value(QStringLiteral("ALACAK"))));
  };
  QCOMPARE(sides(1), qMakePair(qint64(100050), qint64(0)));
  QCOMPARE(sides(2), qMakePair(qint64(0), qint64(30000)));
  QCOMPARE(sides(3), qMakePair(qint64(0), qint64(0)));
  db.execute(QStringLiteral("UPDATE KASA SET ISLEMTUTARI = 250 WHERE ID = 1"));
  QCOMPARE(sides(1), qMakePair(qint64(25000), qint64(0)));
  // Changing only the kind must move the 300.00 across and clear the side it came from, giving
  // (30000, 0) where it was (0, 30000).
  db.execute(QStringLiteral("UPDATE KASA SET ISLEMTURU = 1 WHERE ID = 2"));
  QCOMPARE(sides(2), qMakePair(qint64(30000), qint64(0)));
  // Written values never win over the kind and amount.
  db.execute(QStringLiteral("UPDATE KASA SET BORC = 5, ALACAK = 5 WHERE ID = 2"));
  QCOMPARE(sides(2), qMakePair(qint64(30000), qint64(0)));
}

// TARIHSAAT is built from TARIH and SAAT. A missing time counts as midnight, but a missing date
// leaves the timestamp NULL, because a time alone names no moment.
void TestSchema::fingerprintTimestamp() {
  TestDatabase db;
  db.execute(
      QStringLiteral("INSERT INTO PARMAKIZI (ID, TARIH, SAAT) VALUES (1, '2014-03-25', '08:05')"));
  db.execute(QStringLiteral("INSERT INTO PARMAKIZI (ID, TARIH) VALUES (2, '2014-03-26')"));
  db.execute(QStringLiteral("INSERT INTO PARMAKIZI (ID, SAAT) VALUES (3, '09:00')"));
  // Returns the raw QVariant so that the NULL of row 3 can be told apart from a date.
  const auto stamp = [&db](int id) {
    return db.scalar(QStringLiteral("SELECT TARIHSAAT FROM PARMAKIZI WHERE ID = :id"),
                     {{QStringLiteral("id"), id}});
  };
  QCOMPARE(stamp(1).toDateTime(), QDateTime(QDate(2014, 3, 25), QTime(8, 5)));
  QCOMPARE(stamp(2).toDateTime(), QDateTime(QDate(2014, 3, 26), QTime(0, 0)));
  QVERIFY(stamp(3).isNull());
  // Only the time is written; the timestamp must be rebuilt with the date already in the row.
  db.execute(QStringLiteral("UPDATE PARMAKIZI SET SAAT = '17:30' WHERE ID = 1"));
  QCOMPARE(stamp(1).toDateTime(), QDateTime(QDate(2014, 3, 25), QTime(17, 30)));
}

// GELIRTAN and GIDERTAN are read together through VW_GELIR_GIDERLER, where an ID alone picks the
// kind, so an ID may exist in only one of the two tables.
void TestSchema::incomeAndExpenseKindsNeverShareAnId() {
  TestDatabase db;
  fb::Transaction &t = db.transaction();
  // Keys from the triggers and keys a screen draws from either generator.
  for (int i = 0; i < 3; ++i) {
    // Each round adds two rows to each table, one keyed by the database and one through
    // fb::nextId. Mixing the sources over three rounds would bring out a clash if the two tables
    // counted separately.
    fb::Query::execute(t, QStringLiteral("INSERT INTO GELIRTAN (GELIRADI) VALUES ('Gelir')"));
    fb::Query::execute(t, QStringLiteral("INSERT INTO GIDERTAN (GIDERLER) VALUES ('Gider')"));
    fb::Query::execute(t, QStringLiteral("INSERT INTO GELIRTAN (ID, GELIRADI) VALUES (:id, 'G')"),
                       {{QStringLiteral("id"), fb::nextId(t, QStringLiteral("GELIRTAN"))}});
    fb::Query::execute(t, QStringLiteral("INSERT INTO GIDERTAN (ID, GIDERLER) VALUES (:id, 'D')"),
                       {{QStringLiteral("id"), fb::nextId(t, QStringLiteral("GIDERTAN"))}});
  }
  t.commit();
  // The view must show each row of both tables once; a lost or doubled row would change the count.
  QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM VW_GELIR_GIDERLER")).toInt(),
           db.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM GELIRTAN) +"
                                    " (SELECT COUNT(*) FROM GIDERTAN) FROM RDB$DATABASE"))
               .toInt());
  QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM VW_GELIR_GIDERLER"
                                    " GROUP BY ID HAVING COUNT(*) > 1)"))
               .toInt(),
           0);
  // A cash row's kind resolves to one name, of the right side.
  const int expense = db.scalar(QStringLiteral("SELECT MAX(ID) FROM GIDERTAN")).toInt();
  const QList<QVariantMap> names =
      db.rows(QStringLiteral("SELECT GELIRADI, ISLEMTURU FROM VW_GELIR_GIDERLER WHERE ID = :id"),
              {{QStringLiteral("id"), expense}});
  QCOMPARE(names.size(), 1);
  // The size check above returns on a mismatch, so first() is reached only when there is exactly
  // one row. Kind 2 is the expense side, the same value that fills ALACAK in KASA.
  QCOMPARE(names.first().value(QStringLiteral("ISLEMTURU")).toInt(), 2);
  // An explicit key already used by the other table is refused, on insert and on update.
  const int income = db.scalar(QStringLiteral("SELECT MIN(ID) FROM GELIRTAN")).toInt();
  QVERIFY_THROWS_EXCEPTION(fb::Error,
                           db.execute(QStringLiteral("INSERT INTO GIDERTAN (ID, GIDERLER)"
                                                     " VALUES (:id, 'Çakışan')"),
                                      {{QStringLiteral("id"), income}}));
  QVERIFY_THROWS_EXCEPTION(
      fb::Error, db.execute(QStringLiteral("UPDATE GIDERTAN SET ID = :id WHERE ID = :old"),
                            {{QStringLiteral("id"), income}, {QStringLiteral("old"), expense}}));
}

// Checks the rows a new database must already contain before any user has entered data.
void TestSchema::builtInRows() {
  TestDatabase db;
  QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMETRELER")).toInt(), 1);
  // The join follows the id stored in PARAMETRELER. If it pointed to no GELIRTAN row, the result
  // would be empty and the name comparison below would fail.
  const QVariantMap kind =
      db.rows(QStringLiteral("SELECT G.GELIRADI, G.DEGISTIRME FROM PARAMETRELER P"
                             " JOIN GELIRTAN G ON G.ID = P.PESINSATIS_KASAGELIRID"))
          .value(0);
  QCOMPARE(kind.value(QStringLiteral("GELIRADI")).toString(), QStringLiteral("Sözleşme Peşinatı"));
  QCOMPARE(kind.value(QStringLiteral("DEGISTIRME")).toInt(), 1);
  QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GIDERTAN WHERE DEGISTIRME = 1")).toInt() >=
          1);
}

// Supplies main() and runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSchema)
// A database made before the speed indexes gets them from the update script
// (run as guncelle.tnm); running it again on an up-to-date one changes nothing.
void TestSchema::updateScriptAddsMissingIndexes() {
  TestDatabase db;
  // Kept in alphabetical order because present() sorts by name and the lists are compared element
  // by element. A new index has to be added both here and in the IN list of the query.
  const QStringList added{QStringLiteral("IX_KASA_SUBENO_SIRA"),
                          QStringLiteral("IX_SENETLER_ACIK")};
  const auto present = [&db] {
    QStringList names;
    for (const QVariantMap &r : db.rows(QStringLiteral(
             "SELECT TRIM(RDB$INDEX_NAME) AS N FROM RDB$INDICES"
             " WHERE RDB$INDEX_NAME IN ('IX_KASA_SUBENO_SIRA', 'IX_SENETLER_ACIK') ORDER BY 1")))
      names << r.value(QStringLiteral("N")).toString();
    return names;
  };
  // A new database must already have both indexes; they are then dropped to imitate an older one.
  QCOMPARE(present(), added);
  for (const QString &index : added)
    db.execute(QStringLiteral("DROP INDEX ") + index);
  QVERIFY(present().isEmpty());

  // The script is read from the source tree given by YUVA_SOURCE_DIR, so the test runs the real
  // file and not a copy. If it can't be opened, the test stops and prints the path.
  QFile f(QDir(qEnvironmentVariable("YUVA_SOURCE_DIR"))
              .filePath(QStringLiteral("data/guncelle/01_hiz_indeksleri.sql")));
  QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
  const QString script = QString::fromUtf8(f.readAll());
  // The first run has to create the dropped indexes; the second finds them in place and must
  // finish without removing or duplicating them. Each run uses a different mode, so both ways of
  // executing the script are covered.
  for (int run = 0; run < 2; ++run) {
    // First as the login runs it (all or nothing), then as isql would.
    fb::ScriptRunner(db.transaction(),
                     run == 0 ? fb::ScriptRunner::Mode::Atomic : fb::ScriptRunner::Mode::Isql)
        .run(script, QStringLiteral("guncelle.tnm"));
    QCOMPARE(present(), added);
  }
}

#include "tst_schema.moc"
