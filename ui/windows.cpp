/*
 * Places windows on their first show and saves their geometry when they hide. An application-wide
 * event filter catches both events, skips widgets the rule does not cover, and marks each placed
 * window with a dynamic property. Placement prefers the geometry saved in QSettings and otherwise
 * centres the window on the free area; either way the result is clamped to the usable part of a
 * screen.
 */
#include "ui/windows.h"

#include "ui/icons.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace ui::windows {

namespace {

const char *const kPlaced = "yuvaPlaced";

// The QPointer turns null when the widget is destroyed, so later placements fall back instead of
// using a dangling pointer.
QPointer<QWidget> &workArea() {
  static QPointer<QWidget> area;
  return area;
}

QString settingsGroup(const QString &key) {
  return QStringLiteral("Pencereler/") + key;
}

// The windows the rule is for: screens and dialogs of the program. Menus,
// tool-tips and pop-ups are not windows in this sense; message boxes and file
// dialogs are placed by Qt on their parent; the main window places itself.
bool isPlacedWindow(const QWidget *w) {
  if (!w->isWindow())
    return false;
  const Qt::WindowType type = w->windowType();
  if (type != Qt::Window && type != Qt::Dialog)
    return false;
  if (qobject_cast<const QMessageBox *>(w) || qobject_cast<const QFileDialog *>(w))
    return false;
  // The main window is recognised as the one containing the work area, so setWorkArea must be
  // called before it is first shown.
  return !(workArea() && workArea()->window() == w);
}

QScreen *screenOf(const QWidget *w) {
  if (const QWidget *p = w->parentWidget())
    if (QScreen *s = p->window()->screen())
      return s;
  if (QScreen *s = w->screen())
    return s;
  return QGuiApplication::primaryScreen();
}

QRect usableOf(const QScreen *screen) {
  // Without a screen, the fallback becomes 1350 x 688 at (8, 32) once the margins are taken off.
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 728);
  return avail.adjusted(kBorderRoom, kTitleBarRoom, -kBorderRoom, -kBorderRoom);
}

// The free area a new window is centred on, in global coordinates.
QRect freeArea(const QWidget *w, const QRect &usable) {
  if (QWidget *area = workArea(); area && area->isVisible() && area->window()->isVisible())
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).intersected(usable);
  if (const QWidget *p = w->parentWidget(); p && p->window()->isVisible())
    return p->window()->frameGeometry().intersected(usable);
  return usable;
}

void giveButtonsIcons(QWidget *w) {
  for (QPushButton *b : w->findChildren<QPushButton *>()) {
    // An icon already set is kept. This runs once per window, so buttons added after the first
    // show are not covered.
    if (!b->icon().isNull() || b->text().isEmpty())
      continue;
    const QIcon icon = icons::forButton(b->text());
    if (!icon.isNull())
      b->setIcon(icon);
  }
}

void remember(const QWidget *w) {
  const QString key = storageKey(w);
  if (key.isEmpty())
    return;
  QSettings s;
  s.beginGroup(settingsGroup(key));
  // A maximized window saves its normal geometry, so that restoring it down later gives back the
  // earlier size.
  s.setValue(QStringLiteral("Konum"), w->isMaximized() ? w->normalGeometry() : w->geometry());
  s.setValue(QStringLiteral("Buyutulmus"), w->isMaximized());
  s.endGroup();
}

class Watcher : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *e) override {
    const QEvent::Type type = e->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
      auto *w = static_cast<QWidget *>(watched);
      if (isPlacedWindow(w)) {
        // The mark limits placement to the first show; later shows keep whatever position the user
        // chose. A hide without the mark saves nothing.
        if (type == QEvent::Show && !w->property(kPlaced).toBool()) {
          w->setProperty(kPlaced, true);
          giveButtonsIcons(w);
          place(w);
        } else if (type == QEvent::Hide && w->property(kPlaced).toBool()) {
          remember(w);
        }
      }
    }
    return QObject::eventFilter(watched, e);
  }
};

} // namespace

void install(QApplication &app) {
  static Watcher *watcher = nullptr;
  if (watcher)
    return;
  watcher = new Watcher(&app);
  app.installEventFilter(watcher);
}

void setWorkArea(QWidget *area) {
  workArea() = area;
}

// Windows with the same key share one saved place. The class name comes from the meta-object, so a
// subclass needs Q_OBJECT to get its own key; "ui::OrderDialog" would give "OrderDialog".
QString storageKey(const QWidget *window) {
  const QString name = window->objectName();
  if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
    return name;
  const QString cls = QString::fromLatin1(window->metaObject()->className());
  if (cls.startsWith(QLatin1Char('Q')))
    return {};
  return cls.section(QStringLiteral("::"), -1);
}

QRect usableArea(const QWidget *window) {
  return usableOf(screenOf(window));
}

QRect clampedInto(QRect rect, const QRect &area) {
  // Shrinking comes first; only then can the moves below satisfy all four edges. In an area of
  // 1350 x 688 at (8, 32), whose right edge is 1357, a 400 wide rectangle at x 1200 ends at 1599
  // and is moved to x 958.
  rect.setSize(rect.size().boundedTo(area.size()));
  if (rect.right() > area.right())
    rect.moveRight(area.right());
  if (rect.bottom() > area.bottom())
    rect.moveBottom(area.bottom());
  if (rect.left() < area.left())
    rect.moveLeft(area.left());
  if (rect.top() < area.top())
    rect.moveTop(area.top());
  return rect;
}

void place(QWidget *w) {
  const QString key = storageKey(w);
  if (!key.isEmpty()) {
    QSettings s;
    s.beginGroup(settingsGroup(key));
    const QRect saved = s.value(QStringLiteral("Konum")).toRect();
    const bool maximized = s.value(QStringLiteral("Buyutulmus")).toBool();
    s.endGroup();
    if (saved.isValid()) {
      // Back where it was, on whichever screen now holds that place.
      QScreen *screen = QGuiApplication::screenAt(saved.center());
      // screenAt gives null when the saved centre lies on no screen, for example after a monitor
      // was unplugged; the parent's screen is then tried first.
      const QRect area = usableOf(screen ? screen : screenOf(w));
      w->setGeometry(clampedInto(saved, area));
      if (maximized)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
      return;
    }
  }
  const QRect area = usableArea(w);
  QRect r(QPoint(0, 0), w->size().boundedTo(area.size()));
  const QRect free = freeArea(w, area);
  r.moveCenter(free.center());
  // A window taller than the free area would, if centred, stick out above it, so it starts at the
  // top instead. The clamp then raises it only as far as needed: with free rows 200 to 719 and a
  // height of 600, it moves from top 200 to top 120.
  if (r.height() > free.height())
    r.moveTop(free.top());
  w->setGeometry(clampedInto(r, area));
}

} // namespace ui::windows
