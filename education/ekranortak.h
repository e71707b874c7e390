#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QMenu;
class QWidget;

namespace ui {
class DateEdit;
class Grid;
class MoneyEdit;
} // namespace ui

// Small pieces the education screens share.
namespace egitim {

// The grid's row menu becomes `menu` (the grid's own menu is replaced).
void satirMenusu(ui::Grid *grid, QMenu *menu);

// The inputs of an activity's instalment plan, added as rows of `form` (laid
// out on `parent`): "Toplam Tutar", "Vade Tarihi", "Vade Gün Sayısı"
// ("Aylık", 25 ... 120 days) and "Vade sayısı" (0 ... 12) as editable
// drop-downs empty at first, and "Açıklama".
struct OdemePlaniGirdileri {
  ui::MoneyEdit *toplam = nullptr;
  ui::DateEdit *vadeTarihi = nullptr;
  QComboBox *vadeGun = nullptr;
  QComboBox *vadeSayisi = nullptr;
  QLineEdit *aciklama = nullptr;
};
OdemePlaniGirdileri odemePlaniGirdileri(QWidget *parent, QFormLayout *form);

} // namespace egitim
