#pragma once

#include <QString>
#include <memory>

namespace Firebird {
class IAttachment;
}

namespace fb {

class Transaction;

// One attachment to a database. The location goes to the client unchanged: a
// local path opens the embedded engine, "host:path" or "host/port:path" the
// server. Character set WIN1254, dialect 3. Movable, not copyable; closes in
// its destructor.
class Connection {
public:
  Connection();
  ~Connection();
  Connection(Connection &&other) noexcept;
  Connection &operator=(Connection &&other) noexcept;
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  // Throws Error. An empty user/password falls back to ISC_USER/ISC_PASSWORD
  // from the environment, or none at all (embedded).
  void open(const QString &location, const QString &user = {}, const QString &password = {});
  // CREATE DATABASE ... DEFAULT CHARACTER SET WIN1254 PAGE_SIZE 16384.
  // Throws Error when the file exists or cannot be made. Without forced
  // writes the database is faster and not safe against a power cut: only for
  // throwaway databases (tests, measurements).
  static void createDatabase(const QString &location, const QString &user = {},
                             const QString &password = {}, bool forcedWrites = true);
  void close();
  // Deletes the attached database (it must be this connection's only
  // attachment) and closes the connection. Throws Error.
  void drop();
  bool isOpen() const;

  QString location() const;
  QString user() const;

  // The client's attachment, for this layer's own classes.
  Firebird::IAttachment *attachment() const;

private:
  friend class Transaction;
  struct Private;
  std::unique_ptr<Private> d;
};

} // namespace fb
