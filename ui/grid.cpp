/*
 * Shows a dataset as a table that can be sorted, filtered and grouped, with a header holding
 * filter boxes and a footer of totals. Cell data passes from GridModel through GridSortFilter and
 * GridGroupModel to the view, so a row has a different number in each layer, and datasetRowOf and
 * viewIndexOf convert between the two ends. The current row travels both ways between view and
 * dataset, with m_syncing stopping one direction from setting off the other. Column settings live
 * in m_columns, indexed by logical column, while the header holds the order on screen. A grid with
 * a storage name reads its layout when shown and writes it when its window hides or closes.
 */
#include "ui/grid.h"

#include "data/fb/error.h"
#include "ui/griddelegate_p.h"
#include "ui/gridexport.h"
#include "ui/gridheader_p.h"
#include "ui/gridmodels.h"
#include "ui/msg.h"
#include "ui/turkish.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

// ---- the table ------------------------------------------------------------------

class GridView : public QTableView {
public:
  GridView(Grid *grid) : QTableView(grid), m_grid(grid) {}
  using QTableView::updateGeometries;

protected:
  // Group header rows take Right or Plus to expand and Left or Minus to collapse, and those keys
  // go no further. Other keys on a header row fall through to the editing keys and then to
  // QTableView.
  void keyPressEvent(QKeyEvent *e) override {
    const QModelIndex current = currentIndex();
    auto *groups = m_grid->m_groups;
    if (current.isValid() && groups->isHeader(current.row())) {
      const int g = groups->groupAt(current.row());
      if (e->key() == Qt::Key_Right || e->key() == Qt::Key_Plus) {
        m_grid->setGroupExpanded(g, true);
        return;
      }
      if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Minus) {
        m_grid->setGroupExpanded(g, false);
        return;
      }
    }
    // While a cell editor is open these keys must not be taken here, so the EditingState check
    // leaves them to the base class.
    if (!m_grid->isReadOnly() && state() != EditingState) {
      if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && current.isValid()) {
        // moveCursor works out where Tab would go but moves nothing, so setCurrentIndex has to
        // follow. The key is consumed even when there is no next cell.
        const QModelIndex next = moveCursor(MoveNext, e->modifiers());
        if (next.isValid())
          setCurrentIndex(next);
        return;
      }
      // The row count is that of the grouped model, so the last row is the last one on screen:
      // with 5 rows, Down appends when row 4 is current. With no current cell, as in an empty
      // grid, Down appends too.
      if (e->key() == Qt::Key_Down && m_grid->m_allowAppend &&
          (!current.isValid() || current.row() == model()->rowCount() - 1)) {
        m_grid->appendRow();
        return;
      }
    }
    QTableView::keyPressEvent(e);
  }

  // A double click on a cell that can't be edited is reported as rowDoubleClicked with the dataset
  // row, not the view row. Editable cells and group headers go to QTableView, where a double click
  // can open the editor.
  void mouseDoubleClickEvent(QMouseEvent *e) override {
    const QModelIndex index = indexAt(e->position().toPoint());
    if (index.isValid() && !m_grid->m_groups->isHeader(index.row()) &&
        (m_grid->isReadOnly() || !(index.flags() & Qt::ItemIsEditable))) {
      const int row = m_grid->datasetRowOf(index);
      if (row >= 0) {
        Q_EMIT m_grid->rowDoubleClicked(row);
        return;
      }
    }
    QTableView::mouseDoubleClickEvent(e);
  }

  // The base class handles the press first, so the current cell and selection are settled before
  // the group is toggled. Only the left button toggles; a right click leaves the group as it is.
  void mousePressEvent(QMouseEvent *e) override {
    const QModelIndex index = indexAt(e->position().toPoint());
    QTableView::mousePressEvent(e);
    if (index.isValid() && e->button() == Qt::LeftButton &&
        m_grid->m_groups->isHeader(index.row())) {
      const int g = m_grid->m_groups->groupAt(index.row());
      m_grid->setGroupExpanded(g, !m_grid->m_groups->isExpanded(g));
    }
  }

private:
  Grid *m_grid;
};

// ---- Grid -----------------------------------------------------------------------

