#pragma once

#include <QString>

class QWidget;

namespace report {
struct Template;
}
namespace ui {
class Grid;
}

namespace personel {

// A landscape list of the columns a grid shows, under a title, with the
// rows of its dataset (data set "rpListe"): what "Yazdır" prints where no
// template of its own exists.
report::Template listeSablonu(const ui::Grid &grid, const QString &baslik);
// Previews that list (through finans::raporCalistir).
void listeyiYazdir(const ui::Grid &grid, const QString &baslik, QWidget *parent);

} // namespace personel
