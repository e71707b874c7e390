/*
 * Runs the database layer against real Firebird databases: values, parameters, datasets,
 * transactions, scripts and backup. Each test builds its own database, nearly always from the
 * small schema below, and works in the fixture's transaction or in local ones. What a transaction
 * wrote is seen by others only after its commit, so tests commit before they check the stored rows
 * through the fixture. Changes made through db.execute() play the part of another user. Failures
 * arrive as fb::Error, and the tests look both at the message and at the state left behind,
 * because screens let the user correct a refused row and save again.
 */
#include "data/fb/backupservice.h"
#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/scriptrunner.h"
#include "data/fb/transaction.h"
#include "data/money.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using fb::AbstractDataset;

namespace {

// A small schema with one column of every kind the program uses, a trigger
// that fills ID and KAYDIALAN, a default, a computed column and a second
// table to join.
const char *const kSchema = R"sql(
CREATE GENERATOR GEN_KAYIT_ID;
CREATE TABLE KAYIT (
  ID INTEGER NOT NULL PRIMARY KEY,
  ADI VARCHAR(40),
  KOD CHAR(6),
  TUTAR NUMERIC(15,2),
  ORAN NUMERIC(9,4),
  ADET INTEGER,
  BUYUK BIGINT,
  KUCUK SMALLINT,
  GERCEK DOUBLE PRECISION,
  TARIH DATE,
  SAAT TIME,
  ZAMAN TIMESTAMP,
  NOTLAR BLOB SUB_TYPE 1,
  RESIM BLOB SUB_TYPE 0,
  SINIFID INTEGER,
  AKTIF SMALLINT DEFAULT 1,
  KAYDIALAN VARCHAR(20),
  TOPLAM COMPUTED BY (TUTAR * 2)
);
SET TERM ^ ;
CREATE TRIGGER KAYIT_BI FOR KAYIT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN NEW.ID = GEN_ID(GEN_KAYIT_ID, 1);
  IF (NEW.KAYDIALAN IS NULL) THEN NEW.KAYDIALAN = 'sistem';
END^
SET TERM ; ^
CREATE TABLE SINIF (ID INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(30));
INSERT INTO SINIF VALUES (1, 'Papatya');
INSERT INTO SINIF VALUES (2, 'Lale');
COMMIT;
)sql";

// Both cases of the Turkish letters outside ASCII, among them dotted İ and dotless ı, which a
// wrong character set or a wrong case rule damages first.
const QString kTurkish = QStringLiteral("ĞÜŞİÖÇğüşıöç");

// Builds the amount from whole cents, so no rounding of a double can slip into an expected value:
// money(1050) is 10,50.
QVariant money(qint64 cents) {
  return QVariant::fromValue(Money::fromCents(cents));
}

// Compares what came back with what went in; Money compares by cents.
bool sameValue(const QVariant &got, const QVariant &want) {
  // A wanted null accepts a null of any type. Otherwise the type must match too, because
  // QVariant's == converts between number types and would let an int pass for a qint64.
  if (want.isNull())
    return got.isNull();
  if (want.metaType() == QMetaType::fromType<Money>())
    return got.metaType() == want.metaType() && got.value<Money>() == want.value<Money>();
  return got.metaType() == want.metaType() && got == want;
}

// The type name is part of the failure text because a mismatch may lie in the type alone, as in
// int(7) against qlonglong(7).
QString show(const QVariant &v) {
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()),
                                      v.metaType() == QMetaType::fromType<Money>()
                                          ? QString::number(v.value<Money>().cents())
                                          : v.toString());
}

} // namespace

// The class holds no state and each test makes its own database, so the tests can run alone or in
// any order. A slot ending in _data supplies the rows for the slot of the same name.
class TestFb : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void valuesRoundTrip_data();
  void valuesRoundTrip();
  void unencodableTextIsRefused();
  void namedParameters();
  void connectionErrors();

  void datasetInsertReadsBackStoredRow();
  void datasetUpdateWritesOnlyOwnChangedColumns();
  void datasetGeneratorAndNewRowHook();
  void datasetCancelRemoveLocate();
  void datasetRefreshKeepsCurrentRow();
  void datasetPostErrorKeepsRowAndState();
  void datasetFetchesInSteps();

  void transactionsOnOneAttachment();
  void noWaitConflictBetweenAttachments();

  void scriptRunner();
  void scriptRunnerErrorNamesLineAndStops();
  void scriptCommitUnderAnotherTerminator();
  void transactionStatementsAreRefused();
  void atomicScriptIsAllOrNothing_data();
  void atomicScriptIsAllOrNothing();

  void backupRestores();
  void programSchemaApplies();
};

