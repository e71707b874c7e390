#pragma once

#include "data/money.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace kres {

// One recipient of an SMS: a row of the sending screen's recipient list
// (tblHafizaKisi). Every screen that messages people fills a list of these and
// opens "TfrmSmsGonder" with it under the argument kSmsAlicilari:
//
//   kres::SmsAliciListesi liste;
//   kres::SmsAlici a;
//   a.adisoyadi = ...;
//   a.telefonu = telefonkarektertemizle(cepTelefonu);
//   liste << a;
//   ekranAc("TfrmSmsGonder", {{kres::kSmsAlicilari, QVariant::fromValue(liste)}});
//
// A field left empty gives empty text where its placeholder stands. The
// screen shows the busy cursor while a report fills a long list; a report with
// the boxes "Anneye", "Baba'ya", "İletişim Telefonuna" adds, for each listed
// row, one recipient per ticked box whose mobile number is not empty (mother's
// name, father's name, or ADI + " " + SOYADI for the student), so a student
// may appear twice. The number goes through telefonkarektertemizle (the
// student and class reports: clean-up, trim, clean-up again); the note report
// also fills vadetarihi, odemetarihi and tutar (the note's KALAN).
struct SmsAlici {
  QString adisoyadi;          // "#adisoyadi"
  QString telefonu;           // the mobile number, the request's gsm
  std::optional<Money> tutar; // "#tutari": a note's remaining amount
  QString anneadi;            // "#anneadi"
  QString babadi;             // "#babaadi"
  QDate vadetarihi;           // "#vadetarihi": a note's due date
  QDate odemetarihi;          // "#odemetarihi": a note's payment date
  QString veliadi;            // "#veliadi"

  bool operator==(const SmsAlici &) const = default;

  // The same row as a map keyed by the field names above ("adisoyadi",
  // "telefonu", "tutar" as Money, ...); empty fields are left out.
  QVariantMap toMap() const;
  static SmsAlici fromMap(const QVariantMap &map);
};

using SmsAliciListesi = QList<SmsAlici>;

// The name of the screen argument that carries the list.
inline constexpr QLatin1String kSmsAlicilari{"alicilar"};

// Reads the list handed to the sending screen: a SmsAliciListesi, or a list of
// maps as SmsAlici::toMap() writes them. Anything else gives an empty list.
SmsAliciListesi smsAlicilari(const QVariant &value);

} // namespace kres

Q_DECLARE_METATYPE(kres::SmsAlici)
Q_DECLARE_METATYPE(kres::SmsAliciListesi)
