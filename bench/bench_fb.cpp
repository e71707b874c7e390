// The Firebird layer against the server's own command-line tool, on a table of
// 12 columns and 100,000 rows (embedded engine, a temporary database):
//   insert  - all rows through one prepared statement in one transaction
//   query   - fb::Query, every value of every row read
//   dataset - fb::Dataset::open() (fetch and keep all rows)
//   isql    - the same select through isql-fb, output to /dev/null
// Targets: dataset fetch within 1.5x of isql-fb; the dataset's memory under 2x
// the raw size of the values (fixed-size values at their size, texts at their
// byte length).
#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/money.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

// main builds an empty database in a temporary folder, and the benchmarks then work on it in the
// order they are registered. The insert fills and commits the table, the two readers fetch it
// through the open connection, and the isql run comes last because it closes that connection.
// Timings and sizes collect in one shared Fixture, from which main prints the ratios once the
// benchmarks are done.
constexpr int kRows = 100000;
const char *const kSelect = "select * from OGRENCI_KASA";

// The fetch times start at 1e30 so that the first measured run always replaces them through
// std::min. The insert runs once and simply assigns its time.
struct Fixture {
  QTemporaryDir dir;
  QString file;
  std::unique_ptr<fb::Connection> connection;
  qint64 rawBytes = 0;
  double insertSeconds = 0, querySeconds = 1e30, datasetSeconds = 1e30, isqlSeconds = 1e30;
  qint64 datasetBytes = 0, datasetHeapBytes = 0;
};

// Points at the Fixture on main's stack, so it is valid from just before the benchmarks run until
// main returns.
Fixture *fixture = nullptr;

// Eight names against six surnames, both picked by the row number, repeat as a pair after 24 rows.
const QStringList kNames = {QStringLiteral("Ayşe"),   QStringLiteral("Mehmet"),
                            QStringLiteral("Çağla"),  QStringLiteral("Işıl"),
                            QStringLiteral("Gökhan"), QStringLiteral("Ümran"),
                            QStringLiteral("Şükrü"),  QStringLiteral("Öznur")};
const QStringList kSurnames = {QStringLiteral("Yılmaz"), QStringLiteral("Kaya"),
                               QStringLiteral("Demir"),  QStringLiteral("Çelik"),
                               QStringLiteral("Şahin"),  QStringLiteral("Öztürk")};

// The insert names no columns, so its values must follow the column order given here. The commit
// is needed because Firebird carries out table definitions at commit, and later transactions must
// see the table.
void createTable(fb::Transaction &tr) {
  fb::Query::execute(tr,
                     QStringLiteral("create table OGRENCI_KASA ("
                                    "ID integer not null primary key, "
                                    "ADI varchar(40), SOYADI varchar(40), "
                                    "TUTAR numeric(15,2), TARIH date, SAAT time, "
                                    "KAYITZAMANI timestamp, ADET integer, ORAN double precision, "
                                    "SUBENO varchar(20), ACIKLAMA varchar(100), DURUM smallint)"));
  tr.commit();
}

