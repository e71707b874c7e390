#pragma once

#include "data/queries.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The selects behind the student picker and the term lists. (The student
// card's own lists are kres::queries::studentList.) Each returns the SQL text
// and the values to bind; nothing typed by the user ever becomes part of the
// text. Every list takes registered students only (KAYITTURU 1).

namespace kres {

// The search criteria of the student picker.
struct OgrenciAramaKriteri {
  QVariant sinif;        // SINIFLAR.ID, null for any
  QVariant ogrenimSekli; // OGRENIMSEKLI.ID, null for any
  QString okulNo;        // equal to
  QString adi, soyadi;   // prefix, Turkish case-insensitive
  QString kayitDurumu;   // EGITIMLER.DURUMU equal to; empty for any
};

// The student picker: students of the branch that have an EGITIMLER row in
// the term matching the criteria, or no EGITIMLER row at all; enrolment is not
// required and no class restriction applies. Without criteria this is its
// "Tüm Öğrencileri Listele".
queries::Sql ogrenciSecSorgusu(const QString &sube, int donem, bool iptalleriGoster,
                               const OgrenciAramaKriteri &kriter = {});

// The wide student list of a term (the student list screen and the students
// of a term): registered students enrolled in the term, the term belonging to
// the branch, with the status, class and education type of their EGITIMLER
// row of that term (the latest, as on the card) and the parents' names,
// mobile phones, occupations and identity numbers. One row per student, in no
// particular order.
queries::Sql donemOgrencileriSorgusu(const QString &sube, int donem);

} // namespace kres
