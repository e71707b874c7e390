#include "ui/grid.h"

#include "data/fb/error.h"
#include "ui/editors.h"
#include "ui/gridexport.h"
#include "ui/gridmodels.h"
#include "ui/msg.h"
#include "ui/turkish.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

// ---- the header with the filter row ---------------------------------------------

class GridFilterHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit GridFilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionsMovable(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_editorHeight = QLineEdit().sizeHint().height();
    connect(this, &QHeaderView::sectionResized, this, &GridFilterHeader::relayout);
    connect(this, &QHeaderView::sectionMoved, this, &GridFilterHeader::relayout);
    connect(this, &QHeaderView::geometriesChanged, this, &GridFilterHeader::relayout);
  }

  void setColumns(const QList<GridColumn> &columns) {
    qDeleteAll(m_editors);
    m_editors.clear();
    for (int c = 0; c < columns.size(); ++c) {
      QWidget *editor;
      const QString name = columns[c].caption + QStringLiteral(" süzgeci");
      if (columns[c].format == ColumnFormat::Flag) {
        auto *box = new QComboBox(viewport());
        box->addItems({QString(), QStringLiteral("Evet"), QStringLiteral("Hayır")});
        connect(box, &QComboBox::currentIndexChanged, this, [this, c](int i) {
          Q_EMIT filterEdited(c, i == 1   ? QStringLiteral("1")
                                 : i == 2 ? QStringLiteral("0")
                                          : QString());
        });
        editor = box;
      } else {
        auto *line = new QLineEdit(viewport());
        line->setClearButtonEnabled(true);
        connect(line, &QLineEdit::textChanged, this,
                [this, c](const QString &t) { Q_EMIT filterEdited(c, t); });
        editor = line;
      }
      editor->setAccessibleName(name);
      editor->setVisible(m_filterVisible);
      m_editors << editor;
    }
    updateGeometries();
    relayout();
  }

  void setFilterText(int col, const QString &text) {
    QWidget *e = m_editors.value(col);
    if (auto *line = qobject_cast<QLineEdit *>(e)) {
      if (line->text() != text)
        line->setText(text);
    } else if (auto *box = qobject_cast<QComboBox *>(e)) {
      box->setCurrentIndex(text == QLatin1String("1") ? 1 : text == QLatin1String("0") ? 2 : 0);
    }
  }

  // The longest text each filter box takes (0: no limit of its own).
  void setFilterLengths(const QList<int> &lengths) {
    for (int c = 0; c < m_editors.size(); ++c)
      if (auto *line = qobject_cast<QLineEdit *>(m_editors.at(c))) {
        const int n = lengths.value(c);
        line->setMaxLength(n > 0 ? n : 32767);
      }
  }

  void setFilterVisible(bool visible) {
    m_filterVisible = visible;
    for (QWidget *e : std::as_const(m_editors))
      e->setVisible(visible);
    updateGeometries();
    relayout();
    // The table places the header by its size hint.
    if (auto *view = qobject_cast<QTableView *>(parentWidget()))
      QMetaObject::invokeMethod(view, "updateGeometries");
  }
  bool isFilterVisible() const { return m_filterVisible; }

  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    if (m_filterVisible)
      s.rheight() += m_editorHeight + 2;
    return s;
  }

Q_SIGNALS:
  void filterEdited(int col, const QString &text);

protected:
  void paintSection(QPainter *painter, const QRect &rect, int logical) const override {
    QRect r = rect;
    if (m_filterVisible)
      r.setBottom(rect.bottom() - m_editorHeight - 2);
    QHeaderView::paintSection(painter, r, logical);
  }

  void resizeEvent(QResizeEvent *e) override {
    QHeaderView::resizeEvent(e);
    relayout();
  }

private:
  void relayout() {
    const int top = viewport()->height() - m_editorHeight - 1;
    for (int c = 0; c < m_editors.size(); ++c) {
      QWidget *e = m_editors[c];
      if (!m_filterVisible || isSectionHidden(c)) {
        e->hide();
        continue;
      }
      e->setGeometry(sectionViewportPosition(c) + 1, top, sectionSize(c) - 2, m_editorHeight);
      e->show();
    }
  }

  QList<QWidget *> m_editors;
  int m_editorHeight = 22;
  bool m_filterVisible = true;
};

// ---- the footer -----------------------------------------------------------------

