#include "finance/senetraporlari.h"

#include "data/queries.h"
#include "finance/finansmetinleri.h"

#include <QStringList>

namespace finans {

using kres::queries::Sql;

namespace {

const QString kIptal = QStringLiteral("İptal");

// Adds "<column> >= :p1" and "<column> <= :p2" for the bounds that are given.
void tarihKosulu(QStringList &where, QVariantMap &params, const QString &column,
                 const QString &param, const QDate &t1, const QDate &t2) {
  if (t1.isValid()) {
    where << QStringLiteral("%1 >= :%2_1").arg(column, param);
    params.insert(param + QStringLiteral("_1"), t1);
  }
  if (t2.isValid()) {
    where << QStringLiteral("%1 <= :%2_2").arg(column, param);
    params.insert(param + QStringLiteral("_2"), t2);
  }
}

} // namespace

Sql senetTahsilatSorgusu(const SenetRaporFiltre &f) {
  Sql q;
  QStringList where{QStringLiteral("O.KAYITTURU = 1"),
                    QStringLiteral("COALESCE(N.REFERANS, '') <> :etkinlik")};
  q.params.insert(QStringLiteral("etkinlik"), etkinlikOgrenci());
  q.params.insert(QStringLiteral("egitimdonemi"), f.egitimDonemi());
  if (!f.taksitAciklama.isEmpty()) {
    where << QStringLiteral("N.ACIKLAMA = :aciklama");
    q.params.insert(QStringLiteral("aciklama"), f.taksitAciklama);
  }
  if (f.sinif) {
    where << QStringLiteral("E.SINIFI = :sinif");
    q.params.insert(QStringLiteral("sinif"), *f.sinif);
  }
  if (f.ogrenimSekli) {
    where << QStringLiteral("E.OGRENIMSEKLI = :ogrenimsekli");
    q.params.insert(QStringLiteral("ogrenimsekli"), *f.ogrenimSekli);
  }
  // A chosen term binds both the student's enrolment and the note; with none
  // chosen the active term does, unless every term is asked for.
  if (f.donem || !f.tumDonemler) {
    where << QStringLiteral("N.DONEMID = :donem")
          << QStringLiteral("EXISTS (SELECT 1 FROM DONEMOGRENCI DO"
                            " WHERE DO.OGRENCIID = O.ID AND DO.DONEM = :donem)");
    q.params.insert(QStringLiteral("donem"), f.donem.value_or(f.aktifDonem));
  }
  // A note belongs to the branch that wrote it, as in every other note list.
  where << QStringLiteral("N.SUBENO = :sube");
  q.params.insert(QStringLiteral("sube"), f.sube);
  if (!f.kayitDurumu.isEmpty()) {
    where << QStringLiteral("E.DURUMU = :kayitdurumu");
    q.params.insert(QStringLiteral("kayitdurumu"), f.kayitDurumu);
  }
  if (f.ayrilanlariDahilEtme) {
    where << QStringLiteral("COALESCE(E.DURUMU, '') <> :iptal");
    q.params.insert(QStringLiteral("iptal"), kIptal);
  }
  switch (f.durum) {
  case SenetRaporFiltre::Durum::Odenen:
    where << QStringLiteral("N.ODEMEDURUMU = 1");
    break;
  case SenetRaporFiltre::Durum::Odenmeyen:
    where << QStringLiteral("N.ODEMEDURUMU = 0");
    break;
  case SenetRaporFiltre::Durum::SadeceIptaller:
    where << QStringLiteral("N.IPTAL = 1");
    break;
  case SenetRaporFiltre::Durum::Tumu:
    break;
  }
  // Cancelled notes stay out unless their box is ticked, whatever the radio
  // says: "Sadece İptaller" alone therefore lists nothing. The offices read
  // the pair as one choice ("show cancelled notes, and only those"), and the
  // saved report layouts count on the radio never bringing cancelled notes in
  // by itself.
  if (!f.iptallerDahil)
    where << QStringLiteral("COALESCE(N.IPTAL, 0) <> 1");
  if (f.avukattakiler)
    where << QStringLiteral("N.AVUKATDURUM = 1");
  tarihKosulu(where, q.params, QStringLiteral("N.VADETARIHI"), QStringLiteral("vade"), f.vade1,
              f.vade2);
  tarihKosulu(where, q.params, QStringLiteral("N.ODEMETARIHI"), QStringLiteral("odeme"), f.odeme1,
              f.odeme2);
  if (!f.ozelAlan.isEmpty()) {
    where << QStringLiteral("O.OZELALAN3 = :ozelalan");
    q.params.insert(QStringLiteral("ozelalan"), f.ozelAlan);
  }
  QString sira;
  switch (f.sira) {
  case SenetRaporFiltre::Sira::VadeTarihi:
    sira = QStringLiteral("N.VADETARIHI, O.ADI, O.SOYADI, N.ID");
    break;
  case SenetRaporFiltre::Sira::OdemeTarihi:
    sira = QStringLiteral("N.ODEMETARIHI, O.ADI, O.SOYADI, N.ID");
    break;
  case SenetRaporFiltre::Sira::Isim:
    sira = QStringLiteral("O.ADI, O.SOYADI, O.ID, N.VADETARIHI, N.ID");
    break;
  }
  // The student's latest enrolment row of the term and latest parent rows, so
  // that a stray second row never lists a note twice.
  q.text = QStringLiteral("SELECT N.ID, O.ID AS OGRENCIID, O.ADI, O.SOYADI, S.SINIFADI,"
                          " OS.OGRENIMSEKLI AS OGRENIMSEKLIADI, N.VADETARIHI, N.VADEMIKTARI,"
                          " N.ODEMETARIHI, N.ODEMEMIKTARI,"
                          " COALESCE(N.VADEMIKTARI, 0) - COALESCE(N.ODEMEMIKTARI, 0) AS KALAN,"
                          " N.ACIKLAMA, N.IPTAL, N.AVUKATDURUM, E.DURUMU,"
                          " A.ADISOYADI AS ANNEADI, A.CEPTELEFONU AS ANNECEP,"
                          " B.ADISOYADI AS BABA, B.CEPTELEFONU AS BABACEP, O.OGRENCICEPTEL"
                          " FROM SENETLER N"
                          " JOIN OGRENCI O ON O.ID = N.OGRENCIID"
                          " JOIN EGITIMLER E ON %1"
                          " LEFT JOIN SINIFLAR S ON S.ID = E.SINIFI"
                          " LEFT JOIN OGRENIMSEKLI OS ON OS.ID = E.OGRENIMSEKLI"
                          " LEFT JOIN ANNEBILGISI A ON %2"
                          " LEFT JOIN BABABILGISI B ON %3"
                          " WHERE %4 ORDER BY %5")
               .arg(kres::queries::latestEducation(QStringLiteral("E"), QStringLiteral("O.ID"),
                                                   QStringLiteral(":egitimdonemi")),
                    kres::queries::parentRow(QStringLiteral("ANNEBILGISI"), QStringLiteral("A"),
                                             QStringLiteral("O.ID"), true),
                    kres::queries::parentRow(QStringLiteral("BABABILGISI"), QStringLiteral("B"),
                                             QStringLiteral("O.ID"), true),
                    where.join(QStringLiteral(" AND ")), sira);
  return q;
}

Sql odemeDurumSorgusu(const QDate &vade1, const QDate &vade2, std::optional<int> donem) {
  Sql q;
  QStringList senet{QStringLiteral("COALESCE(N.IPTAL, 0) <> 1"),
                    QStringLiteral("N.SOZLESMENO IS NOT NULL")};
  tarihKosulu(senet, q.params, QStringLiteral("N.VADETARIHI"), QStringLiteral("vade"), vade1,
              vade2);
  QString sozlesme = QStringLiteral("Z.SOZLESMETARIHI IS NOT NULL");
  if (donem) {
    sozlesme += QStringLiteral(" AND Z.DONEMID = :donem");
    q.params.insert(QStringLiteral("donem"), *donem);
  }
  // The notes are summed per contract first and the contracts read by their
  // key, so the database reads each note of the range once. One row per
  // contract: two children of the same name with equal contracts keep a row
  // each.
  q.text =
      QStringLiteral("SELECT O.ADI, O.SOYADI, Z.SOZLESMETARIHI, Z.TOPLAMTUTAR AS SOZLESMETUTARI,"
                     " COALESCE(Z.PESINAT, 0) AS PESINODEDIGI, T.ODEYECEGI, T.ODEDIGI,"
                     " T.ODEYECEGI - T.ODEDIGI AS KALAN, Z.ID AS SOZLESMEID"
                     " FROM (SELECT N.SOZLESMENO, SUM(COALESCE(N.VADEMIKTARI, 0)) AS ODEYECEGI,"
                     "   SUM(COALESCE(N.ODEMEMIKTARI, 0)) AS ODEDIGI"
                     "   FROM SENETLER N WHERE %1 GROUP BY N.SOZLESMENO) T"
                     " JOIN SOZLESME Z ON Z.ID = T.SOZLESMENO"
                     " JOIN OGRENCI O ON O.ID = Z.OGRENCIID"
                     " WHERE %2")
          .arg(senet.join(QStringLiteral(" AND ")), sozlesme);
  // Without a due range, the contracts with no note (paid in advance) are
  // listed too, with nothing due.
  if (!vade1.isValid() && !vade2.isValid())
    q.text += QStringLiteral(
                  " UNION ALL"
                  " SELECT O.ADI, O.SOYADI, Z.SOZLESMETARIHI, Z.TOPLAMTUTAR,"
                  " COALESCE(Z.PESINAT, 0), CAST(0 AS NUMERIC(18, 2)), CAST(0 AS NUMERIC(18, 2)),"
                  " CAST(0 AS NUMERIC(18, 2)), Z.ID"
                  " FROM SOZLESME Z JOIN OGRENCI O ON O.ID = Z.OGRENCIID"
                  " WHERE %1 AND NOT EXISTS (SELECT 1 FROM SENETLER N"
                  "   WHERE N.SOZLESMENO = Z.ID AND COALESCE(N.IPTAL, 0) <> 1)")
                  .arg(sozlesme);
  q.text += QStringLiteral(" ORDER BY 1, 2, 3, 9");
  return q;
}

Sql personelOdemeSorgusu(const QString &sube, const QDate &t1, const QDate &t2) {
  Sql q;
  QStringList where{QStringLiteral("K.REFERANSTURU = :tur"), QStringLiteral("K.SUBENO = :sube")};
  q.params.insert(QStringLiteral("tur"), personelOdemesi());
  q.params.insert(QStringLiteral("sube"), sube);
  tarihKosulu(where, q.params, QStringLiteral("K.ISLEMTARIHI"), QStringLiteral("tarih"), t1, t2);
  q.text = QStringLiteral("SELECT K.*, V.GELIRADI AS ISLEMADI, P.ADISOYADI AS PERSONELADI"
                          " FROM KASA K"
                          " LEFT JOIN VW_GELIR_GIDERLER V ON V.ID = K.ISLEM"
                          "   AND V.ISLEMTURU = K.ISLEMTURU"
                          " LEFT JOIN PERSONEL P ON P.ID = K.REFERANSID"
                          " WHERE %1 ORDER BY K.ISLEMTARIHI, K.ID")
               .arg(where.join(QStringLiteral(" AND ")));
  return q;
}

Sql ogrenciKasaSorgusu(int ogrenciId, std::optional<int> donem) {
  Sql q;
  q.params.insert(QStringLiteral("ogrenciid"), ogrenciId);
  q.params.insert(QStringLiteral("sozlesme"), sozlesmeSenetTahsilati());
  q.params.insert(QStringLiteral("etkinlik"), etkinlikSenetTahsilati());
  QString donemKosulu;
  if (donem) {
    donemKosulu = QStringLiteral(" AND K.DONEMID = :donem");
    q.params.insert(QStringLiteral("donem"), *donem);
  }
  q.text = QStringLiteral("SELECT K.*, V.GELIRADI AS ISLEMADI FROM KASA K"
                          " LEFT JOIN VW_GELIR_GIDERLER V ON V.ID = K.ISLEM"
                          "   AND V.ISLEMTURU = K.ISLEMTURU"
                          " WHERE K.OGRENCIID = :ogrenciid"
                          " AND COALESCE(K.REFERANSTURU, '') NOT IN (:sozlesme, :etkinlik)%1"
                          " ORDER BY K.ISLEMTARIHI, K.ID")
               .arg(donemKosulu);
  return q;
}

std::pair<QDate, QDate> tarihAraligi(Aralik aralik, const QDate &b) {
  switch (aralik) {
  case Aralik::Haftalik: {
    const QDate pazartesi = b.addDays(1 - b.dayOfWeek());
    return {pazartesi, pazartesi.addDays(6)};
  }
  case Aralik::Aylik:
    return {QDate(b.year(), b.month(), 1), QDate(b.year(), b.month(), b.daysInMonth())};
  case Aralik::Yillik:
    break;
  }
  return {QDate(b.year(), 1, 1), QDate(b.year(), b.month(), b.daysInMonth())};
}

} // namespace finans
