/*
 * Checks a grid laid over a dataset: sorting, filtering, grouping, footers, editing, stored layout
 * and export. Three row numberings meet here: dataset rows, listed rows left after filter and
 * sort, and view rows, which add group captions and leave out closed groups. names() follows the
 * listed rows back to the dataset, while model indexes count view rows, so a test has to know
 * which one it holds. Layouts go through QSettings, which initTestCase() prepares first; message
 * and file dialogs are scripted and reset after a test.
 */
#include "data/fb/dataset.h"
#include "data/money.h"
#include "formats/reader.h"
#include "ui/dialogs.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/msg.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using ui::ColumnFormat;
using ui::Grid;
using ui::GridColumn;
using ui::Summary;

namespace {

// Wraps an amount in cents for a dataset cell: tl(1000) is shown as 10,00 TL.
QVariant tl(qint64 cents) {
  return QVariant::fromValue(Money::fromCents(cents));
}

// Seven children of three classes, in the order a query returned them.
struct Fixture {
  // Declared before the grid, so the grid is destroyed first and its dataset pointer stays valid
  // for its whole life.
  fb::MemoryDataset rows{{"ID", "ADI", "SINIF", "TARIH", "TUTAR", "AKTIF", "IPTAL"}};
  Grid grid;
  Fixture() {
    // A row's index is its ID less one. The amounts add up to 2000 cents, of which "Lale" has 1000
    // + 10 + 5 = 1015. "Çağla" has no AKTIF value and "Ilgın" neither date nor amount, to cover
    // empty cells. Expected orders, sums and group sizes below depend on these rows.
    rows.appendRow({1, "Zeynep", "Lale", QDate(2024, 1, 2), tl(1000), 1, 0});
    rows.appendRow({2, "İpek", "Papatya", QDate(2023, 2, 1), tl(900), 2, 0});
    rows.appendRow({3, "Cem", "Lale", QDate(2024, 3, 5), tl(10), 1, 1});
    rows.appendRow({4, "Çağla", "Gül", QDate(2022, 12, 31), tl(20), {}, 0});
    rows.appendRow({5, "Ilgın", "Papatya", {}, {}, 1, 0});
    rows.appendRow({6, "Oya", "Lale", QDate(2024, 1, 1), tl(5), 2, 0});
    rows.appendRow({7, "Ömer", "Gül", QDate(2021, 6, 6), tl(65), 1, 0});
    // IPTAL is left out on purpose of the columns: it exists in the dataset alone, and the row
    // style test reads it from there. ID is a column but starts hidden.
    grid.setColumns({
        {"Adı",
         "ADI",
         ColumnFormat::Text,
         {.summary = Summary::Count, .summaryCaption = "Öğrenci Sayısı: "}},
        {"Sınıfı", "SINIF"},
        {"Tarih", "TARIH", ColumnFormat::Date},
        {"Tutar", "TUTAR", ColumnFormat::Money, {.summary = Summary::Sum}},
        {"Aktif", "AKTIF", ColumnFormat::Flag, {.checked = 1, .unchecked = 2}},
        {"No", "ID", ColumnFormat::Number, {.visible = false}},
    });
    grid.setDataset(&rows);
  }
  // Names in the grid's present order. listedRows() gives dataset row numbers after filter and
  // sort, without captions and regardless of closed groups.
  QStringList names() const {
    QStringList out;
    for (int r : grid.listedRows())
      out << rows.value(r, "ADI").toString();
    return out;
  }
  QStringList split(const char *s) const { return QString::fromUtf8(s).split(QLatin1Char(' ')); }
};

} // namespace

