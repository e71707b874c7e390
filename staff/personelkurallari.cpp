/*
 * Holds the staff rules that go beyond plain table access: which people a list shows, what blocks
 * a deletion, when two leaves collide, and how an applicant becomes an employee. The list and
 * report functions only compose SQL text with its parameters and leave running it to the caller.
 * The others that take a transaction query or write through it at once. Conditions are collected
 * in a list and joined with "and", and each optional one adds its parameter together with its
 * text.
 */
#include "staff/personelkurallari.h"

#include "data/fb/query.h"
#include "data/fb/transaction.h"

#include <QStringList>
#include <cmath>

namespace personel {

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// PERSONEL.ADISOYADI is VARCHAR(130).
constexpr int kAdSoyadGenisligi = 130;

} // namespace

kres::queries::Sql personelListesi(const QString &sube, bool ayrilanlar, const QString &aranan) {
  kres::queries::Sql q;
  q.params.insert(QStringLiteral("sube"), sube);
  QStringList kosul;
  const QString metin = aranan.trimmed();
  // Without a search only the branch's own staff are listed. A search also finds people with no
  // branch, stored either as null or as an empty string.
  if (metin.isEmpty()) {
    kosul << QStringLiteral("SUBENO = :sube");
  } else {
    kosul << QStringLiteral("(SUBENO = :sube or SUBENO is null or SUBENO = '')");
    kosul << kres::queries::turkishContains(QStringLiteral("ADISOYADI"), QStringLiteral("aranan"),
                                            metin, kAdSoyadGenisligi, q.params);
  }
  if (!ayrilanlar) {
    // A null DURUMU counts as working. Without coalesce the comparison with null would be unknown
    // in SQL and such people would drop out of the list.
    kosul << QStringLiteral("coalesce(DURUMU, :calisiyor) <> :ayrildi");
    q.params.insert(QStringLiteral("calisiyor"), calisiyor);
    q.params.insert(QStringLiteral("ayrildi"), ayrildi);
  }
  q.text = QStringLiteral("select * from PERSONEL where ") + kosul.join(QStringLiteral(" and ")) +
           QStringLiteral(" order by ADISOYADI, ID");
  return q;
}

// Leavers are recognised here by their leaving date, not by DURUMU as in personelListesi().
kres::queries::Sql personelTablosu(const QString &sube) {
  return {QStringLiteral("select * from PERSONEL where SUBENO = :sube and AYRILISTARIHI is null"
                         " order by ADISOYADI, ID"),
          {{QStringLiteral("sube"), sube}}};
}

// Returns the message for the first obstacle found, cash entries before leaves, or an empty string
// if there is neither. It only checks; the deletion is up to the caller.
QString silmeEngeli(fb::Transaction &tr, qint64 personelId) {
  const bool kasa =
      fb::Query::scalar(
          tr,
          QStringLiteral("select count(*) from KASA where REFERANSID = :id"
                         " and REFERANSTURU = :tur"),
          {{QStringLiteral("id"), personelId}, {QStringLiteral("tur"), s("Personel Ödemesi")}})
          .toInt() > 0;
  if (kasa)
    return s("Personelin Kasa Hareketleri Bulunmakta!\rÖncelikle Onları Silmelisiniz.");
  const bool izin = fb::Query::scalar(tr,
                                      QStringLiteral("select count(*) from PERSONELIZIN"
                                                     " where PERSONELID = :id"),
                                      {{QStringLiteral("id"), personelId}})
                        .toInt() > 0;
  if (izin)
    return s("Personelin İzin Hareketleri Bulunmakta!\rÖncelikle Onları Silmelisiniz.");
  return {};
}

// Part days occupy a whole day, and every leave takes at least one: 0.5 gives 1 and 2.5 gives 3.
// The small subtraction keeps floating-point noise from adding a day, so 2.0000000001 stays 2.
int izinGunSayisi(double gunTuru) {
  return std::max(1, int(std::ceil(gunTuru - 1e-9)));
}

// Returns the start of the earliest leave that shares a day with the new one, or an invalid date
// if there is none. haricId leaves out the record being edited, which would otherwise collide with
// itself. Part days count as full ones, so two half days on the same date collide.
QDate cakisanIzin(fb::Transaction &tr, qint64 personelId, const QDate &tarih, double gunTuru,
                  qint64 haricId) {
  if (!tarih.isValid())
    return {};
  // The first day counts, hence the -1: 2.5 days from 10 March cover 10 to 12 March. A stored
  // 3-day leave from 8 March ends on the 10th, so it collides and 8 March is returned.
  const QDate son = tarih.addDays(izinGunSayisi(gunTuru) - 1);
  // A leave lasts at most 30 days: only those starting up to 30 days before
  // can reach this one.
  fb::Query q(tr, QStringLiteral("select TARIH, GUNTURU from PERSONELIZIN where PERSONELID = :p"
                                 " and ID <> :haric and TARIH between :ilk and :son"
                                 " order by TARIH"));
  q.bindAll({{QStringLiteral("p"), personelId},
             {QStringLiteral("haric"), haricId},
             {QStringLiteral("ilk"), tarih.addDays(-31)},
             {QStringLiteral("son"), son}});
  q.exec();
  while (q.next()) {
    const QDate bas = q.value(0).toDate();
    const QDate bit = bas.addDays(izinGunSayisi(q.value(1).toDouble()) - 1);
    if (bas <= son && bit >= tarih)
      return bas;
  }
  return {};
}

