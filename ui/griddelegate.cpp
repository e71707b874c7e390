/*
 * Creates, fills and reads back the in-place editors of grid cells, and draws and toggles the
 * cells that are check boxes. createEditor picks a widget by lookup, item list or format, in that
 * order; setEditorData and setModelData find their way back from the column and the widget's type,
 * so the three must keep matching cases. A value goes from the model's EditRole into the widget
 * and returns through setData when it differs. Password cells take another route, because their
 * EditRole carries a mask: the real value is read from the grid model by dataset row.
 */
#include "ui/griddelegate_p.h"

#include "ui/editors.h"
#include "ui/turkish.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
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
    // The list opens in full, whatever dropDownRows asks: with 8 rows set and 12 items, 12 are
    // visible. A lookup keeps to dropDownRows.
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
    // Stops typing at the field's length instead of letting the dataset see a longer text. A
    // length of 0 or less leaves the line edit's own limit.
    if (auto *line = qobject_cast<QLineEdit *>(e); line && m_model->dataset())
      if (const int n = m_model->dataset()->fieldLength(c.field); n > 0)
        line->setMaxLength(n);
    return e;
  }
  }
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  const GridColumn &c = m_model->column(index.column());
  const QVariant v = index.data(Qt::EditRole);
  // The cast relies on createEditor giving every lookup column a combo box. Lookups must be tested
  // first, since their value is the key and not the text in the box.
  if (c.options.lookup) {
    auto *e = static_cast<QComboBox *>(editor);
    int at = -1;
    // Keys are compared as text, so a stored 5 finds a key "5"; the first match wins. A null value
    // skips the loop and leaves -1, nothing selected. The lookup's row number serves as the combo
    // index, and setModelData reads it back the same way.
    for (int r = 0, n = c.options.lookup->rowCount(); r < n && !v.isNull(); ++r)
      if (c.options.lookup->value(r, c.options.lookupKey).toString() == v.toString()) {
        at = r;
        break;
      }
    e->setCurrentIndex(at);
  } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
    // Sets the text and not an index, so a stored value that is not among the items still appears.
    combo->setEditText(v.isNull() ? QString() : v.toString());
  } else if (auto *e = qobject_cast<DateEdit *>(editor)) {
    e->setDate(v.toDate());
  } else if (auto *e = qobject_cast<TimeEdit *>(editor)) {
    e->setTime(v.toTime());
  } else if (auto *e = qobject_cast<MoneyEdit *>(editor)) {
    e->setMoney(Money::fromVariant(v));
  } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
    // A number is edited in the form the cell shows; setModelData reads it back with the Turkish
    // locale.
    e->setText(c.format == ColumnFormat::Number ? index.data(Qt::DisplayRole).toString()
                                                : (v.isNull() ? QString() : v.toString()));
  } else {
    QStyledItemDelegate::setEditorData(editor, index);
  }
}

// Turns the editor's content into a value, with null for an empty editor. The early returns leave
// the stored value untouched when the input cannot be read.
void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const {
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
      // Whole numbers are tried first so that they stay integers: "12" gives the integer 12, while
      // "12,5" fails there and becomes the double 12.5. The second parse sets ok again, so text
      // that is neither ends without a write.
      v = ok ? QVariant(n) : QVariant(turkishLocale().toDouble(t, &ok));
      if (!ok)
        return;
    } else {
      // Trimming above only decides whether the text is empty; text with content is stored with
      // its spaces.
      v = e->text();
    }
  } else {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  // Leaving an editor unchanged writes nothing. Null is compared separately, because equality
  // alone need not tell a null value from an empty one.
  if (v != index.data(Qt::EditRole) || v.isNull() != index.data(Qt::EditRole).isNull())
    model->setData(index, v, Qt::EditRole);
}

