// The education records' lists on the small and the large demo set, each the
// query its screen opens, read into a dataset as the screen reads it (every
// row fetched):
//   devReport        a child's development report with the child, mother
//                    and father rows the printout shows beside it
//   anecdotes, systematic, play
//                    the observation forms of the branch's active term
//   psychologist     every psychologist evaluation (the main window's list)
//   accidentReport   the accidents of the active term
//   studentAccidents one child's accidents
//   mealMonth, mealYear, mealAll
//                    the meal plan of a month, of a year, and as it opens
//   books            the book list
//   bookLoans        the movement history of the most lent book
//   loanHolder       who holds a book now (the check before a loan)
//   loanPickers      the loan card's student and staff pickers
//   studentBooks     the books of the child who read most
//   readingCounts    the reading counts of a year
// Targets on the large set: each list under 150 ms, the reading counts under
// 300 ms. Wall time and the process's CPU time are both printed: the build
// machine is shared.
//
// The databases are copies of <bench dir>/small.fdb and large.fdb (made by
// bench_queries), egitim_small.fdb and egitim.fdb beside them, brought up to
// date. The large one lacks these
// records, so its branch "1" is given, once and in one transaction, a
// development report and two forms of each kind for every child of its
// active term, an evaluation for each of them, an accident for every fourth,
// a year of meal plans, and a library of 2,000 books with 20,000 loans given
// and taken back by the branch's staff.
#include "benchdata.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "education/gozlemformlari.h"
#include "education/kayitekrani.h"
#include "education/tfrmgelisim.h"
#include "education/tfrmkitaplar.h"
#include "education/tfrmpsikolog.h"
#include "education/tfrmyemekplan.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

