#pragma once

#include "data/fb/abstractdataset.h"
#include "data/money.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QStyledItemDelegate;
class QTableView;

namespace ui {

class GridModel;
class GridSortFilter;
class GridGroupModel;
class GridView;
class GridFooter;
class GridFilterHeader;

enum class ColumnFormat {
  Text,     // the stored text
  Date,     // "dd.MM.yyyy"
  Time,     // "hh:mm"
  DateTime, // "dd.MM.yyyy hh:mm"
  Money,    // "1.234,56 TL", summed in cents
  Number,   // integer or decimal, right-aligned
  Flag,     // a check box for the codes checked / unchecked
  Custom,   // the text given by the display function
  // A secret: every role of the model, the tool tip, a copy and the export
  // give passwordMask() (empty when nothing is stored), never the value; it
  // is edited in a box that hides what is typed.
  Password,
};

// Eight dots, whatever the length of the secret they stand for.
QString passwordMask();

enum class Summary { None, Sum, Count };

struct GridColumnOptions {
  bool visible = true;
  int width = 0;        // pixels; 0 = a width from the caption
  int decimals = -1;    // Number: fixed decimals; -1 = as stored
  QVariant checked = 1; // Flag
  QVariant unchecked = 0;
  // Custom: the text shown for a value (and the row of the dataset).
  std::function<QString(const QVariant &value, int row)> display = {};
  // Footer: the sum or the number of the rows listed, after summaryCaption.
  Summary summary = Summary::None;
  QString summaryCaption = {};
  bool readOnly = false;
  // In-place editing with a drop-down: fixed texts, or another dataset that
  // shows lookupDisplay and stores lookupKey (the cell shows the display text;
  // a key with no row shows empty).
  QStringList items = {};
  fb::AbstractDataset *lookup = nullptr;
  QString lookupKey = QStringLiteral("ID");
  QString lookupDisplay = {};
  int dropDownRows = 10;
};

struct GridColumn {
  QString caption;
  QString field;
  ColumnFormat format = ColumnFormat::Text;
  GridColumnOptions options = {};
};

// How a row is drawn; given by the screen's row style hook.
struct RowStyle {
  QColor foreground = {};
  QColor background = {};
  bool strikeOut = false;
  bool bold = false;
};

// A grid over a dataset: columns declared as a table, the current row kept in
// step with the dataset's both ways, sorting by a click on a column header
// (Turkish alphabetical order for texts), a filter row under the headers
// (texts compared without regard to case under Turkish rules), a footer with
// counts and sums of the listed rows, grouping by a column, a column chooser
// (right click on the headers), the layout stored under a storage name, and
// read-only or in-place editing. Rows are drawn on demand, so tens of
// thousands of rows stay fast.
class Grid : public QWidget {
  Q_OBJECT
public:
  explicit Grid(QWidget *parent = nullptr);
  ~Grid() override;

  void setColumns(const QList<GridColumn> &columns);
  QList<GridColumn> columns() const { return m_columns; }
  void setDataset(fb::AbstractDataset *dataset);
  fb::AbstractDataset *dataset() const { return m_dataset; }

  // The name screen readers announce for the grid.
  void setCaption(const QString &caption);

  // Behaviour
  void setReadOnly(bool readOnly);
  bool isReadOnly() const { return m_readOnly; }
  // Down on the last row appends a new row (editable grids).
  void setAllowAppend(bool allow) { m_allowAppend = allow; }
  // The columns share the grid's width instead of keeping their own. Without
  // it a column without a width of its own takes what its caption and the
  // first rows listed need (up to kMaxAutoColumnWidth), once, when rows first
  // arrive; the last column takes the room left.
  void setColumnsFillWidth(bool fill);
  static constexpr int kMaxAutoColumnWidth = 320;
  // The width that shows every visible column whole (frame and scroll bar
  // included): what a window sized to its list asks for.
  int contentWidth() const;
  void setFilterRowVisible(bool visible);
  void setFooterVisible(bool visible);
  void setGroupingAllowed(bool allowed) { m_groupingAllowed = allowed; }
  // Called for every row drawn; cancelled rows can be struck through.
  void setRowStyle(std::function<RowStyle(const fb::AbstractDataset &, int row)> style);

