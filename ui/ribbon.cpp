/*
 * Builds a tabbed command bar in which each command is a QAction kept under a unique name.
 * addButton() and addMenuButton() register the action, let group() find or create its tab and
 * group, and have makeButton() put a button there; commands inside menus have an action but no
 * button. When a registered action is triggered, the ribbon emits triggered() with its name.
 * updateVisibility() carries the visibility of the actions over to buttons, groups and tabs, so it
 * has to run after a button is added or a command is shown or hidden.
 */
#include "ui/ribbon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ui {
namespace {

// Large buttons show captions of more than one word on two lines, broken at
// the space nearest the middle (never before a lone dash), so that a button
// is no wider than its longest word needs.
QString wrapped(const QString &caption) {
  // "Resim Ekle" has 10 characters and is broken at its space; a shorter caption, or one with a
  // line break of its own, stays as it is.
  if (caption.size() < 10 || caption.contains(QLatin1Char('\n')))
    return caption;
  int best = -1;
  // In "Gelir - Gider" the space at 5 is skipped because a lone dash follows, so the one at 7
  // gives "Gelir -" over "Gider". Of two spaces equally far from the middle the earlier wins.
  for (int i = 0; i < caption.size(); ++i)
    if (caption.at(i) == QLatin1Char(' ') && caption.mid(i + 1, 2) != QLatin1String("- ") &&
        (best < 0 || std::abs(i - caption.size() / 2) < std::abs(best - caption.size() / 2)))
      best = i;
  if (best < 0)
    return caption;
  return caption.left(best) + QLatin1Char('\n') + caption.mid(best + 1);
}

// Qt style sheets write "::" in a class name as "--", so ui--Ribbon is the class below. The #
// selectors match the object names set in this code; renaming one there silently drops its style.
const char *kStyle = R"(
ui--Ribbon { background: #f3f5f8; }
QTabBar#ribbonTabs { background: transparent; }
QTabBar#ribbonTabs::tab {
  padding: 5px 16px; margin-right: 2px; border: 1px solid transparent;
  border-bottom: none; color: #27405e; background: transparent;
}
QTabBar#ribbonTabs::tab:selected {
  background: #fdfdfe; border-color: #c5cfdb; border-top-left-radius: 3px;
  border-top-right-radius: 3px;
}
QTabBar#ribbonTabs::tab:hover:!selected { background: #e4eaf2; }
QStackedWidget#ribbonPages {
  background: #fdfdfe; border: 1px solid #c5cfdb; border-left: none; border-right: none;
}
QLabel#ribbonGroupCaption { color: #5b6b7f; }
QFrame#ribbonSeparator { color: #d5dce5; }
QToolButton#ribbonButton {
  border: 1px solid transparent; border-radius: 3px; padding: 2px 2px 11px 2px;
  color: #1d2b3a;
}
QToolButton#ribbonButton:hover { background: #e1ecf8; border-color: #a9c6e8; }
QToolButton#ribbonButton:pressed { background: #c9ddf3; }
QToolButton#ribbonButton:disabled { color: #9aa5b1; }
/* The menu arrow sits in the bottom padding, under the caption; every button
   has that padding so that the captions of a row line up. */
QToolButton#ribbonButton::menu-indicator {
  subcontrol-origin: padding; subcontrol-position: bottom center; bottom: 1px;
}
QScrollArea#ribbonRow { border: none; }
QWidget#ribbonPage { background: #fdfdfe; }
)";