void TestFb::valuesRoundTrip_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QVariant>("expected");
  // Leaving out the expected value means "the same as went in", so this helper cannot ask for a
  // null in place of a non-null input; storedAsNull below does that.
  auto row = [](const char *name, const char *field, QVariant v, QVariant expected = {}) {
    QTest::newRow(name) << QString::fromLatin1(field) << v << (expected.isValid() ? expected : v);
  };
  row("turkish letters", "ADI", kTurkish);
  // Empty text must come back as empty text. Only a null QString, in the last row below, becomes
  // NULL.
  row("empty text", "ADI", QString(""));
  // KOD is CHAR(6), so the server pads "ab" with four blanks, which must be gone when it is read.
  row("char right-trimmed", "KOD", QStringLiteral("ab"));
  row("money", "TUTAR", money(123456));
  row("money negative", "TUTAR", money(-5));
  // Fifteen digits, the full declared precision of NUMERIC(15,2): 9999999999999.99.
  row("money largest", "TUTAR", money(999999999999999LL));
  // As a double, 0.29 * 100 is 28.999999999999996. Cutting off the fraction would store 28 cents;
  // rounding gives 29.
  row("double into money is exact", "TUTAR", 0.29, money(29));
  row("int into money", "TUTAR", 12, money(1200));
  // ORAN has four decimals and comes back as a double; only the two-decimal column gives Money.
  row("other scale", "ORAN", 1.2345);
  row("integer", "ADET", -2147483647);
  // This is 2^53 + 1, the first whole number a double cannot hold. A detour through double would
  // return ...992.
  row("bigint", "BUYUK", QVariant(qint64(9007199254740993LL)));
  row("smallint", "KUCUK", 7);
  row("double", "GERCEK", 0.1);
  row("date", "TARIH", QDate(2024, 2, 29));
  row("old date", "TARIH", QDate(1900, 1, 1));
  row("time", "SAAT", QTime(23, 59, 58, 500));
  row("timestamp", "ZAMAN", QDateTime(QDate(1999, 12, 31), QTime(8, 5, 0, 123)));
  // 40012 characters full of semicolons and line ends, all of which have to come back unchanged.
  row("text blob", "NOTLAR", QString(kTurkish + QStringLiteral(";\n").repeated(20000)));
  QByteArray binary(70000, '\0');
  // 7 and 256 have no common factor, so the pattern runs through all 256 byte values, zero
  // included. The 70000 bytes are more than a 16-bit length can count (65535), so the blob cannot
  // pass as one such piece.
  for (int i = 0; i < binary.size(); ++i)
    binary[i] = char(i * 7);
  row("binary blob", "RESIM", binary);
  row("null text", "ADI", QVariant());
  row("null money", "TUTAR", QVariant());
  row("null date", "TARIH", QVariant());
  row("null blob", "NOTLAR", QVariant());
  // what empty editors give: stored as NULL, not as a made-up value
  auto storedAsNull = [](const char *name, const char *field, QVariant v) {
    QTest::newRow(name) << QString::fromLatin1(field) << v << QVariant();
  };
  // With row() the invalid QDate itself would be the expected value. Here it is an empty QVariant,
  // which sameValue() takes to mean NULL.
  storedAsNull("invalid date", "TARIH", QDate());
  storedAsNull("invalid timestamp", "ZAMAN", QDateTime());
  storedAsNull("null string", "ADI", QString());
}

// Every kind of value comes back as it went in, read both through a query
// and through a dataset (which keeps rows packed and decodes them itself).
void TestFb::valuesRoundTrip() {
  QFETCH(QString, field);
  QFETCH(QVariant, value);
  QFETCH(QVariant, expected);
  TestDatabase db(QString::fromUtf8(kSchema));
  // A column name cannot be a parameter, so it goes into the text, while the value is bound. The
  // ID is given as 1, so the trigger leaves it alone.
  fb::Query::execute(db.transaction(),
                     QStringLiteral("insert into KAYIT (ID, %1) values (1, :v)").arg(field),
                     {{QStringLiteral("v"), value}});
  db.transaction().commit();

  const QVariant viaQuery = db.scalar(QStringLiteral("select %1 from KAYIT").arg(field));
  QVERIFY2(sameValue(viaQuery, expected), qPrintable(show(viaQuery)));

  // A second transaction reads the row again. The dataset decodes values by its own path, so a
  // success through the query proves nothing about it.
  fb::Transaction tr(db.connection());
  fb::Dataset ds(tr);
  ds.setSelectSql(QStringLiteral("select * from KAYIT"));
  ds.open();
  QCOMPARE(ds.rowCount(), 1);
  const QVariant viaDataset = ds.value(field);
  QVERIFY2(sameValue(viaDataset, expected), qPrintable(show(viaDataset)));
}

void TestFb::unencodableTextIsRefused() {
  TestDatabase db(QString::fromUtf8(kSchema));
  // The letter "ə" is not in the Turkish character set. It must be refused, not replaced by a
  // question mark or a similar letter.
  const QString text = QStringLiteral("Ayşə");
  try {
    fb::Query::execute(db.transaction(),
                       QStringLiteral("insert into KAYIT (ID, ADI) values (1, :adi)"),
                       {{QStringLiteral("adi"), text}});
    QFAIL("no error");
  } catch (const fb::Error &e) {
    // The message names the field in capitals, although the parameter was written ":adi", and
    // shows the letter that does not fit.
    QVERIFY2(e.message().contains(QStringLiteral("'ADI'")), qPrintable(e.message()));
    QVERIFY(e.message().contains(QStringLiteral("ə")));
  }

  fb::Dataset ds(db.transaction());
  ds.setSelectSql(QStringLiteral("select ID, ADI, ADET from KAYIT"));
  ds.open();
  ds.append();
  ds.setValue(QStringLiteral("ADET"), 3);
  ds.setValue(QStringLiteral("ADI"), text);
  try {
    ds.post();
    QFAIL("no error");
  } catch (const fb::Error &e) {
    QVERIFY2(e.message().contains(QStringLiteral("'ADI'")), qPrintable(e.message()));
  }
  // After a failed post the row stays in Insert with its text, so the user can correct it. The
  // commit below does not post it: the table is still empty.
  QCOMPARE(ds.state(), AbstractDataset::State::Insert);
  QCOMPARE(ds.value(QStringLiteral("ADI")).toString(), text);
  db.transaction().commit();
  QCOMPARE(db.scalar(QStringLiteral("select count(*) from KAYIT")).toInt(), 0);
}

