// Rendering a plain list to PDF: pages per second at 100, 1,000 and 10,000
// rows, the prepared report's bytes per page, and the peak memory.
// Targets: time per page at 10,000 rows within 1.3x of 1,000 rows; a prepared
// plain list at most 20 KB per page.
#include "reporting/engine/export.h"
#include "reporting/engine/report.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#ifndef YUVA_SOURCE_DIR_DEFAULT
#define YUVA_SOURCE_DIR_DEFAULT "."
#endif

namespace {

// The sample list: from the source tree when YUVA_SOURCE_DIR names it, else
// from the program folder's taslak/ beside the benchmark, else the built-in path.
QString templatePath() {
  const QString name = QStringLiteral("taslak/ornek_liste.fr3");
  const QString source = qEnvironmentVariable("YUVA_SOURCE_DIR");
  if (!source.isEmpty())
    return QDir(source).filePath(name);
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
  if (QFileInfo::exists(beside))
    return beside;
  return QDir(QStringLiteral(YUVA_SOURCE_DIR_DEFAULT)).filePath(name);
}

std::shared_ptr<report::MemoryDataSource> rows(int n) {
  static const char *const classes[] = {"Ayıcıklar", "Kelebekler", "Papatyalar", "Yıldızlar",
                                        "Gökkuşağı"};
  auto s = std::make_shared<report::MemoryDataSource>(
      QStringLiteral("rpOgrencirapor"),
      QStringList{QStringLiteral("SINIFADIX"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                  QStringLiteral("DOGUMTARIHI"), QStringLiteral("AYLIKUCRET")});
  for (int i = 0; i < n; ++i)
    s->appendRow({QString::fromUtf8(classes[i * 5 / n]), QStringLiteral("Öğrenci %1").arg(i),
                  QStringLiteral("Çağlayan"), QDate(2019, 1, 1).addDays(i % 1500),
                  1250.0 + (i % 97) * 12.5});
  return s;
}

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void BM_ListToPdf(benchmark::State &state) {
  const int n = int(state.range(0));
  report::Report r;
  if (!r.load(templatePath())) {
    state.SkipWithError(qPrintable(r.errorString()));
    return;
  }
  r.addDataSource(rows(n));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
  int pages = 0;
  qint64 bytes = 0;
  for (auto _ : state) {
    r.prepare();
    if (!r.exportPdf(pdf)) {
      state.SkipWithError(qPrintable(r.errorString()));
      return;
    }
    pages = r.prepared().pageCount();
  }
  for (int i = 0; i < pages; ++i)
    bytes = std::max(bytes, r.prepared().pageBytes(i));
  state.counters["pages"] = pages;
  state.counters["pages_per_s"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["s_per_page"] = benchmark::Counter(
      double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["max_page_KB"] = bytes / 1024.0;
  state.counters["peak_MB"] = peakMegabytes();
}

BENCHMARK(BM_ListToPdf)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
