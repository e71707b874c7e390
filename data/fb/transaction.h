#pragma once

#include <memory>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Connection;
class Query;

// A transaction on one attachment: read committed, record version, no wait (a
// conflicting update fails at once). Started on first use; rolls back in its
// destructor unless committed. Several transactions may share one connection.
class Transaction {
public:
  explicit Transaction(Connection &c);
  ~Transaction();
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;

  void start(); // implicit on first use; does nothing when already active
  void commit();
  void commitRetaining();
  void rollback();
  void rollbackRetaining();
  bool isActive() const;

  Connection &connection();

  // The client's transaction, started if needed; for this layer's own classes.
  Firebird::ITransaction *handle();

private:
  friend class Connection;
  friend class Query;
  void attachmentClosing(); // rolls back; the attachment is about to close
  // Queries with an open cursor; their cursors are closed before the
  // transaction ends (the engine must not see a cursor outlive it).
  void cursorOpened(Query *q);
  void cursorClosed(Query *q);
  void closeCursors();
  struct Private;
  std::unique_ptr<Private> d;
};

} // namespace fb