void TestFb::namedParameters() {
  TestDatabase db(QString::fromUtf8(kSchema));
  fb::Transaction &tr = db.transaction();
  // One query object is executed three times with new values, giving Ali 10, Ayşe 20 and ali 30.
  fb::Query ins(tr, QStringLiteral("insert into KAYIT (ID, ADI, ADET) values (:id, :adi, :adet)"));
  const QStringList names = {QStringLiteral("Ali"), QStringLiteral("Ayşe"), QStringLiteral("ali")};
  for (int i = 0; i < names.size(); ++i) {
    // Parameter names match in any case and with or without the colon; bind() returns the query,
    // so calls can be chained.
    ins.bind(QStringLiteral("ID"), i + 1).bind(QStringLiteral(":adi"), names[i]);
    ins.bind(QStringLiteral("adet"), (i + 1) * 10);
    ins.exec();
    QCOMPARE(ins.rowsAffected(), 1);
  }
  // The same name several times; a null for "any"; ":x" inside a string or
  // a comment is text, not a parameter.
  fb::Query q(tr, QStringLiteral("select count(*), max(':x') from KAYIT -- :y\n"
                                 "where (:ad is null or ADI = :ad) and ADET >= :n /* :z */"));
  // A null :ad switches the name filter off, and ADET >= 20 leaves Ayşe and ali, so the count is
  // 2. Nothing is bound for :x, :y or :z, and exec() does not complain.
  q.bind(QStringLiteral("ad"), QVariant()).bind(QStringLiteral("n"), 20);
  q.exec();
  QVERIFY(q.next());
  QCOMPARE(q.value(0).toInt(), 2);
  QCOMPARE(q.value(1).toString(), QStringLiteral(":x"));
  // Firebird itself names an unaliased count(*) column COUNT; value() finds it as "count" too.
  QCOMPARE(q.columnName(0), QStringLiteral("COUNT"));
  // Only :ad is bound again; :n keeps its 20 from the first run. Ayşe has exactly 20, so one row
  // matches.
  q.bind(QStringLiteral("ad"), QStringLiteral("Ayşe"));
  q.exec();
  QVERIFY(q.next());
  QCOMPARE(q.value(QStringLiteral("count")).toInt(), 1);
  QVERIFY(!q.next());

  // A parameter that was never given a value is an error, not a null.
  fb::Query missing(tr, QStringLiteral("select count(*) from KAYIT where ADI = :yok"));
  QVERIFY_THROWS_EXCEPTION(fb::Error, missing.exec());
  QVERIFY_THROWS_EXCEPTION(fb::Error, q.value(QStringLiteral("NOSUCH")));

  // Quoted input stays a value: nothing it holds reaches the SQL text.
  const QString hostile = QStringLiteral("x' or '1'='1");
  // Pasted into the SQL text, this value would make the condition true for all three rows. Bound,
  // it is just a name that nobody has, so the count is 0.
  QCOMPARE(fb::Query::scalar(tr, QStringLiteral("select count(*) from KAYIT where ADI = :a"),
                             {{QStringLiteral("a"), hostile}})
               .toInt(),
           0);
  // Both spellings of the table name draw on the same generator, so the second number follows the
  // first.
  const qint64 first = fb::nextId(tr, QStringLiteral("kayit"));
  QCOMPARE(fb::nextId(tr, QStringLiteral("KAYIT")), first + 1);
  // GEN_ID takes the generator as an identifier, which cannot be bound, so anything but a plain
  // name has to throw.
  QVERIFY_THROWS_EXCEPTION(fb::Error, fb::nextId(tr, QStringLiteral("KAYIT_ID, 1) from x --")));
}

void TestFb::connectionErrors() {
  TestDatabase db(QString::fromUtf8(kSchema));
  fb::Connection c;
  const QString missing = db.location() + QStringLiteral(".yok");
  try {
    c.open(missing);
    QFAIL("opened a missing database");
  } catch (const fb::Error &e) {
    QVERIFY(!e.message().isEmpty());
    QVERIFY(e.gdsCode() != 0);
  }
  // A failed open leaves the connection closed, not half open.
  QVERIFY(!c.isOpen());
  // An existing database is never replaced.
  QVERIFY_THROWS_EXCEPTION(fb::Error, fb::Connection::createDatabase(db.location()));
  // The two rows inserted by the schema are still there, so the refused createDatabase() did not
  // touch the file.
  QCOMPARE(db.scalar(QStringLiteral("select count(*) from SINIF")).toInt(), 2);
  // Errors carry the server's text and codes.
  try {
    fb::Query::execute(db.transaction(), QStringLiteral("insert into SINIF values (1, 'x')"));
    QFAIL("duplicate key accepted");
  } catch (const fb::Error &e) {
    QVERIFY2(e.message().contains(QStringLiteral("SINIF")), qPrintable(e.message()));
    // -803 is Firebird's SQL code for a duplicate value in a unique key. It must not count as an
    // update conflict, which has to do with another transaction and not with the data.
    QCOMPARE(e.sqlCode(), -803);
    QVERIFY(!e.isUpdateConflict());
  }
}

void TestFb::datasetInsertReadsBackStoredRow() {
  TestDatabase db(QString::fromUtf8(kSchema));
  fb::Dataset ds(db.transaction());
  ds.setSelectSql(QStringLiteral("select * from KAYIT order by ID"));
  ds.open();
  QCOMPARE(ds.state(), AbstractDataset::State::Browse);
  QCOMPARE(ds.tableName(), QStringLiteral("KAYIT"));
  // Views learn of the new row from this signal. It has to come with append(), before anything is
  // stored.
  QSignalSpy rowsInserted(&ds, &QAbstractItemModel::rowsInserted);
  ds.append();
  QCOMPARE(ds.state(), AbstractDataset::State::Insert);
  QCOMPARE(rowsInserted.count(), 1);
  ds.setValue(QStringLiteral("adi"), kTurkish);
  ds.setValue(QStringLiteral("TUTAR"), money(1050));
  ds.post();
  QCOMPARE(ds.state(), AbstractDataset::State::Browse);
  // The trigger's ID and KAYDIALAN, the column default and the computed
  // column show as stored.
  const qint64 id = ds.currentId();
  // The test sets no ID and the dataset has no generator name, so a positive ID can only be the
  // trigger's, read back after the insert.
  QVERIFY(id > 0);
  QCOMPARE(ds.value(QStringLiteral("KAYDIALAN")).toString(), QStringLiteral("sistem"));
  QCOMPARE(ds.value(QStringLiteral("AKTIF")).toInt(), 1);
  // TOPLAM is TUTAR * 2 on the server: 10.50 gives 21.00, or 2100 cents.
  QCOMPARE(ds.value(QStringLiteral("TOPLAM")).value<Money>(), Money::fromCents(2100));
  db.transaction().commit();
  const auto rows = db.rows(QStringLiteral("select ID, ADI, TUTAR, AKTIF from KAYIT"));
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0][QStringLiteral("ID")].toLongLong(), id);
  QCOMPARE(rows[0][QStringLiteral("ADI")].toString(), kTurkish);
  QCOMPARE(rows[0][QStringLiteral("AKTIF")].toInt(), 1);
  // The model shows the values as the screens do.
  QCOMPARE(ds.data(ds.index(0, ds.fieldIndex(QStringLiteral("TUTAR")))).toString(),
           QStringLiteral("10,50"));
}

