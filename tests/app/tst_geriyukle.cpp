// Restore of a backup: a backup the program made comes back as a new
// database beside the current one with the same rows in every table, the
// program moves to it only on confirmation, and a damaged file, another
// program's backup or a second attachment are refused with the current
// database untouched.

#include "app/geriyukle.h"
#include "app/session.h"
#include "app/yedekleme.h"
#include "data/dbcreate.h"
#include "data/dmodulkres.h"
#include "data/fb/backupservice.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/money.h"
#include "data/settingsfile.h"
#include "tests/support/testdatabase.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <unistd.h>

using namespace kres;

namespace {

QString password() {
  return qEnvironmentVariable("ISC_PASSWORD");
}

struct Fixture {
  TestDatabase db;
  TdModulKres dm;
  QTemporaryDir programDir;
  QString folder;

  Fixture() {
    session() = Session{};
    ui::msg::script();
    db.execute("insert into KURUM (SUBENO, SUBE) values ('1', 'Merkez')");
    db.execute("insert into DONEM (DONEMADI, SUBENO) values ('2025-2026', '1')");
    for (const char *name : {"Ela", "Çağrı", "Şule"})
      db.execute("insert into OGRENCI (ADI, SOYADI, SUBENO) values (:a, 'Öztürk', '1')",
                 {{"a", QString::fromUtf8(name)}});
    db.execute("insert into KASA (ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI, SUBENO)"
               " values (1, 250.75, '2026-01-05', '1')");
    folder = QDir(programDir.path()).filePath("Datayedek/2026/Ocak");
    QDir().mkpath(folder);
    if (!dm.Baglan(db.location(), {}, {}))
      qFatal("no connection");
  }
  ~Fixture() { ui::msg::endScript(); }

  // A backup of the test database made by the program's backup service.
  QString backup(const QString &name) {
    const QString file = QDir(folder).filePath(name);
    fb::BackupService(db.location(), {}, password()).backup(file, {});
    return file;
  }
  // The program's connection is to be the database's only attachment: the
  // test's own one goes once the rows are in.
  void onlyTheProgram() { db.connection().close(); }
  int students() {
    fb::Transaction t(dm.db);
    return fb::Query::scalar(t, "select count(*) from OGRENCI").toInt();
  }
  QStringList messages() {
    QStringList l;
    for (const auto &s : ui::msg::shown())
      l << s.text;
    return l;
  }
};

bool exists(const QString &location) {
  if (isLocalLocation(location))
    return QFileInfo::exists(location);
  try {
    fb::Connection c;
    c.open(location, {}, password());
    return true;
  } catch (const fb::Error &) {
    return false;
  }
}

} // namespace

