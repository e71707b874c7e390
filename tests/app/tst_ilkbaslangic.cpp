// The first start: without baglanti.ini, or with a database file that is not
// there, the program offers to make a new database (the dialog is driven as
// a user would), and the login that follows reaches the term question of an
// empty database.

#include "app/frmkresana.h"
#include "app/ilkbaslangic.h"
#include "app/login.h"
#include "app/session.h"
#include "data/dbcreate.h"
#include "data/dmodulkres.h"
#include "data/fb/query.h"
#include "data/settingsfile.h"
#include "ui/msg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace kres;

namespace {

// Runs `drive` on the first-start dialog once it is shown modally.
void whenShown(const std::function<void(TfrmIlkBaslangic &)> &drive) {
  QTimer::singleShot(0, [drive] {
    auto *d = qobject_cast<TfrmIlkBaslangic *>(QApplication::activeModalWidget());
    if (!d) {
      if (QWidget *w = QApplication::activeModalWidget())
        w->close();
      QFAIL("the first-start dialog did not open");
    }
    drive(*d);
    if (d->isVisible())
      d->reject();
  });
}

QStringList texts() {
  QStringList l;
  for (const auto &s : ui::msg::shown())
    l << s.text;
  return l;
}

} // namespace

class TestIlkBaslangic : public QObject {
  Q_OBJECT
private slots:
  void init() {
    session() = Session{};
    ui::msg::script();
  }
  void cleanup() { ui::msg::endScript(); }

