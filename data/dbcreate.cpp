/*
 * Makes a new database, either from a filled CreateOptions or from command line arguments.
 * createDatabaseCli parses the arguments, refuses what it can before it asks for a password, and
 * then hands the options to createDatabase, which checks them again for direct callers. From there
 * the order is fixed: empty database, schema, first user, demo rows, index statistics. The user
 * row needs its table, and the demo data looks up the first user's name. These steps commit
 * separately, so a failure is undone by deleting the local file, not by a rollback.
 */
#include "data/dbcreate.h"

#include "data/database.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/password.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace kres {

namespace {

// Right columns of KULLANICILAR. addFirstUser puts these names into the SQL text as they stand, so
// a name without a matching column makes the whole INSERT fail.
const char *const kRights[] = {"TAMYETKI",
                               "KASAGOREBILIR",
                               "SOZLESMEGOREBILIR",
                               "PERSONELGOREBILIR",
                               "KASARAPORGOREBILIR",
                               "SOZLESMERAPORGOREBILIR",
                               "DEMIRBASGOREBILIR",
                               "SOZLESMEYAPABILIR",
                               "SENETODEYEBILIR",
                               "SENETSILEBILIR",
                               "SADECEKENDISINIFINIGORSUN",
                               "SOZLESMESILEBILIR",
                               "KASASILEBILIR",
                               "ETKINLIKGOREBILIR",
                               "FATURALARIGOSTER",
                               "CARILERIGOSTER",
                               "ONKAYITALABILIR",
                               "RANDEVUGOREBILIR"};

// Columns, placeholders and parameters grow in step. TAMYETKI, for example, adds the column
// TAMYETKI, the placeholder :TAMYETKI and the parameter TAMYETKI = 1. The user name and the
// verifier are bound as parameters and do not become part of the SQL text.
void addFirstUser(fb::Connection &c, const QString &name, const QString &verifier) {
  QStringList columns{QStringLiteral("ADI"), QStringLiteral("SIFRESI")};
  QStringList values{QStringLiteral(":adi"), QStringLiteral(":sifre")};
  QVariantMap params{{QStringLiteral("adi"), name}, {QStringLiteral("sifre"), verifier}};
  for (const char *right : kRights) {
    const QString column = QString::fromLatin1(right);
    columns << column;
    values << QLatin1Char(':') + column;
    params.insert(column, 1);
  }
  fb::Transaction t(c);
  fb::Query::execute(
      t,
      QStringLiteral("INSERT INTO KULLANICILAR (%1) VALUES (%2)")
          .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
      params);
  t.commit();
}

void err(const QString &text) {
  QTextStream(stderr) << text << Qt::endl;
}

const char *usage() {
  return "Kullanım: yuva --create-database YER [--admin-user AD] [--admin-password-file DOSYA]\n"
         "            [--demo [--students N] [--branches B] [--years Y]]"
         " [--user-password-file DOSYA]";
}

// The first line of a file (without its line end); nullopt when it cannot be read.
std::optional<QString> firstLine(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return std::nullopt;
  QByteArray line = f.readLine();
  // Only line ends go; spaces stay part of the password. An empty file gives an empty string, not
  // nullopt, so callers test for emptiness themselves.
  while (line.endsWith('\n') || line.endsWith('\r'))
    line.chop(1);
  return QString::fromUtf8(line);
}

// Reads a line from the terminal with echo off; nullopt when there is no terminal.
std::optional<QString> askHidden(const char *prompt) {
  if (!isatty(STDIN_FILENO))
    return std::nullopt;
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios quiet = saved;
  // Only ECHO is cleared. Line mode stays as it was, so the user can still correct typing and
  // fgets returns at Enter.
  quiet.c_lflag &= ~tcflag_t(ECHO);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  char buffer[1024] = {};
  // The result is kept instead of returned at once, because the terminal must get its old settings
  // back first; otherwise the shell would be left without echo.
  const bool ok = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::fputc('\n', stderr);
  size_t n = std::strlen(buffer);
  while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r'))
    buffer[--n] = '\0';
  const QString text = QString::fromUtf8(buffer);
  std::memset(buffer, 0, sizeof buffer);
  if (!ok)
    return std::nullopt;
  return text;
}

// A password from a file, or asked twice on the terminal.
std::optional<QString> password(const QString &file, const char *prompt, QString *error) {
  if (!file.isEmpty()) {
    auto line = firstLine(file);
    if (!line)
      *error = QStringLiteral("Şifre dosyası okunamadı: %1").arg(file);
    return line;
  }
  const auto first = askHidden(prompt);
  if (!first) {
    *error = QStringLiteral("Şifre sorulamadı: terminal yok. Şifreyi bir dosyayla verin.");
    return std::nullopt;
  }
  const auto again = askHidden("Şifre (tekrar): ");
  if (!again || *again != *first) {
    *error = QStringLiteral("Girilen şifreler aynı değil.");
    return std::nullopt;
  }
  return first;
}

} // namespace

