// Making a new database: the command line, the first user, refusals, and the
// demo data.
#include "data/dbcreate.h"
#include "data/demodata.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/helpers.h"
#include "data/password.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the full path, so a caller can pass it straight on as an argument. The QFile closes in
// its destructor on return, so the content is on disk before the code under test opens the file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(content);
  return path;
}

// Reads the whole result into memory, one map per row keyed by column name. A QVariantMap is
// sorted by key, so walking a row gives the columns alphabetically and not in SELECT order, and
// two columns of one name would collapse into the later one.
QList<QVariantMap> rows(fb::Transaction &t, const QString &sql) {
  fb::Query q(t, sql);
  q.exec();
  QList<QVariantMap> out;
  while (q.next()) {
    QVariantMap r;
    for (int i = 0; i < q.columnCount(); ++i)
      r.insert(q.columnName(i), q.value(i));
    out << r;
  }
  return out;
}

// For queries with a single column: first() takes the value with the alphabetically first column
// name, so with more columns the choice would depend on their names.
QStringList column(fb::Transaction &t, const QString &sql) {
  QStringList out;
  for (const QVariantMap &r : rows(t, sql))
    out << r.first().toString();
  return out;
}

// Runs the command line inside the test process. The program name goes in front because the
// argument list has the shape of argv; the result is the exit code, 0 for a created database and 1
// for a refusal.
int cli(const QStringList &args) {
  return kres::createDatabaseCli(QStringList{QStringLiteral("yuva")} + args);
}

} // namespace

// The tests that make a database do so in their own QTemporaryDir, so no file is shared between
// them and the directory goes away with the test. Results are read back with plain SQL through a
// new connection, not through the creating code.
class TestDbCreate : public QObject {
  Q_OBJECT
private slots:
  void firstUserHasEveryRightAndAVerifier();
  void existingFileIsRefusedAndKept();
  // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
  // each row added here.
  void refusedCommandLines_data();
  void refusedCommandLines();
  void demoDataIsBelievable();
  void demoDataIsRepeatable();
  void identityNumbers();
};

// Goes through the command line from end to end, then looks at the one user row, the rights
// columns, the parameter row and the tables that must stay empty without demo data.
void TestDbCreate::firstUserHasEveryRightAndAVerifier() {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("kres.fdb"));
  // Two lines on purpose: only the first is the password. The checks below accept "Çınar-2024" and
  // refuse the second line.
  const QString pw = writeFile(dir, QStringLiteral("pw.txt"), "Çınar-2024\nikinci satır\n");
  QCOMPARE(cli({QStringLiteral("--create-database"), db, QStringLiteral("--admin-user"),
                QStringLiteral("Yönetici"), QStringLiteral("--admin-password-file"), pw}),
           0);
  // Declared after dir, with the transaction after the connection, so destruction runs the other
  // way round: transaction, connection, then the directory holding the file.
  fb::Connection c;
  c.open(db);
  fb::Transaction t(c);
  const QList<QVariantMap> users = rows(t, QStringLiteral("SELECT * FROM KULLANICILAR"));
  QCOMPARE(users.size(), 1);
  const QVariantMap u = users.first();
  QCOMPARE(u.value(QStringLiteral("ADI")).toString(), QStringLiteral("Yönetici"));
  const QString stored = u.value(QStringLiteral("SIFRESI")).toString();
  QVERIFY(!stored.contains(QStringLiteral("Çınar")));
  // Starts as true so that the check proves checkPassword writes the flag: a fresh verifier must
  // set it to false.
  bool upgrade = true;
  QVERIFY(kres::checkPassword(QStringLiteral("Çınar-2024"), stored, &upgrade));
  QVERIFY(!upgrade);
  QVERIFY(!kres::checkPassword(QStringLiteral("ikinci satır"), stored));
  int rights = 0;
  // The rights columns are read from the system table, minus the named columns that are no rights,
  // so a right added to the schema is checked here without being listed. TRIM is needed because
  // Firebird pads these names with blanks, and a padded name would not be found in the row map.
  for (const QString &col :
       column(t, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"
                                " WHERE RDB$RELATION_NAME = 'KULLANICILAR' AND"
                                " RDB$FIELD_NAME NOT IN ('ID', 'ADI', 'SIFRESI',"
                                " 'SUBENO', 'ILISKILIPERSONEL', 'SINIFI')"))) {
    // A right left NULL reads as 0 and fails as well; the message names the column.
    QVERIFY2(u.value(col).toInt() == 1, qPrintable(col));
    ++rights;
  }
  // Makes sure the loop really saw the columns, since an empty list would pass it. A new rights
  // column in the schema needs this number raised.
  QCOMPARE(rights, 18);
  QCOMPARE(rows(t, QStringLiteral("SELECT ID FROM PARAMETRELER")).size(), 1);
  // No demo: no branch, no term, no student (the first login then asks for them).
  QCOMPARE(rows(t, QStringLiteral("SELECT ID FROM KURUM UNION ALL SELECT ID FROM DONEM"
                                  " UNION ALL SELECT ID FROM OGRENCI"))
               .size(),
           0);
}

