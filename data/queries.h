#pragma once

#include "data/money.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace fb {
class Connection;
class Dataset;
class Query;
class Transaction;
} // namespace fb

// The queries several screens share, written once. Each returns the SQL text
// with its named parameters; every value a user chose or typed travels as a
// parameter. Run them with fb::Query (bindAll) or an fb::Dataset (apply()).
namespace kres::queries {

struct Sql {
  QString text;
  QVariantMap params;
};

// Loads a query into a dataset (select text and parameters); does not open it.
void apply(fb::Dataset &ds, const Sql &q);
// Prepares a query for exec(): SQL text and parameters.
void apply(fb::Query &query, const Sql &q);

// Condition "the column begins with the typed text", without regard to letter
// case under Turkish rules ("ıŞık" finds "Işık"; "i" finds "İsmail" and not
// "Ismail"). The column must be collated PXW_TURK; the text goes in as the
// parameter `param`, cut to the column's width.
QString turkishPrefix(const QString &column, const QString &param, const QString &typed,
                      QVariantMap &params);

// Condition "the column contains the typed text", without regard to letter
// case under Turkish rules ("ayşe" finds "Ayşe Işık"; "%" and "_" are plain
// letters). The column must be collated PXW_TURK and `width` characters wide;
// the text goes in as the parameter `param`, cut to that width.
QString turkishContains(const QString &column, const QString &param, const QString &typed,
                        int width, QVariantMap &params);

// Join conditions for "the one row of a student", written as "the row with no
// other after it": as "ID = (SELECT MAX(ID) ...)" Firebird runs the subquery
// twice a row, once to find the row by its key and again to check the
// condition on it. `student` and `term` are a column or a parameter; every
// piece must be a name (std::invalid_argument otherwise), never a value.
// The student's latest education row of the term, joined as `alias`.
QString latestEducation(const QString &alias, const QString &student, const QString &term);
// The student's latest (`latest`) or first row of a parent table
// (ANNEBILGISI, BABABILGISI), joined as `alias`.
QString parentRow(const QString &table, const QString &alias, const QString &student, bool latest);

// ---- students

// The pre-registration group reports over the prospects (KAYITTURU 0) of
// every branch whose interview outcome is "KAYIT OLDU": for
// "onkayit_grupraporu.fr3" GRUBU and the number of prospects SAYI, one row
// per group; for any other template every OGRENCI column, by group and
// first name.
Sql preRegistrationGroupReport(const QString &templateFile);

// The student list of the student card: registered students (KAYITTURU 1)
// enrolled (DONEMOGRENCI) in the term `donem`, which must belong to the branch
// `sube`, each with its latest EGITIMLER row of that term when there is one.
// Columns: every OGRENCI column, EGITIMID, DURUMU, EGITIMSINIFI,
// EGITIMOGRENIMSEKLI, SINIFADI. Ordered by first name, then surname (Turkish
// order unless turkishOrder is false).
struct StudentListFilter {
  QString sube;
  int donem = 0;
  bool sadeceAktif = false;     // only "Devam Ediyor"
  int sinifKisiti = -1;         // the user's class restriction; -1 = none
  bool iptalleriGoster = false; // keep "İptal" rows
  // Search criteria; an empty value adds nothing.
  bool ogrenciSubesi = false; // also OGRENCI.SUBENO = sube (the search tabs)
  std::optional<int> sinif;   // ignored while a class restriction applies
  std::optional<int> ogrenimSekli;
  QString okulNo;                   // equal
  QString adi, soyadi;              // Turkish case-insensitive prefix
  QString kayitDurumu;              // equal; when set, "İptal" rows are not dropped by default
  QDate kayitBaslangic, kayitBitis; // KRESBASLANGICTARIHI range, inclusive
  QString tcKimlikNo, cinsiyeti, kanGrubu;
  bool turkishOrder = true;
};
Sql studentList(const StudentListFilter &f);

// ---- start-up reminders

// Notes of the branch and term due on or before `tarih` (today + 3 days at
// login) that are neither paid nor cancelled. Columns OKULNO, ADI, SOYADI,
// VADETARIHI, VADEMIKTARI, ODEMEMIKTARI; ordered by due date.
Sql dueNotes(const QString &sube, int donem, const QDate &tarih);

// Students of the branch (any registration kind, any term) whose birthday is
// in the month of `bugun` and whose day of the year, counted in their year of
// birth, lies between bugun's and seven days later. Columns ADI, SOYADI,
// OGRENCICEPTEL, DOGUMTARIHI, ANNEADI, ANNECEP, BABAADI, BABACEP.
Sql birthdays(const QString &sube, const QDate &bugun);

// ---- cash

// The six payment ways the cash reports total, in report order.
QStringList cashPaymentWays();

// The sums of the daily cash report for the branch and the days t1..t2: per
// payment way the opening balance (BORC - ALACAK of the rows before t1) and
// the period net (income minus expense amounts of t1..t2), both limited to the
// term when one is given. Ways outside cashPaymentWays() count nowhere.
// The sums come from the day balances the database keeps (KASA_GUNLUK);
// dailyCashSums() first adds the cash book's recent changes into them, in a
// transaction of its own.
struct DailyCashSums {
  QMap<QString, Money> devir; // opening balance per way
  QMap<QString, Money> net;   // period net per way
  Money devirToplam() const;
  // The report variables: ToplamNakit, kkarti, cek, diger, banka, pos, devir,
  // nakitdevir ... posdevir, kasabakiye, kasabakiyegeneltoplam,
  // kasabakiye_tumu, kasabakiye_GUNSONU (money values).
  QVariantMap variables() const;
};
Sql dailyCashSumsSql(const QString &sube, const QDate &t1, const QDate &t2,
                     std::optional<int> donem = std::nullopt);
DailyCashSums dailyCashSums(fb::Transaction &t, const QString &sube, const QDate &t1,
                            const QDate &t2, std::optional<int> donem = std::nullopt);

// Adds the cash book's changes into the day balances (KASA_GUNLUK) and
// commits, in a transaction of its own on the connection. A conflict with
// another run is ignored: the changes are then read where they are.
void consolidateCashDays(fb::Connection &c);

// The income (islemTuru 1) or expense (2) rows of the branch dated t1..t2,
// every KASA column plus ISLEMADI (the kind's name); ordered by date.
Sql cashLines(const QString &sube, const QDate &t1, const QDate &t2, int islemTuru);

// ---- notes

// Debtor list: per registered student and note kind
// (SENETTURU), the open amount (KALAN) of the branch's notes that are neither paid nor
// cancelled; with the student's names, OGRENCICEPTEL, class (SINIFADI),
// education type (OGRENIMSEKLIADI) and status (DURUMU) of the term's
// education row, and the father's mobile (BABACEP) and home phone (BABAEV).
struct DebtorFilter {
  QString sube;
  int donem = 0; // the active term: whose education row is shown
  QDate bugun;   // notes due on or before it, unless tumTaksitler
  bool tumTaksitler = false;
  QString kayitDurumu;          // equal, when chosen
  bool iptalleriGoster = false; // otherwise status "İptal" is left out
  QString ozelAlan;             // OZELALAN3 equal, when given
};
Sql debtors(const DebtorFilter &f);

// Every note of one student (contract and activity notes), of the term when
// given, by due date: all SENETLER columns (KALAN included).
Sql studentNotes(int ogrenciId, std::optional<int> donem = std::nullopt);
// The cash rows of one student, of the term when given, by date and ID:
// all KASA columns plus ISLEMADI.
Sql studentPayments(int ogrenciId, std::optional<int> donem = std::nullopt);
// The collections of one note (kinds "Sözleşme Senet Tahsilatı" and
// "Etkinlik Senet Tahsilatı"), by date and cash row ID.
Sql noteCollections(int senetId);

} // namespace kres::queries
