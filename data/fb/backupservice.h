#pragma once

#include <QString>
#include <functional>

namespace fb {

// A backup made by the server itself through the Services API (what gbak -b
// does), with its verbose output delivered line by line. The location is the
// database as Connection::open takes it: a local path backs up through the
// embedded engine, "host:path" through that server.
class BackupService {
public:
  BackupService(QString location, QString user, QString password);

  // Throws Error with the server's message; the partial backup file is removed.
  void backup(const QString &backupFile, const std::function<void(const QString &line)> &verbose);

private:
  QString m_location, m_user, m_password;
};

} // namespace fb
