/*
 * Holds the fixed lists, checks and texts of the student card as plain functions without state.
 * The statuses are compared as exact text, so the list offered, the visibility rules and the check
 * before saving depend on the same spelling.
 */
#include "students/ogrencikurallari.h"

namespace kres {

// A changed spelling here has to be followed in the two visibility functions below, which compare
// with these literals.
QStringList egitimDurumlari() {
  return {QStringLiteral("Bekliyor"), QStringLiteral("Devam Ediyor"), QStringLiteral("Tamamladı"),
          QStringLiteral("Dondurdu"), QStringLiteral("İptal")};
}

QStringList kanGruplari() {
  return {QStringLiteral("A RH (+)"), QStringLiteral("A RH (-)"),  QStringLiteral("B RH (+)"),
          QStringLiteral("B RH (-)"), QStringLiteral("AB RH (+)"), QStringLiteral("AB RH (-)"),
          QStringLiteral("0 RH (+)"), QStringLiteral("0 RH (-)")};
}

// Built on the rule for the reason, so wherever the reason is shown the date is shown too;
// "Tamamladı" adds the date alone.
bool ayrilisTarihiGorunur(const QString &durumu) {
  return durumu == QStringLiteral("Tamamladı") || ayrilisNedeniGorunur(durumu);
}

bool ayrilisNedeniGorunur(const QString &durumu) {
  return durumu == QStringLiteral("Dondurdu") || durumu == QStringLiteral("İptal");
}

// Returns at the first failure, so the order decides which message the user sees and where the
// focus goes. Names made of blanks count as empty.
std::optional<KayitHatasi> kaydetKontrolu(const KayitBilgisi &b, const QDate &bugun) {
  const QString uyari = QStringLiteral("Uyarı");
  const QString bilgi = QStringLiteral("Bilgi");
  if (b.adi.trimmed().isEmpty())
    return KayitHatasi{QStringLiteral("Eksik Bilgi Girdiniz!"), uyari, KartAlani::Adi};
  if (b.soyadi.trimmed().isEmpty())
    return KayitHatasi{QStringLiteral("Eksik Bilgi Girdiniz!"), uyari, KartAlani::Soyadi};
  // Uses the rule that shows the field, so a date is demanded just where the user can enter one.
  // An empty status passes here and is caught by the next check.
  if (ayrilisTarihiGorunur(b.durumu) && !b.ayrilisTarihi.isValid())
    return KayitHatasi{QStringLiteral("\"Tarih\" Alanını Boş Bırakamazsınız!"), uyari,
                       KartAlani::Tarih, true};
  if (b.durumu.isEmpty())
    return KayitHatasi{QStringLiteral("\"Durumu\" Alanını Boş Bırakamazsınız!"), uyari,
                       KartAlani::Durumu};
  // A missing birth date is accepted. With today in 2024, the years 1940 to 2024 pass, while 1939
  // fails here and 2025 fails in the next check.
  if (b.dogumTarihi.isValid() && b.dogumTarihi.year() < 1940)
    return KayitHatasi{QStringLiteral("Doğum Tarihini Yanlış Girdiniz!"), bilgi,
                       KartAlani::DogumTarihi};
  if (b.dogumTarihi.isValid() && b.dogumTarihi.year() > bugun.year())
    return KayitHatasi{
        QStringLiteral("Doğum Tarihini Yanlış Girdiniz!\rGirdiğiniz Tarih bugünden büyük."), bilgi,
        KartAlani::DogumTarihi};
  return std::nullopt;
}

QString ayniIsimSorusu(const QString &adi, const QString &soyadi) {
  return adi + QLatin1Char(' ') + soyadi +
         QStringLiteral(
             " İsimli bir Öğrenciyi daha önce Kaydettiniz!\rDevam Etmek İstiyor musunuz?");
}

QString kartBasligi(const QString &adi, const QString &soyadi) {
  return QStringLiteral("Öğrenci Kartı - ") + adi + QLatin1Char(' ') + soyadi;
}

QString ogrenciSayisiMetni(int sayi) {
  return QStringLiteral("Öğrenci Sayısı: ") + QString::number(sayi);
}

// Any other text, an empty one included, gives an empty string, so the list shows no symbol.
QString cinsiyetSimgesi(const QString &cinsiyeti) {
  if (cinsiyeti == QStringLiteral("Erkek"))
    return QStringLiteral("♂");
  if (cinsiyeti == QStringLiteral("Kız"))
    return QStringLiteral("♀");
  return {};
}

} // namespace kres
