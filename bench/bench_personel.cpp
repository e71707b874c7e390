// The staff card and the leave report on the large demo set, with branch "1"
// topped up to 300 staff, each with leaves and monthly payments:
//   card open       - a new card listing the branch's staff
//   row change      - one step down the list, per page shown: the main page
//                     (no read), "Ödemeler", "İzinler", "Dosya" (one indexed
//                     read each)                 vs that one indexed read alone
//   leave report    - the rows of "izinliste" and "izinlisteaylik" for a year
// Targets: a row change costs about one indexed read; the leave report for a
// year under 150 ms.
//
// The database is a copy of the large demo set (bench/benchdata.h) saved as
// personel.fdb beside it and topped up once. Runs on the offscreen platform.
#include "bench/benchdata.h"
#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/queries.h"
#include "staff/personelkurallari.h"
#include "staff/tfrmpersonel.h"

#include <QApplication>
#include <QDate>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Declared before kart because statics are destroyed in reverse order: the connection must outlive
// a card that reads through it.
std::unique_ptr<fb::Connection> baglanti;
// Shared by the row-change cases. The first of them to run builds it, so the later ones reuse its
// loaded list.
std::unique_ptr<TfrmPersonel> kart;
// A step that is measured again replaces its old entry. The map also puts the final table in name
// order, not run order.
std::map<std::string, bench::Measured> sonuclar; // step -> best ms, rows
const QString kSube = QStringLiteral("1");
constexpr int kPersonel = 300;

// Adds staff to branch "1" until it has kPersonel, each with two leaves in
// the last year and twelve monthly payments.
void tamamla(fb::Connection &c) {
  // Staff, leaves and payments go in with one commit, so the count below cannot meet a person from
  // an earlier run whose leaves or payments were left out.
  fb::Transaction t(c);
  // The count is also where the insert loop starts. With 12 staff present it runs n from 12 to 299
  // and adds 288; with 300 or more it adds nothing, so a repeated run leaves the data alone.
  const int var = fb::Query::scalar(t,
                                    QStringLiteral("select count(*) from PERSONEL where"
                                                   " SUBENO = :s"),
                                    {{QStringLiteral("s"), kSube}})
                      .toInt();
  // The payments all carry this one expense ID in ISLEM, the column tekOkuma joins to GIDERTAN.
  const int gider =
      fb::Query::scalar(t, QStringLiteral("select first 1 ID from GIDERTAN order by ID")).toInt();
  const QDate bugun = QDate::currentDate();
  fb::Query personel(t, QStringLiteral("insert into PERSONEL (ADISOYADI, UNVAN, SUBENO, DURUMU,"
                                       " ALACAGIMAAS) values (:a, 'Yardımcı Öğretmen', :s, 0,"
                                       " 25000) returning ID"));
  fb::Query izin(t, QStringLiteral("insert into PERSONELIZIN (PERSONELID, IZINTURU, TARIH,"
                                   " GUNTURU) values (:p, 'Ücretli İzin', :t, :g)"));
  fb::Query kasa(t, QStringLiteral("insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU,"
                                   " ISLEMSEKLI, ISLEM, ISLEMTARIHI, ISLEMTUTARI, SUBENO)"
                                   " values ('Personel Ödemesi', :p, 2, 'Banka', :i, :t, 25000,"
                                   " :s)"));
  for (int n = var; n < kPersonel; ++n) {
    // The number is padded to three digits, so n = 7 gives "Personel 007" and the names sort in
    // the order of n.
    personel.bindAll(
        {{QStringLiteral("a"), QStringLiteral("Personel %1").arg(n, 3, 10, QLatin1Char('0'))},
         {QStringLiteral("s"), kSube}});
    personel.exec();
    personel.next();
    // The leaves and payments below refer to the person by this ID, so it has to be read before
    // the RETURNING result is closed.
    const qint64 id = personel.value(0).toLongLong();
    personel.close();
    for (int i = 0; i < 2; ++i) {
      // n shifts the dates so that the leaves spread over the months instead of piling up on one
      // day. For n = 100 the first leave lies 130 days back with the value 2.0, the second 170
      // days back with 0.5.
      izin.bindAll({{QStringLiteral("p"), id},
                    {QStringLiteral("t"), bugun.addDays(-30 - n % 300 - 40 * i)},
                    {QStringLiteral("g"), i ? 0.5 : 2.0}});
      izin.exec();
    }
    // Counting from 1 leaves today without a payment. addMonths keeps the date valid: one month
    // before 31 March is the last day of February.
    for (int ay = 1; ay <= 12; ++ay) {
      kasa.bindAll({{QStringLiteral("p"), id},
                    {QStringLiteral("i"), gider},
                    {QStringLiteral("t"), bugun.addMonths(-ay)},
                    {QStringLiteral("s"), kSube}});
      kasa.exec();
    }
  }
  t.commit();
}

// Prepares everything the cases share. The top-up's inserts run here, before any benchmark, so
// they are in no measured time. The session is filled last because the term is looked up in the
// opened database.
void ac() {
  baglanti = std::make_unique<fb::Connection>();
  baglanti->open(bench::copyOf(QStringLiteral("large"), QStringLiteral("personel")));
  bench::bringUpToDate(*baglanti);
  tamamla(*baglanti);
  fb::Transaction t(*baglanti);
  kres::session().branch = kSube;
  kres::session().userName = QStringLiteral("BENCH");
  kres::session().term = fb::Query::scalar(t,
                                           QStringLiteral("select first 1 ID from DONEM where"
                                                          " SUBENO = :s and VARSAYILAN = 1"),
                                           {{QStringLiteral("s"), kSube}})
                             .toInt();
}