Grid::Grid(QWidget *parent) : QWidget(parent) {
  // The chain is built from the data outwards, each model being given the one before it. The view
  // sees just m_groups, so an index from the view must be mapped back twice before its row means
  // anything to the dataset.
  m_model = new GridModel(this);
  m_sortFilter = new GridSortFilter(this);
  m_sortFilter->setGridModel(m_model);
  m_groups = new GridGroupModel(this);
  m_groups->setGridSource(m_sortFilter, m_model);

  m_view = new GridView(this);
  m_header = new GridFilterHeader(m_view);
  m_view->setHorizontalHeader(m_header);
  m_view->setModel(m_groups);
  m_view->setItemDelegate(new GridDelegate(m_model, m_view));
  m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_view->setSelectionMode(QAbstractItemView::SingleSelection);
  m_view->setAlternatingRowColors(true);
  m_view->setWordWrap(false);
  m_view->setCornerButtonEnabled(false);
  m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_header->setStretchLastSection(true);
  m_view->verticalHeader()->hide();
  // Fixed sections give every row the same height, taken from the font: a font 16 pixels high
  // gives rows of 24.
  m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
  // Matches the initial m_readOnly of true; setReadOnly(false) brings the edit triggers in.
  m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  m_view->setStyleSheet(
      QStringLiteral("QTableView { gridline-color: #dde3ea; selection-background-color: #cfe0f5;"
                     " selection-color: #10202f; alternate-background-color: #f7f9fb; }"
                     "QHeaderView::section { padding: 3px 4px; }"));

  m_footer = new GridFooter(this, m_view);
  m_footer->hide();

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_view, 1);
  layout->addWidget(m_footer);

  // This must come after setModel, which gives the view a new selection model; a connection made
  // earlier would be to the old one.
  connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) { onViewCurrentChanged(current); });
  // A reset renumbers the view's rows and drops its current index, so the header spans are laid
  // out again and the dataset's current row is selected again. The width fit comes last and does
  // its work once, at the first reset that finds rows.
  connect(m_groups, &QAbstractItemModel::modelReset, this, [this] {
    updateSpans();
    syncFromDataset();
    fitColumnsToContent();
  });
  // The footer's figures come from the rows left by the filter, and its cells follow the columns.
  // It is therefore repainted for changes in those rows and, further down, for columns resized,
  // moved or scrolled sideways.
  auto repaintFooter = [this] { m_footer->update(); };
  connect(m_sortFilter, &QAbstractItemModel::modelReset, m_footer, repaintFooter);
  connect(m_sortFilter, &QAbstractItemModel::layoutChanged, m_footer, repaintFooter);
  connect(m_sortFilter, &QAbstractItemModel::rowsInserted, m_footer, repaintFooter);
  connect(m_sortFilter, &QAbstractItemModel::rowsRemoved, m_footer, repaintFooter);
  connect(m_sortFilter, &QAbstractItemModel::dataChanged, m_footer, repaintFooter);
  connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    QMenu menu(this);
    QAction *excel = menu.addAction(QStringLiteral("Excel'e Aktar"));
    connect(excel, &QAction::triggered, this, [this] { exportGrid(*this, QStringLiteral("xls")); });
    menu.exec(m_view->viewport()->mapToGlobal(pos));
  });
  connect(m_header, &QHeaderView::sectionClicked, this, &Grid::onHeaderClicked);
  connect(m_header, &QHeaderView::customContextMenuRequested, this, &Grid::headerMenu);
  connect(m_header, &GridFilterHeader::filterEdited, this,
          [this](int col, const QString &text) { m_sortFilter->setFilterText(col, text); });
  connect(m_header, &QHeaderView::sectionResized, m_footer, repaintFooter);
  connect(m_header, &QHeaderView::sectionMoved, m_footer, repaintFooter);
  connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, repaintFooter);
}

// The models and the view have this grid as their parent, so Qt deletes them.
Grid::~Grid() = default;

QTableView *Grid::view() const {
  return m_view;
}

// The model and the header each get the columns before applyColumns runs, because naturalWidth
// reads values through the model. Widths are set anew here, so a layout restored earlier does not
// survive a later call.
void Grid::setColumns(const QList<GridColumn> &columns) {
  m_columns = columns;
  m_model->setColumns(columns);
  m_header->setColumns(columns);
  applyFilterLengths();
  applyColumns();
}

