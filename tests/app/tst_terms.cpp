// Terms: the default term per branch, deleting terms, closing the screen,
// and the transfer of students and their education rows between terms.

#include "app/donem.h"
#include "app/session.h"
#include "tests/support/testdatabase.h"
#include "ui/fieldform.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>

using namespace kres;

namespace {

// Runs the term screen and the term transfer against a test database and checks the rows they
// leave in DONEM, DONEMOGRENCI and EGITIMLER. The Fixture's helpers insert terms, students and
// enrolments by SQL, behind the screens' backs, so a list that is already loaded must be reloaded
// before it can see them. The transfer reads its active term from the global session, which is why
// tests set it before building that screen. A transfer then goes from a filled source list,
// through a chosen target term, to rows that are counted per term.
struct Fixture {
  TestDatabase db;
  TdModulKres dm;

  Fixture() {
    session() = Session{};
    session().userName = "ali";
    session().branch = "1";
    ui::msg::script();
    QVERIFY(dm.Baglan(db.location(), {}, {}));
    // Opened up front so that a term saved later can be looked for in this shared dataset as well
    // as in the table.
    dm.tblDonem->open();
  }
  ~Fixture() { ui::msg::endScript(); }

  // Returns the ID by taking the highest one, which works because nothing else inserts a term
  // between the two statements.
  int donem(const QString &name, const QString &sube, int varsayilan = 0) {
    db.execute("insert into DONEM (DONEMADI, SUBENO, VARSAYILAN) values (:a, :s, :v)",
               {{"a", name}, {"s", sube}, {"v", varsayilan}});
    return db.scalar("select max(ID) from DONEM").toInt();
  }
  // Students go to branch 1, the session's branch. A kayitturu of 0 makes a pre-registration,
  // which the transfer leaves out.
  int student(const QString &adi, const QString &soyadi, int kayitturu = 1) {
    db.execute("insert into OGRENCI (ADI, SOYADI, KAYITTURU, SUBENO) values (:a, :s, :k, '1')",
               {{"a", adi}, {"s", soyadi}, {"k", kayitturu}});
    return db.scalar("select max(ID) from OGRENCI").toInt();
  }
  // Adds only the enrolment; a test that needs an education row inserts it itself.
  void enrol(int student, int term) {
    db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
               {{"d", term}, {"o", student}});
  }
  int count(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }
  // The texts in the order shown, so a whole exchange of question and refusal can be compared at
  // once.
  QStringList texts() const {
    QStringList l;
    for (const auto &s : ui::msg::shown())
      l << s.text;
    return l;
  }
};

// Chooses by the ID kept as item data and not by position. The check comes first because findData
// gives -1 for an unknown ID, and setting that index would quietly clear the choice.
void chooseTerm(QComboBox *c, int id) {
  const int i = c->findData(id);
  QVERIFY(i >= 0);
  c->setCurrentIndex(i);
}

} // namespace