void TestFb::datasetUpdateWritesOnlyOwnChangedColumns() {
  TestDatabase db(QString::fromUtf8(kSchema));
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI, ADET, SINIFID) values (5, 'Eski', 1, 1)"));
  fb::Dataset ds(db.transaction());
  // Of these columns only the plain ones of KAYIT may be written. SINIFADI belongs to the joined
  // table, ONKAT is an expression and TOPLAM is computed by the server.
  ds.setSelectSql(QStringLiteral("select k.ID, k.ADI, k.ADET, k.SINIFID, s.ADI as SINIFADI, "
                                 "k.ADET * 10 as ONKAT, k.TOPLAM from KAYIT k "
                                 "left join SINIF s on s.ID = k.SINIFID where k.ID = :id"));
  ds.setParam(QStringLiteral("id"), 5);
  ds.open();
  QCOMPARE(ds.rowCount(), 1);
  QCOMPARE(ds.value(QStringLiteral("SINIFADI")).toString(), QStringLiteral("Papatya"));

  // Meanwhile another user changes ADET; this dataset does not touch it.
  db.execute(QStringLiteral("update KAYIT set ADET = 2 where ID = 5"));

  ds.setValue(QStringLiteral("ADI"), QStringLiteral("Yeni"));
  ds.setValue(QStringLiteral("SINIFID"), 2);
  // The column behind this alias is also called ADI. Matching by that name alone would overwrite
  // KAYIT.ADI, or rename a class in SINIF; the checks below rule out both.
  ds.setValue(QStringLiteral("SINIFADI"), QStringLiteral("Lale")); // a looked-up text
  ds.setValue(QStringLiteral("ONKAT"), 999);                       // a computed value
  ds.post();
  db.transaction().commit();

  const auto k = db.rows(QStringLiteral("select ADI, ADET, SINIFID from KAYIT where ID = 5"));
  QCOMPARE(k[0][QStringLiteral("ADI")].toString(), QStringLiteral("Yeni"));
  QCOMPARE(k[0][QStringLiteral("SINIFID")].toInt(), 2);
  // The dataset had loaded ADET as 1 and the other user stored 2. An update of all columns would
  // have put the old 1 back.
  QCOMPARE(k[0][QStringLiteral("ADET")].toInt(), 2);
  const auto s = db.rows(QStringLiteral("select ID, ADI from SINIF order by ID"));
  QCOMPARE(s[0][QStringLiteral("ADI")].toString(), QStringLiteral("Papatya"));
  QCOMPARE(s[1][QStringLiteral("ADI")].toString(), QStringLiteral("Lale"));
  // What the user set on the lookup stays on screen.
  QCOMPARE(ds.value(QStringLiteral("SINIFADI")).toString(), QStringLiteral("Lale"));

  // A row deleted by someone else cannot be updated: an error, not silence.
  db.execute(QStringLiteral("delete from KAYIT where ID = 5"));
  ds.setValue(QStringLiteral("ADI"), QStringLiteral("Tekrar"));
  // The update finds no row with ID 5. That counts as a failure, and the dataset stays in Edit
  // with the typed text.
  QVERIFY_THROWS_EXCEPTION(fb::Error, ds.post());
  QCOMPARE(ds.state(), AbstractDataset::State::Edit);
}

void TestFb::datasetGeneratorAndNewRowHook() {
  TestDatabase db(QString::fromUtf8(kSchema));
  fb::Dataset ds(db.transaction());
  ds.setSelectSql(QStringLiteral("select ID, ADI, KAYDIALAN from KAYIT"));
  // With a generator name set, append() fetches the ID at once instead of leaving it to the
  // trigger.
  ds.setGeneratorName(QStringLiteral("GEN_KAYIT_ID"));
  ds.open();
  QVariant idInHook;
  // The hook runs after the ID is filled in, so it can already use it. Values it sets are part of
  // the new row, and the state stays Insert.
  ds.onNewRow = [&](AbstractDataset &d) {
    idInHook = d.value(QStringLiteral("ID"));
    d.setValue(QStringLiteral("KAYDIALAN"), QStringLiteral("mehmet"));
  };
  ds.append();
  QVERIFY(idInHook.toLongLong() > 0);
  QCOMPARE(ds.state(), AbstractDataset::State::Insert);
  ds.post();
  // The trigger replaces only a null or zero ID, and fills KAYDIALAN only when it is null, so both
  // the fetched ID and "mehmet" are stored as they are.
  QCOMPARE(ds.currentId(), idInHook.toLongLong());
  db.transaction().commit();
  QCOMPARE(db.scalar(QStringLiteral("select KAYDIALAN from KAYIT where ID = :id"),
                     {{QStringLiteral("id"), idInHook}})
               .toString(),
           QStringLiteral("mehmet"));
}

// A long list in steps: open() returns with the first rows, the rest arrive
// from the event loop as inserted rows in the select's order; locateId()
// reaches a row not fetched yet; close() and a new open() start over.
void TestFb::datasetFetchesInSteps() {
  TestDatabase db(QString::fromUtf8(kSchema));
  // One server-side loop makes 3000 rows with ID equal to ADET, so row r must hold r + 1.
  db.execute(QStringLiteral("execute block as declare i integer = 1; begin"
                            " while (i <= 3000) do begin"
                            " insert into KAYIT (ID, ADET) values (:i, :i); i = i + 1; end end"));
  fb::Dataset ds(db.transaction());
  ds.setSelectSql(QStringLiteral("select ID, ADET from KAYIT order by ID"));
  ds.setFetchInSteps(50);
  int inserted = 0;
  connect(&ds, &QAbstractItemModel::rowsInserted, this,
          [&](const QModelIndex &, int first, int last) {
            // When the signal arrives the new rows are already counted. For the second batch
            // rowCount() is 100 and 50 rows came, so first must be 50: rows are only ever added at
            // the end.
            QCOMPARE(first, ds.rowCount() - (last - first + 1));
            inserted += last - first + 1;
          });
  ds.open();
  QCOMPARE(ds.rowCount(), 50);
  QVERIFY(ds.isFetching());
  QCOMPARE(ds.currentRow(), 0);
  // QTRY_VERIFY runs the event loop while it waits, and the remaining steps need that loop.
  QTRY_VERIFY(!ds.isFetching());
  QCOMPARE(ds.rowCount(), 3000);
  // The first 50 rows come with open() itself and are not announced as inserted: 3000 - 50 = 2950.
  QCOMPARE(inserted, 2950);
  for (int r = 0; r < 3000; r += 299)
    QCOMPARE(ds.value(r, QStringLiteral("ADET")).toInt(), r + 1);

  ds.open();
  QCOMPARE(ds.rowCount(), 50);
  // Row 2999 is far beyond the first 50, so locateId() has to fetch on without the event loop. IDs
  // start at 1 and rows at 0, hence row 2998.
  QVERIFY(ds.locateId(2999));
  QVERIFY(!ds.isFetching());
  QCOMPARE(ds.rowCount(), 3000);
  QCOMPARE(ds.currentRow(), 2998);

  ds.open();
  ds.close();
  QVERIFY(!ds.isFetching());
  // A fetch step may still be queued from before close(). When it runs it must not bring rows back
  // into the closed dataset.
  QCoreApplication::processEvents();
  QCOMPARE(ds.rowCount(), 0);
  // A step of 0 turns stepwise fetching off: open() returns with all rows.
  ds.setFetchInSteps(0);
  ds.open();
  QCOMPARE(ds.rowCount(), 3000);
  QVERIFY(!ds.isFetching());
}

