#pragma once

#include "data/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <stdexcept>

namespace fb {
class AbstractDataset;
class Connection;
class Transaction;
} // namespace fb

// Collecting notes into the cash book and taking a collection back: the rules
// of "Taksit Öde", of the cash entry dialog and of deleting a cash row, as
// plain functions over the database. The screens ask the questions and show
// the messages; these functions only check and write.
namespace finans {

// A refusal that leaves the data as it was; what() is the Turkish message.
class Ret : public std::runtime_error {
public:
  explicit Ret(const QString &mesaj, const QString &alan = {})
      : std::runtime_error(mesaj.toStdString()), m_mesaj(mesaj), m_alan(alan) {}
  QString mesaj() const { return m_mesaj; }
  QString alan() const { return m_alan; } // the column whose editor gets the focus
private:
  QString m_mesaj, m_alan;
};

// What the collection dialog ("Toplu Ödeme") and the cash entry dialog hold.
struct TahsilatBilgisi {
  QString odemeTuru; // ISLEMSEKLI
  QVariant islem;    // ISLEM: the income (or expense) kind's ID
  QDate tarih;       // ISLEMTARIHI
  Money tutar;       // the amount typed
  QString belgeNo;
  QString notlar; // ACIKLAMA
  qint64 ogrenciId = 0;
  QString ogrenciAdi; // first name + " " + surname
  // Stamps of every new cash row.
  QString sube;
  QString kullanici;
  int donem = 0;
};

// The checks of "Kaydet", in their order; nullopt when all pass. The
// collection dialog and the entry dialog differ only in the first message
// ("Ödeme Türünü girmediniz!" / "İşlem Şeklini girmediniz!"); "Taksitlere
// Dağıt" leaves out the two year checks. A negative amount is refused too.
enum class KontrolTuru { Tahsilat, KasaGir, Dagit };
std::optional<Ret> tahsilatKontrol(const TahsilatBilgisi &b, KontrolTuru tur, const QDate &bugun);

// A note is taken as paid when less than 0,90 TL of it is open.
bool odenmisSayilir(Money vade, Money odenen);

// The open amount (VADEMIKTARI - ODEMEMIKTARI) of the notes listed from
// index `bas` on, over committed data, leaving out cancelled notes: what a
// collection started at that note can book.
Money acikTutar(fb::Connection &db, const QList<qint64> &senetler, int bas);

struct TahsilatSonucu {
  QList<qint64> kasaIdleri; // one cash row per note reached
  QList<qint64> senetler;   // the notes that received an amount
  Money dagitilan;
};

// The collection walk: the amount goes to the notes listed, from index `bas`
// on, each taking at most its open amount; paid and cancelled notes are
// passed over. Each note's update and its cash row ("Sözleşme Senet
// Tahsilatı", ODENENVADETARIHI = the note's due date) are written and
// committed in one transaction of their own, after the note was locked and
// read again (a note another user is collecting at that moment fails at once
// with the server's conflict message). An amount above what is open from the
// selected note to the last is refused (Ret) before anything is written.
// With kasaSatiri false only the notes are updated ("Taksitlere Dağıt"), in
// the given transaction and without committing.
// `yazildi` runs after each note and its row are written, before the commit.
TahsilatSonucu senetleriTahsilEt(fb::Connection &db, const QList<qint64> &senetler, int bas,
                                 const TahsilatBilgisi &b,
                                 const std::function<void(qint64 senetId)> &yazildi = {});
void senetlereDagit(fb::Transaction &t, const QList<qint64> &senetler, int bas, Money tutar,
                    const QDate &tarih);

// One collection booked on one note (cash entry dialog): ODEMETARIHI and
// ODEMEMIKTARI raised, in the caller's transaction. An amount above what the
// note has open is refused (Ret) before anything is written.
void senedeTahsilatEkle(fb::Transaction &t, qint64 senetId, const QDate &tarih, Money tutar);

// Deleting a cash row ("Sil" of the cash screen), in one transaction with the
// reversal on its note: ODEMEMIKTARI goes down by the row's amount,
// ODEMETARIHI becomes the latest date of the note's remaining collections
// (null when none) and ODEMEDURUMU 0. Down payments are refused ("Sözleşme
// Peşinatlarını Sözleşme Ekranından Silebilirsiniz!"), and so is a contract
// note collection whose note no longer exists. The row and its note are
// locked before anything is read: a row another computer has just deleted,
// or is deleting or collecting at that moment, is refused with
// kayitSilinemediMesaji() and nothing is written, so a collection is never
// taken back twice.
void kasaSatiriniSil(fb::Connection &db, qint64 kasaId);
QString pesinatSilinemezMesaji();
QString kayitSilinemediMesaji();
QString kayitDegistirilemediMesaji();

// Every place that reads a money row, decides and writes locks that row
// first, in the transaction that writes: what it reads is then the latest
// committed value and no other computer can change the row until the
// transaction ends. The lock is taken at once or not at all (the server's
// lock conflict); kilitle() turns that conflict into the refusal `mesaj`
// ("... Lütfen Tekrar deneyiniz."), other errors pass through.
void kilitle(const QString &mesaj, const std::function<void()> &f);
// Runs an update or delete and returns how many rows it changed, so that a
// row another computer deleted meanwhile is noticed instead of passed over.
int degisenSatirlar(fb::Transaction &t, const QString &sql, const QVariantMap &params);

// A note locked for the rest of the transaction, with its committed amounts;
// nullopt when it no longer exists.
struct SenetDurumu {
  Money vade, odenen;
  QDate vadeTarihi;
  bool iptal = false;
};
std::optional<SenetDurumu> senediKilitle(fb::Transaction &t, qint64 senetId);

// A contract row (and with `senetleriDe` all its notes) locked for the rest
// of the transaction; returns the sum of the notes' ODEMEMIKTARI (0 without
// them), nullopt when the contract no longer exists.
std::optional<Money> sozlesmeyiKilitle(fb::Transaction &t, qint64 sozlesmeId,
                                       bool senetleriDe = true);
// The sum of the contract's notes' VADEMIKTARI as the transaction sees it.
Money senetToplami(fb::Transaction &t, qint64 sozlesmeId);

// The down payment of a new contract as a cash row appended to `kasa` (a
// dataset over KASA whose new-row hook stamps branch, user and term) and
// posted; the caller commits.
struct PesinatBilgisi {
  qint64 sozlesmeId = 0;
  QDate sozlesmeTarihi;
  qint64 ogrenciId = 0;
  QString ogrenciAdi;
  Money tutar;
  QString odemeSekli;
  QVariant islem; // PARAMETRELER.PESINSATIS_KASAGELIRID
  QDate bugun;
};
void pesinatYaz(fb::AbstractDataset &kasa, const PesinatBilgisi &p);

} // namespace finans
