// The main window: login panel keys, the commands a user sees after a login,
// the status bar and the term switch, how commands open screens, going back
// to the login panel, and the exit path. Screenshots are written to the
// folder named by YUVA_SCREENSHOT_DIR when it is set.

#include "app/commandtable.h"
#include "app/frmkresana.h"
#include "app/reminders.h"
#include "app/session.h"
#include "app/subesec.h"
#include "app/yedekleme.h"
#include "data/fb/error.h"
#include "data/password.h"
#include "data/settingsfile.h"
#include "reporting/dmodulrapor.h"
#include "tests/support/testdatabase.h"
#include "ui/msg.h"
#include "ui/ribbon.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QtTest>

using namespace kres;

namespace {

// Does nothing while YUVA_SCREENSHOT_DIR is unset or empty, so normal runs write no pictures. The
// folder has to exist already, as nothing here creates it.
void screenshot(const QPixmap &p, const QString &name) {
  const QString dir = qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
  if (!dir.isEmpty())
    p.save(QDir(dir).filePath(name));
}

// One complete program per test: its own database, a program folder with a settings file, the data
// module and the main window. Members are destroyed in reverse order, so the database and the
// folder outlive the module and the window that work on them.
struct Fixture {
  TestDatabase db;
  QTemporaryDir programDir;
  std::unique_ptr<TdModulKres> dm;
  std::unique_ptr<TFrmKresAna> w;
  int backups = 0;

  // Each entry of rights is a column of KULLANICILAR and its value. For {{"TAMYETKI", 1}} the
  // column list ends in "SUBENO, TAMYETKI" and the value list in "'1', :TAMYETKI", with 1 bound
  // under that name. Without rights the user row holds just name, password and branch.
  explicit Fixture(const QVariantMap &rights = {}) {
    // The session is shared by the whole process, so it is emptied first; otherwise a test would
    // start with the user, term and folders of the one before.
    session() = Session{};
    // From here on messages are scripted and can be read back through ui::msg::shown(); the
    // destructor ends this again.
    ui::msg::script();
    QDir(programDir.path()).mkdir("Ayarlar");
    // Has to be written before the window is made: the window is handed only the program folder
    // and gets to the database through the settings in it.
    QVERIFY(writeDatabaseLocation(settingsFilePath(programDir.path()), db.location()));
    db.execute("insert into KURUM (SUBENO, SUBE, SIRKETADI) values ('1', 'Merkez', 'Kavak')");
    db.execute("insert into DONEM (DONEMADI, SUBENO, VARSAYILAN) values ('2024-2025', '1', 0)");
    db.execute("insert into DONEM (DONEMADI, SUBENO, VARSAYILAN) values ('2025-2026', '1', 1)");
    // This term is also marked VARSAYILAN but belongs to branch 2, so a term list or default that
    // ignored the branch would show up in the tests.
    db.execute("insert into DONEM (DONEMADI, SUBENO, VARSAYILAN) values ('Başka', '2', 1)");
    QString cols = "ADI, SIFRESI, SUBENO", vals = ":adi, :sifre, '1'";
    // The column holds a verifier made from the password, not the password itself; login() types
    // the plain "x".
    QVariantMap p{{"adi", "ayşe"}, {"sifre", makeVerifier("x")}};
    for (auto it = rights.cbegin(); it != rights.cend(); ++it) {
      cols += ", " + it.key();
      vals += ", :" + it.key();
      p.insert(it.key(), it.value());
    }
    db.execute("insert into KULLANICILAR (" + cols + ") values (" + vals + ")", p);
    dm = std::make_unique<TdModulKres>();
    w = std::make_unique<TFrmKresAna>(*dm, programDir.path());
    // Answers the choice of a branch in code: branch 1 is applied and true is returned, so a login
    // never waits for input.
    w->loginController().hooks.selectBranch = [this] {
      applyBranchChoice(*dm, "1");
      return true;
    };
    // Leaving the program would open the backup screen; here it is only counted.
    w->openBackupScreen = [this] { ++backups; };
    // A presenter that does nothing keeps reminder windows from opening during a login and holding
    // up the test.
    setReminderPresenter(
        [](ReminderKind, const ReminderLayout &, fb::AbstractDataset &, QWidget *) {});
  }
  // The window goes before the module because it was built on a reference to it. The presenter and
  // the message script are global, so they are put back for the next test.
  ~Fixture() {
    w.reset();
    dm.reset();
    setReminderPresenter({});
    ui::msg::endScript();
  }
  // Calls the button's handler directly, so it works on a window that was never shown. Any result
  // other than LoggedIn counts as false.
  bool login() {
    w->userNameBox()->setText("ayşe");
    w->passwordBox()->setText("x");
    return w->btnTamamClick() == LoginResult::LoggedIn;
  }
  // Asks the ribbon about each command of the table, so the result can be compared directly with
  // the set from visibleCommands().
  QSet<QString> visible() const {
    QSet<QString> s;
    for (const Command &c : commandTable())
      if (w->ribbon()->isCommandVisible(c.id))
        s.insert(c.id);
    return s;
  }
};

} // namespace

