// The invoice list and the two invoice reports on the large demo database
// (30,000 students, 5 branches, 10 years; the demo invoices every fully paid
// note of every fourth student), for the last full month and the last year
// of the demo, every row of the result fetched.
// Targets: under 150 ms for a month and under 1 s for a year.
// The database is the large demo set of bench/benchdata.h, made when
// missing; a database made before the demo had invoices is refused.
#include "bench/benchdata.h"
#include "data/fb/connection.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "finance/faturasorgulari.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

struct Db {
  std::unique_ptr<fb::Connection> connection;
  std::unique_ptr<fb::Transaction> transaction;
  QString sube = QStringLiteral("1");
  QDate ayBasi, aySonu, yilBasi; // the last full month of the demo, the year up to it
};

std::unique_ptr<Db> db;

bool open() {
  const QString file = bench::demoDatabase(bench::kLarge);
  db = std::make_unique<Db>();
  db->connection = std::make_unique<fb::Connection>();
  db->connection->open(file);
  db->transaction = std::make_unique<fb::Transaction>(*db->connection);
  const QDate son = fb::Query::scalar(*db->transaction,
                                      QStringLiteral("SELECT MAX(FTARIHI) FROM FATURA"
                                                     " WHERE SUBENO = :s"),
                                      {{QStringLiteral("s"), db->sube}})
                        .toDate();
  const qint64 sayi =
      fb::Query::scalar(*db->transaction, QStringLiteral("SELECT COUNT(*) FROM FATURA"))
          .toLongLong();
  if (!son.isValid() || sayi < 10000) {
    std::fprintf(stderr, "%s has too few invoices (%lld): make it again\n", qPrintable(file), sayi);
    return false;
  }
  const QDate onceki = son.addMonths(-1);
  db->ayBasi = QDate(onceki.year(), onceki.month(), 1);
  db->aySonu = QDate(onceki.year(), onceki.month(), onceki.daysInMonth());
  db->yilBasi = db->aySonu.addDays(1).addYears(-1);
  std::fprintf(stderr, "%lld invoices; month %s, year from %s\n", sayi,
               qPrintable(db->ayBasi.toString(Qt::ISODate)),
               qPrintable(db->yilBasi.toString(Qt::ISODate)));
  return true;
}

qint64 fetchAll(const finans::Sorgu &s) {
  fb::Query q(*db->transaction, s.sql);
  q.bindAll(s.params);
  q.exec();
  return bench::fetchRows(q);
}

using Sorgula = std::function<finans::Sorgu(const QDate &t1, const QDate &t2)>;

void olc(benchmark::State &state, const Sorgula &sorgu, bool yil) {
  const QDate t1 = yil ? db->yilBasi : db->ayBasi;
  qint64 rows = 0;
  for (auto _ : state) {
    rows = fetchAll(sorgu(t1, db->aySonu));
    db->transaction->commit();
  }
  state.counters["rows"] = double(rows);
}

finans::Sorgu liste(const QDate &t1, const QDate &t2) {
  finans::FaturaListesiFiltresi f;
  f.sube = db->sube;
  f.t1 = t1;
  f.t2 = t2;
  return finans::faturaListesiSorgusu(f);
}

// The reports over a range of collection dates ("Ödeme Tarih Aralığı").
Sorgula rapor(bool basit) {
  return [basit](const QDate &t1, const QDate &t2) {
    finans::FaturaRaporFiltresi f;
    f.basit = basit;
    f.sube = db->sube;
    f.odemeT1 = t1;
    f.odemeT2 = t2;
    return finans::faturaRaporSorgusu(f);
  };
}

// The detailed report over a range of invoice dates.
finans::Sorgu raporFaturaTarihi(const QDate &t1, const QDate &t2) {
  finans::FaturaRaporFiltresi f;
  f.sube = db->sube;
  f.faturaT1 = t1;
  f.faturaT2 = t2;
  return finans::faturaRaporSorgusu(f);
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!open())
    return 1;
  for (bool yil : {false, true}) {
    const std::string donem = yil ? "/yil" : "/ay";
    benchmark::RegisterBenchmark(("faturaListesi" + donem).c_str(), [yil](benchmark::State &s) {
      olc(s, liste, yil);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("faturaRaporu" + donem).c_str(), [yil](benchmark::State &s) {
      olc(s, rapor(false), yil);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("faturaRaporuFaturaTarihi" + donem).c_str(),
                                 [yil](benchmark::State &s) { olc(s, raporFaturaTarihi, yil); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("faturaRaporuDetaysiz" + donem).c_str(),
                                 [yil](benchmark::State &s) { olc(s, rapor(true), yil); })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  db.reset();
  return 0;
}