void TestFb::datasetCancelRemoveLocate() {
  TestDatabase db(QString::fromUtf8(kSchema));
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI) values (1, 'ILIK')"));
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI) values (2, 'Şule')"));
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI) values (3, 'Can')"));
  fb::Dataset ds(db.transaction());
  ds.setSelectSql(QStringLiteral("select ID, ADI from KAYIT order by ID"));
  ds.open();

  // locate: Turkish case rules, stays put when nothing matches
  QVERIFY(ds.locate(QStringLiteral("adi"), QStringLiteral("ılık")));
  // By Turkish rules the capital of "ı" is "I", so "ılık" finds "ILIK". Ordinary rules would lower
  // "ILIK" to "ilik" and miss it.
  QCOMPARE(ds.currentRow(), 0);
  QVERIFY(ds.locate(QStringLiteral("ADI"), QStringLiteral("şULE")));
  QCOMPARE(ds.currentRow(), 1);
  QVERIFY(!ds.locate(QStringLiteral("ADI"), QStringLiteral("yok")));
  // A failed search leaves the current row where the last successful one put it.
  QCOMPARE(ds.currentRow(), 1);
  QVERIFY(ds.locate(QStringLiteral("ID"), 3));
  QCOMPARE(ds.currentRow(), 2);

  // cancel of an edit restores, of an insert drops the row
  ds.setValue(QStringLiteral("ADI"), QStringLiteral("Cem"));
  ds.cancel();
  QCOMPARE(ds.value(QStringLiteral("ADI")).toString(), QStringLiteral("Can"));
  QCOMPARE(ds.state(), AbstractDataset::State::Browse);
  ds.append();
  QCOMPARE(ds.rowCount(), 4);
  ds.cancel();
  QCOMPARE(ds.rowCount(), 3);
  // Cancelling the insert also returns to the row that was current before append().
  QCOMPARE(ds.currentRow(), 2);

  // moving away posts a pending edit
  ds.setValue(QStringLiteral("ADI"), QStringLiteral("Cem"));
  // first() leaves the edited row and so posts "Cem"; an explicit post() is not needed. The last
  // check of this test finds it stored.
  QVERIFY(ds.first());
  QCOMPARE(ds.state(), AbstractDataset::State::Browse);

  // remove deletes the row in the database
  QVERIFY(ds.locate(QStringLiteral("ID"), 2));
  ds.remove();
  QCOMPARE(ds.rowCount(), 2);
  // After the removal the row that followed, ID 3, moves up and becomes current.
  QCOMPARE(ds.currentId(), 3);
  db.transaction().commit();
  const auto rows = db.rows(QStringLiteral("select ID, ADI from KAYIT order by ID"));
  QCOMPARE(rows.size(), 2);
  QCOMPARE(rows[1][QStringLiteral("ADI")].toString(), QStringLiteral("Cem"));
}

void TestFb::datasetRefreshKeepsCurrentRow() {
  TestDatabase db(QString::fromUtf8(kSchema));
  for (int id : {10, 20, 30})
    db.execute(QStringLiteral("insert into KAYIT (ID, ADI) values (:id, 'x')"),
               {{QStringLiteral("id"), id}});
  fb::Dataset ds(db.transaction());
  ds.setSelectSql(QStringLiteral("select ID, ADI from KAYIT order by ID"));
  ds.open();
  QVERIFY(ds.locateId(20));
  QCOMPARE(ds.currentRow(), 1);
  // Rows before it appear; the current row stays the same record.
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI) values (1, 'a')"));
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI) values (2, 'b')"));
  db.execute(QStringLiteral("update KAYIT set ADI = 'değişti' where ID = 20"));
  // The order is now 1, 2, 10, 20, 30, so ID 20 has moved from row 1 to row 3. Keeping the row
  // number would have landed on ID 2.
  ds.refresh();
  QCOMPARE(ds.rowCount(), 5);
  QCOMPARE(ds.currentId(), 20);
  QCOMPARE(ds.currentRow(), 3);
  QCOMPARE(ds.value(QStringLiteral("ADI")).toString(), QStringLiteral("değişti"));
}

