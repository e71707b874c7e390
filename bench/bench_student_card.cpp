// The student card on the demo databases, each step beside the query it
// stands on:
//   listing    - "Tüm Öğrencileri Listele" on the card (query, dataset, list,
//                the first student's education row)   vs the list query alone
//   name search - "Ara" with a first-name prefix
//                                                      vs the search query alone
//   row change - one step down the list (the education row of the student
//                is read again)                        vs that one indexed read
//   row change, all pages - the same step on a card whose every page (and
//                inner page) was shown once, so that each follows the
//                student with its own indexed reads  vs the main page alone
// Targets: listing and search within 2x of their query; a row change costs
// about one indexed read; with all pages within 3x of the main page alone.
//
// The databases are the demo sets of bench/benchdata.h, made when missing.
// YUVA_BENCH_LARGE=0 runs the small one only. Runs on the offscreen platform.
#include "bench/benchdata.h"
#include "data/dmodulkres.h"
#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/queries.h"
#include "students/kartsayfasi.h"
#include "students/tfrmogrenci.h"
#include "students/veliaile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

struct Db {
  QString name;
  std::unique_ptr<fb::Connection> connection;
  QString sube = QStringLiteral("1");
  int donem = 0;
  std::unique_ptr<TfrmOgrenci> kart;
  std::unique_ptr<TfrmOgrenci> kartTum; // with every page
};

std::vector<std::unique_ptr<Db>> databases;
bench::Results results;

std::unique_ptr<Db> open(const bench::DemoSet &set) {
  const QString file = bench::demoDatabase(set);
  auto db = std::make_unique<Db>();
  db->name = QString::fromLatin1(set.name);
  db->connection = std::make_unique<fb::Connection>();
  db->connection->open(file);
  fb::Transaction t(*db->connection);
  db->donem = fb::Query::scalar(t,
                                QStringLiteral("select first 1 ID from DONEM where SUBENO = :s"
                                               " and VARSAYILAN = 1"),
                                {{QStringLiteral("s"), db->sube}})
                  .toInt();
  return db;
}

void oturum(Db &d) {
  kres::session().branch = d.sube;
  kres::session().term = d.donem;
  kres::session().userName = QStringLiteral("BENCH");
  kres::session().classRestriction = -1;
}

TfrmOgrenci &kart(Db &d) {
  oturum(d);
  if (!d.kart) {
    d.kart = std::make_unique<TfrmOgrenci>(*d.connection);
    d.kart->setAttribute(Qt::WA_DeleteOnClose, false);
    d.kart->sadeceAktif()->setChecked(false);
    d.kart->resize(1100, 780);
    d.kart->show(); // moved through as a user does: on a card shown
  }
  return *d.kart;
}

// The card with its pages, each page and inner page shown once, the main
// page shown again.
TfrmOgrenci &kartTum(Db &d) {
  oturum(d);
  if (!d.kartTum) {
    d.kartTum = std::make_unique<TfrmOgrenci>(*d.connection);
    TfrmOgrenci &k = *d.kartTum;
    k.setAttribute(Qt::WA_DeleteOnClose, false);
    k.sadeceAktif()->setChecked(false);
    k.resize(1100, 780);
    k.show();
    k.TumOgrencileriListele();
    for (int i = 1; i < k.sayfalar()->count(); ++i) {
      k.sayfalar()->setCurrentIndex(i);
      if (auto *aile = qobject_cast<AileSayfasi *>(k.sayfalar()->widget(i)))
        for (int j = 0; j < aile->icSayfalar()->count(); ++j)
          aile->icSayfalar()->setCurrentIndex(j);
    }
    // The main page is shown again, as the other card's: the other pages'
    // rows and forms wait until they are shown or their rows are asked for.
    k.sayfalar()->setCurrentIndex(0);
  }
  return *d.kartTum;
}

kres::queries::StudentListFilter filtre(const Db &d, bool arama) {
  kres::queries::StudentListFilter f;
  f.sube = d.sube;
  f.donem = d.donem;
  if (arama) {
    f.ogrenciSubesi = true;
    f.adi = QStringLiteral("e");
  }
  return f;
}

void kaydet(Db &d, const std::string &adim, bench::Measured m) {
  results.set(adim, d.name.toStdString(), m);
}

void sorguTek(benchmark::State &state, Db *d, bool arama) {
  const bench::Measured m = bench::fastest(state, [&] {
    fb::Transaction t(*d->connection);
    return bench::fetchAll(t, kres::queries::studentList(filtre(*d, arama)));
  });
  kaydet(*d, arama ? "search: query alone" : "listing: query alone", m);
}

void kartListele(benchmark::State &state, Db *d, bool arama) {
  TfrmOgrenci &k = kart(*d);
  k.araAdi()->setText(arama ? QStringLiteral("e") : QString());
  const bench::Measured m = bench::fastest(state, [&] {
    if (arama)
      k.Ara();
    else
      k.TumOgrencileriListele();
    return qint64(k.tblOgrenci()->rowCount());
  });
  kaydet(*d, arama ? "search: card" : "listing: card", m);
}