bool isLocalLocation(const QString &location) {
  // Only the first colon counts. "srv:/data/a.fdb" gives the head "srv" and is a server;
  // "C:\a.fdb" gives "C" and is local. A one-letter host name is therefore taken for a drive, and
  // a relative path such as "data/a:b.fdb" for a server.
  const int colon = location.indexOf(QLatin1Char(':'));
  if (colon < 0)
    return true;
  const QString head = location.left(colon);
  // A path that holds a colon ("/data/a:b.fdb", "./x:y") or a drive letter
  // ("C:\\..."); anything else before the colon is a server ("host", "host/port").
  return head.isEmpty() || head.startsWith(QLatin1Char('/')) || head.startsWith(QLatin1Char('.')) ||
         head.startsWith(QLatin1Char('\\')) || (head.size() == 1 && head.at(0).isLetter());
}

void refreshIndexStatistics(fb::Connection &c) {
  // Visits the indexes in RDB$INDICES that are not system ones. SET STATISTICS takes no parameter
  // for the index name, so the statement is put together as text: TRIM drops the padding of the
  // catalogue column, and the double quotes keep case-sensitive names intact.
  fb::Transaction t(c);
  fb::Query::execute(
      t, QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN"
                        " FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"
                        " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO"
                        " EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || N || '\"'; END"));
  t.commit();
}

void createDatabase(const CreateOptions &o) {
  if (o.location.trimmed().isEmpty())
    throw std::invalid_argument("Veritabanının yeri verilmedi.");
  if (o.adminUser.trimmed().isEmpty())
    throw std::invalid_argument("Yönetici kullanıcı adı boş olamaz.");
  if (o.adminPassword.isEmpty())
    throw std::invalid_argument("Yönetici şifresi boş olamaz.");
  if (o.demo) {
    const QString e = demoOptionsError(o.demoOptions);
    if (!e.isEmpty())
      throw std::invalid_argument(e.toStdString());
  }
  const bool local = isLocalLocation(o.location);
  // This must come before the try block, whose handler deletes the file at this location.
  if (local && QFileInfo::exists(o.location))
    throw fb::Error(QStringLiteral("Bu yerde zaten bir dosya var: %1").arg(o.location));
  const QString verifier = makeVerifier(o.adminPassword);

  // Stands outside the try, so when creation itself throws, a file that appeared here meanwhile is
  // not deleted.
  fb::Connection::createDatabase(o.location, o.user, o.password);
  try {
    fb::Connection c;
    c.open(o.location, o.user, o.password);
    {
      fb::Transaction t(c);
      applySchema(t);
    }
    addFirstUser(c, o.adminUser.trimmed(), verifier);
    if (o.demo) {
      fillDemoData(c, o.demoOptions);
      if (o.demoOptions.progress)
        o.demoOptions.progress(QStringLiteral("İndeks istatistikleri hesaplanıyor"));
      refreshIndexStatistics(c);
    }
    c.close();
  } catch (...) {
    // A half-made database is of no use and would block the next attempt.
    if (local)
      QFile::remove(o.location);
    // Rethrown unchanged, so createDatabaseCli can still tell fb::Error from other exceptions.
    // Unwinding had already destroyed the connection before the file was removed.
    throw;
  }
}