// A null column delegate makes the view fall back to the GridDelegate set in the constructor,
// which matters when a column was a password in an earlier set. One PasswordDelegate, created on
// first need, serves every password column. The footer shows if any column has a summary, even a
// hidden column, which overrides an earlier setFooterVisible.
void Grid::applyColumns() {
  bool anySummary = false;
  for (int c = 0; c < m_columns.size(); ++c) {
    const GridColumn &col = m_columns[c];
    m_view->setColumnHidden(c, !col.options.visible);
    if (col.format == ColumnFormat::Password) {
      if (!m_passwordDelegate)
        m_passwordDelegate = new PasswordDelegate(m_model, m_view);
      m_view->setItemDelegateForColumn(c, m_passwordDelegate);
    } else {
      m_view->setItemDelegateForColumn(c, nullptr);
    }
    m_view->setColumnWidth(c, naturalWidth(c));
    anySummary = anySummary || col.options.summary != Summary::None;
  }
  m_footer->setVisible(anySummary);
}

// A width set in the options is returned as it is, even above kMaxAutoColumnWidth. Otherwise the
// widest need wins: a caption 60 pixels wide asks for 88, and a value of 150 raises that to 166.
int Grid::naturalWidth(int c) const {
  const GridColumn &col = m_columns[c];
  if (col.options.width > 0)
    return col.options.width;
  // Without a width of its own a column fits its caption and a typical value,
  // and the values of the first rows listed, up to a limit.
  const QFontMetrics fm = m_view->fontMetrics();
  QString sample;
  switch (col.format) {
  case ColumnFormat::Date:
    sample = QStringLiteral("00.00.0000");
    break;
  case ColumnFormat::DateTime:
    sample = QStringLiteral("00.00.0000 00:00");
    break;
  case ColumnFormat::Time:
    sample = QStringLiteral("00:00");
    break;
  case ColumnFormat::Money:
    sample = QStringLiteral("000.000,00 TL");
    break;
  default:
    break;
  }
  int width = std::max({col.format == ColumnFormat::Flag ? 50 : 70,
                        fm.horizontalAdvance(col.caption) + 28, fm.horizontalAdvance(sample) + 16});
  // Flags show a box and passwords a mask, so their values say nothing about width. At most 200
  // rows are measured, and the loop ends early once the limit is reached, which bounds the cost on
  // long lists.
  if (col.format != ColumnFormat::Flag && col.format != ColumnFormat::Password) {
    const int rows = std::min(m_model->rowCount(), 200);
    for (int r = 0; r < rows && width < kMaxAutoColumnWidth; ++r)
      width = std::max(width,
                       fm.horizontalAdvance(m_model->data(m_model->index(r, c)).toString()) + 16);
  }
  return std::min(width, kMaxAutoColumnWidth);
}

// Runs its work once, so widths the user drags later are not undone by a refresh. With no rows it
// returns before setting m_contentFitted, leaving the fit for a later reset. Columns with a width
// in their options or in the stored layout are left alone, and the others can only grow.
void Grid::fitColumnsToContent() {
  if (m_fillWidth || m_contentFitted || m_model->rowCount() == 0)
    return;
  m_contentFitted = true;
  for (int c = 0; c < m_columns.size(); ++c)
    if (m_columns[c].options.width <= 0 && !m_storedWidths.contains(c))
      m_view->setColumnWidth(c, std::max(m_view->columnWidth(c), naturalWidth(c)));
}

// Adds up natural widths, not the current ones, so a column the user narrowed still counts in
// full.
int Grid::contentWidth() const {
  int width = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width() + 2;
  for (int c = 0; c < m_columns.size(); ++c)
    if (!m_view->isColumnHidden(c))
      width += naturalWidth(c);
  return width;
}

void Grid::setCaption(const QString &caption) {
  setAccessibleName(caption);
  m_view->setAccessibleName(caption);
}

