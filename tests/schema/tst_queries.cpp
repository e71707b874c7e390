// The shared queries of the screens, run on small fixtures.
#include "data/demodata.h"
#include "data/fb/query.h"
#include "data/money.h"
#include "data/queries.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

using namespace kres::queries;

namespace {

// Money is not a built-in QVariant type, so it has to be wrapped with fromValue before it can be
// bound as a parameter.
QVariant tl(qint64 lira) {
  return QVariant::fromValue(Money::fromLira(lira));
}

// Commits first, so the query runs in a later transaction than the fixture's writes, and those can
// no longer be rolled back. Text and parameters are passed on together as the query function built
// them.
QList<QVariantMap> run(TestDatabase &db, const Sql &sql) {
  db.transaction().commit();
  return db.rows(sql.text, sql.params);
}

// Keeps the order of the result, so a comparison with a list checks the sorting too, unless the
// caller sorts both sides.
QStringList names(TestDatabase &db, const Sql &sql) {
  QStringList out;
  for (const QVariantMap &r : run(db, sql))
    out << r.value(QStringLiteral("ADI")).toString() + QLatin1Char(' ') +
               r.value(QStringLiteral("SOYADI")).toString();
  return out;
}

// Branch "1" with terms 10 (current) and 11 (earlier); branch "2" with term 20.
void terms(TestDatabase &db) {
  // Fixed IDs let the tests name a term by number. No term is marked as the default here; the
  // filters state theirs.
  db.execute(
      QStringLiteral("INSERT INTO DONEM (ID, DONEMADI, SUBENO) VALUES (10, '2024-2025', '1')"));
  db.execute(
      QStringLiteral("INSERT INTO DONEM (ID, DONEMADI, SUBENO) VALUES (11, '2023-2024', '1')"));
  db.execute(
      QStringLiteral("INSERT INTO DONEM (ID, DONEMADI, SUBENO) VALUES (20, '2024-2025', '2')"));
}

// A registered student of branch "1", enrolled in `term` with the status when given.
void student(TestDatabase &db, int id, const QString &adi, const QString &soyadi, int term = 10,
             const QString &durum = QStringLiteral("Devam Ediyor"), int sinif = 1) {
  // Writes up to three rows: the student, the enrolment in a term and the education row with
  // status and class. KAYITTURU is left to the column's default, and a test that needs a prospect
  // sets it to 0 afterwards.
  db.execute(
      QStringLiteral("INSERT INTO OGRENCI (ID, ADI, SOYADI, SUBENO) VALUES (:id, :a, :s, '1')"),
      {{QStringLiteral("id"), id}, {QStringLiteral("a"), adi}, {QStringLiteral("s"), soyadi}});
  // Term 0 stands for a student who is enrolled nowhere, so neither an enrolment nor an education
  // row is written.
  if (term == 0)
    return;
  db.execute(QStringLiteral("INSERT INTO DONEMOGRENCI (DONEM, OGRENCIID) VALUES (:t, :id)"),
             {{QStringLiteral("t"), term}, {QStringLiteral("id"), id}});
  // An empty status gives a student who is enrolled but has no education row, a case the lists
  // must still show.
  if (!durum.isEmpty())
    db.execute(QStringLiteral("INSERT INTO EGITIMLER (OGRENCIID, DONEMI, DURUMU, SINIFI)"
                              " VALUES (:id, :t, :d, :s)"),
               {{QStringLiteral("id"), id},
                {QStringLiteral("t"), term},
                {QStringLiteral("d"), durum},
                {QStringLiteral("s"), sinif}});
}

} // namespace

// The tests that run SQL start with a new TestDatabase and insert just the rows they need. The
// functions of kres::queries mostly return text and parameters, which run() executes;
// dailyCashSums is the exception and works on a transaction itself.
class TestQueries : public QObject {
  Q_OBJECT
private slots:
  void turkishPrefixSearch_data();
  void turkishPrefixSearch();
  void indexedSearchFindsWhatTheTermScanFinds();
  void studentListOfTheActiveTerm();
  void dueNotesReminder();
  void birthdayReminder_data();
  void birthdayReminder();
  void dailyCashSums();
  void debtorList();
  void oneStudentsNotesAndPayments();
  void joinHelpersTakeOnlyNames_data();
  void joinHelpersTakeOnlyNames();
};

// The four fixture names are Işık, İsmail, Ismail and ismail, which differ just in the letters
// where Turkish case rules depart from the English ones.
void TestQueries::turkishPrefixSearch_data() {
  QTest::addColumn<QString>("adi");
  QTest::addColumn<QString>("soyadi");
  QTest::addColumn<QStringList>("found");
  // In Turkish the capital of ı is I, so "ıŞık" and "Işık" are both IŞIK when compared in
  // capitals.
  QTest::newRow("dotless i in any case")
      << QStringLiteral("ıŞık") << QString() << QStringList{QStringLiteral("Işık Öztürk")};
  // The capital of i is İ, so İsmail and ismail match and Ismail, with the dotless capital, does
  // not.
  QTest::newRow("i finds İ, not I")
      << QStringLiteral("i") << QString()
      << QStringList{QStringLiteral("İsmail Çelik"), QStringLiteral("ismail Kaya")};
  QTest::newRow("I finds I and ı")
      << QStringLiteral("I") << QString()
      << QStringList{QStringLiteral("Işık Öztürk"), QStringLiteral("Ismail Şahin")};
  QTest::newRow("surname in lower case")
      << QString() << QStringLiteral("öz") << QStringList{QStringLiteral("Işık Öztürk")};
  // Both conditions must hold: ismail Kaya fits the first name but not the surname.
  QTest::newRow("both names") << QStringLiteral("İSMAİL") << QStringLiteral("ç")
                              << QStringList{QStringLiteral("İsmail Çelik")};
  QTest::newRow("prefix only, not inside") << QStringLiteral("mail") << QString() << QStringList{};
  // The text is bound as a parameter and so is only looked for as a name, which finds nobody.
  // Pasted into the SQL it would have ended the literal and matched every row.
  QTest::newRow("quote is a value, not SQL")
      << QStringLiteral("' OR 1=1 --") << QString() << QStringList{};
}