class TestTerms : public QObject {
  Q_OBJECT
private slots:
  void newDefaultTermClearsOnlyItsBranch() {
    Fixture f;
    const int old1 = f.donem("2024", "1", 1);
    // A default of another branch, there to catch an update that clears the flag in the whole
    // table.
    const int other = f.donem("2024", "2", 1);
    // The callback is what the screen calls when closing should leave the program; false means the
    // program goes on.
    TfrmDonem screen(f.dm, [] { return false; });
    screen.runCard = [](TfrmDonemEkle &card) {
      fb::AbstractDataset *d = card.form()->dataset();
      d->setValue("DONEMADI", "2025-2026");
      d->setValue("VARSAYILAN", 1);
      QVERIFY(card.Kaydet());
    };
    screen.YeniKayit();
    const auto rows = f.db.rows("select * from DONEM where DONEMADI = '2025-2026'");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["SUBENO"].toString(), QStringLiteral("1"));
    QCOMPARE(rows[0]["KAYDIALAN"].toString(), QStringLiteral("ali"));
    QCOMPARE(rows[0]["TARIH"].toDate(), QDate::currentDate());
    QCOMPARE(rows[0]["VARSAYILAN"].toInt(), 1);
    QCOMPARE(f.count("select VARSAYILAN from DONEM where ID = :i", {{"i", old1}}), 0);
    QCOMPARE(f.count("select VARSAYILAN from DONEM where ID = :i", {{"i", other}}), 1);
    // A new default also becomes the term being worked in, without a new login.
    QCOMPARE(session().term, rows[0]["ID"].toInt());
    // Three terms exist by now, but the list holds only the two of branch 1.
    QCOMPARE(screen.list()->rowCount(), 2);
    QVERIFY(f.dm.tblDonem->locateId(rows[0]["ID"].toInt())); // the term switch knows it
  }

  void cardClosedWithoutSaving() {
    Fixture f;
    f.donem("2024", "1", 1);
    TfrmDonem screen(f.dm, [] { return false; });
    screen.runCard = [](TfrmDonemEkle &card) {
      card.form()->dataset()->setValue("DONEMADI", "vazgeçildi");
      card.reject();
    };
    // The same callback serves an edit and a new record. The unchanged name covers the first, the
    // count of 1 the second.
    screen.Incele();
    screen.YeniKayit();
    QCOMPARE(f.count("select count(*) from DONEM"), 1);
    QCOMPARE(f.db.scalar("select DONEMADI from DONEM").toString(), QStringLiteral("2024"));
  }

  void deleteRules() {
    Fixture f;
    const int used = f.donem("kullanılan", "1");
    TfrmDonem screen(f.dm, [] { return false; });
    // The branch's only term is kept, without a word.
    screen.Sil();
    QVERIFY(ui::msg::shown().isEmpty());
    // With a second term the rule about the only term no longer applies, so the checks below reach
    // the question and the test for enrolments.
    const int bos = f.donem("boş", "1");
    f.enrol(f.student("Ela", "Kaya"), used);
    // The list was loaded before the second term was inserted and would not find it otherwise.
    screen.reload();
    QVERIFY(screen.list()->locateId(used));
    ui::msg::script({true});
    screen.Sil();
    // The order matters: the term's use is examined only after the user says Yes, so a single
    // answer is enough and the refusal is a notice.
    QCOMPARE(f.texts(), (QStringList{"Seçili Dönemi Silmek İstiyor musunuz?",
                                     "Hareketi Olan Dönem Silinemez!"}));
    QCOMPARE(f.count("select count(*) from DONEM"), 2);
    // No on the question: nothing happens.
    QVERIFY(screen.list()->locateId(bos));
    ui::msg::script({false});
    screen.Sil();
    QCOMPARE(f.count("select count(*) from DONEM"), 2);
    // The row is not located again; after the No above the list must still stand on the empty
    // term.
    ui::msg::script({true});
    screen.Sil();
    QCOMPARE(f.count("select count(*) from DONEM"), 1);
    QCOMPARE(f.count("select ID from DONEM"), used);
  }

  void closing() {
    Fixture f;
    int leaves = 0;
    TfrmDonem screen(f.dm, [&] {
      ++leaves;
      return false; // the user stays in the program
    });
    screen.show();
    // With no term and No as the answer, the screen reports the missing term and stays open, and
    // the callback is not called.
    ui::msg::script({false});
    screen.reject();
    QCOMPARE(f.texts(), (QStringList{"Yaptığınız ayarların aktif olması için programı\r"
                                     "Kapatıp açmalısınız!",
                                     "Hiç Dönem Eklemediniz!"}));
    QVERIFY(screen.isVisible());
    QCOMPARE(leaves, 0);
    f.donem("2025", "1");
    screen.reload();
    ui::msg::script({true});
    // With a term present, Yes calls the callback once. The screen closes even though the callback
    // returns false.
    screen.reject();
    QCOMPARE(leaves, 1);
    QVERIFY(!screen.isVisible());
  }

  void transferOneByOne() {
    Fixture f;
    const int kaynak = f.donem("2024", "1", 1);
    const int hedef = f.donem("2025", "1");
    // TumOgrenciler lists the students of the session's term, so this has to be set before the
    // source list is filled.
    session().term = kaynak;
    const int ela = f.student("Ela", "Kaya");
    const int can = f.student("Can", "Işık");
    const int aday = f.student("Aday", "Ön", 0); // a pre-registration takes no part
    for (int s : {ela, can, aday})
      f.enrol(s, kaynak);
    // AYRILISTARIHI is left out on purpose, so that the copy can be checked for keeping it null.
    f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, TARIH, SINIFI, OGRENIMSEKLI, DURUMU, "
                 "SUBENO) values (:o, :d, '2024-09-01', 3, 4, 'Devam Ediyor', '1')",
                 {{"o", ela}, {"d", kaynak}});
    TfrmDonemAktar t(f.dm);
    t.TumOgrenciler();
    QCOMPARE(t.source()->rowCount(), 2);

    // No target term chosen.
    t.Aktar();
    QCOMPARE(f.texts(), QStringList{"Aktarılacak Dönemi Seçmediniz!"});
    // The missing target is refused before anything is written.
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d", {{"d", hedef}}), 0);

    chooseTerm(t.targetTerm(), hedef);
    t.egitimlerideAktar()->setChecked(true);
    // Aktar moves the student on the source list's current row.
    QVERIFY(t.source()->locateId(ela));
    t.Aktar();
    t.Aktar(); // a second time: no second enrolment, no second education row
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d and OGRENCIID = :o",
                     {{"d", hedef}, {"o", ela}}),
             1);
    const auto edu = f.db.rows("select * from EGITIMLER where DONEMI = :d", {{"d", hedef}});
    QCOMPARE(edu.size(), 1);
    QCOMPARE(edu[0]["OGRENCIID"].toInt(), ela);
    QCOMPARE(edu[0]["SINIFI"].toInt(), 3);
    QCOMPARE(edu[0]["OGRENIMSEKLI"].toInt(), 4);
    QCOMPARE(edu[0]["DURUMU"].toString(), QStringLiteral("Devam Ediyor"));
    // The date is copied from the old row and not replaced by the day of the transfer.
    QCOMPARE(edu[0]["TARIH"].toDate(), QDate(2024, 9, 1));
    QVERIFY(edu[0]["AYRILISTARIHI"].isNull()); // a missing leaving date stays missing

    // A student without an education row is enrolled and gets none.
    QVERIFY(t.source()->locateId(can));
    t.Aktar();
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d", {{"d", hedef}}), 2);
    QCOMPARE(f.count("select count(*) from EGITIMLER where OGRENCIID = :o", {{"o", can}}), 0);
    // The target list shows both students without a reload by the test, so each transfer must
    // refresh it.
    QCOMPARE(t.target()->rowCount(), 2);

    // "<" removes the enrolment and keeps the copied education row.
    QVERIFY(t.target()->locateId(ela));
    t.GeriAl();
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d and OGRENCIID = :o",
                     {{"d", hedef}, {"o", ela}}),
             0);
    QCOMPARE(f.count("select count(*) from EGITIMLER where DONEMI = :d", {{"d", hedef}}), 1);
    QCOMPARE(t.target()->rowCount(), 1);
  }

  void transferWithoutEducationRows() {
    Fixture f;
    const int kaynak = f.donem("2024", "1", 1);
    const int hedef = f.donem("2025", "1");
    session().term = kaynak;
    const int ela = f.student("Ela", "Kaya");
    f.enrol(ela, kaynak);
    f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU) values (:o, :d, 'Bekliyor')",
                 {{"o", ela}, {"d", kaynak}});
    TfrmDonemAktar t(f.dm);
    t.TumOgrenciler();
    chooseTerm(t.targetTerm(), hedef);
    // The box for education rows is left as the screen opens it. Ela has such a row, so a count of
    // 0 in the target term shows that copying needs the tick.
    t.Aktar();
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d", {{"d", hedef}}), 1);
    QCOMPARE(f.count("select count(*) from EGITIMLER where DONEMI = :d", {{"d", hedef}}), 0);
  }

  void nameFiltersAndSourceTerm() {
    Fixture f;
    const int aktif = f.donem("2025", "1", 1);
    const int eski = f.donem("2024", "1");
    session().term = aktif;
    f.enrol(f.student("Ela", "Kaya"), eski);
    f.enrol(f.student("Elif", "Kaya"), eski);
    // A second Ela in the active term tells the terms apart: searching "Ela" finds one row in
    // either, but an empty search gives 2 in the old term and 1 in the active one.
    f.enrol(f.student("Ela", "Demir"), aktif);
    TfrmDonemAktar t(f.dm);
    struct Case {
      QString adi, soyadi;
      int term; // 0 = none chosen: the active term
      int rows;
    };
    // "El" finds nobody although Ela and Elif both begin with it, so a name has to match in full.
    const QList<Case> cases{{"", "", eski, 2},     {"Ela", "", eski, 1},     {"El", "", eski, 0},
                            {"", "Kaya", eski, 2}, {"Ela", "Kaya", eski, 1}, {"", "", 0, 1},
                            {"Ela", "", 0, 1}};
    for (const Case &c : cases) {
      // All three filters are set in each round, so nothing carries over from the case before.
      t.adi()->setText(c.adi);
      t.soyadi()->setText(c.soyadi);
      t.sourceTerm()->setCurrentIndex(t.sourceTerm()->findData(c.term));
      t.Listele();
      QVERIFY2(t.source()->rowCount() == c.rows, qPrintable(c.adi + "/" + c.soyadi));
    }
    // Names longer than the student's columns (60) are cut where typed, so
    // the search never meets the database's truncation error.
    ui::msg::clearShown();
    // 3 + 67 gives 70 characters, ten more than fit; what remains is "Ela" and 57 times "a".
    const QString uzun = "Ela" + QString(67, QChar(u'a'));
    t.adi()->setText(uzun);
    t.soyadi()->setText(uzun);
    QCOMPARE(t.adi()->text(), uzun.left(60));
    QCOMPARE(t.soyadi()->text(), uzun.left(60));
    t.sourceTerm()->setCurrentIndex(t.sourceTerm()->findData(eski));
    t.Listele();
    QVERIFY2(f.texts().isEmpty(), qPrintable(f.texts().join('\n')));
    QCOMPARE(t.source()->rowCount(), 0);
  }

  void bulkTransferIsOneTransaction() {
    Fixture f;
    const int kaynak = f.donem("2024", "1", 1);
    const int hedef = f.donem("2025", "1");
    session().term = kaynak;
    for (int i = 0; i < 5; ++i) {
      const int s = f.student(QString("Öğrenci%1").arg(i), "Şen");
      f.enrol(s, kaynak);
      f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, SINIFI) values (:o, :d, 1)",
                   {{"o", s}, {"d", kaynak}});
    }
    TfrmDonemAktar t(f.dm);
    t.TumOgrenciler();
    chooseTerm(t.targetTerm(), hedef);
    t.egitimlerideAktar()->setChecked(true);

    // Cancelled after the third student: nothing of the run stays.
    t.onProgress = [&](int done) {
      if (done == 3)
        t.Iptal();
    };
    t.TumunuAktar();
    // Zero and not 3: the students already handled are rolled back together with their education
    // rows.
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d", {{"d", hedef}}), 0);
    QCOMPARE(f.count("select count(*) from EGITIMLER where DONEMI = :d", {{"d", hedef}}), 0);

    // The hook must be removed first, or the next run would cancel itself at the third student as
    // well.
    t.onProgress = {};
    t.TumunuAktar();
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d", {{"d", hedef}}), 5);
    QCOMPARE(f.count("select count(*) from EGITIMLER where DONEMI = :d", {{"d", hedef}}), 5);
    QCOMPARE(t.target()->rowCount(), 5);

    t.onProgress = [&](int done) {
      if (done == 2)
        t.Iptal();
    };
    t.TumunuGeriAl();
    // Undoing is a single transaction too: the two enrolments removed before the cancel are back.
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d", {{"d", hedef}}), 5);
    t.onProgress = {};
    t.TumunuGeriAl();
    QCOMPARE(f.count("select count(*) from DONEMOGRENCI where DONEM = :d", {{"d", hedef}}), 0);
    // A completed undo removes the enrolments only; the five copied education rows stay in the
    // target term.
    QCOMPARE(f.count("select count(*) from EGITIMLER where DONEMI = :d", {{"d", hedef}}), 5);
    QCOMPARE(t.target()->rowCount(), 0);
    // The bar must return to its start after a run, ready for the next one.
    QVERIFY(t.progress()->value() == 0);
  }
};

QTEST_MAIN(TestTerms)
#include "tst_terms.moc"
