// The shared queries of the screens (data/queries.h) on the small and the
// large demo database (bench/benchdata.h), every row of the result fetched.
// YUVA_BENCH_LARGE=0 runs on the small one only.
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
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace kres::queries;

namespace {

// One demo database together with the arguments its queries are called with. The transaction is
// declared after the connection and so is destroyed before it.
struct Db {
  QString name;
  std::unique_ptr<fb::Connection> connection;
  std::unique_ptr<fb::Transaction> transaction;
  QString sube = QStringLiteral("1");
  int donem = 0;
  int ogrenciId = 0;
  int senetId = 0;
  // Only a starting value: open() replaces it with the latest ISLEMTARIHI in the branch's KASA
  // rows, so the cash cases ask about a day that has entries.
  QDate today = QDate::currentDate();
};

// Held by pointer so that a Db keeps its address when the vector grows; measure() works on such a
// pointer.
std::vector<std::unique_ptr<Db>> databases;
bench::Results results;

// Opens one database and picks the arguments from its own data. The order matters: the note is
// searched in the term found first, and the student is the one that note belongs to.
std::unique_ptr<Db> open(const bench::DemoSet &set) {
  const QString file = bench::demoDatabase(set);
  auto db = std::make_unique<Db>();
  db->name = QString::fromLatin1(set.name);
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
  // A null result becomes 0 here, and the student is then looked up with that ID.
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

using Run = std::function<qint64(Db &)>;

// Files the time under the query and the database name, which lets the table set small beside
// large. The commit is handed over apart from the run, and the same Transaction object serves the
// next run again.
void measure(benchmark::State &state, Db *db, const std::string &query, const Run &run) {
  results.set(query, db->name.toStdString(),
              bench::fastest(
                  state, [&] { return run(*db); }, [&] { db->transaction->commit(); }));
}

// The cases in the order they are registered. The list is static, so the returned reference stays
// valid after the call. Each function returns its number of rows.
const std::vector<std::pair<std::string, Run>> &queries() {
  static const std::vector<std::pair<std::string, Run>> list = {
      {"studentList",
       [](Db &d) {
         StudentListFilter f;
         f.sube = d.sube;
         f.donem = d.donem;
         return bench::fetchAll(*d.transaction, studentList(f));
       }},
      {"studentNameSearch",
       [](Db &d) {
         StudentListFilter f;
         f.sube = d.sube;
         f.donem = d.donem;
         f.ogrenciSubesi = true;
         // Both name parts contain Turkish letters, so the search is measured on text outside
         // ASCII.
         f.adi = QStringLiteral("ış");
         f.soyadi = QStringLiteral("ö");
         return bench::fetchAll(*d.transaction, studentList(f));
       }},
      {"dueNotes",
       [](Db &d) {
         // The limit lies three days ahead: for 10 May the query gets 13 May.
         return bench::fetchAll(*d.transaction, dueNotes(d.sube, d.donem, d.today.addDays(3)));
       }},
      {"birthdays",
       [](Db &d) { return bench::fetchAll(*d.transaction, birthdays(d.sube, d.today)); }},
      {"dailyCashSums",
       [](Db &d) {
         // This call returns finished sums instead of a query for fetchAll. DoNotOptimize keeps
         // the compiler from dropping the result of variables(), which nothing else uses, and the
         // size of net stands in for a row count.
         const DailyCashSums s = dailyCashSums(*d.transaction, d.sube, d.today, d.today);
         benchmark::DoNotOptimize(s.variables());
         return qint64(s.net.size());
       }},
      {"dailyCashLines",
       [](Db &d) {
         // Two queries over the same single day, one for each value of the last argument; time and
         // rows are those of both together.
         return bench::fetchAll(*d.transaction, cashLines(d.sube, d.today, d.today, 1)) +
                bench::fetchAll(*d.transaction, cashLines(d.sube, d.today, d.today, 2));
       }},
      {"debtors",
       [](Db &d) {
         DebtorFilter f;
         f.sube = d.sube;
         f.donem = d.donem;
         // The day is passed in from the Db, so this case uses the same date as the cash cases.
         f.bugun = d.today;
         return bench::fetchAll(*d.transaction, debtors(f));
       }},
      {"studentNotes",
       [](Db &d) { return bench::fetchAll(*d.transaction, studentNotes(d.ogrenciId)); }},
      {"studentPayments",
       [](Db &d) { return bench::fetchAll(*d.transaction, studentPayments(d.ogrenciId)); }},
      {"noteCollections",
       [](Db &d) { return bench::fetchAll(*d.transaction, noteCollections(d.senetId)); }},
  };
  return list;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  try {
    // All databases are opened before any case is registered. If one fails, the message goes to
    // stderr and the program ends with 1, without measuring the others.
    for (const bench::DemoSet &set : bench::demoSets())
      databases.push_back(open(set));
  } catch (const fb::Error &e) {
    std::fprintf(stderr, "\n%s\n", e.what());
    return 1;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "\n%s\n", e.what());
    return 1;
  }
  // Each case runs for at least 0.3 seconds, which gives a quick query many passes to find its
  // fastest. The returned names keep the printed table in the order of the list.
  const std::vector<std::string> order =
      bench::registerCases(queries(), databases, measure, [](auto *b) { b->MinTime(0.3); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  results.print("query", order);
  // Closes transactions and connections while the QCoreApplication still exists, instead of
  // leaving them to the destruction of statics after main.
  databases.clear();
  return 0;
}