void TestQueries::turkishPrefixSearch() {
  QFETCH(QString, adi);
  QFETCH(QString, soyadi);
  QFETCH(QStringList, found);
  TestDatabase db;
  terms(db);
  student(db, 1, QStringLiteral("Işık"), QStringLiteral("Öztürk"));
  student(db, 2, QStringLiteral("İsmail"), QStringLiteral("Çelik"));
  student(db, 3, QStringLiteral("Ismail"), QStringLiteral("Şahin"));
  student(db, 4, QStringLiteral("ismail"), QStringLiteral("Kaya"));
  StudentListFilter f;
  f.sube = QStringLiteral("1");
  f.donem = 10;
  f.adi = adi;
  f.soyadi = soyadi;
  QStringList got = names(db, studentList(f));
  // Order is not the subject here, so both lists are sorted the same plain way before they are
  // compared.
  got.sort();
  found.sort();
  QCOMPARE(got, found);
}

// The name search reads the students whose name begins with the text through
// the name indexes; on the demo set it finds the very rows, in the same order,
// that a scan of the term's enrolments with the same Turkish-case condition
// finds, for every one- and two-letter beginning of the names there typed in
// lower and in upper case.
void TestQueries::indexedSearchFindsWhatTheTermScanFinds() {
  TestDatabase db;
  kres::DemoOptions o;
  // Enough students for many different beginnings; the fixed day below keeps the generated data
  // the same on each run.
  o.students = 150;
  o.userPassword = QStringLiteral("örnek-şifre");
  o.today = QDate(2025, 3, 14);
  kres::fillDemoData(db.connection(), o);
  // Needed for typing the beginnings in both cases: this locale turns i into İ and ı into I, where
  // the plain QString functions would turn i into I.
  const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  // The reference answer, written out here without studentList: it starts from the enrolments of
  // the term and filters them, where the list under test starts from the names.
  const auto scan = [&](int donem, const QString &adi, const QString &soyadi) {
    QVariantMap p{{QStringLiteral("donem"), donem}, {QStringLiteral("sube"), QStringLiteral("1")}};
    // These two conditions repeat what studentList does with a default filter: registered students
    // only, cancelled ones hidden. COALESCE keeps students without an education row, because
    // comparing NULL with 'İptal' is never true.
    QStringList where{QStringLiteral("O.KAYITTURU = 1"),
                      QStringLiteral("COALESCE(E.DURUMU, '') <> 'İptal'")};
    if (!adi.isEmpty())
      where << turkishPrefix(QStringLiteral("O.ADI"), QStringLiteral("adi"), adi, p);
    if (!soyadi.isEmpty())
      where << turkishPrefix(QStringLiteral("O.SOYADI"), QStringLiteral("soyadi"), soyadi, p);
    QList<int> ids;
    // DISTINCT keeps a double enrolment from doubling a student, and MAX(ID) picks the latest
    // education row of the term. The ID at the end of ORDER BY settles equal names, so both lists
    // have one fixed order and can be compared element by element.
    for (const QVariantMap &r : db.rows(
             QStringLiteral("SELECT O.ID FROM (SELECT DISTINCT DO.OGRENCIID FROM DONEMOGRENCI DO"
                            " JOIN DONEM D ON D.ID = DO.DONEM WHERE DO.DONEM = :donem"
                            " AND D.SUBENO = :sube) T JOIN OGRENCI O ON O.ID = T.OGRENCIID"
                            " LEFT JOIN EGITIMLER E ON E.ID = (SELECT MAX(E2.ID) FROM EGITIMLER"
                            " E2 WHERE E2.OGRENCIID = O.ID AND E2.DONEMI = :donem)"
                            " WHERE %1 ORDER BY O.ADI, O.SOYADI, O.ID")
                 .arg(where.join(QStringLiteral(" AND "))),
             p))
      ids << r.value(QStringLiteral("ID")).toInt();
    return ids;
  };
  // The same question put to the query under test, with the same branch, so only the way of
  // finding the rows differs.
  const auto search = [&](int donem, const QString &adi, const QString &soyadi) {
    StudentListFilter f;
    f.sube = QStringLiteral("1");
    f.donem = donem;
    f.adi = adi;
    f.soyadi = soyadi;
    QList<int> ids;
    for (const QVariantMap &r : run(db, studentList(f)))
      ids << r.value(QStringLiteral("ID")).toInt();
    return ids;
  };

  // The spellings with the Turkish i letters are put in by hand, so they are tried whatever names
  // the demo data contains.
  QSet<QString> beginnings{QStringLiteral("ıŞık"), QStringLiteral("i"), QStringLiteral("ı"),
                           QStringLiteral("I"),    QStringLiteral("İ"), QStringLiteral("ış")};
  for (const QVariantMap &r :
       db.rows(QStringLiteral("SELECT DISTINCT ADI, SOYADI FROM OGRENCI WHERE KAYITTURU = 1")))
    for (const char *field : {"ADI", "SOYADI"}) {
      const QString name = r.value(QString::fromLatin1(field)).toString();
      // A name such as İsmail adds "i", "İ", "is" and "İS". The set merges repeats, and since
      // first names and surnames share it, each beginning is tried in both fields.
      for (int n : {1, 2})
        beginnings << tr.toLower(name.left(n)) << tr.toUpper(name.left(n));
    }
  // Only branch 1, because scan and search both have that branch fixed.
  const QList<QVariantMap> terms = db.rows(
      QStringLiteral("SELECT ID FROM DONEM WHERE SUBENO = '1' ORDER BY VARSAYILAN DESC, ID"));
  // At least one term besides the default one must be there, so that the search is also compared
  // for a term that is not current.
  QVERIFY(terms.size() >= 2);
  int found = 0;
  for (const QVariantMap &term : terms) {
    const int donem = term.value(QStringLiteral("ID")).toInt();
    for (const QString &b : std::as_const(beginnings)) {
      // Kept in a variable because its size is also added to the total that is checked after the
      // loop.
      const QList<int> byFirstName = scan(donem, b, {});
      QCOMPARE(search(donem, b, {}), byFirstName);
      QCOMPARE(search(donem, {}, b), scan(donem, {}, b));
      found += int(byFirstName.size());
    }
    // Both fields filled at once, which the loop over single beginnings does not cover.
    QCOMPARE(search(donem, QStringLiteral("e"), QStringLiteral("k")),
             scan(donem, QStringLiteral("e"), QStringLiteral("k")));
  }
  // Two empty lists are equal as well, so this makes sure the comparisons had rows to compare.
  QVERIFY(found > 0);

  // The Turkish letters: "i" finds İsmail and not Ilgaz or Işık; "ı" the other way round.
  const auto firstNames = [&](const QString &typed) {
    QSet<QString> out;
    // Collects over all terms of the branch, so a name missing from one term can still be seen in
    // another.
    for (const QVariantMap &term : terms)
      for (int id : search(term.value(QStringLiteral("ID")).toInt(), typed, {}))
        out << db.scalar(QStringLiteral("SELECT ADI FROM OGRENCI WHERE ID = :id"),
                         {{QStringLiteral("id"), id}})
                   .toString();
    return out;
  };
  const QSet<QString> withI = firstNames(QStringLiteral("i"));
  const QSet<QString> withDotless = firstNames(QStringLiteral("ı"));
  // The two loops below would pass without checking anything if a set were empty.
  QVERIFY(!withI.isEmpty() && !withDotless.isEmpty());
  for (const QString &n : withI)
    QVERIFY2(n.startsWith(QStringLiteral("İ")), qPrintable(n));
  for (const QString &n : withDotless)
    QVERIFY2(n.startsWith(QLatin1Char('I')), qPrintable(n));
}

