#pragma once

// The selections of the student and class reports and of the statistics
// screen, written once as plain functions: each returns its SQL text with
// named parameters (every value a user chose or typed travels as a
// parameter) or walks rows the database returned. The screens only gather
// their controls into these filters.

#include "data/queries.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace fb {
class Transaction;
}

namespace raporlar {

using kres::queries::Sql;

inline const QString kIptal = QStringLiteral("İptal");
inline const QString kDevamEdiyor = QStringLiteral("Devam Ediyor");

// "Kayıt Durumu" of every report: empty first.
QStringList kayitDurumlari();
// Month names, 1 "Ocak" … 12 "Aralık".
QString ayAdi(int ay);

// "Sırala"
enum class Siralama { Yok, Adi, Soyadi, OkulNo };
Siralama siralamaOf(const QString &metin); // "Adına Göre", …

// The filters the student list and the class report share.
struct OgrenciFiltresi {
  QString sube;                    // B: the chosen branch, else the active one
  int donem = 0;                   // T: the chosen term, else the active one
  int sinifKisiti = -1;            // the user's class restriction; it wins over sinif
  std::optional<int> sinif;        // "Sınıf"
  std::optional<int> ogrenimSekli; // "Öğrenim Şekli"
  QString kayitDurumu;             // "Kayıt Durumu"; empty: everything but "İptal"
  QString ozelAlan;                // OZELALAN3 equal
  bool sutKullaniyor = false;      // OZELALAN2 = 1 (student list only)
  Siralama siralama = Siralama::Yok;
  bool sinifBagimsiz = false; // "Sınıf Bağımsız Sırala"
};

// The student list (rpOgrencirapor): one row per registered student of the
// branch enrolled in the term (latest enrolment row), with its latest
// education row of the term when there is one. Columns: every OGRENCI
// column, the education row's columns (those OGRENCI also has take the
// suffix "1": ID1, SINIFI1, OKULNO1 …), SINIFADIX, ANNECEP, ANNEADI, BABACEP,
// BABAADI, BABAMESLEK, ANNEMESLEK. Ordering by school number puts numbers
// first, as integers, then the other numbers by text.
Sql ogrenciListesi(const OgrenciFiltresi &f);

// The class report's modes.
enum class SinifModu { SinifListesi, SinifOgrenciListesi, Cinsiyet };
// rpSinifOgrenciSayisi. The counting modes are ordered by their grouped
// columns only (class, type, gender); the student mode as the student list,
// with the school number compared as text. A chosen status is honoured,
// "İptal" included; no status leaves "İptal" out.
Sql sinifRaporu(const OgrenciFiltresi &f, SinifModu mod);

// The birthday report.
enum class DogumGunuKisi { Ogrenci, AnneBaba, Tumu };
struct DogumGunuFiltresi {
  QString sube;
  int donem = 0;
  int ay = 0; // 1..12
  QString kayitDurumu;
  DogumGunuKisi kisi = DogumGunuKisi::Ogrenci;
};
// rpDogumgunu: the student, its latest education row of the term (so no child
// is listed twice), SINIFADIX, and the parents as ANNEADI, ANNECEP,
// ANNEDOGUMTARIHI, BABAADI, BABACEP, BABADOGUMTARIHI. With "Tümü" a parent's
// columns are filled only when that parent was born in the month.
Sql dogumGunu(const DogumGunuFiltresi &f);
// The template of the person and event radios (event: 0 birthdays,
// 1 anniversaries, 2 both).
QString dogumGunuSablonu(DogumGunuKisi kisi, int olay);

// The route report.
struct GuzergahFiltresi {
  QString sube;
  int donem = 0;
  std::optional<int> sinif;
  std::optional<int> ogrenimSekli;
  QString guzergah; // contained in SERVISGUZERGAHI
  bool adaGore = false;
};
// rpGuzergah: bus users (SERVISLI 1) with their latest education row of the
// term in "Bekliyor", "Devam Ediyor" or none; ANNECEP, ANNEADI, BABACEP,
// BABAADI, ISADRESI (the father's work address).
Sql guzergah(const GuzergahFiltresi &f);

// The present-state report: new registrations (KRESBASLANGICTARIHI in the
// range) or leavers (the education row's AYRILISTARIHI in the range); an
// invalid date leaves its side open. Latest education row of the term.
struct MevcutFiltresi {
  QString sube;
  int donem = 0;
  QDate ilk, son;
  bool ayrilanlar = false;
};
Sql mevcut(const MevcutFiltresi &f);

// The general report: every registered student of the term (all statuses)
// with DURUMU and OGRENIM (status and education type name of the latest
// education row of the term) and the parents' ANNECEP, ANNEADI, ANNEMESLEK,
// ANNEMEZUNIYET, BABACEP, BABAADI, BABAMESLEK, BABAMEZUNIYET.
Sql genel(const QString &sube, int donem);

// ---- monthly student counts

struct LogSatiri {
  int ogrenciId = 0;
  QDate tarih;
  QString durumu;
  QString donem; // DONEMADI of the row's term
  QString sube;
};
struct AySatiri {
  int ay = 0, yil = 0;
  QString ayYaziyla;
  int ogrenciId = 0;
  QString donem, sube;
  bool operator==(const AySatiri &) const = default;
};
// The log rows of every term and branch, ordered by student, date and ID.
Sql egitimLogu();
QList<LogSatiri> egitimLoguOku(fb::Transaction &tr);
// Walks the log: a row is paired with the next row of the same student when
// that row is not "Devam Ediyor" (its date ends the period), otherwise the
// period runs to today; each month from the start's up to, not including, the
// end's gives a row. A start after the end gives nothing.
QList<AySatiri> aylikSayilar(const QList<LogSatiri> &log, const QDate &bugun);
// The same walk, handing each month of a log row to `ay` (the first day of
// the month) instead of keeping a row for it.
void aylariYuru(const QList<LogSatiri> &log, const QDate &bugun,
                const std::function<void(const LogSatiri &, const QDate &ay)> &ay);
// The walk's rows counted per term, year, month and branch: what the pivot
// shows, without one row per student and month in memory.
struct AySayisi {
  QString donem, sube;
  int yil = 0, ay = 0;
  qint64 sayi = 0;
};
QList<AySayisi> aylikToplamlar(const QList<LogSatiri> &log, const QDate &bugun);

// ---- statistics

struct PastaKalemi {
  QString baslik;     // "Cinsiyet Dağılımı"
  bool kayit = false; // group "Kayıt İstatistikleri"
};
// The eleven pie items in menu order.
QList<PastaKalemi> pastaKalemleri();
// Rows (ETIKET, SAYISI) of one pie item for the term; bugun fixes the ages.
Sql pasta(int kalem, int donem, const QDate &bugun);

struct AylikDurum {
  int ay = 0;
  QString ayAdi, durum;
  int sayisi = 0;
};
// "Aylara Göre Öğrenci Sayıları" of the statistics: per month of `yil` (in
// descending month order) the "Devam Edenler" entry (left out when there is
// none) and the "İptal", "Tamamladı" and "Dondurdu" entries.
QList<AylikDurum> aylikDurumlar(fb::Transaction &tr, const QString &sube, int donem, int yil);
// The years offered: those the terms of the database name or were dated in,
// and the current year, newest first.
QList<int> donemYillari(fb::Transaction &tr, int buYil);

// "Mahal Raporu": 0 "Tümü", 1 "Sadece Kayıtlı Öğrenciler", 2 "Sadece
// Görüşme-Ön Kayıt Yapılanlar". Rows (OGRENCIMAHALLE, SAYISI).
Sql mahalle(int secim, bool iptallerDahil, int donem);

} // namespace raporlar
