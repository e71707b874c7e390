// The student and class reports and the statistics on the demo databases
// (bench/benchdata.h, made when missing).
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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

using Db = bench::ModuleDb;

// main fills this list with the demo databases it could connect, and registerCases then combines
// them with the entries of cases(). For such a pair measure() points the session at the database's
// term, times the case and stores the fastest run in the shared results, which main prints as a
// table at the end. The benchmarks use the databases through pointers, so the list must stay alive
// until they have run.
std::vector<std::unique_ptr<Db>> databases;
bench::Results results;

// The common filter of the student and class reports: branch 1, the term of the given database,
// ordered by school number.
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
  // Turns the list of one term into one over all terms by dropping both :donem conditions, so
  // MAX(ID) picks a child's latest enrolment overall. The searched text must match the SQL of
  // ogrenciListesi exactly: replace() changes nothing when it finds no match, and the list would
  // then stay limited to one term.
  ds.setSelectSql(ds.selectSql().replace(
      QStringLiteral("DO.DONEM = :donem AND DO.ID = (SELECT MAX(DO2.ID) FROM DONEMOGRENCI "
                     "DO2 WHERE DO2.OGRENCIID = O.ID AND DO2.DONEM = :donem)"),
      QStringLiteral("DO.ID = (SELECT MAX(DO2.ID) FROM DONEMOGRENCI DO2"
                     " WHERE DO2.OGRENCIID = O.ID)")));
}

using Run = std::function<qint64(Db &)>;

// Opens its own transaction, so the cost of starting and ending it is part of each query's time.
qint64 sorgu(Db &d, const kres::queries::Sql &s) {
  fb::Transaction t(d.dm->db);
  return bench::fetchAll(t, s);
}

// A static list, built on the first call and returned by reference, so the entries stay valid for
// as long as the benchmarks run.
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
         // The fields are set by position, so this line depends on their order in the struct.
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
         // Times reading the log and adding it up together. Today's date is an input, so runs on
         // different days may not cover the same span.
         fb::Transaction t(d.dm->db);
         return qint64(
             raporlar::aylikToplamlar(raporlar::egitimLoguOku(t), QDate::currentDate()).size());
       }},
      {"studentListBranch/query",
       [](Db &d) {
         fb::Transaction t(d.dm->db);
         // Unlike the cases that go through sorgu(), this keeps the rows in a dataset, as the PDF
         // case does, so the two can be compared to see what rendering adds.
         fb::Dataset ds(t);
         subeListesi(ds, d);
         ds.open();
         return qint64(ds.rowCount());
       }},
      {"studentListBranch/pdf",
       [](Db &d) {
         // The whole branch (every term) as one list: fetched, rendered, written.
         fb::Transaction t(d.dm->db);
         // Declared before the report because the report's data source holds a pointer to it; the
         // report is then destroyed first.
         fb::Dataset ds(t);
         subeListesi(ds, d);
         ds.open();
         report::Report r;
         r.load(
             QDir(kres::session().templateFolder).filePath(QStringLiteral("OgrenciListesi.fr3")));
         r.addDataSource(
             std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpOgrencirapor"), &ds));
         // The folder and the PDF in it are removed at the end of each run, which is part of the
         // measured time.
         QTemporaryDir dir;
         r.exportPdf(dir.filePath(QStringLiteral("liste.pdf")));
         // Stores the page count beside the timings, with 0 in place of a time. It is read after
         // the export, when the pages have been prepared.
         results.set("studentListBranch/pages", d.name, {0, r.prepared().pageCount()});
         return qint64(ds.rowCount());
       }},
      {"statistics/11charts",
       [](Db &d) {
         // A new screen is built for each run, so its construction counts. Charts 0 to 10 are
         // drawn in turn, and the slices are counted after each drawing, before the next one.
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
  // The session is shared by all databases, so the term must be set again before each case;
  // otherwise code that reads it would use the term of another database.
  kres::session().term = db->donem;
  results.set(name, db->name, bench::fastest(state, [&] { return run(*db); }));
}

} // namespace

int main(int argc, char **argv) {
  // Replaces any platform set in the environment, and must come before QApplication, which reads
  // it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::reportSession();
  for (const bench::DemoSet &set : bench::demoSets()) {
    auto d = std::make_unique<Db>();
    // A set that cannot be connected is left out, and the cases run on the remaining ones.
    if (bench::connectModule(*d, set))
      databases.push_back(std::move(d));
  }
  // Comes after the list is complete, since the cases are registered for the databases in it.
  bench::registerCases(cases(), databases, measure, [](auto *b) { b->Iterations(3); });
  benchmark::RunSpecifiedBenchmarks();
  results.print("case");
  // The list is global and outlives app, so the data modules are released here while the
  // application object still exists.
  for (auto &d : databases)
    d->dm.reset();
  benchmark::Shutdown();
  return 0;
}