// Tries the same occupied path through both entries: the command line answers with 1,
// createDatabase throws. The content is compared after both, so neither may have touched the file.
void TestDbCreate::existingFileIsRefusedAndKept() {
  QTemporaryDir dir;
  // Not a database at all, so the refusal has to come from the path being taken and not from
  // anything read inside the file.
  const QString db = writeFile(dir, QStringLiteral("kres.fdb"), "başka bir dosya");
  const QString pw = writeFile(dir, QStringLiteral("pw.txt"), "gizli\n");
  QCOMPARE(
      cli({QStringLiteral("--create-database"), db, QStringLiteral("--admin-password-file"), pw}),
      1);
  kres::CreateOptions o;
  o.location = db;
  o.adminPassword = QStringLiteral("gizli");
  QVERIFY_THROWS_EXCEPTION(fb::Error, kres::createDatabase(o));
  QFile f(db);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), QByteArray("başka bir dosya"));
}

// The rows are built before a temporary directory exists, so PW, EMPTY and yok.txt are
// placeholders that the test replaces with real paths.
void TestDbCreate::refusedCommandLines_data() {
  QTest::addColumn<QStringList>("options");
  const QString pw = QStringLiteral("--admin-password-file");
  // Zero is a readable number, so this row needs a range check; the row with "çok" needs the
  // conversion itself to be checked.
  QTest::newRow("no students") << QStringList{pw, QStringLiteral("PW"), QStringLiteral("--demo"),
                                              QStringLiteral("--students"), QStringLiteral("0")};
  QTest::newRow("negative branches")
      << QStringList{pw, QStringLiteral("PW"), QStringLiteral("--demo"),
                     QStringLiteral("--branches"), QStringLiteral("-2")};
  QTest::newRow("no years") << QStringList{pw, QStringLiteral("PW"), QStringLiteral("--demo"),
                                           QStringLiteral("--years"), QStringLiteral("0")};
  QTest::newRow("size that is not a number")
      << QStringList{pw, QStringLiteral("PW"), QStringLiteral("--demo"),
                     QStringLiteral("--students"), QStringLiteral("çok")};
  // The size is a good one; what is refused is giving it without --demo.
  QTest::newRow("size without demo")
      << QStringList{pw, QStringLiteral("PW"), QStringLiteral("--students"), QStringLiteral("10")};
  QTest::newRow("unknown option") << QStringList{pw, QStringLiteral("PW"),
                                                 QStringLiteral("--hizli")};
  QTest::newRow("password file missing") << QStringList{pw, QStringLiteral("yok.txt")};
  // The file exists but holds only a line end, so its first line, the password, is empty.
  QTest::newRow("empty password") << QStringList{pw, QStringLiteral("EMPTY")};
  // Without a password file the password is asked on the terminal; a test has none.
  QTest::newRow("no password and no terminal") << QStringList{};
  // A single blank, so a name of nothing but blanks must count as empty too.
  QTest::newRow("empty administrator name")
      << QStringList{pw, QStringLiteral("PW"), QStringLiteral("--admin-user"), QStringLiteral(" ")};
}

// Each row must end with exit code 1 and leave no database file behind.
void TestDbCreate::refusedCommandLines() {
  QFETCH(QStringList, options);
  QTemporaryDir dir;
  const QString pw = writeFile(dir, QStringLiteral("pw.txt"), "gizli\n");
  const QString empty = writeFile(dir, QStringLiteral("empty.txt"), "\n");
  // QFETCH gives a local copy of the row, so the placeholders can be replaced in place. yok.txt
  // becomes a path in the directory that is never written.
  for (QString &o : options) {
    if (o == QLatin1String("PW"))
      o = pw;
    else if (o == QLatin1String("EMPTY"))
      o = empty;
    else if (o == QLatin1String("yok.txt"))
      o = dir.filePath(o);
  }
  const QString db = dir.filePath(QStringLiteral("kres.fdb"));
  // The database path is unused in this new directory, so a 1 cannot come from the refusal of
  // existing files.
  QCOMPARE(cli(QStringList{QStringLiteral("--create-database"), db} + options), 1);
  QVERIFY(!QFile::exists(db));
}

