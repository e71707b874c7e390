// Activities and the lesson log's rich text.
//
// An activity plan of 10 instalments made and given to 300 participants
// ("Oluştur", then the card's "Kaydet": 3,010 rows written and committed),
// beside the same 3,000 notes inserted with one prepared statement and
// committed. Target: within 3 times the prepared statement.
//
// A description of about 1 MB (Turkish text with bold, italic, bullets and
// indents) written as RTF and read back. Target: under 100 ms each.
//
// The database is a fresh one with the schema only, in a temporary folder.
#include "bench/benchdata.h"
#include "data/fb/connection.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "education/faaliyet.h"
#include "formats/rtf.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kKatilimci = 300;
constexpr int kTaksit = 10;

struct Db {
  QTemporaryDir dir;
  std::unique_ptr<fb::Connection> connection;
  qint64 faaliyet = 0;
  QList<qint64> ogrenciler;
};

std::unique_ptr<Db> db;

void hazirla() {
  db = std::make_unique<Db>();
  const QString file = db->dir.filePath(QStringLiteral("bench.fdb"));
  bench::newDatabase(file);
  db->connection = std::make_unique<fb::Connection>();
  db->connection->open(file);
  fb::Transaction t(*db->connection);
  db->faaliyet = fb::Query::scalar(t, QStringLiteral("insert into FAALIYETLER (FAALIYETADI, SUBENO)"
                                                     " values ('Yüzme Kursu', '1') returning ID"))
                     .toLongLong();
  fb::Query ogr(t, QStringLiteral("insert into OGRENCI (ADI, SOYADI, SUBENO) values (:a, :s, '1')"
                                  " returning ID"));
  fb::Query kat(t,
                QStringLiteral("insert into FAALIYETLEROGRENCI (FAALIYETID, OGRENCIID, ADISOYADI,"
                               " SUBENO) values (:f, :o, :ad, '1')"));
  for (int i = 0; i < kKatilimci; ++i) {
    ogr.bind(QStringLiteral("a"), QStringLiteral("Öğrenci%1").arg(i));
    ogr.bind(QStringLiteral("s"), QStringLiteral("Işık"));
    ogr.exec();
    ogr.next();
    const qint64 id = ogr.value(0).toLongLong();
    db->ogrenciler << id;
    kat.bind(QStringLiteral("f"), db->faaliyet);
    kat.bind(QStringLiteral("o"), id);
    kat.bind(QStringLiteral("ad"), QStringLiteral("Öğrenci%1 Işık").arg(i));
    kat.exec();
  }
  t.commit();
}

void temizle() {
  fb::Transaction t(*db->connection);
  fb::Query::execute(t, QStringLiteral("delete from SENETLER"));
  t.commit();
}

// "Oluştur" and "Kaydet": the plan rows, then every participant's copy.
void BM_EtkinlikPlaniKaydet(benchmark::State &state) {
  for (auto _ : state) {
    fb::Transaction t(*db->connection);
    const auto plan = egitim::etkinlikPlani(Money::fromLira(3000), QDate(2025, 1, 15),
                                            QStringLiteral("Aylık"), QString::number(kTaksit));
    egitim::planYaz(t, db->faaliyet, plan, QStringLiteral("Yüzme Kursu"));
    const int verilen = egitim::planiDagit(t, db->faaliyet, true, QStringLiteral("1"));
    t.commit();
    benchmark::DoNotOptimize(verilen);
    state.PauseTiming();
    temizle();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kKatilimci * kTaksit);
}

// The same notes with one prepared statement.
void BM_HazirlanmisEkleme(benchmark::State &state) {
  const QVariant tutar = QVariant::fromValue(Money::fromLira(300));
  for (auto _ : state) {
    fb::Transaction t(*db->connection);
    fb::Query q(t, QStringLiteral(
                       "insert into SENETLER (OGRENCIID, VADETARIHI, VADEMIKTARI, ACIKLAMA, SUBENO,"
                       " REFERANS, REFERANSID, SENETTURU, DONEMID) values (:o, :v, :t, :a, :s, :r,"
                       " :f, :tur, :d)"));
    for (qint64 o : std::as_const(db->ogrenciler))
      for (int k = 0; k < kTaksit; ++k) {
        q.bind(QStringLiteral("o"), o);
        q.bind(QStringLiteral("v"), QDate(2025, 1, 15).addMonths(k));
        q.bind(QStringLiteral("t"), tutar);
        q.bind(QStringLiteral("a"), QStringLiteral("Yüzme Kursu"));
        q.bind(QStringLiteral("s"), QStringLiteral("1"));
        q.bind(QStringLiteral("r"), QStringLiteral("Etkinlik Öğrenci"));
        q.bind(QStringLiteral("f"), db->faaliyet);
        q.bind(QStringLiteral("tur"), QStringLiteral("Etkinlik Senedi"));
        q.bind(QStringLiteral("d"), QVariant());
        q.exec();
      }
    t.commit();
    state.PauseTiming();
    temizle();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kKatilimci * kTaksit);
}

// 1 MB of RTF: 2,120 paragraphs of Turkish text in several formats (about
// 495 bytes of RTF each, the Turkish letters written as escapes).
formats::RichText buyukMetin() {
  formats::RichText t;
  const QString cumle =
      QStringLiteral("Çocuklar bahçede ağaçların yapraklarını topladı; öğretmen ışığı anlattı. ");
  for (int i = 0; i < 2120; ++i) {
    formats::RichParagraph p;
    p.bullet = i % 5 == 1;
    p.alignment = i % 7 == 0 ? formats::Alignment::Center : formats::Alignment::Left;
    p.leftIndent = p.bullet ? 30 : 0;
    p.runs = {{cumle, {QStringLiteral("DejaVu Sans"), 11}},
              {QStringLiteral("Önemli: "), {QStringLiteral("DejaVu Sans"), 11, true}},
              {cumle, {QStringLiteral("Liberation Serif"), 12, false, true}}};
    t.paragraphs << p;
  }
  return t;
}

void BM_RtfYaz1MB(benchmark::State &state) {
  const formats::RichText t = buyukMetin();
  qint64 bayt = 0;
  for (auto _ : state) {
    const QByteArray rtf = formats::writeRtf(t);
    bayt = rtf.size();
    benchmark::DoNotOptimize(rtf.constData());
  }
  state.counters["bytes"] = double(bayt);
  state.SetBytesProcessed(state.iterations() * bayt);
}

void BM_RtfOku1MB(benchmark::State &state) {
  const QByteArray rtf = formats::writeRtf(buyukMetin());
  for (auto _ : state) {
    const formats::RtfReadResult r = formats::readRtf(rtf);
    benchmark::DoNotOptimize(r.text.paragraphs.size());
  }
  state.counters["bytes"] = double(rtf.size());
  state.SetBytesProcessed(state.iterations() * rtf.size());
}

BENCHMARK(BM_EtkinlikPlaniKaydet)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_HazirlanmisEkleme)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RtfYaz1MB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_RtfOku1MB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  hazirla();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  db.reset();
  return 0;
}
