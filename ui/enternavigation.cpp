/*
 * Turns Enter, Down and Up into Tab and Backtab presses, so the focus follows the normal tab
 * order. One event filter on the application sees the keys. Widgets take part through a dynamic
 * property, which setEnterNavigation writes and the filter looks up from the focused widget
 * towards its window.
 */
#include "ui/enternavigation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace ui {
namespace {

constexpr const char *kProperty = "ui_enterNavigation";

class EnterNavigationFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *object, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || !object->isWidgetType())
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (!enter && k != Qt::Key_Down && k != Qt::Key_Up)
      return false;
    // Shift, Ctrl or Alt leaves the key alone; the keypad flag is let through because the number
    // pad's Enter carries it.
    if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
      return false;
    // A key that nobody took travels up to the parents; act only once, where
    // it was first delivered.
    auto *widget = static_cast<QWidget *>(object);
    if (widget != QApplication::focusWidget() || !applies(widget, enter))
      return false;
    const bool forward = k != Qt::Key_Up;
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    // The new key passes through this filter as well, but Tab and Backtab are not handled keys, so
    // it cannot loop.
    QCoreApplication::sendEvent(widget, &tab);
    return true;
  }

private:
  static bool applies(QWidget *widget, bool enter) {
    // Enter presses a push button; a check box or a radio button has nothing
    // to press and moves on like any field.
    if (enter && qobject_cast<QAbstractButton *>(widget) && !qobject_cast<QCheckBox *>(widget) &&
        !qobject_cast<QRadioButton *>(widget))
      return false;
    // The nearest mark decides: with a dialog set to true and one panel in it to false, the
    // panel's fields keep their keys.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
      if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
          qobject_cast<QTextEdit *>(w))
        return false;
      const QVariant mark = w->property(kProperty);
      if (mark.isValid())
        return mark.toBool();
      // The walk ends at the window, so a dialog opened from a marked form needs a mark of its
      // own.
      if (w->isWindow())
        break;
    }
    return false;
  }
};

void ensureFilter() {
  static EnterNavigationFilter *filter = nullptr;
  if (!filter && qApp) {
    filter = new EnterNavigationFilter(qApp);
    qApp->installEventFilter(filter);
  }
}

} // namespace

void installEnterNavigation(QWidget *root) {
  setEnterNavigation(root, true);
}

void setEnterNavigation(QWidget *widget, bool enabled) {
  ensureFilter();
  widget->setProperty(kProperty, enabled);
}

} // namespace ui