// The old connections are dropped first, or the previous dataset would go on moving this grid's
// current row. Null is allowed: the model is detached, the filter lengths become 0 and
// syncFromDataset returns at once. The grid holds a QPointer, so it does not own the dataset.
void Grid::setDataset(fb::AbstractDataset *dataset) {
  for (const auto &c : std::as_const(m_datasetConnections))
    disconnect(c);
  m_datasetConnections.clear();
  m_dataset = dataset;
  m_model->setDataset(dataset);
  if (dataset)
    m_datasetConnections << connect(dataset, &fb::AbstractDataset::currentRowChanged, this, [this] {
      syncFromDataset();
    }) << connect(dataset, &QAbstractItemModel::modelReset, this, &Grid::applyFilterLengths);
  applyFilterLengths();
  syncFromDataset();
}

// The list has one entry per column in logical order, which the header relies on to match lengths
// to columns. It is rebuilt after a dataset reset too, as the field lengths may then differ.
void Grid::applyFilterLengths() {
  // A filter text is compared with its column: it need not be longer.
  QList<int> lengths;
  for (const GridColumn &c : std::as_const(m_columns))
    lengths << (m_dataset ? m_dataset->fieldLength(c.field) : 0);
  m_header->setFilterLengths(lengths);
}

// The flag is kept in three places that must agree: here for the key and mouse handling, in the
// model, and in the view's edit triggers.
void Grid::setReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  m_model->setReadOnly(readOnly);
  m_view->setEditTriggers(
      readOnly ? QAbstractItemView::NoEditTriggers
               : QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                     QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  m_view->viewport()->update();
}