class TestMainWindow : public QObject {
  Q_OBJECT
private slots:
  void loginPanelBeforeLogin() {
    Fixture f;
    f.w->show();
    QVERIFY(!f.w->ribbon()->isVisible());
    QVERIFY(f.w->loginPanel()->isVisible());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Kreş Takip Programı"));
    QCOMPARE(session().databaseLocation, f.db.location());
    QCOMPARE(session().templateFolder, QStringLiteral("taslak"));
    QCOMPARE(session().startupFolder, QDir::currentPath());
    QVERIFY(f.w->userPanel()->text().isEmpty());
    screenshot(f.w->grab(), "giris.png");
    // Enter in the user box moves on; Up comes back; Enter in the password box logs in.
    f.w->activateWindow();
    f.w->userNameBox()->setFocus();
    f.w->userNameBox()->setText("ayşe");
    QTest::keyClick(f.w->userNameBox(), Qt::Key_Return);
    QCOMPARE(f.w->focusWidget(), f.w->passwordBox());
    QTest::keyClick(f.w->passwordBox(), Qt::Key_Up);
    QCOMPARE(f.w->focusWidget(), f.w->userNameBox());
    f.w->passwordBox()->setFocus();
    QTest::keyClicks(f.w->passwordBox(), "x");
    QTest::keyClick(f.w->passwordBox(), Qt::Key_Down);
    QVERIFY(f.w->ribbon()->isVisible());
    QVERIFY(!f.w->loginPanel()->isVisible());
  }

  // The index statistics are refreshed in the background on the first
  // full-rights login of the day, not by other users.
  void firstFullRightsLoginOfTheDayRefreshesStatistics() {
    // Reads the stored statistics value of one index on a new query each time; a null would read
    // as 0.0.
    const auto statistics = [](Fixture &f) {
      return f.db
          .scalar("select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = 'IX_DONEM_SUBENO'")
          .toDouble();
    };
    {
      Fixture f;
      QVERIFY(f.login());
      f.w.reset(); // waits for a refresh that might have been started
      QCOMPARE(statistics(f), 0.0);
    }
    Fixture f({{"TAMYETKI", 1}});
    QCOMPARE(statistics(f), 0.0); // as made on the empty table
    QVERIFY(f.login());
    // Polled, since the refresh may finish after login() has returned.
    QTRY_VERIFY(statistics(f) > 0);
  }

  void noRightsSeesOnlyTheOpenCommands() {
    Fixture f;
    f.w->show();
    QVERIFY(f.login());
    // The expected set comes from a check that refuses every right, which leaves the commands that
    // need none.
    QCOMPARE(f.visible(), visibleCommands([](const QString &) { return false; }));
    QVERIFY(!f.w->ribbon()->isCommandVisible("genel:Sabitler"));
    QVERIFY(f.w->ribbon()->isTabVisible("Yardım"));
    QCOMPARE(f.w->branchPanel()->text(), QStringLiteral("Aktif Şube : 1"));
    QCOMPARE(f.w->userPanel()->text(), QStringLiteral("Aktif Kullanıcı : ayşe"));
    QCOMPARE(f.w->termPanel()->text(), QStringLiteral("Aktif Dönem : 2025-2026"));
  }

