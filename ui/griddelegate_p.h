#pragma once

// The in-place editors of the kit's grid: the editor each column format
// takes, the centred check box of a flag, and the masked password column.
// Internal to the grid (ui/grid.cpp).

#include "ui/gridmodels.h"

#include <QStyledItemDelegate>

namespace ui {

class GridDelegate : public QStyledItemDelegate {
public:
  GridDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;

  void setEditorData(QWidget *editor, const QModelIndex &index) const override;

  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;

  void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                            const QModelIndex &) const override;

  // Flags: the check box sits in the middle of its cell.
  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;

  bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
  // Enter in a cell editor stores the value and moves on to the next cell.
  bool eventFilter(QObject *object, QEvent *event) override;

private:
  bool isFlag(const QModelIndex &index) const;
  static QRect checkRect(const QStyleOptionViewItem &option);

protected:
  GridModel *m_model;
};

// A password column: the mask whatever the value, and a box that hides what
// is typed. The box starts with the stored value (hidden; a password box lets
// nothing be copied out of it), so that passing through keeps it; emptied, it
// clears it.
class PasswordDelegate : public GridDelegate {
public:
  using GridDelegate::GridDelegate;

  QString displayText(const QVariant &value, const QLocale &) const override;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                        const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;

private:
  QVariant stored(const QModelIndex &index) const;
};

} // namespace ui