void egitimOku(benchmark::State &state, Db *d) {
  TfrmOgrenci &k = kart(*d);
  k.TumOgrencileriListele();
  fb::Transaction t(*d->connection);
  fb::Query q(t, QStringLiteral("select * from EGITIMLER where OGRENCIID = :oid and DONEMI = "
                                ":donem order by ID desc"));
  int r = 0;
  const bench::Measured m = bench::fastest(state, [&] {
    r = (r + 1) % std::max(1, k.tblOgrenci()->rowCount());
    q.bind(QStringLiteral("oid"), k.tblOgrenci()->value(r, QStringLiteral("ID")));
    q.bind(QStringLiteral("donem"), d->donem);
    q.exec();
    qint64 n = 0;
    while (q.next())
      ++n;
    q.close();
    return n;
  });
  kaydet(*d, "row change: one indexed read", m);
}

void satirDegistir(benchmark::State &state, Db *d) {
  TfrmOgrenci &k = kart(*d);
  k.TumOgrencileriListele();
  fb::Dataset *ds = k.tblOgrenci();
  const bench::Measured m = bench::fastest(state, [&] {
    if (ds->isEof())
      ds->first();
    else
      ds->next();
    return qint64(k.tblEgitim()->rowCount());
  });
  kaydet(*d, "row change: card", m);
}

void satirDegistirTum(benchmark::State &state, Db *d) {
  TfrmOgrenci &k = kartTum(*d);
  fb::Dataset *ds = k.tblOgrenci();
  const bench::Measured m = bench::fastest(state, [&] {
    if (ds->isEof())
      ds->first();
    else
      ds->next();
    qint64 n = 0;
    for (const char *t :
         {"OGRENCI_KIMLIK", "OGRENCI_DETAY", "ANNEBILGISI", "BABABILGISI", "KARDESLERI",
          "BIRLIKTEYASADIKLARI", "OGRENCI_UCUNCUKISI", "OGRENCI_SAGLIK", "ALERJILERI", "DOSYALAR"})
      if (fb::AbstractDataset *p = k.sayfaVerisi(QString::fromLatin1(t)))
        n += p->rowCount();
    return n;
  });
  kaydet(*d, "row change: card, all pages", m);
}

void printSummary() {
  const std::vector<std::string> adimlar{"listing: query alone",         "listing: card",
                                         "search: query alone",          "search: card",
                                         "row change: one indexed read", "row change: card",
                                         "row change: card, all pages"};
  std::printf("\n%-30s", "step");
  for (const auto &db : databases)
    std::printf(" %12s %8s", (db->name.toStdString() + " ms").c_str(), "rows");
  std::printf("\n");
  for (const std::string &a : adimlar) {
    std::printf("%-30s", a.c_str());
    for (const auto &db : databases) {
      const std::string n = db->name.toStdString();
      std::printf(" %12.3f %8lld", results.ms(a, n),
                  static_cast<long long>(results.get(a, n).rows));
    }
    std::printf("\n");
  }
  std::printf("\nratio card / query alone:\n");
  for (const auto &db : databases) {
    const std::string n = db->name.toStdString();
    std::printf("  %-6s listing %.2fx, search %.2fx, row change %.2fx\n", n.c_str(),
                results.ms("listing: card", n) / results.ms("listing: query alone", n),
                results.ms("search: card", n) / results.ms("search: query alone", n),
                results.ms("row change: card", n) / results.ms("row change: one indexed read", n));
    std::printf("  %-6s row change with all pages / main page alone %.2fx\n", n.c_str(),
                results.ms("row change: card, all pages", n) / results.ms("row change: card", n));
  }
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("yuva-bench"));
  for (const bench::DemoSet &set : bench::demoSets())
    databases.push_back(open(set));
  // The main page alone is measured on a card made before the pages are
  // registered; the other card has them all.
  for (const auto &db : databases)
    kart(*db);
  kres::ogrenciSayfalariniKaydet();
  for (const auto &db : databases) {
    Db *d = db.get();
    const std::string n = d->name.toStdString();
    benchmark::RegisterBenchmark(("listing/query/" + n).c_str(), sorguTek, d, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("listing/card/" + n).c_str(), kartListele, d, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("search/query/" + n).c_str(), sorguTek, d, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("search/card/" + n).c_str(), kartListele, d, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("rowchange/read/" + n).c_str(), egitimOku, d)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("rowchange/card/" + n).c_str(), satirDegistir, d)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("rowchange/allpages/" + n).c_str(), satirDegistirTum, d)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  for (auto &db : databases) {
    db->kart.reset();
    db->kartTum.reset();
  }
  return 0;
}