// Builds one small demo database and checks it with SQL: counts, names, notes, cash book,
// balances, reminders and users. The checks use date literals that belong to the fixed day set in
// the options.
void TestDbCreate::demoDataIsBelievable() {
  QTemporaryDir dir;
  kres::CreateOptions o;
  o.location = dir.filePath(QStringLiteral("demo.fdb"));
  o.adminPassword = QStringLiteral("yönetici");
  o.demo = true;
  o.demoOptions.students = 60;
  o.demoOptions.branches = 2;
  o.demoOptions.years = 2;
  o.demoOptions.userPassword = QStringLiteral("kullanıcı");
  // Fixed, because the school year 2024-2025 and the dates in the queries below, such as
  // '2025-03-12' and '2025-03-15', are counted from it. Changing it means changing them.
  o.demoOptions.today = QDate(2025, 3, 12);
  kres::createDatabase(o);

  fb::Connection c;
  c.open(o.location);
  fb::Transaction t(c);
  // Holds the transaction by reference and is used again after the rollback further down.
  const auto count = [&t](const QString &sql) { return fb::Query::scalar(t, sql).toInt(); };

  // The requested 60 counts registered students only; prospects, with KAYITTURU 0, come on top of
  // it.
  QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM OGRENCI WHERE KAYITTURU = 1")), 60);
  QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM OGRENCI WHERE KAYITTURU = 0")) > 0);
  QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KURUM")), 2);
  // One default term per branch, the current school year.
  QCOMPARE(column(t, QStringLiteral("SELECT SUBENO || ':' || DONEMADI FROM DONEM"
                                    " WHERE VARSAYILAN = 1 ORDER BY SUBENO")),
           (QStringList{QStringLiteral("1:2024-2025 Eğitim Öğretim Yılı"),
                        QStringLiteral("2:2024-2025 Eğitim Öğretim Yılı")}));
  // Every status occurs.
  QCOMPARE(column(t, QStringLiteral("SELECT DISTINCT DURUMU FROM EGITIMLER ORDER BY 1")).size(), 5);
  // Names carry every Turkish letter; identity numbers are valid.
  const QString names =
      column(t, QStringLiteral("SELECT ADI || SOYADI FROM OGRENCI")).join(QString());
  // Capital Ğ is left out because no Turkish word begins with it, so names written with a leading
  // capital cannot supply it.
  for (const QChar ch : QStringLiteral("çğıİöşüÇÖŞÜ"))
    QVERIFY2(names.contains(ch), qPrintable(QString(ch)));
  for (const QString &tc : column(t, QStringLiteral("SELECT TCKIMLIKNO FROM OGRENCI"
                                                    " WHERE TCKIMLIKNO IS NOT NULL")))
    QVERIFY2(TckimlikDogrumu(tc), qPrintable(tc));
  // Notes: paid, partly paid, overdue and cancelled ones.
  QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SENETLER WHERE ODEMEDURUMU = 1")) > 0);
  // A part payment leaves ODEMEDURUMU at 0, so such a note shows as an amount above zero with the
  // state still open.
  QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SENETLER WHERE ODEMEMIKTARI > 0"
                               " AND ODEMEDURUMU = 0")) > 0);
  // The comparison is strict: a note due on the demo day itself is not overdue yet.
  QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SENETLER WHERE ODEMEDURUMU = 0"
                               " AND VADETARIHI < '2025-03-12' AND IPTAL = 0")) > 0);
  QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SENETLER WHERE IPTAL = 1")) > 0);
  // A contract's notes add up to what remains after the down payment.
  QCOMPARE(count(QStringLiteral(
               "SELECT COUNT(*) FROM SOZLESME S WHERE S.KALANTUTAR > 0 AND S.KALANTUTAR <>"
               " (SELECT SUM(VADEMIKTARI) FROM SENETLER N WHERE N.SOZLESMENO = S.ID)")),
           0);
  // A note's collections add up to its paid amount.
  QCOMPARE(count(QStringLiteral(
               "SELECT COUNT(*) FROM SENETLER N WHERE COALESCE(N.ODEMEMIKTARI, 0) <>"
               " COALESCE((SELECT SUM(ISLEMTUTARI) FROM KASA K WHERE K.REFERANSID = N.ID AND"
               " K.REFERANSTURU IN ('Sözleşme Senet Tahsilatı', 'Etkinlik Senet Tahsilatı')), 0)")),
           0);
  QCOMPARE(column(t, QStringLiteral("SELECT DISTINCT REFERANSTURU FROM KASA")).size(), 6);
  // The day balances agree with the cash book, and later rows are followed again.
  const QString balanceMismatch = QStringLiteral(
      "SELECT COUNT(*) FROM (SELECT SUBENO, ISLEMSEKLI, COALESCE(DONEMID, 0) D, ISLEMTARIHI T,"
      " SUM(BORC - ALACAK) S FROM KASA GROUP BY 1, 2, 3, 4) K"
      " FULL JOIN (SELECT SUBENO, ISLEMSEKLI, DONEMID D, TARIH T, SUM(TUTAR) S FROM"
      " (SELECT SUBENO, ISLEMSEKLI, DONEMID, TARIH, TUTAR FROM KASA_GUNLUK WHERE SEVIYE = 0"
      "  UNION ALL"
      "  SELECT SUBENO, ISLEMSEKLI, DONEMID, TARIH, TUTAR FROM KASA_GUNLUK_HAREKET)"
      " GROUP BY 1, 2, 3, 4) G ON G.SUBENO = K.SUBENO AND G.ISLEMSEKLI = K.ISLEMSEKLI"
      " AND G.D = K.D AND G.T = K.T WHERE K.S IS DISTINCT FROM G.S AND COALESCE(K.S, G.S) <> 0");
  // The FULL JOIN also finds groups present on one side only, and IS DISTINCT FROM compares them
  // although one sum is NULL. A group missing on one side counts only if its sum is not zero: a
  // day with 100 in and 100 out may lack a balance row. Day rows and waiting rows of
  // KASA_GUNLUK_HAREKET are added together, so the result does not depend on whether they were
  // merged yet.
  QCOMPARE(count(balanceMismatch), 0);
  // So do the month and year rows made from them.
  QCOMPARE(count(QStringLiteral(
               "SELECT COUNT(*) FROM KASA_GUNLUK G WHERE G.SEVIYE > 0 AND G.TUTAR <> (SELECT"
               " COALESCE(SUM(K.BORC - K.ALACAK), 0) FROM KASA K WHERE K.SUBENO = G.SUBENO"
               " AND K.ISLEMSEKLI = G.ISLEMSEKLI AND COALESCE(K.DONEMID, 0) = G.DONEMID"
               " AND K.ISLEMTARIHI >= G.TARIH AND K.ISLEMTARIHI < IIF(G.SEVIYE = 1,"
               " DATEADD(1 MONTH TO G.TARIH), DATEADD(1 YEAR TO G.TARIH)))")),
           0);
  // Without this the comparison above would also pass on a table that has no year rows.
  QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM KASA_GUNLUK WHERE SEVIYE = 2")) > 0);
  // Changes cash rows by plain SQL and calls nothing else, so the database itself has to keep the
  // balances in step.
  fb::Query::execute(t, QStringLiteral("UPDATE KASA SET ISLEMTUTARI = ISLEMTUTARI + 1"
                                       " WHERE ISLEMTURU = 1 AND MOD(ID, 7) = 0"));
  QCOMPARE(count(balanceMismatch), 0);
  // Takes the changed amounts back, so the checks that follow see the demo data as it was created.
  t.rollback();
  QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM KASA WHERE ISLEMTARIHI > '2025-03-12'")) == 0);
  QCOMPARE(column(t, QStringLiteral("SELECT DISTINCT DEVAMSIZLIKTURU FROM DEVAMSIZLIK"
                                    " WHERE DEVAMSIZLIKTURU IS NOT NULL"))
               .size(),
           3);
  // Something for each login reminder: notes due soon, birthdays, contracts ending.
  QVERIFY(count(QStringLiteral(
              "SELECT COUNT(*) FROM PERSONEL WHERE MUKAVELEBITTAR <= '2025-03-15'")) > 0);
  // The days 12 to 19 run from the demo day to seven days later, the same span the birthday
  // reminder uses.
  QVERIFY(
      count(QStringLiteral("SELECT COUNT(*) FROM OGRENCI WHERE EXTRACT(MONTH FROM DOGUMTARIHI) = 3"
                           " AND EXTRACT(DAY FROM DOGUMTARIHI) BETWEEN 12 AND 19")) >= 2);
  // A table name cannot be a bound parameter, so it is written into the text; the names come from
  // this fixed list.
  for (const char *table : {"FAALIYETLER", "FAALIYETLEROGRENCI", "PERSONELIZIN", "KITAPLAR",
                            "KITAPLARHAREKET", "YEMEKPROGRAMI", "SMSSABLON", "AVUKATTAKISENET"})
    QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) > 0, table);
  // The demo users log in with the password given for them, the first user with its own.
  const QList<QVariantMap> users =
      rows(t, QStringLiteral("SELECT ADI, SIFRESI FROM KULLANICILAR ORDER BY ID"));
  // The administrator has the lowest ID and so comes first; at least three demo users must follow.
  QVERIFY(users.size() >= 4);
  QVERIFY(kres::checkPassword(QStringLiteral("yönetici"),
                              users.first().value(QStringLiteral("SIFRESI")).toString()));
  // A set drops duplicates, so its size reaches the number of demo users only if all their
  // verifiers differ.
  QSet<QString> verifiers;
  for (int i = 1; i < users.size(); ++i) {
    const QString stored = users.at(i).value(QStringLiteral("SIFRESI")).toString();
    QVERIFY(kres::checkPassword(QStringLiteral("kullanıcı"), stored));
    verifiers.insert(stored);
  }
  // Each with its own salt: one shared password does not show in the table.
  QCOMPARE(verifiers.size(), users.size() - 1);
}

