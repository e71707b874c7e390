// The shared queries of the screens (data/queries.h) on a small and a large
// demo database, every row of the result fetched:
//   small - the default demo: about 150 students, 1 branch, 2 years
//   large - 30,000 students, 5 branches, 10 years (about 300,000 notes,
//           1,000,000 cash rows and 1,000,000 absences)
// The databases are made once and kept in <build>/bench-data/ (or
// $YUVA_BENCH_DIR); making the large one takes many minutes. Set
// YUVA_BENCH_LARGE=0 to run on the small one only.
// Targets: a query whose result does not grow with the database grows at most
// 1.5x from small to large; no query takes over 150 ms on the large one.
#include "bench/benchdata.h"
#include "data/dbcreate.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/queries.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace kres::queries;

namespace {

struct Db {
  QString name;
  std::unique_ptr<fb::Connection> connection;
  std::unique_ptr<fb::Transaction> transaction;
  QString sube = QStringLiteral("1");
  int donem = 0;
  int ogrenciId = 0;
  int senetId = 0;
  QDate today = QDate::currentDate();
};

std::vector<std::unique_ptr<Db>> databases;
std::map<std::string, std::map<std::string, double>> results; // query -> db -> ms
std::map<std::string, std::map<std::string, qint64>> rowCounts;

// A password nobody needs to know: the benchmark never logs in.
QString throwawayPassword() {
  return QString::number(QRandomGenerator::system()->generate64(), 36);
}

std::unique_ptr<Db> open(const QString &name, int students, int branches, int years) {
  const QString file = bench::dataDir() + QLatin1Char('/') + name + QStringLiteral(".fdb");
  if (!QFileInfo::exists(file)) {
    std::fprintf(stderr, "%s veritabanı hazırlanıyor: %s\n", qPrintable(name), qPrintable(file));
    kres::CreateOptions o;
    o.location = file;
    o.adminPassword = throwawayPassword();
    o.demo = true;
    o.demoOptions.students = students;
    o.demoOptions.branches = branches;
    o.demoOptions.years = years;
    o.demoOptions.userPassword = throwawayPassword();
    o.demoOptions.progress = [](const QString &line) {
      std::fprintf(stderr, "\r%s", qPrintable(line));
    };
    QElapsedTimer t;
    t.start();
    kres::createDatabase(o);
    std::fprintf(stderr, "\n%s hazır: %.1f s\n", qPrintable(name), t.elapsed() / 1000.0);
  }
  auto db = std::make_unique<Db>();
  db->name = name;
  db->connection = std::make_unique<fb::Connection>();
  db->connection->open(file);
  bench::bringUpToDate(*db->connection);
  db->transaction = std::make_unique<fb::Transaction>(*db->connection);
  fb::Transaction &t = *db->transaction;
  db->donem = fb::Query::scalar(t,
                                QStringLiteral("SELECT FIRST 1 ID FROM DONEM WHERE SUBENO = :s"
                                               " AND VARSAYILAN = 1"),
                                {{QStringLiteral("s"), db->sube}})
                  .toInt();
  // A student of the current term with collected notes, and one of those notes.
  const QVariant note =
      fb::Query::scalar(t,
                        QStringLiteral("SELECT FIRST 1 S.ID FROM SENETLER S WHERE S.SUBENO = :s AND"
                                       " S.DONEMID = :d AND S.ODEMEMIKTARI > 0 ORDER BY S.ID DESC"),
                        {{QStringLiteral("s"), db->sube}, {QStringLiteral("d"), db->donem}});
  db->senetId = note.toInt();
  db->ogrenciId =
      fb::Query::scalar(t, QStringLiteral("SELECT OGRENCIID FROM SENETLER WHERE ID = :id"),
                        {{QStringLiteral("id"), db->senetId}})
          .toInt();
  // The busiest day of the cash book that is not in the future.
  db->today =
      fb::Query::scalar(t, QStringLiteral("SELECT MAX(ISLEMTARIHI) FROM KASA WHERE SUBENO = :s"),
                        {{QStringLiteral("s"), db->sube}})
          .toDate();
  return db;
}

qint64 fetchAll(fb::Transaction &t, const Sql &sql) {
  fb::Query q(t);
  apply(q, sql);
  q.exec();
  qint64 rows = 0;
  while (q.next()) {
    for (int i = 0; i < q.columnCount(); ++i)
      benchmark::DoNotOptimize(q.value(i));
    ++rows;
  }
  return rows;
}

using Run = std::function<qint64(Db &)>;

void measure(benchmark::State &state, Db *db, const std::string &query, const Run &run) {
  qint64 rows = 0;
  double best = 1e30;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    rows = run(*db);
    best = std::min(best, t.nsecsElapsed() / 1e6);
    db->transaction->commit();
  }
  state.counters["rows"] = double(rows);
  results[query][db->name.toStdString()] = best;
  rowCounts[query][db->name.toStdString()] = rows;
}

