#include "education/ekranortak.h"

#include "ui/grid.h"

#include <QComboBox>
#include <QMenu>
#include <QTableView>

namespace egitim {

void satirMenusu(ui::Grid *grid, QMenu *menu) {
  QTableView *view = grid->view();
  view->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, menu, [menu, view](const QPoint &p) {
    menu->popup(view->viewport()->mapToGlobal(p));
  });
}

QComboBox *vadeGunKutusu(QWidget *parent) {
  auto *k = new QComboBox(parent);
  k->setEditable(true);
  k->addItems({QStringLiteral("Aylık"), QStringLiteral("25"), QStringLiteral("30"),
               QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("120")});
  k->setCurrentIndex(-1);
  k->setAccessibleName(QStringLiteral("Vade Gün Sayısı"));
  return k;
}

QComboBox *vadeSayisiKutusu(QWidget *parent) {
  auto *k = new QComboBox(parent);
  k->setEditable(true);
  for (int i = 0; i <= 12; ++i)
    k->addItem(QString::number(i));
  k->setCurrentIndex(-1);
  k->setAccessibleName(QStringLiteral("Vade sayısı"));
  return k;
}

} // namespace egitim