// Seven students who each differ in one point, listed with changing filters. The filter object is
// reused, so each step has to undo the setting of the one before it.
void TestQueries::studentListOfTheActiveTerm() {
  TestDatabase db;
  terms(db);
  student(db, 1, QStringLiteral("Zeynep"), QStringLiteral("Ak"));
  student(db, 2, QStringLiteral("Çağla"), QStringLiteral("Bulut"));
  // The only one with status "Bekliyor" and the only one in class 2, so the status and the class
  // filter can each be seen to pick or drop her or him.
  student(db, 3, QStringLiteral("Cem"), QStringLiteral("Uğur"), 10, QStringLiteral("Bekliyor"), 2);
  student(db, 4, QStringLiteral("Ömer"), QStringLiteral("Kurt"), 10, QStringLiteral("İptal"));
  student(db, 5, QStringLiteral("Oya"), QStringLiteral("Tan"), 10, QString()); // no education row
  student(db, 6, QStringLiteral("Deniz"), QStringLiteral("Eski"), 11);         // earlier term only
  student(db, 7, QStringLiteral("Şule"), QStringLiteral("Ön"), 0);             // not enrolled
  db.execute(QStringLiteral("UPDATE OGRENCI SET KAYITTURU = 0 WHERE ID = 1")); // prospect
  // A stray second enrolment row and second education row do not double a student.
  db.execute(QStringLiteral("INSERT INTO DONEMOGRENCI (DONEM, OGRENCIID) VALUES (10, 2)"));
  db.execute(QStringLiteral("INSERT INTO EGITIMLER (OGRENCIID, DONEMI, DURUMU, SINIFI)"
                            " VALUES (2, 10, 'Devam Ediyor', 1)"));

  // Of the seven, the prospect, the cancelled student, the one of the earlier term and the one not
  // enrolled drop out; three remain.
  StudentListFilter f;
  f.sube = QStringLiteral("1");
  f.donem = 10;
  // Turkish order: C, Ç, ... O, Ö; "İptal" hidden; no education row kept.
  QCOMPARE(names(db, studentList(f)),
           (QStringList{QStringLiteral("Cem Uğur"), QStringLiteral("Çağla Bulut"),
                        QStringLiteral("Oya Tan")}));
  f.iptalleriGoster = true;
  // The cancelled Ömer joins the three from before.
  QCOMPARE(names(db, studentList(f)).size(), 4);
  f.iptalleriGoster = false;
  // Drops Cem, who is waiting, and Oya, who has no education row and so no active status.
  f.sadeceAktif = true;
  QCOMPARE(names(db, studentList(f)), QStringList{QStringLiteral("Çağla Bulut")});
  f.sadeceAktif = false;
  // A class number from 0 up would be a restriction on what may be seen, while -1, set again
  // below, means there is none.
  f.sinifKisiti = 2;
  f.sinif = 1; // the restriction wins over the chosen class
  QCOMPARE(names(db, studentList(f)), QStringList{QStringLiteral("Cem Uğur")});
  f.sinifKisiti = -1;
  // Asking for this status by name shows the cancelled student although iptalleriGoster is false.
  f.kayitDurumu = QStringLiteral("İptal");
  f.sinif.reset();
  QCOMPARE(names(db, studentList(f)), QStringList{QStringLiteral("Ömer Kurt")});
  // A term of another branch lists nobody for this branch.
  StudentListFilter other;
  // Term 10 belongs to branch 1, so branch and term have to fit together for a student to be
  // listed.
  other.sube = QStringLiteral("2");
  other.donem = 10;
  QVERIFY(names(db, studentList(other)).isEmpty());
  // The education columns come from this term's latest row.
  f = {};
  f.sube = QStringLiteral("1");
  f.donem = 10;
  f.adi = QStringLiteral("Cem");
  // value(0) gives an empty map when there is no row, so a failure shows up in the comparisons
  // below and not as a crash.
  const QVariantMap cem = run(db, studentList(f)).value(0);
  QCOMPARE(cem.value(QStringLiteral("DURUMU")).toString(), QStringLiteral("Bekliyor"));
  QCOMPARE(cem.value(QStringLiteral("EGITIMSINIFI")).toInt(), 2);
}