const std::vector<std::pair<std::string, Run>> &queries() {
  static const std::vector<std::pair<std::string, Run>> list = {
      {"studentList",
       [](Db &d) {
         StudentListFilter f;
         f.sube = d.sube;
         f.donem = d.donem;
         return fetchAll(*d.transaction, studentList(f));
       }},
      {"studentNameSearch",
       [](Db &d) {
         StudentListFilter f;
         f.sube = d.sube;
         f.donem = d.donem;
         f.ogrenciSubesi = true;
         f.adi = QStringLiteral("ış");
         f.soyadi = QStringLiteral("ö");
         return fetchAll(*d.transaction, studentList(f));
       }},
      {"dueNotes",
       [](Db &d) {
         return fetchAll(*d.transaction, dueNotes(d.sube, d.donem, d.today.addDays(3)));
       }},
      {"birthdays", [](Db &d) { return fetchAll(*d.transaction, birthdays(d.sube, d.today)); }},
      {"dailyCashSums",
       [](Db &d) {
         const DailyCashSums s = dailyCashSums(*d.transaction, d.sube, d.today, d.today);
         benchmark::DoNotOptimize(s.variables());
         return qint64(s.net.size());
       }},
      {"dailyCashLines",
       [](Db &d) {
         return fetchAll(*d.transaction, cashLines(d.sube, d.today, d.today, 1)) +
                fetchAll(*d.transaction, cashLines(d.sube, d.today, d.today, 2));
       }},
      {"debtors",
       [](Db &d) {
         DebtorFilter f;
         f.sube = d.sube;
         f.donem = d.donem;
         f.bugun = d.today;
         return fetchAll(*d.transaction, debtors(f));
       }},
      {"studentNotes", [](Db &d) { return fetchAll(*d.transaction, studentNotes(d.ogrenciId)); }},
      {"studentPayments",
       [](Db &d) { return fetchAll(*d.transaction, studentPayments(d.ogrenciId)); }},
      {"noteCollections",
       [](Db &d) { return fetchAll(*d.transaction, noteCollections(d.senetId)); }},
  };
  return list;
}

void printSummary() {
  std::printf("\n%-20s %12s %12s %8s %10s %10s\n", "query", "small ms", "large ms", "ratio",
              "rows S", "rows L");
  for (const auto &[query, run] : queries()) {
    Q_UNUSED(run);
    const auto &r = results[query];
    const auto &n = rowCounts[query];
    const double s = r.count("small") ? r.at("small") : 0;
    const double l = r.count("large") ? r.at("large") : 0;
    std::printf("%-20s %12.2f %12.2f %8.2f %10lld %10lld\n", query.c_str(), s, l,
                s > 0 && l > 0 ? l / s : 0.0, n.count("small") ? n.at("small") : 0LL,
                n.count("large") ? n.at("large") : 0LL);
  }
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  try {
    databases.push_back(open(QStringLiteral("small"), 150, 1, 2));
    if (qEnvironmentVariable("YUVA_BENCH_LARGE") != QLatin1String("0"))
      databases.push_back(open(QStringLiteral("large"), 30000, 5, 10));
  } catch (const fb::Error &e) {
    std::fprintf(stderr, "\n%s\n", e.what());
    return 1;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "\n%s\n", e.what());
    return 1;
  }
  for (const auto &[query, run] : queries())
    for (const auto &db : databases)
      benchmark::RegisterBenchmark(
          (query + "/" + db->name.toStdString()).c_str(),
          [db = db.get(), query, run](benchmark::State &s) { measure(s, db, query, run); })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  databases.clear();
  return 0;
}
