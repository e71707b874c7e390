// Attendance on the small and the large demo database (the large one holds
// about a million absence rows):
//   rollCallClass    the roll-call of one class of about 30 children
//   rollCallBranch   the roll-call of the whole branch
//   saveDay200       a day's marks stored for 200 children
//   absenceMonth     the branch absence list of a month, every row fetched
//   import5000       a terminal file of 5,000 lines read, stored and matched
//                    against the roll-call, beside
//   insert5000       the same readings inserted with one prepared statement
// Targets: each query under 150 ms on the large set; the import within 3x
// of the plain insert; the roll-call of one class grows at most 1.5x from
// small to large. Writes are rolled back after every run.
// The databases are the demo sets of bench/benchdata.h, made when missing.
#include "attendance/devamsizlik.h"
#include "attendance/tfrmdevamsizlik_liste.h"
#include "bench/benchdata.h"
#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace devamsizlik;

namespace {

struct Db {
  QString name;
  std::unique_ptr<fb::Connection> connection;
  std::unique_ptr<fb::Transaction> tr;
  Oturum oturum;
  QDate gun;        // the busiest absence day of the term
  int sinif = 0;    // the class of the term nearest to 30 children
  QByteArray dosya; // a terminal file of 5,000 lines for `gun`
};

std::vector<std::unique_ptr<Db>> databases;
bench::Results results;

QVariant ilk(fb::Transaction &t, const char *sql, const QVariantMap &p = {}) {
  return fb::Query::scalar(t, QString::fromUtf8(sql), p);
}

std::unique_ptr<Db> open(const bench::DemoSet &set) {
  const QString file = bench::demoDatabase(set);
  auto db = std::make_unique<Db>();
  db->name = QString::fromLatin1(set.name);
  db->connection = std::make_unique<fb::Connection>();
  db->connection->open(file);
  db->tr = std::make_unique<fb::Transaction>(*db->connection);
  fb::Transaction &t = *db->tr;
  db->oturum = {QStringLiteral("1"), QStringLiteral("ADMIN"), 0};
  db->oturum.donem =
      ilk(t, "select first 1 ID from DONEM where SUBENO = '1' and VARSAYILAN = 1").toInt();
  const QVariantMap d{{QStringLiteral("d"), db->oturum.donem}};
  db->gun = ilk(t,
                "select first 1 TARIH from DEVAMSIZLIK where DONEM = :d group by TARIH"
                " order by count(*) desc",
                d)
                .toDate();
  db->sinif = ilk(t,
                  "select first 1 SINIFI from EGITIMLER where DONEMI = :d and SINIFI is not null"
                  " group by SINIFI order by abs(count(*) - 30)",
                  d)
                  .toInt();
  // 5,000 readings of the day: the branch's children over and over, a few
  // of them with leading zeros, in both date forms.
  QStringList numaralar;
  fb::Query q(t, QStringLiteral("select O.OKULNO from DONEMOGRENCI DO join OGRENCI O on"
                                " O.ID = DO.OGRENCIID where DO.DONEM = :d and O.OKULNO > ''"));
  q.bindAll(d);
  q.exec();
  while (q.next())
    numaralar << q.value(0).toString();
  q.close();
  t.commit();
  for (int i = 0; i < 5000 && !numaralar.isEmpty(); ++i) {
    const QString tarih =
        db->gun.toString(i % 2 ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("yyyy-MM-dd"));
    db->dosya += QStringLiteral("1,%1,%2,%3,%4:%5\r\n")
                     .arg(numaralar.at(i % numaralar.size()))
                     .arg(i % 2)
                     .arg(tarih)
                     .arg(7 + i % 3, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                     .toLatin1();
  }
  return db;
}

YoklamaFiltresi filtre(const Db &d, bool sinif) {
  return {d.gun, sinif ? QVariant(d.sinif) : QVariant(), QVariant()};
}

using Run = std::function<qint64(Db &)>;

const std::vector<std::pair<std::string, Run>> &runs() {
  static const std::vector<std::pair<std::string, Run>> list = {
      {"rollCallClass",
       [](Db &d) {
         fb::MemoryDataset h(hafizaAlanlari());
         return qint64(yoklamaListele(*d.tr, h, filtre(d, true), d.oturum, true));
       }},
      {"rollCallBranch",
       [](Db &d) {
         fb::MemoryDataset h(hafizaAlanlari());
         return qint64(yoklamaListele(*d.tr, h, filtre(d, false), d.oturum, true));
       }},
      {"saveDay200",
       [](Db &d) {
         fb::MemoryDataset h(hafizaAlanlari());
         yoklamaListele(*d.tr, h, filtre(d, false), d.oturum, false);
         fb::MemoryDataset isaretli(hafizaAlanlari());
         for (int r = 0; r < h.rowCount() && isaretli.rowCount() < 200; ++r) {
           QVariantList satir = h.row(r);
           satir[3] = kMazeretsiz;
           isaretli.appendRow(satir);
         }
         return qint64(yoklamaKaydet(*d.tr, isaretli, d.oturum));
       }},
      {"absenceMonth",
       [](Db &d) {
         fb::Query q(*d.tr, TfrmDevamsizlik_Liste::sorgu(true, true));
         q.bindAll({{QStringLiteral("donem"), d.oturum.donem},
                    {QStringLiteral("sube"), d.oturum.sube},
                    {QStringLiteral("izinli"), kIzinli},
                    {QStringLiteral("raporlu"), kRaporlu},
                    {QStringLiteral("mazeretsiz"), kMazeretsiz},
                    {QStringLiteral("iptal"), QStringLiteral("İptal")},
                    {QStringLiteral("ilk"), QDate(d.gun.year(), d.gun.month(), 1)},
                    {QStringLiteral("son"),
                     QDate(d.gun.year(), d.gun.month(), 1).addMonths(1).addDays(-1)}});
         q.exec();
         return bench::fetchRows(q);
       }},
      {"import5000",
       [](Db &d) {
         fb::MemoryDataset h(hafizaAlanlari());
         yoklamaListele(*d.tr, h, filtre(d, false), d.oturum, true);
         ParmakIziAyar a;
         a.sifirSil = true;
         return qint64(iceAktar(*d.tr, dosyaOku(d.dosya, a), d.gun, h).okunan);
       }},
      {"insert5000",
       [](Db &d) {
         const OkumaSonucu s = dosyaOku(d.dosya, ParmakIziAyar{1, 2, 3, 4, 5, true});
         fb::Query ekle(*d.tr, QStringLiteral("insert into PARMAKIZI (CIHAZNO, OGRENCINO, ISLEM,"
                                              " TARIH, SAAT) values (:c, :o, :i, :t, :s)"));
         for (const Okuma &o : s.okumalar) {
           ekle.bindAll({{QStringLiteral("c"), o.cihazNo},
                         {QStringLiteral("o"), o.ogrenciNo},
                         {QStringLiteral("i"), o.islem},
                         {QStringLiteral("t"), o.tarih},
                         {QStringLiteral("s"), o.saat}});
           ekle.exec();
         }
         return qint64(s.okumalar.size());
       }},
  };
  return list;
}

void measure(benchmark::State &state, Db *db, const std::string &name, const Run &run) {
  results.set(name, db->name.toStdString(),
              bench::fastest(
                  state, [&] { return run(*db); }, [&] { db->tr->rollback(); }));
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  try {
    for (const bench::DemoSet &set : bench::demoSets())
      databases.push_back(open(set));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "\n%s\n", e.what());
    return 1;
  }
  const std::vector<std::string> order =
      bench::registerCases(runs(), databases, measure, [](auto *b) { b->MinTime(0.3); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  results.print("measure", order);
  databases.clear();
  return 0;
}