void TestFb::datasetPostErrorKeepsRowAndState() {
  TestDatabase db(QString::fromUtf8(kSchema));
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI) values (1, 'Var')"));
  fb::Dataset ds(db.transaction());
  ds.setSelectSql(QStringLiteral("select * from KAYIT"));
  ds.open();
  ds.append();
  ds.setValue(QStringLiteral("ID"), 1); // taken
  ds.setValue(QStringLiteral("ADI"), QStringLiteral("Yeni"));
  ds.setValue(QStringLiteral("TARIH"), QDate(2024, 5, 1));
  try {
    ds.post();
    QFAIL("duplicate key accepted");
  } catch (const fb::Error &e) {
    QVERIFY(e.message().contains(QStringLiteral("KAYIT")));
  }
  // The failed insert stays as the second row with all its values, so only the ID needs to be
  // corrected.
  QCOMPARE(ds.state(), AbstractDataset::State::Insert);
  QCOMPARE(ds.rowCount(), 2);
  QCOMPARE(ds.value(QStringLiteral("ADI")).toString(), QStringLiteral("Yeni"));
  QCOMPARE(ds.value(QStringLiteral("TARIH")).toDate(), QDate(2024, 5, 1));
  // corrected, it posts
  ds.setValue(QStringLiteral("ID"), 2);
  // The same transaction goes on: the server undid only the failed statement, so the corrected row
  // can be posted without a rollback.
  ds.post();
  QCOMPARE(ds.currentId(), 2);

  // The same for an edit: a text longer than the column.
  ds.setValue(QStringLiteral("ADI"), QString(60, QLatin1Char('a')));
  // ADI holds 40 characters. The 60 letters are refused, not cut, and remain in the row for the
  // user to shorten.
  QVERIFY_THROWS_EXCEPTION(fb::Error, ds.post());
  QCOMPARE(ds.state(), AbstractDataset::State::Edit);
  QCOMPARE(ds.value(QStringLiteral("ADI")).toString().size(), 60);
  ds.setValue(QStringLiteral("ADI"), QStringLiteral("Kısa"));
  ds.post();
  db.transaction().commit();
  QCOMPARE(db.scalar(QStringLiteral("select ADI from KAYIT where ID = 2")).toString(),
           QStringLiteral("Kısa"));
}

void TestFb::transactionsOnOneAttachment() {
  TestDatabase db(QString::fromUtf8(kSchema));
  // Two transactions share one connection and are still isolated: b sees nothing of a before a
  // commits.
  fb::Transaction a(db.connection()), b(db.connection());
  fb::Query::execute(a, QStringLiteral("insert into KAYIT (ID) values (1)"));
  const QString count = QStringLiteral("select count(*) from KAYIT");
  QCOMPARE(fb::Query::scalar(a, count).toInt(), 1);
  QCOMPARE(fb::Query::scalar(b, count).toInt(), 0); // read committed
  // commitRetaining() stores the work and keeps the transaction active, whereas commit() and
  // rollback() end it. From here on b counts 1.
  a.commitRetaining();
  QVERIFY(a.isActive());
  QCOMPARE(fb::Query::scalar(b, count).toInt(), 1);
  fb::Query::execute(a, QStringLiteral("insert into KAYIT (ID) values (2)"));
  // Only row 2 is undone; row 1 was already stored by commitRetaining().
  a.rollback();
  QVERIFY(!a.isActive());
  QCOMPARE(fb::Query::scalar(b, count).toInt(), 1);
  {
    // A transaction that goes out of scope rolls back.
    fb::Transaction c(db.connection());
    fb::Query::execute(c, QStringLiteral("insert into KAYIT (ID) values (3)"));
  }
  QCOMPARE(fb::Query::scalar(b, count).toInt(), 1);
  // A query outlives the transaction's commit: it starts the next one.
  fb::Query q(a, count);
  q.exec();
  a.commit();
  // The commit ended the transaction, so this exec() starts the next one by itself. The query
  // needs no new preparation by its caller.
  q.exec();
  QVERIFY(q.next());
  QCOMPARE(q.value(0).toInt(), 1);

  // A cursor left open when its transaction rolls back or its connection
  // closes is closed first (the engine aborts the process otherwise).
  fb::Query open(a, QStringLiteral("select ID from KAYIT"));
  open.exec();
  a.rollback();
  // Its cursor went with the rollback, so next() simply reports no more rows.
  QVERIFY(!open.next());
  fb::Connection second = db.openSecondConnection();
  fb::Transaction t2(second);
  fb::Query left(t2, QStringLiteral("select ID from KAYIT"));
  left.exec();
  QVERIFY(left.next());
  // Closing the connection ends its transactions too, even with a cursor half read. t2 and its
  // query are destroyed later and must cope with that.
  second.close();
  QVERIFY(!t2.isActive());
}

void TestFb::noWaitConflictBetweenAttachments() {
  TestDatabase db(QString::fromUtf8(kSchema));
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI) values (1, 'a')"));
  fb::Connection other = db.openSecondConnection();
  fb::Transaction mine(db.connection()), theirs(other);
  // This update stays uncommitted, so it holds the row when the other connection tries to change
  // it.
  fb::Query::execute(theirs, QStringLiteral("update KAYIT set ADI = 'b' where ID = 1"));
  QElapsedTimer timer;
  timer.start();
  try {
    fb::Query::execute(mine, QStringLiteral("update KAYIT set ADI = 'c' where ID = 1"));
    QFAIL("no conflict");
  } catch (const fb::Error &e) {
    QVERIFY2(e.isUpdateConflict(), qPrintable(e.message()));
  }
  // Both transactions run in this one thread, so waiting for the other to finish would never end.
  // Five seconds is a generous limit for an error that should come at once.
  QVERIFY(timer.elapsed() < 5000); // no waiting for the other transaction
  theirs.commit();
  mine.rollback();
  QCOMPARE(db.scalar(QStringLiteral("select ADI from KAYIT")).toString(), QStringLiteral("b"));
}

