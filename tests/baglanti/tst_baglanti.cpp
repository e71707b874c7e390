/*
 * Clicks through the window that stores the database location in baglanti.ini, runs its command
 * line as a separate process, and compares what ends up on disk. Before each test a fresh
 * temporary folder is made and two hooks are installed: one records messages in m_shown, the other
 * answers the folder question from m_folderAnswer, so neither waits for a user. The window is
 * opened on that folder and reads the file then, so a test has to write any starting content
 * first.
 */
#include "data/settingsfile.h"
#include "tools/baglanti/frmbaglanti.h"
#include "tools/baglanti/mesaj.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using baglanti::Icon;

namespace {
struct Shown {
  Icon icon;
  QString caption;
  QString text;
};
} // namespace

class TestBaglanti : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir; // the tool's folder (Ayarlar/)
  QList<Shown> m_shown;
  QString m_folderCaption;
  // No value plays the cancelled folder choice. init does not touch this, so a test sets it before
  // it clicks btnSec.
  std::optional<QString> m_folderAnswer;

  QString iniPath() const { return m_dir->filePath(QStringLiteral("baglanti.ini")); }
  QByteArray iniBytes() const {
    QFile f(iniPath());
    // The marker keeps a file that cannot be opened apart from one that is there but empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // The caller owns the window, and it is destroyed at the end of the caller's scope. A window
  // that is not reported as exposed gives only a warning, so the test goes on and its own checks
  // decide.
  std::unique_ptr<TfrmBaglanti> openWindow() {
    auto w = std::make_unique<TfrmBaglanti>(m_dir->path());
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
      qWarning("window not exposed");
    return w;
  }

private slots:
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_shown.clear();
    baglanti::setMesajHook([this](Icon i, const QString &c, const QString &t) {
      m_shown.append({i, c, t});
    });
    baglanti::setKlasorHook([this](const QString &caption) {
      m_folderCaption = caption;
      return m_folderAnswer;
    });
  }
  void cleanup() {
    // Both hooks capture `this`, so they are taken away after each test and not left pointing at
    // the test object.
    baglanti::setMesajHook({});
    baglanti::setKlasorHook({});
  }

  void windowTexts() {
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Veri Tabanı Ayarları"));
    QCOMPARE(w->btnSec()->text(), QStringLiteral("Seç"));
    QCOMPARE(w->btnKlasor()->text(), QStringLiteral("Programın Çalıştığı Klasör"));
    QCOMPARE(w->btnTamam()->text(), QStringLiteral("&Tamam"));
    QCOMPARE(w->btnIptal()->text(), QStringLiteral("İ&ptal"));
    QVERIFY(w->edtIp()->isReadOnly());
    QVERIFY(w->minimumSize() == w->maximumSize()); // fixed size
    QVERIFY(!(w->windowFlags() & Qt::WindowMinMaxButtonsHint));

    QStringList labels;
    for (QLabel *l : w->findChildren<QLabel *>())
      labels << l->text();
    const QStringList expected = {
        QStringLiteral("Veri Tabanı Ayarları :"),
        QStringLiteral("Bu bölümde program veri tabanı yolu tanımlanır."),
        QStringLiteral("Programın varsayılan yolu harici tanımlar yapılır."),
        QStringLiteral("Program çoklu ortamda kullanıcak ise Ana bilgisayar"),
        QStringLiteral("veri tabanı yolu tanımlanır."),
        QStringLiteral("* Programı ağ ortamında kullanmak için (...) butona tıklayınız."),
        QStringLiteral("* Ana bilgisayardaki program yolunu şeçiniz."),
        QStringLiteral("* Değişiklikleri onaylamak için (Tamam) butonuna tıklayınız."),
        QStringLiteral("* Ana bilgisyarın İp adresini aşağıdaki  gibi giriniz."),
    };
    // Only the first nine labels are compared in full, in the order findChildren returns them. The
    // next checks use positions 9 and 11, so a label inserted before them shifts both.
    QCOMPARE(labels.mid(0, expected.size()), expected);
    QVERIFY(labels.at(expected.size()).startsWith(QStringLiteral("192.168.0.1:")));
    QVERIFY(labels.at(expected.size() + 2).endsWith(QStringLiteral("kullanabilirsiniz.")));
    QVERIFY(labels.contains(QStringLiteral("Program Veri Tabanı Yolu :")));
    QVERIFY(labels.contains(QStringLiteral("Bilgisayar İp Adresi : ")));

    // Shown: focus in the location box, the IP box holds this computer's
    // first IPv4 address or nothing.
    QTRY_COMPARE(QApplication::focusWidget(), w->edtYol());
    // The address differs between computers, so the box is compared with the function that finds
    // it, and after that only the form of the value is checked.
    QCOMPARE(w->edtIp()->text(), TfrmBaglanti::ipAdresi());
    const QString ip = w->edtIp()->text();
    QVERIFY2(ip.isEmpty() || QHostAddress(ip).protocol() == QAbstractSocket::IPv4Protocol,
             qPrintable(ip));
  }

  void startsWithTheStoredLocation() {
    {
      auto w = openWindow();
      QCOMPARE(w->edtYol()->text(), QString()); // no settings file
    }
    QVERIFY(kres::writeDatabaseLocation(iniPath(), QStringLiteral("sunucu:/veri/kreş.fdb")));
    // The location is read when the window opens, so a second window is needed to see what was
    // just written.
    auto w = openWindow();
    QCOMPARE(w->edtYol()->text(), QStringLiteral("sunucu:/veri/kreş.fdb"));
  }

  void tamamWritesAndCloses_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("server location") << QStringLiteral("192.168.0.1:/opt/yuva/data/Kreş.fdb");
    QTest::newRow("empty box writes an empty key") << QString();
  }
  void tamamWritesAndCloses() {
    QFETCH(QString, typed);
    auto w = openWindow();
    QSignalSpy saved(w.get(), &TfrmBaglanti::kaydedildi);
    w->edtYol()->setText(typed);
    QTest::mouseClick(w->btnTamam(), Qt::LeftButton);
    QCOMPARE(saved.count(), 1);
    QVERIFY(!w->isVisible());
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(kres::readDatabaseLocation(iniPath()), typed);
    // The expected bytes are built by hand: Windows-1254 text, where the "ı" of the key is the
    // byte FD, with CR LF line ends. Reading back through the same library could not show a wrong
    // encoding.
    const QByteArray value = QStringEncoder("windows-1254")(typed);
    QCOMPARE(iniBytes(), "[DB_YOL]\r\nVeri Taban\xFD Yol=" + value + "\r\n");
  }

  void iptalLeavesTheFileAlone() {
    // The extra section shows that cancelling leaves the whole file as it was, not just the
    // location.
    const QByteArray before = "[DB_YOL]\r\nVeri Taban\xFD Yol=eski\r\n[Diger]\r\nA=1\r\n";
    {
      // The inner block closes the file, so its content is written out before the window reads it.
      QFile f(iniPath());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(before);
    }
    auto w = openWindow();
    QCOMPARE(w->edtYol()->text(), QStringLiteral("eski"));
    w->edtYol()->setText(QStringLiteral("yeni"));
    QTest::mouseClick(w->btnIptal(), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(iniBytes(), before);
  }

  void unwritableFileShowsTheErrorAndStaysOpen() {
    // A folder where the file should be: cannot be written, not even by root.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("baglanti.ini")));
    auto w = openWindow();
    QSignalSpy saved(w.get(), &TfrmBaglanti::kaydedildi);
    w->edtYol()->setText(QStringLiteral("x.fdb"));
    QTest::mouseClick(w->btnTamam(), Qt::LeftButton);
    // One warning, the window still open, no signal and the typed text kept: together they let the
    // user correct the problem and press Tamam again.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, Icon::Warning);
    QCOMPARE(m_shown[0].caption, QStringLiteral("Uyarı"));
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("baglanti.ini")), qPrintable(m_shown[0].text));
    QVERIFY(w->isVisible());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(w->edtYol()->text(), QStringLiteral("x.fdb"));
  }

  void secFillsTheBoxOrReportsCancel() {
    auto w = openWindow();
    w->edtYol()->setText(QStringLiteral("eski"));
    m_folderAnswer = std::nullopt;
    QTest::mouseClick(w->btnSec(), Qt::LeftButton);
    QCOMPARE(m_folderCaption, QStringLiteral("Klasor Sec"));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Islem iptal edildi"));
    QCOMPARE(w->edtYol()->text(), QStringLiteral("eski"));

    m_folderAnswer = QStringLiteral("/srv/kreş verileri");
    QTest::mouseClick(w->btnSec(), Qt::LeftButton);
    // Still 1 from the cancelled try: a successful choice fills the box without a message.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(w->edtYol()->text(), QStringLiteral("/srv/kreş verileri"));
    QVERIFY(!QFile::exists(iniPath())); // nothing written until Tamam
  }

  void programFolderMessage() {
    auto w = openWindow();
    QTest::mouseClick(w->btnKlasor(), Qt::LeftButton);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, Icon::Information);
    QCOMPARE(m_shown[0].caption, QStringLiteral("Bilgi"));
    QCOMPARE(m_shown[0].text, QDir::toNativeSeparators(m_dir->path()));
  }

  // "baglanti --set" is what the start script uses; it writes beside the program.
  void commandLineSetAndGet() {
    // The program writes its settings next to its own executable. Running a copy from the
    // temporary folder puts the file where iniPath() looks and leaves the build folder alone.
    const QString exe = m_dir->filePath(QStringLiteral("baglanti"));
    QVERIFY(QFile::copy(QStringLiteral(BAGLANTI_PROGRAM), exe));
    const QString location = QStringLiteral("/home/öğretmen/Kreş/data/kres.fdb");
    QProcess p;
    p.start(exe, {QStringLiteral("--set"), location});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(kres::readDatabaseLocation(iniPath()), location);

    p.start(exe, {QStringLiteral("--get")});
    QVERIFY(p.waitForFinished());
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), location);

    // These characters do not exist in Windows-1254. The command has to fail with exit code 1 and
    // an error text, and the location stored before must survive.
    p.start(exe, {QStringLiteral("--set"), QStringLiteral("数据.fdb")});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(!p.readAllStandardError().isEmpty());
    QCOMPARE(kres::readDatabaseLocation(iniPath()), location);
  }
};

QTEST_MAIN(TestBaglanti)
#include "tst_baglanti.moc"
