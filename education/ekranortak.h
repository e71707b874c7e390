#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QMenu;
class QWidget;

namespace ui {
class Grid;
}

// Small pieces the education screens share.
namespace egitim {

// The grid's row menu becomes `menu` (the grid's own menu is replaced).
void satirMenusu(ui::Grid *grid, QMenu *menu);

// "Vade Gün Sayısı" ("Aylık", 25 ... 120 days) and "Vade sayısı" (0 ... 12):
// editable drop-downs, empty at first.
QComboBox *vadeGunKutusu(QWidget *parent);
QComboBox *vadeSayisiKutusu(QWidget *parent);

} // namespace egitim
