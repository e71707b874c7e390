// The backup screen on a real database: the dated file it writes restores
// with gbak into a database holding the same rows, and a folder that cannot
// be written is reported without harm to the data.

#include "app/session.h"
#include "app/yedekleme.h"
#include "tests/support/testdatabase.h"
#include "ui/msg.h"

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

using namespace kres;

namespace {

const QStringList kTables{"KURUM", "DONEM", "OGRENCI", "KULLANICILAR", "PARAMETRELER"};

struct Fixture {
  TestDatabase db;
  TdModulKres dm;
  QTemporaryDir programDir;

  Fixture() {
    session() = Session{};
    session().databaseLocation = db.location();
    ui::msg::script();
    db.execute("insert into KURUM (SUBENO, SUBE) values ('1', 'Merkez')");
    db.execute("insert into DONEM (DONEMADI, SUBENO) values ('2025-2026', '1')");
    db.execute("insert into DONEM (DONEMADI, SUBENO) values ('2026-2027', '1')");
    for (const char *name : {"Ela", "Çağrı", "Şule"})
      db.execute("insert into OGRENCI (ADI, SOYADI, SUBENO) values (:a, 'Öztürk', '1')",
                 {{"a", QString::fromUtf8(name)}});
    db.execute("insert into KULLANICILAR (ADI, TAMYETKI) values ('ayşe', 1)");
    QVERIFY(dm.Baglan(db.location(), {}, {}));
  }
  ~Fixture() { ui::msg::endScript(); }

  QMap<QString, int> counts(fb::Connection &c) {
    QMap<QString, int> m;
    fb::Transaction t(c);
    for (const QString &table : kTables)
      m.insert(table, fb::Query::scalar(t, "select count(*) from " + table).toInt());
    return m;
  }
  // The password the program's connection was opened with (none on the
  // embedded engine; the environment's on the test server).
  static QString password() { return qEnvironmentVariable("ISC_PASSWORD"); }
};

// The permission bits of a file or folder (0600 ...).
int modeOf(const QString &path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestBackup : public QObject {
  Q_OBJECT
private slots:
  void backupRestoresWithTheSameRows() {
    const QString gbak = QStandardPaths::findExecutable("gbak");
    if (gbak.isEmpty())
      QSKIP("gbak is not installed");
    Fixture f;
    const QMap<QString, int> before = f.counts(f.db.connection());
    QCOMPARE(before.value("OGRENCI"), 3);
    auto statistics = [&f] {
      return f.db
          .scalar("select max(RDB$STATISTICS) from RDB$INDICES where RDB$RELATION_NAME = 'OGRENCI'")
          .toDouble();
    };
    QCOMPARE(statistics(), 0.0); // as made on the empty table

    TfrmYedekleme y(f.dm, f.db.location(), Fixture::password(), f.programDir.path());
    const QString folder = backupFolder(f.programDir.path(), QDate::currentDate());
    QCOMPARE(y.folder(), folder);
    QVERIFY(QDir(folder).exists());
    QVERIFY(folder.endsWith("/" + monthFolderName(QDate::currentDate().month())));

    QVERIFY(y.Yedekle());
    QCOMPARE(y.result(), int(QDialog::Accepted));
    QVERIFY(!f.dm.db.isOpen());
    QCOMPARE(ui::msg::shown().last().text, QStringLiteral("Yedekleme Tamamlandı"));
    QCOMPARE(ui::msg::shown().last().caption, QStringLiteral("Bilgi"));
    QVERIFY(y.reportedLines().size() > 5);
    QVERIFY(y.statusLine()->text().isEmpty());
    QCOMPARE(y.progressBar()->value(), 0);

    const QStringList files = QDir(folder).entryList({"*.fbk"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(R"(^\d{6}\.\d\d\.\d\d\.\d{4}_y_\.fbk$)").match(files[0]).hasMatch(),
             qPrintable(files[0]));
    QCOMPARE(QDir(folder).filePath(files[0]), y.lastBackupFile());
    // Every family's data and the password verifiers: the file is its
    // owner's alone, and so is each folder level this program made for it
    // (a server writes as its own user and keeps its own rights).
    QCOMPARE(modeOf(y.lastBackupFile()), 0600);
    if (!f.db.onServer())
      for (QString d = folder; d != f.programDir.path(); d = QFileInfo(d).path())
        QCOMPARE(modeOf(d), 0700);

    // The index figures are not refreshed on the way out (that is done after
    // the first full-rights login of a day, in the background).
    QCOMPARE(statistics(), 0.0);

    const QString restoredFile = f.programDir.filePath("geri.fdb");
    const QString restored = f.db.onServer()
                                 ? qEnvironmentVariable("YUVA_TEST_SERVER") + ':' + restoredFile
                                 : restoredFile;
    QProcess p;
    p.start(gbak, {"-c", y.lastBackupFile(), restored});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    fb::Connection c;
    c.open(restored);
    QCOMPARE(f.counts(c), before);
    fb::Transaction t(c);
    QCOMPARE(fb::Query::scalar(t, "select list(ADI, ',') from (select ADI from OGRENCI order "
                                  "by ID)")
                 .toString(),
             QStringLiteral("Ela,Çağrı,Şule"));
  }

  void folderThatCannotBeWritten() {
    Fixture f;
    const QMap<QString, int> before = f.counts(f.db.connection());
    // A file stands where the month folder should be.
    const QString folder = backupFolder(f.programDir.path(), QDate::currentDate());
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TfrmYedekleme y(f.dm, f.db.location(), Fixture::password(), f.programDir.path());
    y.show();
    QVERIFY(!y.Yedekle());
    // The server's own message; the screen stays open for "İptal".
    QCOMPARE(ui::msg::shown().size(), 1);
    QVERIFY(!ui::msg::shown()[0].text.isEmpty());
    QVERIFY(!ui::msg::shown()[0].text.contains("Yedekleme Tamamlandı"));
    QVERIFY(y.isVisible());
    QVERIFY(QFileInfo(folder).isFile());

    // Nothing of the data is lost.
    fb::Connection c;
    c.open(f.db.location());
    QCOMPARE(f.counts(c), before);
  }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