// Six notes around today in term 10 and one in term 11; the reminder is asked with a limit three
// days ahead.
void TestQueries::dueNotesReminder() {
  TestDatabase db;
  terms(db);
  student(db, 1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
  const QDate today(2025, 3, 10);
  // The optional text names one more column and its value, split at the equals sign:
  // "ODEMEMIKTARI=500" adds ", ODEMEMIKTARI" to the columns and ", 500" to the values. Splitting
  // this way also lets a literal NULL be written.
  const auto note = [&db](const QDate &due, const QString &extra = {}) {
    db.execute(
        QStringLiteral("INSERT INTO SENETLER (OGRENCIID, SUBENO, DONEMID, VADETARIHI,"
                       " VADEMIKTARI%1) VALUES (1, '1', 10, :d, 500%2)")
            .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section('=', 0, 0),
                 extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section('=', 1)),
        {{QStringLiteral("d"), due}});
  };
  note(today.addDays(3));                                       // due in three days
  note(today.addDays(4));                                       // four: not yet
  note(today.addDays(-40));                                     // overdue
  // The amount paid equals the 500 of the note, so nothing is left to remind of; the fixture
  // itself does not set ODEMEDURUMU.
  note(today.addDays(-20), QStringLiteral("ODEMEMIKTARI=500")); // paid
  note(today.addDays(-10), QStringLiteral("IPTAL=1"));          // cancelled
  // NULL must count as not cancelled. A plain comparison with 0 would lose this note.
  note(today.addDays(-5), QStringLiteral("IPTAL=NULL"));        // flags never set
  // Written out because the helper above is tied to term 10. It is due today, so only its term
  // keeps it out.
  db.execute(QStringLiteral("INSERT INTO SENETLER (OGRENCIID, SUBENO, DONEMID, VADETARIHI,"
                            " VADEMIKTARI) VALUES (1, '1', 11, :d, 500)"),
             {{QStringLiteral("d"), today}}); // earlier term
  QList<QDate> due;
  // The limit day itself is included: the note due in three days is listed, the one due in four is
  // not.
  for (const QVariantMap &r : run(db, dueNotes(QStringLiteral("1"), 10, today.addDays(3))))
    due << r.value(QStringLiteral("VADETARIHI")).toDate();
  // The order is checked too: the longest overdue note comes first.
  QCOMPARE(due, (QList<QDate>{today.addDays(-40), today.addDays(-5), today.addDays(3)}));
}

// Each row gives a day, a birth date and whether the child is listed; the first rows mark both
// ends of the seven-day window.
void TestQueries::birthdayReminder_data() {
  QTest::addColumn<QDate>("today");
  QTest::addColumn<QDate>("birth");
  QTest::addColumn<bool>("listed");
  // Day 3 plus seven is day 10, the last one listed; the next row, day 11, lies just outside.
  QTest::newRow("in seven days") << QDate(2025, 1, 3) << QDate(2021, 1, 10) << true;
  QTest::newRow("in eight days") << QDate(2025, 1, 3) << QDate(2021, 1, 11) << false;
  QTest::newRow("today") << QDate(2025, 1, 3) << QDate(2020, 1, 3) << true;
  QTest::newRow("yesterday") << QDate(2025, 1, 3) << QDate(2020, 1, 2) << false;
  // Only five days ahead, yet not expected in the list: the window does not reach past the end of
  // today's month.
  QTest::newRow("next month") << QDate(2025, 1, 28) << QDate(2021, 2, 2) << false;
  // Day numbers are counted in the year of birth: 1 March 2025 is day 59, 7 March
  // 2020 day 66 and 8 March 2020 day 67, one past the week though the calendar
  // date is only seven days away.
  QTest::newRow("leap year child, by day number")
      << QDate(2025, 3, 1) << QDate(2020, 3, 8) << false;
  QTest::newRow("leap year child, inside") << QDate(2025, 3, 1) << QDate(2020, 3, 7) << true;
}

