#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace Firebird {
class IXpbBuilder;
}

namespace fb {

// A backup made by the server itself through the Services API (what gbak -b
// does), with its verbose output delivered line by line. The location is the
// database as Connection::open takes it: a local path backs up through the
// embedded engine, "host:path" through that server.
class BackupService {
public:
  BackupService(QString location, QString user, QString password);

  using Verbose = std::function<void(const QString &line)>;

  // Throws Error with the server's message; the partial backup file is removed.
  void backup(const QString &backupFile, const Verbose &verbose);

  // Restores a backup into a new database (what gbak -c does): the database
  // named by this service's location must not exist yet; it is never
  // replaced. Throws Error with the server's message; a database file this
  // restore began is removed again when it is on this computer.
  void restore(const QString &backupFile, const Verbose &verbose);

private:
  // Attaches to the service manager of the location's host, starts the action
  // the builder describes and hands on its verbose output until it ends.
  void run(const std::function<void(Firebird::IXpbBuilder *, const QByteArray &path)> &start,
           const Verbose &verbose);

  QString m_location, m_user, m_password;
};

} // namespace fb