// One tab's row of groups. Buttons keep the width their caption needs; when
// the window is narrower than the row, the row scrolls sideways (by the bar
// under it or the mouse wheel) instead of squeezing the captions.
class RibbonRow : public QScrollArea {
public:
  // The scroll area becomes the owner of the content. A resizable content widget grows with the
  // viewport but does not go below its minimum size, and that is what brings the bar up in a
  // narrow window.
  explicit RibbonRow(QWidget *content) {
    setObjectName(QStringLiteral("ribbonRow"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    horizontalScrollBar()->installEventFilter(this);
  }

  QSize sizeHint() const override {
    QSize s = widget()->sizeHint();
    // isVisibleTo() tells whether the bar would show with the row, so the height is right even
    // before the window is on the screen.
    if (horizontalScrollBar()->isVisibleTo(this))
      s.rheight() += horizontalScrollBar()->sizeHint().height();
    return s;
  }
  // A minimum width of 0 lets the window become narrower than the row; the height is not given up.
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
  // The bar takes height under the row: ask for it when the bar comes or
  // goes. Following the bar itself keeps the height in step with the scroll
  // area's own decision, whatever the row's size hints say.
  bool eventFilter(QObject *o, QEvent *e) override {
    // The base class follows the content's size through this same filter, so it has to see the
    // events too.
    const bool r = QScrollArea::eventFilter(o, e);
    if (o == horizontalScrollBar() && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
      updateGeometry();
    return r;
  }
  void wheelEvent(QWheelEvent *e) override {
    QScrollBar *bar = horizontalScrollBar();
    if (!bar->isVisible())
      return QScrollArea::wheelEvent(e);
    const int steps = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    // A usual wheel notch of 120 moves three single steps (120 / 40). A positive delta goes left,
    // and setValue() keeps the result within the bar's range.
    bar->setValue(bar->value() - steps * bar->singleStep() / 40);
    e->accept();
  }
};

} // namespace

Ribbon::Ribbon(QWidget *parent) : QWidget(parent) {
  // A QWidget subclass needs this attribute to paint the background its style sheet gives it.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QString::fromLatin1(kStyle));
  setAccessibleName(QStringLiteral("Komutlar"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 2, 0, 0);
  layout->setSpacing(0);
  m_tabBar = new QTabBar(this);
  m_tabBar->setObjectName(QStringLiteral("ribbonTabs"));
  m_tabBar->setDrawBase(false);
  m_tabBar->setExpanding(false);
  m_pages = new QStackedWidget(this);
  m_pages->setObjectName(QStringLiteral("ribbonPages"));
  layout->addWidget(m_tabBar);
  layout->addWidget(m_pages);
  connect(m_tabBar, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The reference returned points into a list: use it before another tab or group is added, which
// may move the entries.
Ribbon::Group &Ribbon::group(const QString &tabCaption, const QString &groupCaption) {
  auto tab = std::find_if(m_tabs.begin(), m_tabs.end(),
                          [&](const Tab &t) { return t.caption == tabCaption; });
  if (tab == m_tabs.end()) {
    Tab t;
    t.caption = tabCaption;
    t.page = new QWidget;
    t.page->setObjectName(QStringLiteral("ribbonPage"));
    t.page->setAttribute(Qt::WA_StyledBackground);
    t.page->setAccessibleName(tabCaption);
    auto *pl = new QHBoxLayout(t.page);
    pl->setContentsMargins(4, 3, 4, 2);
    pl->setSpacing(0);
    pl->addStretch(1);
    // Page, tab and m_tabs entry are each added at the end, so one index fits all three.
    m_pages->addWidget(new RibbonRow(t.page));
    m_tabBar->addTab(tabCaption);
    m_tabs.append(t);
    tab = m_tabs.end() - 1;
  }
  auto g = std::find_if(tab->groups.begin(), tab->groups.end(),
                        [&](const Group &x) { return x.caption == groupCaption; });
  if (g != tab->groups.end())
    return *g;

  Group ng;
  ng.caption = groupCaption;
  ng.box = new QWidget(tab->page);
  ng.box->setAccessibleName(groupCaption);
  auto *outer = new QHBoxLayout(ng.box);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(4);
  auto *column = new QVBoxLayout;
  column->setSpacing(1);
  ng.buttons = new QWidget(ng.box);
  auto *bl = new QHBoxLayout(ng.buttons);
  bl->setContentsMargins(2, 0, 2, 0);
  bl->setSpacing(1);
  auto *caption = new QLabel(groupCaption, ng.box);
  caption->setObjectName(QStringLiteral("ribbonGroupCaption"));
  caption->setAlignment(Qt::AlignCenter);
  column->addWidget(ng.buttons, 1);
  column->addWidget(caption);
  outer->addLayout(column);
  auto *line = new QFrame(ng.box);
  line->setObjectName(QStringLiteral("ribbonSeparator"));
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Plain);
  outer->addWidget(line);
  auto *pl = static_cast<QHBoxLayout *>(tab->page->layout());
  // The last layout item is the stretch that keeps the groups to the left. With one group present
  // the count is 2, and the next group goes in at 1, before the stretch.
  pl->insertWidget(pl->count() - 1, ng.box);
  tab->groups.append(ng);
  return tab->groups.last();
}

QAction *Ribbon::registerCommand(const QString &name, const QString &caption, const QIcon &icon) {
  // The name is the key in both m_commands and m_buttons, so a second use would replace the first
  // entry.
  Q_ASSERT_X(!m_commands.contains(name), "Ribbon", "command names must be unique");
  auto *action = new QAction(icon, caption, this);
  action->setObjectName(name);
  m_commands.insert(name, action);
  connect(action, &QAction::triggered, this, [this, name] { Q_EMIT triggered(name); });
  return action;
}

QToolButton *Ribbon::makeButton(Group &g, QAction *action) {
  auto *b = new QToolButton(g.buttons);
  b->setObjectName(QStringLiteral("ribbonButton"));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setIconSize(QSize(32, 32));
  b->setIcon(action->icon());
  b->setText(wrapped(action->text()));
  b->setAccessibleName(action->text());
  b->setToolTip(action->text());
  b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  static_cast<QHBoxLayout *>(g.buttons->layout())->addWidget(b);
  g.actions.append(action);
  // updateVisibility() looks the button up by this name without a null check, so each action in a
  // group needs its entry here.
  m_buttons.insert(action->objectName(), b);
  // Enabled state and icon follow the action by themselves. Visibility is left to
  // updateVisibility(), because groups and tabs depend on it too; the caption is fixed when the
  // button is made.
  connect(action, &QAction::changed, b, [b, action] {
    b->setEnabled(action->isEnabled());
    b->setIcon(action->icon());
  });
  return b;
}

QAction *Ribbon::addButton(const QString &tab, const QString &groupCaption, const QString &name,
                           const QString &caption, const QIcon &icon) {
  QAction *action = registerCommand(name, caption, icon);
  QToolButton *b = makeButton(group(tab, groupCaption), action);
  connect(b, &QToolButton::clicked, action, &QAction::trigger);
  updateVisibility();
  return action;
}

QMenu *Ribbon::addMenuButton(const QString &tab, const QString &groupCaption, const QString &name,
                             const QString &caption, const QIcon &icon) {
  QAction *action = registerCommand(name, caption, icon);
  QToolButton *b = makeButton(group(tab, groupCaption), action);
  auto *menu = new QMenu(caption, b);
  menu->setAccessibleName(caption);
  action->setMenu(menu);
  b->setMenu(menu);
  // A press opens the menu at once and does not trigger the button's own action; the commands in
  // the menu report themselves.
  b->setPopupMode(QToolButton::InstantPopup);
  updateVisibility();
  return menu;
}

QAction *Ribbon::addMenuCommand(QMenu *menu, const QString &name, const QString &caption,
                                const QIcon &icon) {
  // Without a button the command plays no part in updateVisibility(): hiding it changes the menu,
  // not the group.
  QAction *action = registerCommand(name, caption, icon);
  menu->addAction(action);
  return action;
}

QMenu *Ribbon::addSubMenu(QMenu *menu, const QString &name, const QString &caption,
                          const QIcon &icon) {
  QMenu *sub = menu->addMenu(icon, caption);
  sub->setAccessibleName(caption);
  // The submenu's own action serves as the command, so hiding or disabling it by name acts on the
  // whole submenu. Opening it does not emit the ribbon's triggered().
  QAction *action = sub->menuAction();
  action->setObjectName(name);
  Q_ASSERT_X(!m_commands.contains(name), "Ribbon", "command names must be unique");
  m_commands.insert(name, action);
  return sub;
}

void Ribbon::setCommandVisible(const QString &name, bool visible) {
  // An unknown name is ignored. Hiding the last visible button of a group also takes away the
  // group, and perhaps the tab.
  if (QAction *a = m_commands.value(name)) {
    a->setVisible(visible);
    updateVisibility();
  }
}

bool Ribbon::isCommandVisible(const QString &name) const {
  const QAction *a = m_commands.value(name);
  return a && a->isVisible();
}

void Ribbon::setCommandEnabled(const QString &name, bool enabled) {
  if (QAction *a = m_commands.value(name))
    a->setEnabled(enabled);
}

QStringList Ribbon::tabs() const {
  QStringList out;
  for (const Tab &t : m_tabs)
    out << t.caption;
  return out;
}

bool Ribbon::isTabVisible(const QString &tab) const {
  const int i = int(tabs().indexOf(tab));
  return i >= 0 && m_tabBar->isTabVisible(i);
}

bool Ribbon::isGroupVisible(const QString &tab, const QString &groupCaption) const {
  // isHidden() reads the group's own flag, so a group on a tab that is not in front still counts
  // as visible.
  for (const Tab &t : m_tabs)
    if (t.caption == tab)
      for (const Group &g : t.groups)
        if (g.caption == groupCaption)
          return !g.box->isHidden();
  return false;
}

void Ribbon::setCurrentTab(const QString &tab) {
  const int i = int(tabs().indexOf(tab));
  if (i >= 0)
    m_tabBar->setCurrentIndex(i);
}

QString Ribbon::currentTab() const {
  return m_tabBar->tabText(m_tabBar->currentIndex());
}

void Ribbon::updateVisibility() {
  // Works from the buttons upwards: one visible action is enough to keep its group, and one such
  // group keeps the tab. With one group all hidden and another with a single visible action, the
  // tab stays and shows one group.
  for (int ti = 0; ti < m_tabs.size(); ++ti) {
    bool anyGroup = false;
    for (Group &g : m_tabs[ti].groups) {
      bool any = false;
      for (QAction *a : g.actions) {
        m_buttons.value(a->objectName())->setVisible(a->isVisible());
        any = any || a->isVisible();
      }
      g.box->setVisible(any);
      anyGroup = anyGroup || any;
    }
    m_tabBar->setTabVisible(ti, anyGroup);
  }
}

} // namespace ui
