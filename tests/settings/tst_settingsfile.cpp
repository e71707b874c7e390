/*
 * Checks how the database location is read and written and how the installation settings are read,
 * mostly by comparing raw bytes on disk with expected ones. A test lays a file down with put(),
 * calls the function under test, then looks at the result through get() or the matching reader.
 * Table-driven tests take their rows from the slot of the same name ending in _data. All share one
 * temporary folder, where init() removes only baglanti.ini, so anything else a test leaves there
 * is still present for the next one.
 */
#include "data/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kres;

// The settings files are read and written as bytes: baglanti.ini in
// Windows-1254, kurulum.ini in UTF-8.
class TestSettingsFile : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString path() const { return m_dir.filePath(QStringLiteral("baglanti.ini")); }

  // Replaces the whole file; the parent folder must exist. A failed check is recorded but returns
  // from put() only, so the calling test goes on.
  void put(const QByteArray &bytes, const QString &p = {}) {
    QFile f(p.isEmpty() ? path() : p);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This counts bytes accepted into the buffer; they reach the disk when f is destroyed on
    // return, before the caller reads the file.
    QCOMPARE(f.write(bytes), bytes.size());
  }
  QByteArray get(const QString &p = {}) {
    QFile f(p.isEmpty() ? path() : p);
    // The marker keeps a missing file apart from an empty one and shows up in the failure text of
    // QCOMPARE.
    if (!f.open(QIODevice::ReadOnly))
      return "<missing>";
    return f.readAll();
  }

