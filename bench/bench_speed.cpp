// Screens of the large demo set side by side with what they stand on, each
// pair measured in turn several times; the ratio printed is the median of the
// pairs' ratios:
//   startup  - yuva from its start to the login window shown
//                vs a minimal Qt Widgets program showing a window
//                (bench_minimal_window)                          target <= 1.5
//   transfer - ">>" on the term transfer screen with "Eğitimleride Aktar"
//              for the students of the active term
//                vs the same transfer as set-based SQL in this process
//                                                                target <= 3
//   backup   - the exit backup screen ("Yedekle")
//                vs gbak -b of the same database                 target <= 1.05
//   restore  - "Yedekten Geri Yükle" of a backup of it: the restore through
//              the service and the check (open, every table counted)
//                vs gbak -c of the same backup                   target <= 1.3
//   cashbook - "Tümü" on the cash book of the busiest branch: the time until
//              the first rows are shown and the heap the list holds once every
//              row is fetched                 targets <= 0.5 s and <= 40 MB
//              (beside the cash book query alone, every row read)
//
// The database is a copy of the large demo set (bench/benchdata.h; its schema
// is brought up to date with data/guncelle/ first), made once as speed.fdb in
// the same folder; the
// transfer adds rows to new terms and removes them again. The start-up pair
// is meaningful under a display (run under xvfb-run); the others run
// offscreen. Select pairs with
// --benchmark_filter=startup|transfer|backup|restore|cashbook.
#include "app/donem.h"
#include "app/geriyukle.h"
#include "app/session.h"
#include "app/yedekleme.h"
#include "bench/benchdata.h"
#include "data/dmodulkres.h"
#include "data/fb/backupservice.h"
#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "finance/tfrmkasa.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace {

// Wall time, and the CPU time of this process (every thread, the embedded
// engine's among them) and of the programs it waited for: the build machine
// is shared, so the CPU time is the steadier figure.
struct Lap {
  double wall = 0, cpu = 0; // seconds
};

double cpuNow() {
  timespec self{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &self);
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  const auto tv = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return double(self.tv_sec) + double(self.tv_nsec) / 1e9 + tv(children.ru_utime) +
         tv(children.ru_stime);
}

class Stopwatch {
public:
  Stopwatch() : m_cpu(cpuNow()) { m_wall.start(); }
  Lap lap() const { return {double(m_wall.nsecsElapsed()) / 1e9, cpuNow() - m_cpu}; }

private:
  QElapsedTimer m_wall;
  double m_cpu;
};

struct Pair {
  std::vector<Lap> screen, reference; // one per round
  // The median of the rounds' ratios.
  double ratio(double Lap::*figure) const {
    std::vector<double> r;
    for (size_t i = 0; i < std::min(screen.size(), reference.size()); ++i)
      if (reference[i].*figure > 0)
        r.push_back(screen[i].*figure / (reference[i].*figure));
    if (r.empty())
      return 0;
    std::sort(r.begin(), r.end());
    return r[r.size() / 2];
  }
};
std::map<std::string, Pair> pairs;
std::vector<std::string> notes;
std::vector<double> heldMB; // the cash book list's heap, per round
QString databaseFile;

qint64 heapInUse() {
  malloc_trim(0);
  return qint64(mallinfo2().uordblks);
}

void benchSession(const QString &branch, int term) {
  kres::session() = kres::Session{};
  kres::session().branch = branch;
  kres::session().term = term;
  kres::session().userName = QStringLiteral("BENCH");
  kres::session().classRestriction = -1;
  kres::session().databaseLocation = databaseFile;
  kres::session().user = {{QStringLiteral("TAMYETKI"), 1},
                          {QStringLiteral("KASARAPORGOREBILIR"), 1},
                          {QStringLiteral("KASASILEBILIR"), 1}};
}

int activeTerm(fb::Transaction &t, const QString &branch) {
  return fb::Query::scalar(t,
                           QStringLiteral("select first 1 ID from DONEM where SUBENO = :s"
                                          " order by VARSAYILAN desc, ID desc"),
                           {{QStringLiteral("s"), branch}})
      .toInt();
}