void TestFb::scriptRunner() {
  TestDatabase db(QString::fromUtf8(kSchema));
  // The script puts semicolons where they must not split: in both kinds of comment, in strings,
  // after a doubled quote and in a trigger body, which needs SET TERM to stay in one piece.
  const QString script = QStringLiteral(R"sql(
/* a header comment; with a terminator */
set sql dialect 3;
create table T (ID integer, AD varchar(30)); -- trailing; comment
create generator GEN_T_ID;
set term ^ ;
create trigger T_BI for T before insert as
begin
  if (new.ID is null) then new.ID = gen_id(GEN_T_ID, 1); -- ends with ;
  new.AD = coalesce(new.AD, 'a;b');
end^
set term ; ^
insert into T (AD) values ('x;y');
insert into T (AD) values ('it''s; fine');
insert into T (AD) values (null);
commit;
)sql");
  fb::ScriptRunner(db.transaction()).run(script, QStringLiteral("guncelle"));
  const auto rows = db.rows(QStringLiteral("select ID, AD from T order by ID"));
  QCOMPARE(rows.size(), 3);
  QCOMPARE(rows[0][QStringLiteral("AD")].toString(), QStringLiteral("x;y"));
  QCOMPARE(rows[1][QStringLiteral("AD")].toString(), QStringLiteral("it's; fine"));
  QCOMPARE(rows[2][QStringLiteral("AD")].toString(), QStringLiteral("a;b"));
  // The row inserted with a null AD got "a;b" and the third generator value, so the trigger was
  // created with its whole body.
  QCOMPARE(rows[2][QStringLiteral("ID")].toInt(), 3);

  const auto parts = fb::ScriptRunner::split(script);
  // SET TERM changes only how the text is split and is not a part of its own; SET SQL DIALECT is
  // one.
  QCOMPARE(parts.size(), 8); // SET SQL DIALECT, 2 tables/generator, trigger, 3 inserts, commit
  QCOMPARE(parts[1].line, 4);
  QVERIFY(parts[3].text.startsWith(QLatin1String("create trigger")));
  // The terminator is not part of the statement's text, here "^".
  QVERIFY(parts[3].text.endsWith(QLatin1String("end")));
  QCOMPARE(parts[3].line, 7);
}

void TestFb::scriptRunnerErrorNamesLineAndStops() {
  TestDatabase db(QString::fromUtf8(kSchema));
  const QString script = QStringLiteral("insert into SINIF values (10, 'a');\n"
                                        "commit;\n"
                                        "insert into SINIF values (11, 'b');\n"
                                        "\n"
                                        "insert into YOKTABLO\n values (1);\n"
                                        "insert into SINIF values (12, 'c');\n");
  try {
    fb::ScriptRunner(db.transaction()).run(script, QStringLiteral("guncelle.tnm"));
    QFAIL("no error");
  } catch (const fb::Error &e) {
    QVERIFY2(e.message().startsWith(QStringLiteral("guncelle.tnm: satır 5: ")),
             qPrintable(e.message()));
    QVERIFY2(e.message().contains(QStringLiteral("YOKTABLO")), qPrintable(e.message()));
  }
  // Committed work stays, the rest since the commit is undone, nothing after
  // the failing statement ran.
  const auto ids = db.rows(QStringLiteral("select ID from SINIF where ID >= 10 order by ID"));
  // Row 10 was committed by the script, row 11 was undone by the runner without a rollback here,
  // and row 12 was never reached.
  QCOMPARE(ids.size(), 1);
  QCOMPARE(ids[0][QStringLiteral("ID")].toInt(), 10);
}

// "SET TERM ^;" left in force and then a plain "COMMIT;": the runner still
// sees a COMMIT, and the transaction goes on working afterwards.
void TestFb::scriptCommitUnderAnotherTerminator() {
  TestDatabase db(QString::fromUtf8(kSchema));
  fb::Transaction t(db.connection());
  // With "^" in force the second part reads "COMMIT;" with its semicolon, and the last one "commit
  // work ;". Both must be recognised as commits, since the server would get them as statements
  // otherwise.
  fb::ScriptRunner(t).run(QStringLiteral("SET TERM ^;\n"
                                         "insert into SINIF values (20, 'a')^\n"
                                         "COMMIT;\n"
                                         "^\n"
                                         "insert into SINIF values (21, 'b')^\n"
                                         "commit work ;^\n"));
  // All or nothing: the plain COMMIT at the end is the end of the one transaction.
  fb::ScriptRunner(t, fb::ScriptRunner::Mode::Atomic)
      .run(QStringLiteral("SET TERM ^;\n"
                          "insert into SINIF values (30, 'c')^\n"
                          "insert into SINIF values (31, 'd')^\n"
                          "COMMIT;\n"));
  // Two rows from each run, 20, 21, 30 and 31, counted through the same transaction to show that
  // it still works.
  QCOMPARE(
      fb::Query::scalar(t, QStringLiteral("select count(*) from SINIF where ID >= 20")).toInt(), 4);
  t.commit();
  QCOMPARE(db.scalar(QStringLiteral("select count(*) from SINIF where ID >= 20")).toInt(), 4);
}

// A COMMIT, ROLLBACK or SET TRANSACTION sent as a statement would end the
// transaction on the server behind the Transaction's back: it is an error, and
// the transaction is still usable afterwards.
void TestFb::transactionStatementsAreRefused() {
  TestDatabase db(QString::fromUtf8(kSchema));
  fb::Transaction t(db.connection());
  // Not committed, so a rollback that got through to the server would lose the row; the count in
  // the loop would then drop to 0.
  fb::Query::execute(t, QStringLiteral("insert into SINIF values (40, 'a')"));
  for (const char *sql : {"commit", "COMMIT WORK", "rollback", "set transaction read committed"}) {
    try {
      fb::Query::execute(t, QString::fromLatin1(sql));
      QFAIL(sql);
    } catch (const fb::Error &e) {
      QVERIFY2(e.message().contains(QStringLiteral("İşlem komutu")), qPrintable(e.message()));
    }
    QVERIFY(t.isActive());
    QCOMPARE(
        fb::Query::scalar(t, QStringLiteral("select count(*) from SINIF where ID = 40")).toInt(),
        1);
  }
  t.commit();
  QCOMPARE(db.scalar(QStringLiteral("select count(*) from SINIF where ID = 40")).toInt(), 1);
}

void TestFb::atomicScriptIsAllOrNothing_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("error"); // the start of the message
  // The table is created before the failure, so this row shows that DDL is undone together with
  // the inserts.
  QTest::newRow("fails on line 5") << QStringLiteral("insert into SINIF values (50, 'a');\n"
                                                     "create table YENI (A integer);\n"
                                                     "insert into SINIF values (51, 'b');\n"
                                                     "\n"
                                                     "insert into YOKTABLO values (1);\n"
                                                     "commit;\n")
                                   << QStringLiteral("guncelle.tnm: satır 5: ");
  // A commit with statements after it would make the first part permanent, so it is refused. One
  // at the very end is allowed.
  QTest::newRow("commit in the middle")
      << QStringLiteral("insert into SINIF values (50, 'a');\n"
                        "commit;\n"
                        "insert into SINIF values (51, 'b');\n")
      << QStringLiteral("guncelle.tnm: satır 2: betik tek işlemde çalıştırılamaz, komut: commit");
  // A rollback is refused even as the last statement.
  QTest::newRow("rollback") << QStringLiteral("insert into SINIF values (50, 'a');\n"
                                              "rollback;\n")
                            << QStringLiteral("guncelle.tnm: satır 2: betik tek işlemde");
  QTest::newRow("set transaction") << QStringLiteral("insert into SINIF values (50, 'a');\n"
                                                     "set transaction;\n")
                                   << QStringLiteral("guncelle.tnm: satır 2: betik tek işlemde");
}