  void fullRightsRibbonAndMenu() {
    Fixture f({{"TAMYETKI", 1},
               {"KASAGOREBILIR", 1},
               {"SOZLESMERAPORGOREBILIR", 1},
               {"KASARAPORGOREBILIR", 1},
               {"PERSONELGOREBILIR", 1},
               {"ETKINLIKGOREBILIR", 1},
               {"ONKAYITALABILIR", 1},
               {"DEMIRBASGOREBILIR", 1}});
    f.w->resize(1280, 760);
    f.w->show();
    QVERIFY(f.login());
    // The user row grants every right asked for here except RANDEVUGOREBILIR. Although TAMYETKI is
    // set, the commands behind that one right are still expected to stay hidden.
    QCOMPARE(f.visible(),
             visibleCommands([](const QString &r) { return r != "RANDEVUGOREBILIR"; }));
    QTest::qWait(100);
    // A ribbon menu opened, drawn over the window for the screenshot.
    QToolButton *b = f.w->ribbon()->button("raporlar:Tüm Raporlar");
    QVERIFY(b && b->menu());
    QMenu *menu = b->menu();
    // Kept in window coordinates for the painter, while popup() needs the same point in global
    // ones. The menu is a window of its own, so grabbing the main window does not include it and
    // it is painted in afterwards.
    const QPoint at = b->mapTo(f.w.get(), QPoint(0, b->height()));
    menu->popup(b->mapToGlobal(QPoint(0, b->height())));
    QTRY_VERIFY(menu->isVisible());
    QPixmap shot = f.w->grab();
    QPainter p(&shot);
    p.drawPixmap(at, menu->grab());
    p.end();
    screenshot(shot, "anaekran_menu.png");
    menu->hide();
  }

  void termSwitch() {
    Fixture f;
    f.w->show();
    QVERIFY(f.login());
    QComboBox *c = f.w->termSwitch();
    // Only the branch's terms, standing on the active one.
    QCOMPARE(c->count(), 2);
    QCOMPARE(c->currentText(), QStringLiteral("2025-2026"));
    // Templates print the term the switch shows.
    QCOMPARE(reports::termText(), QStringLiteral("2025-2026"));
    // The ID is given by the database, so it is looked up by name; the switch carries the same ID
    // as item data.
    const int older = f.db.scalar("select ID from DONEM where DONEMADI = '2024-2025'").toInt();
    c->setCurrentIndex(c->findData(older));
    QCOMPARE(session().term, older);
    QCOMPARE(f.dm->tblDonem->value("ID").toInt(), older);
    QCOMPARE(f.w->termPanel()->text(), QStringLiteral("Aktif Dönem : 2024-2025"));
    QCOMPARE(reports::termText(), QStringLiteral("2024-2025"));
  }

  void designCommandsGoThroughTheReportModule() {
    Fixture f;
    QVERIFY(f.login());
    // An empty folder guarantees that the template is missing, which is the case under test.
    QTemporaryDir templates;
    session().templateFolder = templates.path();
    const Command *design = nullptr;
    for (const Command &c : commandTable())
      if (c.action == CommandAction::DesignTemplate && c.target == "kasa.fr3")
        design = &c;
    QVERIFY(design);
    f.w->runCommand(design->id);
    // The template that is not there is named; the window stays usable.
    QCOMPARE(ui::msg::shown().last().text,
             reports::missingTemplateText(QDir(templates.path()).filePath("kasa.fr3")));
    QCOMPARE(ui::msg::shown().last().caption, QStringLiteral("Uyarı"));
    // The pre-registration group reports tell it the same way.
    f.w->runCommand("raporlar:Tüm Raporlar › Ön Kayıt Grup Raporu - 1");
    QCOMPARE(
        ui::msg::shown().last().text,
        reports::missingTemplateText(QDir(templates.path()).filePath("onkayit_grupraporu.fr3")));
  }

