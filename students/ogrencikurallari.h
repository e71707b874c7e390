#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the student card that need no window: the checks of "Kaydet",
// which status shows which leaving fields, and the texts the card builds.

namespace kres {

// The statuses of a student in a term, in the order the card offers them.
QStringList egitimDurumlari(); // "Bekliyor", "Devam Ediyor", "Tamamladı", "Dondurdu", "İptal"
// The blood groups of the "Kan Grubu" boxes.
QStringList kanGruplari();

// The field a failed check puts the focus on.
enum class KartAlani { Adi, Soyadi, Tarih, Durumu, DogumTarihi };

struct KayitHatasi {
  QString mesaj;
  QString baslik; // "Uyarı" or "Bilgi"
  KartAlani odak;
  bool anaSayfa = false; // the main page is shown first
};

// The values "Kaydet" checks.
struct KayitBilgisi {
  QString adi, soyadi;
  QString durumu;      // EGITIMLER.DURUMU shown
  QDate ayrilisTarihi; // "Tarih"
  QDate dogumTarihi;
};

// The six checks of "Kaydet" in their order; the first that fails, or none.
// Only the year of the birth date is compared with the year of today.
std::optional<KayitHatasi> kaydetKontrolu(const KayitBilgisi &b, const QDate &bugun);

// "Tarih" is shown for "Tamamladı", "Dondurdu" and "İptal"; "Sebebi" for
// "Dondurdu" and "İptal" only.
bool ayrilisTarihiGorunur(const QString &durumu);
bool ayrilisNedeniGorunur(const QString &durumu);

// The question asked when the surname is left on a new student whose name is
// already stored.
QString ayniIsimSorusu(const QString &adi, const QString &soyadi);

// "Öğrenci Kartı - " + first name + " " + surname.
QString kartBasligi(const QString &adi, const QString &soyadi);

// The footer of the student lists: "Öğrenci Sayısı: " + count.
QString ogrenciSayisiMetni(int sayi);

// The gender symbol of the lists.
QString cinsiyetSimgesi(const QString &cinsiyeti);

} // namespace kres
