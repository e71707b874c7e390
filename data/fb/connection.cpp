/*
 * Opens, creates, drops and closes Firebird attachments, and lets the program refuse the client
 * library's shutdown on a signal. open() and createDatabase() share one parameter block builder,
 * so both use the same character set and dialect. close() and drop() first tell each registered
 * transaction that the attachment is going, then detach or drop it; a null attachment pointer is
 * what marks a connection as closed.
 */
#include "data/fb/connection.h"

#include "data/fb/connection_p.h"
#include "data/fb/fbapi_p.h"
#include "data/fb/signalshutdown.h"
#include "data/fb/transaction.h"

#include <QFileInfo>
#include <ibase.h>

using namespace Firebird;

namespace fb {

namespace {

// Empty user/password fall back to the environment the way the client tools
// do; for the embedded engine none is needed.
void credentials(QString &user, QString &password) {
  if (user.isEmpty())
    user = qEnvironmentVariable("ISC_USER");
  if (password.isEmpty())
    password = qEnvironmentVariable("ISC_PASSWORD");
}

// The caller owns the returned builder and must dispose it.
IXpbBuilder *makeDpb(detail::Status &st, const QString &user, const QString &password) {
  IXpbBuilder *dpb = detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1254");
  dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
  if (!user.isEmpty())
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
  if (!password.isEmpty())
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
  return dpb;
}

} // namespace

namespace {

void (*g_onSignal)() = nullptr;

// Returning 0 lets a shutdown for another reason go ahead; a nonzero answer vetoes it.
int refuseSignalShutdown(const int reason, const int, void *) {
  if (reason != fb_shutrsn_signal)
    return 0;
  if (g_onSignal)
    g_onSignal();
  return 1; // not now: the program closes its attachments itself
}

} // namespace

void interceptSignalShutdown(void (*onSignal)()) {
  // The callback is registered on the first call; a later one only swaps the function it runs.
  const bool first = !g_onSignal;
  g_onSignal = onSignal;
  if (!first)
    return;
  ISC_STATUS_ARRAY status{};
  fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
}

Connection::Connection() : d(std::make_unique<Private>()) {}

Connection::~Connection() {
  close();
}

// The swap leaves the source with a fresh, empty Private, so its methods still work and it reports
// closed.
Connection::Connection(Connection &&other) noexcept : d(std::make_unique<Private>()) {
  std::swap(d, other.d);
}

Connection &Connection::operator=(Connection &&other) noexcept {
  if (this != &other) {
    // Our own attachment is closed first; otherwise the swap would hand it to other, still open.
    close();
    std::swap(d, other.d);
  }
  return *this;
}

void Connection::open(const QString &location, const QString &user, const QString &password) {
  // The old attachment goes first, so a failed open leaves the connection closed; location and
  // user change only on success.
  close();
  QString u = user, p = password;
  credentials(u, p);
  detail::Status st;
  IXpbBuilder *dpb = nullptr;
  try {
    dpb = makeDpb(st, u, p);
    const QByteArray path = location.toUtf8();
    d->attachment = detail::provider()->attachDatabase(
        &st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
  } catch (const FbException &e) {
    if (dpb)
      dpb->dispose();
    detail::raise(e);
  }
  d->location = location;
  d->user = u.isEmpty() ? QStringLiteral("SYSDBA") : u.toUpper();
}

void Connection::createDatabase(const QString &location, const QString &user,
                                const QString &password, bool forcedWrites) {
  QString u = user, p = password;
  credentials(u, p);
  // A local file is never overwritten; the server refuses an existing file itself.
  if (!location.contains(QLatin1Char(':')) && QFileInfo::exists(location))
    throw Error(QStringLiteral("Veritabanı zaten var: %1").arg(location));
  detail::Status st;
  IXpbBuilder *dpb = nullptr;
  try {
    dpb = makeDpb(st, u, p);
    dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
    dpb->insertInt(&st, isc_dpb_page_size, 16384);
    if (!forcedWrites)
      dpb->insertInt(&st, isc_dpb_force_write, 0);
    const QByteArray path = location.toUtf8();
    IAttachment *att = detail::provider()->createDatabase(
        &st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    // Cleared so that a throwing detach() doesn't make the handler dispose the builder a second
    // time.
    dpb = nullptr;
    att->detach(&st);
  } catch (const FbException &e) {
    if (dpb)
      dpb->dispose();
    detail::raise(e);
  }
}

void Connection::close() {
  if (!d || !d->attachment)
    return;
  // The loop walks a copy, so a transaction may take itself off the list during the call. It must
  // run before the detach, while the attachment still exists.
  const auto transactions = d->transactions;
  for (Transaction *t : transactions)
    t->attachmentClosing();
  detail::Status st;
  try {
    d->attachment->detach(&st);
  } catch (const FbException &) {
    // The attachment is gone either way; let go of our reference.
    d->attachment->release();
  }
  d->attachment = nullptr;
}

void Connection::drop() {
  if (!d || !d->attachment)
    return;
  const auto transactions = d->transactions;
  for (Transaction *t : transactions)
    t->attachmentClosing();
  detail::Status st;
  try {
    d->attachment->dropDatabase(&st);
    // Cleared only once the drop succeeded: after a failure isOpen() stays true, though the
    // transactions have already been told of the closing.
    d->attachment = nullptr;
  } catch (const FbException &e) {
    detail::raise(e);
  }
}

bool Connection::isOpen() const {
  return d && d->attachment;
}

QString Connection::location() const {
  return d->location;
}

QString Connection::user() const {
  return d->user;
}

// Throws instead of returning null, so callers need no check of their own.
IAttachment *Connection::attachment() const {
  if (!d || !d->attachment)
    throw Error(QStringLiteral("Veritabanı bağlantısı açık değil"));
  return d->attachment;
}

} // namespace fb