// The slots share no grid: each builds its own fixture, so a sort or filter set in one test does
// not reach the next. The settings store is what they have in common.
class tst_Grid : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs once before the tests. The organisation and application names come before QSettings
  // because a default-constructed QSettings finds its store by them; clearing it removes layouts
  // left by an earlier run.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("YuvaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_ui_grid"));
    QSettings().clear();
  }
  // Runs after each test and each data row, also after a failed check, so unused dialog answers do
  // not carry over.
  void cleanup() {
    ui::msg::endScript();
    ui::dialogs::endScript();
  }

  void showsFormattedCells() {
    Fixture f;
    // The row argument is the position in the grid, which equals the dataset row while nothing is
    // sorted or filtered.
    QCOMPARE(f.grid.cellText(0, "TARIH"), QStringLiteral("02.01.2024"));
    QCOMPARE(f.grid.cellText(0, "TUTAR"), QStringLiteral("10,00 TL"));
    QCOMPARE(f.grid.cellText(0, "AKTIF"), QStringLiteral("Evet"));
    QCOMPARE(f.grid.cellText(1, "AKTIF"), QStringLiteral("Hayır"));
    QCOMPARE(f.grid.cellText(3, "AKTIF"), QStringLiteral("Hayır")); // empty shows unticked
    QCOMPARE(f.grid.cellText(4, "TARIH"), QString());
    // The hidden ID column is missing from the list, although the grid knows it.
    QCOMPARE(f.grid.visibleFields(), QStringList({"ADI", "SINIF", "TARIH", "TUTAR", "AKTIF"}));
    QCOMPARE(f.grid.view()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Adı"));
  }

  void sorting_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("expected");
    // Turkish order puts "ç" after "c", "ı" before "i" and "ö" after "o". Sorting by character
    // code would move Çağla, İpek and Ömer behind Zeynep.
    QTest::newRow("Turkish alphabet")
        << "ADI" << int(Qt::AscendingOrder) << "Cem Çağla Ilgın İpek Oya Ömer Zeynep";
    QTest::newRow("descending") << "ADI" << int(Qt::DescendingOrder)
                                << "Zeynep Ömer Oya İpek Ilgın Çağla Cem";
    // Compared as text, 01.01.2024 would come before 31.12.2022. As dates, 2022 comes first, and
    // the row without a date leads.
    QTest::newRow("dates by date, empty first")
        << "TARIH" << int(Qt::AscendingOrder) << "Ilgın Ömer Çağla İpek Oya Zeynep Cem";
    // The amounts run 5, 10, 20, 65, 900, 1000 cents. Sorted as text, "10,00" would stand before
    // "9,00"; the row without an amount comes first.
    QTest::newRow("money by amount")
        << "TUTAR" << int(Qt::AscendingOrder) << "Ilgın Oya Cem Çağla Ömer İpek Zeynep";
  }
  void sorting() {
    QFETCH(QString, field);
    QFETCH(int, order);
    QFETCH(QString, expected);
    Fixture f;
    f.grid.sortBy(field, Qt::SortOrder(order));
    QCOMPARE(f.names().join(QLatin1Char(' ')), expected);
    // Clearing the sort brings back the order of the dataset, so sorting must not have moved the
    // dataset's own rows.
    f.grid.clearSort();
    QCOMPARE(f.names().join(QLatin1Char(' ')),
             QStringLiteral("Zeynep İpek Cem Çağla Ilgın Oya Ömer"));
  }

  void headerClickSortsAndTogglesOrder() {
    Fixture f;
    auto *header = f.grid.view()->horizontalHeader();
    // Emitting the header's signal stands for a mouse click on section 0, the name column. The
    // first click sorts upwards and the second on the same column turns the order round.
    Q_EMIT header->sectionClicked(0);
    QCOMPARE(f.names().first(), QStringLiteral("Cem"));
    Q_EMIT header->sectionClicked(0);
    QCOMPARE(f.names().first(), QStringLiteral("Zeynep"));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
  }

  void filterRow_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Turkish case rules: "i" pairs with "İ", "ı" with "I".
    QTest::newRow("i finds İ") << "ADI"
                               << "ip"
                               << "İpek";
    // "IL" lowers to "ıl" under Turkish rules and so matches the start of "Ilgın". With the usual
    // rules it would become "il" and miss it.
    QTest::newRow("I finds ı") << "ADI"
                               << "IL"
                               << "Ilgın";
    // İpek has a dotted letter and must stay out; a filter that treated both letters as one would
    // list it as well.
    QTest::newRow("ı is not i") << "ADI"
                                << "ı"
                                << "Ilgın";
    QTest::newRow("upper Ç") << "ADI"
                             << "ÇA"
                             << "Çağla";
    // The filter compares with the date as displayed, so a piece such as ".2024" finds the three
    // rows of that year.
    QTest::newRow("part of a date") << "TARIH"
                                    << ".2024"
                                    << "Zeynep Cem Oya";
    QTest::newRow("ticked flags") << "AKTIF"
                                  << "1"
                                  << "Zeynep Cem Ilgın Ömer";
    // For a flag the filter text means ticked or unticked, not the stored code. "0" therefore
    // finds the two rows that store 2 and also Çağla, whose value is empty.
    QTest::newRow("unticked flags") << "AKTIF"
                                    << "0"
                                    << "İpek Çağla Oya";
    QTest::newRow("nothing") << "ADI"
                             << "xyz"
                             << "";
  }
  void filterRow() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Fixture f;
    f.grid.setColumnFilter(field, text);
    QCOMPARE(f.names().join(QLatin1Char(' ')), expected);
    // Also shows that a filter which left no rows can be undone: the seven rows are back.
    f.grid.clearFilters();
    QCOMPARE(f.grid.rowCount(), 7);
  }

  void footerCountsAndSumsListedRows() {
    Fixture f;
    QCOMPARE(f.grid.footerText("ADI"), QStringLiteral("Öğrenci Sayısı: 7"));
    // Ilgın has no amount and adds nothing, so the sum over seven rows is 2000 cents.
    QCOMPARE(f.grid.moneySum("TUTAR").cents(), qint64(2000));
    QCOMPARE(f.grid.footerText("TUTAR"), QStringLiteral("20,00 TL"));
    // The lower-case text matches "Lale". Three rows remain, and 1000 + 10 + 5 cents give the
    // 10,15 TL expected below.
    f.grid.setColumnFilter("SINIF", "lale");
    QCOMPARE(f.grid.footerText("ADI"), QStringLiteral("Öğrenci Sayısı: 3"));
    QCOMPARE(f.grid.footerText("TUTAR"), QStringLiteral("10,15 TL"));
    // Follows edits and new rows.
    f.rows.setCurrentRow(0);
    f.rows.setValue("TUTAR", tl(1));
    // Zeynep's amount fell from 1000 to 1 cent while the filter was on, so the sum is 1 + 10 + 5 =
    // 16.
    QCOMPARE(f.grid.footerText("TUTAR"), QStringLiteral("0,16 TL"));
    // The new row belongs to "Lale" and passes the filter still in force: the count goes from 3 to
    // 4 and the sum from 16 to 20 cents.
    f.rows.appendRow({8, "Ali", "Lale", {}, tl(4), 1, 0});
    QCOMPARE(f.grid.footerText("ADI"), QStringLiteral("Öğrenci Sayısı: 4"));
    QCOMPARE(f.grid.footerText("TUTAR"), QStringLiteral("0,20 TL"));
    // A column without a summary has an empty footer, not a zero.
    QCOMPARE(f.grid.footerText("SINIF"), QString());
  }

  void grouping() {
    Fixture f;
    // The sort decides the order of names inside a group; the groups themselves stand in order of
    // their own value.
    f.grid.sortBy("ADI");
    f.grid.setGroupField("SINIF");
    QCOMPARE(f.grid.groupCount(), 3);
    QStringList shown;
    // An entry is either a caption or a data row, and the row number is used only for the latter.
    // A caption joins the column's caption, the group's value and its number of rows.
    for (const auto &r : f.grid.shownRows())
      shown << (r.groupHeader ? r.groupCaption : f.rows.value(r.row, "ADI").toString());
    QCOMPARE(shown, QStringList({"Sınıfı: Gül (2)", "Çağla", "Ömer", "Sınıfı: Lale (3)", "Cem",
                                 "Oya", "Zeynep", "Sınıfı: Papatya (2)", "Ilgın", "İpek"}));
    // Three captions and seven data rows make ten view rows.
    QCOMPARE(f.grid.view()->model()->rowCount(), 10);
    // Group 1 is "Lale". Closing it hides its three rows but keeps its caption, so ten becomes
    // seven.
    f.grid.setGroupExpanded(1, false);
    QCOMPARE(f.grid.view()->model()->rowCount(), 7);
    QCOMPARE(f.grid.listedRows().size(), 7); // an export still sees every row
    // A filter narrows the groups.
    f.grid.setColumnFilter("ADI", "a");
    // Only Çağla and Oya contain an "a", so "Papatya" has no rows left and its caption goes too.
    // Oya is still listed although her group is closed.
    QCOMPARE(f.grid.groupCount(), 2);
    QCOMPARE(f.names(), QStringList({"Çağla", "Oya"}));
    f.grid.setGroupField(QString());
    // Without grouping there are no captions, and the closed group no longer hides Oya, so the
    // view has two rows.
    QCOMPARE(f.grid.view()->model()->rowCount(), 2);
  }

  // The grid's current row and the dataset's stay the same, also when sorted
  // and grouped.
  void currentRowBothWays() {
    Fixture f;
    f.grid.sortBy("ADI");
    f.grid.setGroupField("SINIF");
    QTableView *view = f.grid.view();
    // The view's rows are now Gül, Çağla, Ömer, Lale, Cem, Oya, Zeynep, Papatya, Ilgın, İpek.
    // Dataset row 6 is therefore view row 2, and view row 8 is dataset row 4.
    f.rows.setCurrentRow(6); // Ömer
    QCOMPARE(view->currentIndex().row(), 2);
    view->setCurrentIndex(view->model()->index(8, 0)); // Ilgın
    QCOMPARE(f.rows.currentRow(), 4);
    view->setCurrentIndex(view->model()->index(3, 0)); // a group caption row
    // A caption has no dataset row of its own, so choosing it leaves the dataset where it was.
    QCOMPARE(f.rows.currentRow(), 4);
  }

  void layoutStoredUnderItsName() {
    {
      // The inner block destroys the first grid before the second is built, so the layout can pass
      // between them only through the settings.
      Fixture f;
      f.grid.setStorageName("frmTest");
      f.grid.setColumnVisible("TARIH", false);
      f.grid.setColumnVisible("ID", true);
      f.grid.setColumnWidth("ADI", 211);
      // Positions count hidden sections too: "Tarih" is hidden but still holds position 2, so
      // "Tutar" is at 3.
      f.grid.view()->horizontalHeader()->moveSection(3, 0); // "Tutar" first
      f.grid.saveLayout();
    }
    Fixture f;
    // The name has to be set before restoreLayout(), since it selects which stored layout is read.
    f.grid.setStorageName("frmTest");
    f.grid.restoreLayout();
    QCOMPARE(f.grid.visibleFields(), QStringList({"TUTAR", "ADI", "SINIF", "AKTIF", "ID"}));
    QCOMPARE(f.grid.columnWidth("ADI"), 211);
    // Another screen's name keeps its own layout.
    Fixture other;
    other.grid.setStorageName("frmBaska");
    other.grid.restoreLayout();
    // "TARIH" was hidden under the other name only. If layouts shared one entry, it would be
    // hidden here as well.
    QVERIFY(other.grid.isColumnVisible("TARIH"));
  }

  void inPlaceEditing() {
    Fixture f;
    QAbstractItemModel *m = f.grid.view()->model();
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable)); // read-only by default
    // Clearing the editable flag keeps the view from opening an editor; setData() has to refuse
    // too, because code can call it directly.
    QVERIFY(!m->setData(m->index(0, 0), "x"));
    f.grid.setReadOnly(false);
    QVERIFY(m->setData(m->index(2, 0), QStringLiteral("Can")));
    // Writing to a cell also makes its row the dataset's current one, so value() without a row
    // number reads the edited record below.
    QCOMPARE(f.rows.currentRow(), 2);
    QCOMPARE(f.rows.value("ADI"), QVariant(QStringLiteral("Can")));
    QVERIFY(m->setData(m->index(2, 4), Qt::Unchecked, Qt::CheckStateRole));
    // The check state is translated into the column's own codes: unticked is stored as 2, not as
    // 0.
    QCOMPARE(f.rows.value("AKTIF"), QVariant(2));
    QVERIFY(m->setData(m->index(3, 4), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(f.rows.value(3, "AKTIF"), QVariant(1));

    // A click on the box in the middle of the cell ticks it; beside it, not.
    f.grid.resize(700, 300);
    // Cell rectangles are meaningful only once the grid is laid out, so it is sized and shown
    // first.
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QTableView *view = f.grid.view();
    const QRect cell = view->visualRect(m->index(1, 4));
    // visualRect() is given in viewport coordinates, so the clicks go to the viewport. Three
    // pixels from the corner is inside the cell but beside the box, and İpek's value stays 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
    QCOMPARE(f.rows.value(1, "AKTIF"), QVariant(2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(f.rows.value(1, "AKTIF"), QVariant(1));
  }

  void appendFromTheLastRow() {
    Fixture f;
    f.grid.setReadOnly(false);
    f.grid.setAllowAppend(true);
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QTableView *view = f.grid.view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(6, 0));
    // Enter moves on to the next cell, and from the last one to the next row.
    QTest::keyClick(view, Qt::Key_Return);
    // Enter stays in the row while it has a further visible column.
    QCOMPARE(view->currentIndex(), view->model()->index(6, 1));
    // Column 4 is the last visible one, because the ID column after it is hidden. Enter therefore
    // goes to the first cell of the next row.
    view->setCurrentIndex(view->model()->index(5, 4));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->currentIndex(), view->model()->index(6, 0));
    QTest::keyClick(view, Qt::Key_Down);
    // Down on the last row adds an eighth one, since appending was allowed above. It is still
    // being inserted, and both the dataset and the view stand on it.
    QCOMPARE(f.rows.rowCount(), 8);
    QCOMPARE(f.rows.currentRow(), 7);
    QVERIFY(f.rows.state() == fb::AbstractDataset::State::Insert);
    QCOMPARE(view->currentIndex().row(), 7);
  }

  void rowStyleAndDoubleClick() {
    Fixture f;
    // The callback receives a dataset row number, not a view row, and may read fields that the
    // grid does not show, such as IPTAL. An invalid QColor means that the row keeps its normal
    // colour.
    f.grid.setRowStyle([](const fb::AbstractDataset &ds, int row) {
      ui::RowStyle s;
      s.strikeOut = ds.value(row, "IPTAL").toInt() == 1;
      s.foreground = s.strikeOut ? QColor(Qt::red) : QColor();
      return s;
    });
    QAbstractItemModel *m = f.grid.view()->model();
    QVERIFY(m->index(2, 0).data(Qt::FontRole).value<QFont>().strikeOut());
    QCOMPARE(m->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // A row without a special style returns no font at all, which leaves the view's own font in
    // use.
    QVERIFY(!m->index(1, 0).data(Qt::FontRole).isValid());

    f.grid.resize(600, 300);
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    // Sorting makes view and dataset rows differ: Çağla is at view row 1 but dataset row 3. The
    // signal has to carry 3, so a listener can use it on the dataset directly.
    f.grid.sortBy("ADI");
    QSignalSpy spy(&f.grid, &Grid::rowDoubleClicked);
    QTableView *view = f.grid.view();
    const QRect cell = view->visualRect(view->model()->index(1, 1)); // Çağla
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 3);
  }
  // The visible columns under their captions, the rows the filter leaves in
  // the grid's order; a hidden column stays out.
  void exportWritesListedRows() {
    Fixture f;
    QTemporaryDir dir;
    f.grid.setColumnVisible("TARIH", false);
    f.grid.setColumnFilter("SINIF", "lale");
    f.grid.sortBy("ADI");
    ui::msg::script();
    ui::dialogs::script({dir.filePath("liste.txt")});
    QVERIFY(ui::exportGrid(f.grid, "xls"));
    // The name typed with another extension is written as a spreadsheet.
    QVERIFY(!QFileInfo::exists(dir.filePath("liste.txt")));
    const formats::Sheet sheet = formats::readFirstSheet(dir.filePath("liste.xls"));
    // One caption row and the three "Lale" children. rows[0] counts from zero while text() and
    // cell() count from one, so row 2 below is the first child.
    QCOMPARE(sheet.rowCount(), 4);
    QCOMPARE(sheet.rows[0], QVariantList({"Adı", "Sınıfı", "Tutar", "Aktif"}));
    QStringList names;
    for (int r = 2; r <= 4; ++r)
      names << sheet.text(r, 1);
    QCOMPARE(names, QStringList({"Cem", "Oya", "Zeynep"}));
    // Cem's 10 cents arrive as the number 0.10, not as the text "0,10 TL", so the spreadsheet can
    // calculate with them.
    QCOMPARE(sheet.cell(2, 3).toDouble(), 0.10);
    QCOMPARE(sheet.text(2, 4), QStringLiteral("Evet"));
    QVERIFY(ui::msg::shown().isEmpty()); // no message after a successful export

    // The shared dialog offers the last name again.
    ui::dialogs::script({dir.filePath("liste.xls")});
    QVERIFY(ui::exportGrid(f.grid, "xls"));
    // The suggestion is the name as it was chosen the first time, liste.txt, and not the liste.xls
    // that was actually written.
    QCOMPARE(ui::dialogs::asked().last().suggested, dir.filePath("liste.txt"));
  }

  void exportFormatsAndExtensions_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    // The requested format decides the extension, so a typed .xls is replaced when text is
    // exported.
    QTest::newRow("txt") << "txt"
                         << "rapor.xls"
                         << ""
                         << "rapor.txt";
    QTest::newRow("html") << "html"
                          << "rapor"
                          << ""
                          << "rapor.html";
    // Only the last suffix is exchanged; the ".2024" before it belongs to the name.
    QTest::newRow("xml") << "xml"
                         << "rapor.2024.txt"
                         << ""
                         << "rapor.2024.xml";
    // Here the filter picked in the dialog decides: it names xlsx, which wins over the .xls that
    // was typed.
    QTest::newRow("xlsx chosen") << "xls"
                                 << "rapor.xls"
                                 << "Excel Çalışma Kitabı (*.xlsx)"
                                 << "rapor.xlsx";
  }
  void exportFormatsAndExtensions() {
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    Fixture f;
    QTemporaryDir dir;
    // An existing file of that name is replaced without asking.
    QFile old(dir.filePath(written));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is made much larger than the export. If it were overwritten without being cut,
    // its size would still be 100000 bytes.
    old.write(QByteArray(100000, 'x'));
    old.close();
    ui::msg::script();
    ui::dialogs::script({{dir.filePath(typed), filter}});
    QVERIFY(ui::exportGrid(f.grid, key));
    // Exactly one file may exist, so nothing was left under the typed name when the extension
    // changed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(QFileInfo(dir.filePath(written)).size() < 100000);
    if (key == "txt") {
      QFile txt(dir.filePath(written));
      QVERIFY(txt.open(QIODevice::ReadOnly));
      const QStringList lines = QString::fromUtf8(txt.readAll()).split('\n', Qt::SkipEmptyParts);
      // One caption line and seven rows. lines[2] is then the second child; cells are joined by a
      // bar, and trimmed() removes a possible carriage return.
      QCOMPARE(lines.size(), 8);
      QCOMPARE(lines[2].trimmed(), QStringLiteral("İpek|Papatya|01.02.2023|9,00 TL|Hayır"));
    }
    QVERIFY(ui::msg::shown().isEmpty());
  }

  void exportCancelledOrFailing() {
    Fixture f;
    ui::msg::script();
    // The empty answer stands for pressing Cancel, and the second names a folder that does not
    // exist, so writing fails. Both return false, but only the failure tells the user.
    ui::dialogs::script({QString(), "/yok/olmayan/klasor/liste.xls"});
    QVERIFY(!ui::exportGrid(f.grid, "xls")); // cancelled: nothing, no message
    QVERIFY(ui::msg::shown().isEmpty());
    QVERIFY(!ui::exportGrid(f.grid, "xls"));
    QCOMPARE(ui::msg::shown().size(), 1);
    QVERIFY(!ui::msg::shown()[0].text.isEmpty());
    QVERIFY(!QFileInfo::exists("/yok/olmayan/klasor/liste.xls"));
  }

  void exportExpandsGroups() {
    Fixture f;
    f.grid.sortBy("ADI");
    f.grid.setGroupField("SINIF");
    f.grid.setGroupExpanded(0, false);
    const formats::Table t = ui::gridTable(f.grid);
    // Group 0 is closed and the view shows fewer rows, yet the table holds three captions and all
    // seven children.
    QCOMPARE(t.rows.size(), 10);
    QCOMPARE(t.rows[0].value(0).toString(), QStringLiteral("Sınıfı: Gül (2)"));
    QCOMPARE(t.rows[1].value(0).toString(), QStringLiteral("Çağla"));
    QCOMPARE(t.rows[1].value(3), QVariant(qint64(20))); // money as kuruş
  }

  // A password column never gives its value away: not in any role of the
  // model (what a screen reader, a tool tip, a drag or a copy reads), not by
  // its length, not by the order a sort puts it in, not in the export. The
  // cell is edited in a box that hides the typing and stores what was typed.
  void passwordColumn() {
    // One value is shorter and one longer than the mask, so a mask that followed the length would
    // give itself away. The third row stays empty.
    const QString shortOne = "kisa", longOne = "çok-uzun-bir-şifre-123";
    fb::MemoryDataset rows{{"ID", "FIRMA", "SIFRE"}};
    rows.appendRow({1, "Ana", shortOne});
    rows.appendRow({2, "Bir", longOne});
    rows.appendRow({3, "Cep", {}});
    Grid grid;
    grid.setColumns({{"Firma", "FIRMA"}, {"Şifre", "SIFRE", ColumnFormat::Password}});
    grid.setDataset(&rows);
    grid.setReadOnly(false);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTableView *view = grid.view();
    QAbstractItemModel *m = view->model();
    const QString mask = ui::passwordMask();
    QCOMPARE(mask.size(), 8);

    // Looks for fragments as well as whole values, so a shortened or decorated password is caught
    // too.
    auto leaks = [&](const QVariant &v) {
      const QString t = v.toString();
      return t.contains(shortOne) || t.contains(longOne) || t.contains("kisa") ||
             t.contains("uzun");
    };
    for (int r = 0; r < 3; ++r) {
      const QModelIndex cell = m->index(r, 1);
      // itemData() collects the model's predefined roles, so a role added to the model later is
      // covered without naming it here. Its number is printed when the check fails.
      const QMap<int, QVariant> roles = m->itemData(cell);
      for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        QVERIFY2(!leaks(it.value()), qPrintable(QString::number(it.key())));
      // Even the edit role gives the mask. An empty password stays empty, so a user can see that
      // none is set.
      for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole),
                       int(Qt::EditRole)})
        QCOMPARE(cell.data(role).toString(), r < 2 ? mask : QString());
    }
    QCOMPARE(grid.cellText(1, "SIFRE"), mask);

    // Ctrl+C on the cell copies the mask.
    QGuiApplication::clipboard()->clear();
    view->setFocus();
    view->setCurrentIndex(m->index(1, 1));
    QTest::keySequence(view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), mask);

    // Sorted by the column: empty first, then as listed ("çok…" would come
    // before "kisa" if the values were compared).
    grid.sortBy("SIFRE");
    // The sort may tell only empty from filled. Dataset row 2 is empty and leads; rows 0 and 1
    // count as equal and keep their order.
    QCOMPARE(grid.listedRows(), QList<int>({2, 0, 1}));
    // From here view rows and dataset rows are the same again, which editCell() and the checks
    // after it rely on.
    grid.clearSort();

    const formats::Table t = ui::gridTable(grid);
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.rows[0].value(1).toString(), mask);
    QCOMPARE(t.rows[1].value(1).toString(), mask);
    QVERIFY(t.rows[2].value(1).toString().isEmpty());

    // Editing: the box hides the typing; Enter stores it, emptying clears it.
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Opens the cell's editor, checks it and types into it. The old content is selected first so
    // that typing replaces it, and Return commits the text and closes the editor.
    auto editCell = [&](int row, const QString &typed) {
      view->setCurrentIndex(m->index(row, 1));
      view->edit(m->index(row, 1));
      auto *box = qobject_cast<QLineEdit *>(view->indexWidget(m->index(row, 1)));
      QVERIFY(box);
      QCOMPARE(box->echoMode(), QLineEdit::Password);
      QCOMPARE(box->accessibleName(), QStringLiteral("Şifre"));
      box->selectAll();
      if (typed.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
      else
        QTest::keyClicks(box, typed);
      QTest::keyClick(box, Qt::Key_Return);
    };
    editCell(2, "yeni sifre 9");
    QCOMPARE(rows.value(2, "SIFRE").toString(), QStringLiteral("yeni sifre 9"));
    // What was typed is in the dataset, but the cell goes back to the mask once the editor has
    // closed.
    QCOMPARE(m->index(2, 1).data().toString(), mask);
    editCell(0, QString());
    // An emptied box stores null and not an empty text, and the cell then shows no mask.
    QVERIFY(rows.value(0, "SIFRE").isNull());
    QVERIFY(m->index(0, 1).data().toString().isEmpty());
  }

  // A pivot table: row and column headers and every level of its rows.
  void pivotTable() {
    QStandardItemModel m;
    m.setHorizontalHeaderLabels({"Sınıf", "Ocak", "Şubat"});
    auto *lale = new QStandardItem("Lale");
    // A child row under "Lale", to prove that the export goes below the top level of the model.
    lale->appendRow(
        {new QStandardItem("Devam Ediyor"), new QStandardItem("3"), new QStandardItem("4")});
    m.appendRow({lale, new QStandardItem("3"), new QStandardItem("4")});
    auto *total = new QStandardItem();
    // This cell holds a Money value where the others hold text, and it is what the column's kind
    // is recognised by.
    total->setData(QVariant::fromValue(Money::fromCents(12345)), Qt::EditRole);
    m.appendRow({new QStandardItem("Toplam"), new QStandardItem("3"), total});
    const formats::Table t = ui::pivotTable(m);
    QCOMPARE(t.columns.size(), 3);
    QCOMPARE(t.columns[2].caption, QStringLiteral("Şubat"));
    // A parent is followed by its child and then by the next top-level row: Lale, Devam Ediyor,
    // Toplam. The child's text is indented by two spaces to keep its level visible.
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.rows[1].value(0).toString(), QStringLiteral("  Devam Ediyor"));
    // One Money cell is enough to make the whole column a money column, although the cells above
    // it are text. The amount is passed on in cents, as in gridTable().
    QVERIFY(t.columns[2].kind == formats::ColumnKind::Money);
    QCOMPARE(t.rows[2].value(2), QVariant(qint64(12345)));
  }
};

// Builds this test as a program of its own with a QApplication, which the widgets and the
// clipboard need. The moc output is included after it because the test class has no header.
QTEST_MAIN(tst_Grid)
#include "tst_grid.moc"