  // Columns
  int columnIndex(const QString &field) const; // -1 when not a column
  void setColumnVisible(const QString &field, bool visible);
  bool isColumnVisible(const QString &field) const;
  void setColumnWidth(const QString &field, int width);
  int columnWidth(const QString &field) const;
  // The visible columns' fields in the order shown.
  QStringList visibleFields() const;
  void showColumnChooser(const QPoint &globalPos = {});

  // Sorting (by a column, or none: the dataset's own order)
  void sortBy(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
  void clearSort();

  // The filter row
  void setColumnFilter(const QString &field, const QString &text);
  QString columnFilter(const QString &field) const;
  void clearFilters();

  // Grouping
  void setGroupField(const QString &field); // empty = no grouping
  QString groupField() const { return m_groupField; }
  void setGroupExpanded(int groupIndex, bool expanded);
  void expandAllGroups();
  int groupCount() const;

  // What is listed
  int rowCount() const; // rows left by the filter
  // The dataset rows listed, in the order shown (every group expanded).
  QList<int> listedRows() const;
  struct ShownRow {
    bool groupHeader = false;
    QString groupCaption; // "Sınıfı: Papatya (12)"
    int row = -1;         // the dataset row of a data row
  };
  QList<ShownRow> shownRows() const; // groups expanded, as exported
  // Whether the dataset's current row is one the grid lists. A row hidden by
  // the filter row is not what the user sees selected: commands on "the
  // selected row" leave it alone.
  bool isCurrentRowListed() const;
  QString cellText(int row, const QString &field) const;
  // The stored value itself, for the screen's own code (also of a password).
  QVariant cellValue(int row, const QString &field) const;

  // Footer
  QString footerText(const QString &field) const;
  // Footer figures known beforehand, by field (a count or a sum, e.g. from one
  // aggregate query over every row of a list still being fetched): shown in
  // place of the figures of the listed rows while no filter row text narrows
  // the list. Empty (the default): always the listed rows.
  void setFooterTotals(const QHash<QString, QVariant> &totals);
  Money moneySum(const QString &field) const;

  // Layout storage: column visibility, widths and order, in the desktop
  // user's settings under this name (the window's own size and place are
  // kept by ui::windows for every window). When a name is
  // set the layout is restored when the grid is first shown and stored when
  // its window is hidden.
  void setStorageName(const QString &name);
  QString storageName() const { return m_storageName; }
  void saveLayout() const;
  void restoreLayout();

  QTableView *view() const;

Q_SIGNALS:
  void rowDoubleClicked(int row);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *e) override;

private:
  void applyColumns();
  void applyFilterLengths();
  int naturalWidth(int column) const;
  void fitColumnsToContent();
  void syncFromDataset();
  void onViewCurrentChanged(const QModelIndex &current);
  int datasetRowOf(const QModelIndex &viewIndex) const;
  QModelIndex viewIndexOf(int row, int column) const;
  void onHeaderClicked(int logical);
  void headerMenu(const QPoint &pos);
  void updateSpans();
  void appendRow();

  QList<GridColumn> m_columns;
  QPointer<fb::AbstractDataset> m_dataset;
  GridModel *m_model;
  GridSortFilter *m_sortFilter;
  GridGroupModel *m_groups;
  GridView *m_view;
  GridFilterHeader *m_header;
  GridFooter *m_footer;
  QStyledItemDelegate *m_passwordDelegate = nullptr;
  QList<QMetaObject::Connection> m_datasetConnections;
  QString m_groupField;
  QString m_storageName;
  QHash<QString, QVariant> m_footerTotals;
  bool m_readOnly = true;
  bool m_allowAppend = false;
  bool m_groupingAllowed = false;
  bool m_syncing = false;
  bool m_layoutRestored = false;
  bool m_fillWidth = false;
  bool m_contentFitted = false;
  QList<int> m_storedWidths; // columns whose width came from the stored layout
  QPointer<QWidget> m_watchedWindow;
  int m_sortColumn = -1;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

  friend class GridView;
};

} // namespace ui