// Creates two databases with equal options under different file names and compares a hash of their
// main columns. Password verifiers stay out of it, since their random salts differ on every run.
void TestDbCreate::demoDataIsRepeatable() {
  QTemporaryDir dir;
  const auto digest = [&dir](const QString &name) {
    kres::CreateOptions o;
    o.location = dir.filePath(name);
    o.adminPassword = QStringLiteral("x");
    o.demo = true;
    o.demoOptions.students = 25;
    o.demoOptions.userPassword = QStringLiteral("y");
    // Part of the input: the generated dates are counted from it, so both runs need the same day.
    o.demoOptions.today = QDate(2024, 11, 30);
    kres::createDatabase(o);
    fb::Connection c;
    c.open(o.location);
    fb::Transaction t(c);
    // Serves only as a short value to compare. Each value is followed by '|', so "1", "23" and
    // "12", "3" do not run together into the same bytes.
    QCryptographicHash h(QCryptographicHash::Sha1);
    // SQL promises no row order by itself; without ORDER BY equal data could give different
    // hashes.
    for (const char *sql :
         {"SELECT ID, ADI, SOYADI, TCKIMLIKNO, DOGUMTARIHI FROM OGRENCI ORDER BY ID",
          "SELECT ID, VADETARIHI, VADEMIKTARI, ODEMEMIKTARI, IPTAL FROM SENETLER ORDER BY ID",
          "SELECT ID, ISLEMTARIHI, ISLEMTUTARI, ISLEMSEKLI FROM KASA ORDER BY ID",
          "SELECT OGRENCIID, TARIH, DEVAMSIZLIKTURU FROM DEVAMSIZLIK ORDER BY ID"})
      for (const QVariantMap &r : rows(t, QString::fromLatin1(sql)))
        for (const QVariant &v : r)
          h.addData(QByteArray(v.toString().toUtf8() + '|'));
    return h.result();
  };
  QCOMPARE(digest(QStringLiteral("a.fdb")), digest(QStringLiteral("b.fdb")));
}

// The tenth digit is seven times the sum of the odd places minus the sum of the even places,
// modulo 10; the eleventh is the sum of the first ten, modulo 10. For 100000001 that is 7 * 2 - 0
// = 14, so 4, then 1 + 1 + 4 = 6, which gives 10000000146.
void TestDbCreate::identityNumbers() {
  QCOMPARE(kres::tcKimlikNoFrom(QStringLiteral("100000001")), QStringLiteral("10000000146"));
  // Here the generator is held against the separate checking function. For 123456789 the digits
  // are 7 * 25 - 20 = 155, so 5, and 45 + 5 = 50, so 0.
  for (const QString &nine :
       {QStringLiteral("123456789"), QStringLiteral("987654321"), QStringLiteral("500000000")})
    QVERIFY(TckimlikDogrumu(kres::tcKimlikNoFrom(nine)));
}

// Starts a QCoreApplication only, so the test runs without a display. The moc file has to be
// included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDbCreate)
#include "tst_dbcreate.moc"