private slots:
  // Qt Test runs this before each test function and each data row. The "no file" row and
  // writeNewFile() depend on it; the result is ignored because the file may not exist.
  void init() { QFile::remove(path()); }

  void paths() {
    QCOMPARE(settingsFilePath(QStringLiteral("/opt/yuva")),
             QStringLiteral("/opt/yuva/Ayarlar/baglanti.ini"));
    // Here the argument is already the Ayarlar folder, so only the file name is added.
    QCOMPARE(settingsFileBesideTool(QStringLiteral("/opt/yuva/Ayarlar")),
             QStringLiteral("/opt/yuva/Ayarlar/baglanti.ini"));
    // The trailing slash must not lead to a double one.
    QCOMPARE(installationFilePath(QStringLiteral("/opt/yuva/")),
             QStringLiteral("/opt/yuva/Ayarlar/kurulum.ini"));
  }

  // A null location means nothing was found; QCOMPARE treats a null and an empty QString as equal.
  // When adding rows, follow \xFD with a character that is not a hex digit, since the escape would
  // swallow it.
  void readLocation_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("location");
    // \xFD is the dotless ı of "Veri Tabanı Yol".
    QTest::newRow("plain") << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=data\\kres.FDB\r\n")
                           << QStringLiteral("data\\kres.FDB");
    QTest::newRow("server location unchanged")
        << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=192.168.0.1:C:\\Kres\\data\\KRES.FDB\r\n")
        << QStringLiteral("192.168.0.1:C:\\Kres\\data\\KRES.FDB");
    // The bytes DE, FE, D0, F0, DD and FD are those where Windows-1254 differs from Latin-1, so
    // decoding as Latin-1 would fail here. The row also covers plain LF lines.
    QTest::newRow("Turkish letters in the value")
        << QByteArray("[DB_YOL]\nVeri Taban\xFD Yol=/veri/\xDE\xFE\xD0\xF0\xDD\xFD\xFC\xD6.fdb\n")
        << QStringLiteral("/veri/ŞşĞğİıüÖ.fdb");
    QTest::newRow("blanks, letter case, no final line break")
        << QByteArray("  [ db_yol ]  \r\n  VERI Taban\xFD YOL  =  srv:/k.fdb  ")
        << QStringLiteral("srv:/k.fdb");
    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("no section") << QByteArray("[BASKA]\r\nVeri Taban\xFD Yol=x\r\n") << QString();
    QTest::newRow("no key") << QByteArray("[DB_YOL]\r\nYol=x\r\n") << QString();
    QTest::newRow("key spelled with a dotted i is another key")
        << QByteArray("[DB_YOL]\r\nVeri Tabani Yol=x\r\n") << QString();
    // The search ends at the next section header: DB_YOL holds only A=1, so the result is empty.
    QTest::newRow("key of the next section does not count")
        << QByteArray("[DB_YOL]\r\nA=1\r\n[DIGER]\r\nVeri Taban\xFD Yol=x\r\n") << QString();
    // Of the five candidates yorum, c, bir, iki and uc, the first two are comments and the last
    // two come too late.
    QTest::newRow("first section and first key win, comments skipped")
        << QByteArray("; Veri Taban\xFD Yol=yorum\r\n[DB_YOL]\r\n;Veri Taban\xFD Yol=c\r\n"
                      "Veri Taban\xFD Yol=bir\r\nVeri Taban\xFD Yol=iki\r\n"
                      "[DB_YOL]\r\nVeri Taban\xFD Yol=uc\r\n")
        << QStringLiteral("bir");
    QTest::newRow("empty value") << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=\r\n") << QString();
  }
  void readLocation() {
    QFETCH(QByteArray, file);
    QFETCH(QString, location);
    // Null means no file at all, which is different from an empty file.
    if (!file.isNull())
      put(file);
    QCOMPARE(readDatabaseLocation(path()), location);
  }

  // What is written must be what Windows itself would write: CRLF lines, the
  // key in Windows-1254.
  void writeNewFile() {
    QString error;
    QVERIFY(writeDatabaseLocation(path(), QStringLiteral("sunucu:/veri/kreş.fdb"), &error));
    QVERIFY(error.isEmpty());
    // The ş takes the single byte FE; UTF-8 would need two.
    QCOMPARE(get(), QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=sunucu:/veri/kre\xFE.fdb\r\n"));
  }

  void writeKeepsTheRestOfTheFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Bytes 0x81 and 0x8D have no character in Windows-1254; they must survive.
    const QByteArray other = "; yorum \x81\x8D\xFD\r\n[Genel]\r\n Dil = tr \r\n\r\n";
    // Everything up to the equals sign stays, while the blank after it goes with the old value:
    // "yol = eski" becomes "yol =yeniş". The last line must not gain a line break.
    QTest::newRow("key replaced, its spelling kept")
        << other + "[db_yol]\r\nveri taban\xFD yol = eski\r\nSonra=1\r\n\r\n[Son]\r\nx=y"
        << other + "[db_yol]\r\nveri taban\xFD yol =yeni\xFE\r\nSonra=1\r\n\r\n[Son]\r\nx=y";
    // The new key goes after Baska=1 and before the blank line, so the gap between the sections is
    // kept.
    QTest::newRow("key added at the end of its section")
        << other + "[DB_YOL]\r\nBaska=1\r\n\r\n[Son]\r\n"
        << other + "[DB_YOL]\r\nBaska=1\r\nVeri Taban\xFD Yol=yeni\xFE\r\n\r\n[Son]\r\n";
    // The unfinished last line gets its break first, otherwise the header would join "Dil=tr". New
    // lines use the LF already found in the file.
    QTest::newRow("section added after a last line without a break, LF file")
        << QByteArray("[Genel]\nDil=tr")
        << QByteArray("[Genel]\nDil=tr\n[DB_YOL]\nVeri Taban\xFD Yol=yeni\xFE\n");
    // With no line break to copy, CRLF is used.
    QTest::newRow("empty section as last line")
        << QByteArray("[DB_YOL]") << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=yeni\xFE\r\n");
  }
  void writeKeepsTheRestOfTheFile() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    put(before);
    QVERIFY(writeDatabaseLocation(path(), QStringLiteral("yeniş")));
    QCOMPARE(get(), after);
    QCOMPARE(readDatabaseLocation(path()), QStringLiteral("yeniş"));
  }

  void roundTrip_data() {
    QTest::addColumn<QString>("location");
    QTest::newRow("empty") << QString();
    QTest::newRow("relative") << QStringLiteral("data\\kres.FDB");
    QTest::newRow("server") << QStringLiteral("192.168.0.1:/opt/yuva/data/kres.fdb");
    // The euro sign also has a single byte in Windows-1254, so it can be stored.
    QTest::newRow("all Turkish letters") << QStringLiteral("C:\\Kreş Öğrenci\\ÇĞİÖŞÜçğıöşü €.fdb");
    // Only the first equals sign divides key from value, and a semicolon inside a value starts no
    // comment.
    QTest::newRow("equals sign and semicolon") << QStringLiteral("a=b;c");
  }
  void roundTrip() {
    QFETCH(QString, location);
    // Starting from a stored value gives the empty row its meaning: if nothing were written, eski
    // would be read back.
    put("[DB_YOL]\r\nVeri Taban\xFD Yol=eski\r\n");
    QVERIFY(writeDatabaseLocation(path(), location));
    QCOMPARE(readDatabaseLocation(path()), location);
  }

  // A value that would not read back as written is refused and the file is
  // left as it was.
  void writeRefusesWhatCannotBeStored_data() {
    QTest::addColumn<QString>("location");
    // Written as is, this would end the value at "a" and add a section X with the key b.
    QTest::newRow("line break would add a line") << QStringLiteral("a\r\n[X]\r\nb=c");
    QTest::newRow("no Windows-1254 byte") << QStringLiteral("/veri/数据.fdb");
  }
  void writeRefusesWhatCannotBeStored() {
    QFETCH(QString, location);
    const QByteArray before = "[DB_YOL]\r\nVeri Taban\xFD Yol=eski\r\n";
    put(before);
    QString error;
    QVERIFY(!writeDatabaseLocation(path(), location, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(get(), before);
  }

  void writeFailsOnUnwritablePlaces_data() {
    QTest::addColumn<QString>("target");
    // Both fail for root as well, unlike a read-only folder.
    QTest::newRow("path is a folder") << QStringLiteral("klasor.ini");
    QTest::newRow("parent is a file") << QStringLiteral("dosya/baglanti.ini");
  }
  void writeFailsOnUnwritablePlaces() {
    QFETCH(QString, target);
    // Both obstacles are made for each row. They survive init(), which is fine because mkpath()
    // succeeds on an existing folder and put() truncates.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("klasor.ini")));
    put("x", m_dir.filePath(QStringLiteral("dosya")));
    const QString p = m_dir.filePath(target);
    QString error;
    QVERIFY(!writeDatabaseLocation(p, QStringLiteral("x"), &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(p)), qPrintable(error));
    // The failed write must leave the folder and the file in its way untouched.
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("klasor.ini"))).isDir());
    QCOMPARE(get(m_dir.filePath(QStringLiteral("dosya"))), QByteArray("x"));
  }

  void installationSettings() {
    const QString p = m_dir.filePath(QStringLiteral("kurulum.ini"));
    // The file opens with a UTF-8 byte order mark, which must not disturb parsing. The password
    // contains an equals sign, so the line has to be split at the first one.
    put("\xEF\xBB\xBF; kurulum\n[Baglanti]\nKullanici = YUVA\nSifre=gizli=1\n"
        "[Sms]\nAdres=https://sms.example:8443\n[Yardim]\nWebSitesi=https://w.example\n"
        "Facebook=f\nTwitter=t\nDestekTelefonu=0 (212) 555 00 00 – Çağrı\n",
        p);
    // Set while the file exists, to show that its values win over the environment.
    qputenv("ISC_USER", "envuser");
    qputenv("ISC_PASSWORD", "envpass");
    InstallationSettings s = InstallationSettings::read(p);
    QCOMPARE(s.dbUser, QStringLiteral("YUVA"));
    QCOMPARE(s.dbPassword, QStringLiteral("gizli=1"));
    QCOMPARE(s.smsGateway, QStringLiteral("https://sms.example:8443"));
    QCOMPARE(s.webSite, QStringLiteral("https://w.example"));
    QCOMPARE(s.facebook, QStringLiteral("f"));
    QCOMPARE(s.twitter, QStringLiteral("t"));
    QCOMPARE(s.supportPhone, QStringLiteral("0 (212) 555 00 00 – Çağrı"));

    // Without the file the environment speaks, and the user falls back to SYSDBA.
    s = InstallationSettings::read(m_dir.filePath(QStringLiteral("yok.ini")));
    QCOMPARE(s.dbUser, QStringLiteral("envuser"));
    QCOMPARE(s.dbPassword, QStringLiteral("envpass"));
    QVERIFY(s.smsGateway.isEmpty() && s.webSite.isEmpty() && s.supportPhone.isEmpty());
    // The variables belong to the whole process; removing them leaves only the built-in defaults
    // for the last read.
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    s = InstallationSettings::read(m_dir.filePath(QStringLiteral("yok.ini")));
    QCOMPARE(s.dbUser, QStringLiteral("SYSDBA"));
    // Unlike the user, the password has no default.
    QVERIFY(s.dbPassword.isEmpty());
  }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