void Grid::setColumnsFillWidth(bool fill) {
  m_fillWidth = fill;
  m_header->setSectionResizeMode(fill ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void Grid::setFilterRowVisible(bool visible) {
  m_header->setFilterVisible(visible);
}

void Grid::setFooterVisible(bool visible) {
  m_footer->setVisible(visible);
}

void Grid::setRowStyle(std::function<RowStyle(const fb::AbstractDataset &, int)> style) {
  m_model->setRowStyle(std::move(style));
  m_view->viewport()->update();
}

int Grid::columnIndex(const QString &field) const {
  return m_model->columnOf(field);
}

// The column option and the view are changed together; saveLayout and isColumnVisible read the
// view. An unknown field is ignored.
void Grid::setColumnVisible(const QString &field, bool visible) {
  const int c = columnIndex(field);
  if (c < 0)
    return;
  m_columns[c].options.visible = visible;
  m_view->setColumnHidden(c, !visible);
  m_footer->update();
}

bool Grid::isColumnVisible(const QString &field) const {
  const int c = columnIndex(field);
  return c >= 0 && !m_view->isColumnHidden(c);
}

void Grid::setColumnWidth(const QString &field, int width) {
  const int c = columnIndex(field);
  if (c >= 0)
    m_view->setColumnWidth(c, width);
}

int Grid::columnWidth(const QString &field) const {
  const int c = columnIndex(field);
  return c < 0 ? 0 : m_view->columnWidth(c);
}

// Walks the header by visual position and turns each into a logical column, since m_columns keeps
// its order when the user drags a column.
QStringList Grid::visibleFields() const {
  QStringList out;
  for (int v = 0; v < m_header->count(); ++v) {
    const int c = m_header->logicalIndex(v);
    if (!m_header->isSectionHidden(c))
      out << m_columns[c].field;
  }
  return out;
}

void Grid::showColumnChooser(const QPoint &globalPos) {
  QMenu menu(this);
  menu.setTitle(QStringLiteral("Sütun Seçici"));
  menu.setAccessibleName(menu.title());
  for (int c = 0; c < m_columns.size(); ++c) {
    QAction *a = menu.addAction(m_columns[c].caption);
    a->setCheckable(true);
    a->setChecked(!m_view->isColumnHidden(c));
    const QString field = m_columns[c].field;
    // Connected after setChecked, so filling the menu does not itself toggle a column. The field
    // is captured by value because the handler runs after this pass of the loop has ended.
    connect(a, &QAction::toggled, this, [this, field](bool on) { setColumnVisible(field, on); });
  }
  // QPoint's null is (0, 0), so that position also means the mouse pointer.
  menu.exec(globalPos.isNull() ? QCursor::pos() : globalPos);
}

void Grid::headerMenu(const QPoint &pos) {
  // This is -1 for a click beyond the last column; the entries that need a column are then left
  // out.
  const int logical = m_header->logicalIndexAt(pos);
  QMenu menu(this);
  if (logical >= 0) {
    QAction *asc = menu.addAction(QStringLiteral("Artan Sırala"));
    QAction *desc = menu.addAction(QStringLiteral("Azalan Sırala"));
    connect(asc, &QAction::triggered, this,
            [this, logical] { sortBy(m_columns[logical].field, Qt::AscendingOrder); });
    connect(desc, &QAction::triggered, this,
            [this, logical] { sortBy(m_columns[logical].field, Qt::DescendingOrder); });
  }
  QAction *unsort = menu.addAction(QStringLiteral("Sıralamayı Kaldır"));
  unsort->setEnabled(m_sortColumn >= 0);
  connect(unsort, &QAction::triggered, this, &Grid::clearSort);
  if (m_groupingAllowed) {
    menu.addSeparator();
    if (logical >= 0) {
      QAction *group = menu.addAction(QStringLiteral("Bu Sütuna Göre Grupla"));
      connect(group, &QAction::triggered, this,
              [this, logical] { setGroupField(m_columns[logical].field); });
    }
    QAction *ungroup = menu.addAction(QStringLiteral("Gruplamayı Kaldır"));
    ungroup->setEnabled(!m_groupField.isEmpty());
    connect(ungroup, &QAction::triggered, this, [this] { setGroupField(QString()); });
  }
  menu.addSeparator();
  QAction *filter = menu.addAction(QStringLiteral("Süzgeç Satırı"));
  filter->setCheckable(true);
  filter->setChecked(m_header->isFilterVisible());
  connect(filter, &QAction::toggled, this, &Grid::setFilterRowVisible);
  QMenu *chooser = menu.addMenu(QStringLiteral("Sütun Seçici"));
  for (int c = 0; c < m_columns.size(); ++c) {
    QAction *a = chooser->addAction(m_columns[c].caption);
    a->setCheckable(true);
    a->setChecked(!m_view->isColumnHidden(c));
    const QString field = m_columns[c].field;
    connect(a, &QAction::toggled, this, [this, field](bool on) { setColumnVisible(field, on); });
  }
  menu.exec(m_header->mapToGlobal(pos));
}

// A first click on a column sorts it ascending and a second one descending. Clicking another
// column starts again with ascending, whatever order the previous one had.
void Grid::onHeaderClicked(int logical) {
  if (logical < 0 || logical >= m_columns.size())
    return;
  const Qt::SortOrder order = m_sortColumn == logical && m_sortOrder == Qt::AscendingOrder
                                  ? Qt::DescendingOrder
                                  : Qt::AscendingOrder;
  sortBy(m_columns[logical].field, order);
}

void Grid::sortBy(const QString &field, Qt::SortOrder order) {
  const int c = columnIndex(field);
  if (c < 0)
    return;
  m_sortColumn = c;
  m_sortOrder = order;
  m_sortFilter->sort(c, order);
  m_header->setSortIndicatorShown(true);
  m_header->setSortIndicator(c, order);
}

// Resetting m_sortColumn makes the next header click sort ascending and disables the menu's entry
// for removing the sort.
void Grid::clearSort() {
  m_sortColumn = -1;
  m_sortFilter->sort(-1);
  m_header->setSortIndicatorShown(false);
}

void Grid::setColumnFilter(const QString &field, const QString &text) {
  const int c = columnIndex(field);
  if (c < 0)
    return;
  m_header->setFilterText(c, text); // the editor passes it on to the filter
  m_sortFilter->setFilterText(c, text);
}

QString Grid::columnFilter(const QString &field) const {
  return m_sortFilter->filterText(columnIndex(field));
}

void Grid::clearFilters() {
  for (int c = 0; c < m_columns.size(); ++c)
    m_header->setFilterText(c, QString());
  m_sortFilter->clearFilterTexts();
}

// A field that is not a column is stored as empty, so groupField() reports no grouping instead of
// a name that had no effect.
void Grid::setGroupField(const QString &field) {
  m_groupField = columnIndex(field) >= 0 ? field : QString();
  m_groups->setGroupColumn(columnIndex(m_groupField));
}

void Grid::setGroupExpanded(int groupIndex, bool expanded) {
  m_groups->setExpanded(groupIndex, expanded);
}

void Grid::expandAllGroups() {
  m_groups->expandAll();
}

int Grid::groupCount() const {
  return m_groups->groupCount();
}

// Each group header row is stretched over all columns so its caption has room. Spans are tied to
// row numbers, which shift when groups open or close, so the old ones are cleared first. With a
// single column there is nothing to span, and QTableView warns about one-cell spans.
void Grid::updateSpans() {
  m_view->clearSpans();
  if (m_groups->groupColumn() < 0)
    return;
  const int cols = int(m_columns.size());
  for (int r = 0, n = m_groups->rowCount(); r < n; ++r)
    if (m_groups->isHeader(r) && cols > 1)
      m_view->setSpan(r, 0, 1, cols);
}

int Grid::rowCount() const {
  return m_sortFilter->rowCount();
}

QList<int> Grid::listedRows() const {
  QList<int> out;
  for (const ShownRow &r : shownRows())
    if (!r.groupHeader)
      out << r.row;
  return out;
}

// Builds the whole list of shown rows on each call, so it costs more the longer the list is; avoid
// it inside a loop over rows.
bool Grid::isCurrentRowListed() const {
  const int r = m_dataset ? m_dataset->currentRow() : -1;
  return r >= 0 && listedRows().contains(r);
}

// Group rows are numbered in the sorted and filtered model, so both branches use the same mapping
// to reach the dataset. If sorted row 0 comes from dataset row 7, the entry holds 7. Group headers
// carry -1, and callers must skip them before using the row.
QList<Grid::ShownRow> Grid::shownRows() const {
  QList<ShownRow> out;
  auto datasetRow = [this](int sortedRow) {
    return m_sortFilter->mapToSource(m_sortFilter->index(sortedRow, 0)).row();
  };
  if (m_groups->groupColumn() < 0) {
    const int n = m_sortFilter->rowCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r)
      out.append({false, QString(), datasetRow(r)});
    return out;
  }
  for (int g = 0; g < m_groups->groupCount(); ++g) {
    out.append({true, m_groups->groupCaption(g), -1});
    for (int r : m_groups->groupRows(g))
      out.append({false, QString(), datasetRow(r)});
  }
  return out;
}

// The row is a dataset row, not a position on screen. A flag has no text of its own and is given
// as "Evet" or "Hayır".
QString Grid::cellText(int row, const QString &field) const {
  const int c = columnIndex(field);
  if (c < 0)
    return {};
  if (m_columns[c].format == ColumnFormat::Flag)
    return m_model->ticked(row, c) ? QStringLiteral("Evet") : QStringLiteral("Hayır");
  return m_model->text(row, c);
}

QVariant Grid::cellValue(int row, const QString &field) const {
  return m_model->raw(row, columnIndex(field));
}

// Covers the rows left by the filter, including those in collapsed groups. Values that don't
// convert to Money, such as nulls, are skipped, and an unknown field gives a zero sum.
Money Grid::moneySum(const QString &field) const {
  const int c = columnIndex(field);
  Money sum;
  if (c < 0)
    return sum;
  for (int r = 0, n = m_sortFilter->rowCount(); r < n; ++r) {
    const int row = m_sortFilter->mapToSource(m_sortFilter->index(r, 0)).row();
    if (const auto m = Money::fromVariant(m_model->raw(row, c)))
      sum += *m;
  }
  return sum;
}

void Grid::setFooterTotals(const QHash<QString, QVariant> &totals) {
  m_footerTotals = totals;
  m_footer->update();
}

QString Grid::footerText(const QString &field) const {
  const int c = columnIndex(field);
  if (c < 0)
    return {};
  const GridColumn &col = m_columns[c];
  const auto total = m_footerTotals.constFind(field);
  // Totals known beforehand describe the unfiltered list, so they are ignored as soon as a filter
  // text applies. They are also ignored for a column without a summary. A money total that can't
  // be converted shows as zero.
  if (total != m_footerTotals.cend() && !m_sortFilter->isFiltered() &&
      col.options.summary != Summary::None) {
    if (col.options.summary == Summary::Sum && col.format == ColumnFormat::Money)
      return col.options.summaryCaption + Money::fromVariant(*total).value_or(Money()).toDisplay();
    return col.options.summaryCaption + total->toString();
  }
  switch (col.options.summary) {
  case Summary::None:
    return {};
  case Summary::Count:
    return col.options.summaryCaption + QString::number(rowCount());
  case Summary::Sum:
    break;
  }
  if (col.format == ColumnFormat::Money)
    return col.options.summaryCaption + moneySum(field).toDisplay();
  // Whole numbers are added in an integer and the rest in a double, so a column of integers stays
  // exact. The values 2, 3 and 1.5 give whole 5 and real 1.5, shown as "6,50" when no decimals are
  // set. Nulls are skipped and don't turn an integer sum into a decimal one.
  qint64 whole = 0;
  double real = 0;
  bool integral = true;
  for (int r = 0, n = m_sortFilter->rowCount(); r < n; ++r) {
    const QVariant v = m_model->raw(m_sortFilter->mapToSource(m_sortFilter->index(r, 0)).row(), c);
    if (v.isNull())
      continue;
    const int type = v.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short ||
        type == QMetaType::UInt)
      whole += v.toLongLong();
    else {
      integral = false;
      real += v.toDouble();
    }
  }
  const QLocale tr = turkishLocale();
  if (integral)
    return col.options.summaryCaption + tr.toString(whole);
  const int decimals = col.options.decimals >= 0 ? col.options.decimals : 2;
  return col.options.summaryCaption + tr.toString(real + double(whole), 'f', decimals);
}

