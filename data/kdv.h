#pragma once

#include "data/money.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// The VAT of an invoice line, in whole kuruş. One routine for the invoice
// screen, the demo invoices and anything else that writes FATURADETAY rows.
//
// A line's amount is quantity × price − discount, rounded to kuruş.
//  - VAT included ("Dahil", KDVDURUMU 0): the amount holds the VAT; the base
//    is amount / (1 + rate), rounded to kuruş, and the VAT is amount − base,
//    so that the line's total is the amount typed.
//  - VAT excluded ("Hariç", any other KDVDURUMU): the amount is the net
//    amount, i.e. the base; the VAT is base × rate, rounded to kuruş, and the
//    line's total is base + VAT.
// Rounding is to the nearest kuruş, halves away from zero. The header's
// totals are the sums of the rounded lines, so printed lines always add up to
// the printed totals.
namespace kdv {

// KDVDURUMU of FATURA and KDVTIPI of FATURADETAY.
constexpr int dahil = 0;
constexpr int haric = 1;
inline bool kdvDahil(int kdvDurumu) {
  return kdvDurumu == dahil;
}

// A quantity with up to three decimals, held in thousandths (1,5 = 1500).
using Miktar = std::int64_t;
constexpr Miktar birMiktar = 1000;
// "2", "1,5", "0,250", "1.5": nullopt for anything else (letters, more than
// three decimals, a sign).
std::optional<Miktar> miktarOku(const QString &metin);
// As the database stores MIKTAR (DOUBLE PRECISION), and back (to the nearest
// thousandth).
double miktarDouble(Miktar m);
Miktar miktarFromDouble(double d);
// "1", "1,5", "0,25": as a person writes it.
QString miktarMetni(Miktar m);

struct Satir {
  Money tutar;  // KDVSIZTUTAR: quantity × price − discount
  Money matrah; // KDVMATRAHI: the VAT base
  Money kdv;    // KDVTOPLAMI
  Money toplam; // KDVLITOPLAM: base + VAT
};

// The line for a quantity, a unit price, a discount and a whole-percent rate
// (0..100). The caller checks its inputs first (satirKontrol below).
Satir hesapla(Miktar miktar, Money fiyat, Money indirim, int oran, int kdvDurumu);

// Quantity × price rounded to kuruş.
Money brut(Miktar miktar, Money fiyat);

// What was typed into the line-entry panel, checked in the screen's order:
// the Turkish message of the first fault, or nullopt when the line can be
// added. On success the parsed values are filled in.
struct Girdi {
  QString aciklama;
  QString miktar;  // "Miktarı"
  QString fiyat;   // "Fiyatı"
  QString oran;    // "Kdv Oranı"
  QString indirim; // "İndirim Tutarı"
};
struct Deger {
  Miktar miktar = 0;
  Money fiyat;
  int oran = 0;
  Money indirim;
};
struct Hata {
  QString mesaj;
  QString alan; // which entry is at fault: "aciklama", "miktar", "fiyat", "oran", "indirim"
};
std::optional<Hata> satirKontrol(const Girdi &g, Deger *deger);

} // namespace kdv
