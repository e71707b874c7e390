#pragma once

// The rules of attendance as plain functions over a transaction: the counter
// line, the bulk entry, the roll-call list and its save, the absence fee, and
// the fingerprint terminal's export file. The screens of this folder are thin
// layers over these.

#include "data/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <optional>

namespace fb {
class AbstractDataset;
class MemoryDataset;
class Transaction;
} // namespace fb

namespace devamsizlik {

// The kinds of absence in the order of the grids' drop-down.
QStringList turler(); // "İzinli", "Raporlu", "Mazeretsiz"
// The order of the bulk-entry dialog.
QStringList topluGirisTurleri(); // "Raporlu", "İzinli", "Mazeretsiz"

inline const QString kIzinli = QStringLiteral("İzinli");
inline const QString kRaporlu = QStringLiteral("Raporlu");
inline const QString kMazeretsiz = QStringLiteral("Mazeretsiz");
inline const QString kCihazdaYok = QStringLiteral("Cihazda Yok");

// ---- the student's counter line -------------------------------------------

// A student's rows by kind over every term; rows of an empty or other kind
// are not counted.
struct Sayac {
  int izinli = 0, mazeretsiz = 0, raporlu = 0;
  bool izinliVar = false, mazeretsizVar = false, raporluVar = false;
  int toplam() const { return izinli + mazeretsiz + raporlu; }
};
Sayac sayacHesapla(fb::Transaction &tr, qint64 ogrenciId);
// The four labels: "İzinli : 3" or the bare "İzinli :" for a kind without
// rows, then "Toplam : 5".
QStringList sayacEtiketleri(const Sayac &s);

// New-row defaults of the student's absence rows.
struct Oturum {
  QString sube;
  QString kullanici;
  int donem = 0;
};
Oturum oturum(); // from the session
void yeniSatirDegerleri(fb::AbstractDataset &tbl, const Oturum &o, qint64 ogrenciId,
                        const QVariant &okulNo);

// ---- bulk entry -------------------------------------------------------------

enum class TopluSonuc { Eksik, TersTarih, Tamam };
struct TopluGiris {
  TopluSonuc sonuc = TopluSonuc::Eksik;
  int eklenen = 0; // new rows
  int atlanan = 0; // days that already had a row for the student
};
// Adds one row a day from `bas` to `bit`, both included, weekends too, into
// the student's dataset (its new-row hook fills the defaults), skipping days
// that already hold a row for the student in any term. Nothing happens when a
// date or the kind is missing, or when the start lies after the end. Rows
// are posted, not committed.
TopluGiris topluOlustur(fb::Transaction &tr, fb::AbstractDataset &tbl, qint64 ogrenciId,
                        const QDate &bas, const QDate &bit, const QString &tur,
                        const QString &sebep);

// ---- roll-call ----------------------------------------------------------------

struct YoklamaFiltresi {
  QDate tarih;
  QVariant sinif;        // SINIFLAR.ID or null
  QVariant ogrenimSekli; // OGRENIMSEKLI.ID or null
};
// The fields of the roll-call list (tblHafiza).
QStringList hafizaAlanlari();
// Lists every registered student of the session branch enrolled in the
// session term, once each, with the class of the term's education row and the
// absence stored for the day. Rebuilds `hafiza` (left as it was when nothing
// is found). With sifirSil the school numbers lose their leading zeros; a
// number that is not a whole number is then left as it stands. Returns the
// number of rows listed.
int yoklamaListele(fb::Transaction &tr, fb::MemoryDataset &hafiza, const YoklamaFiltresi &f,
                   const Oturum &o, bool sifirSil);
// Stores the marked rows (a kind or hours): one row per student and day,
// updated when the day is stored already (any term). Rows are written, not
// committed. Returns the number of rows written.
int yoklamaKaydet(fb::Transaction &tr, const fb::MemoryDataset &hafiza, const Oturum &o);

// ---- the student's totals -----------------------------------------------------

// The daily absence fee (PARAMETRELER.DEVAMSIZLIKUCRETI); zero when unset.
Money gunlukUcret(fb::Transaction &tr);
// "25", "12,5": the general number form of an amount.
QString genelSayi(Money m);

// ---- fingerprint terminal ---------------------------------------------------------

// Positions (1 to 5) of the values among the fields of a line.
struct ParmakIziAyar {
  int cihazNo = 1, ogrenciNo = 2, islem = 3, tarih = 4, saat = 5;
  bool sifirSil = false;
  bool gecerli() const; // every position within 1..5
};
// The settings row; the defaults when there is none.
ParmakIziAyar ayarOku(fb::Transaction &tr);

// The first five fields of a line: field k (k = 1..4) before the k-th comma
// after the previous one, field 5 after the fourth comma up to a fifth or the
// end; missing fields empty; each trimmed of blanks.
QStringList alanlaraBol(const QString &satir);
// A day-first date with its separator as third character (25.03.2014,
// 25/03/2014, 25-03-2014, 25,03,2014) or a year-first one with any one
// character separators (2014-03-25); null when neither.
QDate tarihOku(const QString &metin);

struct Okuma {
  QString cihazNo, ogrenciNo, islem;
  QDate tarih;
  QTime saat; // null when the line has none
  bool operator==(const Okuma &) const = default;
};
// One line as a reading, or nothing when it cannot be read: a date that is
// not a date, a time that is not a time, or (with zero removal) a student
// number that is not a whole number.
std::optional<Okuma> satirOku(const QString &satir, const ParmakIziAyar &ayar);

// The lines of an export file: UTF-8 (with or without a byte order mark),
// UTF-16 with its mark, else Windows-1254. Blank lines are left out; each
// keeps its line number (1-based).
struct DosyaSatiri {
  int no = 0;
  QString metin;
};
QList<DosyaSatiri> dosyaSatirlari(const QByteArray &icerik);

struct OkumaSonucu {
  QList<Okuma> okumalar;
  int atlanan = 0;
  int ilkAtlananSatir = 0; // 0 when none
};
OkumaSonucu dosyaOku(const QByteArray &icerik, const ParmakIziAyar &ayar);

struct IceAktarma {
  int okunan = 0;
  int atlanan = 0;
  int ilkAtlananSatir = 0;
  int isaretlenen = 0;          // list rows marked "Cihazda Yok"
  bool dahaOnceAlinmis = false; // readings of the day equal to the file's were stored before
  QString mesaj() const;
};
// Stores the readings (not committed; all or none) and marks every row of
// the list whose student number has no reading, either stored for `gun` or
// read now (any day): reason "Cihazda Yok", kind "Mazeretsiz".
IceAktarma iceAktar(fb::Transaction &tr, const OkumaSonucu &dosya, const QDate &gun,
                    fb::MemoryDataset &hafiza);

} // namespace devamsizlik