// ---------------------------------------------------------------- start-up

Lap startOnce(const QString &program) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("YUVA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QFileInfo(program).absolutePath());
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  const Stopwatch t;
  p.start(program, {});
  p.waitForFinished(-1);
  return t.lap();
}

void BM_Startup(benchmark::State &state) {
  const QString bin = QCoreApplication::applicationDirPath();
  const QString yuva = QDir(bin).filePath(QStringLiteral("../bin/yuva"));
  const QString minimal = QDir(bin).filePath(QStringLiteral("bench_minimal_window"));
  if (!QFileInfo::exists(yuva) || !QFileInfo::exists(minimal)) {
    state.SkipWithError("yuva or bench_minimal_window not built");
    return;
  }
  Pair &p = pairs["startup to the login window"];
  startOnce(yuva); // warm the file cache
  startOnce(minimal);
  for (auto _ : state) {
    p.screen.push_back(startOnce(yuva));
    p.reference.push_back(startOnce(minimal));
    state.SetIterationTime(p.screen.back().wall);
  }
}

// ---------------------------------------------------------------- transfer

int newTerm(fb::Connection &c, const QString &branch, const QString &name) {
  fb::Transaction t(c);
  fb::Query q(t, QStringLiteral("insert into DONEM (DONEMADI, SUBENO) values (:n, :s)"
                                " returning ID"));
  q.bind(QStringLiteral("n"), name).bind(QStringLiteral("s"), branch);
  q.exec();
  const int id = q.next() ? q.value(0).toInt() : 0;
  q.close();
  t.commit();
  return id;
}

void dropTerm(fb::Connection &c, int term) {
  fb::Transaction t(c);
  const QVariantMap p{{QStringLiteral("d"), term}};
  fb::Query::execute(t, QStringLiteral("delete from EGITIMLER where DONEMI = :d"), p);
  fb::Query::execute(t, QStringLiteral("delete from DONEMOGRENCI where DONEM = :d"), p);
  fb::Query::execute(t, QStringLiteral("delete from DONEM where ID = :d"), p);
  t.commit();
}

// The transfer as two statements: every registered student of the source
// term into the target term, with the first education row of the source term.
void setBasedTransfer(fb::Connection &c, int source, int target) {
  fb::Transaction t(c);
  const QVariantMap p{{QStringLiteral("kaynak"), source}, {QStringLiteral("hedef"), target}};
  const QString students = QStringLiteral(
      "O.KAYITTURU = 1 and exists (select 1 from DONEMOGRENCI D where D.OGRENCIID = O.ID"
      " and D.DONEM = :kaynak)");
  fb::Query::execute(t,
                     QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID)"
                                    " select :hedef, O.ID from OGRENCI O where ") +
                         students,
                     p);
  fb::Query::execute(
      t,
      QStringLiteral("insert into EGITIMLER (DONEMI, OGRENCIID, TARIH, SINIFI, OGRENIMSEKLI,"
                     " DURUMU, SUBENO, AYRILISTARIHI)"
                     " select :hedef, E.OGRENCIID, E.TARIH, E.SINIFI, E.OGRENIMSEKLI, E.DURUMU,"
                     " E.SUBENO, E.AYRILISTARIHI from OGRENCI O join EGITIMLER E on E.ID ="
                     " (select min(E2.ID + 0) from EGITIMLER E2 where E2.OGRENCIID = O.ID"
                     " and E2.DONEMI = :kaynak) where ") +
          students,
      p);
  t.commit();
}

