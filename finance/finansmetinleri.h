#pragma once

#include <QString>
#include <QStringList>

// The fixed texts the finance tables store: kinds of notes and cash rows,
// payment ways. They are data, compared and written exactly as they stand.
namespace finans {

// SENETLER.SENETTURU of a contract note.
inline QString sozlesmeSenedi() {
  return QStringLiteral("Sözleşme Senedi");
}
// SENETLER.REFERANS of an activity note.
inline QString etkinlikOgrenci() {
  return QStringLiteral("Etkinlik Öğrenci");
}

// KASA.REFERANSTURU
inline QString kasaTahsilat() {
  return QStringLiteral("Kasa Tahsilat");
}
inline QString kasaOdeme() {
  return QStringLiteral("Kasa Ödeme");
}
inline QString sozlesmePesinati() {
  return QStringLiteral("Sözleşme Peşinatı");
}
inline QString sozlesmeSenetTahsilati() {
  return QStringLiteral("Sözleşme Senet Tahsilatı");
}
inline QString etkinlikSenetTahsilati() {
  return QStringLiteral("Etkinlik Senet Tahsilatı");
}
inline QString personelOdemesi() {
  return QStringLiteral("Personel Ödemesi");
}

// KASA.ISLEMTURU
constexpr int gelir = 1;
constexpr int gider = 2;
inline QString islemTuruAdi(int tur) {
  return tur == gelir   ? QStringLiteral("Gelir")
         : tur == gider ? QStringLiteral("Gider")
                        : QString();
}

// The payment ways offered by the cash entry dialog.
inline QStringList odemeSekilleri() {
  return {QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("Çek"),
          QStringLiteral("Banka"), QStringLiteral("Pos"),         QStringLiteral("Diğer")};
}
// The payment ways offered when a note is collected: the same and "Senet".
inline QStringList tahsilatOdemeSekilleri() {
  return {QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("Çek"),
          QStringLiteral("Banka"), QStringLiteral("Pos"),         QStringLiteral("Senet"),
          QStringLiteral("Diğer")};
}

// Month names by number (1 = "Ocak").
inline QString ayAdi(int ay) {
  static const char *const adlar[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                      "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
  return ay >= 1 && ay <= 12 ? QString::fromUtf8(adlar[ay - 1]) : QString();
}

} // namespace finans
