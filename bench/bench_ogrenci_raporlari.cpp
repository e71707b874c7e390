// The student and class reports and the statistics on the demo databases that
// bench_queries makes (<build>/bench-data/ or $YUVA_BENCH_DIR; run it first).
// Targets on the large set: each report's query under 150 ms for a term; the
// student list of the whole branch to PDF within the engine's per-page cost;
// the statistics screen with all eleven charts drawn under 1 s.
#include "bench/benchdata.h"
#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "finance/finansortak.h"
#include "reporting/engine/report.h"
#include "reporting/ogrenciraporlari.h"
#include "reporting/tfrmistatistik.h"
#include "reporting/tfrmraporogrenciliste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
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
};

std::vector<std::unique_ptr<Db>> databases;
std::map<std::string, std::map<std::string, std::pair<double, qint64>>> results;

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

raporlar::OgrenciFiltresi filtre(const Db &d) {
  raporlar::OgrenciFiltresi f;
  f.sube = QStringLiteral("1");
  f.donem = d.donem;
  f.siralama = raporlar::Siralama::OkulNo;
  return f;
}

// The student list of the branch over every term (each child once, by its
// latest enrolment).
void subeListesi(fb::Dataset &ds, const Db &d) {
  kres::queries::apply(ds, raporlar::ogrenciListesi(filtre(d)));
  ds.setSelectSql(ds.selectSql().replace(
      QStringLiteral("DO.DONEM = :donem AND DO.ID = (SELECT MAX(DO2.ID) FROM DONEMOGRENCI "
                     "DO2 WHERE DO2.OGRENCIID = O.ID AND DO2.DONEM = :donem)"),
      QStringLiteral("DO.ID = (SELECT MAX(DO2.ID) FROM DONEMOGRENCI DO2"
                     " WHERE DO2.OGRENCIID = O.ID)")));
}

using Run = std::function<qint64(Db &)>;

qint64 sorgu(Db &d, const kres::queries::Sql &s) {
  fb::Transaction t(d.dm->db);
  return fetchAll(t, s);
}

const std::vector<std::pair<std::string, Run>> &cases() {
  static const std::vector<std::pair<std::string, Run>> list = {
      {"studentList/query", [](Db &d) { return sorgu(d, raporlar::ogrenciListesi(filtre(d))); }},
      {"classCounts/query",
       [](Db &d) {
         return sorgu(d, raporlar::sinifRaporu(filtre(d), raporlar::SinifModu::SinifListesi));
       }},
      {"classStudents/query",
       [](Db &d) {
         return sorgu(d,
                      raporlar::sinifRaporu(filtre(d), raporlar::SinifModu::SinifOgrenciListesi));
       }},
      {"birthdays/query",
       [](Db &d) {
         raporlar::DogumGunuFiltresi f{
             QStringLiteral("1"), d.donem, 5, {}, raporlar::DogumGunuKisi::Tumu};
         return sorgu(d, raporlar::dogumGunu(f));
       }},
      {"routes/query",
       [](Db &d) {
         raporlar::GuzergahFiltresi f;
         f.sube = QStringLiteral("1");
         f.donem = d.donem;
         return sorgu(d, raporlar::guzergah(f));
       }},
      {"presentState/query",
       [](Db &d) {
         raporlar::MevcutFiltresi f;
         f.sube = QStringLiteral("1");
         f.donem = d.donem;
         return sorgu(d, raporlar::mevcut(f));
       }},
      {"general/query",
       [](Db &d) { return sorgu(d, raporlar::genel(QStringLiteral("1"), d.donem)); }},
      {"monthlyCounts/walk",
       [](Db &d) {
         fb::Transaction t(d.dm->db);
         return qint64(
             raporlar::aylikToplamlar(raporlar::egitimLoguOku(t), QDate::currentDate()).size());
       }},
      {"studentListBranch/query",
       [](Db &d) {
         fb::Transaction t(d.dm->db);
         fb::Dataset ds(t);
         subeListesi(ds, d);
         ds.open();
         return qint64(ds.rowCount());
       }},
      {"studentListBranch/pdf",
       [](Db &d) {
         // The whole branch (every term) as one list: fetched, rendered, written.
         fb::Transaction t(d.dm->db);
         fb::Dataset ds(t);
         subeListesi(ds, d);
         ds.open();
         report::Report r;
         r.load(
             QDir(kres::session().templateFolder).filePath(QStringLiteral("OgrenciListesi.fr3")));
         r.addDataSource(
             std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpOgrencirapor"), &ds));
         QTemporaryDir dir;
         r.exportPdf(dir.filePath(QStringLiteral("liste.pdf")));
         results["studentListBranch/pages"][d.name] = {0, r.prepared().pageCount()};
         return qint64(ds.rowCount());
       }},
      {"statistics/11charts",
       [](Db &d) {
         TfrmIstatistik s(d.dm->db);
         qint64 slices = 0;
         for (int k = 0; k < 11; ++k) {
           s.pastaCiz(k);
           slices += s.dilimler().size();
         }
         return slices;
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
  results[name][db->name] = {best, rows};
}

std::unique_ptr<Db> open(const std::string &name) {
  const QString file = bench::dataDir() + QLatin1Char('/') + QString::fromStdString(name) + ".fdb";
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
  return d;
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
  for (const char *name : {"small", "large"}) {
    if (std::string(name) == "large" && qEnvironmentVariable("YUVA_BENCH_LARGE") == "0")
      continue;
    if (auto d = open(name))
      databases.push_back(std::move(d));
    else
      std::fprintf(stderr, "%s: no demo database in %s (run bench_queries first)\n", name,
                   qPrintable(bench::dataDir()));
  }
  for (const auto &[name, run] : cases())
    for (const auto &db : databases)
      benchmark::RegisterBenchmark(
          (name + "/" + db->name).c_str(),
          [db = db.get(), name, run](benchmark::State &s) { measure(s, db, name, run); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-24s %10s %8s %10s %8s\n", "case", "small ms", "rows", "large ms", "rows");
  for (const auto &[name, per] : results) {
    auto get = [&](const char *db) {
      auto it = per.find(db);
      return it == per.end() ? std::pair<double, qint64>{0, 0} : it->second;
    };
    std::printf("%-24s %10.1f %8lld %10.1f %8lld\n", name.c_str(), get("small").first,
                get("small").second, get("large").first, get("large").second);
  }
  for (auto &d : databases)
    d->dm.reset();
  benchmark::Shutdown();
  return 0;
}