  void locationStates_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("state");
    QTest::newRow("empty") << "" << int(VeritabaniDurumu::AyarYok);
    QTest::newRow("blank") << "  " << int(VeritabaniDurumu::AyarYok);
    QTest::newRow("missing file") << "/yok/boyle/bir/yer/kres.fdb"
                                  << int(VeritabaniDurumu::VeritabaniYok);
    QTest::newRow("server") << "10.0.0.5:/srv/kres.fdb" << int(VeritabaniDurumu::Hazir);
  }
  void locationStates() {
    QFETCH(QString, location);
    QFETCH(int, state);
    QCOMPARE(int(veritabaniDurumu(location)), state);
  }

  // No baglanti.ini: a password typed differently twice is refused; then the
  // database is made at data/kres.fdb, baglanti.ini names it, the user name
  // waits in the login panel, and the login reaches the term question.
  void withoutSettingsFile() {
    QTemporaryDir dir;
    TdModulKres dm;
    TFrmKresAna w(dm, dir.path());
    QVERIFY(session().databaseLocation.isEmpty());
    const QString target = QDir(dir.path()).filePath("data/kres.fdb");
    whenShown([&](TfrmIlkBaslangic &d) {
      QVERIFY(d.neden()->text().contains("henüz belirlenmemiş"));
      if (const QString shots = qEnvironmentVariable("YUVA_SCREENSHOT_DIR"); !shots.isEmpty())
        d.grab().save(QDir(shots).filePath("ilk_baslangic.png"));
      d.kullaniciAdi()->setText("Müdür");
      d.sifre()->setText("Gizli.1");
      d.sifreTekrar()->setText("Gizli.2");
      QVERIFY(!d.Olustur());
      QCOMPARE(texts(), QStringList{"Girilen şifreler aynı değil."});
      QVERIFY(!QFileInfo::exists(target));
      d.sifreTekrar()->setText("Gizli.1");
      QVERIFY(d.Olustur());
    });
    QVERIFY(w.checkFirstStart());
    QCOMPARE(session().databaseLocation, target);
    QCOMPARE(readDatabaseLocation(settingsFilePath(dir.path())), target);
    QCOMPARE(w.userNameBox()->text(), "Müdür");
    QVERIFY(w.passwordBox()->text().isEmpty());
    {
      fb::Connection c;
      c.open(target);
      fb::Transaction t(c);
      const QString stored =
          fb::Query::scalar(t, "select SIFRESI from KULLANICILAR where ADI = 'Müdür'").toString();
      QVERIFY(!stored.isEmpty());
      QVERIFY(!stored.contains("Gizli.1"));
      QCOMPARE(fb::Query::scalar(t, "select count(*) from DONEM").toInt(), 0);
    }

    // The empty database's first login: the term question.
    ui::msg::clearShown();
    LoginController login(dm);
    login.location = target;
    int termsScreen = 0;
    login.hooks.openTermsScreen = [&] { ++termsScreen; };
    QCOMPARE(login.login("Müdür", "Gizli.1"), LoginResult::NoTerm);
    QCOMPARE(termsScreen, 1);
    QCOMPARE(texts(), QStringList{"Dönem Oluşturulmamış Öncelikle Dönem Oluşturmalısınız!"});
    dm.closeConnection();
  }

  // baglanti.ini names a file that is not there: the dialog says which;
  // "Vazgeç" leaves the login panel and the settings as they were.
  void missingDatabase() {
    QTemporaryDir dir;
    QDir().mkpath(QDir(dir.path()).filePath("Ayarlar"));
    const QString missing = QDir(dir.path()).filePath("eski/kres.fdb");
    QVERIFY(writeDatabaseLocation(settingsFilePath(dir.path()), missing));
    TdModulKres dm;
    TFrmKresAna w(dm, dir.path());
    bool shown = false;
    whenShown([&](TfrmIlkBaslangic &d) {
      shown = true;
      QVERIFY(d.neden()->text().contains(QDir::toNativeSeparators(missing)));
    });
    QVERIFY(!w.checkFirstStart());
    QVERIFY(shown);
    QCOMPARE(readDatabaseLocation(settingsFilePath(dir.path())), missing);
    QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("data/kres.fdb")));
  }

  // A database already at the default place is only pointed at.
  void existingDefaultDatabase() {
    QTemporaryDir dir;
    QDir().mkpath(QDir(dir.path()).filePath("Ayarlar"));
    QDir().mkpath(QDir(dir.path()).filePath("data"));
    const QString target = QDir(dir.path()).filePath("data/kres.fdb");
    CreateOptions o;
    o.location = target;
    o.adminPassword = "Gizli.3";
    createDatabase(o);
    TdModulKres dm;
    TFrmKresAna w(dm, dir.path());
    whenShown([&](TfrmIlkBaslangic &d) {
      QVERIFY(!d.sifre()->isVisibleTo(&d));
      QVERIFY(d.Olustur());
    });
    QVERIFY(w.checkFirstStart());
    QCOMPARE(readDatabaseLocation(settingsFilePath(dir.path())), target);
    QVERIFY(texts().isEmpty());
    // A usable location: no question at the next start.
    QVERIFY(w.checkFirstStart());
  }

  // The package's program folder: each user's own, with the shipped
  // templates and the administrator's settings copied in once.
  void userProgramFolder() {
    QTemporaryDir install, home;
    QDir(install.path()).mkpath("Ayarlar");
    QDir(install.path()).mkpath("taslak");
    auto write = [](const QString &path, const QByteArray &bytes) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    write(install.filePath("taslak/sozlesme.fr3"), "<report/>");
    QCOMPARE(programFolder(install.path()), install.path());
    write(install.filePath("Ayarlar/paket"), "");
    QVERIFY(
        writeDatabaseLocation(install.filePath("Ayarlar/baglanti.ini"), "sunucu:/srv/kres.fdb"));
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString mine = programFolder(install.path());
    QCOMPARE(mine, QDir(home.path()).filePath("yuva"));
    QVERIFY(prepareProgramFolder(install.path(), mine));
    for (const char *sub : {"Ayarlar", "taslak", "data", "dosya", "Datayedek"})
      QVERIFY(QDir(mine).exists(sub));
    QCOMPARE(readDatabaseLocation(settingsFilePath(mine)), "sunucu:/srv/kres.fdb");
    QCOMPARE(QFileInfo(mine).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    // A template the user changed stays.
    write(QDir(mine).filePath("taslak/sozlesme.fr3"), "<report changed='1'/>");
    QVERIFY(prepareProgramFolder(install.path(), mine));
    QFile t(QDir(mine).filePath("taslak/sozlesme.fr3"));
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), QByteArray("<report changed='1'/>"));
    qputenv("YUVA_HOME", QDir(home.path()).filePath("ortak").toUtf8());
    QCOMPARE(programFolder(install.path()), QDir(home.path()).filePath("ortak"));
    qunsetenv("YUVA_HOME");
    qunsetenv("XDG_DATA_HOME");
  }
};

QTEST_MAIN(TestIlkBaslangic)
#include "tst_ilkbaslangic.moc"
