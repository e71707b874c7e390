#pragma once

#include "ui/grid.h"

namespace kres {

// The short student list of the card and the picker: the gender symbol,
// "Adı", "Soyadı", and the count "Öğrenci Sayısı: n" under "Adı".
QList<ui::GridColumn> ogrenciListesiSutunlari();

// The wide student list (the student list screen, the students of a term) in
// the order of kres::donemOgrencileriSorgusu; the parents' identity numbers
// only when asked for. The parents' names, phones and occupations, the
// service, "Özel Alan", "Referansı", "Kan Grubu" and "Tanıdık mı?" start
// hidden.
QList<ui::GridColumn> genisOgrenciSutunlari(bool anneBabaTc);

} // namespace kres
