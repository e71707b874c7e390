#pragma once

// The rules of the staff screens as plain functions over a transaction: the
// staff card's lists, what keeps an employee from being deleted, leaves that
// overlap, the applicant made into an employee, the leave report's rows and
// the amount of a need. The screens call them; the tests call them directly.

#include "data/money.h"
#include "data/queries.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace fb {
class Transaction;
}

namespace personel {

// DOSYALAR.REFERANS of the files attached to an employee and to a job
// applicant. Applicants have a kind of their own: an applicant and an
// employee with the same ID never share a file.
inline QString personelDosyasi() {
  return QStringLiteral("per");
}
inline QString basvuruDosyasi() {
  return QStringLiteral("ik");
}

// PERSONEL.DURUMU
constexpr int calisiyor = 0;
constexpr int ayrildi = 1;

// The staff card's list: the employees of branch `sube`, ordered by name.
// Without `ayrilanlar` those who left (DURUMU 1) are left out; an employee
// without a status counts as working. With a search text: the names that
// contain it, letter case not minding under Turkish rules ("ayşe" finds
// "Ayşe Işık"), of the branch or of no branch.
kres::queries::Sql personelListesi(const QString &sube, bool ayrilanlar,
                                   const QString &aranan = {});

// The staff list screen: the branch's employees without a leaving date.
kres::queries::Sql personelTablosu(const QString &sube);

// Why an employee cannot be deleted: the message naming the cash rows or the
// leaves that refer to it, or "" when nothing does.
QString silmeEngeli(fb::Transaction &tr, qint64 personelId);

// The days a leave covers: from its date, as many days as it lasts (half a
// day is one day).
int izinGunSayisi(double gunTuru);
// Another leave of the employee whose days meet the days of a leave from
// `tarih` lasting `gunTuru` days (the leave `haricId` itself left out): its
// date, or a null date when none.
QDate cakisanIzin(fb::Transaction &tr, qint64 personelId, const QDate &tarih, double gunTuru,
                  qint64 haricId);

// "<< Personel Kartına Ekle": a PERSONEL row from the INSANKAYNAKLARI row
// `basvuruId` (name, birth, marital status, phones, address, e-mail), working
// (DURUMU 0) in branch `sube`. Returns the new employee's ID; not committed.
qint64 personelKartinaEkle(fb::Transaction &tr, qint64 basvuruId, const QString &sube);

// The leave report's rows. `aylik`: per month, year and employee the days
// summed (ay, yil, ADISOYADI, izin); else every leave column with the
// employee's ADISOYADI. Only the dates, the employee (0 = any) given; the
// employee's branch is `sube`.
struct IzinRaporuKosulu {
  QDate baslangic, bitis;
  qint64 personelId = 0;
  QString sube;
  bool aylik = false;
};
kres::queries::Sql izinRaporu(const IzinRaporuKosulu &k);

// The needs list: the needs dated within the range (each end only when
// given) with their group's name (GRUPADI), ordered by date, or by group name
// and then date (the printed list, grouped).
kres::queries::Sql ihtiyacListesi(const QDate &baslangic, const QDate &bitis,
                                  bool grubaGore = false);

// The amount of a need: quantity times unit price, rounded to the kuruş
// (an empty quantity or price counts as 0).
Money ihtiyacTutari(const QVariant &miktar, const QVariant &fiyat);

} // namespace personel
