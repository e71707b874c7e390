/*
 * Turns fee inputs into instalments and keeps them in SENETLER, with the participants in
 * FAALIYETLEROGRENCI. The plan goes from etkinlikPlani to planYaz, which stores it once for the
 * activity, and planiDagit then copies those stored rows to the participants; ogrenciTaksitleriYaz
 * instead writes a plan straight to one student. The REFERANS value separates the activity's own
 * rows from the students' rows, and REFERANSID ties both to the activity. Nothing here commits:
 * the functions work inside the caller's transaction, so the caller can join several of them into
 * one unit.
 */
#include "education/faaliyet.h"

#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "finance/finansmetinleri.h"
#include "finance/tahsilat.h"

#include <QSet>

namespace egitim {

namespace {

// Keeps the amount as a Money inside the variant, not as a floating-point number.
QVariant para(Money m) {
  return QVariant::fromValue(m);
}

// Shared by planiDagit and ogrenciTaksitleriYaz, so both write student rows with the same columns.
// The plan rows of planYaz use a shorter insert without student, branch or term.
const QString kSenetEkle = QStringLiteral(
    "insert into SENETLER (OGRENCIID, VADETARIHI, VADEMIKTARI, ACIKLAMA, SUBENO, REFERANS,"
    " REFERANSID, SENETTURU, DONEMID) values (:oid, :vade, :tutar, :aciklama, :sube, :ref, :fid,"
    " :tur, :donem)");

} // namespace

QString etkinlikTanim() {
  return QStringLiteral("Etkinlik Tanim");
}

QString etkinlikSenedi() {
  return QStringLiteral("Etkinlik Senedi");
}

QString odemeVarMesaji() {
  return QStringLiteral("Bazı Öğrencilerin Faaliyet Ödemeler Mevcut.\rÖncelikle Kasadan Bu "
                        "Faaliyete Ait Ödemeleri Silmelisiniz!");
}

// Checks run from missing input to unreadable input to an impossible plan, and the first failure
// decides the message. Callers get either a usable plan or a finans::Ret, never an empty list for
// a count of 0.
QList<finans::Taksit> etkinlikPlani(Money toplam, const QDate &ilkVade, const QString &vadeGun,
                                    const QString &vadeSayisi) {
  if (!ilkVade.isValid() || vadeGun.trimmed().isEmpty() || vadeSayisi.trimmed().isEmpty() ||
      toplam.cents() <= 0)
    throw finans::Ret(finans::eksikBilgiMesaji());
  const auto adet = finans::vadeSayisiCoz(vadeSayisi);
  if (!adet)
    throw finans::Ret(finans::vadeSayisiHatasiMesaji());
  // No instalments at all is missing information, not a plan.
  if (*adet == 0)
    throw finans::Ret(finans::eksikBilgiMesaji());
  const auto vade = finans::vadeCoz(vadeGun);
  if (!vade)
    throw finans::Ret(finans::vadeHatasiMesaji());
  const finans::Plan plan = finans::otomatikPlan({toplam, *adet, ilkVade, *vade, false});
  if (!plan.gecerli()) {
    // The general zero-instalment text is replaced by one that also tells the user to lower the
    // count. Other plan errors pass through unchanged.
    if (plan.hata == finans::sifirTaksitMesaji())
      throw finans::Ret(
          QStringLiteral("Taksit Tutarı Sıfır veya Eksi Olamaz!\rVade sayısını azaltınız."));
    throw finans::Ret(plan.hata);
  }
  return plan.taksitler;
}

// Text of blanks only counts as not given, so "  " yields the activity name. Other text is
// returned as typed, outer blanks included.
QString taksitAciklamasi(const QString &aciklama, const QString &faaliyetAdi) {
  return aciklama.trimmed().isEmpty() ? faaliyetAdi : aciklama;
}

bool katilimciEkle(fb::Transaction &t, qint64 faaliyetId, qint64 ogrenciId, const QString &adi,
                   const QString &soyadi, const QString &sube, const QVariant &kaydiAlan) {
  const QVariant var = fb::Query::scalar(
      t,
      QStringLiteral("select first 1 ID from FAALIYETLEROGRENCI where FAALIYETID = :f"
                     " and OGRENCIID = :o"),
      {{QStringLiteral("f"), faaliyetId}, {QStringLiteral("o"), ogrenciId}});
  // No matching row leaves the scalar invalid or null, and only then is the participant inserted.
  // The full name is cut to 130 characters.
  if (var.isValid() && !var.isNull())
    return false;
  fb::Query::execute(
      t,
      QStringLiteral("insert into FAALIYETLEROGRENCI (FAALIYETID, OGRENCIID, ADISOYADI, SUBENO,"
                     " KAYDIALAN) values (:f, :o, :ad, :sube, :kaydialan)"),
      {{QStringLiteral("f"), faaliyetId},
       {QStringLiteral("o"), ogrenciId},
       {QStringLiteral("ad"), QString(adi + QLatin1Char(' ') + soyadi).left(130)},
       {QStringLiteral("sube"), sube},
       {QStringLiteral("kaydialan"), kaydiAlan}});
  return true;
}

// The payment check must come before any delete. With a student the same extra condition is
// appended to the check and to the delete, so both cover the same rows.
SilmeSonucu planSil(fb::Transaction &t, qint64 faaliyetId, qint64 ogrenciId) {
  QVariantMap p{{QStringLiteral("f"), faaliyetId},
                {QStringLiteral("ref"), finans::etkinlikOgrenci()}};
  QString kimin;
  if (ogrenciId != 0) {
    kimin = QStringLiteral(" and OGRENCIID = :o");
    p.insert(QStringLiteral("o"), ogrenciId);
  }
  {
    // Firebird locks the rows of a "with lock" select as they are fetched. The loop therefore
    // reads to the end and tests the sum afterwards; stopping at the first payment would leave
    // later rows unlocked.
    fb::Query q(t, QStringLiteral("select ODEMEMIKTARI from SENETLER where REFERANSID = :f"
                                  " and REFERANS = :ref") +
                       kimin + QStringLiteral(" with lock"));
    q.bindAll(p);
    q.exec();
    Money odenen;
    // A null ODEMEMIKTARI counts as zero: null, 0 and 50.00 add up to 50.00 and block the
    // deletion.
    while (q.next())
      odenen = odenen + Money::fromVariant(q.value(0)).value_or(Money());
    if (odenen.cents() > 0)
      return SilmeSonucu::OdemeVar;
  }
  if (ogrenciId != 0) {
    fb::Query::execute(
        t, QStringLiteral("delete from SENETLER where REFERANSID = :f and REFERANS = :ref") + kimin,
        p);
  } else {
    // Added only for the whole activity, because the one-student statement has no :tanim
    // placeholder.
    p.insert(QStringLiteral("tanim"), etkinlikTanim());
    fb::Query::execute(t,
                       QStringLiteral("delete from SENETLER where REFERANSID = :f"
                                      " and REFERANS in (:ref, :tanim)"),
                       p);
  }
  return SilmeSonucu::Silindi;
}

// Existing plan rows are not removed here, so a plan made again needs planSil first or both sets
// remain. OGRENCIID is left unset because these rows belong to the activity.
void planYaz(fb::Transaction &t, qint64 faaliyetId, const QList<finans::Taksit> &plan,
             const QString &aciklama) {
  fb::Query q(t, QStringLiteral("insert into SENETLER (VADETARIHI, VADEMIKTARI, ACIKLAMA, REFERANS,"
                                " REFERANSID, SENETTURU) values (:vade, :tutar, :aciklama, :ref,"
                                " :fid, :tur)"));
  for (const finans::Taksit &k : plan) {
    q.bind(QStringLiteral("vade"), k.vadeTarihi);
    q.bind(QStringLiteral("tutar"), para(k.tutar));
    q.bind(QStringLiteral("aciklama"), aciklama.left(250));
    q.bind(QStringLiteral("ref"), etkinlikTanim());
    q.bind(QStringLiteral("fid"), faaliyetId);
    q.bind(QStringLiteral("tur"), etkinlikSenedi());
    q.exec();
  }
}

// Works from the stored plan, so planYaz has to run earlier in the transaction. With planYenilendi
// set nobody is skipped, and old instalments must be gone already or students would hold both
// sets. With 3 participants, one already served, and 4 plan rows, it inserts 2 x 4 = 8 rows and
// returns 2.
int planiDagit(fb::Transaction &t, qint64 faaliyetId, bool planYenilendi, const QString &sube) {
  struct Satir {
    // Values stay as variants and are copied as read, so a null in the plan row stays null in the
    // student's row.
    QVariant vade, tutar, aciklama;
  };
  QList<Satir> plan;
  {
    fb::Query q(
        t, QStringLiteral("select VADETARIHI, VADEMIKTARI, ACIKLAMA from SENETLER"
                          " where REFERANSID = :f and REFERANS = :ref order by VADETARIHI, ID"));
    q.bind(QStringLiteral("f"), faaliyetId);
    q.bind(QStringLiteral("ref"), etkinlikTanim());
    q.exec();
    while (q.next())
      plan.append({q.value(0), q.value(1), q.value(2)});
  }
  if (plan.isEmpty())
    return 0;
  QList<qint64> katilimcilar;
  {
    fb::Query q(t, QStringLiteral("select OGRENCIID from FAALIYETLEROGRENCI where FAALIYETID = :f"
                                  " order by ID"));
    q.bind(QStringLiteral("f"), faaliyetId);
    q.exec();
    // A student listed twice in FAALIYETLEROGRENCI is kept once, otherwise the plan would be
    // charged twice.
    while (q.next())
      if (!katilimcilar.contains(q.value(0).toLongLong()))
        katilimcilar.append(q.value(0).toLongLong());
  }
  QSet<qint64> taksitliler;
  if (!planYenilendi) {
    fb::Query q(t, QStringLiteral("select distinct OGRENCIID from SENETLER where REFERANSID = :f"
                                  " and REFERANS = :ref"));
    q.bind(QStringLiteral("f"), faaliyetId);
    q.bind(QStringLiteral("ref"), finans::etkinlikOgrenci());
    q.exec();
    while (q.next())
      taksitliler.insert(q.value(0).toLongLong());
  }
  fb::Query ekle(t, kSenetEkle);
  int verilen = 0;
  for (qint64 ogrenci : std::as_const(katilimcilar)) {
    if (taksitliler.contains(ogrenci))
      continue;
    for (const Satir &s : std::as_const(plan)) {
      ekle.bind(QStringLiteral("oid"), ogrenci);
      ekle.bind(QStringLiteral("vade"), s.vade);
      ekle.bind(QStringLiteral("tutar"), s.tutar);
      ekle.bind(QStringLiteral("aciklama"), s.aciklama);
      ekle.bind(QStringLiteral("sube"), sube);
      ekle.bind(QStringLiteral("ref"), finans::etkinlikOgrenci());
      ekle.bind(QStringLiteral("fid"), faaliyetId);
      ekle.bind(QStringLiteral("tur"), etkinlikSenedi());
      // Distributed instalments carry no term, unlike those of ogrenciTaksitleriYaz.
      ekle.bind(QStringLiteral("donem"), QVariant());
      ekle.exec();
    }
    ++verilen;
  }
  return verilen;
}

// Does not look for instalments the student already has; a second call adds a second set. The rows
// carry the REFERANS that planiDagit looks for, so a later distribution without a renewed plan
// skips this student.
void ogrenciTaksitleriYaz(fb::Transaction &t, qint64 faaliyetId, qint64 ogrenciId,
                          const QList<finans::Taksit> &plan, const QString &aciklama,
                          const QString &sube, int donem, const QString &adi,
                          const QString &soyadi) {
  fb::Query ekle(t, kSenetEkle);
  for (const finans::Taksit &k : plan) {
    ekle.bind(QStringLiteral("oid"), ogrenciId);
    ekle.bind(QStringLiteral("vade"), k.vadeTarihi);
    ekle.bind(QStringLiteral("tutar"), para(k.tutar));
    ekle.bind(QStringLiteral("aciklama"), aciklama.left(250));
    ekle.bind(QStringLiteral("sube"), sube);
    ekle.bind(QStringLiteral("ref"), finans::etkinlikOgrenci());
    ekle.bind(QStringLiteral("fid"), faaliyetId);
    ekle.bind(QStringLiteral("tur"), etkinlikSenedi());
    ekle.bind(QStringLiteral("donem"), donem);
    ekle.exec();
  }
  // The result is ignored on purpose of the flow: an existing participant is as good as a new one.
  // KAYDIALAN is stored as null on this path.
  katilimciEkle(t, faaliyetId, ogrenciId, adi, soyadi, sube, QVariant());
}

} // namespace egitim