class GridFooter : public QWidget {
public:
  GridFooter(Grid *grid, QTableView *view) : QWidget(grid), m_grid(grid), m_view(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Alt Bilgi"));
  }
  QSize sizeHint() const override { return {100, fontMetrics().height() + 10}; }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xee, 0xf1, 0xf5));
    p.setPen(QColor(0xc5, 0xcf, 0xdb));
    p.drawLine(0, 0, width(), 0);
    QHeaderView *header = m_view->horizontalHeader();
    const int x0 = m_view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    p.setClipRect(QRect(x0, 0, m_view->viewport()->width(), height()));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(0x1d, 0x2b, 0x3a));
    const QList<GridColumn> columns = m_grid->columns();
    for (int c = 0; c < columns.size(); ++c) {
      if (header->isSectionHidden(c) || columns[c].options.summary == Summary::None)
        continue;
      const QRect cell(x0 + header->sectionViewportPosition(c) + 4, 0, header->sectionSize(c) - 8,
                       height());
      const QString text = m_grid->footerText(columns[c].field);
      const Qt::Alignment align =
          columns[c].options.summary == Summary::Sum ? Qt::AlignRight : Qt::AlignLeft;
      p.drawText(cell, int(align | Qt::AlignVCenter),
                 fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, cell.width())));
    }
  }

private:
  Grid *m_grid;
  QTableView *m_view;
};

// ---- in-place editors -----------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
  GridDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override {
    const GridColumn &c = m_model->column(index.column());
    const GridColumnOptions &o = c.options;
    if (o.lookup) {
      auto *e = new LookupCombo(parent);
      e->setLookup(o.lookup, o.lookupDisplay);
      e->setMaxVisibleItems(o.dropDownRows);
      return e;
    }
    if (!o.items.isEmpty()) {
      auto *e = new QComboBox(parent);
      e->setEditable(true);
      e->addItems(o.items);
      e->setMaxVisibleItems(std::max(o.dropDownRows, int(o.items.size())));
      return e;
    }
    switch (c.format) {
    case ColumnFormat::Date: {
      auto *e = new DateEdit(parent);
      e->setAccessibleName(c.caption);
      return e;
    }
    case ColumnFormat::Time:
      return new TimeEdit(parent);
    case ColumnFormat::Money:
      return new MoneyEdit(parent);
    default: {
      QWidget *e = QStyledItemDelegate::createEditor(parent, option, index);
      if (auto *line = qobject_cast<QLineEdit *>(e); line && m_model->dataset())
        if (const int n = m_model->dataset()->fieldLength(c.field); n > 0)
          line->setMaxLength(n);
      return e;
    }
    }
  }

  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    const GridColumn &c = m_model->column(index.column());
    const QVariant v = index.data(Qt::EditRole);
    if (c.options.lookup) {
      auto *e = static_cast<QComboBox *>(editor);
      int at = -1;
      for (int r = 0, n = c.options.lookup->rowCount(); r < n && !v.isNull(); ++r)
        if (c.options.lookup->value(r, c.options.lookupKey).toString() == v.toString()) {
          at = r;
          break;
        }
      e->setCurrentIndex(at);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
      combo->setEditText(v.isNull() ? QString() : v.toString());
    } else if (auto *e = qobject_cast<DateEdit *>(editor)) {
      e->setDate(v.toDate());
    } else if (auto *e = qobject_cast<TimeEdit *>(editor)) {
      e->setTime(v.toTime());
    } else if (auto *e = qobject_cast<MoneyEdit *>(editor)) {
      e->setMoney(Money::fromVariant(v));
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
      e->setText(c.format == ColumnFormat::Number ? index.data(Qt::DisplayRole).toString()
                                                  : (v.isNull() ? QString() : v.toString()));
    } else {
      QStyledItemDelegate::setEditorData(editor, index);
    }
  }

  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override {
    const GridColumn &c = m_model->column(index.column());
    QVariant v;
    if (c.options.lookup) {
      const int r = static_cast<QComboBox *>(editor)->currentIndex();
      v = r < 0 ? QVariant() : c.options.lookup->value(r, c.options.lookupKey);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
      v = combo->currentText().isEmpty() ? QVariant() : QVariant(combo->currentText());
    } else if (auto *e = qobject_cast<DateEdit *>(editor)) {
      if (e->isWrong())
        return; // not a date: what is stored stays
      v = e->date().isValid() ? QVariant(e->date()) : QVariant();
    } else if (auto *e = qobject_cast<TimeEdit *>(editor)) {
      v = e->time().isValid() ? QVariant(e->time()) : QVariant();
    } else if (auto *e = qobject_cast<MoneyEdit *>(editor)) {
      v = e->money() ? QVariant::fromValue(*e->money()) : QVariant();
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
      const QString t = e->text().trimmed();
      if (t.isEmpty()) {
        v = QVariant();
      } else if (c.format == ColumnFormat::Number) {
        bool ok = false;
        const qlonglong n = turkishLocale().toLongLong(t, &ok);
        v = ok ? QVariant(n) : QVariant(turkishLocale().toDouble(t, &ok));
        if (!ok)
          return;
      } else {
        v = e->text();
      }
    } else {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    if (v != index.data(Qt::EditRole) || v.isNull() != index.data(Qt::EditRole).isNull())
      model->setData(index, v, Qt::EditRole);
  }

  void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                            const QModelIndex &) const override {
    editor->setGeometry(option.rect);
  }

  // Flags: the check box sits in the middle of its cell.
  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    if (!isFlag(index)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Qt::CheckState state = opt.checkState;
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QStyleOptionViewItem box = opt;
    box.rect = checkRect(option);
    box.state = box.state & ~QStyle::State_HasFocus;
    box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
  }

  bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
    if (!isFlag(index))
      return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
      return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
      auto *me = static_cast<QMouseEvent *>(event);
      toggle =
          me->button() == Qt::LeftButton && checkRect(option).contains(me->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      return checkRect(option).contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
      toggle = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    }
    if (!toggle)
      return false;
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }

protected:
  // Enter in a cell editor stores the value and moves on to the next cell.
  bool eventFilter(QObject *object, QEvent *event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent *>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto *editor = qobject_cast<QWidget *>(object);
        Q_EMIT const_cast<GridDelegate *>(this)->commitData(editor);
        Q_EMIT const_cast<GridDelegate *>(this)->closeEditor(editor,
                                                             QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

private:
  bool isFlag(const QModelIndex &index) const {
    return m_model->column(index.column()).format == ColumnFormat::Flag &&
           index.data(Qt::CheckStateRole).isValid();
  }
  static QRect checkRect(const QStyleOptionViewItem &option) {
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    return QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
  }

protected:
  GridModel *m_model;
};

// ---- the table ------------------------------------------------------------------

// A password column: the mask whatever the value, and a box that hides what
// is typed. The box starts with the stored value (hidden; a password box lets
// nothing be copied out of it), so that passing through keeps it; emptied, it
// clears it.
class PasswordDelegate : public GridDelegate {
public:
  using GridDelegate::GridDelegate;

  QString displayText(const QVariant &value, const QLocale &) const override {
    return value.isNull() || value.toString().isEmpty() ? QString() : passwordMask();
  }
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                        const QModelIndex &index) const override {
    auto *e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setAccessibleName(m_model->column(index.column()).caption);
    return e;
  }
  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    const QVariant v = stored(index);
    static_cast<QLineEdit *>(editor)->setText(v.isNull() ? QString() : v.toString());
  }
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override {
    const QString t = static_cast<QLineEdit *>(editor)->text();
    const QVariant v = t.isEmpty() ? QVariant() : QVariant(t);
    const QVariant old = stored(index);
    if (v.isNull() != old.isNull() || (!v.isNull() && v.toString() != old.toString()))
      model->setData(index, v, Qt::EditRole);
  }

private:
  QVariant stored(const QModelIndex &index) const {
    const QVariant row = index.data(GridModel::DatasetRowRole);
    return row.isValid() ? m_model->raw(row.toInt(), index.column()) : QVariant();
  }
};

class GridView : public QTableView {
public:
  GridView(Grid *grid) : QTableView(grid), m_grid(grid) {}
  using QTableView::updateGeometries;

protected:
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
    if (!m_grid->isReadOnly() && state() != EditingState) {
      if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && current.isValid()) {
        const QModelIndex next = moveCursor(MoveNext, e->modifiers());
        if (next.isValid())
          setCurrentIndex(next);
        return;
      }
      if (e->key() == Qt::Key_Down && m_grid->m_allowAppend &&
          (!current.isValid() || current.row() == model()->rowCount() - 1)) {
        m_grid->appendRow();
        return;
      }
    }
    QTableView::keyPressEvent(e);
  }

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
  m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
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

  connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) { onViewCurrentChanged(current); });
  connect(m_groups, &QAbstractItemModel::modelReset, this, [this] {
    updateSpans();
    syncFromDataset();
    fitColumnsToContent();
  });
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

Grid::~Grid() = default;

QTableView *Grid::view() const {
  return m_view;
}