// In Atomic mode nothing of a failing or refused script stays, DDL included.
void TestFb::atomicScriptIsAllOrNothing() {
  QFETCH(QString, script);
  QFETCH(QString, error);
  TestDatabase db(QString::fromUtf8(kSchema));
  try {
    fb::ScriptRunner(db.transaction(), fb::ScriptRunner::Mode::Atomic)
        .run(script, QStringLiteral("guncelle.tnm"));
    QFAIL("no error");
  } catch (const fb::Error &e) {
    QVERIFY2(e.message().startsWith(error), qPrintable(e.message()));
  }
  QCOMPARE(db.scalar(QStringLiteral("select count(*) from SINIF where ID >= 50")).toInt(), 0);
  // RDB$RELATIONS is Firebird's own list of tables. Names written without quotes are stored there
  // in capitals, hence 'YENI'.
  QCOMPARE(db.scalar(QStringLiteral("select count(*) from RDB$RELATIONS"
                                    " where RDB$RELATION_NAME = 'YENI'"))
               .toInt(),
           0);
  // A good script in the same mode commits everything once.
  fb::ScriptRunner(db.transaction(), fb::ScriptRunner::Mode::Atomic)
      .run(QStringLiteral("insert into SINIF values (52, 'c');\ninsert into SINIF values (53, "
                          "'d');\ncommit;\ncommit;\n"));
  // Several commits in a row at the end count as the end of the script. Rows 52 and 53 are the
  // only ones, as nothing was left by the failed run.
  QCOMPARE(db.scalar(QStringLiteral("select count(*) from SINIF where ID >= 50")).toInt(), 2);
}

void TestFb::backupRestores() {
  // The restore below calls the gbak program directly, so without it the test is skipped.
  const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
  if (gbak.isEmpty())
    QSKIP("gbak is not installed");
  TestDatabase db(QString::fromUtf8(kSchema));
  db.execute(QStringLiteral("insert into KAYIT (ID, ADI, TUTAR, NOTLAR) values "
                            "(1, :a, 12.5, :n)"),
             {{QStringLiteral("a"), kTurkish}, {QStringLiteral("n"), QStringLiteral("uzun not")}});
  const QString dir = QFileInfo(db.filePath()).absolutePath();
  const QString backupFile = dir + QStringLiteral("/yedek.fbk");
  QStringList lines;
  // The callback receives the backup's progress line by line. The checks below expect more than
  // five lines and the name of the table among them.
  fb::BackupService(db.location(), {}, {}).backup(backupFile, [&](const QString &line) {
    lines.append(line);
  });
  QVERIFY(QFile::exists(backupFile));
  QVERIFY2(lines.size() > 5, qPrintable(lines.join(QLatin1Char('\n'))));
  QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral("KAYIT")));

  const QString restoredFile = dir + QStringLiteral("/geri.fdb");
  // On a server the database is addressed as "server:path"; an embedded one by its path alone.
  const QString restored =
      db.onServer() ? qEnvironmentVariable("YUVA_TEST_SERVER") + QLatin1Char(':') + restoredFile
                    : restoredFile;
  QProcess p;
  // "-c" creates a new database from the backup, so the original stays as it was while the copy is
  // read.
  p.start(gbak, {QStringLiteral("-c"), backupFile, restored});
  QVERIFY(p.waitForFinished(60000));
  QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
  fb::Connection c;
  c.open(restored);
  fb::Transaction tr(c);
  fb::Query q(tr, QStringLiteral("select ID, ADI, TUTAR, NOTLAR from KAYIT"));
  q.exec();
  QVERIFY(q.next());
  QCOMPARE(q.value(QStringLiteral("ADI")).toString(), kTurkish);
  // 12.5 went in and comes back as 1250 cents. Together with the Turkish text and the blob, this
  // shows that values survive the backup, not just the tables.
  QCOMPARE(q.value(QStringLiteral("TUTAR")).value<Money>(), Money::fromCents(1250));
  QCOMPARE(q.value(QStringLiteral("NOTLAR")).toString(), QStringLiteral("uzun not"));
  QVERIFY(!q.next());

  // A failed backup reports the server's message.
  const QString broken = db.location() + QStringLiteral(".yok");
  QVERIFY_THROWS_EXCEPTION(
      fb::Error, fb::BackupService(broken, {}, {}).backup(dir + QStringLiteral("/x.fbk"), {}));
  // A failed backup leaves no file behind that could be mistaken for a good one.
  QVERIFY(!QFile::exists(dir + QStringLiteral("/x.fbk")));
}

// The program's own schema builds through the script runner, in file order.
void TestFb::programSchemaApplies() {
  QElapsedTimer timer;
  timer.start();
  // Without an argument the fixture builds the program's schema instead of the small one above;
  // the timer measures just that.
  TestDatabase db;
  qInfo("program schema: %lld ms", timer.elapsed());
  // System tables have a flag other than 0 and are left out, so an empty database cannot reach the
  // count.
  QVERIFY(db.scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0"))
              .toInt() > 20);
  // The name comes from a fixed-length system column, so padding is trimmed before the comparison.
  QCOMPARE(db.scalar(QStringLiteral("select RDB$CHARACTER_SET_NAME from RDB$DATABASE"))
               .toString()
               .trimmed(),
           QStringLiteral("WIN1254"));
}

// No widgets are used, so the test runs without a display. It still has the application object
// whose event loop the stepwise fetch needs.
QTEST_GUILESS_MAIN(TestFb)
#include "tst_fb.moc"
