// The small modal window of a start-up reminder.

#include "app/reminders.h"

#include "data/fb/abstractdataset.h"
#include "data/money.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kres {

namespace {

QString shown(const QVariant &v, ReminderColumn::Format format) {
  if (v.isNull())
    return {};
  switch (format) {
  case ReminderColumn::Date:
    return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
  case ReminderColumn::Money:
    if (auto m = Money::fromVariant(v))
      return m->toDisplay();
    return v.toString();
  case ReminderColumn::Text:
    break;
  }
  return v.toString();
}

} // namespace

void showReminderWindow(ReminderKind, const ReminderLayout &layout, fb::AbstractDataset &rows,
                        QWidget *parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(layout.caption);
  dlg.setAccessibleName(layout.caption);

  auto *heading = new QLabel(layout.heading, &dlg);
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  heading->setFont(f);
  auto *text = new QLabel(layout.text, &dlg);
  text->setWordWrap(true);

  auto *model = new QStandardItemModel(rows.rowCount(), int(layout.columns.size()), &dlg);
  Money total;
  for (int c = 0; c < layout.columns.size(); ++c)
    model->setHorizontalHeaderItem(c, new QStandardItem(layout.columns[c].caption));
  for (int r = 0; r < rows.rowCount(); ++r) {
    for (int c = 0; c < layout.columns.size(); ++c) {
      const ReminderColumn &col = layout.columns[c];
      auto *item = new QStandardItem(shown(rows.value(r, col.field), col.format));
      if (col.format != ReminderColumn::Text)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      model->setItem(r, c, item);
    }
    if (!layout.totalField.isEmpty())
      if (auto m = Money::fromVariant(rows.value(r, layout.totalField)))
        total += *m;
  }
  auto *view = new QTableView(&dlg);
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setStretchLastSection(true);
  view->resizeColumnsToContents();
  view->setAccessibleName(layout.caption);

  auto *lay = new QVBoxLayout(&dlg);
  lay->addWidget(heading);
  lay->addWidget(text);
  lay->addWidget(view, 1);
  if (!layout.totalField.isEmpty()) {
    auto *sum = new QLabel(QStringLiteral("Toplam : ") + total.toDisplay(), &dlg);
    sum->setAlignment(Qt::AlignRight);
    sum->setAccessibleName(QStringLiteral("Toplam"));
    lay->addWidget(sum);
  }
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  auto *close = new QPushButton(QStringLiteral("Kapat"), &dlg);
  QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
  buttons->addWidget(close);
  lay->addLayout(buttons);
  dlg.resize(760, 420);
  dlg.exec(); // Esc closes a dialog
}

} // namespace kres