void Grid::setColumns(const QList<GridColumn> &columns) {
  m_columns = columns;
  m_model->setColumns(columns);
  m_header->setColumns(columns);
  applyFilterLengths();
  applyColumns();
}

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
  if (col.format != ColumnFormat::Flag && col.format != ColumnFormat::Password) {
    const int rows = std::min(m_model->rowCount(), 200);
    for (int r = 0; r < rows && width < kMaxAutoColumnWidth; ++r)
      width = std::max(width,
                       fm.horizontalAdvance(m_model->data(m_model->index(r, c)).toString()) + 16);
  }
  return std::min(width, kMaxAutoColumnWidth);
}

void Grid::fitColumnsToContent() {
  if (m_fillWidth || m_contentFitted || m_model->rowCount() == 0)
    return;
  m_contentFitted = true;
  for (int c = 0; c < m_columns.size(); ++c)
    if (m_columns[c].options.width <= 0 && !m_storedWidths.contains(c))
      m_view->setColumnWidth(c, std::max(m_view->columnWidth(c), naturalWidth(c)));
}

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

void Grid::applyFilterLengths() {
  // A filter text is compared with its column: it need not be longer.
  QList<int> lengths;
  for (const GridColumn &c : std::as_const(m_columns))
    lengths << (m_dataset ? m_dataset->fieldLength(c.field) : 0);
  m_header->setFilterLengths(lengths);
}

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
    connect(a, &QAction::toggled, this, [this, field](bool on) { setColumnVisible(field, on); });
  }
  menu.exec(globalPos.isNull() ? QCursor::pos() : globalPos);
}

void Grid::headerMenu(const QPoint &pos) {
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

bool Grid::isCurrentRowListed() const {
  const int r = m_dataset ? m_dataset->currentRow() : -1;
  return r >= 0 && listedRows().contains(r);
}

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

int Grid::datasetRowOf(const QModelIndex &viewIndex) const {
  if (!viewIndex.isValid() || m_groups->isHeader(viewIndex.row()))
    return -1;
  return m_sortFilter->mapToSource(m_groups->mapToSource(viewIndex)).row();
}

QModelIndex Grid::viewIndexOf(int row, int column) const {
  if (row < 0 || row >= m_model->rowCount())
    return {};
  return m_groups->mapFromSource(m_sortFilter->mapFromSource(m_model->index(row, column)));
}

void Grid::onViewCurrentChanged(const QModelIndex &current) {
  if (m_syncing || !m_dataset)
    return;
  const int row = datasetRowOf(current);
  if (row < 0 || row == m_dataset->currentRow())
    return;
  m_syncing = true;
  try {
    m_dataset->setCurrentRow(row);
  } catch (const fb::Error &e) {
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
  const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : [this] {
    for (int v = 0; v < m_header->count(); ++v)
      if (!m_header->isSectionHidden(m_header->logicalIndex(v)))
        return m_header->logicalIndex(v);
    return 0;
  }();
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
    const QModelIndex index = viewIndexOf(m_dataset->currentRow(), c);
    if (index.isValid()) {
      m_view->setCurrentIndex(index);
      m_view->scrollTo(index);
      if (index.flags() & Qt::ItemIsEditable)
        m_view->edit(index);
    }
    break;
  }
}

// ---- layout storage -------------------------------------------------------------

void Grid::setStorageName(const QString &name) {
  m_storageName = name;
}

void Grid::saveLayout() const {
  if (m_storageName.isEmpty())
    return;
  QSettings s;
  s.beginGroup(QStringLiteral("Izgaralar/") + m_storageName);
  for (int c = 0; c < m_columns.size(); ++c) {
    s.beginGroup(m_columns[c].field);
    s.setValue(QStringLiteral("Gorunur"), !m_view->isColumnHidden(c));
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
      m_storedWidths.append(c);
    }
    if (s.contains(QStringLiteral("Sira")))
      order.append({s.value(QStringLiteral("Sira")).toInt(), c});
    s.endGroup();
  }
  std::sort(order.begin(), order.end());
  for (int i = 0; i < order.size(); ++i) {
    const int target = std::min(order[i].first, m_header->count() - 1);
    m_header->moveSection(m_header->visualIndex(order[i].second), target);
  }
  s.endGroup();
  m_footer->update();
}

void Grid::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  if (m_storageName.isEmpty())
    return;
  if (!m_layoutRestored) {
    m_layoutRestored = true;
    restoreLayout();
  }
  if (m_watchedWindow != window()) {
    if (m_watchedWindow)
      m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window();
    m_watchedWindow->installEventFilter(this);
  }
}

bool Grid::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_watchedWindow &&
      (event->type() == QEvent::Hide || event->type() == QEvent::Close))
    saveLayout();
  return QWidget::eventFilter(watched, event);
}

} // namespace ui

#include "grid.moc"
