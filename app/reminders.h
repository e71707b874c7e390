#pragma once

// The reminders shown right after a login (and the birthday list on demand):
// notes due within three days or overdue, birthdays within seven days, and
// staff contracts ending within three days. Each fills the scratch dataset
// tmpTbl with its query and shows it read-only when it found something.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TdModulKres;

namespace fb {
class AbstractDataset;
}

namespace kres {

enum class ReminderKind { DueNotes, Birthdays, StaffContracts };

struct ReminderColumn {
  QString caption;
  QString field;
  enum Format { Text, Date, Money } format = Text;
};

// How a reminder's window looks.
struct ReminderLayout {
  QString caption;
  QString heading;
  QString text;
  QList<ReminderColumn> columns;
  QString totalField;      // summed under the list; empty for none
  bool exportable = false; // "Excel'e Aktar"
};
ReminderLayout reminderLayout(ReminderKind kind);

// Shows a reminder's rows. The default opens the modal reminder window; tests
// put a recorder here.
using ReminderPresenter = std::function<void(ReminderKind, const ReminderLayout &,
                                             fb::AbstractDataset &rows, QWidget *parent)>;
void setReminderPresenter(ReminderPresenter presenter); // empty = the window
void showReminderWindow(ReminderKind kind, const ReminderLayout &layout, fb::AbstractDataset &rows,
                        QWidget *parent);

// Each runs its query for the active branch and term and shows the list when
// it has rows; true when something was shown. `today` is the day the windows
// are counted from.
// Due notes: skipped when PARAMETRELER.HATIRLATMAGOSTERME is 1.
bool HatirlatmaGoster(TdModulKres &dm, QWidget *parent, const QDate &today);
// Birthdays of the active branch; the caller decides whether it runs at login.
bool DogumGunuHatirlat(TdModulKres &dm, QWidget *parent, const QDate &today);
// Staff of every branch whose contract ends on or before today + 3 days.
bool MukaveleHatirlat(TdModulKres &dm, QWidget *parent, const QDate &today);

} // namespace kres