// Group headers must be ruled out before mapping, because they stand for no dataset row. Callers
// treat -1 as "no row".
int Grid::datasetRowOf(const QModelIndex &viewIndex) const {
  if (!viewIndex.isValid() || m_groups->isHeader(viewIndex.row()))
    return -1;
  return m_sortFilter->mapToSource(m_groups->mapToSource(viewIndex)).row();
}

// The reverse of datasetRowOf. The result can be invalid for a row that exists, for example one
// hidden by the filter, so callers check isValid() before using it.
QModelIndex Grid::viewIndexOf(int row, int column) const {
  if (row < 0 || row >= m_model->rowCount())
    return {};
  return m_groups->mapFromSource(m_sortFilter->mapFromSource(m_model->index(row, column)));
}

void Grid::onViewCurrentChanged(const QModelIndex &current) {
  if (m_syncing || !m_dataset)
    return;
  const int row = datasetRowOf(current);
  // Moving onto a group header leaves the dataset on its row. The second test ends the round trip
  // when the view is only following the dataset.
  if (row < 0 || row == m_dataset->currentRow())
    return;
  // setCurrentRow makes the dataset report its new row, which would call syncFromDataset while the
  // view is still changing its own index; the flag makes that call return.
  m_syncing = true;
  try {
    m_dataset->setCurrentRow(row);
  } catch (const fb::Error &e) {
    // Cleared before the queued call is posted, or syncFromDataset would return without moving the
    // view back. The call is queued so that it runs after the selection model has finished the
    // change now in progress.
    m_syncing = false;
    msg::hata(e, this);
    // The row left could not be stored: stay on it.
    QMetaObject::invokeMethod(
        this, [this] { syncFromDataset(); }, Qt::QueuedConnection);
    return;
  }
  m_syncing = false;
}

