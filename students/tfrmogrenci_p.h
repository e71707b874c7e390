#pragma once

// Pieces shared by the files of the student card (tfrmogrenci*.cpp): the
// names of its edit states and small value helpers. Not for use outside
// the card.

#include "data/fb/abstractdataset.h"

#include <QString>
#include <QVariant>

namespace kres::kart {

inline const QString kYeniKayit = QStringLiteral("Yeni Kayıt");
inline const QString kDuzenleme = QStringLiteral("Düzenleme");
inline const QString kDevamEdiyor = QStringLiteral("Devam Ediyor");

inline bool degerVar(const QVariant &v) {
  return v.isValid() && !v.isNull();
}

inline QString adSoyad(const fb::AbstractDataset &ds, int row) {
  return QString(ds.value(row, QStringLiteral("ADI")).toString() + QLatin1Char(' ') +
                 ds.value(row, QStringLiteral("SOYADI")).toString());
}

} // namespace kres::kart