void BM_Transfer(benchmark::State &state) {
  TdModulKres dm;
  if (!dm.Baglan(databaseFile, {}, {})) {
    state.SkipWithError("no connection");
    return;
  }
  const QString branch = QStringLiteral("1");
  int source = 0;
  {
    fb::Transaction t(dm.db);
    source = activeTerm(t, branch);
  }
  benchSession(branch, source);
  Pair &p = pairs["term transfer >>"];
  qint64 students = 0;
  for (auto _ : state) {
    const int a = newTerm(dm.db, branch, QStringLiteral("Ölçüm A"));
    const int b = newTerm(dm.db, branch, QStringLiteral("Ölçüm B"));
    {
      TfrmDonemAktar screen(dm);
      screen.TumOgrenciler();
      students = screen.source()->rowCount();
      screen.targetTerm()->setCurrentIndex(screen.targetTerm()->findData(a));
      screen.egitimlerideAktar()->setChecked(true);
      const Stopwatch t;
      screen.TumunuAktar();
      p.screen.push_back(t.lap());
      if (screen.target()->rowCount() != students)
        state.SkipWithError("the screen did not transfer every student");
    }
    const Stopwatch t;
    setBasedTransfer(dm.db, source, b);
    p.reference.push_back(t.lap());
    state.SetIterationTime(p.screen.back().wall);
    dm.tr.commit();
    dropTerm(dm.db, a);
    dropTerm(dm.db, b);
    dm.tr.start();
  }
  notes.push_back("term transfer: " + std::to_string(students) + " students");
}

// ---------------------------------------------------------------- backup

Lap gbak(const QString &file) {
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  const Stopwatch t;
  p.start(QStandardPaths::findExecutable(QStringLiteral("gbak")),
          {QStringLiteral("-b"), databaseFile, file});
  p.waitForFinished(-1);
  if (p.exitCode() != 0)
    std::fprintf(stderr, "gbak: %s\n", p.readAllStandardError().constData());
  return t.lap();
}

void BM_Backup(benchmark::State &state) {
  if (QStandardPaths::findExecutable(QStringLiteral("gbak")).isEmpty()) {
    state.SkipWithError("gbak not found");
    return;
  }
  QTemporaryDir programDir(bench::dataDir() + QStringLiteral("/yedek-XXXXXX"));
  ui::msg::script();
  Pair &p = pairs["exit backup"];
  Pair &service = pairs["backup service alone"];
  for (auto _ : state) {
    Lap screenLap;
    {
      TdModulKres dm;
      if (!dm.Baglan(databaseFile, {}, {})) {
        state.SkipWithError("no connection");
        break;
      }
      benchSession(QStringLiteral("1"), 0);
      TfrmYedekleme screen(dm, databaseFile, {}, programDir.path());
      const Stopwatch t;
      if (!screen.Yedekle())
        state.SkipWithError("the backup screen failed");
      screenLap = t.lap();
      QFile::remove(screen.lastBackupFile());
    }
    const QString file = programDir.filePath(QStringLiteral("gbak.fbk"));
    const Lap reference = gbak(file);
    QFile::remove(file);
    const Stopwatch t;
    fb::BackupService(databaseFile, {}, {}).backup(file, [](const QString &) {});
    service.screen.push_back(t.lap());
    service.reference.push_back(reference);
    QFile::remove(file);
    p.screen.push_back(screenLap);
    p.reference.push_back(reference);
    state.SetIterationTime(screenLap.wall);
  }
  ui::msg::endScript();
}

// ---------------------------------------------------------------- restore

void BM_Restore(benchmark::State &state) {
  if (QStandardPaths::findExecutable(QStringLiteral("gbak")).isEmpty()) {
    state.SkipWithError("gbak not found");
    return;
  }
  QTemporaryDir dir(bench::dataDir() + QStringLiteral("/geri-XXXXXX"));
  const QString backup = dir.filePath(QStringLiteral("yedek.fbk"));
  fb::BackupService(databaseFile, {}, {}).backup(backup, [](const QString &) {});
  Pair &p = pairs["restore and check"];
  for (auto _ : state) {
    const QString target = dir.filePath(QStringLiteral("geri.fdb"));
    const Stopwatch t;
    kres::geriYukle(backup, target, {}, {}, nullptr);
    const Lap screenLap = t.lap();
    QFile::remove(target);
    QProcess g;
    g.setStandardOutputFile(QProcess::nullDevice());
    const Stopwatch r;
    g.start(QStandardPaths::findExecutable(QStringLiteral("gbak")),
            {QStringLiteral("-c"), backup, target});
    g.waitForFinished(-1);
    const Lap reference = r.lap();
    if (g.exitCode() != 0)
      std::fprintf(stderr, "gbak: %s\n", g.readAllStandardError().constData());
    QFile::remove(target);
    p.screen.push_back(screenLap);
    p.reference.push_back(reference);
    state.SetIterationTime(screenLap.wall);
  }
}