void Grid::syncFromDataset() {
  if (!m_dataset || m_syncing)
    return;
  // Keeps the column the user was in, so following the dataset moves up or down only. With no
  // current cell it takes the first visible column in screen order, or 0 if all are hidden.
  const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : [this] {
    for (int v = 0; v < m_header->count(); ++v)
      if (!m_header->isSectionHidden(m_header->logicalIndex(v)))
        return m_header->logicalIndex(v);
    return 0;
  }();
  // When the dataset's row is not listed, the view keeps its present selection; isCurrentRowListed
  // tells the two cases apart.
  const QModelIndex index = viewIndexOf(m_dataset->currentRow(), column);
  if (!index.isValid() || index == m_view->currentIndex())
    return;
  m_syncing = true;
  m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
  m_view->scrollTo(index);
  m_syncing = false;
}

void Grid::appendRow() {
  if (!m_dataset)
    return;
  try {
    m_dataset->append();
  } catch (const fb::Error &e) {
    msg::hata(e, this);
    return;
  }
  // The new row starts at its first visible cell.
  for (int v = 0; v < m_header->count(); ++v) {
    const int c = m_header->logicalIndex(v);
    if (m_header->isSectionHidden(c))
      continue;
    // The dataset's current row is taken to be the one just appended. If the grid doesn't list it,
    // no cell is selected or opened.
    const QModelIndex index = viewIndexOf(m_dataset->currentRow(), c);
    if (index.isValid()) {
      // Passes through onViewCurrentChanged, which finds the dataset already on this row and does
      // nothing.
      m_view->setCurrentIndex(index);
      m_view->scrollTo(index);
      if (index.flags() & Qt::ItemIsEditable)
        m_view->edit(index);
    }
    // Only the first visible column is tried: if its cell is read-only, no editor opens.
    break;
  }
}

