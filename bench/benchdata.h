#pragma once

// What the benchmarks share: the folder of the demo databases and their
// making, a query's rows fetched, and the table of results printed at the end.
//
// The demo sets:
//   small - the default demo: about 150 students, 1 branch, 2 years
//   large - 30,000 students, 5 branches, 10 years (about 300,000 notes,
//           1,000,000 cash rows and 1,000,000 absences)
// They are made once and kept in <build>/bench-data/ (or $YUVA_BENCH_DIR);
// making the large one takes many minutes. YUVA_BENCH_LARGE=0 leaves it out
// where it can be left out.

#include "data/dbcreate.h"
#include "data/dmodulkres.h"
#include "data/fb/connection.h"
#include "data/fb/query.h"
#include "data/fb/scriptrunner.h"
#include "data/fb/transaction.h"
#include "data/queries.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace bench {

// <build>/bench-data or $YUVA_BENCH_DIR; made when missing.
inline QString dataDir() {
  const QString env = qEnvironmentVariable("YUVA_BENCH_DIR");
  const QString dir =
      env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data")
                    : env;
  QDir().mkpath(dir);
  return QDir(dir).absolutePath();
}

// Runs the update scripts of data/guncelle/ (each one may run again), so that
// a database made by an earlier program has today's indexes, as a user's
// database gets them from guncelle.tnm.
inline void bringUpToDate(fb::Connection &c) {
  const QDir dir(QStringLiteral(YUVA_SOURCE_DIR_DEFAULT "/data/guncelle"));
  for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly))
      continue;
    fb::Transaction t(c);
    fb::ScriptRunner(t).run(QString::fromUtf8(f.readAll()), name);
  }
}

// <dataDir>/<name>.fdb, copied once from <dataDir>/<source>.fdb under the
// lock <dataDir>.lock that every copy of the shared demo databases takes: the
// embedded engine lets one process at a time open a file, so a benchmark that
// writes works on a copy of its own. Stops when the source is missing.
inline QString copyOf(const QString &source, const QString &name) {
  const QString dir = dataDir();
  const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".fdb");
  const QString from = dir + QLatin1Char('/') + source + QStringLiteral(".fdb");
  const int lock = ::open(QFile::encodeName(dir + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
    qFatal("cannot lock %s.lock", qPrintable(dir));
  bool ok = QFileInfo::exists(file);
  if (!ok && QFileInfo::exists(from)) {
    std::fprintf(stderr, "copying %s to %s\n", qPrintable(from), qPrintable(file));
    QFile::remove(file + QStringLiteral(".new"));
    ok = QFile::copy(from, file + QStringLiteral(".new")) &&
         QFile::rename(file + QStringLiteral(".new"), file);
  }
  ::close(lock);
  if (!ok)
    qFatal("%s is missing (bench_queries makes the demo databases)", qPrintable(from));
  return file;
}

// A password nobody needs to know: the benchmarks never log in.
inline QString throwawayPassword() {
  return QString::number(QRandomGenerator::system()->generate64(), 36);
}

// A new database with the schema and no demo rows at `file`.
inline void newDatabase(const QString &file) {
  kres::CreateOptions o;
  o.location = file;
  o.adminPassword = throwawayPassword();
  kres::createDatabase(o);
}

// The demo sets by name.
struct DemoSet {
  const char *name;
  int students, branches, years;
};
inline const DemoSet kSmall{"small", 150, 1, 2};
inline const DemoSet kLarge{"large", 30000, 5, 10};

// The sets a benchmark runs on: small, and large unless YUVA_BENCH_LARGE=0.
// YUVA_BENCH_LARGE=N (a number of students, e.g. 60000) makes the large set
// one of N students in the same branches and years, kept as largeN.fdb.
inline std::vector<DemoSet> demoSets() {
  const QString large = qEnvironmentVariable("YUVA_BENCH_LARGE");
  if (large == QLatin1String("0"))
    return {kSmall};
  bool ok = false;
  const int students = large.toInt(&ok);
  if (ok && students > 1 && students != kLarge.students) {
    static const QByteArray name = "large" + QByteArray::number(students);
    return {kSmall, DemoSet{name.constData(), students, kLarge.branches, kLarge.years}};
  }
  return {kSmall, kLarge};
}

// The path of the demo database of `set` in dataDir(), made there first when
// it is missing (with its progress on stderr).
inline QString demoDatabase(const DemoSet &set) {
  const QString name = QString::fromLatin1(set.name);
  const QString file = dataDir() + QLatin1Char('/') + name + QStringLiteral(".fdb");
  if (QFileInfo::exists(file))
    return file;
  std::fprintf(stderr, "%s veritabanı hazırlanıyor: %s\n", qPrintable(name), qPrintable(file));
  kres::CreateOptions o;
  o.location = file;
  o.adminPassword = throwawayPassword();
  o.demo = true;
  o.demoOptions.students = set.students;
  o.demoOptions.branches = set.branches;
  o.demoOptions.years = set.years;
  o.demoOptions.userPassword = throwawayPassword();
  o.demoOptions.progress = [](const QString &line) {
    std::fprintf(stderr, "\r%s", qPrintable(line));
  };
  QElapsedTimer t;
  t.start();
  kres::createDatabase(o);
  std::fprintf(stderr, "\n%s hazır: %.1f s\n", qPrintable(name), t.elapsed() / 1000.0);
  return file;
}

// The program's data module on a demo database, as the screens use it, with
// the default term of branch 1.
struct ModuleDb {
  std::string name; // of the demo set
  std::unique_ptr<TdModulKres> dm;
  int donem = 0;
};

// Connects `d` to the demo database of `set` (made when missing); false, with
// the reason on stderr, when it cannot connect.
inline bool connectModule(ModuleDb &d, const DemoSet &set) {
  d.name = set.name;
  d.dm = std::make_unique<TdModulKres>();
  QString error;
  try {
    if (d.dm->Baglan(demoDatabase(set), {}, {}, &error)) {
      fb::Transaction t(d.dm->db);
      d.donem = fb::Query::scalar(t, QStringLiteral("SELECT FIRST 1 ID FROM DONEM WHERE"
                                                    " SUBENO = '1' AND VARSAYILAN = 1"))
                    .toInt();
      return true;
    }
  } catch (const std::exception &e) {
    error = QString::fromUtf8(e.what());
  }
  std::fprintf(stderr, "%s: %s\n", set.name, qPrintable(error));
  return false;
}

// The session of the report screens: branch 1, user ADMIN, the templates of
// the source tree.
inline void reportSession() {
  kres::session().branch = QStringLiteral("1");
  kres::session().userName = QStringLiteral("ADMIN");
  kres::session().templateFolder =
      QDir(QStringLiteral(YUVA_SOURCE_DIR_DEFAULT)).filePath(QStringLiteral("taslak"));
}

// Every row of the executed query fetched, each value read; the row count.
inline qint64 fetchRows(fb::Query &q) {
  qint64 rows = 0;
  while (q.next()) {
    for (int i = 0; i < q.columnCount(); ++i)
      benchmark::DoNotOptimize(q.value(i));
    ++rows;
  }
  return rows;
}

// Runs `sql` and fetches every row of it; the row count.
inline qint64 fetchAll(fb::Transaction &t, const kres::queries::Sql &sql) {
  fb::Query q(t);
  kres::queries::apply(q, sql);
  q.exec();
  return fetchRows(q);
}

// Runs `run` (which returns its row count) once per iteration of `state`
// and gives the fastest run's time with its rows; `after` runs after each run,
// off the clock (a commit or a rollback). Sets the "rows" counter.
struct Measured {
  double ms = 0;
  qint64 rows = 0;
};
template <class Run, class After>
Measured fastest(benchmark::State &state, Run &&run, After &&after) {
  qint64 rows = 0;
  double best = 1e30;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    rows = run();
    best = std::min(best, t.nsecsElapsed() / 1e6);
    after();
  }
  state.counters["rows"] = double(rows);
  return {best, rows};
}
template <class Run> Measured fastest(benchmark::State &state, Run &&run) {
  return fastest(state, std::forward<Run>(run), [] {});
}