// Measures f and files the result under adim. f has to return its row count, which the final table
// prints beside the time. The library may call a case several times while it settles the number of
// passes, and the last call's result stays.
template <typename F> void olc(benchmark::State &state, const std::string &adim, F &&f) {
  sonuclar[adim] = bench::fastest(state, std::forward<F>(f));
}

// The card is built and destroyed inside the measured function, so both are part of the cost. The
// row count is read while the card still exists.
void kartAc(benchmark::State &state) {
  olc(state, "card open", [] {
    TfrmPersonel k(*baglanti);
    return qint64(k.tblPersonel()->rowCount());
  });
}

// Building and showing the card and switching the page happen before the measuring starts, so only
// the step to another row is timed. The list position carries over from one page's case to the
// next.
void satirDegistir(benchmark::State &state, int sayfa, const std::string &adim) {
  if (!kart) {
    kart = std::make_unique<TfrmPersonel>(*baglanti);
    kart->resize(1200, 680);
    kart->show();
  }
  kart->sayfalar()->setCurrentIndex(sayfa);
  fb::Dataset *ds = kart->tblPersonel();
  olc(state, adim, [&] {
    // When the list has run out, the step goes back to the first row, so there can be more passes
    // than staff.
    if (ds->isEof())
      ds->first();
    else
      ds->next();
    qint64 n = 0;
    // Each detail list that is open is counted, whichever page is shown; a closed one adds
    // nothing.
    for (fb::Dataset *p : {kart->tblOdemeler(), kart->tblIzinler(), kart->tblDosyalar()})
      if (p->isOpen())
        n += p->rowCount();
    return n;
  });
}

// The yardstick for the row changes: the payments of one person, read without any form. The
// statement and its transaction are made once outside the measured part, which leaves binding,
// running and fetching.
void tekOkuma(benchmark::State &state) {
  fb::Transaction t(*baglanti);
  fb::Query q(t, QStringLiteral("select K.ID, K.ISLEMSEKLI, K.ISLEM, G.GIDERLER, K.ISLEMTARIHI,"
                                " K.ISLEMTUTARI, K.BELGENO, K.ACIKLAMA from KASA K left join"
                                " GIDERTAN G on G.ID = K.ISLEM where K.REFERANSID = :id and"
                                " K.REFERANSTURU = 'Personel Ödemesi'"));
  // The highest ID in the branch normally belongs to the last person the top-up added, who has
  // twelve payments.
  const qint64 id =
      fb::Query::scalar(t, QStringLiteral("select max(ID) from PERSONEL where SUBENO = :s"),
                        {{QStringLiteral("s"), kSube}})
          .toLongLong();
  olc(state, "one indexed read (payments)", [&] {
    q.bind(QStringLiteral("id"), id);
    q.exec();
    qint64 n = 0;
    // Stepping through the result makes the fetching of every row part of the time. The close
    // after it frees the statement for the next pass.
    while (q.next())
      ++n;
    q.close();
    return n;
  });
}

// Each pass starts a transaction, builds the query and opens a new dataset, so the figure covers
// the whole way from the conditions to the rows.
void izinRaporu(benchmark::State &state, bool aylik) {
  olc(state, aylik ? "leave report, monthly, a year" : "leave report, list, a year", [&] {
    fb::Transaction t(*baglanti);
    personel::IzinRaporuKosulu k;
    k.sube = kSube;
    k.bitis = QDate::currentDate();
    // Worked out from bitis, which must be set first: an end of 10 March 2025 gives a start of 10
    // March 2024.
    k.baslangic = k.bitis.addYears(-1);
    k.aylik = aylik;
    fb::Dataset ds(t);
    kres::queries::apply(ds, personel::izinRaporu(k));
    ds.open();
    return qint64(ds.rowCount());
  });
}

} // namespace

int main(int argc, char **argv) {
  // Qt reads this variable while the QApplication is being constructed, so setting it later would
  // have no effect.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("yuva-bench"));
  ac();
  // Real time decides how many passes are run, and CPU time is taken for the whole process, so
  // work on other threads counts too.
  benchmark::RegisterBenchmark("card/open", kartAc)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
  benchmark::RegisterBenchmark("card/one-indexed-read", tekOkuma)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
  // The numbers are tab positions in the card. Moving a tab there means changing them here, or a
  // case measures another page than its label says.
  const std::pair<int, const char *> sayfalar[] = {{0, "row change: main page"},
                                                   {3, "row change: Ödemeler"},
                                                   {4, "row change: İzinler"},
                                                   {5, "row change: Dosya"}};
  for (const auto &[sayfa, ad] : sayfalar)
    benchmark::RegisterBenchmark((std::string("card/") + ad).c_str(), satirDegistir, sayfa,
                                 std::string(ad))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
  benchmark::RegisterBenchmark("leave-report/list", izinRaporu, false)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
  benchmark::RegisterBenchmark("leave-report/monthly", izinRaporu, true)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The card is a widget and has to go while the QApplication, a local of main, still exists; as a
  // static it would otherwise outlive it.
  kart.reset();
  std::printf("\n%-34s %10s %8s\n", "step", "best ms", "rows");
  for (const auto &[adim, m] : sonuclar)
    std::printf("%-34s %10.3f %8lld\n", adim.c_str(), m.ms, static_cast<long long>(m.rows));
  return 0;
}