void TestQueries::birthdayReminder() {
  QFETCH(QDate, today);
  QFETCH(QDate, birth);
  QFETCH(bool, listed);
  TestDatabase db;
  // KAYITTURU 0 makes the child a prospect, so the reminder must cover those as well as registered
  // students.
  db.execute(QStringLiteral("INSERT INTO OGRENCI (ID, ADI, SOYADI, SUBENO, DOGUMTARIHI, KAYITTURU)"
                            " VALUES (1, 'Eylül', 'Güneş', '1', :d, 0)"),
             {{QStringLiteral("d"), birth}});
  db.execute(QStringLiteral("INSERT INTO ANNEBILGISI (OGRENCIID, ADISOYADI, CEPTELEFONU)"
                            " VALUES (1, 'Gülşen Güneş', '0532 000 00 00')"));
  // Born on the same day but in branch 2, so a missing branch condition would show as one row too
  // many in each case.
  db.execute(QStringLiteral("INSERT INTO OGRENCI (ID, ADI, SUBENO, DOGUMTARIHI) VALUES"
                            " (2, 'Başka Şube', '2', :d)"),
             {{QStringLiteral("d"), birth}});
  const QList<QVariantMap> rows = run(db, birthdays(QStringLiteral("1"), today));
  QCOMPARE(rows.size(), listed ? 1 : 0);
  // Guards first(), which must not be called on an empty list.
  if (listed)
    QCOMPARE(rows.first().value(QStringLiteral("ANNEADI")).toString(),
             QStringLiteral("Gülşen Güneş"));
}

