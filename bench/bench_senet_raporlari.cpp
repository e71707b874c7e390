// The note and debtor reports on the small and large demo databases that
// bench_queries makes (<build>/bench-data/ or $YUVA_BENCH_DIR; run it first):
// for each report the query alone (every row fetched) beside the screen's
// "Listele" (the grid filled, the template loaded, the preview left out).
// Targets: each query under 150 ms on the large set, the screen under 2x its
// query.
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
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

struct Db {
  std::string name;
  std::unique_ptr<TdModulKres> dm;
  int donem = 0;
  QDate ay; // the first day of the term's busiest due month
  int yil = 0;
};

std::vector<std::unique_ptr<Db>> databases;
std::map<std::string, std::map<std::string, double>> results; // case -> db -> ms
std::map<std::string, std::map<std::string, qint64>> rowCounts;

QString dataDir() {
  const QString env = qEnvironmentVariable("YUVA_BENCH_DIR");
  return QDir(env.isEmpty()
                  ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data")
                  : env)
      .absolutePath();
}

qint64 fetchAll(fb::Transaction &t, const kres::queries::Sql &sql) {
  fb::Query q(t);
  kres::queries::apply(q, sql);
  q.exec();
  qint64 rows = 0;
  while (q.next()) {
    for (int i = 0; i < q.columnCount(); ++i)
      benchmark::DoNotOptimize(q.value(i));
    ++rows;
  }
  return rows;
}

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

const std::vector<std::pair<std::string, Run>> &cases() {
  static const std::vector<std::pair<std::string, Run>> list = {
      {"noteReportMonth/query",
       [](Db &d) {
         fb::Transaction t(d.dm->db);
         return fetchAll(t, finans::senetTahsilatSorgusu(ayFiltresi(d, false)));
       }},
      {"noteReportMonth/screen",
       [](Db &d) {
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
         return fetchAll(t, finans::senetTahsilatSorgusu(ayFiltresi(d, true)));
       }},
      {"noteReportYear/screen",
       [](Db &d) {
         TfrmRaporSenet r(d.dm->db);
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
         f.bugun = QDate::currentDate();
         return fetchAll(t, kres::queries::debtors(f));
       }},
      {"debtors/screen",
       [](Db &d) {
         TfrmRaporBorcluOgrenci r(d.dm->db);
         r.Listele();
         return qint64(r.rpBorclu()->rowCount());
       }},
      {"paymentStatusYear/query",
       [](Db &d) {
         fb::Transaction t(d.dm->db);
         return fetchAll(
             t, finans::odemeDurumSorgusu(QDate(d.yil, 1, 1), QDate(d.yil, 12, 31), std::nullopt));
       }},
      {"paymentStatusYear/screen",
       [](Db &d) {
         TfrmRaporOdemeDurum r(d.dm->db);
         r.vade1()->setDate(QDate(d.yil, 1, 1));
         r.vade2()->setDate(QDate(d.yil, 12, 31));
         r.Listele();
         return qint64(r.rpOdemeDurum()->rowCount());
       }},
  };
  return list;
}

void measure(benchmark::State &state, Db *db, const std::string &name, const Run &run) {
  kres::session().term = db->donem;
  qint64 rows = 0;
  double best = 1e30;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    rows = run(*db);
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  state.counters["rows"] = double(rows);
  results[name][db->name] = best;
  rowCounts[name][db->name] = rows;
}

std::unique_ptr<Db> open(const std::string &name) {
  const QString file = dataDir() + QLatin1Char('/') + QString::fromStdString(name) + ".fdb";
  if (!QFileInfo::exists(file))
    return nullptr;
  auto d = std::make_unique<Db>();
  d->name = name;
  d->dm = std::make_unique<TdModulKres>();
  QString hata;
  if (!d->dm->Baglan(file, {}, {}, &hata)) {
    std::fprintf(stderr, "%s\n", qPrintable(hata));
    return nullptr;
  }
  fb::Transaction t(d->dm->db);
  d->donem = fb::Query::scalar(t, QStringLiteral("SELECT FIRST 1 ID FROM DONEM WHERE SUBENO = '1'"
                                                 " AND VARSAYILAN = 1"))
                 .toInt();
  const QVariant ay =
      fb::Query::scalar(t,
                        QStringLiteral("SELECT FIRST 1 CAST(EXTRACT(YEAR FROM VADETARIHI) * 10000 +"
                                       " EXTRACT(MONTH FROM VADETARIHI) * 100 + 1 AS INTEGER)"
                                       " FROM SENETLER WHERE SUBENO = '1' AND DONEMID = :d"
                                       " GROUP BY 1 ORDER BY COUNT(*) DESC"),
                        {{QStringLiteral("d"), d->donem}});
  const QDate bugun = QDate::currentDate();
  d->ay = ay.isNull() ? QDate(bugun.year(), bugun.month(), 1)
                      : QDate::fromString(QString::number(ay.toInt()), QStringLiteral("yyyyMMdd"));
  d->yil = d->ay.year();
  return d;
}

void printSummary() {
  std::printf("\n%-26s %10s %10s %7s %8s %8s\n", "case", "small ms", "large ms", "ratio", "rows S",
              "rows L");
  for (const auto &[name, run] : cases()) {
    Q_UNUSED(run);
    const auto &r = results[name];
    const auto &n = rowCounts[name];
    const double s = r.count("small") ? r.at("small") : 0;
    const double l = r.count("large") ? r.at("large") : 0;
    std::printf("%-26s %10.2f %10.2f %7.2f %8lld %8lld\n", name.c_str(), s, l,
                s > 0 && l > 0 ? l / s : 0.0, n.count("small") ? n.at("small") : 0LL,
                n.count("large") ? n.at("large") : 0LL);
  }
  std::printf("\nscreen / query (large):\n");
  for (const char *c : {"noteReportMonth", "noteReportYear", "debtors", "paymentStatusYear"}) {
    const auto &q = results[std::string(c) + "/query"];
    const auto &s = results[std::string(c) + "/screen"];
    if (q.count("large") && s.count("large"))
      std::printf("%-26s %7.2f\n", c, s.at("large") / q.at("large"));
  }
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  kres::session().branch = QStringLiteral("1");
  kres::session().userName = QStringLiteral("ADMIN");
  kres::session().templateFolder =
      QDir(QStringLiteral(YUVA_SOURCE_DIR_DEFAULT)).filePath(QStringLiteral("taslak"));
  // The preview is what the user looks at; it is not part of the listing.
  finans::setRaporIsleyici([](report::Report &, finans::RaporModu) {});
  for (const char *name : {"small", "large"}) {
    if (std::string(name) == "large" && qEnvironmentVariable("YUVA_BENCH_LARGE") == "0")
      continue;
    if (auto d = open(name))
      databases.push_back(std::move(d));
    else
      std::fprintf(stderr, "%s: no demo database in %s (run bench_queries first)\n", name,
                   qPrintable(dataDir()));
  }
  for (const auto &[name, run] : cases())
    for (const auto &db : databases)
      benchmark::RegisterBenchmark(
          (name + "/" + db->name).c_str(),
          [db = db.get(), name, run](benchmark::State &s) { measure(s, db, name, run); })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  databases.clear();
  return 0;
}
