/*
 * Gives each test its own database file, avoiding the slow schema build where it can. With the
 * embedded engine or a server on this machine, the file is copied from a template that is built on
 * first use and cached for the process; for another host, the schema is applied directly to a new
 * database there. One connection then serves the long-lived transaction as well as the short ones
 * that scalar(), rows() and execute() open per call. Setup failures end the process through
 * qFatal, so a constructed object is connected.
 */
#include "tests/support/testdatabase.h"

#include "data/database.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/scriptrunner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// The template files of this process, one per schema, in a folder removed at
// exit.
struct Templates {
  QTemporaryDir dir;
  QHash<QByteArray, QString> files;
};

// Made on first use and destroyed at process exit, which removes the folder with its templates.
Templates &templates() {
  static Templates t;
  return t;
}

void applyScript(fb::Transaction &tr, const QString &script) {
  if (script.isEmpty())
    kres::applySchema(tr);
  else
    fb::ScriptRunner(tr).run(script, QStringLiteral("test schema"));
}

// Builds (once) the embedded template database for this schema.
QString templateFor(const QString &script) {
  const QByteArray key = QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha1);
  Templates &t = templates();
  const auto it = t.files.constFind(key);
  if (it != t.files.constEnd())
    return it.value();
  if (!t.dir.isValid())
    qFatal("TestDatabase: temporary folder cannot be made");
  // The number is the count of templates so far: template-0.fdb, then template-1.fdb. Entries are
  // not removed, so names do not repeat.
  const QString file = t.dir.filePath(QStringLiteral("template-%1.fdb").arg(t.files.size()));
  // Without forced writes: building the schema takes seconds, not minutes.
  fb::Connection::createDatabase(file, {}, {}, false);
  {
    // The inner block ends the transaction and the connection before the file is handed out for
    // copying.
    fb::Connection c;
    c.open(file);
    fb::Transaction tr(c);
    applyScript(tr, script);
  }
  t.files.insert(key, file);
  return file;
}

bool isLocalHost(const QString &server) {
  const QString host = server.section(QLatin1Char('/'), 0, 0);
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
         host == QLatin1String("::1");
}

} // namespace

TestDatabase::TestDatabase(const QString &schemaScript) {
  if (!m_dir.isValid())
    qFatal("TestDatabase: temporary folder cannot be made");
  m_server = qEnvironmentVariable("YUVA_TEST_SERVER");
  m_file = m_dir.filePath(QStringLiteral("test.fdb"));
  m_location = m_server.isEmpty() ? m_file : m_server + QLatin1Char(':') + m_file;
  try {
    if (m_server.isEmpty() || isLocalHost(m_server)) {
      // A copy of the template: the server on this machine opens it as well.
      if (!QFile::copy(templateFor(schemaScript), m_file))
        qFatal("TestDatabase: template cannot be copied");
      QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::WriteGroup);
    } else {
      // A file copied on this machine would not be on the other host, so the database is created
      // through the server.
      fb::Connection::createDatabase(m_location, {}, {}, false);
      fb::Connection c;
      c.open(m_location);
      fb::Transaction tr(c);
      applyScript(tr, schemaScript);
    }
    m_connection.open(m_location);
  } catch (const fb::Error &e) {
    qFatal("TestDatabase: %s", e.what());
  }
  m_transaction = std::make_unique<fb::Transaction>(m_connection);
}

TestDatabase::~TestDatabase() {
  // The transaction runs on this connection, so it has to go before the connection closes.
  m_transaction.reset();
  m_connection.close();
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantMap &params) {
  fb::Transaction tr(m_connection);
  return fb::Query::scalar(tr, sql, params);
}

QList<QVariantMap> TestDatabase::rows(const QString &sql, const QVariantMap &params) {
  fb::Transaction tr(m_connection);
  fb::Query q(tr, sql);
  q.bindAll(params);
  q.exec();
  QList<QVariantMap> out;
  while (q.next()) {
    QVariantMap row;
    // Rows are keyed by column name. Of two result columns with the same name the later one stays,
    // so give them aliases in the SQL.
    for (int i = 0; i < q.columnCount(); ++i)
      row.insert(q.columnName(i), q.value(i));
    out.append(row);
  }
  return out;
}

void TestDatabase::execute(const QString &sql, const QVariantMap &params) {
  fb::Transaction tr(m_connection);
  fb::Query::execute(tr, sql, params);
  // Not reached when the statement throws, so only a successful one is committed here.
  tr.commit();
}

fb::Connection TestDatabase::openSecondConnection() const {
  fb::Connection c;
  c.open(m_location);
  return c;
}
