#pragma once

#include <QList>
#include <QString>

class QMenu;

namespace kres {

class OgrenciKarti;

// An item of the student card's print menu "Belge ve Formlar": a report
// template run with the card's rows, or a screen opened for the student.
struct BelgeOgesi {
  QString baslik;
  QString sablon;                // template file, or "" for a screen item
  QString ekran;                 // form class of a screen item
  bool kayitliGerekir = false;   // refused while the card holds an unsaved new student
  bool klasoruGeriYukle = false; // the start-up folder first (identity cards)
  QString hak;                   // a right the user must hold ("" = none)
};

// The items in the menu's order.
const QList<BelgeOgesi> &belgeOgeleri();

// Fills the card's print menu.
void belgeMenusunuKur(OgrenciKarti &kart, QMenu *menu);
// What an item does.
void belgeOgesiniCalistir(OgrenciKarti &kart, const BelgeOgesi &oge);
// Reads every page of the card for the current student, so that a template
// finds the family, health and other rows.
void kartSayfalariniOku(OgrenciKarti &kart);

} // namespace kres