// Follows the cash sums through four stages: the first sums, changes to rows already summed, rows
// in earlier months and years, and at the end a comparison of all stored balances with the cash
// book.
void TestQueries::dailyCashSums() {
  TestDatabase db;
  const QDate day(2025, 3, 10);
  // Kind 1 brings money in and kind 2 takes it out; the amount itself is given as positive in both
  // cases.
  const auto cash = [&db](const QDate &d, int turu, const char *way, qint64 lira,
                          const QString &sube = QStringLiteral("1"), int donem = 10) {
    db.execute(QStringLiteral("INSERT INTO KASA (ISLEMTARIHI, ISLEMTURU, ISLEMSEKLI, ISLEMTUTARI,"
                              " SUBENO, DONEMID) VALUES (:d, :t, :w, :a, :s, :donem)"),
               {{QStringLiteral("d"), d},
                {QStringLiteral("t"), turu},
                {QStringLiteral("w"), QString::fromUtf8(way)},
                {QStringLiteral("a"), tl(lira)},
                {QStringLiteral("s"), sube},
                {QStringLiteral("donem"), donem}});
  };
  cash(day.addDays(-5), 1, "Nakit", 250);
  cash(day.addDays(-4), 2, "Nakit", 50, QStringLiteral("1"), 11); // earlier term
  cash(day.addDays(-3), 1, "Nakit", 999, QStringLiteral("2"));    // other branch
  cash(day, 1, "Nakit", 1000);
  cash(day, 2, "Nakit", 300);
  cash(day, 1, "Banka", 400);
  cash(day, 1, "Senet", 777);             // counted nowhere
  cash(day.addDays(1), 1, "Nakit", 5000); // after the period
  // dailyCashSums is called directly on the transaction and not through run(), so the commit has
  // to be made here.
  db.transaction().commit();

  const QVariantMap v =
      kres::queries::dailyCashSums(db.transaction(), QStringLiteral("1"), day, day).variables();
  const auto lira = [&v](const char *name) {
    return v.value(QString::fromLatin1(name)).value<Money>();
  };
  // The day's cash is 1000 - 300 = 700 and the opening balance 250 - 50 = 200, with the earlier
  // term counted in and the other branch left out. Together they give the 900 of kasabakiye.
  QCOMPARE(lira("ToplamNakit"), Money::fromLira(700));
  QCOMPARE(lira("nakitdevir"), Money::fromLira(200));
  QCOMPARE(lira("devir"), Money::fromLira(200));
  QCOMPARE(lira("kasabakiye"), Money::fromLira(900));
  QCOMPARE(lira("banka"), Money::fromLira(400));
  QCOMPARE(lira("kasabakiyegeneltoplam"), Money::fromLira(900)); // without "Banka"
  // The bank is added here: 900 + 400 = 1300. The end-of-day sum leaves out the opening balance:
  // 700 + 400 = 1100.
  QCOMPARE(lira("kasabakiye_tumu"), Money::fromLira(1300));
  QCOMPARE(lira("kasabakiye_GUNSONU"), Money::fromLira(1100));
  // A way without rows must still have a value, and that value is zero.
  QCOMPARE(lira("kkarti"), Money());
  // A chosen term limits the balances too.
  const QVariantMap t =
      kres::queries::dailyCashSums(db.transaction(), QStringLiteral("1"), day, day, 10).variables();
  // Limited to term 10, the 50 paid out under term 11 no longer counts, so 250 is left.
  QCOMPARE(t.value(QStringLiteral("nakitdevir")).value<Money>(), Money::fromLira(250));
  // The detail lines keep the other ways and carry the kind's name.
  db.execute(QStringLiteral("UPDATE KASA SET ISLEM = (SELECT MIN(ID) FROM GELIRTAN)"));
  QStringList ways;
  // The last argument picks the incoming kind, so the 300 paid out is missing. "Senet" appears
  // among the lines although the sums leave it out.
  for (const QVariantMap &r : run(db, cashLines(QStringLiteral("1"), day, day, 1))) {
    ways << r.value(QStringLiteral("ISLEMSEKLI")).toString();
    QVERIFY(!r.value(QStringLiteral("ISLEMADI")).toString().isEmpty());
  }
  ways.sort();
  QCOMPARE(ways, (QStringList{QStringLiteral("Banka"), QStringLiteral("Nakit"),
                              QStringLiteral("Senet")}));
  // Later changes of rows already added into the day balances are followed: a
  // deleted row, a row moved to an earlier day, another way, another amount.
  db.execute(QStringLiteral("DELETE FROM KASA WHERE ISLEMTUTARI = 250"));
  // Moving the row back one day takes the 400 out of the day's sum and puts it into the opening
  // balance.
  db.execute(QStringLiteral("UPDATE KASA SET ISLEMTARIHI = :d WHERE ISLEMSEKLI = 'Banka'"),
             {{QStringLiteral("d"), day.addDays(-1)}});
  db.execute(QStringLiteral("UPDATE KASA SET ISLEMSEKLI = 'Pos', ISLEMTUTARI = 120"
                            " WHERE ISLEMTUTARI = 300"));
  // Read before the changes are added into the day balances, then after.
  QMap<QString, QPair<Money, Money>> raw;
  // dailyCashSumsSql only reads, so its result must already include changes that are still waiting
  // in KASA_GUNLUK_HAREKET.
  for (const QVariantMap &r : run(db, dailyCashSumsSql(QStringLiteral("1"), day, day)))
    raw.insert(r.value(QStringLiteral("ISLEMSEKLI")).toString(),
               {r.value(QStringLiteral("DEVIR")).value<Money>(),
                r.value(QStringLiteral("NET")).value<Money>()});
  // With the 250 deleted only the 50 paid out is left before the day.
  QCOMPARE(raw.value(QStringLiteral("Nakit")).first, Money::fromLira(-50));
  QCOMPARE(raw.value(QStringLiteral("Banka")).first, Money::fromLira(400));
  QCOMPARE(raw.value(QStringLiteral("Pos")).second, Money::fromLira(-120));
  // Proves that changes were still waiting when the sums above were read; otherwise that part
  // would test nothing new.
  QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM KASA_GUNLUK_HAREKET")).toInt() > 0);
  const QVariantMap w =
      kres::queries::dailyCashSums(db.transaction(), QStringLiteral("1"), day, day).variables();
  const auto m = [&w](const char *name) {
    return w.value(QString::fromLatin1(name)).value<Money>();
  };
  QCOMPARE(m("nakitdevir"), Money::fromLira(-50));
  QCOMPARE(m("bankadevir"), Money::fromLira(400));
  // The 300 paid out is now 120 under "Pos", so the day's cash is the full 1000 and "Pos" stands
  // at -120.
  QCOMPARE(m("ToplamNakit"), Money::fromLira(1000));
  QCOMPARE(m("pos"), Money::fromLira(-120));
  QCOMPARE(m("banka"), Money());
  // dailyCashSums adds the waiting changes into the day balances before it reads them and leaves
  // the table empty. The sums before and after agree, so this step must not change a result.
  QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM KASA_GUNLUK_HAREKET")).toInt(), 0);

  // Earlier years and earlier months of the year count in the opening balance
  // through their month and year rows; a row moved from one year into the
  // month of the report leaves the one and joins the other.
  cash(QDate(2023, 6, 30), 1, "Nakit", 10000);
  cash(QDate(2024, 12, 31), 2, "Nakit", 3000);
  cash(QDate(2025, 1, 1), 1, "Nakit", 20);
  cash(QDate(2025, 2, 28), 1, "Nakit", 5);
  // An amount used nowhere else, so the UPDATE further down can find this one row by it.
  cash(QDate(2024, 3, 10), 1, "Nakit", 400000);
  db.transaction().commit();
  // Asks for a single day, so the value is everything in cash before d1 and nothing of d1 itself.
  const auto nakitDevir = [&db](const QDate &d1) {
    return kres::queries::dailyCashSums(db.transaction(), QStringLiteral("1"), d1, d1)
        .variables()
        .value(QStringLiteral("nakitdevir"))
        .value<Money>();
  };
  // Adds up to 406975: the -50 from before, the rows of 2023 and 2024, and those of January and
  // February 2025.
  QCOMPARE(nakitDevir(day), Money::fromLira(-50 + 10000 - 3000 + 20 + 5 + 400000));
  db.execute(QStringLiteral("UPDATE KASA SET ISLEMTARIHI = :d WHERE ISLEMTUTARI = 400000"),
             {{QStringLiteral("d"), day}});
  db.transaction().commit();
  // The 400000 now lies on the report day itself, so it has left the opening balance and 6975
  // remains.
  QCOMPARE(nakitDevir(day), Money::fromLira(-50 + 10000 - 3000 + 20 + 5));
  // One day later the whole report day has become part of the past: 6975 + 1000 + 400000 = 407975.
  QCOMPARE(nakitDevir(day.addDays(1)),
           Money::fromLira(-50 + 10000 - 3000 + 20 + 5 + 1000 + 400000));
  // On the first day of a year only whole earlier years count, 10000 - 3000. The 20 of that same
  // day is not part of its opening balance.
  QCOMPARE(nakitDevir(QDate(2025, 1, 1)), Money::fromLira(10000 - 3000));
  // Every day, month and year row agrees with the cash book.
  QCOMPARE(db.scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM KASA_GUNLUK G WHERE G.TUTAR <> (SELECT"
                         " COALESCE(SUM(K.BORC - K.ALACAK), 0) FROM KASA K WHERE K.SUBENO ="
                         " G.SUBENO AND K.ISLEMSEKLI = G.ISLEMSEKLI AND COALESCE(K.DONEMID, 0) ="
                         " G.DONEMID AND K.ISLEMTARIHI >= G.TARIH AND K.ISLEMTARIHI < CASE"
                         " G.SEVIYE WHEN 0 THEN DATEADD(1 DAY TO G.TARIH) WHEN 1 THEN"
                         " DATEADD(1 MONTH TO G.TARIH) ELSE DATEADD(1 YEAR TO G.TARIH) END)"))
               .toInt(),
           0);
}

