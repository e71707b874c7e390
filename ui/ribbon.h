#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace ui {

// The command area of the main window: tabs holding groups of large buttons
// (icon above caption) and drop-down buttons with menus and sub-menus. Every
// command has a name by which it is found, hidden (for example when the user
// lacks the right) or disabled; a group with no visible command disappears, and
// so does a tab with no visible group.
class Ribbon : public QWidget {
  Q_OBJECT
public:
  explicit Ribbon(QWidget *parent = nullptr);

  // Tabs and groups are made on first use, in the order they are named.
  QAction *addButton(const QString &tab, const QString &group, const QString &name,
                     const QString &caption, const QIcon &icon = {});
  // A large button that opens a menu; fill it with addMenuCommand / addSubMenu.
  QMenu *addMenuButton(const QString &tab, const QString &group, const QString &name,
                       const QString &caption, const QIcon &icon = {});
  QAction *addMenuCommand(QMenu *menu, const QString &name, const QString &caption,
                          const QIcon &icon = {});
  QMenu *addSubMenu(QMenu *menu, const QString &name, const QString &caption,
                    const QIcon &icon = {});

  QAction *command(const QString &name) const { return m_commands.value(name); }
  QStringList commandNames() const { return m_commands.keys(); }
  void setCommandVisible(const QString &name, bool visible);
  bool isCommandVisible(const QString &name) const;
  void setCommandEnabled(const QString &name, bool enabled);

  QStringList tabs() const;
  bool isTabVisible(const QString &tab) const;
  bool isGroupVisible(const QString &tab, const QString &group) const;
  void setCurrentTab(const QString &tab);
  QString currentTab() const;
  QToolButton *button(const QString &name) const { return m_buttons.value(name); }

Q_SIGNALS:
  void triggered(const QString &name);

private:
  struct Group {
    QString caption;
    QWidget *box = nullptr;
    QWidget *buttons = nullptr;
    QList<QAction *> actions;
  };
  struct Tab {
    QString caption;
    QWidget *page = nullptr;
    QList<Group> groups;
  };

  Group &group(const QString &tab, const QString &group);
  QToolButton *makeButton(Group &g, QAction *action);
  QAction *registerCommand(const QString &name, const QString &caption, const QIcon &icon);
  void updateVisibility();

  QTabBar *m_tabBar;
  QStackedWidget *m_pages;
  QList<Tab> m_tabs;
  QHash<QString, QAction *> m_commands;
  QHash<QString, QToolButton *> m_buttons;
};

} // namespace ui
