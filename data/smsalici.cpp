/*
 * Converts SMS recipients to variant maps and back, and unpacks the list that reaches the sending
 * screen inside a QVariant. toMap() leaves empty fields out, and fromMap() reads a missing text or
 * date as an empty one. smsAlicilari() uses fromMap() for entries that come as maps.
 */
#include "data/smsalici.h"

namespace kres {

namespace {

void metinEkle(QVariantMap &m, const char *alan, const QString &deger) {
  if (!deger.isEmpty())
    m.insert(QString::fromLatin1(alan), deger);
}

void tarihEkle(QVariantMap &m, const char *alan, const QDate &deger) {
  if (deger.isValid())
    m.insert(QString::fromLatin1(alan), deger);
}

// Field names are matched without regard to letter case, as in the datasets.
QVariant alan(const QVariantMap &m, const char *ad) {
  const QString anahtar = QString::fromLatin1(ad);
  // If two keys differ only in case, the first in map order wins: "TUTAR" sorts before "tutar".
  for (auto it = m.cbegin(); it != m.cend(); ++it)
    if (it.key().compare(anahtar, Qt::CaseInsensitive) == 0)
      return it.value();
  return {};
}

QString metin(const QVariantMap &m, const char *ad) {
  const QVariant v = alan(m, ad);
  return v.isNull() ? QString() : v.toString();
}

QDate tarih(const QVariantMap &m, const char *ad) {
  const QVariant v = alan(m, ad);
  if (v.metaType().id() == QMetaType::QDateTime)
    return v.toDateTime().date();
  return v.toDate();
}

} // namespace

QVariantMap SmsAlici::toMap() const {
  QVariantMap m;
  metinEkle(m, "adisoyadi", adisoyadi);
  metinEkle(m, "telefonu", telefonu);
  // Tests whether an amount is set, not its value, so an amount of zero is written too.
  if (tutar)
    m.insert(QStringLiteral("tutar"), QVariant::fromValue(*tutar));
  metinEkle(m, "anneadi", anneadi);
  metinEkle(m, "babadi", babadi);
  tarihEkle(m, "vadetarihi", vadetarihi);
  tarihEkle(m, "odemetarihi", odemetarihi);
  metinEkle(m, "veliadi", veliadi);
  return m;
}

SmsAlici SmsAlici::fromMap(const QVariantMap &m) {
  SmsAlici a;
  a.adisoyadi = metin(m, "adisoyadi");
  a.telefonu = metin(m, "telefonu");
  a.tutar = Money::fromVariant(alan(m, "tutar"));
  a.anneadi = metin(m, "anneadi");
  a.babadi = metin(m, "babadi");
  a.vadetarihi = tarih(m, "vadetarihi");
  a.odemetarihi = tarih(m, "odemetarihi");
  a.veliadi = metin(m, "veliadi");
  return a;
}

SmsAliciListesi smsAlicilari(const QVariant &value) {
  if (value.metaType() == QMetaType::fromType<SmsAliciListesi>())
    return value.value<SmsAliciListesi>();
  SmsAliciListesi liste;
  // The type must match exactly: a QStringList gives an empty list although Qt could convert it.
  if (value.metaType().id() != QMetaType::QVariantList)
    return liste;
  // Maps and SmsAlici values may be mixed. Other entries are skipped, so the result can be shorter
  // than the input, in the same order.
  for (const QVariant &satir : value.toList()) {
    if (satir.metaType().id() == QMetaType::QVariantMap)
      liste << SmsAlici::fromMap(satir.toMap());
    else if (satir.metaType() == QMetaType::fromType<SmsAlici>())
      liste << satir.value<SmsAlici>();
  }
  return liste;
}

} // namespace kres
