#pragma once

#include "data/demodata.h"

#include <QString>
#include <QStringList>

namespace fb {
class Connection;
}

namespace kres {

// What a new database is made with.
struct CreateOptions {
  QString location;       // local file path, or "host:path" / "host/port:path" on a server
  QString user, password; // server account; empty = ISC_USER / ISC_PASSWORD or none (embedded)
  QString adminUser = QStringLiteral("ADMIN"); // the first user, with every right
  QString adminPassword;                       // stored only as a verifier; required
  bool demo = false;
  DemoOptions demoOptions; // used when demo is set
};

// True when the location names a file on this computer (no "host:" before the path).
bool isLocalLocation(const QString &location);

// Makes a new database: the schema with its built-in rows (the single
// PARAMETRELER row, the built-in income and expense kinds), the first user
// with all rights and, when asked, the demo data. Refuses an existing
// database and then changes nothing; a database left half made by a failure
// is removed again when it is a local file. Throws fb::Error for database
// failures and std::invalid_argument for options it cannot use.
void createDatabase(const CreateOptions &options);

// Recomputes the selectivity of every index after a large change of the data
// (the query optimiser reads it; the engine keeps it only from the moment an
// index is made). Commits.
void refreshIndexStatistics(fb::Connection &c);

// The command line form:
//   yuva --create-database LOCATION [--admin-user NAME] [--admin-password-file FILE]
//        [--demo [--students N] [--branches B] [--years Y]] [--user-password-file FILE]
// Passwords come from the first line of the given file or are asked on the
// terminal without echo; the demo users take the --user-password-file
// password, else the administrator's. Messages go to stderr. Returns the exit
// code: 0 done, 1 refused or failed.
int createDatabaseCli(const QStringList &args);

} // namespace kres
