/*
 * Builds shared widgets for the education screens. One function swaps a grid's context menu for
 * the caller's, the other creates the inputs of an instalment plan, adds them to the caller's form
 * row by row and hands back the pointers. Neither keeps state between calls.
 */
#include "education/ekranortak.h"

#include "ui/editors.h"
#include "ui/grid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace egitim {

void satirMenusu(ui::Grid *grid, QMenu *menu) {
  QTableView *view = grid->view();
  // Existing receivers of the signal are dropped first, otherwise the earlier menu would open as
  // well. A second call therefore replaces the menu set by the first.
  view->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is the connection's context object, so the lambda cannot run after the menu is
  // destroyed.
  QObject::connect(view, &QWidget::customContextMenuRequested, menu, [menu, view](const QPoint &p) {
    menu->popup(view->viewport()->mapToGlobal(p));
  });
}

namespace {

QComboBox *secenekKutusu(QWidget *parent, const QStringList &secenekler, const QString &ad) {
  auto *k = new QComboBox(parent);
  k->setEditable(true);
  k->addItems(secenekler);
  // Filling an empty box selects its first entry. Index -1 undoes that, so an untouched input
  // reads as empty text.
  k->setCurrentIndex(-1);
  k->setAccessibleName(ad);
  return k;
}

} // namespace

OdemePlaniGirdileri odemePlaniGirdileri(QWidget *parent, QFormLayout *form) {
  OdemePlaniGirdileri g;
  g.toplam = new ui::MoneyEdit(parent);
  g.toplam->setAccessibleName(QStringLiteral("Toplam Tutar"));
  g.vadeTarihi = new ui::DateEdit(parent);
  g.vadeTarihi->setAccessibleName(QStringLiteral("Vade Tarihi"));
  g.vadeGun = secenekKutusu(parent,
                            {QStringLiteral("Aylık"), QStringLiteral("25"), QStringLiteral("30"),
                             QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("120")},
                            QStringLiteral("Vade Gün Sayısı"));
  QStringList sayilar;
  for (int i = 0; i <= 12; ++i)
    sayilar << QString::number(i);
  g.vadeSayisi = secenekKutusu(parent, sayilar, QStringLiteral("Vade sayısı"));
  g.aciklama = new QLineEdit(parent);
  g.aciklama->setMaxLength(250);
  g.aciklama->setAccessibleName(QStringLiteral("Açıklama"));
  form->addRow(QStringLiteral("Toplam Tutar"), g.toplam);
  form->addRow(QStringLiteral("Vade Tarihi"), g.vadeTarihi);
  form->addRow(QStringLiteral("Vade Gün Sayısı"), g.vadeGun);
  form->addRow(QStringLiteral("Vade sayısı"), g.vadeSayisi);
  form->addRow(QStringLiteral("Açıklama"), g.aciklama);
  return g;
}

} // namespace egitim