int createDatabaseCli(const QStringList &args) {
  CreateOptions o;
  QString adminFile, userFile;
  QStringList sizeOptions;
  int i = 0;
  while (i < args.size() && args.at(i) != QLatin1String("--create-database"))
    ++i;
  // Moves the caller's index on to the value, so the loop's own ++i lands on the next option. A
  // value starting with "--" counts as missing: "--admin-user --demo" is refused instead of naming
  // the user "--demo".
  const auto valueOf = [&](int &at, QString *out) {
    if (at + 1 >= args.size() || args.at(at + 1).startsWith(QLatin1String("--"))) {
      err(QStringLiteral("%1 için bir değer verilmedi.").arg(args.at(at)));
      return false;
    }
    *out = args.at(++at);
    return true;
  };
  if (i >= args.size() || !valueOf(i, &o.location)) {
    err(QString::fromUtf8(usage()));
    return 1;
  }
  for (++i; i < args.size(); ++i) {
    const QString a = args.at(i);
    QString v;
    if (a == QLatin1String("--admin-user")) {
      if (!valueOf(i, &o.adminUser))
        return 1;
    } else if (a == QLatin1String("--admin-password-file")) {
      if (!valueOf(i, &adminFile))
        return 1;
    } else if (a == QLatin1String("--user-password-file")) {
      if (!valueOf(i, &userFile))
        return 1;
    } else if (a == QLatin1String("--demo")) {
      o.demo = true;
    } else if (a == QLatin1String("--students") || a == QLatin1String("--branches") ||
               a == QLatin1String("--years")) {
      // The next argument is taken whatever it looks like. "--students --demo" then fails at
      // toInt, while "--students -5" parses and, with --demo given, is refused later by
      // demoOptionsError.
      if (i + 1 >= args.size()) {
        err(QStringLiteral("%1 için bir değer verilmedi.").arg(a));
        return 1;
      }
      v = args.at(++i);
      bool ok = false;
      const int n = v.toInt(&ok);
      if (!ok) {
        err(QStringLiteral("%1 için bir tam sayı giriniz: %2").arg(a, v));
        return 1;
      }
      (a == QLatin1String("--students")   ? o.demoOptions.students
       : a == QLatin1String("--branches") ? o.demoOptions.branches
                                          : o.demoOptions.years) = n;
      // Remembered because --demo may still follow; the test for it has to wait until the loop is
      // done.
      sizeOptions << a;
    } else {
      err(QStringLiteral("Bilinmeyen seçenek: %1").arg(a));
      err(QString::fromUtf8(usage()));
      return 1;
    }
  }
  if (!o.demo && !sizeOptions.isEmpty()) {
    err(QStringLiteral("%1 yalnızca --demo ile kullanılabilir.").arg(sizeOptions.first()));
    return 1;
  }
  if (o.adminUser.trimmed().isEmpty()) {
    err(QStringLiteral("Yönetici kullanıcı adı boş olamaz."));
    return 1;
  }
  if (o.demo) {
    o.demoOptions.userPassword = QStringLiteral("-"); // checked below, once it is known
    const QString e = demoOptionsError(o.demoOptions);
    if (!e.isEmpty()) {
      err(e);
      return 1;
    }
  }
  if (isLocalLocation(o.location) && QFileInfo::exists(o.location)) {
    err(QStringLiteral("Bu yerde zaten bir dosya var: %1").arg(o.location));
    return 1;
  }

  QString error;
  const auto admin = password(adminFile, "Yönetici şifresi: ", &error);
  if (!admin) {
    err(error);
    return 1;
  }
  if (admin->isEmpty()) {
    err(QStringLiteral("Yönetici şifresi boş olamaz."));
    return 1;
  }
  o.adminPassword = *admin;
  if (o.demo) {
    if (userFile.isEmpty()) {
      o.demoOptions.userPassword = *admin;
    } else {
      const auto users = password(userFile, "", &error);
      if (!users) {
        err(error);
        return 1;
      }
      if (users->isEmpty()) {
        err(QStringLiteral("Örnek kullanıcıların şifresi boş olamaz."));
        return 1;
      }
      o.demoOptions.userPassword = *users;
    }
    const bool tty = isatty(STDERR_FILENO);
    // On a terminal the carriage return and the erase sequence rewrite one line, so a shorter text
    // leaves no tail of the longer one before it. Redirected output gets a line per call.
    o.demoOptions.progress = [tty](const QString &line) {
      QTextStream s(stderr);
      if (tty)
        s << '\r' << line << "\x1b[K" << Qt::flush;
      else
        s << line << Qt::endl;
    };
  }

  try {
    createDatabase(o);
  } catch (const fb::Error &e) {
    // The progress line ends without a newline, so the message would otherwise run on from it.
    if (o.demo && isatty(STDERR_FILENO))
      std::fputc('\n', stderr);
    err(e.message());
    return 1;
  } catch (const std::exception &e) {
    if (o.demo && isatty(STDERR_FILENO))
      std::fputc('\n', stderr);
    err(QString::fromUtf8(e.what()));
    return 1;
  }
  if (o.demo && isatty(STDERR_FILENO))
    std::fputc('\n', stderr);
  QTextStream(stdout) << QStringLiteral("Veritabanı oluşturuldu: %1").arg(o.location) << Qt::endl;
  return 0;
}

} // namespace kres
