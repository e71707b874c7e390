// Ending the program from outside: a real SIGTERM or SIGINT sent to a child
// process that holds an open database with uncommitted work. The child must
// roll back, close the database in its own order (the attachment still alive
// when it does) and leave its event loop; the database then holds nothing of
// the pending work.

#include "app/quitsignals.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const char *const kChildVar = "YUVA_QUIT_CHILD";

QString locationOf(const QString &file) {
  const QString server = qEnvironmentVariable("YUVA_TEST_SERVER");
  return server.isEmpty() ? file : server + QLatin1Char(':') + file;
}

void say(const QByteArray &line) {
  std::fputs(QByteArray(line + "\n").constData(), stdout);
  std::fflush(stdout);
}

// The child: the program's order of things (handlers first, the database
// opened later), one uncommitted row, then the event loop until a signal.
int child(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  fb::Connection c;
  std::unique_ptr<fb::Transaction> t;
  kres::installQuitHandlers([&] {
    // The attachment must still be alive here: the client library has not
    // shut it down behind the program's back.
    try {
      const int pending = fb::Query::scalar(*t, QStringLiteral("select count(*) from T")).toInt();
      t->rollback();
      c.close();
      say("kapandi " + QByteArray::number(pending) + (c.isOpen() ? " acik" : ""));
    } catch (const fb::Error &e) {
      say("hata " + e.message().toUtf8());
    }
  });
  try {
    c.open(qEnvironmentVariable(kChildVar));
    t = std::make_unique<fb::Transaction>(c);
    fb::Query::execute(*t, QStringLiteral("insert into T (A) values (1)"));
  } catch (const fb::Error &e) {
    say("hata " + e.message().toUtf8());
    return 3;
  }
  say("hazir");
  const int rc = app.exec();
  say("bitti");
  return rc;
}

} // namespace

class TestQuit : public QObject {
  Q_OBJECT
private slots:
  void signalRollsBackAndCloses_data() {
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void signalRollsBackAndCloses() {
    QFETCH(int, sig);
    QTemporaryDir dir;
    const QString location = locationOf(dir.filePath(QStringLiteral("quit.fdb")));
    fb::Connection::createDatabase(location, {}, {}, false);
    {
      fb::Connection c;
      c.open(location);
      fb::Transaction t(c);
      fb::Query::execute(t, QStringLiteral("create table T (A integer)"));
      t.commit();
    }

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVar), location);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(p.waitForStarted());
    QByteArray out;
    while (!out.contains("hazir\n") && !out.contains("hata") && p.waitForReadyRead(60000))
      out += p.readAllStandardOutput();
    QVERIFY2(out.contains("hazir\n"), out.constData());

    ::kill(pid_t(p.processId()), sig);
    QVERIFY(p.waitForFinished(60000));
    out += p.readAllStandardOutput();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The pending row was seen (the attachment alive), then rolled back and
    // the database closed, and only then did the event loop end.
    QVERIFY2(out.contains("kapandi 1\nbitti\n"), out.constData());

    fb::Connection c;
    c.open(location);
    fb::Transaction t(c);
    QCOMPARE(fb::Query::scalar(t, QStringLiteral("select count(*) from T")).toInt(), 0);
  }
};

int main(int argc, char *argv[]) {
  if (qEnvironmentVariableIsSet(kChildVar))
    return child(argc, argv);
  QCoreApplication app(argc, argv);
  TestQuit t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_quit.moc"