// Copies one application into a new staff card in a single statement and returns the new ID. The
// selected values match the column list by position, so both must change together. Coalesce keeps
// a missing first or last name from making the whole name null, trim removes the space left over,
// and the cut at 130 fits ADISOYADI.
qint64 personelKartinaEkle(fb::Transaction &tr, qint64 basvuruId, const QString &sube) {
  return fb::Query::scalar(
             tr,
             QStringLiteral(
                 "insert into PERSONEL (ADISOYADI, DOGUMTARIHI, DOGUMYERI, MEDENIHALI, TEL, GSM,"
                 " ADRES, EMAIL, SUBENO, DURUMU)"
                 " select substring(trim(coalesce(ADI, '') || ' ' || coalesce(SOYADI, ''))"
                 " from 1 for 130), DOGUMTARIHI, DOGUMYERI, MEDENIHALI, EVTEL, CEPTEL, ADRESI,"
                 " EMAILADRESI, :sube, :durum from INSANKAYNAKLARI where ID = :id returning ID"),
             {{QStringLiteral("id"), basvuruId},
              {QStringLiteral("sube"), sube},
              {QStringLiteral("durum"), calisiyor}})
      .toLongLong();
}

kres::queries::Sql izinRaporu(const IzinRaporuKosulu &k) {
  kres::queries::Sql q;
  QStringList kosul{QStringLiteral("P.SUBENO = :sube")};
  q.params.insert(QStringLiteral("sube"), k.sube);
  // An invalid date leaves that end of the range open, and a personelId of 0 means all staff.
  if (k.baslangic.isValid()) {
    kosul << QStringLiteral("I.TARIH >= :t1");
    q.params.insert(QStringLiteral("t1"), k.baslangic);
  }
  if (k.bitis.isValid()) {
    kosul << QStringLiteral("I.TARIH <= :t2");
    q.params.insert(QStringLiteral("t2"), k.bitis);
  }
  if (k.personelId) {
    kosul << QStringLiteral("I.PERSONELID = :p");
    q.params.insert(QStringLiteral("p"), k.personelId);
  }
  const QString nerede = QStringLiteral(" from PERSONELIZIN I join PERSONEL P on P.ID ="
                                        " I.PERSONELID where ") +
                         kosul.join(QStringLiteral(" and "));
  // The numbers in "group by" and "order by" are column positions: year, month, then name. GUNTURU
  // is summed unrounded, so leaves of 0.5 and 1 make 1.5. A leave counts wholly in the month it
  // starts, even if it runs into the next.
  if (k.aylik)
    q.text = QStringLiteral("select extract(month from I.TARIH) as AY, extract(year from I.TARIH)"
                            " as YIL, P.ADISOYADI, sum(I.GUNTURU) as IZIN") +
             nerede + QStringLiteral(" group by 2, 1, 3 order by 2, 1, 3");
  else
    q.text = QStringLiteral("select I.*, P.ADISOYADI") + nerede +
             QStringLiteral(" order by P.ADISOYADI, I.TARIH, I.ID");
  return q;
}

kres::queries::Sql ihtiyacListesi(const QDate &baslangic, const QDate &bitis, bool grubaGore) {
  kres::queries::Sql q;
  // The condition that is always true keeps the "where" valid when neither date is given.
  QStringList kosul{QStringLiteral("1 = 1")};
  if (baslangic.isValid()) {
    kosul << QStringLiteral("I.TARIH >= :t1");
    q.params.insert(QStringLiteral("t1"), baslangic);
  }
  if (bitis.isValid()) {
    kosul << QStringLiteral("I.TARIH <= :t2");
    q.params.insert(QStringLiteral("t2"), bitis);
  }
  // The left join keeps needs that have no group; their GRUPADI is null.
  q.text = QStringLiteral("select I.*, G.GRUPADI from IHTIYACLAR I left join IHTIYACGRUPLARI G"
                          " on G.ID = I.GRUPID where ") +
           kosul.join(QStringLiteral(" and ")) +
           (grubaGore ? QStringLiteral(" order by G.GRUPADI, I.TARIH, I.ID")
                      : QStringLiteral(" order by I.TARIH, I.ID"));
  return q;
}

// A missing quantity or price, or a price that cannot be read as money, counts as zero, so an
// incomplete row gives a zero amount. Otherwise 3 at 4.25 gives 12.75.
Money ihtiyacTutari(const QVariant &miktar, const QVariant &fiyat) {
  const double m = miktar.isNull() ? 0.0 : miktar.toDouble();
  const Money f = fiyat.isNull() ? Money() : Money::fromVariant(fiyat).value_or(Money());
  return Money::fromDouble(m * f.toDouble());
}

} // namespace personel