// Notes are added up per student and note kind. The fixture tries what may distort such a sum:
// double parent rows, paid and cancelled notes, another branch and more than one education row.
void TestQueries::debtorList() {
  TestDatabase db;
  terms(db);
  student(db, 1, QStringLiteral("Ali"), QStringLiteral("Kaya"));
  student(db, 2, QStringLiteral("Büşra"), QStringLiteral("Ak"), 10, QStringLiteral("İptal"));
  // Two father rows must not count a note twice.
  db.execute(
      QStringLiteral("INSERT INTO BABABILGISI (OGRENCIID, CEPTELEFONU) VALUES (1, '0532 1')"));
  db.execute(
      QStringLiteral("INSERT INTO BABABILGISI (OGRENCIID, CEPTELEFONU) VALUES (1, '0532 2')"));
  const QDate today(2025, 3, 10);
  // The notes carry no DONEMID and are still listed for term 10, so the term of the filter decides
  // on the student's state and not on which notes count.
  const auto note = [&db](int student, const QDate &due, qint64 amount, qint64 paid,
                          const char *kind = "Sözleşme Senedi", int iptal = 0,
                          const char *sube = "1") {
    db.execute(QStringLiteral("INSERT INTO SENETLER (OGRENCIID, VADETARIHI, VADEMIKTARI,"
                              " ODEMEMIKTARI, SENETTURU, IPTAL, SUBENO)"
                              " VALUES (:o, :d, :v, :p, :k, :i, :s)"),
               {{QStringLiteral("s"), QString::fromLatin1(sube)},
                {QStringLiteral("o"), student},
                {QStringLiteral("d"), due},
                {QStringLiteral("v"), tl(amount)},
                {QStringLiteral("p"), tl(paid)},
                {QStringLiteral("k"), QString::fromUtf8(kind)},
                {QStringLiteral("i"), iptal}});
  };
  note(1, today.addDays(-30), 500, 0);
  note(1, today, 500, 200);
  note(1, today.addDays(1), 500, 0);                         // due tomorrow
  // Paid in full, so it adds nothing, not even when all instalments are asked for.
  note(1, today.addDays(-60), 500, 500);                     // paid
  note(1, today.addDays(-60), 500, 0, "Sözleşme Senedi", 1); // cancelled
  note(1, today.addDays(-10), 150, 0, "Etkinlik Senedi");
  note(2, today.addDays(-30), 500, 0);
  note(1, today.addDays(-30), 700, 0, "Sözleşme Senedi", 0, "2"); // another branch's note

  DebtorFilter f;
  f.sube = QStringLiteral("1");
  f.donem = 10;
  f.bugun = today;
  // Turns each row into one text such as "Ali/Sözleşme Senedi/800,00", so names, kinds, amounts
  // and order are compared at once.
  const auto owed = [&db](const DebtorFilter &filter) {
    QStringList out;
    for (const QVariantMap &r : run(db, debtors(filter)))
      out << QStringLiteral("%1/%2/%3")
                 .arg(r.value(QStringLiteral("ADI")).toString(),
                      r.value(QStringLiteral("SENETTURU")).toString(),
                      r.value(QStringLiteral("KALAN")).value<Money>().toString());
    return out;
  };
  // The contract notes give 500 + (500 - 200) = 800: a note due today counts, the one due tomorrow
  // does not. Counting both father rows would have made it 1600. Büşra is hidden as cancelled.
  QCOMPARE(owed(f), (QStringList{QStringLiteral("Ali/Etkinlik Senedi/150,00"),
                                 QStringLiteral("Ali/Sözleşme Senedi/800,00")}));
  // The latest father row gives the phone, once per note kind.
  for (const QVariantMap &r : run(db, debtors(f)))
    QCOMPARE(r.value(QStringLiteral("BABACEP")).toString(), QStringLiteral("0532 2"));
  // The term's latest education row gives the state: Büşra's second row of
  // term 10 is active again, an earlier term's row changes nothing.
  db.execute(QStringLiteral("INSERT INTO EGITIMLER (OGRENCIID, DONEMI, DURUMU, SINIFI)"
                            " VALUES (2, 10, 'Devam Ediyor', 1)"));
  // Added last and so with the highest ID, but for term 9: a lookup that ignored the term would
  // hide Ali.
  db.execute(QStringLiteral("INSERT INTO EGITIMLER (OGRENCIID, DONEMI, DURUMU, SINIFI)"
                            " VALUES (1, 9, 'İptal', 1)"));
  QCOMPARE(owed(f), (QStringList{QStringLiteral("Ali/Etkinlik Senedi/150,00"),
                                 QStringLiteral("Ali/Sözleşme Senedi/800,00"),
                                 QStringLiteral("Büşra/Sözleşme Senedi/500,00")}));
  // Leaves Büşra's cancelled row as her latest again, which the last checks need.
  db.execute(
      QStringLiteral("DELETE FROM EGITIMLER WHERE OGRENCIID = 2 AND DURUMU = 'Devam Ediyor'"));
  // Lifts the limit on the due date, so tomorrow's 500 joins the 800. The paid and the cancelled
  // note still add nothing.
  f.tumTaksitler = true;
  QCOMPARE(owed(f).last(), QStringLiteral("Ali/Sözleşme Senedi/1.300,00"));
  f.tumTaksitler = false;
  f.iptalleriGoster = true;
  // Ali's two kinds and Büşra's one.
  QCOMPARE(owed(f).size(), 3);
  f.kayitDurumu = QStringLiteral("İptal");
  QCOMPARE(owed(f), QStringList{QStringLiteral("Büşra/Sözleşme Senedi/500,00")});
}

