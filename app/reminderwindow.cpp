// The small modal window of a start-up reminder.

#include "app/reminders.h"

#include "data/fb/abstractdataset.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/windows.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kres {

// Builds the dialog on the stack and blocks in exec() until it is closed. The grid reads straight
// from rows, so the caller must keep that dataset open and on the same query until this returns.
// The kind goes unused because the layout carries all the differences.
void showReminderWindow(ReminderKind, const ReminderLayout &layout, fb::AbstractDataset &rows,
                        QWidget *parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(layout.caption);
  dlg.setAccessibleName(layout.caption);

  auto *heading = new QLabel(layout.heading, &dlg);
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  heading->setFont(f);
  auto *text = new QLabel(layout.text, &dlg);
  text->setWordWrap(true);

  QList<ui::GridColumn> columns;
  // Translates the reminder's columns into grid columns. Text columns keep the grid column's
  // default format.
  for (const ReminderColumn &c : layout.columns) {
    ui::GridColumn g{c.caption, c.field};
    if (c.format == ReminderColumn::Date)
      g.format = ui::ColumnFormat::Date;
    else if (c.format == ReminderColumn::Money)
      g.format = ui::ColumnFormat::Money;
    // Just the column named by totalField is summed; for due notes that is VADEMIKTARI. The footer
    // below depends on the same field, so it is hidden when there is no total.
    if (c.field == layout.totalField)
      g.options.summary = ui::Summary::Sum;
    columns << g;
  }
  auto *grid = new ui::Grid(&dlg);
  grid->setCaption(layout.caption);
  grid->setColumns(columns);
  grid->setDataset(&rows);
  grid->setReadOnly(true);
  grid->setFilterRowVisible(false);
  grid->setFooterVisible(!layout.totalField.isEmpty());

  auto *lay = new QVBoxLayout(&dlg);
  lay->addWidget(heading);
  lay->addWidget(text);
  lay->addWidget(grid, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  if (layout.exportable) {
    auto *excel = new QPushButton(QStringLiteral("Excel'e Aktar"), &dlg);
    // Capturing dlg by reference holds because clicks arrive while exec() is running, when dlg is
    // still alive.
    QObject::connect(excel, &QPushButton::clicked, &dlg,
                     [grid, &dlg] { ui::exportGrid(*grid, QStringLiteral("xls"), &dlg); });
    buttons->addWidget(excel);
  }
  auto *close = new QPushButton(QStringLiteral("Kapat"), &dlg);
  close->setAutoDefault(false);
  QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
  buttons->addWidget(close);
  lay->addLayout(buttons);
  // Wide enough to show every column whole when the screen allows; the
  // window is not remembered, so each list gets the width it needs.
  const QRect area = ui::windows::usableArea(&dlg);
  const QMargins m = lay->contentsMargins();
  // At least 560 wide, but no wider than the usable area. Content of 900 with margins of 11 on
  // both sides asks for 922 and gets 800 on an area of 800; content of 300 gets 560.
  dlg.resize(std::min(std::max(560, grid->contentWidth() + m.left() + m.right()), area.width()),
             std::min(420, area.height()));
  dlg.exec(); // Esc closes it
}

} // namespace kres
