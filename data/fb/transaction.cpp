/*
 * Opens a client-library transaction on first need and ends it by commit or rollback, after which
 * the next handle() call opens a new one. A non-null handle means active, and the object stays in
 * the connection's list just that long. Queries with an open cursor register here, and every
 * ending except commitRetaining() closes them first.
 */
#include "data/fb/transaction.h"

#include "data/fb/connection_p.h"
#include "data/fb/fbapi_p.h"
#include "data/fb/query.h"

using namespace Firebird;

namespace fb {

struct Transaction::Private {
  Connection *connection = nullptr;
  ITransaction *handle = nullptr;
  // The connection's list holds us while a handle is open.
  void track(bool on) {
    auto &list = connection->d->transactions;
    // Removing first keeps the object in the list at most once.
    list.removeAll(owner);
    if (on)
      list.append(owner);
  }
  Transaction *owner = nullptr;
  QList<Query *> cursors;
};

Transaction::Transaction(Connection &c) : d(std::make_unique<Private>()) {
  d->connection = &c;
  d->owner = this;
}

Transaction::~Transaction() {
  closeCursors();
  if (d->handle) {
    detail::Status st;
    try {
      d->handle->rollback(&st);
    } catch (const FbException &) {
      // A failed rollback leaves the interface unreleased, so it is dropped here; the error goes
      // no further, as a destructor must not throw.
      d->handle->release();
    }
    d->handle = nullptr;
    d->track(false);
  }
}

void Transaction::start() {
  if (d->handle)
    return;
  IAttachment *att = d->connection->attachment();
  detail::Status st;
  IXpbBuilder *tpb = nullptr;
  try {
    tpb = detail::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_nowait);
    tpb->insertTag(&st, isc_tpb_write);
    d->handle = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
  } catch (const FbException &e) {
    if (tpb)
      tpb->dispose();
    detail::raise(e);
  }
  d->track(true);
}

ITransaction *Transaction::handle() {
  start();
  return d->handle;
}

void Transaction::commit() {
  if (!d->handle)
    return;
  closeCursors();
  detail::Status st;
  try {
    d->handle->commit(&st); // releases the handle on success
  } catch (const FbException &e) {
    detail::raise(e); // still active: the caller may roll back
  }
  // Reached only on success; after a failed commit the handle and tracking stay, though the
  // cursors are already closed.
  d->handle = nullptr;
  d->track(false);
}

void Transaction::commitRetaining() {
  if (!d->handle)
    return;
  detail::Status st;
  try {
    d->handle->commitRetaining(&st);
  } catch (const FbException &e) {
    detail::raise(e);
  }
}

void Transaction::rollback() {
  if (!d->handle)
    return;
  closeCursors();
  detail::Status st;
  ITransaction *h = d->handle;
  // Cleared before the call, so the object is inactive and untracked even when the rollback fails,
  // unlike in commit().
  d->handle = nullptr;
  d->track(false);
  try {
    h->rollback(&st);
  } catch (const FbException &e) {
    h->release();
    detail::raise(e);
  }
}

void Transaction::rollbackRetaining() {
  if (!d->handle)
    return;
  closeCursors();
  detail::Status st;
  try {
    d->handle->rollbackRetaining(&st);
  } catch (const FbException &e) {
    detail::raise(e);
  }
}

bool Transaction::isActive() const {
  return d->handle != nullptr;
}

Connection &Transaction::connection() {
  return *d->connection;
}

void Transaction::cursorOpened(Query *q) {
  if (!d->cursors.contains(q))
    d->cursors.append(q);
}

void Transaction::cursorClosed(Query *q) {
  d->cursors.removeAll(q);
}

void Transaction::closeCursors() {
  // Each query leaves the list before its close() runs, so a cursorClosed() call from there finds
  // nothing to remove and the loop still ends.
  while (!d->cursors.isEmpty())
    d->cursors.takeLast()->close();
}

void Transaction::attachmentClosing() {
  try {
    rollback();
  } catch (const Error &) {
    // The attachment closes anyway.
  }
}

} // namespace fb