// ---------------------------------------------------------------- cash book

void BM_CashBook(benchmark::State &state) {
  fb::Connection c;
  c.open(databaseFile);
  QString branch;
  qint64 rows = 0;
  {
    fb::Transaction t(c);
    fb::Query q(t, QStringLiteral("select first 1 SUBENO, count(*) from KASA group by SUBENO"
                                  " order by 2 desc"));
    q.exec();
    if (q.next()) {
      branch = q.value(0).toString();
      rows = q.value(1).toLongLong();
    }
    benchSession(branch, activeTerm(t, branch));
  }
  Pair &first = pairs["cash book Tümü: first rows shown"];
  Pair &all = pairs["cash book Tümü: every row fetched"];
  for (auto _ : state) {
    const qint64 before = heapInUse();
    Lap shown, fetched;
    {
      TfrmKasa screen(c);
      screen.show();
      const Stopwatch t;
      screen.Tumu();
      shown = t.lap();
      ui::Grid *grid = screen.liste();
      fb::Dataset *ds = screen.tblKasa();
      while (ds->isFetching())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      fetched = t.lap();
      heldMB.push_back(double(heapInUse() - before) / (1024 * 1024));
      if (grid->rowCount() != rows)
        state.SkipWithError("not every row listed");
    }
    // The query alone, every value read.
    const Stopwatch t;
    {
      fb::Transaction tr(c);
      fb::Query q(tr, QStringLiteral("select K.*, V.GELIRADI as ISLEMADI from KASA K"
                                     " left join VW_GELIR_GIDERLER V on V.ID = K.ISLEM"
                                     " where K.SUBENO = :sube order by K.ISLEMTARIHI, K.ID"));
      q.bind(QStringLiteral("sube"), branch);
      q.exec();
      while (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
          benchmark::DoNotOptimize(q.value(i));
    }
    const Lap query = t.lap();
    first.screen.push_back(shown);
    first.reference.push_back(query);
    all.screen.push_back(fetched);
    all.reference.push_back(query);
    state.SetIterationTime(shown.wall);
  }
  notes.push_back("cash book: branch " + branch.toStdString() + ", " + std::to_string(rows) +
                  " rows; reference: the query alone, every value read");
}

BENCHMARK(BM_Startup)
    ->Name("startup")
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transfer)
    ->Name("transfer")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backup)->Name("backup")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)
    ->Name("restore")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashBook)
    ->Name("cashbook")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double median(const std::vector<Lap> &laps, double Lap::*figure) {
  std::vector<double> v;
  for (const Lap &l : laps)
    v.push_back(l.*figure * 1000);
  return median(v);
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  databaseFile = bench::copyOf(QStringLiteral("large"), QStringLiteral("speed"));
  try {
    {
      fb::Connection c;
      c.open(databaseFile);
      bench::bringUpToDate(c);
    }
    benchmark::RunSpecifiedBenchmarks();
  } catch (const fb::Error &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  benchmark::Shutdown();

  std::printf("\n%-36s %10s %10s %7s %10s %10s %7s\n", "pair (medians of the rounds)", "screen ms",
              "ref. ms", "ratio", "screen CPU", "ref. CPU", "ratio");
  for (const auto &[name, p] : pairs) {
    if (p.screen.empty())
      continue;
    std::printf("%-36s %10.1f %10.1f %7.2f %10.1f %10.1f %7.2f\n", name.c_str(),
                median(p.screen, &Lap::wall), median(p.reference, &Lap::wall), p.ratio(&Lap::wall),
                median(p.screen, &Lap::cpu), median(p.reference, &Lap::cpu), p.ratio(&Lap::cpu));
  }
  if (!heldMB.empty())
    std::printf("cash book Tümü: heap held by the list %.1f MB (target <= 40)\n", median(heldMB));
  for (const std::string &n : notes)
    std::printf("%s\n", n.c_str());
  return 0;
}