// The editor covers the whole cell, where the base class would fit it to the style's text area.
void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const {
  editor->setGeometry(option.rect);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const {
  if (!isFlag(index)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // Drawn in two passes. The first, with the indicator and text taken out, gives background,
  // selection and focus; the second puts the box alone in the middle, where the style would not
  // place it.
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const Qt::CheckState state = opt.checkState;
  opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  opt.text.clear();
  QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
  QStyleOptionViewItem box = opt;
  box.rect = checkRect(option);
  // The focus frame was already drawn around the cell, so the box must not get one too.
  box.state = box.state & ~QStyle::State_HasFocus;
  box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
}

// Returning true tells the view that the event is used up. The click area comes from checkRect, as
// in paint, so the box reacts exactly where it is drawn.
bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                               const QStyleOptionViewItem &option, const QModelIndex &index) {
  if (!isFlag(index))
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
    return false;
  bool toggle = false;
  if (event->type() == QEvent::MouseButtonRelease) {
    auto *me = static_cast<QMouseEvent *>(event);
    toggle = me->button() == Qt::LeftButton && checkRect(option).contains(me->position().toPoint());
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    // Claimed without toggling: with the mouse, the flag changes on the button's release.
    return checkRect(option).contains(static_cast<QMouseEvent *>(event)->position().toPoint());
  } else if (event->type() == QEvent::KeyPress) {
    toggle = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
  }
  if (!toggle)
    return false;
  const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  // The new state is the opposite of the model's, not of what was last painted. GridModel::setData
  // turns it into the column's checked or unchecked value.
  return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      auto *editor = qobject_cast<QWidget *>(object);
      // Commit must come before close, as the view may dispose of the editor on closing. Returning
      // true keeps the key from the base class, which has its own handling of Enter.
      Q_EMIT const_cast<GridDelegate *>(this)->commitData(editor);
      Q_EMIT const_cast<GridDelegate *>(this)->closeEditor(editor,
                                                           QAbstractItemDelegate::EditNextItem);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// The second test leaves out group heading rows: they answer nothing for the check state and are
// painted as ordinary text.
bool GridDelegate::isFlag(const QModelIndex &index) const {
  return m_model->column(index.column()).format == ColumnFormat::Flag &&
         index.data(Qt::CheckStateRole).isValid();
}

QRect GridDelegate::checkRect(const QStyleOptionViewItem &option) {
  QStyle *style = option.widget ? option.widget->style() : QApplication::style();
  const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
  const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
  // For a 13 by 13 box in a cell at (0, 0) of 100 by 20, the centre is (49, 9) and the box starts
  // at (43, 3).
  return QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
}

QString PasswordDelegate::displayText(const QVariant &value, const QLocale &) const {
  return value.isNull() || value.toString().isEmpty() ? QString() : passwordMask();
}

QWidget *PasswordDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const {
  auto *e = new QLineEdit(parent);
  e->setEchoMode(QLineEdit::Password);
  e->setAccessibleName(m_model->column(index.column()).caption);
  return e;
}

// The index's EditRole would give the mask, and an unchanged box would then store the dots as the
// password.
void PasswordDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  const QVariant v = stored(index);
  static_cast<QLineEdit *>(editor)->setText(v.isNull() ? QString() : v.toString());
}

void PasswordDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const {
  const QString t = static_cast<QLineEdit *>(editor)->text();
  const QVariant v = t.isEmpty() ? QVariant() : QVariant(t);
  // Compared with the stored value and not with EditRole, so that an untouched box writes nothing.
  const QVariant old = stored(index);
  if (v.isNull() != old.isNull() || (!v.isNull() && v.toString() != old.toString()))
    model->setData(index, v, Qt::EditRole);
}

// The index may come from a sorted or grouped model, where row 0 can be dataset row 7.
// DatasetRowRole carries the dataset's own row through those models; columns keep their numbers.
QVariant PasswordDelegate::stored(const QModelIndex &index) const {
  const QVariant row = index.data(GridModel::DatasetRowRole);
  return row.isValid() ? m_model->raw(row.toInt(), index.column()) : QVariant();
}

} // namespace ui
