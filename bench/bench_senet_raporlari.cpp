// The note and debtor reports on the small and large demo databases
// (bench/benchdata.h, made when missing):
// for each report the query alone (every row fetched) beside the screen's
// "Listele" (the grid filled, the template loaded, the preview left out).
// Targets: each query under 150 ms on the large set, the screen under 2x its
// query.
#include "bench/benchdata.h"
#include "data/dmodulkres.h"
#include "data/fb/connection.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/queries.h"
#include "finance/finansortak.h"
#include "finance/senetraporlari.h"
#include "finance/tfrmraporborcluogrenci.h"
#include "finance/tfrmraporodemedurum.h"
#include "finance/tfrmraporsenet.h"
#include "ui/editors.h"

#include <QApplication>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// Adds the report period to the module's database. Both fields are taken from the notes of the set
// itself, so each size is measured on a month that has many rows.
struct Db : bench::ModuleDb {
  QDate ay; // the first day of the term's busiest due month
  int yil = 0;
};

std::vector<std::unique_ptr<Db>> databases;
bench::Results results;

// The period and conditions shared by the query and screen cases, so that both list the same
// notes. The month's end is found by going one month on and one day back: 1 February 2024 gives 1
// March, then 29 February. With yil set, the range is the whole calendar year.
finans::SenetRaporFiltre ayFiltresi(const Db &d, bool yil) {
  finans::SenetRaporFiltre f;
  f.sube = QStringLiteral("1");
  f.aktifDonem = d.donem;
  f.durum = finans::SenetRaporFiltre::Durum::Tumu;
  f.vade1 = yil ? QDate(d.yil, 1, 1) : d.ay;
  f.vade2 = yil ? QDate(d.yil, 12, 31) : d.ay.addMonths(1).addDays(-1);
  return f;
}

using Run = std::function<qint64(Db &)>;

// The names come in pairs, "x/query" and "x/screen". printSummary() puts them together again from
// the part before the slash, so a renamed case must be renamed there as well.
const std::vector<std::pair<std::string, Run>> &cases() {
  static const std::vector<std::pair<std::string, Run>> list = {
      {"noteReportMonth/query",
       [](Db &d) {
         // A new transaction for each pass, so starting it is part of the query's time.
         fb::Transaction t(d.dm->db);
         return bench::fetchAll(t, finans::senetTahsilatSorgusu(ayFiltresi(d, false)));
       }},
      {"noteReportMonth/screen",
       [](Db &d) {
         // The form is built and destroyed in each pass, so the screen's time includes both. The
         // choice and the dates have to be set before Listele(), which works from them.
         TfrmRaporSenet r(d.dm->db);
         r.tumSenetler()->setChecked(true);
         r.vade1()->setDate(ayFiltresi(d, false).vade1);
         r.vade2()->setDate(ayFiltresi(d, false).vade2);
         r.Listele();
         return qint64(r.rpTahsilat()->rowCount());
       }},
      {"noteReportYear/query",
       [](Db &d) {
         fb::Transaction t(d.dm->db);
         return bench::fetchAll(t, finans::senetTahsilatSorgusu(ayFiltresi(d, true)));
       }},
      {"noteReportYear/screen",
       [](Db &d) {
         TfrmRaporSenet r(d.dm->db);
         // Matches Durum::Tumu in ayFiltresi(), so the screen is not compared with a query under
         // another condition.
         r.tumSenetler()->setChecked(true);
         r.vade1()->setDate(ayFiltresi(d, true).vade1);
         r.vade2()->setDate(ayFiltresi(d, true).vade2);
         r.Listele();
         return qint64(r.rpTahsilat()->rowCount());
       }},
      {"debtors/query",
       [](Db &d) {
         fb::Transaction t(d.dm->db);
         kres::queries::DebtorFilter f;
         f.sube = QStringLiteral("1");
         f.donem = d.donem;
         // The debtors are taken as of the current date, so the result can change with the day of
         // the run.
         f.bugun = QDate::currentDate();
         return bench::fetchAll(t, kres::queries::debtors(f));
       }},
      {"debtors/screen",
       [](Db &d) {
         // Nothing is set on this form: it lists with its own defaults and the session.
         TfrmRaporBorcluOgrenci r(d.dm->db);
         r.Listele();
         return qint64(r.rpBorclu()->rowCount());
       }},
      {"paymentStatusYear/query",
       [](Db &d) {
         fb::Transaction t(d.dm->db);
         return bench::fetchAll(
             t, finans::odemeDurumSorgusu(QDate(d.yil, 1, 1), QDate(d.yil, 12, 31), std::nullopt));
       }},
      {"paymentStatusYear/screen",
       [](Db &d) {
         // Given the same first and last day of the year as the query case above.
         TfrmRaporOdemeDurum r(d.dm->db);
         r.vade1()->setDate(QDate(d.yil, 1, 1));
         r.vade2()->setDate(QDate(d.yil, 12, 31));
         r.Listele();
         return qint64(r.rpOdemeDurum()->rowCount());
       }},
  };
  return list;
}

