#pragma once

// The student import from a spreadsheet, without its window: which column
// holds which field, reading and checking the rows, and writing them.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

namespace fb {
class Transaction;
}
namespace formats {
struct Sheet;
}

namespace kres::aktarim {

enum class Tablo { Ogrenci, Anne, Baba };

// A field the import fills: its caption on the dialog, the table and column.
struct Alan {
  QString baslik;
  Tablo tablo;
  QString sutun;
};
// The fields in the dialog's order ("Adı" first).
const QList<Alan> &alanlar();
int alanSirasi(const QString &sutun, Tablo tablo = Tablo::Ogrenci); // -1 when none

struct Ayar {
  // The spreadsheet column of each field of alanlar(), counted from 1; 0 =
  // not imported.
  QList<int> sutunlar = QList<int>(alanlar().size(), 0);
  int baslangic = 1;    // the first row imported
  int sinif = 0;        // SINIFLAR.ID or 0
  int ogrenimSekli = 0; // OGRENIMSEKLI.ID or 0
  int &sutun(const QString &ad, Tablo t = Tablo::Ogrenci) { return sutunlar[alanSirasi(ad, t)]; }
};

// A failure that names what is wrong; nothing was written.
class Hata : public std::runtime_error {
public:
  explicit Hata(const QString &mesaj) : std::runtime_error(mesaj.toStdString()), m_mesaj(mesaj) {}
  QString mesaj() const { return m_mesaj; }

private:
  QString m_mesaj;
};

// The checks made before the file is opened: the start row, and the "Adı"
// column (the end of the data is found by it). The message, or none.
std::optional<QString> ayarKontrolu(const Ayar &ayar);

// The longest text each column takes ("OGRENCI.ADI" -> 60); 0 or missing =
// no limit. Read from the database by sutunUzunluklari().
using Uzunluklar = QHash<QString, int>;
Uzunluklar sutunUzunluklari(fb::Transaction &tr);

struct Satir {
  int satir = 0;            // the spreadsheet row
  QVariantList degerler;    // one per field of alanlar(): null when not imported or empty
  bool kayitliAyni = false; // a student of that name and birth date is in the term
};

// The rows to import: from the start row on, up to the first following row
// whose "Adı" cell is empty. Each value is checked: a birth date that is not a
// date, a service flag other than 1 or 0, a text longer than its column or
// holding a character the database cannot store stops the reading with a
// message naming the row and the column. An empty sheet and a start row past
// the end are refused the same way.
QList<Satir> satirlariOku(const formats::Sheet &sayfa, const Ayar &ayar, const Uzunluklar &uzunluk);

// Marks the rows whose first name, surname and birth date (letter case not
// minding) are those of a student enrolled in the term.
void kayitlilariIsaretle(fb::Transaction &tr, QList<Satir> &satirlar, int donem);

// Writes the students with their mother, father, class placement (when a
// class or an education type is chosen) and enrolment in the term, into the
// transaction; the caller commits. `ilerleme` is told the rows written so far
// and returns false to stop (the caller then rolls back); returns the number
// of students written.
int yaz(fb::Transaction &tr, const QList<Satir> &satirlar, const Ayar &ayar, int donem,
        const QString &sube, const QString &kullanici,
        const std::function<bool(int yazilan)> &ilerleme = {});

// "Aktarım Tamamlandı" with the number of students added.
QString tamamlandiMetni(int sayi);

} // namespace kres::aktarim
