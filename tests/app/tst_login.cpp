// The login sequence against a real database: connection failures, the
// password check and its upgrade, the term and institution paths, the branch
// selection, the class restriction, the update script, the daily snapshot and
// the reminders.

#include "app/login.h"
#include "app/reminders.h"
#include "app/session.h"
#include "app/subesec.h"
#include "data/fb/query.h"
#include "data/password.h"
#include "tests/support/testdatabase.h"
#include "ui/msg.h"

#include <QtTest>

#include <sys/stat.h>

using namespace kres;

namespace {

// Builds one login scenario from scratch: a database, the data module and the controller under
// test, with hooks that write their names into `calls` instead of opening screens. A test fills
// the tables through kurum(), donem() and user(), calls login.login(), then compares the result
// with `calls`, `reminders`, texts() and the global session(). The session, the message script and
// the reminder presenter are shared by the whole process, so the constructor resets them and the
// destructor lets go of the last two.
struct Fixture {
  // Members are destroyed in reverse order, so being declared first keeps the database alive until
  // the controller and the data module that use it are gone.
  TestDatabase db;
  TdModulKres dm;
  LoginController login{dm};
  // A folder of its own for each fixture, removed with it; the tests put the update script
  // guncelle.tnm here.
  QTemporaryDir programDir;
  QStringList calls; // hooks in the order the login used them
  // Filled by the presenter set in the constructor, in the order in which the login raises the
  // reminders.
  QList<ReminderKind> reminders;
  QString branchChoice; // the branch the selection picks; empty = the first

  // Runs after the members exist, so the database already has a location to hand to the
  // controller. No branch, user or term from an earlier test survives the session reset.
  Fixture() {
    session() = Session{};
    ui::msg::script();
    login.location = db.location();
    login.programDir = programDir.path();
    // A factory for recorders: each call returns a closure that appends its own name. The pointer
    // may be kept because the names passed in are string literals.
    auto rec = [this](const char *name) { return [this, name] { calls << name; }; };
    login.hooks.openTermsScreen = rec("terms");
    login.hooks.showSession = rec("session");
    login.hooks.applyRights = rec("rights");
    login.hooks.showCommandArea = rec("commands");
    login.hooks.openInstitutionScreen = rec("institution");
    login.hooks.startCallerId = rec("callerid");
    login.hooks.focusUserName = rec("focus");
    // Stands in for the user's pick and goes through the real applyBranchChoice(). tblKurum must
    // have a row when branchChoice is empty, because the default is read from row 0.
    login.hooks.selectBranch = [this] {
      calls << "branch";
      applyBranchChoice(dm, branchChoice.isEmpty() ? dm.tblKurum->value(0, "SUBENO").toString()
                                                   : branchChoice);
      return true;
    };
    // Notes the kind and shows nothing, so a login with reminders doesn't wait for a window. The
    // lambda holds `this`, which is why the destructor has to replace it.
    setReminderPresenter([this](ReminderKind k, const ReminderLayout &, fb::AbstractDataset &,
                                QWidget *) { reminders << k; });
  }
  // Without the empty presenter a later reminder would call a lambda pointing at a destroyed
  // fixture.
  ~Fixture() {
    setReminderPresenter({});
    ui::msg::endScript();
  }