// The session is shared by the whole program while each database has its own term. It is set again
// before every measurement, because the forms are not handed a term and would otherwise keep that
// of the database measured before.
void measure(benchmark::State &state, Db *db, const std::string &name, const Run &run) {
  kres::session().term = db->donem;
  results.set(name, db->name, bench::fastest(state, [&] { return run(*db); }));
}

// Returns null when the module cannot be connected, and main then leaves that set out. Otherwise
// it finds the month of the term in which the most notes fall due.
std::unique_ptr<Db> open(const bench::DemoSet &set) {
  auto d = std::make_unique<Db>();
  if (!bench::connectModule(*d, set))
    return nullptr;
  fb::Transaction t(d->dm->db);
  // The month comes back as one number that reads as a date: September 2024 is 2024 * 10000 + 9 *
  // 100 + 1 = 20240901. Grouping by it and sorting by the count puts the busiest month first.
  const QVariant ay =
      fb::Query::scalar(t,
                        QStringLiteral("SELECT FIRST 1 CAST(EXTRACT(YEAR FROM VADETARIHI) * 10000 +"
                                       " EXTRACT(MONTH FROM VADETARIHI) * 100 + 1 AS INTEGER)"
                                       " FROM SENETLER WHERE SUBENO = '1' AND DONEMID = :d"
                                       " GROUP BY 1 ORDER BY COUNT(*) DESC"),
                        {{QStringLiteral("d"), d->donem}});
  const QDate bugun = QDate::currentDate();
  // With no notes in the term the result is null, and the current month is used instead. Otherwise
  // the eight digits are parsed as year, month and day.
  d->ay = ay.isNull() ? QDate(bugun.year(), bugun.month(), 1)
                      : QDate::fromString(QString::number(ay.toInt()), QStringLiteral("yyyyMMdd"));
  d->yil = d->ay.year();
  return d;
}

// Prints the table of all cases, then how many times its query's time each screen takes on the
// large set: 40 ms against 25 ms gives 1.60.
void printSummary(const std::vector<std::string> &order) {
  results.print("case", order);
  std::printf("\nscreen / query (large):\n");
  for (const char *c : {"noteReportMonth", "noteReportYear", "debtors", "paymentStatusYear"}) {
    const double q = results.ms(std::string(c) + "/query", bench::kLarge.name);
    const double s = results.ms(std::string(c) + "/screen", bench::kLarge.name);
    // Both times must be above zero, so a pair without two measured values is passed over and
    // nothing is divided by zero.
    if (q > 0 && s > 0)
      std::printf("%-26s %7.2f\n", c, s / q);
  }
}

} // namespace

int main(int argc, char **argv) {
  // Has to come before the QApplication, which picks its platform while it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::reportSession();
  // The preview is what the user looks at; it is not part of the listing.
  finans::setRaporIsleyici([](report::Report &, finans::RaporModu) {});
  // A set that did not open is skipped and the cases still run on the rest.
  for (const bench::DemoSet &set : bench::demoSets())
    if (auto d = open(set))
      databases.push_back(std::move(d));
  // The cases work on the opened databases, so the vector has to stay filled until the run below
  // is over.
  const std::vector<std::string> order =
      bench::registerCases(cases(), databases, measure, [](auto *b) { b->MinTime(0.3); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary(order);
  // The databases are released here, while the QApplication still exists, and not with the statics
  // after main.
  databases.clear();
  return 0;
}