inline std::string setName(const QString &name) {
  return name.toStdString();
}
inline std::string setName(const std::string &name) {
  return name;
}

// Registers each of `cases` (pairs of a name and a run) on each of `dbs`
// (pointers to something with a `name` of its demo set) as "<case>/<set>",
// timed in milliseconds: measure(state, db, name, run) runs it, tune(b) sets
// how long it runs (MinTime, Iterations). The case names in order, for
// Results::print.
template <class Cases, class Dbs, class Measure, class Tune>
std::vector<std::string> registerCases(const Cases &cases, const Dbs &dbs, Measure measure,
                                       Tune tune) {
  std::vector<std::string> names;
  for (const auto &[name, run] : cases) {
    names.push_back(name);
    for (const auto &db : dbs)
      tune(benchmark::RegisterBenchmark((name + "/" + setName(db->name)).c_str(),
                                        [db = db.get(), name, run, measure](benchmark::State &s) {
                                          measure(s, db, name, run);
                                        })
               ->Unit(benchmark::kMillisecond));
  }
  return names;
}

// The best time and the row count of each case on each demo set, printed as
// one table at the end: a line per case, its time on the small and on the
// large set, large / small, and the rows on each.
class Results {
public:
  void set(const std::string &name, const std::string &demoSet, Measured m) {
    m_entries[name][demoSet] = m;
  }
  Measured get(const std::string &name, const std::string &demoSet) const {
    const auto c = m_entries.find(name);
    if (c == m_entries.end())
      return {};
    const auto e = c->second.find(demoSet);
    return e == c->second.end() ? Measured{} : e->second;
  }
  double ms(const std::string &name, const std::string &demoSet) const {
    return get(name, demoSet).ms;
  }

  // The cases in the order given (all in name order when none is given);
  // `heading` names the first column.
  void print(const char *heading, std::vector<std::string> order = {}) const {
    if (order.empty())
      for (const auto &[name, perSet] : m_entries)
        order.push_back(name);
    int width = int(std::string(heading).size());
    for (const std::string &name : order)
      width = std::max(width, int(name.size()));
    std::printf("\n%-*s %10s %10s %7s %9s %9s\n", width, heading, "small ms", "large ms", "ratio",
                "rows S", "rows L");
    for (const std::string &name : order) {
      const Measured s = get(name, kSmall.name), l = get(name, kLarge.name);
      std::printf("%-*s %10.2f %10.2f %7.2f %9lld %9lld\n", width, name.c_str(), s.ms, l.ms,
                  s.ms > 0 && l.ms > 0 ? l.ms / s.ms : 0.0, static_cast<long long>(s.rows),
                  static_cast<long long>(l.rows));
    }
  }

private:
  std::map<std::string, std::map<std::string, Measured>> m_entries; // case -> set -> entry
};

} // namespace bench
