#pragma once

#include "data/money.h"

#include <QDate>
#include <QString>

namespace fb {
class AbstractDataset;
}

// The shared routines of the main data module. Each is a pure function of its
// arguments: none keeps state, none throws, and every one accepts any text.

// The Turkish identity number check: eleven ASCII digits whose tenth and
// eleventh digits are the check digits of the first nine. A leading zero is
// accepted (so is "00000000000").
bool TckimlikDogrumu(const QString &tcKimlikNo);

// The e-mail address check: a local part of atoms or quoted texts joined by
// dots, an "@", then at least two labels of letters, digits and inner hyphens,
// each label starting with a letter.
bool emailgecerlimi(const QString &adres);

// Prepares a phone number for the SMS gateway. Texts of 10 characters or fewer
// come back unchanged; longer ones lose a leading "0" and every character that
// is not a digit, each replaced by a blank, so the length never changes.
QString telefonkarektertemizle(const QString &telefon);

// An amount in Turkish words, upper case and written together, as printed on
// contracts, notes, receipts and invoices:
//   kind 0: "BİNİKİYÜZELLİ TL , ELLİ KR " (or "BİNİKİYÜZELLİ TL " without kuruş)
//   kind 1: the lira part alone, "BİNİKİYÜZELLİ TL "
//   kind 2: the kuruş part alone, "ELLİ KR "
// Any other kind gives an empty text. A negative amount is written as "EKSİ"
// followed by the words of its absolute value.
QString Yaziyla(int tur, Money tutar);
// The same for an amount held as a decimal number (report variables): the
// kuruş are the first two digits after the point, cut and never rounded
// (1250.567 gives ELLİALTI KR), out of the shortest text of the number with up
// to 15 significant digits. Amounts that are not finite or reach 10^18 give an
// empty text.
QString Yaziyla(int tur, double tutar);

// The age breakdown of a child: whole years, months and days between two
// dates, counting a month as 30 days for the remainder, and the total in
// 360-day years and 30-day months. When the reference date lies before the
// other date every value is negative. A null date gives all zeros.
struct Yas {
  int yil = 0;
  int ay = 0;
  int gun = 0;
  int toplamGun = 0;
  bool operator==(const Yas &) const = default;
};
Yas YasHesapla(const QDate &referans, const QDate &tarih);
// The age label of the student card and the pre-registration screen:
// " 5 Yaş  1 Ay 20 Gün".
QString yasEtiketi(const Yas &yas);

// New-row defaults of the shared datasets, run from their new-row hooks with
// the session's values.
// tblKasa: SUBENO = branch, KAYDIALAN = user name, DONEMID = term.
void tblKasaNewRecord(fb::AbstractDataset &tblKasa, const QString &kullaniciAdi,
                      const QString &subeNo, int donemId);
// tblSiniflar: DONEMID = term.
void tblSiniflarNewRecord(fb::AbstractDataset &tblSiniflar, int donemId);
