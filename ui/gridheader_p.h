#pragma once

// The frame of the kit's grid around its table: the column header with the
// filter row under the captions, and the footer with the column summaries.
// Internal to the grid (ui/grid.cpp).

#include "ui/grid.h"

#include <QHeaderView>
#include <QList>
#include <QWidget>

class QTableView;

namespace ui {

class GridFilterHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit GridFilterHeader(QWidget *parent);

  void setColumns(const QList<GridColumn> &columns);

  void setFilterText(int col, const QString &text);

  // The longest text each filter box takes (0: no limit of its own).
  void setFilterLengths(const QList<int> &lengths);

  void setFilterVisible(bool visible);
  bool isFilterVisible() const { return m_filterVisible; }

  QSize sizeHint() const override;

Q_SIGNALS:
  void filterEdited(int col, const QString &text);

protected:
  void paintSection(QPainter *painter, const QRect &rect, int logical) const override;

  void resizeEvent(QResizeEvent *e) override;

private:
  void relayout();

  QList<QWidget *> m_editors;
  int m_editorHeight = 22;
  bool m_filterVisible = true;
};

class GridFooter : public QWidget {
public:
  GridFooter(Grid *grid, QTableView *view);
  QSize sizeHint() const override { return {100, fontMetrics().height() + 10}; }

protected:
  void paintEvent(QPaintEvent *) override;

private:
  Grid *m_grid;
  QTableView *m_view;
};

} // namespace ui
