#pragma once

// The command area of the main window as data: every tab, group, large button
// and drop-down menu in the order they appear, which right shows each one, and
// what using it does. The ribbon is built from this table and the rights are
// applied by visibleCommands(), which needs no widgets.

#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace kres {

enum class CommandAction {
  OpenScreen,         // target = form class, shown as `mode` says
  DesignTemplate,     // target = template file name, opened in the designer
  PreviewGroupReport, // target = template file name; the pre-registration group reports
  BirthdayReminder,   // the 7-day birthday list of the active branch
  CloseProgram,       // closes the main window (confirmation and backup follow)
  OpenLink,           // target = installation setting naming the address
  Nothing,            // the command exists but does nothing
};

enum class OpenMode {
  Modal,          // new instance, shown modally, destroyed when closed
  Modeless,       // new instance each time, next to the main window
  SingleInstance, // one modeless instance for the whole run
};

struct RibbonGroup {
  QString key;     // stable name
  QString tab;     // tab caption
  QString caption; // group caption; empty for the untitled group
};

struct Command {
  QString id; // unique: group key, ':' and the caption path joined by " › "
  QString caption;
  QString group;  // group key
  QString parent; // id of the menu that holds it; empty for a group entry
  bool isMenu = false;
  QString right; // KULLANICILAR column that must be 1 for it to show; empty = always
  CommandAction action = CommandAction::OpenScreen;
  QString target;
  OpenMode mode = OpenMode::Modal;
  QVariantMap extra; // arguments added for this command (e.g. "turu")
};

// Tabs in order.
QStringList commandTabs();
// Groups in order (tab by tab).
const QList<RibbonGroup> &ribbonGroups();
// Every command, parents before their items, in display order.
const QList<Command> &commandTable();
// The command with this id, or null.
const Command *findCommand(const QString &id);

// The icon of a command: the theme icon named by the icon table beside the
// command table (by the screen, template or address it opens, else by its
// caption), or a lettered tile in its group's colour when the theme lacks it.
QString commandIconName(const Command &c);
QIcon commandIcon(const Command &c);

// Ids of the commands a user sees: a command shows when it needs no right or
// its right is granted, and the menu that holds it shows.
QSet<QString> visibleCommands(const std::function<bool(const QString &right)> &granted);

} // namespace kres
