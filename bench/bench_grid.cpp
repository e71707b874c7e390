// The grid on a list of 30,000 cash rows: binding, sorting by a text column
// (Turkish order) and by money, the filter row, the footer sum, grouping, and
// drawing the visible part. Target: each step well under 200 ms, so that a
// click on a header or a letter typed into the filter row stays immediate.
#include "data/fb/dataset.h"
#include "data/money.h"
#include "ui/grid.h"
#include "ui/turkish.h"

#include <QApplication>
#include <QDate>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// The benchmarks build the same rows from plain arithmetic, so runs can be compared. Apart from
// binding, which times the building of the grid itself, they prepare a shown grid outside the
// timed loop and then repeat one user action on it. An action that changes the grid is reversed or
// undone, so that the next round has real work to do again.
constexpr int kRows = 30000;

// The values in a row must follow the order of the field names. Row index 1 becomes ID 2, type 2,
// Kredi Kartı, 2 January 2024, 1000 + 7919 = 8919 cents or 89.19, and Zeynep Ünal. The steps 7 and
// 3 share no factor with the list lengths 10 and 8, so all names and surnames occur.
std::unique_ptr<fb::MemoryDataset> cashRows() {
  static const char *const names[] = {"Ayşe", "Çağrı", "İsmail", "Işıl",   "Ömer",
                                      "Şule", "Ümit",  "Zeynep", "Gülşen", "Oğuz"};
  static const char *const surnames[] = {"Yılmaz", "Öztürk", "Işık",  "Ünal",
                                         "Şahin",  "Çelik",  "Doğan", "Kılıç"};
  static const char *const ways[] = {"Nakit", "Kredi Kartı", "Çek", "Banka", "Pos", "Diğer"};
  auto ds = std::make_unique<fb::MemoryDataset>(QStringList{
      "ID", "ISLEMTURU", "ISLEMSEKLI", "ISLEMTARIHI", "ISLEMTUTARI", "OGRENCIADI", "ACIKLAMA"});
  for (int i = 0; i < kRows; ++i)
    ds->appendRow({i + 1, 1 + i % 2, QString::fromUtf8(ways[i % 6]),
                   QDate(2024, 1, 1).addDays(i % 366),
                   QVariant::fromValue(Money::fromCents(1000 + (i * 7919) % 500000)),
                   QString(QString::fromUtf8(names[(i * 7) % 10]) + QLatin1Char(' ') +
                           QString::fromUtf8(surnames[(i * 3) % 8])),
                   QStringLiteral("Senet Tahsilatı %1").arg(i)});
  return ds;
}

QList<ui::GridColumn> columns() {
  using ui::ColumnFormat;
  return {
      {"Türü",
       "ISLEMTURU",
       ColumnFormat::Custom,
       {.display =
            [](const QVariant &v, int) {
              // Type 1 is shown as Gelir and any other value as Gider.
              return v.toInt() == 1 ? QStringLiteral("Gelir") : QStringLiteral("Gider");
            },
        .summary = ui::Summary::Count}},
      {"İşlem Şekli", "ISLEMSEKLI"},
      {"Tarih", "ISLEMTARIHI", ColumnFormat::Date},
      {"İşlem Tutarı", "ISLEMTUTARI", ColumnFormat::Money, {.summary = ui::Summary::Sum}},
      {"Öğrenci Adı", "OGRENCIADI"},
      {"Açıklama", "ACIKLAMA"},
  };
}

// The grid is given a bare pointer to the rows. Since rows is declared first, it is built before
// the grid and destroyed after it.
struct Shown {
  std::unique_ptr<fb::MemoryDataset> rows = cashRows();
  ui::Grid grid;
  Shown() {
    grid.setColumns(columns());
    grid.setDataset(rows.get());
    grid.resize(1000, 700);
    grid.show();
    // Lets the pending layout and paint events run now, so they do not fall into the first timed
    // round.
    QApplication::processEvents();
  }
};

// The rows are shared by all rounds, while the grid is made and destroyed inside the loop, so its
// destruction is timed too.
void BM_Bind(benchmark::State &state) {
  auto rows = cashRows();
  for (auto _ : state) {
    ui::Grid grid;
    grid.setColumns(columns());
    grid.setDataset(rows.get());
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_Bind)->Unit(benchmark::kMillisecond);

// The direction flips each round, so no call asks for the order the grid already has.
void BM_SortText(benchmark::State &state) {
  Shown s;
  bool up = true;
  for (auto _ : state) {
    s.grid.sortBy("OGRENCIADI", up ? Qt::AscendingOrder : Qt::DescendingOrder);
    up = !up;
  }
}
BENCHMARK(BM_SortText)->Unit(benchmark::kMillisecond);

// Flips the direction like the text sort, over amounts from 10.00 to 5,009.99.
void BM_SortMoney(benchmark::State &state) {
  Shown s;
  bool up = true;
  for (auto _ : state) {
    s.grid.sortBy("ISLEMTUTARI", up ? Qt::AscendingOrder : Qt::DescendingOrder);
    up = !up;
  }
}
BENCHMARK(BM_SortMoney)->Unit(benchmark::kMillisecond);

// One round is two letters typed and the filter cleared, so the next starts from the full list;
// the time shown is for all three steps.
void BM_FilterTyping(benchmark::State &state) {
  Shown s;
  s.grid.sortBy("OGRENCIADI");
  for (auto _ : state) {
    s.grid.setColumnFilter("OGRENCIADI", "ı");
    s.grid.setColumnFilter("OGRENCIADI", "ış");
    s.grid.setColumnFilter("OGRENCIADI", QString());
  }
}
BENCHMARK(BM_FilterTyping)->Unit(benchmark::kMillisecond);

void BM_FooterSum(benchmark::State &state) {
  Shown s;
  for (auto _ : state)
    benchmark::DoNotOptimize(s.grid.footerText("ISLEMTUTARI"));
}
BENCHMARK(BM_FooterSum)->Unit(benchmark::kMillisecond);

// Events are processed while grouped, so deferred layout and painting count. Clearing the group
// field makes the next round group afresh.
void BM_Group(benchmark::State &state) {
  Shown s;
  for (auto _ : state) {
    s.grid.setGroupField("ISLEMSEKLI");
    QApplication::processEvents();
    s.grid.setGroupField(QString());
  }
}
BENCHMARK(BM_Group)->Unit(benchmark::kMillisecond);

// grab() draws into a pixmap at once, without waiting for a paint event.
void BM_Paint(benchmark::State &state) {
  Shown s;
  s.grid.sortBy("OGRENCIADI");
  for (auto _ : state)
    benchmark::DoNotOptimize(s.grid.grab());
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  // Must be set before QApplication is built, which reads it. A platform chosen by the caller is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::installTurkish(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
