// What the ribbon's icons cost at start-up: making the icon of every command
// of the table once (a theme lookup each, tiles only for names the theme
// lacks), and drawing each at the ribbon's 32 px the first time. Run in a
// fresh process: icons are made once and kept, so the first pass is the
// start-up's cost. Target: both together well under 50 ms.
#include "app/commandtable.h"
#include "ui/icons.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

void BM_MakeEveryCommandIcon(benchmark::State &state) {
  for (auto _ : state) {
    int made = 0;
    for (const kres::Command &c : kres::commandTable())
      made += kres::commandIcon(c).isNull() ? 0 : 1;
    benchmark::DoNotOptimize(made);
  }
  state.counters["commands"] = double(kres::commandTable().size());
}
BENCHMARK(BM_MakeEveryCommandIcon)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DrawEveryCommandIconAt32(benchmark::State &state) {
  for (auto _ : state) {
    qint64 sum = 0;
    for (const kres::Command &c : kres::commandTable())
      sum += kres::commandIcon(c).pixmap(32).cacheKey();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DrawEveryCommandIconAt32)->Iterations(1)->Unit(benchmark::kMillisecond);

// The old way for comparison: a tile drawn at four sizes for every command.
void BM_TilesAtFourSizes(benchmark::State &state) {
  for (auto _ : state) {
    qint64 sum = 0;
    for (const kres::Command &c : kres::commandTable()) {
      const QIcon icon = ui::icons::tile(c.caption.left(2), Qt::darkGreen);
      for (int size : {16, 24, 32, 48})
        sum += icon.pixmap(size).cacheKey();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TilesAtFourSizes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::icons::useIconTheme();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
