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
// The databases are the demo sets of bench_queries (small: ~150 students;
// large: 30,000 students, 5 branches, 10 years), made once under
// <build>/bench-data or $YUVA_BENCH_DIR. YUVA_BENCH_LARGE=0 runs the small
// one only. Runs on the offscreen platform.
#include "data/dbcreate.h"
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
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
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
std::map<std::string, std::map<std::string, double>> results; // step -> db -> ms
std::map<std::string, std::map<std::string, qint64>> rowCounts;

QString dataDir() {
  const QString env = qEnvironmentVariable("YUVA_BENCH_DIR");
  const QString dir =
      env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data")
                    : env;
  QDir().mkpath(dir);
  return QDir(dir).absolutePath();
}

QString throwawayPassword() {
  return QString::number(QRandomGenerator::system()->generate64(), 36);
}

std::unique_ptr<Db> open(const QString &name, int students, int branches, int years) {
  const QString file = dataDir() + QLatin1Char('/') + name + QStringLiteral(".fdb");
  if (!QFileInfo::exists(file)) {
    std::fprintf(stderr, "%s veritabanı hazırlanıyor: %s\n", qPrintable(name), qPrintable(file));
    kres::CreateOptions o;
    o.location = file;
    o.adminPassword = throwawayPassword();
    o.demo = true;
    o.demoOptions.students = students;
    o.demoOptions.branches = branches;
    o.demoOptions.years = years;
    o.demoOptions.userPassword = throwawayPassword();
    o.demoOptions.progress = [](const QString &line) {
      std::fprintf(stderr, "\r%s", qPrintable(line));
    };
    kres::createDatabase(o);
    std::fprintf(stderr, "\n");
  }
  auto db = std::make_unique<Db>();
  db->name = name;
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
    k.sayfalar()->setCurrentIndex(0);
    k.hide(); // as the other card: the pages follow the student unseen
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

qint64 fetchAll(fb::Transaction &t, const kres::queries::Sql &sql) {
  fb::Query q(t);
  kres::queries::apply(q, sql);
  q.exec();
  qint64 rows = 0;
  while (q.next()) {
    for (int i = 0; i < q.columnCount(); ++i)
      benchmark::DoNotOptimize(q.value(i));
    ++rows;
  }
  return rows;
}

void kaydet(benchmark::State &state, Db &d, const std::string &adim, double best, qint64 rows) {
  state.counters["rows"] = double(rows);
  results[adim][d.name.toStdString()] = best;
  rowCounts[adim][d.name.toStdString()] = rows;
}

template <typename F> double enIyi(benchmark::State &state, F &&f, qint64 &rows) {
  double best = 1e30;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    rows = f();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

void sorguTek(benchmark::State &state, Db *d, bool arama) {
  qint64 rows = 0;
  const double best = enIyi(
      state,
      [&] {
        fb::Transaction t(*d->connection);
        return fetchAll(t, kres::queries::studentList(filtre(*d, arama)));
      },
      rows);
  kaydet(state, *d, arama ? "search: query alone" : "listing: query alone", best, rows);
}

void kartListele(benchmark::State &state, Db *d, bool arama) {
  TfrmOgrenci &k = kart(*d);
  k.araAdi()->setText(arama ? QStringLiteral("e") : QString());
  qint64 rows = 0;
  const double best = enIyi(
      state,
      [&] {
        if (arama)
          k.Ara();
        else
          k.TumOgrencileriListele();
        return qint64(k.tblOgrenci()->rowCount());
      },
      rows);
  kaydet(state, *d, arama ? "search: card" : "listing: card", best, rows);
}

void egitimOku(benchmark::State &state, Db *d) {
  TfrmOgrenci &k = kart(*d);
  k.TumOgrencileriListele();
  fb::Transaction t(*d->connection);
  fb::Query q(t, QStringLiteral("select * from EGITIMLER where OGRENCIID = :oid and DONEMI = "
                                ":donem order by ID desc"));
  int r = 0;
  qint64 rows = 0;
  const double best = enIyi(
      state,
      [&] {
        r = (r + 1) % std::max(1, k.tblOgrenci()->rowCount());
        q.bind(QStringLiteral("oid"), k.tblOgrenci()->value(r, QStringLiteral("ID")));
        q.bind(QStringLiteral("donem"), d->donem);
        q.exec();
        qint64 n = 0;
        while (q.next())
          ++n;
        q.close();
        return n;
      },
      rows);
  kaydet(state, *d, "row change: one indexed read", best, rows);
}

void satirDegistir(benchmark::State &state, Db *d) {
  TfrmOgrenci &k = kart(*d);
  k.TumOgrencileriListele();
  fb::Dataset *ds = k.tblOgrenci();
  qint64 rows = 0;
  const double best = enIyi(
      state,
      [&] {
        if (ds->isEof())
          ds->first();
        else
          ds->next();
        return qint64(k.tblEgitim()->rowCount());
      },
      rows);
  kaydet(state, *d, "row change: card", best, rows);
}

void satirDegistirTum(benchmark::State &state, Db *d) {
  TfrmOgrenci &k = kartTum(*d);
  fb::Dataset *ds = k.tblOgrenci();
  qint64 rows = 0;
  const double best = enIyi(
      state,
      [&] {
        if (ds->isEof())
          ds->first();
        else
          ds->next();
        qint64 n = 0;
        for (const char *t : {"OGRENCI_KIMLIK", "OGRENCI_DETAY", "ANNEBILGISI", "BABABILGISI",
                              "KARDESLERI", "BIRLIKTEYASADIKLARI", "OGRENCI_UCUNCUKISI",
                              "OGRENCI_SAGLIK", "ALERJILERI", "DOSYALAR"})
          if (fb::AbstractDataset *p = k.sayfaVerisi(QString::fromLatin1(t)))
            n += p->rowCount();
        return n;
      },
      rows);
  kaydet(state, *d, "row change: card, all pages", best, rows);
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
      std::printf(" %12.3f %8lld", results[a][n], static_cast<long long>(rowCounts[a][n]));
    }
    std::printf("\n");
  }
  std::printf("\nratio card / query alone:\n");
  for (const auto &db : databases) {
    const std::string n = db->name.toStdString();
    std::printf("  %-6s listing %.2fx, search %.2fx, row change %.2fx\n", n.c_str(),
                results["listing: card"][n] / results["listing: query alone"][n],
                results["search: card"][n] / results["search: query alone"][n],
                results["row change: card"][n] / results["row change: one indexed read"][n]);
    std::printf("  %-6s row change with all pages / main page alone %.2fx\n", n.c_str(),
                results["row change: card, all pages"][n] / results["row change: card"][n]);
  }
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("yuva-bench"));
  databases.push_back(open(QStringLiteral("small"), 150, 1, 2));
  if (qEnvironmentVariable("YUVA_BENCH_LARGE") != QLatin1String("0"))
    databases.push_back(open(QStringLiteral("large"), 30000, 5, 10));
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