  // `more` overrides the defaults key by key. QVariantMap::value() falls back only when the key is
  // absent, so {"tasarim", ""} passes an empty folder, while leaving it out for branch "2" gives
  // "/rapor/2".
  void kurum(const QString &subeNo, const QString &sube, const QVariantMap &more = {}) {
    db.execute("insert into KURUM (SUBENO, SUBE, TASARIMDOSYAYOLU, RESIMDOSYAYOLU, CALLERIDKULLAN)"
               " values (:subeno, :sube, :tasarim, :resim, :caller)",
               {{"subeno", subeNo},
                {"sube", sube},
                {"tasarim", more.value("tasarim", QString("/rapor/" + subeNo))},
                {"resim", more.value("resim", QString("/resim/" + subeNo))},
                {"caller", more.value("caller", 0)}});
  }
  int donem(const QString &name, const QString &subeNo, int varsayilan) {
    db.execute("insert into DONEM (DONEMADI, SUBENO, VARSAYILAN) values (:a, :s, :v)",
               {{"a", name}, {"s", subeNo}, {"v", varsayilan}});
    // Takes the highest ID as the row just inserted, which holds as long as IDs rise and nobody
    // else adds terms in between.
    return db.scalar("select max(ID) from DONEM").toInt();
  }
  // Stores the password exactly as given: pass makeVerifier(...) for a current account, or bare
  // text for one that still has to be upgraded.
  void user(const QString &name, const QString &password, const QString &subeNo,
            const QVariantMap &rights = {}) {
    QString cols = "ADI, SIFRESI, SUBENO", vals = ":adi, :sifre, :sube";
    QVariantMap p{{"adi", name}, {"sifre", password}, {"sube", subeNo}};
    // Each key serves both as column name and as parameter name, so it must be a real column of
    // KULLANICILAR. {"TAMYETKI", 1} extends the lists to "..., SUBENO, TAMYETKI" and "..., :sube,
    // :TAMYETKI", with 1 bound as the value.
    for (auto it = rights.cbegin(); it != rights.cend(); ++it) {
      cols += ", " + it.key();
      vals += ", :" + it.key();
      p.insert(it.key(), it.value());
    }
    db.execute("insert into KULLANICILAR (" + cols + ") values (" + vals + ")", p);
  }
  // A branch "1" with one default term and a full-rights user "ali" / "sifre".
  void standard(const QVariantMap &rights = {{"TAMYETKI", 1}}) {
    kurum("1", "Merkez");
    donem("2025-2026", "1", 1);
    user("ali", makeVerifier("sifre"), "1", rights);
  }
  // Reduces the messages to their texts, so that one comparison checks wording, number and order
  // together.
  QStringList texts() const {
    QStringList l;
    for (const auto &s : ui::msg::shown())
      l << s.text;
    return l;
  }
};

// A failed QVERIFY here marks the test as failed but returns only from this helper; the calling
// test carries on.
void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified = {}) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  f.flush();
  // The flush has to come first: bytes still in the buffer would be written after the time was set
  // and would move it back to now.
  if (modified.isValid())
    QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
  f.close();
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves
// that the file exists.
QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A full-rights login of "ali" started from the folder `cwd`.
LoginResult loginIn(Fixture &f, const QString &cwd) {
  // The safety copy is made in the data folder below the current directory, so the test has to
  // move there for the login. The old directory is restored before returning, because it belongs
  // to the whole process.
  const QString before = QDir::currentPath();
  QDir::setCurrent(cwd);
  const LoginResult r = f.login.login("ali", "sifre");
  QDir::setCurrent(before);
  return r;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Every test, and every row, builds its own Fixture, so the order of the slots
// doesn't matter.
class TestLogin : public QObject {
  Q_OBJECT
private slots:
  void noSettingsFile() {
    Fixture f;
    f.standard();
    f.login.location.clear(); // what an absent settings file reads as
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::NoConnection);
    const auto shown = ui::msg::shown();
    // Two messages in a fixed order: the connection error, whose wording is left open, then the
    // program's own warning.
    QCOMPARE(shown.size(), 2);
    QVERIFY(!shown[0].text.isEmpty()); // the client's own message
    QCOMPARE(shown[1].text, QStringLiteral("Servera Bağlanılamadı!"));
    QCOMPARE(shown[1].caption, QString());
    QCOMPARE(shown[1].icon, ui::msg::Icon::Warning);
    QVERIFY(session().userName.isEmpty());
    // Not even "focus" is recorded, unlike after a wrong password: a failed connection ends the
    // login before any hook.
    QVERIFY(f.calls.isEmpty());
    // The panel stays usable: the next attempt with a location succeeds.
    ui::msg::clearShown();
    f.login.location = f.db.location();
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::LoggedIn);
  }

  // All rows must end in the same result and message, so the user isn't told whether the name or
  // the password was wrong. "ALI" against the stored "ali" shows that names are compared
  // case-sensitively.
  void wrongUserOrPassword_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "ali"
                                    << "yanlis";
    QTest::newRow("unknown user") << "veli"
                                  << "sifre";
    QTest::newRow("name differs in case") << "ALI"
                                          << "sifre";
    QTest::newRow("empty password") << "ali"
                                    << "";
  }
  void wrongUserOrPassword() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    Fixture f;
    f.standard();
    QCOMPARE(f.login.login(name, password), LoginResult::WrongPassword);
    const auto shown = ui::msg::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Yanlış Şifre veya Kullanıcı Adı"));
    QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
    QCOMPARE(shown[0].icon, ui::msg::Icon::Information);
    // The cursor goes back to the user name, and none of the hooks of a successful login has run.
    QCOMPARE(f.calls, QStringList{"focus"});
    QVERIFY(f.dm.db.isOpen()); // the connection stays open
  }

  void userWithoutPasswordCannotLogIn() {
    Fixture f;
    f.kurum("1", "Merkez");
    f.donem("D", "1", 1);
    // SIFRESI is left out and is therefore null. An empty typed password must not count as equal
    // to it, even for a user with full rights.
    f.db.execute("insert into KULLANICILAR (ADI, SUBENO, TAMYETKI) values ('bos', '1', 1)");
    QCOMPARE(f.login.login("bos", ""), LoginResult::WrongPassword);
  }

  // An account stored as bare text gets in with that text once, and the same login replaces it
  // with a verifier.
  void plainPasswordUpgraded() {
    Fixture f;
    f.kurum("1", "Merkez");
    f.donem("D", "1", 1);
    f.user("ali", "eski123", "1", {{"TAMYETKI", 1}});
    QCOMPARE(f.login.login("ali", "eski123"), LoginResult::LoggedIn);
    const QString stored = f.db.scalar("select SIFRESI from KULLANICILAR").toString();
    QVERIFY(isVerifier(stored));
    QVERIFY(!stored.contains("eski123"));
    // The next login verifies against the verifier; the old text no longer is the password.
    const LoginResult again = f.login.login("ali", "eski123");
    QVERIFY2(again == LoginResult::LoggedIn, qPrintable(f.texts().join('|')));
    // Typing the stored verifier itself must fail. It would succeed if the login still compared
    // the column with the input as plain text.
    QCOMPARE(f.login.login("ali", stored), LoginResult::WrongPassword);
  }

  void noTermAtAll() {
    Fixture f;
    f.kurum("1", "Merkez");
    f.user("ali", makeVerifier("sifre"), "1", {{"TAMYETKI", 1}});
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::NoTerm);
    QCOMPARE(f.texts(), QStringList{"Dönem Oluşturulmamış Öncelikle Dönem Oluşturmalısınız!"});
    QCOMPARE(ui::msg::shown()[0].caption, QStringLiteral("Uyarı"));
    // The login stops at the missing term: neither the session display nor the command area is
    // reached, although user and branch are already set.
    QCOMPARE(f.calls, QStringList{"terms"});
    // A term made on that screen belongs to the user's branch.
    QCOMPARE(session().branch, QStringLiteral("1"));
    QCOMPARE(session().userName, QStringLiteral("ali"));
  }

  // The user has no full rights, so no branch selection comes first. An empty KURUM table brings a
  // message and the institution screen but doesn't refuse the login.
  void noInstitution() {
    Fixture f;
    f.donem("D", "1", 1);
    f.user("ayse", makeVerifier("x"), "1");
    QCOMPARE(f.login.login("ayse", "x"), LoginResult::LoggedIn);
    QCOMPARE(f.texts(), QStringList{"Kurum Tanımlaması Yapmamışsınız!"});
    // Shown after the command area, then the login goes on.
    QCOMPARE(f.calls, (QStringList{"session", "rights", "commands", "institution", "session"}));
  }

  // The user belongs to branch "1" and picks "2", so each value checked below has to come from the
  // choice and not from the user's own record.
  void fullRightsChoosesBranch() {
    Fixture f;
    f.kurum("1", "Merkez");
    f.kurum("2", "Şube İki", {{"tasarim", ""}, {"resim", "/r2"}, {"caller", 1}});
    f.donem("1-varsayilan", "1", 1);
    const int d2a = f.donem("2-ilk", "2", 0);
    const int d2b = f.donem("2-varsayilan", "2", 1);
    f.donem("1-diger", "1", 0);
    f.user("ali", makeVerifier("sifre"), "1", {{"TAMYETKI", 1}});
    f.branchChoice = "2";
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::LoggedIn);
    // "callerid" appears because branch "2" has CALLERIDKULLAN set to 1; the branches with the
    // default 0 don't start it.
    QCOMPARE(f.calls,
             (QStringList{"branch", "session", "rights", "commands", "callerid", "session"}));
    const Session &s = session();
    QCOMPARE(s.branch, QStringLiteral("2"));
    QCOMPARE(s.userName, QStringLiteral("ali"));
    // The default term of the chosen branch, not the first default of the database.
    QCOMPARE(s.term, d2b);
    QCOMPARE(s.templateFolder, QString()); // an empty template folder stays empty
    QCOMPARE(s.pictureFolder, QStringLiteral("/r2"));
    QCOMPARE(s.classRestriction, -1);
    QCOMPARE(f.dm.tblKurum->value("SUBENO").toString(), QStringLiteral("2"));
    // The term switch lists the branch's terms and stands on the active one.
    QCOMPARE(f.dm.tblDonem->rowCount(), 2);
    QCOMPARE(f.dm.tblDonem->value("ID").toInt(), d2b);
    // Finds the other term of branch "2", which together with the row count of 2 rules out terms
    // of branch "1". It comes after the check of the current row because locating moves the
    // cursor.
    QVERIFY(f.dm.tblDonem->locateId(d2a));
    QVERIFY(f.dm.tblSiniflar->isOpen());
    QVERIFY(f.dm.tblSmsFirmalari->isOpen());
  }

  // The only default term belongs to branch "9" and must not be taken. Of the two terms of branch
  // "1", neither a default, the one inserted first wins.
  void branchWithoutDefaultTakesFirstTerm() {
    Fixture f;
    f.kurum("1", "Merkez");
    f.donem("baska", "9", 1);
    const int first = f.donem("ilk", "1", 0);
    f.donem("ikinci", "1", 0);
    f.user("ayse", makeVerifier("x"), "1");
    QCOMPARE(f.login.login("ayse", "x"), LoginResult::LoggedIn);
    QCOMPARE(session().term, first);
  }

  void userWithoutRights() {
    Fixture f;
    f.kurum("1", "Merkez");
    f.kurum("2", "Şube İki");
    f.donem("D1", "1", 1);
    const int d2 = f.donem("D2", "2", 1);
    f.user("ayse", makeVerifier("x"), "2");
    // A pending update script is not run by a user without full rights.
    QFile script(QDir(f.programDir.path()).filePath("guncelle.tnm"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("create table YENI (A integer);\n");
    script.close();
    // Old values are planted so that the checks below prove the login overwrites both folders.
    session().templateFolder = "/eski";
    session().pictureFolder = "/eski";
    QCOMPARE(f.login.login("ayse", "x"), LoginResult::LoggedIn);
    QVERIFY(!f.calls.contains("branch"));
    QVERIFY(QFile::exists(script.fileName()));
    // Firebird stores unquoted names in upper case, hence 'YENI'. A count of 0 shows that the
    // script was not executed, beyond its file being left in place.
    QCOMPARE(
        f.db.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'YENI'").toInt(),
        0);
    QCOMPARE(session().branch, QStringLiteral("2"));
    QCOMPARE(session().term, d2);
    // Without full rights the folders of the branch record are not used: KURUM holds "/rapor/2"
    // and "/resim/2", yet the session gets "taslak" and an empty picture folder.
    QCOMPARE(session().templateFolder, QStringLiteral("taslak"));
    QCOMPARE(session().pictureFolder, QString());
    QCOMPARE(f.dm.tblKurum->value("SUBENO").toString(), QStringLiteral("2"));
    QVERIFY(!hak("TAMYETKI"));
    // Birthdays may or may not be raised here; a reminder of another kind fails the test.
    QVERIFY(f.reminders.isEmpty() || f.reminders == QList<ReminderKind>{ReminderKind::Birthdays});
  }

  // The restriction takes the value of SINIFI only when the flag is 1 and the class is neither
  // null nor 0; otherwise it is -1, meaning none. Rows with and without TAMYETKI show that full
  // rights don't lift it.
  void classRestriction_data() {
    QTest::addColumn<int>("tamYetki");
    QTest::addColumn<QVariant>("sadece");
    QTest::addColumn<QVariant>("sinif");
    QTest::addColumn<int>("expected");
    QTest::newRow("full rights, ticked, class") << 1 << QVariant(1) << QVariant(7) << 7;
    QTest::newRow("no full rights, ticked, class") << 0 << QVariant(1) << QVariant(7) << 7;
    QTest::newRow("ticked, no class") << 1 << QVariant(1) << QVariant() << -1;
    QTest::newRow("ticked, class 0") << 0 << QVariant(1) << QVariant(0) << -1;
    QTest::newRow("not ticked") << 1 << QVariant(0) << QVariant(7) << -1;
    QTest::newRow("flag null") << 0 << QVariant() << QVariant(7) << -1;
  }
  void classRestriction() {
    QFETCH(int, tamYetki);
    QFETCH(QVariant, sadece);
    QFETCH(QVariant, sinif);
    QFETCH(int, expected);
    Fixture f;
    f.kurum("1", "Merkez");
    f.donem("D", "1", 1);
    f.user("ali", makeVerifier("s"), "1",
           {{"TAMYETKI", tamYetki}, {"SADECEKENDISINIFINIGORSUN", sadece}, {"SINIFI", sinif}});
    session().classRestriction = 99; // left from an earlier login
    QCOMPARE(f.login.login("ali", "s"), LoginResult::LoggedIn);
    QCOMPARE(session().classRestriction, expected);
  }

  // The script leaves "SET TERM ^;" in force and ends with a plain "COMMIT;":
  // it runs whole, and the next login works on the same connection layer.
  void updateScriptRunsAndIsDeleted() {
    Fixture f;
    f.standard();
    QTemporaryDir cwd;
    QDir(cwd.path()).mkdir("data");
    writeFile(cwd.path() + "/data/kres.fdb", "veritabani");
    // A copy of the same day of an earlier month is replaced.
    const QString copy = cwd.path() + "/data/" + safetyCopyName(QDate::currentDate().day());
    // The copy's name holds only the day of the month, so it comes round again. Forty days is
    // longer than any month, so this file cannot pass for a copy made today.
    writeFile(copy, "eski", QDateTime::currentDateTime().addDays(-40));
    const QString script = f.programDir.path() + "/guncelle.tnm";
    // With "^" as terminator the semicolons inside the procedure body don't split it. The final
    // "COMMIT;" still ends in ";" and has to be understood all the same.
    writeFile(script, "SET TERM ^;\n"
                      "create procedure P41 returns (N integer) as begin N = 41; suspend; end^\n"
                      "update PARAMETRELER set OGRENCINO = 41^\n"
                      "COMMIT;\n");
    QCOMPARE(loginIn(f, cwd.path()), LoginResult::LoggedIn);
    QVERIFY(!QFile::exists(script));
    QCOMPARE(
        f.db.scalar("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'P41'").toInt(),
        1);
    QCOMPARE(f.db.scalar("select OGRENCINO from PARAMETRELER").toInt(), 41);
    QCOMPARE(readFile(copy), QByteArray("veritabani"));
    // Every family's data: the copy is its owner's alone.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type; 0600 is read and write for the
    // owner and nothing for group or others.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(safetyCopyName(3), QStringLiteral("ydk_kres_3.fdb"));
    QCOMPARE(loginIn(f, cwd.path()), LoginResult::LoggedIn);
  }

  void updateScriptFailureStopsLogin() {
    Fixture f;
    f.standard();
    const QString script = f.programDir.path() + "/guncelle.tnm";
    writeFile(script, "update PARAMETRELER set OGRENCINO = 77;\n\nselect * from YOKBOYLETABLO;\n"
                      "update PARAMETRELER set OGRENCINO = 88;\n");
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::UpdateFailed);
    QVERIFY(QFile::exists(script)); // runs again at the next full-rights login
    const auto shown = ui::msg::shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains("satır 3"), qPrintable(shown[0].text));
    // The login panel stays: nothing after the script ran.
    QVERIFY(f.calls.isEmpty());
    // The 77 written before the error has been rolled back, and the 88 after it never ran.
    QCOMPARE(f.db.scalar("select OGRENCINO from PARAMETRELER").toInt(), 0);
  }

  // A script that breaks half way leaves the database as it was (its table
  // made before the failing line included), so the second attempt fails on
  // the same line instead of on what the first left behind; the safety copy
  // taken before the first attempt is kept. Once mended the script runs.
  void damagedScriptLeavesDatabaseAndFirstCopy() {
    Fixture f;
    f.standard();
    QTemporaryDir cwd;
    QDir(cwd.path()).mkdir("data");
    const QString fdb = cwd.path() + "/data/kres.fdb";
    writeFile(fdb, "once");
    const QString copy = cwd.path() + "/data/" + safetyCopyName(QDate::currentDate().day());
    const QString script = f.programDir.path() + "/guncelle.tnm";
    const QByteArray head = "create table YARIM (A integer);\n"
                            "update PARAMETRELER set OGRENCINO = 77;\n";
    writeFile(script, head + "insert into YOKBOYLETABLO values (1);\n");
    // The first pass copies "once" and the database file is then changed to "half updated". The
    // second pass must still find "once", so a copy already made the same day is not overwritten.
    for (int attempt = 0; attempt < 2; ++attempt) {
      ui::msg::script();
      QCOMPARE(loginIn(f, cwd.path()), LoginResult::UpdateFailed);
      const QString text = ui::msg::shown().value(0).text;
      QVERIFY2(text.startsWith("guncelle.tnm: satır 3: ") && text.contains("YOKBOYLETABLO"),
               qPrintable(text));
      QCOMPARE(f.db.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'YARIM'")
                   .toInt(),
               0);
      QCOMPARE(f.db.scalar("select OGRENCINO from PARAMETRELER").toInt(), 0);
      QCOMPARE(readFile(copy), QByteArray("once"));
      writeFile(fdb, "half updated"); // what a second attempt would have copied
    }
    // A COMMIT half way cannot be undone: refused before anything runs.
    writeFile(script, head + "commit;\ninsert into YARIM values (1);\n");
    ui::msg::script();
    QCOMPARE(loginIn(f, cwd.path()), LoginResult::UpdateFailed);
    QVERIFY2(ui::msg::shown().value(0).text.startsWith("guncelle.tnm: satır 3: "),
             qPrintable(ui::msg::shown().value(0).text));
    QCOMPARE(
        f.db.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'YARIM'").toInt(),
        0);
    writeFile(script, head + "commit;\n");
    ui::msg::script();
    QCOMPARE(loginIn(f, cwd.path()), LoginResult::LoggedIn);
    QVERIFY(!QFile::exists(script));
    QCOMPARE(f.db.scalar("select OGRENCINO from PARAMETRELER").toInt(), 77);
    // Even the successful run, the fourth of the day, keeps the first copy, although the database
    // file has read "half updated" since the loop.
    QCOMPARE(readFile(copy), QByteArray("once"));
  }

  // The snapshot counts the registrations of the session's branch by DURUMU. After the first login
  // the row holds one continuing and one waiting; the cancelled one belongs to branch "2" and is
  // left out.
  void dailySnapshotOncePerDay() {
    Fixture f;
    f.standard();
    f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU, SUBENO) values (1, 1, 'Devam "
                 "Ediyor', '1')");
    f.db.execute(
        "insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU, SUBENO) values (2, 1, 'Bekliyor', '1')");
    f.db.execute(
        "insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU, SUBENO) values (3, 1, 'İptal', '2')");
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::LoggedIn);
    auto rows = f.db.rows("select * from HAREKETKAYDI");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["DEVAMEDEN"].toInt(), 1);
    QCOMPARE(rows[0]["BEKLEYEN"].toInt(), 1);
    QCOMPARE(rows[0]["IPTALEDEN"].toInt(), 0); // other branch
    QCOMPARE(rows[0]["TARIH"].toDate(), QDate::currentDate());
    QCOMPARE(rows[0]["DONEMID"].toInt(), session().term);

    f.db.execute("insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU, SUBENO) values (4, 1, "
                 "'Tamamladı', '1')");
    f.db.execute(
        "insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU, SUBENO) values (5, 1, 'Dondurdu', '1')");
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::LoggedIn);
    rows = f.db.rows("select * from HAREKETKAYDI");
    // The second login of the day refreshes the existing row with the two new registrations
    // instead of adding another.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["TAMAMLAYAN"].toInt(), 1);
    QCOMPARE(rows[0]["DONDURAN"].toInt(), 1);
    QCOMPARE(f.db.scalar("select count(*) from GIRISZAMANI").toInt(), 1);
    QCOMPARE(f.db.scalar("select TARIH from GIRISZAMANI").toDate(), QDate::currentDate());
  }

  // A last login from yesterday must lead to one new row for today, and two logins in a row must
  // not make it two. The total of 2 is yesterday's row plus today's.
  void dailySnapshotNewDayAndTermChange() {
    Fixture f;
    f.standard();
    const int other = f.donem("yeni", "1", 0);
    // The branch's last login was yesterday, in another term.
    f.db.execute("insert into GIRISZAMANI (TARIH, SUBENO, DONEMID) values (:t, '1', :d)",
                 {{"t", QDate::currentDate().addDays(-1)}, {"d", other}});
    f.db.execute("insert into HAREKETKAYDI (TARIH, SUBENO, DONEMID) values (:t, '1', :d)",
                 {{"t", QDate::currentDate().addDays(-1)}, {"d", other}});
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::LoggedIn);
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::LoggedIn);
    QCOMPARE(f.db.scalar("select count(*) from HAREKETKAYDI where TARIH = current_date").toInt(),
             1);
    QCOMPARE(f.db.scalar("select count(*) from HAREKETKAYDI").toInt(), 2);
    // The last-login record named the term "yeni"; it now has to carry the default term that this
    // login chose.
    QCOMPARE(f.db.scalar("select DONEMID from GIRISZAMANI").toInt(), session().term);
  }

  // The two parameters work in reverse: 1 hides a reminder. They affect due notes and birthdays
  // but not staff contracts, and a user without rights sees birthdays only.
  void remindersAtLogin_data() {
    QTest::addColumn<QVariantMap>("rights");
    QTest::addColumn<int>("hatirlatmaGosterme");
    QTest::addColumn<int>("dogumGunuGosterme");
    QTest::addColumn<QList<ReminderKind>>("expected");
    using K = ReminderKind;
    QTest::newRow("all") << QVariantMap{{"SOZLESMEYAPABILIR", 1}, {"PERSONELGOREBILIR", 1}} << 0
                         << 0 << QList<K>{K::DueNotes, K::Birthdays, K::StaffContracts};
    QTest::newRow("no rights") << QVariantMap{} << 0 << 0 << QList<K>{K::Birthdays};
    QTest::newRow("parameters switch them off")
        << QVariantMap{{"SOZLESMEYAPABILIR", 1}, {"PERSONELGOREBILIR", 1}} << 1 << 1
        << QList<K>{K::StaffContracts};
  }
  void remindersAtLogin() {
    QFETCH(QVariantMap, rights);
    QFETCH(int, hatirlatmaGosterme);
    QFETCH(int, dogumGunuGosterme);
    QFETCH(QList<ReminderKind>, expected);
    Fixture f;
    f.kurum("1", "Merkez");
    const int d = f.donem("D", "1", 1);
    f.user("ali", makeVerifier("s"), "1", rights);
    const QDate today = QDate::currentDate();
    f.db.execute("update PARAMETRELER set HATIRLATMAGOSTERME = :h, DOGUMGUNUYAKLASANGOSTERME = :b",
                 {{"h", hatirlatmaGosterme}, {"b", dogumGunuGosterme}});
    // The birthday falls on today. Going back four years keeps 29 February a valid date, as from
    // 2028 to 2024.
    f.db.execute("insert into OGRENCI (ID, ADI, SOYADI, SUBENO, KAYITTURU, DOGUMTARIHI) values "
                 "(1, 'Çağla', 'Öztürk', '1', 1, :dt)",
                 {{"dt", QDate(today.year() - 4, today.month(), today.day())}});
    // Due tomorrow with 0 of 100 paid, so the note is open and lies within the three days that
    // dueNotesWindow() pins down.
    f.db.execute("insert into SENETLER (OGRENCIID, VADETARIHI, VADEMIKTARI, ODEMEMIKTARI, SUBENO, "
                 "DONEMID) values (1, :v, 100, 0, '1', :d)",
                 {{"v", today.addDays(1)}, {"d", d}});
    f.db.execute("insert into PERSONEL (ADISOYADI, MUKAVELEBITTAR) values ('Şule Işık', :t)",
                 {{"t", today}});
    QCOMPARE(f.login.login("ali", "s"), LoginResult::LoggedIn);
    // The lists are compared in order, so this also fixes the sequence: due notes, birthdays,
    // staff contracts.
    QCOMPARE(f.reminders, expected);
  }

  void dueNotesWindow() {
    // Three days ahead is the edge: listed; four days ahead is not; an older
    // unpaid note of the term is.
    Fixture f;
    f.standard();
    const int d = f.db.scalar("select ID from DONEM").toInt();
    // A fixed day, passed to HatirlatmaGoster() below, so that the expected dates don't depend on
    // the clock.
    const QDate today(2026, 3, 10);
    f.db.execute(
        "insert into OGRENCI (ID, ADI, SOYADI, SUBENO, KAYITTURU) values (1, 'A', 'B', '1', 1)");
    int n = 0;
    for (int days : {3, 4, -20}) {
      f.db.execute(
          "insert into SENETLER (OGRENCIID, VADETARIHI, VADEMIKTARI, ODEMEMIKTARI, SUBENO, "
          "DONEMID, OKULNO) values (1, :v, 100, 0, '1', :d, :n)",
          {{"v", today.addDays(days)}, {"d", d}, {"n", QString::number(days)}});
      ++n;
    }
    QCOMPARE(f.login.login("ali", "sifre"), LoginResult::LoggedIn);
    session().term = d;
    QStringList dates;
    // Replaces the fixture's recorder only after the login, so `dates` collects nothing but the
    // rows of the direct call below.
    setReminderPresenter(
        [&](ReminderKind, const ReminderLayout &l, fb::AbstractDataset &rows, QWidget *) {
          QCOMPARE(l.caption, QStringLiteral("Hatırlatma"));
          for (int r = 0; r < rows.rowCount(); ++r)
            dates << rows.value(r, "VADETARIHI").toDate().toString("dd.MM");
        });
    QVERIFY(HatirlatmaGoster(f.dm, nullptr, today));
    // Counted from 10 March 2026, 3 days ahead is 13.03 and 20 days back is 18.02, while 14.03 is
    // left out. The older note comes first although it was inserted last, so the rows are sorted
    // by due date.
    QCOMPARE(dates, (QStringList{"18.02", "13.03"}));
    // Nothing due: no window, and the command reports it.
    QVERIFY(!HatirlatmaGoster(f.dm, nullptr, QDate(2025, 1, 1)));
  }
};

// Generates main() for the class. The .moc include has to follow because a Q_OBJECT class defined
// in a .cpp file needs its meta-object code compiled in the same unit.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