namespace {

const QString kSube = QStringLiteral("1");

struct Db {
  QString name;
  std::unique_ptr<fb::Connection> connection;
  std::unique_ptr<fb::Transaction> tr;
  int donem = 0;
  qint64 raporluOgrenci = 0; // a child of the term with a development report
  qint64 kazaliOgrenci = 0;  // the child with most accidents
  qint64 okuyanOgrenci = 0;  // the child with most loans
  qint64 kitap = 0;          // the most lent book
  QDate yemekGunu;           // the last meal plan day
};

std::vector<std::unique_ptr<Db>> databases;
struct Sonuc {
  double wall = 0, cpu = 0;
  qint64 rows = 0;
};
std::map<std::string, std::map<std::string, Sonuc>> results;

QVariant ilk(fb::Transaction &t, const QString &sql, const QVariantMap &p = {}) {
  return fb::Query::scalar(t, sql, p);
}

// A prepared insert of the given columns, each bound from the parameter of
// the same name in lower case.
struct Ekle {
  fb::Query q;
  Ekle(fb::Transaction &t, const QString &tablo, const QStringList &sutunlar)
      : q(t, QStringLiteral("insert into %1 (%2) values (:%3)")
                 .arg(tablo, sutunlar.join(QStringLiteral(", ")),
                      sutunlar.join(QStringLiteral(", :")).toLower())) {}
  void operator()(const QVariantMap &p) {
    q.bindAll(p);
    q.exec();
  }
};

QString metin(const QString &bas, int n) {
  return bas + QStringLiteral(": çocuk grup etkinliklerinde istekli, arkadaşlarıyla paylaşıyor,"
                              " yönergeleri izliyor; gözlem %1.")
                   .arg(n);
}

QVariantMap ile(QVariantMap a, const QVariantMap &b) {
  a.insert(b);
  return a;
}

// The records the large demo set lacks, added to branch "1" once.
void tamamla(Db &db) {
  fb::Transaction t(*db.connection);
  const QVariantMap d{{QStringLiteral("d"), db.donem}};
  if (ilk(t, QStringLiteral("select count(*) from KITAPLAR")).toInt() >= 2000)
    return;
  std::fprintf(stderr, "%s: eğitim kayıtları ekleniyor\n", qPrintable(db.name));
  QList<qint64> cocuklar, personel;
  {
    fb::Query q(t, QStringLiteral("select OGRENCIID from DONEMOGRENCI where DONEM = :d"
                                  " order by OGRENCIID"));
    q.bindAll(d);
    q.exec();
    while (q.next())
      cocuklar << q.value(0).toLongLong();
    q.setSql(QStringLiteral("select ID from PERSONEL where SUBENO = :s order by ID"));
    q.bindAll({{QStringLiteral("s"), kSube}});
    q.exec();
    while (q.next())
      personel << q.value(0).toLongLong();
  }
  if (cocuklar.isEmpty() || personel.isEmpty())
    qFatal("%s: dönemde öğrenci ya da şubede personel yok", qPrintable(db.name));
  const QDate bugun = QDate::currentDate();
  const QString ogretmen = QStringLiteral("Ayşe Öğretmen");

  QStringList bolumler;
  for (const GelisimBolumu &b : gelisimBolumleri())
    bolumler << QString::fromLatin1(b.alan);
  Ekle rapor(t, QStringLiteral("GELISIMRAPORU"),
             bolumler + QStringList{"OGRENCIID", "OGRETMEN", "SUBENO", "DONEMID"});
  Ekle anekdot(t, QStringLiteral("ANEKDOT"),
               {"OGRENCIID", "KAYITTUTAN", "TARIH", "GOZLENENDURUM", "GOZLENENMEKAN", "DETAYLAR",
                "YORUMLAR", "SUBENO", "DONEMID"});
  Ekle sistematik(t, QStringLiteral("SISTEMATIKGOZLEMFORMU"),
                  {"OGRENCIID", "GOZLEMYAPANOGRETMEN", "TARIH", "ZAMANARALIGI", "ETKINLIKORTAM",
                   "DETAYLAR", "GOZLEMNEDENI", "YORUMVEONERILER", "SUBENO", "DONEMID"});
  Ekle oyun(t, QStringLiteral("OYUNGOZLEMFORMU"),
            {"OGRENCIID", "GOZLEMYAPANOGRETMEN", "TARIH", "OYUNMATERYALI", "OYUNARKADASLARI",
             "OYUNTIPI", "DAVRANISLARI", "SUBENO", "DONEMID"});
  Ekle psikoloji(t, QStringLiteral("PSIKOLOJI"), {"OGRENCIID", "TARIH", "NOTLAR"});
  Ekle kaza(t, QStringLiteral("OGRENCI_KAZALAR"),
            {"OGRENCIID", "KAZATARIHI", "KAZASAATI", "TESBITEDEN", "OLAY", "HASTANEYEGITTIMI",
             "DONEM", "SUBENO"});
  for (int i = 0; i < cocuklar.size(); ++i) {
    const qint64 o = cocuklar.at(i);
    QVariantMap r{{QStringLiteral("ogrenciid"), o},
                  {QStringLiteral("ogretmen"), ogretmen},
                  {QStringLiteral("subeno"), kSube},
                  {QStringLiteral("donemid"), db.donem}};
    for (const QString &b : std::as_const(bolumler))
      r.insert(b.toLower(), metin(b, i));
    rapor(r);
    for (int k = 0; k < 2; ++k) {
      const QDate tarih = bugun.addDays(-(i + 97 * k) % 180);
      const QVariantMap ortak{{QStringLiteral("ogrenciid"), o},
                              {QStringLiteral("tarih"), tarih},
                              {QStringLiteral("subeno"), kSube},
                              {QStringLiteral("donemid"), db.donem}};
      anekdot(ile(ortak, {{QStringLiteral("kayittutan"), ogretmen},
                          {QStringLiteral("gozlenendurum"), metin(QStringLiteral("Durum"), i)},
                          {QStringLiteral("gozlenenmekan"), QStringLiteral("Bahçe")},
                          {QStringLiteral("detaylar"), metin(QStringLiteral("Ayrıntı"), i)},
                          {QStringLiteral("yorumlar"), metin(QStringLiteral("Yorum"), i)}}));
      sistematik(
          ile(ortak, {{QStringLiteral("gozlemyapanogretmen"), ogretmen},
                      {QStringLiteral("zamanaraligi"), QStringLiteral("09:00 - 09:30")},
                      {QStringLiteral("etkinlikortam"), QStringLiteral("Sınıf, serbest zaman")},
                      {QStringLiteral("detaylar"), metin(QStringLiteral("Ayrıntı"), i)},
                      {QStringLiteral("gozlemnedeni"), QStringLiteral("Dönem gözlemi")},
                      {QStringLiteral("yorumveoneriler"), metin(QStringLiteral("Öneri"), i)}}));
      oyun(ile(ortak, {{QStringLiteral("gozlemyapanogretmen"), ogretmen},
                       {QStringLiteral("oyunmateryali"), QStringLiteral("Legolar")},
                       {QStringLiteral("oyunarkadaslari"), QStringLiteral("Sınıf arkadaşları")},
                       {QStringLiteral("oyuntipi"), QStringLiteral("Yapı-inşa")},
                       {QStringLiteral("davranislari"), metin(QStringLiteral("Davranış"), i)}}));
    }
    psikoloji({{QStringLiteral("ogrenciid"), o},
               {QStringLiteral("tarih"), bugun.addDays(-(i % 180))},
               {QStringLiteral("notlar"), metin(QStringLiteral("Değerlendirme"), i)}});
    if (i % 4 == 0)
      kaza({{QStringLiteral("ogrenciid"), o},
            {QStringLiteral("kazatarihi"), bugun.addDays(-(i % 150))},
            {QStringLiteral("kazasaati"), QTime(10 + i % 6, i % 60)},
            {QStringLiteral("tesbiteden"), ogretmen},
            {QStringLiteral("olay"), metin(QStringLiteral("Bahçede düştü"), i)},
            {QStringLiteral("hastaneyegittimi"), i % 20 == 0 ? 1 : 0},
            {QStringLiteral("donem"), db.donem},
            {QStringLiteral("subeno"), kSube}});
  }

  // A meal plan for every day of the last year that has none.
  Ekle yemek(t, QStringLiteral("YEMEKPROGRAMI"), {"TARIH", "GUN", "SABAH", "OGLE", "IKINDI"});
  fb::Query var(t, QStringLiteral("select count(*) from YEMEKPROGRAMI where TARIH = :t"));
  for (QDate g = bugun.addYears(-1); g <= bugun; g = g.addDays(1)) {
    var.bindAll({{QStringLiteral("t"), g}});
    var.exec();
    var.next();
    const bool planli = var.value(0).toInt() > 0;
    var.close();
    if (planli)
      continue;
    yemek({{QStringLiteral("tarih"), g},
           {QStringLiteral("gun"), yemekGunAdi(g)},
           {QStringLiteral("sabah"), QStringLiteral("Peynir , Zeytin , Domates , Süt")},
           {QStringLiteral("ogle"), QStringLiteral("Mercimek Çorbası , Pilav , Yoğurt")},
           {QStringLiteral("ikindi"), QStringLiteral("Kek , Meyve Suyu")}});
  }

  // 2,000 books, every tenth in a staff member's keeping; 20,000 loans over
  // the last two years, each given and taken back by the branch's staff.
  fb::Query kitap(t, QStringLiteral("insert into KITAPLAR (KAYITTARIHI, KITAPSIRANO, ADI, TURU,"
                                    " YAZARI, YAYINEVI, DURUMU, ODUNCVERILIR, ZIMMETLIPERSONEL)"
                                    " values (:k, :n, :a, :t, :y, :e, :d, 1, :p)"
                                    " returning ID"));
  const QStringList turler = {QStringLiteral("Masal"), QStringLiteral("Hikâye"),
                              QStringLiteral("Şiir"), QStringLiteral("Bilim"),
                              QStringLiteral("Boyama")};
  QList<qint64> kitaplar;
  for (int i = ilk(t, QStringLiteral("select count(*) from KITAPLAR")).toInt(); i < 2000; ++i) {
    kitap.bindAll({{QStringLiteral("k"), bugun.addDays(-800 - i % 300)},
                   {QStringLiteral("n"), QStringLiteral("K-%1").arg(i, 4, 10, QLatin1Char('0'))},
                   {QStringLiteral("a"), QStringLiteral("Çocuk Kitabı %1 Işıklı Orman").arg(i)},
                   {QStringLiteral("t"), turler.at(i % turler.size())},
                   {QStringLiteral("y"), QStringLiteral("Yazar %1").arg(i % 150)},
                   {QStringLiteral("e"), QStringLiteral("Yayınevi %1").arg(i % 30)},
                   {QStringLiteral("d"), QStringLiteral("Sağlam")},
                   {QStringLiteral("p"),
                    i % 10 == 0 ? QVariant(personel.at(i % personel.size())) : QVariant()}});
    kitap.exec();
    kitap.next();
    kitaplar << kitap.value(0).toLongLong();
    kitap.close();
  }
  Ekle odunc(t, QStringLiteral("KITAPLARHAREKET"),
             {"KITAPID", "OGRENCIID", "ALIMTARIHI", "ALIMSAATI", "TESLIMTARIHI", "TESLIMSAATI",
              "VERENPERSONEL", "TESLIMALANPERSONEL"});
  for (int i = 0; i < 20000; ++i) {
    // Each book is lent every 36 days or so; its last loan may still be open.
    const int kez = i / kitaplar.size();
    const QDate alim = bugun.addDays(-730 + kez * 73 + i % 30);
    const bool acik = kez == 20000 / kitaplar.size() - 1 && i % 7 == 0;
    odunc({{QStringLiteral("kitapid"), kitaplar.at(i % kitaplar.size())},
           {QStringLiteral("ogrenciid"), cocuklar.at((i * 7) % cocuklar.size())},
           {QStringLiteral("alimtarihi"), alim},
           {QStringLiteral("alimsaati"), QTime(9 + i % 7, i % 60)},
           {QStringLiteral("teslimtarihi"), acik ? QVariant() : QVariant(alim.addDays(7))},
           {QStringLiteral("teslimsaati"), acik ? QVariant() : QVariant(QTime(15, i % 60))},
           {QStringLiteral("verenpersonel"), personel.at(i % personel.size())},
           {QStringLiteral("teslimalanpersonel"),
            acik ? QVariant() : QVariant(personel.at((i + 1) % personel.size()))}});
  }
  t.commit();
}

std::unique_ptr<Db> ac(const QString &name, const QString &kaynak, bool buyut) {
  auto db = std::make_unique<Db>();
  db->name = name;
  db->connection = std::make_unique<fb::Connection>();
  db->connection->open(bench::copyOf(kaynak, name == QLatin1String("large")
                                                 ? QStringLiteral("egitim")
                                                 : QStringLiteral("egitim_") + name));
  bench::bringUpToDate(*db->connection);
  {
    fb::Transaction t(*db->connection);
    db->donem = ilk(t,
                    QStringLiteral("select first 1 ID from DONEM where SUBENO = :s and"
                                   " VARSAYILAN = 1"),
                    {{QStringLiteral("s"), kSube}})
                    .toInt();
  }
  if (buyut)
    tamamla(*db);
  db->tr = std::make_unique<fb::Transaction>(*db->connection);
  fb::Transaction &t = *db->tr;
  db->raporluOgrenci =
      ilk(t,
          QStringLiteral("select first 1 R.OGRENCIID from GELISIMRAPORU R join DONEMOGRENCI DO"
                         " on DO.OGRENCIID = R.OGRENCIID and DO.DONEM = :d"),
          {{QStringLiteral("d"), db->donem}})
          .toLongLong();
  db->kazaliOgrenci = ilk(t, QStringLiteral("select first 1 OGRENCIID from OGRENCI_KAZALAR group"
                                            " by OGRENCIID order by count(*) desc"))
                          .toLongLong();
  db->okuyanOgrenci = ilk(t, QStringLiteral("select first 1 OGRENCIID from KITAPLARHAREKET group"
                                            " by OGRENCIID order by count(*) desc"))
                          .toLongLong();
  db->kitap = ilk(t, QStringLiteral("select first 1 KITAPID from KITAPLARHAREKET group by KITAPID"
                                    " order by count(*) desc"))
                  .toLongLong();
  db->yemekGunu = ilk(t, QStringLiteral("select max(TARIH) from YEMEKPROGRAMI")).toDate();
  return db;
}

// Opens `sql` into a dataset as a screen does; its row count.
qint64 liste(Db &d, const QString &sql, const QVariantMap &p = {}) {
  fb::Dataset ds(*d.tr);
  ds.setSelectSql(sql);
  for (auto i = p.cbegin(); i != p.cend(); ++i)
    ds.setParam(i.key(), i.value());
  ds.open();
  return ds.rowCount();
}

QVariantMap subeDonem(const Db &d) {
  return {{QStringLiteral("sube"), kSube}, {QStringLiteral("donem"), d.donem}};
}

QVariantMap aralik(const QDate &ilkGun, const QDate &son) {
  return {{QStringLiteral("ilk"), ilkGun}, {QStringLiteral("son"), son}};
}

using Run = std::function<qint64(Db &)>;
struct Olcum {
  std::string name;
  Run run;
  double hedef; // ms on the large set
};

const std::vector<Olcum> &olcumler() {
  static const std::vector<Olcum> list = {
      {"devReport",
       [](Db &d) {
         const QVariantMap p{{QStringLiteral("oid"), d.raporluOgrenci}};
         qint64 n = liste(d, TfrmGelisimRaporu::sorgu(), p);
         for (const QString &s : TfrmGelisimRaporu::kisiSorgulari())
           n += liste(d, s, p);
         return n;
       },
       150},
      {"anecdotes",
       [](Db &d) { return liste(d, GozlemListesi::sorgu(anekdotTuru(), false), subeDonem(d)); },
       150},
      {"systematic",
       [](Db &d) { return liste(d, GozlemListesi::sorgu(sistematikTuru(), false), subeDonem(d)); },
       150},
      {"play",
       [](Db &d) { return liste(d, GozlemListesi::sorgu(oyunTuru(), false), subeDonem(d)); }, 150},
      {"psychologist", [](Db &d) { return liste(d, TfrmPsikolog::sorgu(false)); }, 150},
      {"accidentReport",
       [](Db &d) {
         return liste(d, TfrmRaporKaza::sorgu(),
                      {{QStringLiteral("sube"), kSube}, {QStringLiteral("donem"), d.donem}});
       },
       150},
      {"studentAccidents",
       [](Db &d) {
         return liste(d, TfrmKazalar::sorgu(), {{QStringLiteral("oid"), d.kazaliOgrenci}});
       },
       150},
      {"mealMonth",
       [](Db &d) {
         const QDate ay(d.yemekGunu.year(), d.yemekGunu.month(), 1);
         return liste(d, TfrmYemekPlan::sorgu(true, true), aralik(ay, ay.addMonths(1).addDays(-1)));
       },
       150},
      {"mealYear",
       [](Db &d) {
         return liste(d, TfrmYemekPlan::sorgu(true, true),
                      aralik(d.yemekGunu.addYears(-1).addDays(1), d.yemekGunu));
       },
       150},
      {"mealAll", [](Db &d) { return liste(d, TfrmYemekPlan::sorgu(false, false)); }, 150},
      {"books", [](Db &d) { return liste(d, TfrmKitaplar::sorgu()); }, 150},
      {"bookLoans",
       [](Db &d) {
         return liste(d, TfrmKitaplarZimmetHareket::sorgu(), {{QStringLiteral("kitap"), d.kitap}});
       },
       150},
      {"loanHolder",
       [](Db &d) {
         return liste(d, TfrmKitaplarZimmetle::kimdeSorgusu(),
                      {{QStringLiteral("k"), d.kitap}, {QStringLiteral("id"), 0}});
       },
       150},
      {"loanPickers",
       [](Db &d) {
         std::unique_ptr<fb::Dataset> ogrenci(egitim::ogrenciSatiri(*d.tr, nullptr));
         ogrenci->setParam(QStringLiteral("id"), d.okuyanOgrenci);
         ogrenci->open();
         std::unique_ptr<fb::Dataset> personel(egitim::personelListesi(*d.tr, nullptr));
         return qint64(ogrenci->rowCount() + personel->rowCount());
       },
       150},
      {"studentBooks",
       [](Db &d) {
         return liste(d, TfrmKitaplarOgrenci::sorgu(), {{QStringLiteral("oid"), d.okuyanOgrenci}});
       },
       150},
      {"readingCounts",
       [](Db &d) {
         const QDate son = QDate::currentDate();
         return liste(d, TfrmKitaplarIstatistik::sorgu(true, true),
                      aralik(son.addYears(-1).addDays(1), son));
       },
       300},
  };
  return list;
}

double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void measure(benchmark::State &state, Db *db, const Olcum &o) {
  Sonuc s{1e30, 1e30, 0};
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    s.rows = o.run(*db);
    s.cpu = std::min(s.cpu, cpuMs() - c0);
    s.wall = std::min(s.wall, t.nsecsElapsed() / 1e6);
  }
  state.counters["rows"] = double(s.rows);
  results[o.name][db->name.toStdString()] = s;
}

