#pragma once

// The models behind ui::Grid: the dataset seen through the grid's columns,
// the sort and filter on top of it, and the optional grouping on top of that.

#include "ui/grid.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>
#include <optional>
#include <vector>

namespace ui {

class GridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Role {
    FilterTextRole = Qt::UserRole + 1, // the shown text folded for the filter row
    DatasetRowRole,
    GroupHeaderRole,
  };

  explicit GridModel(QObject *parent = nullptr);

  void setColumns(const QList<GridColumn> &columns);
  const GridColumn &column(int c) const { return m_columns.at(c); }
  int columnOf(const QString &field) const;
  void setDataset(fb::AbstractDataset *dataset);
  fb::AbstractDataset *dataset() const { return m_dataset; }
  void setReadOnly(bool ro) { m_readOnly = ro; }
  void setRowStyle(std::function<RowStyle(const fb::AbstractDataset &, int)> style) {
    m_rowStyle = std::move(style);
  }

  QVariant raw(int row, int col) const;
  QString text(int row, int col) const;
  bool ticked(int row, int col) const; // Flag columns
  // Orders two dataset rows by a column: empty first, texts in Turkish
  // alphabetical order, other formats by value.
  int compare(int a, int b, int col) const;
  bool isTextOrdered(int col) const;
  // The value a non-text column is ordered by; empty for no value.
  std::optional<double> orderKey(int row, int col) const;
  const QCollator &collator() const { return m_collator; }

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  // Writes one value of a row, making the row current first; a database
  // error is shown and gives false.
  bool writeValue(int row, int col, const QVariant &value);

private:
  void refreshFieldIndexes();
  QString lookupText(int col, const QVariant &key) const;

  QList<GridColumn> m_columns;
  QPointer<fb::AbstractDataset> m_dataset;
  QList<QMetaObject::Connection> m_connections;
  QVector<int> m_fieldIndex;
  mutable QHash<int, QHash<QString, QString>> m_lookupCache; // column -> key -> text
  bool m_readOnly = true;
  bool m_resetting = false;
  std::function<RowStyle(const fb::AbstractDataset &, int)> m_rowStyle;
  QCollator m_collator;
};

class GridSortFilter : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit GridSortFilter(QObject *parent = nullptr);
  void setGridModel(GridModel *model);
  void setFilterText(int col, const QString &text);
  QString filterText(int col) const { return m_shownFilters.value(col); }
  bool isFiltered() const { return !m_filters.isEmpty(); }
  void clearFilterTexts();

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex &parent) const override;
  bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
  GridModel *m_model = nullptr;
  QHash<int, QString> m_filters; // folded
  QHash<int, QString> m_shownFilters;
  // Collation keys of the sorted text column, by dataset row, built on demand.
  mutable std::vector<QCollatorSortKey> m_keys;
  mutable std::vector<std::optional<double>> m_numbers;
  mutable int m_keysColumn = -1;
  mutable bool m_keysDirty = true;
};

// Rows of the sorted and filtered list under a caption row per value of the
// group column; a group can be folded. Without a group column it shows the
// list as it is.
class GridGroupModel : public QAbstractProxyModel {
  Q_OBJECT
public:
  explicit GridGroupModel(QObject *parent = nullptr);
  void setGridSource(GridSortFilter *source, GridModel *grid);
  void setGroupColumn(int col);
  int groupColumn() const { return m_groupColumn; }

  int groupCount() const { return int(m_groups.size()); }
  bool isHeader(int row) const;
  int groupAt(int row) const;
  QString groupCaption(int group) const;
  QList<int> groupRows(int group) const; // rows of the source (sorted) model
  void setExpanded(int group, bool expanded);
  bool isExpanded(int group) const;
  void expandAll();

  QModelIndex mapToSource(const QModelIndex &proxy) const override;
  QModelIndex mapFromSource(const QModelIndex &source) const override;
  QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
  QModelIndex parent(const QModelIndex &child) const override;
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
  struct Group {
    QString value;
    QList<int> rows;
  };
  struct Entry {
    int group;
    int sourceRow; // -1 for the caption row
  };
  void aboutToChange();
  void changed();
  void rebuild();

  GridSortFilter *m_source = nullptr;
  GridModel *m_grid = nullptr;
  int m_groupColumn = -1;
  std::vector<Group> m_groups;
  std::vector<Entry> m_entries;
  std::vector<int> m_sourceToEntry;
  QSet<QString> m_collapsed;
  bool m_resetting = false;
};

} // namespace ui
