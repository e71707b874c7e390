// The student import of 5,000 rows from .xls and .xlsx files written by the
// program's own writers (embedded engine, a fresh database with the schema in
// a temporary folder):
//   import/xls, import/xlsx - reading the first sheet, checking the rows and
//                             writing students, mothers, fathers and
//                             enrolments in one transaction, as "Aktar" does
//   prepared               - the same rows of the four tables through one
//                             prepared insert per table in one transaction,
//                             with no file to read
// Target: each import within 3x of the prepared inserts. Each run is rolled
// back, so every run starts from the same empty tables.
#include "bench/benchdata.h"
#include "data/fb/connection.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "formats/reader.h"
#include "formats/writer.h"
#include "students/ogrenciaktarimi.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace aktarim = kres::aktarim;

namespace {

// The first benchmark to run calls setUp, which makes the database, one table of rows in memory
// and the two files written from it; the later ones reuse them. The import benchmarks read a file
// and pass its rows through the aktarim functions, while the prepared one inserts the table in
// memory directly. The committed term is shared by the runs, and their own rows are rolled back.
// main deletes the fixture at the end.
constexpr int kRows = 5000;

// The folder is declared before the connection, so on destruction the connection goes first and
// the database file is released before the folder is removed.
struct Fixture {
  QTemporaryDir dir;
  fb::Connection connection;
  int donem = 0;
  QString xls, xlsx;
  formats::Table table;
};
// Stays null until a benchmark needs it, so a run whose filter selects none creates no database.
Fixture *fixture = nullptr;

// Maps fields to sheet columns counted from 1: the student's fields take 1 to 7, the mother's 8
// and 9, the father's 10. This order must match the headings and rows built in setUp. Data starts
// at row 2, below the headings.
aktarim::Ayar ayar() {
  aktarim::Ayar a;
  const char *ogrenci[] = {"ADI",           "SOYADI",       "OKULNO",     "TCKIMLIKNO",
                           "OGRENCICEPTEL", "OGRENCIADRES", "DOGUMTARIHI"};
  int c = 1;
  for (const char *s : ogrenci)
    a.sutun(QString::fromLatin1(s)) = c++;
  // The table argument is needed because ADISOYADI exists for both the mother and the father.
  a.sutun(QStringLiteral("ADISOYADI"), aktarim::Tablo::Anne) = c++;
  a.sutun(QStringLiteral("CEPTELEFONU"), aktarim::Tablo::Anne) = c++;
  a.sutun(QStringLiteral("ADISOYADI"), aktarim::Tablo::Baba) = c++;
  a.baslangic = 2;
  return a;
}

// Runs before the timed loops, so its cost is not in the results. The connection stays open for
// all benchmarks.
Fixture &setUp() {
  if (fixture)
    return *fixture;
  fixture = new Fixture;
  Fixture &f = *fixture;
  const QString file = f.dir.filePath(QStringLiteral("aktarim.fdb"));
  bench::newDatabase(file);
  f.connection.open(file);
  fb::Transaction tr(f.connection);
  f.donem = fb::Query::scalar(tr, QStringLiteral("insert into DONEM (DONEMADI, SUBENO) values"
                                                 " ('2025-2026', '1') returning ID"))
                .toInt();
  // The term must be committed here: the benchmarks refer to it from their own transactions, and
  // their rollbacks must not remove it.
  tr.commit();

  const QStringList adlar = {QStringLiteral("Ayşe"), QStringLiteral("Işıl"), QStringLiteral("Ömer"),
                             QStringLiteral("Çağan"), QStringLiteral("Gül")};
  const QStringList soyadlar = {QStringLiteral("Yılmaz"), QStringLiteral("Şahin"),
                                QStringLiteral("Öztürk"), QStringLiteral("Çelik")};
  for (const char *c :
       {"Adı", "Soyadı", "No", "TC", "Cep", "Adres", "Doğum", "Anne", "Anne Tel", "Baba"})
    f.table.columns << formats::Column{QString::fromUtf8(c)};
  for (int i = 0; i < kRows; ++i) {
    const QString soyadi = soyadlar.at(i % soyadlar.size());
    // The values stand in heading order. Row index 7 is Ömer Çelik with school number 1007,
    // identity number 10000000007 and the mother Şükran Çelik. The LL suffix is needed because
    // that number does not fit in 32 bits.
    f.table.rows << QVariantList{adlar.at(i % adlar.size()),
                                 soyadi,
                                 QString::number(1000 + i),
                                 QString::number(10000000000LL + i),
                                 QStringLiteral("0532 %1").arg(1000000 + i),
                                 QStringLiteral("Atatürk Cad. No: %1 Karşıyaka İzmir").arg(i),
                                 QDate(2019, 1, 1).addDays(i % 1500),
                                 QString(QStringLiteral("Şükran ") + soyadi),
                                 QStringLiteral("0533 %1").arg(2000000 + i),
                                 QString(QStringLiteral("Mehmet ") + soyadi)};
  }
  f.xls = f.dir.filePath(QStringLiteral("liste.xls"));
  f.xlsx = f.dir.filePath(QStringLiteral("liste.xlsx"));
  // Both files come from the same table, so the two imports differ in the file format alone.
  formats::writeTable(f.table, f.xls, formats::Kind::Xls);
  formats::writeTable(f.table, f.xlsx, formats::Kind::Xlsx);
  return f;
}

// The pointer to member picks which of the fixture's two files to read, so both formats share one
// timed path. Opening the transaction, reading the file and rolling back all count.
void import(benchmark::State &state, const QString Fixture::*file) {
  Fixture &f = setUp();
  const aktarim::Ayar a = ayar();
  for (auto _ : state) {
    fb::Transaction tr(f.connection);
    const formats::Sheet sheet = formats::readFirstSheet(f.*file);
    // The column lengths are read from the database in the same transaction, so that query is part
    // of each run as well.
    QList<aktarim::Satir> rows = aktarim::satirlariOku(sheet, a, aktarim::sutunUzunluklari(tr));
    aktarim::kayitlilariIsaretle(tr, rows, f.donem);
    // Writing comes after the check against the term. The tables hold no students at this point,
    // so all 5,000 rows are expected; a smaller count would make the run look faster than it is
    // and is reported as an error.
    const int n = aktarim::yaz(tr, rows, a, f.donem, QStringLiteral("1"), QStringLiteral("ADMIN"));
    if (n != kRows)
      state.SkipWithError("not every row was written");
    // Without this the next run would meet the students of the previous one and no longer measure
    // the same work.
    tr.rollback();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ImportXls(benchmark::State &state) {
  import(state, &Fixture::xls);
}
void BM_ImportXlsx(benchmark::State &state) {
  import(state, &Fixture::xlsx);
}

// The four statements are made anew in each iteration and reused for its 5,000 rows, so their
// preparation is counted once per run.
void BM_Prepared(benchmark::State &state) {
  Fixture &f = setUp();
  for (auto _ : state) {
    fb::Transaction tr(f.connection);
    // The new ID is returned because the mother, father and enrolment rows all refer to it.
    fb::Query ogrenci(
        tr, QStringLiteral("insert into OGRENCI (SUBENO, KAYDIALAN, KAYITTURU, ADI, SOYADI,"
                           " OKULNO, TCKIMLIKNO, OGRENCICEPTEL, OGRENCIADRES, DOGUMTARIHI)"
                           " values ('1', 'ADMIN', 1, :a, :s, :n, :t, :c, :ad, :d) returning ID"));
    fb::Query anne(tr, QStringLiteral("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, CEPTELEFONU)"
                                      " values (:o, :a, :c)"));
    fb::Query baba(
        tr, QStringLiteral("insert into BABABILGISI (OGRENCIID, ADISOYADI) values (:o, :a)"));
    fb::Query donem(tr,
                    QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)"));
    for (const QVariantList &r : std::as_const(f.table.rows)) {
      ogrenci.bind(QStringLiteral("a"), r.at(0));
      ogrenci.bind(QStringLiteral("s"), r.at(1));
      ogrenci.bind(QStringLiteral("n"), r.at(2));
      ogrenci.bind(QStringLiteral("t"), r.at(3));
      ogrenci.bind(QStringLiteral("c"), r.at(4));
      ogrenci.bind(QStringLiteral("ad"), r.at(5));
      ogrenci.bind(QStringLiteral("d"), r.at(6));
      ogrenci.exec();
      const qint64 id = ogrenci.next() ? ogrenci.value(0).toLongLong() : 0;
      // The result is closed before the same statement is bound and executed again for the next
      // student.
      ogrenci.close();
      // Columns 7 and 8 of the row, counted from 0, belong to the mother and column 9 to the
      // father, matching columns 8 to 10 in ayar().
      anne.bind(QStringLiteral("o"), id);
      anne.bind(QStringLiteral("a"), r.at(7));
      anne.bind(QStringLiteral("c"), r.at(8));
      anne.exec();
      baba.bind(QStringLiteral("o"), id);
      baba.bind(QStringLiteral("a"), r.at(9));
      baba.exec();
      donem.bind(QStringLiteral("d"), f.donem);
      donem.bind(QStringLiteral("o"), id);
      donem.exec();
    }
    tr.rollback();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

// Real time decides the number of iterations and the rates, while the CPU column counts all
// threads of the process, so work the embedded engine does on other threads is not lost.
BENCHMARK(BM_Prepared)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ImportXls)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ImportXlsx)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Closes the connection and removes the temporary folder; deleting a null pointer is harmless
  // when no benchmark ran.
  delete fixture;
  return 0;
}
