#include "data/fb/backupservice.h"

#include "data/fb/fbapi_p.h"

#include <QFile>
#include <QRegularExpression>
#include <ibase.h>

using namespace Firebird;

namespace fb {

namespace {

// "host:path" or "host/port:path" -> ("host:" / "host/port:", path); a local
// path (also "C:\..." with a drive letter) -> ("", path).
std::pair<QString, QString> splitLocation(const QString &location) {
  static const QRegularExpression remote(QStringLiteral("^([^:/\\\\][^:]+):(.+)$"));
  const auto m = remote.match(location);
  if (m.hasMatch() && !m.captured(1).startsWith(QLatin1Char('/')))
    return {m.captured(1) + QLatin1Char(':'), m.captured(2)};
  return {QString(), location};
}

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

void BackupService::backup(const QString &backupFile,
                           const std::function<void(const QString &line)> &verbose) {
  const auto [host, path] = splitLocation(m_location);
  QString user = m_user.isEmpty() ? qEnvironmentVariable("ISC_USER") : m_user;
  QString password = m_password.isEmpty() ? qEnvironmentVariable("ISC_PASSWORD") : m_password;
  // A file that was there before (an older backup) is left alone on failure;
  // one this run began is removed.
  const bool local = host.isEmpty();
  const bool existed = local && QFile::exists(backupFile);
  detail::Status st;
  ServiceGuard guard;
  try {
    try {
      IXpbBuilder *spb = detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
      if (!user.isEmpty())
        spb->insertString(&st, isc_spb_user_name, user.toUtf8().constData());
      if (!password.isEmpty())
        spb->insertString(&st, isc_spb_password, password.toUtf8().constData());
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
        start->insertTag(&st, isc_action_svc_backup);
        start->insertString(&st, isc_spb_dbname, path.toUtf8().constData());
        start->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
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
            const int len = int(isc_portable_integer(p, 2));
            p += 2;
            if (len == 0) {
              done = true;
            } else {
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
  } catch (...) {
    if (local && !existed)
      QFile::remove(backupFile);
    throw;
  }
}

} // namespace fb
