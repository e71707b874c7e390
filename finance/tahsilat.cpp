/*
 * Books payments against notes (SENETLER) and keeps their paid totals in step with the cash rows
 * (KASA). Amounts are spread over a list of notes from a starting index, filling each note before
 * the next, either with one transaction and cash row per note or inside the caller's single
 * transaction. Writers lock a note through senediKilitle before they change it, so that the open
 * amount they work from still holds. Deleting a cash row runs the other way and takes its amount
 * off the note again. Refusals are thrown as Ret, except in tahsilatKontrol, which returns them.
 */
#include "finance/tahsilat.h"

#include "data/fb/abstractdataset.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "finance/finansmetinleri.h"

namespace finans {

namespace {

// A null or unreadable amount counts as zero, so sums and differences below need no null check.
Money para(const QVariant &v) {
  return Money::fromVariant(v).value_or(Money());
}

// Shared by both ways of spreading an amount, so that the user reads the same refusal from either.
QString fazlaTutarMesaji(Money acik) {
  return QStringLiteral("Girdiğiniz Tutar Ödenmemiş Taksitlerin Toplamından Büyük!\r"
                        "Seçili taksitten son taksite kadar ödenmemiş tutar: %1 TL")
      .arg(acik.toString());
}

} // namespace

// Returns the first refusal, with the name of the field it concerns, or nothing when the input
// passes. The order of the checks therefore decides which message appears when several fields are
// wrong.
std::optional<Ret> tahsilatKontrol(const TahsilatBilgisi &b, KontrolTuru tur, const QDate &bugun) {
  if (b.odemeTuru.trimmed().isEmpty())
    return Ret(tur == KontrolTuru::Tahsilat ? QStringLiteral("Ödeme Türünü girmediniz!")
                                            : QStringLiteral("İşlem Şeklini girmediniz!"),
               QStringLiteral("ISLEMSEKLI"));
  if (b.tutar.isZero())
    return Ret(QStringLiteral("İşlem tutarını girmediniz!"), QStringLiteral("ISLEMTUTARI"));
  if (b.tutar.isNegative())
    return Ret(QStringLiteral("İşlem Tutarı Eksi Olamaz!"), QStringLiteral("ISLEMTUTARI"));
  // Text that is not a number also reads as 0 here and is refused like a missing choice.
  if (b.islem.isNull() || !b.islem.isValid() || b.islem.toLongLong() == 0)
    return Ret(QStringLiteral("İşlem seçmediniz!"), QStringLiteral("ISLEM"));
  if (!b.tarih.isValid())
    return Ret(QStringLiteral("İşlem Tarihini seçmediniz!"), QStringLiteral("ISLEMTARIHI"));
  // Only whole years are compared: with `bugun` in 2024, dates from 2022 to 2024 pass and
  // 31.12.2021 is refused. Dagit skips this and needs only a valid date.
  if (tur != KontrolTuru::Dagit) {
    if (b.tarih.year() < bugun.year() - 2)
      return Ret(QStringLiteral("İşlem Tarihini Yanlış Girdiniz!"), QStringLiteral("ISLEMTARIHI"));
    if (b.tarih.year() > bugun.year())
      return Ret(QStringLiteral("İşlem Tarihini Yanlış Girdiniz!\r"
                                "Girdiğiniz Tarih bugünden büyük."),
                 QStringLiteral("ISLEMTARIHI"));
  }
  return std::nullopt;
}

// A remainder of up to 90 cents still counts as paid: with 100.00 due, 99.10 paid is enough and
// 99.09 is not. An overpaid note gives a negative difference and counts as paid too.
bool odenmisSayilir(Money vade, Money odenen) {
  return (vade - odenen).cents() <= 90;
}

// Sums what is open from index `bas` to the end, in a transaction of its own and without locks, so
// the result can be outdated by the time it is used. A negative `bas` starts at the first note.
Money acikTutar(fb::Connection &db, const QList<qint64> &senetler, int bas) {
  fb::Transaction t(db);
  fb::Query q(t, QStringLiteral("select VADEMIKTARI, ODEMEMIKTARI, IPTAL from SENETLER"
                                " where ID = :id"));
  Money toplam;
  for (int i = std::max(bas, 0); i < senetler.size(); ++i) {
    q.bind(QStringLiteral("id"), senetler.at(i));
    q.exec();
    if (q.next() && q.value(2).toInt() != 1) {
      const Money o = para(q.value(0)) - para(q.value(1));
      // An overpaid note adds nothing rather than lowering the sum: remainders of 100, -20 and 50
      // give 150. Missing and cancelled notes are left out as well.
      if (o.cents() > 0)
        toplam += o;
    }
    // The one prepared query serves each note in turn, so its result is closed before the next
    // bind.
    q.close();
  }
  t.commit();
  return toplam;
}

// Returns nothing when the note does not exist. The lock lasts until the caller's transaction
// ends, so the caller must do its writing in that same transaction.
std::optional<SenetDurumu> senediKilitle(fb::Transaction &t, qint64 id) {
  // WITH LOCK takes the row at once: a note another transaction is writing
  // fails here with the server's conflict message, and the amounts read are
  // the latest committed ones.
  fb::Query q(t, QStringLiteral("select VADEMIKTARI, ODEMEMIKTARI, IPTAL, VADETARIHI"
                                " from SENETLER where ID = :id with lock"));
  q.bind(QStringLiteral("id"), id);
  q.exec();
  if (!q.next())
    return std::nullopt;
  SenetDurumu s{para(q.value(0)), para(q.value(1)), q.value(3).toDate(), q.value(2).toInt() == 1};
  q.close();
  return s;
}

// Locks the contract, then its notes when `senetleriDe` is set, and returns the sum paid on them.
// Nothing comes back when the contract is gone. A zero can also mean that the notes were not asked
// for, so it proves "nothing paid" only with `senetleriDe` set.
std::optional<Money> sozlesmeyiKilitle(fb::Transaction &t, qint64 sozlesmeId, bool senetleriDe) {
  const QVariantMap id{{QStringLiteral("id"), sozlesmeId}};
  {
    fb::Query q(t, QStringLiteral("select ID from SOZLESME where ID = :id with lock"));
    q.bindAll(id);
    q.exec();
    if (!q.next())
      return std::nullopt;
    q.close();
  }
  if (!senetleriDe)
    return Money();
  // Each note is locked as it is fetched: read them all.
  fb::Query q(t, QStringLiteral("select ODEMEMIKTARI from SENETLER where SOZLESMENO = :id"
                                " with lock"));
  q.bindAll(id);
  q.exec();
  Money odenen;
  while (q.next())
    odenen += para(q.value(0));
  return odenen;
}

// With no notes the SQL sum is null, which para turns into zero.
Money senetToplami(fb::Transaction &t, qint64 sozlesmeId) {
  return para(fb::Query::scalar(
      t, QStringLiteral("select sum(VADEMIKTARI) from SENETLER where SOZLESMENO = :id"),
      {{QStringLiteral("id"), sozlesmeId}}));
}

// Lets the caller check that a statement hit the rows it expected; kasaSatiriniSil demands exactly
// one.
int degisenSatirlar(fb::Transaction &t, const QString &sql, const QVariantMap &params) {
  fb::Query q(t, sql);
  q.bindAll(params);
  q.exec();
  return q.rowsAffected();
}

// Runs `f` and turns the server's update conflict into a refusal with `mesaj`. Other database
// errors pass on unchanged, so that a real failure is not reported as a busy row.
void kilitle(const QString &mesaj, const std::function<void()> &f) {
  try {
    f();
  } catch (const fb::Error &e) {
    if (e.isUpdateConflict())
      throw Ret(mesaj);
    throw;
  }
}

namespace {

using Senet = SenetDurumu;

// `odenen` is the new paid total, not an amount to add. The caller must have read the old total
// under the note's lock, or a payment made in between would be overwritten.
void senediGuncelle(fb::Transaction &t, qint64 id, const QDate &tarih, Money odenen) {
  fb::Query::execute(t,
                     QStringLiteral("update SENETLER set ODEMETARIHI = :tarih,"
                                    " ODEMEMIKTARI = :odenen where ID = :id"),
                     {{QStringLiteral("tarih"), tarih},
                      {QStringLiteral("odenen"), QVariant::fromValue(odenen)},
                      {QStringLiteral("id"), id}});
}

} // namespace

// Collects an amount note by note, each note in its own transaction together with its cash row.
// Notes already committed stay collected when a later one throws. With 150 to collect and notes
// open at 100 and 80, the first takes 100 and the second 50. An amount of zero or less returns an
// empty result.
TahsilatSonucu senetleriTahsilEt(fb::Connection &db, const QList<qint64> &senetler, int bas,
                                 const TahsilatBilgisi &b,
                                 const std::function<void(qint64)> &yazildi) {
  TahsilatSonucu sonuc;
  if (b.tutar.cents() <= 0)
    return sonuc;
  // Checked before the first write, since an excess found halfway could no longer undo the notes
  // already committed.
  const Money acik = acikTutar(db, senetler, bas);
  if (b.tutar > acik)
    throw Ret(fazlaTutarMesaji(acik), QStringLiteral("ISLEMTUTARI"));

  Money kalan = b.tutar;
  for (int i = std::max(bas, 0); i < senetler.size() && kalan.cents() > 0; ++i) {
    const qint64 id = senetler.at(i);
    fb::Transaction t(db);
    const auto s = senediKilitle(t, id);
    // The note is judged again under its lock, because acikTutar read it without one and it may
    // have been paid, cancelled or deleted since.
    if (!s || s->iptal || (s->vade - s->odenen).cents() <= 0) {
      // Ends the transaction at once, so that a skipped note does not stay locked.
      t.rollback();
      continue;
    }
    const Money o = s->vade - s->odenen;
    const Money m = std::min(kalan, o);
    senediGuncelle(t, id, b.tarih, s->odenen + m);
    // Fetched before the insert, because the id is also reported in the result.
    const qint64 kasaId = fb::nextId(t, QStringLiteral("KASA"));
    fb::Query::execute(
        t,
        QStringLiteral(
            "insert into KASA (ID, ISLEMTURU, ISLEMSEKLI, ISLEM, ISLEMTARIHI, ISLEMTUTARI,"
            " BELGENO, ACIKLAMA, SUBENO, REFERANSTURU, REFERANSID, OGRENCIADI, OGRENCIID,"
            " ODENENVADETARIHI, KAYDIALAN, DONEMID)"
            " values (:id, 1, :sekli, :islem, :tarih, :tutar, :belgeno, :aciklama, :sube,"
            " :tur, :senet, :adi, :ogrenci, :vade, :kullanici, :donem)"),
        {{QStringLiteral("id"), kasaId},
         {QStringLiteral("sekli"), b.odemeTuru},
         {QStringLiteral("islem"), b.islem},
         {QStringLiteral("tarih"), b.tarih},
         {QStringLiteral("tutar"), QVariant::fromValue(m)},
         {QStringLiteral("belgeno"), b.belgeNo.isEmpty() ? QVariant() : QVariant(b.belgeNo)},
         {QStringLiteral("aciklama"), b.notlar.isEmpty() ? QVariant() : QVariant(b.notlar)},
         {QStringLiteral("sube"), b.sube},
         {QStringLiteral("tur"), sozlesmeSenetTahsilati()},
         {QStringLiteral("senet"), id},
         {QStringLiteral("adi"), b.ogrenciAdi},
         {QStringLiteral("ogrenci"), b.ogrenciId ? QVariant(b.ogrenciId) : QVariant()},
         {QStringLiteral("vade"), s->vadeTarihi.isValid() ? QVariant(s->vadeTarihi) : QVariant()},
         {QStringLiteral("kullanici"), b.kullanici},
         {QStringLiteral("donem"), b.donem ? QVariant(b.donem) : QVariant()}});
    // Runs before the commit: if the callback throws, this note's update and cash row are not
    // committed.
    if (yazildi)
      yazildi(id);
    t.commit();
    // The result is filled only after the commit, so it names nothing that was not stored.
    sonuc.kasaIdleri.append(kasaId);
    sonuc.senetler.append(id);
    sonuc.dagitilan += m;
    // Takes off the whole open amount, not `m`. On a partly filled note this goes below zero (50 -
    // 80 = -30), which ends the loop.
    kalan -= o;
  }
  return sonuc;
}

// Spreads an amount over the notes inside the caller's transaction and leaves the commit to it; no
// cash row is written here. The first pass locks and sums the notes, the second writes, so an
// amount that is too large is refused before any note changes.
void senetlereDagit(fb::Transaction &t, const QList<qint64> &senetler, int bas, Money tutar,
                    const QDate &tarih) {
  Money acik;
  QList<std::optional<Senet>> okunan;
  for (int i = std::max(bas, 0); i < senetler.size(); ++i) {
    auto s = senediKilitle(t, senetler.at(i));
    if (s && !s->iptal && (s->vade - s->odenen).cents() > 0)
      acik += s->vade - s->odenen;
    // Unusable notes are stored too, so that entry k always belongs to note max(bas, 0) + k: with
    // `bas` 2, entry 1 is note 3.
    okunan.append(s);
  }
  if (tutar > acik)
    throw Ret(fazlaTutarMesaji(acik), QStringLiteral("ISLEMTUTARI"));
  Money kalan = tutar;
  for (int k = 0; k < okunan.size() && kalan.cents() > 0; ++k) {
    const auto &s = okunan.at(k);
    if (!s || s->iptal || (s->vade - s->odenen).cents() <= 0)
      continue;
    const Money o = s->vade - s->odenen;
    senediGuncelle(t, senetler.at(std::max(bas, 0) + k), tarih, s->odenen + std::min(kalan, o));
    kalan -= o;
  }
}

void senedeTahsilatEkle(fb::Transaction &t, qint64 senetId, const QDate &tarih, Money tutar) {
  // Never more than the note has open (locked, so that a collection of the
  // same note elsewhere fails at once instead of adding up past it). A note
  // deleted meanwhile gets no cash row either.
  const auto s = senediKilitle(t, senetId);
  if (!s)
    throw Ret(kayitDegistirilemediMesaji());
  const Money acik = s->vade - s->odenen;
  // On an overpaid note the open amount is negative; the message then shows zero instead.
  if (tutar > acik)
    throw Ret(QStringLiteral("Girdiğiniz Tutar Taksitin Ödenmemiş Tutarından Büyük!\r"
                             "Ödenmemiş tutar: %1 TL")
                  .arg(std::max(acik, Money()).toString()),
              QStringLiteral("ISLEMTUTARI"));
  // Adds to the stored total, unlike senediGuncelle, which replaces it; coalesce lets a note with
  // no payment yet start from 0.
  fb::Query::execute(t,
                     QStringLiteral("update SENETLER set ODEMETARIHI = :tarih,"
                                    " ODEMEMIKTARI = coalesce(ODEMEMIKTARI, 0) + :tutar"
                                    " where ID = :id"),
                     {{QStringLiteral("tarih"), tarih},
                      {QStringLiteral("tutar"), QVariant::fromValue(tutar)},
                      {QStringLiteral("id"), senetId}});
}

QString pesinatSilinemezMesaji() {
  return QStringLiteral("Sözleşme Peşinatlarını Sözleşme Ekranından Silebilirsiniz!");
}
QString kayitSilinemediMesaji() {
  return QStringLiteral("Kayıt Silinemedi !\rLütfen Tekrar deneyiniz.");
}
QString kayitDegistirilemediMesaji() {
  return QStringLiteral("Kayıt Değiştirilemedi !\rLütfen Tekrar deneyiniz.");
}

// Deletes a cash row and, if it was a collection, takes its amount off the note, all in one
// transaction. Locks are taken on the cash row first and on the note second. Down payments are
// refused here.
void kasaSatiriniSil(fb::Connection &db, qint64 kasaId) {
  fb::Transaction t(db);
  kilitle(kayitSilinemediMesaji(), [&] {
    // The cash row first: a second computer deleting the same row meanwhile
    // either still holds it (conflict) or has deleted it (no row).
    fb::Query q(t, QStringLiteral("select REFERANSTURU, REFERANSID, ISLEMTUTARI from KASA"
                                  " where ID = :id with lock"));
    q.bind(QStringLiteral("id"), kasaId);
    q.exec();
    if (!q.next())
      throw Ret(kayitSilinemediMesaji());
    const QString tur = q.value(0).toString();
    const QVariant senet = q.value(1);
    const Money tutar = para(q.value(2));
    q.close();

    if (tur == sozlesmePesinati())
      throw Ret(pesinatSilinemezMesaji());
    const bool senetTahsilati = tur == sozlesmeSenetTahsilati() || tur == etkinlikSenetTahsilati();
    // The note is locked too, so that a collection or a reversal of it
    // elsewhere waits for this one to end.
    const bool senetVar =
        senetTahsilati && !senet.isNull() && senediKilitle(t, senet.toLongLong()).has_value();
    // A contract collection whose note cannot be found is refused. An activity collection without
    // its note goes on, and only the cash row is deleted.
    if (tur == sozlesmeSenetTahsilati() && !senetVar)
      throw Ret(kayitSilinemediMesaji());

    if (degisenSatirlar(t, QStringLiteral("delete from KASA where ID = :id"),
                        {{QStringLiteral("id"), kasaId}}) != 1)
      throw Ret(kayitSilinemediMesaji());
    if (senetVar) {
      // Asked after the delete, so the removed row no longer counts. With no collection left the
      // date is null, which clears ODEMETARIHI.
      const QVariant sonTarih = fb::Query::scalar(
          t,
          QStringLiteral("select max(ISLEMTARIHI) from KASA where REFERANSID = :senet"
                         " and REFERANSTURU in (:tur1, :tur2) and ISLEMTUTARI > 0"),
          {{QStringLiteral("senet"), senet},
           {QStringLiteral("tur1"), sozlesmeSenetTahsilati()},
           {QStringLiteral("tur2"), etkinlikSenetTahsilati()}});
      // With collections of 100 and 50 on a note, deleting the 50 leaves 100 paid and the date of
      // the 100.
      fb::Query::execute(t,
                         QStringLiteral("update SENETLER set ODEMETARIHI = :tarih,"
                                        " ODEMEMIKTARI = coalesce(ODEMEMIKTARI, 0) - :tutar,"
                                        " ODEMEDURUMU = 0 where ID = :id"),
                         {{QStringLiteral("tarih"), sonTarih},
                          {QStringLiteral("tutar"), QVariant::fromValue(tutar)},
                          {QStringLiteral("id"), senet}});
    }
    // The delete and the note's update become visible together, so cash and note never disagree in
    // between.
    t.commit();
  });
}

// Writes a contract's down payment as an income row through the caller's dataset. REFERANSTURU
// marks it as such, and by that mark kasaSatiriniSil later refuses to delete it.
void pesinatYaz(fb::AbstractDataset &kasa, const PesinatBilgisi &p) {
  kasa.append();
  kasa.setValue(QStringLiteral("ISLEMTURU"), gelir);
  kasa.setValue(QStringLiteral("REFERANSTURU"), sozlesmePesinati());
  kasa.setValue(QStringLiteral("REFERANSID"), p.sozlesmeId);
  kasa.setValue(QStringLiteral("OGRENCIID"), p.ogrenciId);
  kasa.setValue(QStringLiteral("OGRENCIADI"), p.ogrenciAdi);
  // The row is dated `bugun`; the contract's own date appears only in the description.
  kasa.setValue(QStringLiteral("ISLEMTARIHI"), p.bugun);
  kasa.setValue(QStringLiteral("ISLEMTUTARI"), QVariant::fromValue(p.tutar));
  kasa.setValue(QStringLiteral("ACIKLAMA"),
                QString(p.sozlesmeTarihi.toString(QStringLiteral("dd.MM.yyyy")) +
                        QStringLiteral(" Tarihli Sözleşme Peşinatı - ") + p.ogrenciAdi));
  kasa.setValue(QStringLiteral("ISLEMSEKLI"), p.odemeSekli);
  kasa.setValue(QStringLiteral("ISLEM"), p.islem);
  kasa.post();
}

} // namespace finans