// ---- layout storage -------------------------------------------------------------

void Grid::setStorageName(const QString &name) {
  m_storageName = name;
}

// Settings are keyed by field name, so a stored layout still fits when columns are declared in
// another order.
void Grid::saveLayout() const {
  if (m_storageName.isEmpty())
    return;
  QSettings s;
  s.beginGroup(QStringLiteral("Izgaralar/") + m_storageName);
  for (int c = 0; c < m_columns.size(); ++c) {
    s.beginGroup(m_columns[c].field);
    s.setValue(QStringLiteral("Gorunur"), !m_view->isColumnHidden(c));
    // A hidden column reports a width of 0, so writing it would lose the width stored while it was
    // visible.
    if (!m_view->isColumnHidden(c))
      s.setValue(QStringLiteral("Genislik"), m_view->columnWidth(c));
    s.setValue(QStringLiteral("Sira"), m_header->visualIndex(c));
    s.endGroup();
  }
  s.endGroup();
}

void Grid::restoreLayout() {
  if (m_storageName.isEmpty())
    return;
  QSettings s;
  s.beginGroup(QStringLiteral("Izgaralar/") + m_storageName);
  QList<std::pair<int, int>> order; // stored visual place, column
  for (int c = 0; c < m_columns.size(); ++c) {
    s.beginGroup(m_columns[c].field);
    if (s.contains(QStringLiteral("Gorunur")))
      setColumnVisible(m_columns[c].field, s.value(QStringLiteral("Gorunur")).toBool());
    const int width = s.value(QStringLiteral("Genislik")).toInt();
    if (width > 0) {
      m_view->setColumnWidth(c, width);
      // Remembered so that fitColumnsToContent doesn't widen a column beyond what the user chose,
      // when rows arrive after the layout.
      m_storedWidths.append(c);
    }
    if (s.contains(QStringLiteral("Sira")))
      order.append({s.value(QStringLiteral("Sira")).toInt(), c});
    s.endGroup();
  }
  // Columns are placed from left to right, so a move doesn't disturb those already placed. With A,
  // B, C stored at places 2, 0, 1, B goes to 0, then C to 1, giving B, C, A, and A is already at
  // 2. The place is capped at the last column because the stored layout may have had more columns.
  std::sort(order.begin(), order.end());
  for (int i = 0; i < order.size(); ++i) {
    const int target = std::min(order[i].first, m_header->count() - 1);
    m_header->moveSection(m_header->visualIndex(order[i].second), target);
  }
  s.endGroup();
  m_footer->update();
}

// Does nothing until a storage name is set, so the name should be given before the first show. The
// layout is restored once, keeping later shows from undoing the user's changes.
void Grid::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  if (m_storageName.isEmpty())
    return;
  if (!m_layoutRestored) {
    m_layoutRestored = true;
    restoreLayout();
  }
  // The top-level window can change if the grid is given another parent, so the filter is moved to
  // the current one. The QPointer turns null if the old window has been deleted.
  if (m_watchedWindow != window()) {
    if (m_watchedWindow)
      m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window();
    m_watchedWindow->installEventFilter(this);
  }
}

// The window is watched, not the grid, so switching a tab that hides only the grid doesn't save.
// The event is passed on, and hiding or closing continues as usual.
bool Grid::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_watchedWindow &&
      (event->type() == QEvent::Hide || event->type() == QEvent::Close))
    saveLayout();
  return QWidget::eventFilter(watched, event);
}

} // namespace ui
