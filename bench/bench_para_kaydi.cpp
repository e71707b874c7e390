// What the record of money changes (the PARAHAREKETKAYDI triggers) costs the
// two busiest money moves, measured in turn on two new databases made from
// the schema (embedded engine), one with the triggers active and one with
// them made inactive once:
//   contract   - a contract with its ten notes and its down payment's cash
//                row, written and committed in one transaction
//   collection - the collection walk over those ten notes: each note locked,
//                paid and its cash row written, committed once
// Target: with the record at most 1.2 times the time without it.
#include "bench/benchdata.h"
#include "data/fb/connection.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/money.h"
#include "finance/tahsilat.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

const char *const kTables[] = {"SOZLESME", "SENETLER", "KASA", "FATURA", "FATURADETAY"};

struct Side {
  fb::Connection db;
  int student = 0;
  QVariant incomeKind;
};

struct Fixture {
  QTemporaryDir dir;
  Side side[2]; // [1]: the record on, [0]: off
  std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> times; // on, off
};
Fixture *fx = nullptr;

void setRecord(fb::Connection &db, bool on) {
  fb::Transaction t(db);
  for (const char *table : kTables)
    fb::Query::execute(t, QStringLiteral("ALTER TRIGGER %1_PARAKAYDI %2")
                              .arg(QLatin1String(table),
                                   on ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
  t.commit();
}

// A contract of 10 x 300 TL with 500 TL down; returns its notes.
QList<qint64> contract(Side &side) {
  fb::Transaction t(side.db);
  const qint64 soz =
      fb::Query::scalar(
          t,
          QStringLiteral("INSERT INTO SOZLESME (OGRENCIID, SOZLESMETARIHI, TOPLAMTUTAR,"
                         " PESINAT, KALANTUTAR, VADESAYISI, SUBENO, KAYDIALAN)"
                         " VALUES (:o, :d, 3500, 500, 3000, 10, '1', 'ADMIN')"
                         " RETURNING ID"),
          {{QStringLiteral("o"), side.student}, {QStringLiteral("d"), QDate(2024, 9, 1)}})
          .toLongLong();
  QList<qint64> notes;
  fb::Query note(t, QStringLiteral("INSERT INTO SENETLER (OGRENCIID, SOZLESMENO, VADETARIHI,"
                                   " VADEMIKTARI, SENETTURU, SUBENO) VALUES (:o, :s, :v, 300,"
                                   " 'Sözleşme Senedi', '1') RETURNING ID"));
  for (int i = 0; i < 10; ++i) {
    note.bind(QStringLiteral("o"), side.student);
    note.bind(QStringLiteral("s"), soz);
    note.bind(QStringLiteral("v"), QDate(2024, 9, 15).addMonths(i));
    note.exec();
    note.next();
    notes << note.value(0).toLongLong();
  }
  fb::Query::execute(t,
                     QStringLiteral("INSERT INTO KASA (REFERANSTURU, REFERANSID, ISLEMTURU,"
                                    " ISLEMTUTARI, ISLEMTARIHI, SUBENO) VALUES"
                                    " ('Sözleşme Peşinatı', :s, 1, 500, :d, '1')"),
                     {{QStringLiteral("s"), soz}, {QStringLiteral("d"), QDate(2024, 9, 1)}});
  t.commit();
  return notes;
}

void collect(Side &side, const QList<qint64> &notes) {
  finans::TahsilatBilgisi b;
  b.odemeTuru = QStringLiteral("Nakit");
  b.islem = side.incomeKind;
  b.tarih = QDate(2024, 9, 16);
  b.tutar = Money::fromCents(300000);
  b.ogrenciId = side.student;
  b.ogrenciAdi = QStringLiteral("Ayşe Çelik");
  b.sube = QStringLiteral("1");
  b.kullanici = QStringLiteral("ADMIN");
  finans::senetleriTahsilEt(side.db, notes, 0, b);
}

double seconds(const QElapsedTimer &t) {
  return double(t.nsecsElapsed()) / 1e9;
}

void BM_Pair(benchmark::State &state) {
  auto &contractTimes = fx->times["contract"];
  auto &collectionTimes = fx->times["collection"];
  for (auto _ : state) {
    for (const bool on : {true, false}) {
      Side &side = fx->side[on ? 1 : 0];
      QElapsedTimer t;
      t.start();
      const QList<qint64> notes = contract(side);
      (on ? contractTimes.first : contractTimes.second).push_back(seconds(t));
      t.restart();
      collect(side, notes);
      (on ? collectionTimes.first : collectionTimes.second).push_back(seconds(t));
    }
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

BENCHMARK(BM_Pair)->Name("record on/off")->Iterations(40)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  fx = new Fixture;
  for (int i = 0; i < 2; ++i) {
    Side &side = fx->side[i];
    const QString file = fx->dir.filePath(QStringLiteral("kayit%1.fdb").arg(i));
    bench::newDatabase(file);
    side.db.open(file);
    if (i == 0)
      setRecord(side.db, false);
    fb::Transaction t(side.db);
    side.student =
        fb::Query::scalar(t, QStringLiteral("INSERT INTO OGRENCI (ADI, SOYADI, SUBENO)"
                                            " VALUES ('Ayşe', 'Çelik', '1') RETURNING ID"))
            .toInt();
    side.incomeKind =
        fb::Query::scalar(t, QStringLiteral("SELECT ID FROM GELIRTAN WHERE GELIRKODU = 'SEN'"));
    t.commit();
  }
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-12s %12s %12s %8s\n", "move", "record ms", "without ms", "ratio");
  for (const auto &[name, pair] : fx->times) {
    const double on = median(pair.first) * 1000, off = median(pair.second) * 1000;
    std::printf("%-12s %12.2f %12.2f %8.2f\n", name.c_str(), on, off, off > 0 ? on / off : 0);
  }
  for (Side &side : fx->side)
    side.db.close();
  delete fx;
  benchmark::Shutdown();
  return 0;
}
