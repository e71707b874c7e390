/*
 * Runs database backups and restores through Firebird's Services API and passes the server's
 * progress lines to a callback. backup() and restore() each describe their action in a lambda and
 * hand it to run(), which attaches to the service manager, starts the action and reads its output
 * until an empty line ends it. A location without a host part counts as local, and only then do
 * the two methods delete the file they began when something throws.
 */
#include "data/fb/backupservice.h"

#include "data/fb/fbapi_p.h"

#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

using namespace Firebird;

namespace fb {

namespace {

// "host:path" or "host/port:path" -> ("host:" / "host/port:", path); a local
// path (also "C:\..." with a drive letter) -> ("", path).
std::pair<QString, QString> splitLocation(const QString &location) {
  // The part before the colon needs at least two characters, so "C:\db.fdb" stays local while
  // "srv/3050:/data/a.fdb" splits into "srv/3050:" and "/data/a.fdb".
  static const QRegularExpression remote(QStringLiteral("^([^:/\\\\][^:]+):(.+)$"));
  const auto m = remote.match(location);
  if (m.hasMatch() && !m.captured(1).startsWith(QLatin1Char('/')))
    return {m.captured(1) + QLatin1Char(':'), m.captured(2)};
  return {QString(), location};
}

// Detaches the service however run() is left. A destructor must not throw, so a failed detach is
// swallowed and the reference released instead.
struct ServiceGuard {
  IService *svc = nullptr;
  ~ServiceGuard() {
    if (svc) {
      detail::Status st;
      try {
        svc->detach(&st);
      } catch (const FbException &) {
        svc->release();
      }
    }
  }
};

} // namespace

BackupService::BackupService(QString location, QString user, QString password)
    : m_location(std::move(location)), m_user(std::move(user)), m_password(std::move(password)) {}

void BackupService::run(const std::function<void(IXpbBuilder *, const QByteArray &path)> &fill,
                        const Verbose &verbose) {
  const auto [host, path] = splitLocation(m_location);
  const QString user = m_user.isEmpty() ? qEnvironmentVariable("ISC_USER") : m_user;
  const QString password = m_password.isEmpty() ? qEnvironmentVariable("ISC_PASSWORD") : m_password;
  detail::Status st;
  ServiceGuard guard;
  try {
    IXpbBuilder *spb = detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    if (!user.isEmpty())
      spb->insertString(&st, isc_spb_user_name, user.toUtf8().constData());
    if (!password.isEmpty())
      spb->insertString(&st, isc_spb_password, password.toUtf8().constData());
    // A local location gives plain "service_mgr", which the embedded engine answers; "srv:" gives
    // "srv:service_mgr".
    const QByteArray service = (host + QStringLiteral("service_mgr")).toUtf8();
    try {
      guard.svc = detail::provider()->attachServiceManager(
          &st, service.constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
    } catch (...) {
      spb->dispose();
      throw;
    }
    spb->dispose();

    IXpbBuilder *start = detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    try {
      // The callback goes first because the action tag has to open the block; the verbose flag
      // then belongs to that action.
      fill(start, path.toUtf8());
      start->insertTag(&st, isc_spb_verbose);
      guard.svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
    } catch (...) {
      start->dispose();
      throw;
    }
    start->dispose();

    // The verbose output, one line per query, until an empty line.
    const unsigned char items[] = {isc_info_svc_line};
    std::vector<unsigned char> result(16384);
    for (bool done = false; !done;) {
      guard.svc->query(&st, 0, nullptr, sizeof items, items, unsigned(result.size()),
                       result.data());
      const unsigned char *p = result.data();
      const unsigned char *end = p + result.size();
      while (p < end && *p != isc_info_end) {
        const unsigned char tag = *p++;
        if (tag == isc_info_svc_line) {
          // A line is a two-byte length, low byte first, then the text: bytes 5 and 0 announce
          // five characters, and p moves on by 2 and then by 5.
          const int len = int(isc_portable_integer(p, 2));
          p += 2;
          if (len == 0) {
            done = true;
          } else {
            // Reading goes on even without a callback, since the empty line is what tells that the
            // action has ended.
            if (verbose)
              verbose(detail::decode1254(reinterpret_cast<const char *>(p), len));
          }
          p += len;
        } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready ||
                   tag == isc_info_svc_timeout) {
          continue;
        } else {
          break;
        }
      }
    }
  } catch (const FbException &e) {
    detail::raise(e);
  }
}

void BackupService::backup(const QString &backupFile, const Verbose &verbose) {
  // A file that was there before (an older backup) is left alone on failure;
  // one this run began is removed.
  const bool local = splitLocation(m_location).first.isEmpty();
  const bool existed = local && QFile::exists(backupFile);
  try {
    run(
        [&](IXpbBuilder *start, const QByteArray &path) {
          detail::Status st;
          start->insertTag(&st, isc_action_svc_backup);
          start->insertString(&st, isc_spb_dbname, path.constData());
          start->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        },
        verbose);
  } catch (...) {
    if (local && !existed)
      QFile::remove(backupFile);
    throw;
  }
}

void BackupService::restore(const QString &backupFile, const Verbose &verbose) {
  const auto [host, path] = splitLocation(m_location);
  const bool local = host.isEmpty();
  // This check stands outside the try block: the handler below deletes path, which would destroy
  // the existing database. A remote path can't be tested here, so isc_spb_res_create makes the
  // server refuse it.
  if (local && QFile::exists(path))
    throw Error(QStringLiteral("Bu yerde zaten bir dosya var: %1").arg(path));
  // The embedded engine's restore asks on standard input for the next volume
  // when a backup file ends early; it must get no answer (not wait for a
  // terminal) and so end with its error.
  struct QuietInput {
    int saved = -1;
    explicit QuietInput(bool on) {
      if (!on)
        return;
      const int null = ::open("/dev/null", O_RDONLY);
      if (null < 0)
        return;
      // The redirect holds for the whole process until quiet goes out of scope and puts the saved
      // descriptor back.
      saved = ::dup(STDIN_FILENO);
      ::dup2(null, STDIN_FILENO);
      ::close(null);
    }
    ~QuietInput() {
      if (saved >= 0) {
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
      }
    }
  } quiet(local);
  try {
    run(
        [&](IXpbBuilder *start, const QByteArray &dbPath) {
          detail::Status st;
          start->insertTag(&st, isc_action_svc_restore);
          start->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
          start->insertString(&st, isc_spb_dbname, dbPath.constData());
          // Create only: an existing database is never overwritten.
          start->insertInt(&st, isc_spb_options, isc_spb_res_create);
        },
        verbose);
  } catch (...) {
    if (local)
      QFile::remove(path);
    throw;
  }
}

} // namespace fb