// Three queries on one student: the notes, the collections of one note and all payments. No
// student row exists, so they must work from the notes and the cash book alone.
void TestQueries::oneStudentsNotesAndPayments() {
  TestDatabase db;
  // The note with the later date and the higher ID is written first, so the expected order 4, 5
  // cannot come from the order of insertion.
  db.execute(QStringLiteral("INSERT INTO SENETLER (ID, OGRENCIID, VADETARIHI, VADEMIKTARI, DONEMID)"
                            " VALUES (5, 1, '2025-02-05', 300, 10)"));
  db.execute(QStringLiteral("INSERT INTO SENETLER (ID, OGRENCIID, VADETARIHI, VADEMIKTARI, DONEMID)"
                            " VALUES (4, 1, '2025-01-05', 300, 11)"));
  // All rows refer to number 5 and share one date; only the kind tells whether the number means a
  // note.
  const auto collect = [&db](int id, const char *kind, qint64 lira) {
    db.execute(
        QStringLiteral("INSERT INTO KASA (ID, OGRENCIID, REFERANSID, REFERANSTURU,"
                       " ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI, ISLEM) VALUES"
                       " (:id, 1, 5, :k, 1, :a, '2025-02-06', (SELECT MIN(ID) FROM GELIRTAN))"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("k"), QString::fromUtf8(kind)},
         {QStringLiteral("a"), tl(lira)}});
  };
  collect(2, "Sözleşme Senet Tahsilatı", 100);
  collect(1, "Etkinlik Senet Tahsilatı", 50);
  collect(3, "Sözleşme Peşinatı", 900); // same REFERANSID, but a contract's down payment
  QList<int> ids;
  for (const QVariantMap &r : run(db, studentNotes(1)))
    ids << r.value(QStringLiteral("ID")).toInt();
  QCOMPARE(ids, (QList<int>{4, 5}));
  // The optional term narrows the list to note 5; without it the notes of all terms are listed.
  QCOMPARE(run(db, studentNotes(1, 10)).size(), 1);
  ids.clear();
  for (const QVariantMap &r : run(db, noteCollections(5)))
    ids << r.value(QStringLiteral("ID")).toInt();
  // The down payment is left out because of its kind. Matching on REFERANSID alone would have
  // returned three rows.
  QCOMPARE(ids, (QList<int>{1, 2}));
  const QList<QVariantMap> payments = run(db, studentPayments(1));
  // Here the down payment belongs to the list, since all the money the student paid is asked for.
  QCOMPARE(payments.size(), 3);
  QCOMPARE(payments.first().value(QStringLiteral("ISLEMADI")).toString(),
           QStringLiteral("Sözleşme Peşinatı"));
}

// Accepted are plain names, names with a table alias and parameter names with a colon; values and
// expressions are not.
void TestQueries::joinHelpersTakeOnlyNames_data() {
  QTest::addColumn<QString>("piece");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("alias") << QStringLiteral("E") << true;
  QTest::newRow("qualified column") << QStringLiteral("o.ID") << true;
  QTest::newRow("parameter") << QStringLiteral(":donem") << true;
  // A number would do no harm in the text, but values have to go through a parameter, so it is
  // refused as well.
  QTest::newRow("number") << QStringLiteral("10") << false;
  QTest::newRow("quoted value") << QStringLiteral("'10'") << false;
  QTest::newRow("expression") << QStringLiteral("O.ID OR 1=1") << false;
  QTest::newRow("comment") << QStringLiteral("O.ID--") << false;
  QTest::newRow("empty") << QString() << false;
}

// The join helpers write their pieces into SQL text: only names pass.
void TestQueries::joinHelpersTakeOnlyNames() {
  QFETCH(QString, piece);
  QFETCH(bool, accepted);
  // Puts the piece into each place where a helper writes text of its caller: the student column
  // and the term of latestEducation, the student column and the table of parentRow. The returned
  // text is dropped, since only the exception matters.
  const auto written = [&] {
    latestEducation(QStringLiteral("E"), piece, QStringLiteral(":donem"));
    latestEducation(QStringLiteral("E"), QStringLiteral("O.ID"), piece);
    parentRow(QStringLiteral("BABABILGISI"), QStringLiteral("B"), piece, true);
    parentRow(piece, QStringLiteral("B"), QStringLiteral("O.ID"), false);
  };
  if (accepted)
    written();
  else
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, written());
}

// Needs no display, only the event loop object of Qt Core; each of these source files has its own
// main and becomes a program of its own.
QTEST_GUILESS_MAIN(TestQueries)
#include "tst_queries.moc"
