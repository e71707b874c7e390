#pragma once

#include "data/fb/connection.h"
#include "data/fb/transaction.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// A fresh database for one test, made from the program's schema (or from a
// script of the test's own) in a temporary folder that goes away with it.
//
// The embedded engine is used by default. When YUVA_TEST_SERVER is set (for
// example "127.0.0.1/3051") the database is opened through that server as
// "<YUVA_TEST_SERVER>:<folder>/test.fdb", with ISC_USER/ISC_PASSWORD from the
// environment.
//
// The schema is built once per test process into a template file; each
// TestDatabase starts from a copy of it.
//
// Tests use QTEST_MAIN as usual:
//
//   void TestX::stores() {
//     TestDatabase db;
//     fb::Query::execute(db.transaction(), "insert into ...", {...});
//     db.transaction().commit();
//     QCOMPARE(db.scalar("select count(*) from T").toInt(), 1);
//   }
class TestDatabase {
public:
  // An empty script means the program's schema (kres::applySchema).
  explicit TestDatabase(const QString &schemaScript = {});
  ~TestDatabase();
  TestDatabase(const TestDatabase &) = delete;
  TestDatabase &operator=(const TestDatabase &) = delete;

  fb::Connection &connection() { return m_connection; }
  fb::Transaction &transaction() { return *m_transaction; }

  // Plain SQL on a transaction of its own (it sees committed rows only),
  // to read back what a command stored.
  QVariant scalar(const QString &sql, const QVariantMap &params = {});
  QList<QVariantMap> rows(const QString &sql, const QVariantMap &params = {});
  // Runs a statement on a transaction of its own and commits it (fixtures).
  void execute(const QString &sql, const QVariantMap &params = {});

  // The location as Connection::open takes it.
  QString location() const { return m_location; }
  // The database file itself.
  QString filePath() const { return m_file; }
  bool onServer() const { return !m_server.isEmpty(); }
  // A second attachment to the same database, for concurrency tests.
  fb::Connection openSecondConnection() const;

private:
  QTemporaryDir m_dir;
  QString m_server, m_file, m_location;
  fb::Connection m_connection;
  std::unique_ptr<fb::Transaction> m_transaction;
};