class TestGeriYukle : public QObject {
  Q_OBJECT
private slots:
  void restoreLocations_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("restored");
    QTest::newRow("local") << "/srv/yuva/data/kres.fdb"
                           << "/srv/yuva/data/kres_20261214_143005.fdb";
    QTest::newRow("server") << "10.0.0.5:/srv/kres.fdb"
                            << "10.0.0.5:/srv/kres_20261214_143005.fdb";
    QTest::newRow("server with port") << "sunucu/3051:D:\\Veri\\KRES.FDB"
                                      << "sunucu/3051:D:\\Veri\\KRES_20261214_143005.FDB";
    QTest::newRow("no extension") << "kres"
                                  << "kres_20261214_143005.fdb";
  }
  void restoreLocations() {
    QFETCH(QString, location);
    QFETCH(QString, restored);
    QCOMPARE(geriYuklemeYeri(location, QDateTime(QDate(2026, 12, 14), QTime(14, 30, 5))), restored);
  }

  void backupsNewestFirst() {
    QTemporaryDir dir;
    const QString a = dir.filePath("Datayedek/2025/Aralik/100000.01.12.2025_y_.fbk");
    const QString b = dir.filePath("Datayedek/2026/Ocak/090000.02.01.2026_y_.fbk");
    for (const QString &f : {a, b}) {
      QDir().mkpath(QFileInfo(f).path());
      QFile file(f);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(f == a ? 10 : 2048, 'x'));
    }
    QFile(dir.filePath("Datayedek/not.txt")).open(QIODevice::WriteOnly);
    QFile fa(a);
    QVERIFY(fa.open(QIODevice::ReadWrite));
    fa.setFileTime(QDateTime(QDate(2025, 12, 1), QTime(10, 0)), QFileDevice::FileModificationTime);
    const auto list = yedekDosyalari(dir.path());
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).path, b);
    QCOMPARE(list.at(0).size, 2048);
    QCOMPARE(list.at(1).path, a);
  }

  // The program's own backup, restored: the screen lists it, the new
  // database holds the same rows in every table, the current one is
  // unchanged, and "Bu Veritabanına Geç" points baglanti.ini at the new file
  // and restarts.
  void restoreOfOwnBackup() {
    Fixture f;
    const QString file = f.backup("120000.05.01.2026_y_.fbk");
    f.db.execute("insert into OGRENCI (ADI, SOYADI, SUBENO) values ('Yeni', 'Kayıt', '1')");
    f.onlyTheProgram();
    int restarts = 0;
    TfrmGeriYukle s(f.dm, f.programDir.path(), password(), [&] { ++restarts; });
    QCOMPARE(s.yedekler()->topLevelItemCount(), 1);
    QVERIFY(s.yedekler()->topLevelItem(0)->text(0).endsWith("120000.05.01.2026_y_.fbk"));
    QVERIFY(!s.gecDugmesi()->isEnabled());

    QVERIFY(s.GeriYukle());
    const QString restored = s.geriYuklenen();
    QVERIFY(restored != f.db.location());
    QVERIFY(exists(restored));
    QVERIFY(s.gecDugmesi()->isEnabled());
    QVERIFY(s.sayilar()->topLevelItemCount() > 60);
    QHash<QString, QPair<QString, QString>> counts;
    for (int i = 0; i < s.sayilar()->topLevelItemCount(); ++i) {
      const auto *item = s.sayilar()->topLevelItem(i);
      counts.insert(item->text(0), {item->text(1), item->text(2)});
    }
    QCOMPARE(counts.value("OGRENCI"), qMakePair(QString("3"), QString("4")));
    QCOMPARE(counts.value("KASA"), qMakePair(QString("1"), QString("1")));
    QCOMPARE(counts.value("KURUM"), qMakePair(QString("1"), QString("1")));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (it.key() != "OGRENCI")
        QVERIFY2(it.value().first == it.value().second, qPrintable(it.key()));
    {
      fb::Connection c;
      c.open(restored, {}, password());
      fb::Transaction t(c);
      QCOMPARE(fb::Query::scalar(t, "select count(*) from OGRENCI").toInt(), 3);
      QCOMPARE(fb::Query::scalar(t, "select sum(ISLEMTUTARI) from KASA").value<Money>(),
               Money::fromCents(25075));
    }
    QCOMPARE(f.students(), 4);

    ui::msg::script({true});
    QVERIFY(s.Gec());
    QCOMPARE(restarts, 1);
    QCOMPARE(readDatabaseLocation(settingsFilePath(f.programDir.path())), restored);
    // Taken: it stays when the screen closes.
    s.reject();
    QVERIFY(exists(restored));
    f.dm.closeConnection();
    fb::Connection c;
    c.open(restored, {}, password());
    c.drop();
  }

  // A restore the user does not take is removed when the screen closes; the
  // user saying "Hayır" at the switch changes nothing.
  void untakenRestoreIsRemoved() {
    Fixture f;
    f.backup("120000.05.01.2026_y_.fbk");
    f.onlyTheProgram();
    TfrmGeriYukle s(f.dm, f.programDir.path(), password(), [] { QFAIL("restarted"); });
    QVERIFY(s.GeriYukle());
    const QString restored = s.geriYuklenen();
    ui::msg::script({false});
    QVERIFY(!s.Gec());
    QVERIFY(readDatabaseLocation(settingsFilePath(f.programDir.path())).isEmpty());
    s.reject();
    QVERIFY(!exists(restored));
    QCOMPARE(f.students(), 3);
  }

  // Bad input: each is refused with a message and leaves nothing behind.
  void refusedBackups() {
    Fixture f;
    // A damaged file: a real backup cut short, and bytes that are no backup.
    const QString good = f.backup("good.fbk");
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    QFile cut(QDir(f.folder).filePath("cut.fbk"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 3));
    cut.close();
    QFile junk(QDir(f.folder).filePath("junk.fbk"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(40000, '\x5a'));
    junk.close();
    // Another program's database.
    QString other;
    {
      TestDatabase foreign("CREATE TABLE STOK (ID INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(20));"
                           "COMMIT;");
      foreign.execute("insert into STOK values (1, 'vida')");
      other = QDir(f.folder).filePath("other.fbk");
      fb::BackupService(foreign.location(), {}, password()).backup(other, {});
    }
    const QStringList names{cut.fileName(), junk.fileName(), other};
    for (const QString &file : names) {
      ui::msg::clearShown();
      const QString target = geriYuklemeYeri(f.db.location(), QDateTime::currentDateTime());
      try {
        geriYukle(file, target, {}, password(), &f.dm.db);
        QFAIL(qPrintable("not refused: " + file));
      } catch (const fb::Error &e) {
        QVERIFY2(e.message().contains("Şu anki veritabanı değiştirilmedi."),
                 qPrintable(e.message()));
        if (file == other)
          QVERIFY2(e.message().contains("bu programın veritabanına ait değil"),
                   qPrintable(e.message()));
        else
          QVERIFY2(e.message().startsWith("Yedek geri yüklenemedi."), qPrintable(e.message()));
      }
      QVERIFY2(!exists(target), qPrintable(file));
    }
    QCOMPARE(f.students(), 3);
  }

  // "Yedeği doğrula" on the backup screen (off until ticked): the new backup
  // is restored into a database of its own, counted and deleted again.
  void backupScreenVerifies() {
    Fixture f;
    TfrmYedekleme y(f.dm, f.db.location(), password(), f.programDir.path());
    QVERIFY(!y.verifyBox()->isChecked());
    y.verifyBox()->setChecked(true);
    const QStringList before = QDir(QFileInfo(f.db.filePath()).path()).entryList(QDir::Files);
    QVERIFY(y.Yedekle());
    QVERIFY2(y.statusLine()->text().startsWith("Yedek doğrulandı: "),
             qPrintable(y.statusLine()->text()));
    QVERIFY(QFileInfo::exists(y.lastBackupFile()));
    QCOMPARE(QDir(QFileInfo(f.db.filePath()).path()).entryList(QDir::Files), before);
  }

  // A folder that cannot be written and a second attachment are refused
  // before anything is restored.
  void refusedBeforeRestore() {
    Fixture f;
    f.backup("120000.05.01.2026_y_.fbk");
    f.onlyTheProgram();
    {
      fb::Connection second = f.db.openSecondConnection();
      TfrmGeriYukle s(f.dm, f.programDir.path(), password(), {});
      QVERIFY(!s.GeriYukle());
      QVERIFY(s.geriYuklenen().isEmpty());
      QVERIFY2(f.messages().join("\n").contains("1 başka bağlantı var"),
               qPrintable(f.messages().join("\n")));
    }
    if (f.db.onServer() || ::geteuid() == 0)
      return; // the folder's rights bind this user only on the embedded engine
    const QString dbFolder = QFileInfo(f.db.filePath()).path();
    QFile::setPermissions(dbFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    try {
      geriYukle(QDir(f.folder).filePath("120000.05.01.2026_y_.fbk"),
                geriYuklemeYeri(f.db.location(), QDateTime::currentDateTime()), {}, password(),
                nullptr);
      QFAIL("not refused");
    } catch (const fb::Error &e) {
      QVERIFY2(e.message().startsWith("Veritabanı klasörüne yazılamıyor"), qPrintable(e.message()));
    }
    QFile::setPermissions(dbFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(f.students(), 3);
  }
};

QTEST_MAIN(TestGeriYukle)
#include "tst_geriyukle.moc"
