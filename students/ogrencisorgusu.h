#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The selects behind the student lists of this subsystem. Each returns the
// SQL text and the values to bind; nothing typed by the user ever becomes
// part of the text.
//
// Every list takes registered students only (KAYITTURU 1). The card's lists
// and the term lists also require the enrolment (DONEMOGRENCI) in the term,
// and join the student's EGITIMLER row of that term when there is one (the
// first by ID should a term hold two). A student without such a row passes
// every status condition that accepts an empty status.

namespace kres {

struct SqlSorgu {
  QString sql;
  QVariantMap params;
};

// Values that every list of the student card filters on.
struct OgrenciListeSecimi {
  QString sube;                 // active branch number
  int donem = 0;                // active term id
  int sinifKisiti = -1;         // class restriction of the user; -1 for none
  bool sadeceAktif = false;     // "Sadece Aktif Öğrencilerde Göster"
  bool iptalleriGoster = false; // "İptalleride Göster"
};

// The criteria of the search tab "Ara" (also used by the student picker).
struct OgrenciAramaKriteri {
  QVariant sinif;        // SINIFLAR.ID, null for any
  QVariant ogrenimSekli; // OGRENIMSEKLI.ID, null for any
  QString okulNo;        // equal to
  QString adi, soyadi;   // prefix, Turkish case-insensitive
  QString kayitDurumu;   // EGITIMLER.DURUMU equal to; empty for any
};

// The criteria of the search tab "Diğer Arama Seçenekleri".
struct OgrenciDigerKriteri {
  QDate kayitBaslangic, kayitBitis; // KRESBASLANGICTARIHI range, each optional
  QString tcKimlikNo, cinsiyet, kanGrubu;
  // The first tab's "Kayıt Durumu": it does not filter here, but a chosen
  // status lifts the "İptal" exclusion, as on the first tab.
  QString kayitDurumu;
};

// "Tüm Öğrencileri Listele" of the card: the students enrolled in the active
// term of the active branch, ordered by first name then surname (Turkish).
SqlSorgu ogrenciListesiSorgusu(const OgrenciListeSecimi &secim);

// "Ara" of the card: the same selection with the student's own branch, the
// first tab's criteria; the class restriction overrides the class box.
SqlSorgu ogrenciAramaSorgusu(const OgrenciListeSecimi &secim, const OgrenciAramaKriteri &kriter);

// "Ara" of the second tab; ordered by first name then surname in the plain
// (code page) order.
SqlSorgu ogrenciDigerAramaSorgusu(const OgrenciListeSecimi &secim,
                                  const OgrenciDigerKriteri &kriter);

// The student picker: students of the branch that have an EGITIMLER row in
// the term matching the criteria, or no EGITIMLER row at all; enrolment is not
// required and no class restriction applies. Without criteria this is its
// "Tüm Öğrencileri Listele".
SqlSorgu ogrenciSecSorgusu(const QString &sube, int donem, bool iptalleriGoster,
                           const OgrenciAramaKriteri &kriter = {});

// The wide student list of a term (the student list screen and the students
// of a term): the student's columns with the status, class and education
// type of that term and the parents' names, mobile phones, occupations and
// identity numbers. One row per student, in no particular order.
SqlSorgu donemOgrencileriSorgusu(const QString &sube, int donem);

// Upper case under Turkish rules: i -> İ and ı -> I, the rest as usual.
QString turkceBuyukHarf(const QString &text);

} // namespace kres