  void commandsOpenScreens() {
    Fixture f;
    f.w->show();
    QVERIFY(f.login());
    // A screen that is not built yet says so.
    f.w->runCommand("diger:Diğer İşlemler › Kitaplar");
    // This has to run before TfrmKitaplar is registered further down, because the same command
    // then reaches a real factory.
    QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Bu ekran henüz hazır değil."));

    // A modal screen gets the session values and the command's own arguments.
    QVariantMap got;
    registerScreen("TfrmGenelTanimlar", {[&](QWidget *parent, const QVariantMap &a) -> QWidget * {
                     got = a;
                     auto *d = new QDialog(parent);
                     // Fires once the dialog's event loop runs and closes it; without it the modal
                     // screen would keep runCommand() from returning.
                     QTimer::singleShot(0, d, &QDialog::reject);
                     return d;
                   }});
    f.w->runCommand("genel:Sabitler › Güzergah Tanımları");
    // "turu" comes from the command itself; branch and both term values are filled in from the
    // session.
    QCOMPARE(got.value("turu").toString(), QStringLiteral("Güzergah"));
    QCOMPARE(got.value("sube").toString(), QStringLiteral("1"));
    QCOMPARE(got.value("donem").toInt(), session().term);
    QCOMPARE(got.value("secilidonem").toInt(), session().term);

    // The student card: one window for the whole run, listed again on every use.
    int made = 0, activated = 0;
    // The first function makes the window, the second runs on every use, the first one included:
    // two commands give made = 1 and activated = 2.
    registerScreen("TfrmOgrenci", {[&](QWidget *parent, const QVariantMap &) -> QWidget * {
                                     ++made;
                                     return new QWidget(parent);
                                   },
                                   [&](QWidget *, const QVariantMap &) { ++activated; }});
    f.w->runCommand("ogrenci:Öğrenci İşlemleri");
    f.w->runCommand("ogrenci:Öğrenci İşlemleri");
    QCOMPARE(made, 1);
    QCOMPARE(activated, 2);
    QVERIFY(f.w->openScreen("TfrmOgrenci")->isVisible());

    // A screen that raises a database error leaves the window usable.
    registerScreen("TfrmKitaplar", {[](QWidget *, const QVariantMap &) -> QWidget * {
                     throw fb::Error("kilitli kayıt");
                     return nullptr;
                   }});
    f.w->runCommand("diger:Diğer İşlemler › Kitaplar");
    QVERIFY(ui::msg::shown().last().text.contains("kilitli kayıt"));
    QVERIFY(f.w->isVisible());
  }

  void birthdayCommandWithNobody() {
    Fixture f;
    QVERIFY(f.login());
    // The fixture adds no students, so there is nothing to list and a message appears instead.
    f.w->runCommand("raporlar:Tüm Raporlar › 7 Gün İçinde Doğum Günü Olanlar");
    const auto last = ui::msg::shown().last();
    QCOMPARE(last.text, QStringLiteral("7 Gün İçinde Doğum Günü Olan Öğrenci Yok!"));
    QCOMPARE(last.caption, QStringLiteral("Bilgi"));
  }

  void doubleClickOnUserPanelReturnsToLogin() {
    Fixture f;
    f.w->show();
    QVERIFY(f.login());
    QTest::mouseDClick(f.w->userPanel(), Qt::LeftButton);
    QVERIFY(f.w->loginPanel()->isVisible());
    QVERIFY(!f.w->ribbon()->isVisible());
    QCOMPARE(f.w->focusWidget(), f.w->userNameBox());
    // The session stays until the next login, which runs again on a new connection.
    QCOMPARE(session().userName, QStringLiteral("ayşe"));
    QVERIFY(f.login());
    QVERIFY(f.w->ribbon()->isVisible());
  }

  void closingAsksThenBacksUp() {
    Fixture f;
    f.w->show();
    // The scripted answer to the exit question is no: the close is refused and no backup starts.
    // The second script answers yes, this time by way of the command.
    ui::msg::script({false});
    f.w->close();
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.backups, 0);
    QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Programdan Çıkmak İstiyor musunuz?"));
    QCOMPARE(ui::msg::shown().last().caption, QStringLiteral("Onay"));
    ui::msg::script({true});
    f.w->runCommand("genel:Programı Kapat");
    QCOMPARE(f.backups, 1);
    QVERIFY(f.w->isEnding());
    // Polled, because the window may disappear only after runCommand() has returned.
    QTRY_VERIFY(!f.w->isVisible());
  }

  void backupScreenShot() {
    Fixture f;
    QVERIFY(f.login());
    TfrmYedekleme y(*f.dm, session().databaseLocation, QString(), f.programDir.path());
    y.show();
    screenshot(y.grab(), "yedekleme.png");
    QVERIFY(QDir(y.folder()).exists());
  }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