// Works for a single iteration: the ids run from 1 to kRows and are committed, so a second pass
// would break the primary key.
void BM_Insert(benchmark::State &state) {
  for (auto _ : state) {
    fb::Transaction tr(*fixture->connection);
    fb::Query q(tr, QStringLiteral("insert into OGRENCI_KASA values (:id, :adi, :soyadi, :tutar, "
                                   ":tarih, :saat, :zaman, :adet, :oran, :subeno, :aciklama, "
                                   ":durum)"));
    // Row 1 adds 42 bytes of fixed values, then Mehmet 6, Kaya 4, the branch 1 and "Taksit ödemesi
    // 1" 16, which makes 69. QString::size() counts characters here, which equals bytes in a
    // one-byte character set such as WIN1254.
    qint64 raw = 0;
    const QDate start(2024, 1, 1);
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= kRows; ++i) {
      const QString adi = kNames[i % kNames.size()];
      const QString soyadi = kSurnames[i % kSurnames.size()];
      // Gives branches 1 to 4: row 3 goes to branch 4 and row 4 to branch 1.
      const QString sube = QString::number(i % 4 + 1);
      const QString aciklama =
          i % 3 ? QStringLiteral("Taksit ödemesi %1").arg(i) : QStringLiteral("Peşinat");
      // The values cycle by row number and stay in range: row 5000 has 685000 % 500000 = 185000
      // cents, or 1850.00, and row 125 has the time 13:05. The largest product, 100000 * 137,
      // still fits an int.
      q.bind(QStringLiteral("id"), i)
          .bind(QStringLiteral("adi"), adi)
          .bind(QStringLiteral("soyadi"), soyadi)
          .bind(QStringLiteral("tutar"), QVariant::fromValue(Money::fromCents(i * 137 % 500000)))
          .bind(QStringLiteral("tarih"), start.addDays(i % 365))
          .bind(QStringLiteral("saat"), QTime(8 + i % 10, i % 60))
          .bind(QStringLiteral("zaman"), QDateTime(start.addDays(i % 365), QTime(9, 30)))
          .bind(QStringLiteral("adet"), i % 12)
          .bind(QStringLiteral("oran"), i / 7.0)
          .bind(QStringLiteral("subeno"), sube)
          .bind(QStringLiteral("aciklama"), aciklama)
          .bind(QStringLiteral("durum"), i % 2);
      q.exec();
      // 4+8+4+4+8+4+8+2 bytes of fixed values, and the texts' bytes.
      raw += 42 + adi.size() + soyadi.size() + sube.size() + aciklama.size();
    }
    // Committed before the timer is read, so the insert time includes the cost of the commit.
    tr.commit();
    fixture->insertSeconds = double(t.nsecsElapsed()) / 1e9;
    fixture->rawBytes = raw;
    state.SetIterationTime(fixture->insertSeconds);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Reads what BM_Insert committed; without that run the row count check reports an error. The time
// covers executing the statement and decoding every value, but not setting up the transaction and
// the query.
void BM_QueryFetch(benchmark::State &state) {
  for (auto _ : state) {
    fb::Transaction tr(*fixture->connection);
    fb::Query q(tr, QString::fromLatin1(kSelect));
    QElapsedTimer t;
    t.start();
    q.exec();
    int rows = 0;
    while (q.next()) {
      for (int c = 0; c < q.columnCount(); ++c)
        benchmark::DoNotOptimize(q.value(c));
      ++rows;
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    // The fastest run is kept for the closing summary, which dampens disturbance from other work
    // on the machine.
    fixture->querySeconds = std::min(fixture->querySeconds, s);
    state.SetIterationTime(s);
    if (rows != kRows)
      state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DatasetFetch(benchmark::State &state) {
  for (auto _ : state) {
    fb::Transaction tr(*fixture->connection);
    // Taken before the dataset object exists, so the growth includes the object itself as well as
    // its rows.
    const size_t before = mallinfo2().uordblks;
    auto ds = std::make_unique<fb::Dataset>(tr);
    ds->setSelectSql(QString::fromLatin1(kSelect));
    QElapsedTimer t;
    t.start();
    ds->open();
    const double s = double(t.nsecsElapsed()) / 1e9;
    // Read after the time is taken, so that walking the heap statistics does not count as
    // fetching.
    const size_t after = mallinfo2().uordblks;
    fixture->datasetSeconds = std::min(fixture->datasetSeconds, s);
    fixture->datasetBytes = ds->storageBytes();
    // Both readings are made signed before subtracting; unsigned values would wrap to a huge
    // number if the heap had shrunk.
    fixture->datasetHeapBytes = qint64(after) - qint64(before);
    state.SetIterationTime(s);
    if (ds->rowCount() != kRows)
      state.SkipWithError("wrong row count");
    // A value from the middle, decoded from the packed row.
    benchmark::DoNotOptimize(ds->value(kRows / 2, QStringLiteral("ACIKLAMA")));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Times a whole process, so starting isql, attaching to the database and formatting the rows as
// text all count. When the tool is missing it returns before the connection is touched.
void BM_IsqlFetch(benchmark::State &state) {
  const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
  if (isql.isEmpty()) {
    state.SkipWithError("isql-fb not found");
    return;
  }
  const QString script = fixture->dir.filePath(QStringLiteral("select.sql"));
  QFile f(script);
  if (f.open(QIODevice::WriteOnly))
    f.write(QByteArray(kSelect) + ";\n");
  // Closing flushes the script to disk before the other process reads it.
  f.close();
  // The embedded engine keeps the file to the process that has it open.
  fixture->connection->close();
  for (auto _ : state) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("WIN1254"),
                   QStringLiteral("-i"), script, fixture->file});
    // Waits without a limit, since the default of 30 seconds could end the wait in the middle of a
    // slow fetch.
    p.waitForFinished(-1);
    const double s = double(t.nsecsElapsed()) / 1e9;
    fixture->isqlSeconds = std::min(fixture->isqlSeconds, s);
    state.SetIterationTime(s);
    if (p.exitCode() != 0)
      state.SkipWithError(p.readAllStandardError().constData());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The registration order matters: insert first because the others read its rows, isql last because
// it closes the shared connection. Manual time makes the library use the seconds passed to
// SetIterationTime instead of timing the whole loop body.
BENCHMARK(BM_Insert)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryFetch)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatasetFetch)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsqlFetch)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Fixture f;
  fixture = &f;
  f.file = f.dir.filePath(QStringLiteral("bench.fdb"));
  // Covers the benchmarks too, so a database error thrown inside one ends the program with a
  // message and exit code 1.
  try {
    fb::Connection::createDatabase(f.file, {}, {}, false);
    f.connection = std::make_unique<fb::Connection>();
    f.connection->open(f.file);
    {
      // The inner block ends this transaction before the benchmarks open their own.
      fb::Transaction tr(*f.connection);
      createTable(tr);
    }
    benchmark::RunSpecifiedBenchmarks();
  } catch (const fb::Error &e) {
    std::fprintf(stderr, "bench_fb: %s\n", e.what());
    return 1;
  }
  // Releases the database while the temporary folder still exists; the folder goes when f is
  // destroyed at the end of main.
  f.connection.reset();
  benchmark::Shutdown();

  std::printf("\n%d rows of 12 columns\n", kRows);
  std::printf("insert (one prepared statement, one transaction): %.3f s\n", f.insertSeconds);
  std::printf("fetch fb::Query:   %.3f s\n", f.querySeconds);
  std::printf("fetch fb::Dataset: %.3f s\n", f.datasetSeconds);
  std::printf("fetch isql-fb:     %.3f s\n", f.isqlSeconds);
  std::printf("ratio Dataset/isql-fb fetch: %.2f (target <= 1.5)\n",
              f.datasetSeconds / f.isqlSeconds);
  std::printf("raw value bytes: %lld; Dataset storage: %lld bytes, heap growth: %lld bytes\n",
              (long long)f.rawBytes, (long long)f.datasetBytes, (long long)f.datasetHeapBytes);
  std::printf("ratio Dataset memory/raw: %.2f (heap: %.2f) (target < 2)\n",
              double(f.datasetBytes) / double(f.rawBytes),
              double(f.datasetHeapBytes) / double(f.rawBytes));
  return 0;
}
