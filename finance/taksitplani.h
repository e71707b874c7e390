#pragma once

#include "data/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The instalment plan of a contract: the remaining amount split into notes
// with due dates, as "Otomatik Tahsit Oluştur" and "Taksit Ekle" make them.
// Plain functions of their arguments; all amounts in whole cents.
namespace finans {

// RoundTo: to the nearest multiple of 10^basamak lira, a tie going to the
// even neighbour. basamak -2 keeps the cents, 0 gives whole lira, 1 tens of
// lira (333,33 -> 330; 125 -> 120; 135 -> 140). basamak must be -2 or more.
Money roundTo(Money tutar, int basamak);
// toplam / adet to the cent, a tie going to the even neighbour. adet > 0.
Money esitPay(Money toplam, int adet);

// "Vade Gün Sayısı": "Aylık" (calendar months counted from the start date) or
// a whole number of days.
struct Vade {
  bool aylik = false;
  int gun = 0;
};
// nullopt when the text is neither "Aylık" nor a whole number of days above 0.
std::optional<Vade> vadeCoz(const QString &metin);
// "Vade sayısı": a whole number (0 included); nullopt for anything else.
std::optional<int> vadeSayisiCoz(const QString &metin);

// The due date of note number `sira` (0 = the first, on the start date).
// Monthly dates are always counted from the start date; a day the month lacks
// becomes its last day (31.01 + 1 month = 28.02 or 29.02).
QDate vadeTarihi(const QDate &baslangic, int sira, const Vade &vade);

// The description every note of a plan carries: the typed text, or the start
// date followed by " Tarihli Sözleşme Senedi.".
QString senetAciklamasi(const QString &aciklama, const QDate &baslangic);

struct Taksit {
  QDate vadeTarihi;
  Money tutar;
  bool operator==(const Taksit &) const = default;
};

struct PlanIstegi {
  Money kalan;     // what the notes must add up to
  int adet = 0;    // number of notes
  QDate baslangic; // due date of the first note
  Vade vade;
  bool kusuratsiz = false; // every note but the last a multiple of 10 lira
};

struct Plan {
  QList<Taksit> taksitler;
  QString hata; // the warning to show when the plan cannot be made
  bool gecerli() const { return hata.isEmpty(); }
};

// The automatic plan: each note K / N to the cent (or, "Küsüratsız", rounded
// to tens of lira), the last one taking the rest so that the notes add up to
// K exactly. Refused (with hata set and no notes) when the count is not above
// 0, when a note would come out zero or negative, or when a due date falls
// outside the calendar.
Plan otomatikPlan(const PlanIstegi &istek);

// The warnings of the plan.
QString eksikBilgiMesaji();       // "Eksik Bilgi Girdiniz!"
QString vadeHatasiMesaji();       // the period is neither "Aylık" nor a day count
QString vadeSayisiHatasiMesaji(); // the count is not a whole number
QString sifirTaksitMesaji();      // a note would be zero or negative
QString tarihHatasiMesaji();      // a due date out of range

} // namespace finans