void printSummary() {
  std::printf("\nbest of the runs, ms (wall / process CPU)\n%-17s %16s %16s %8s %8s %7s %s\n",
              "measure", "small", "large", "rows S", "rows L", "target", "");
  for (const Olcum &o : olcumler()) {
    auto get = [&](const char *db) {
      const auto &r = results[o.name];
      return r.count(db) ? r.at(db) : Sonuc{};
    };
    const Sonuc s = get("small"), l = get("large");
    std::printf("%-17s %7.2f / %6.2f %7.2f / %6.2f %8lld %8lld %7.0f %s\n", o.name.c_str(), s.wall,
                s.cpu, l.wall, l.cpu, static_cast<long long>(s.rows),
                static_cast<long long>(l.rows), o.hedef,
                l.wall == 0        ? ""
                : l.wall < o.hedef ? "met"
                : l.cpu < o.hedef  ? "met (CPU)"
                                   : "missed");
  }
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  try {
    databases.push_back(ac(QStringLiteral("small"), QStringLiteral("small"), false));
    if (qEnvironmentVariable("YUVA_BENCH_LARGE") != QLatin1String("0"))
      databases.push_back(ac(QStringLiteral("large"), QStringLiteral("large"), true));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "\n%s\n", e.what());
    return 1;
  }
  for (const Olcum &o : olcumler())
    for (const auto &db : databases)
      benchmark::RegisterBenchmark((o.name + "/" + db->name.toStdString()).c_str(),
                                   [db = db.get(), &o](benchmark::State &s) { measure(s, db, o); })
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime()
          ->UseRealTime()
          ->MinTime(0.3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  databases.clear();
  return 0;
}
