/*
 * Builds the SQL of the student, class, birthday, bus route, attendance and statistics reports,
 * and turns the education log into monthly counts. The builders return text together with its
 * named parameters and run nothing; egitimLoguOku, aylikDurumlar and donemYillari query through
 * the caller's transaction. Shared fragments are glued together by fixed aliases (O student, E
 * education, A mother, B father) and parameter names such as :donem, so a fragment may stand only
 * after the table it refers to. For the monthly counts, egitimLoguOku reads the sorted log,
 * aylariYuru cuts it into months, and aylikSayilar or aylikToplamlar collects them.
 */
#include "reporting/ogrenciraporlari.h"

#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/queries.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace raporlar {

namespace {

// The education row's columns after every OGRENCI column: those OGRENCI also
// has take the suffix "1", as the templates name them.
const QString kEgitimSutunlari = QStringLiteral(
    "E.ID AS ID1, E.OGRENCIID, E.DONEMI, E.SINIFI AS SINIFI1, E.OGRENIMSEKLI AS OGRENIMSEKLI1,"
    " E.DURUMU, E.AYRILISTARIHI, E.AYRILISNEDENI, E.TARIH, E.KAYITTARIHI AS KAYITTARIHI1,"
    " E.KAYITSAATI AS KAYITSAATI1, E.KAYDIALAN AS KAYDIALAN1, E.OKULNO AS OKULNO1,"
    " E.SUBENO AS SUBENO1, E.ACIKLAMALAR AS ACIKLAMALAR1");

// The latest education row of the term (the highest ID), so that a stray
// second row never lists or counts a child twice.
const QString kSonEgitim =
    QStringLiteral(" LEFT JOIN EGITIMLER E ON ") +
    kres::queries::latestEducation(QStringLiteral("E"), QStringLiteral("O.ID"),
                                   QStringLiteral(":donem"));

// The parents: at most one row each; the highest ID should there be more.
const QString kAnneBaba =
    QStringLiteral(" LEFT JOIN ANNEBILGISI A ON ") +
    kres::queries::parentRow(QStringLiteral("ANNEBILGISI"), QStringLiteral("A"),
                             QStringLiteral("O.ID"), true) +
    QStringLiteral(" LEFT JOIN BABABILGISI B ON ") +
    kres::queries::parentRow(QStringLiteral("BABABILGISI"), QStringLiteral("B"),
                             QStringLiteral("O.ID"), true);

// Registered students of branch :sube enrolled in term :donem through their
// latest enrolment row of it, the term belonging to the branch.
const QString kDonemOgrencileri = QStringLiteral(
    " FROM DONEMOGRENCI DO"
    " JOIN DONEM D ON D.ID = DO.DONEM AND D.SUBENO = :sube"
    " JOIN OGRENCI O ON O.ID = DO.OGRENCIID AND O.KAYITTURU = 1 AND O.SUBENO = :sube");
// Goes with kDonemOgrencileri, which ties the term to the branch but does not itself pick :donem.
// A student with enrolment rows 12 and 15 in the term is taken through 15 alone, so a repeated
// enrolment gives no second line.
const QString kSonKayit =
    QStringLiteral("DO.DONEM = :donem AND DO.ID = (SELECT MAX(DO2.ID) FROM DONEMOGRENCI DO2"
                   " WHERE DO2.OGRENCIID = O.ID AND DO2.DONEM = :donem)");

// A school number made of digits only sorts as an integer, before the rest,
// which sort by text; no number is ever cast that is not one.
QString okulNoSirasi(const QString &alan) {
  // The pattern must match the whole trimmed value, and 18 digits is the longest length that is
  // sure to fit a BIGINT. Longer numbers, and a NULL, fall to the text group.
  const QString sayi = QStringLiteral("TRIM(%1) SIMILAR TO '[0-9]{1,18}'").arg(alan);
  // Three sort keys: group, numeric value, text. 9, 10 and A3 come out in that order, where plain
  // text would put 10 before 9. The middle CASE is NULL for non-numbers, so those are ordered by
  // the third key.
  return QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END,"
                        " CASE WHEN %1 THEN CAST(TRIM(%2) AS BIGINT) END, %2")
      .arg(sayi, alan);
}

// Returns the whole ORDER BY clause, or nothing for Siralama::Yok. The class name leads unless
// sinifBagimsiz is set, and O.ID comes last so that namesakes keep a fixed order: Adi by class
// gives S.SINIFADI, O.ADI, O.SOYADI, O.ID.
QString siralama(Siralama s, bool sinifBagimsiz, const QString &sinifAdi, bool okulNoSayi) {
  QString alanlar;
  switch (s) {
  case Siralama::Yok:
    return {};
  case Siralama::Adi:
    alanlar = QStringLiteral("O.ADI, O.SOYADI");
    break;
  case Siralama::Soyadi:
    alanlar = QStringLiteral("O.SOYADI, O.ADI");
    break;
  case Siralama::OkulNo:
    alanlar = okulNoSayi ? okulNoSirasi(QStringLiteral("O.OKULNO")) : QStringLiteral("O.OKULNO");
    break;
  }
  return QStringLiteral(" ORDER BY ") +
         (sinifBagimsiz ? QString() : sinifAdi + QStringLiteral(", ")) + alanlar +
         QStringLiteral(", O.ID");
}

// The conditions the student list and the class report share.
QStringList ortakKosullar(const OgrenciFiltresi &f, QVariantMap &p) {
  // Each condition that names a parameter puts its value into p in the same step; the two must
  // stay together. The values of kSonKayit come from subeDonem(), which the callers store in p
  // first.
  QStringList w{kSonKayit};
  if (!f.ozelAlan.isEmpty()) {
    w << QStringLiteral("O.OZELALAN3 = :ozelalan");
    p.insert(QStringLiteral("ozelalan"), f.ozelAlan);
  }
  // A restriction of zero or more wins over the class chosen in the filter. Both use :sinif, so
  // only one of them may enter the query.
  if (f.sinifKisiti >= 0) {
    w << QStringLiteral("E.SINIFI = :sinif");
    p.insert(QStringLiteral("sinif"), f.sinifKisiti);
  } else if (f.sinif) {
    w << QStringLiteral("E.SINIFI = :sinif");
    p.insert(QStringLiteral("sinif"), *f.sinif);
  }
  if (f.ogrenimSekli) {
    w << QStringLiteral("E.OGRENIMSEKLI = :ogrenimsekli");
    p.insert(QStringLiteral("ogrenimsekli"), *f.ogrenimSekli);
  }
  if (!f.kayitDurumu.isEmpty()) {
    w << QStringLiteral("E.DURUMU = :durum");
    p.insert(QStringLiteral("durum"), f.kayitDurumu);
  } else {
    // COALESCE keeps students whose status is NULL, including those without an education row: NULL
    // <> :iptal would be unknown and drop them. A chosen status, in contrast, requires such a row.
    w << QStringLiteral("COALESCE(E.DURUMU, '') <> :iptal");
    p.insert(QStringLiteral("iptal"), kIptal);
  }
  return w;
}

// The two parameters that the shared fragments name; the builders add their own to this map.
QVariantMap subeDonem(const QString &sube, int donem) {
  return {{QStringLiteral("sube"), sube}, {QStringLiteral("donem"), donem}};
}

} // namespace

// The empty first entry stands for no chosen status, which the filters test with isEmpty().
QStringList kayitDurumlari() {
  return {QString(),
          QStringLiteral("Bekliyor"),
          kDevamEdiyor,
          QStringLiteral("Tamamladı"),
          QStringLiteral("Dondurdu"),
          kIptal};
}

QString ayAdi(int ay) {
  static const QStringList adlar{
      QStringLiteral("Ocak"),   QStringLiteral("Şubat"),   QStringLiteral("Mart"),
      QStringLiteral("Nisan"),  QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
      QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
      QStringLiteral("Ekim"),   QStringLiteral("Kasım"),   QStringLiteral("Aralık")};
  // Months count from 1, so 3 gives "Mart"; a number outside 1 to 12 gives an empty text instead
  // of reaching past the list.
  return ay >= 1 && ay <= 12 ? adlar.at(ay - 1) : QString();
}

// The texts must match exactly, letter case included; anything else means Siralama::Yok and so a
// query without ORDER BY.
Siralama siralamaOf(const QString &metin) {
  if (metin == QStringLiteral("Adına Göre"))
    return Siralama::Adi;
  if (metin == QStringLiteral("Soyadına Göre"))
    return Siralama::Soyadi;
  if (metin == QStringLiteral("Öğrenci Numarasına Göre"))
    return Siralama::OkulNo;
  return Siralama::Yok;
}

Sql ogrenciListesi(const OgrenciFiltresi &f) {
  Sql q;
  q.params = subeDonem(f.sube, f.donem);
  QStringList w = ortakKosullar(f, q.params);
  if (f.sutKullaniyor)
    w << QStringLiteral("O.OZELALAN2 = 1");
  // The joins depend on their order: S is found through E.SINIFI, so it follows kSonEgitim. They
  // are left joins, so a student without class or parent rows is still listed, with NULLs there.
  // O.* comes first, and the suffixed education columns keep its names unambiguous.
  q.text = QStringLiteral("SELECT O.*, ") + kEgitimSutunlari +
           QStringLiteral(", S.SINIFADI AS SINIFADIX, A.CEPTELEFONU AS ANNECEP,"
                          " A.ADISOYADI AS ANNEADI, B.CEPTELEFONU AS BABACEP,"
                          " B.ADISOYADI AS BABAADI, B.MESLEGI AS BABAMESLEK,"
                          " A.MESLEGI AS ANNEMESLEK") +
           kDonemOgrencileri + kSonEgitim +
           QStringLiteral(" LEFT JOIN SINIFLAR S ON S.ID = E.SINIFI") + kAnneBaba +
           QStringLiteral(" WHERE ") + w.join(QStringLiteral(" AND ")) +
           siralama(f.siralama, f.sinifBagimsiz, QStringLiteral("S.SINIFADI"), true);
  return q;
}

Sql sinifRaporu(const OgrenciFiltresi &f, SinifModu mod) {
  Sql q;
  q.params = subeDonem(f.sube, f.donem);
  const QStringList w = ortakKosullar(f, q.params);
  // Ends with the complete WHERE clause, so each mode adds only its columns in front and its
  // grouping or order behind. The teacher is reached through the class, hence P after S.
  const QString from = kDonemOgrencileri + kSonEgitim +
                       QStringLiteral(" LEFT JOIN SINIFLAR S ON S.ID = E.SINIFI"
                                      " LEFT JOIN OGRENIMSEKLI OS ON OS.ID = E.OGRENIMSEKLI"
                                      " LEFT JOIN PERSONEL P ON P.ID = S.OGRETMEN WHERE ") +
                       w.join(QStringLiteral(" AND "));
  // The first two modes count students per group; those without a class share groups with a NULL
  // class name. The filter's sort order is used by the student list alone, where school numbers
  // sort as plain text.
  switch (mod) {
  case SinifModu::SinifListesi:
    q.text = QStringLiteral("SELECT P.ADISOYADI, S.SINIFADI, OS.OGRENIMSEKLI AS OGRENIMSEKLIX,"
                            " COUNT(*) AS OGRENCISAYISI") +
             from +
             QStringLiteral(" GROUP BY P.ADISOYADI, S.SINIFADI, OS.OGRENIMSEKLI"
                            " ORDER BY S.SINIFADI, OS.OGRENIMSEKLI, P.ADISOYADI");
    break;
  case SinifModu::Cinsiyet:
    q.text = QStringLiteral("SELECT O.CINSIYETI, S.SINIFADI, OS.OGRENIMSEKLI AS OGRENIMSEKLIX,"
                            " COUNT(*) AS OGRENCISAYISI") +
             from +
             QStringLiteral(" GROUP BY O.CINSIYETI, S.SINIFADI, OS.OGRENIMSEKLI"
                            " ORDER BY S.SINIFADI, OS.OGRENIMSEKLI, O.CINSIYETI");
    break;
  case SinifModu::SinifOgrenciListesi:
    q.text =
        QStringLiteral("SELECT P.ADISOYADI, S.SINIFADI, O.*, OS.OGRENIMSEKLI AS OGRENIMSEKLIX") +
        from + siralama(f.siralama, f.sinifBagimsiz, QStringLiteral("S.SINIFADI"), false);
    break;
  }
  return q;
}

Sql dogumGunu(const DogumGunuFiltresi &f) {
  Sql q;
  q.params = subeDonem(f.sube, f.donem);
  q.params.insert(QStringLiteral("ay"), f.ay);
  const QString ogrAy = QStringLiteral("EXTRACT(MONTH FROM O.DOGUMTARIHI) = :ay");
  const QString anneAy = QStringLiteral("EXTRACT(MONTH FROM A.DOGUMTARIHI) = :ay");
  const QString babaAy = QStringLiteral("EXTRACT(MONTH FROM B.DOGUMTARIHI) = :ay");
  // A parent's columns: always, or with "Tümü" only for a parent born in the month.
  auto veli = [&](const QString &alias, const QString &kosul, const QString &onEk) {
    // For alias A and prefix ANNE this yields A.ADISOYADI AS ANNEADI, A.CEPTELEFONU AS ANNECEP and
    // A.DOGUMTARIHI AS ANNEDOGUMTARIHI. With Tumu each value is wrapped in a CASE on kosul, so a
    // mother born in another month leaves NULLs although the child's row is listed.
    QStringList s;
    for (const auto &[sutun, ad] :
         {std::pair{QStringLiteral("ADISOYADI"), QStringLiteral("ADI")},
          {QStringLiteral("CEPTELEFONU"), QStringLiteral("CEP")},
          {QStringLiteral("DOGUMTARIHI"), QStringLiteral("DOGUMTARIHI")}}) {
      const QString deger = alias + QLatin1Char('.') + sutun;
      s << (f.kisi == DogumGunuKisi::Tumu
                ? QStringLiteral("CASE WHEN %1 THEN %2 END").arg(kosul, deger)
                : deger) +
               QStringLiteral(" AS ") + onEk + ad;
    }
    return s.join(QStringLiteral(", "));
  };
  // EXISTS instead of a join, so that several enrolment rows in the term do not repeat the
  // student.
  QStringList w{QStringLiteral("EXISTS (SELECT 1 FROM DONEMOGRENCI DO WHERE DO.OGRENCIID = O.ID"
                               " AND DO.DONEM = :donem)")};
  switch (f.kisi) {
  case DogumGunuKisi::Ogrenci:
    w << ogrAy;
    break;
  case DogumGunuKisi::AnneBaba:
    w << QStringLiteral("(%1 OR %2)").arg(anneAy, babaAy);
    break;
  case DogumGunuKisi::Tumu:
    // The brackets keep the OR together once the conditions are joined with AND. A missing birth
    // date makes its own part unknown and does not stop another part from matching.
    w << QStringLiteral("(%1 OR %2 OR %3)").arg(ogrAy, anneAy, babaAy);
    break;
  }
  // No status means no condition here, unlike in ortakKosullar, which then leaves out kIptal.
  if (!f.kayitDurumu.isEmpty()) {
    w << QStringLiteral("E.DURUMU = :durum");
    q.params.insert(QStringLiteral("durum"), f.kayitDurumu);
  }
  // The student mode sorts by day alone, since the month is the same in all its rows. In the other
  // modes a row may be there because of a parent, so names decide the order.
  q.text = QStringLiteral("SELECT O.*, ") + kEgitimSutunlari +
           QStringLiteral(", S.SINIFADI AS SINIFADIX, ") +
           veli(QStringLiteral("A"), anneAy, QStringLiteral("ANNE")) + QStringLiteral(", ") +
           veli(QStringLiteral("B"), babaAy, QStringLiteral("BABA")) +
           QStringLiteral(" FROM OGRENCI O") + kSonEgitim +
           QStringLiteral(" LEFT JOIN SINIFLAR S ON S.ID = E.SINIFI") + kAnneBaba +
           QStringLiteral(" WHERE O.KAYITTURU = 1 AND O.SUBENO = :sube AND ") +
           w.join(QStringLiteral(" AND ")) +
           (f.kisi == DogumGunuKisi::Ogrenci
                ? QStringLiteral(" ORDER BY EXTRACT(DAY FROM O.DOGUMTARIHI), O.ADI, O.SOYADI, O.ID")
                : QStringLiteral(" ORDER BY O.ADI, O.SOYADI, O.ID"));
  return q;
}

QString dogumGunuSablonu(DogumGunuKisi kisi, int olay) {
  // olay 1 and 2 settle the template whatever kisi is. For other values kisi decides, and Tumu
  // leaves the switch to share the last template with olay 2.
  if (olay == 1)
    return QStringLiteral("evlilikyildonumu.fr3");
  if (olay == 2)
    return QStringLiteral("dogumgunu_evlilik.fr3");
  switch (kisi) {
  case DogumGunuKisi::Ogrenci:
    return QStringLiteral("dogumgunu.fr3");
  case DogumGunuKisi::AnneBaba:
    return QStringLiteral("dogumgunu_veli.fr3");
  case DogumGunuKisi::Tumu:
    break;
  }
  return QStringLiteral("dogumgunu_evlilik.fr3");
}

Sql guzergah(const GuzergahFiltresi &f) {
  Sql q;
  q.params = subeDonem(f.sube, f.donem);
  q.params.insert(QStringLiteral("bekliyor"), QStringLiteral("Bekliyor"));
  q.params.insert(QStringLiteral("devam"), kDevamEdiyor);
  // A student whose status is NULL or empty counts as a passenger, along with those waiting or
  // continuing; other statuses are left out. The branch is checked on both the student and the
  // term.
  QStringList w{
      QStringLiteral("O.KAYITTURU = 1 AND O.SERVISLI = 1 AND O.SUBENO = :sube"),
      QStringLiteral("EXISTS (SELECT 1 FROM DONEMOGRENCI DO JOIN DONEM D ON D.ID = DO.DONEM"
                     " WHERE DO.OGRENCIID = O.ID AND DO.DONEM = :donem AND D.SUBENO = :sube)"),
      QStringLiteral("COALESCE(E.DURUMU, '') IN ('', :bekliyor, :devam)")};
  if (f.sinif) {
    w << QStringLiteral("E.SINIFI = :sinif");
    q.params.insert(QStringLiteral("sinif"), *f.sinif);
  }
  if (f.ogrenimSekli) {
    w << QStringLiteral("E.OGRENIMSEKLI = :ogrenimsekli");
    q.params.insert(QStringLiteral("ogrenimsekli"), *f.ogrenimSekli);
  }
  if (!f.guzergah.isEmpty()) {
    // POSITION looks for the text anywhere in the route and treats % and _ as ordinary characters,
    // which LIKE would not. The CAST gives the parameter a type, and the text is cut to the same
    // 150 characters so that it fits.
    w << QStringLiteral("POSITION(CAST(:guzergah AS VARCHAR(150)) IN O.SERVISGUZERGAHI) > 0");
    q.params.insert(QStringLiteral("guzergah"), f.guzergah.left(150));
  }
  q.text = QStringLiteral("SELECT O.*, ") + kEgitimSutunlari +
           QStringLiteral(", S.SINIFADI AS SINIFADIX, A.CEPTELEFONU AS ANNECEP,"
                          " A.ADISOYADI AS ANNEADI, B.CEPTELEFONU AS BABACEP,"
                          " B.ADISOYADI AS BABAADI, B.ISADRESI"
                          " FROM OGRENCI O") +
           kSonEgitim + QStringLiteral(" LEFT JOIN SINIFLAR S ON S.ID = E.SINIFI") + kAnneBaba +
           QStringLiteral(" WHERE ") + w.join(QStringLiteral(" AND ")) +
           (f.adaGore ? QStringLiteral(" ORDER BY O.ADI, O.SOYADI, O.ID")
                      : QStringLiteral(" ORDER BY O.SERVISGUZERGAHI, O.ADI, O.SOYADI, O.ID"));
  return q;
}

namespace {
const QString kVeliSutunlari = QStringLiteral(
    "A.ADISOYADI AS ANNEADI, A.CEPTELEFONU AS ANNECEP, A.MESLEGI AS ANNEMESLEK,"
    " A.MEZUNIYETDURUMU AS ANNEMEZUNIYET, B.ADISOYADI AS BABAADI, B.CEPTELEFONU AS BABACEP,"
    " B.MESLEGI AS BABAMESLEK, B.MEZUNIYETDURUMU AS BABAMEZUNIYET");
}

Sql mevcut(const MevcutFiltresi &f) {
  Sql q;
  q.params = subeDonem(f.sube, f.donem);
  QStringList w{kSonKayit};
  // The date the period applies to: leaving for ayrilanlar, otherwise the start date in the
  // student row. It enters the query only through the bounds below.
  const QString alan =
      f.ayrilanlar ? QStringLiteral("E.AYRILISTARIHI") : QStringLiteral("O.KRESBASLANGICTARIHI");
  // Both bounds are inclusive and independent of each other. As soon as one is set, students
  // without that date drop out, because a comparison with NULL is not true.
  if (f.ilk.isValid()) {
    w << alan + QStringLiteral(" >= :ilk");
    q.params.insert(QStringLiteral("ilk"), f.ilk);
  }
  if (f.son.isValid()) {
    w << alan + QStringLiteral(" <= :son");
    q.params.insert(QStringLiteral("son"), f.son);
  }
  q.text = QStringLiteral("SELECT O.*, E.DURUMU, E.AYRILISTARIHI, ") + kVeliSutunlari +
           kDonemOgrencileri + kSonEgitim + kAnneBaba + QStringLiteral(" WHERE ") +
           w.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY O.ADI, O.SOYADI, O.ID");
  return q;
}

Sql genel(const QString &sube, int donem) {
  // One line per enrolled student whatever the education status, because kSonKayit is the only
  // condition besides those in the joins.
  return {QStringLiteral("SELECT O.*, E.DURUMU, OS.OGRENIMSEKLI AS OGRENIM, ") + kVeliSutunlari +
              kDonemOgrencileri + kSonEgitim +
              QStringLiteral(" LEFT JOIN OGRENIMSEKLI OS ON OS.ID = E.OGRENIMSEKLI") + kAnneBaba +
              QStringLiteral(" WHERE ") + kSonKayit +
              QStringLiteral(" ORDER BY O.ADI, O.SOYADI, O.ID"),
          subeDonem(sube, donem)};
}

// ---------------------------------------------------------------- monthly counts

Sql egitimLogu() {
  // aylariYuru compares each row with the one after it, so a student's rows must be adjacent and
  // in date order; L.ID settles rows of the same day. The left join keeps log rows whose term no
  // longer resolves.
  return {QStringLiteral("SELECT L.OGRENCIID, L.TARIH, L.DURUMU, L.SUBENO, D.DONEMADI"
                         " FROM EGITIMLOG L LEFT JOIN DONEM D ON D.ID = L.DONEMI"
                         " ORDER BY L.OGRENCIID, L.TARIH, L.ID"),
          {}};
}

QList<LogSatiri> egitimLoguOku(fb::Transaction &tr) {
  fb::Query q(tr, egitimLogu().text);
  q.exec();
  QList<LogSatiri> satirlar;
  // The term name (column 4) goes in before the branch (column 3), following the field order of
  // LogSatiri. The row order of the query must be kept.
  while (q.next())
    satirlar.append({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString(),
                     q.value(4).toString(), q.value(3).toString()});
  return satirlar;
}

// Calls ay once for each month of each period, with the row that opened the period and the first
// day of the month. A period ends at the student's next row if that has a status other than
// kDevamEdiyor, else at bugun. The log must be sorted as egitimLogu() sorts it.
void aylariYuru(const QList<LogSatiri> &log, const QDate &bugun,
                const std::function<void(const LogSatiri &, const QDate &ay)> &ay) {
  for (qsizetype i = 0; i < log.size(); ++i) {
    const LogSatiri &r = log.at(i);
    QDate son = bugun;
    if (i + 1 < log.size()) {
      const LogSatiri &n = log.at(i + 1);
      // Only the same student's next row closes the period.
      if (n.ogrenciId == r.ogrenciId && n.durumu != kDevamEdiyor) {
        son = n.tarih;
        // The closing row is used up here; otherwise the next turn would take it as the start of a
        // period.
        ++i;
      }
    }
    // Checked after the closing row has been consumed, so a missing date drops the whole period
    // and not just one of its two rows.
    if (!r.tarih.isValid() || !son.isValid())
      continue;
    // The end month is not counted: from 15 March to 10 June gives March, April and May, and a
    // period within one month gives nothing. Both ends are moved to the first day, so the days do
    // not affect the comparison.
    const QDate e(son.year(), son.month(), 1);
    for (QDate s(r.tarih.year(), r.tarih.month(), 1); s < e; s = s.addMonths(1))
      ay(r, s);
  }
}

// One line per student and month, not summed; a student with two periods covering the same month
// appears twice in it.
QList<AySatiri> aylikSayilar(const QList<LogSatiri> &log, const QDate &bugun) {
  QList<AySatiri> sonuc;
  aylariYuru(log, bugun, [&sonuc](const LogSatiri &r, const QDate &s) {
    sonuc.append({s.month(), s.year(), ayAdi(s.month()), r.ogrenciId, r.donem, r.sube});
  });
  return sonuc;
}

QList<AySayisi> aylikToplamlar(const QList<LogSatiri> &log, const QDate &bugun) {
  // Maps a key to an index in sonuc rather than to a pointer, because append() may move the
  // elements. The result keeps the order in which the groups first appear.
  QHash<QString, qsizetype> yer;
  QList<AySayisi> sonuc;
  aylariYuru(log, bugun, [&](const LogSatiri &r, const QDate &s) {
    // The separator character keeps neighbouring parts apart: without it, term "1" with branch
    // "12" would share a key with term "11" and branch "2".
    const QString anahtar = r.donem + QChar(1) + r.sube + QChar(1) + QString::number(s.year()) +
                            QChar(1) + QString::number(s.month());
    auto it = yer.find(anahtar);
    if (it == yer.end()) {
      it = yer.insert(anahtar, sonuc.size());
      sonuc.append({r.donem, r.sube, s.year(), s.month(), 0});
    }
    // The entry starts at 0 and is counted here, so a new group and a known one take the same
    // path.
    ++sonuc[*it].sayi;
  });
  return sonuc;
}

// ---------------------------------------------------------------- statistics

namespace {

// The term's students: enrolled in the term, joined with each of their
// education rows (any term) that have a status other than "İptal".
const QString kDonemNufusu = QStringLiteral(
    " FROM DONEMOGRENCI DO JOIN DONEM D ON D.ID = DO.DONEM"
    " JOIN OGRENCI O ON O.ID = DO.OGRENCIID"
    " JOIN EGITIMLER E ON E.OGRENCIID = O.ID AND COALESCE(E.DURUMU, '') NOT IN ('', :iptal)");
// Starts with AND, so it can only follow an existing condition.
const QString kKayitli = QStringLiteral(" AND O.KAYITTURU = 1");

QString bayrak(const QString &alan, const QString &bir, const QString &sifir) {
  // The labels go into the SQL as quoted literals, not as parameters, so they must be constants
  // without an apostrophe. NULL and values other than 0 and 1 get an empty label.
  return QStringLiteral("CASE %1 WHEN 1 THEN '%2' WHEN 0 THEN '%3' ELSE '' END")
      .arg(alan, bir, sifir);
}

// One chart: etiket is the SQL expression to group by and deger the one counted. ekJoin is added
// to the standard population only, so an entry with its own nufus must bring the joins it needs.
struct Kalem {
  const char *baslik;
  bool kayit;
  QString etiket, deger, ekJoin, nufus; // nufus empty: the term's students
  bool kayitli;
};

const QList<Kalem> &kalemler() {
  // The position in this list is the number pasta() takes, so moving an entry changes what callers
  // get. The age entry subtracts the years and takes off one if the birthday is still ahead,
  // comparing month * 120 + day: on 10 March 2024 (370) a child born 20 May 2019 (620) is 5 - 1 =
  // 4.
  static const QList<Kalem> k{
      {"Cinsiyet Dağılımı",
       false,
       QStringLiteral("O.CINSIYETI"),
       QStringLiteral("O.CINSIYETI"),
       {},
       {},
       true},
      {"Yaş Dağılımı",
       false,
       QStringLiteral(
           "CASE WHEN O.DOGUMTARIHI IS NULL THEN '' ELSE"
           " CAST(EXTRACT(YEAR FROM CAST(:bugun AS DATE)) - EXTRACT(YEAR FROM O.DOGUMTARIHI)"
           " - CASE WHEN EXTRACT(MONTH FROM CAST(:bugun AS DATE)) * 120"
           " + EXTRACT(DAY FROM CAST(:bugun AS DATE))"
           " < EXTRACT(MONTH FROM O.DOGUMTARIHI) * 120 + EXTRACT(DAY FROM O.DOGUMTARIHI)"
           " THEN 1 ELSE 0 END AS VARCHAR(10)) || ' Yaşında' END"),
       QStringLiteral("O.DOGUMTARIHI"),
       {},
       QStringLiteral(" FROM DONEMOGRENCI DO JOIN DONEM D ON D.ID = DO.DONEM"
                      " JOIN OGRENCI O ON O.ID = DO.OGRENCIID"),
       true},
      {"Tanıdık Dağılımı",
       false,
       bayrak(QStringLiteral("O.TANIDIKMI"), QStringLiteral("Tanıdık"),
              QStringLiteral("Tanıdık Değil")),
       QStringLiteral("O.TANIDIKMI"),
       {},
       {},
       true},
      {"Anne Eğitim Durumu",
       false,
       QStringLiteral("A.MEZUNIYETDURUMU"),
       QStringLiteral("A.ID"),
       QStringLiteral(" JOIN ANNEBILGISI A ON A.OGRENCIID = O.ID"),
       {},
       true},
      {"Baba Egitim Durumu",
       false,
       QStringLiteral("B.MEZUNIYETDURUMU"),
       QStringLiteral("B.ID"),
       QStringLiteral(" JOIN BABABILGISI B ON B.OGRENCIID = O.ID"),
       {},
       true},
      {"Mesleklere Göre Dağılım (Baba)",
       false,
       QStringLiteral("B.MESLEGI"),
       QStringLiteral("B.ID"),
       QStringLiteral(" JOIN BABABILGISI B ON B.OGRENCIID = O.ID"),
       {},
       true},
      {"Mesleklere Göre Dağılım (Anne)",
       false,
       QStringLiteral("A.MESLEGI"),
       QStringLiteral("A.ID"),
       QStringLiteral(" JOIN ANNEBILGISI A ON A.OGRENCIID = O.ID"),
       {},
       true},
      {"Öğrencinin Odası Varmı",
       false,
       bayrak(QStringLiteral("OD.ODASIVARMI"), QStringLiteral("Odası Var Olanlar"),
              QStringLiteral("Odası Olmayanlar")),
       QStringLiteral("OD.ID"),
       QStringLiteral(" JOIN OGRENCI_DETAY OD ON OD.OGRENCIID = O.ID"),
       {},
       true},
      {"Aile Birliktemi Yaşıyor",
       false,
       bayrak(QStringLiteral("O.ANNEBABADURUMU"), QStringLiteral("Birlikte Yaşıyor"),
              QStringLiteral("Ayrı Yaşıyor")),
       QStringLiteral("O.ID"),
       {},
       {},
       false},
      {"Öğrenci Velisi Kim",
       false,
       bayrak(QStringLiteral("O.VELIANNEMI"), QStringLiteral("Öğrenci Velisi Anne"),
              QStringLiteral("Öğrenci Velisi Baba")),
       QStringLiteral("O.ID"),
       {},
       {},
       false},
      {"Öğrenci Ayrılış Sebepleri",
       true,
       QStringLiteral("E.AYRILISNEDENI"),
       QStringLiteral("E.ID"),
       {},
       QStringLiteral(
           " FROM EGITIMLER E WHERE E.DONEMI = :donem AND COALESCE(E.AYRILISNEDENI, '') <> ''"),
       false},
  };
  return k;
}

} // namespace

QList<PastaKalemi> pastaKalemleri() {
  QList<PastaKalemi> l;
  // Same order as kalemler(), so a position in the returned list can be passed to pasta().
  for (const Kalem &k : kalemler())
    l.append({QString::fromUtf8(k.baslik), k.kayit});
  return l;
}

Sql pasta(int kalem, int donem, const QDate &bugun) {
  // kalem must be a valid position; at() does not accept one outside the list.
  const Kalem &k = kalemler().at(kalem);
  Sql q;
  q.params.insert(QStringLiteral("donem"), donem);
  QString ic;
  // Three shapes of population. One that reads from EGITIMLER already has its WHERE with :donem
  // and is used as it is; another own population lacks only the WHERE; an empty one means
  // kDonemNufusu, which also needs :iptal.
  if (k.nufus.contains(QStringLiteral("FROM EGITIMLER"))) {
    ic = k.nufus;
  } else if (!k.nufus.isEmpty()) {
    ic = k.nufus + QStringLiteral(" WHERE DO.DONEM = :donem") + (k.kayitli ? kKayitli : QString());
  } else {
    q.params.insert(QStringLiteral("iptal"), kIptal);
    ic = kDonemNufusu + k.ekJoin + QStringLiteral(" WHERE DO.DONEM = :donem") +
         (k.kayitli ? kKayitli : QString());
  }
  // Bound only where the label expression names it, as the age entry does.
  if (k.etiket.contains(QStringLiteral(":bugun")))
    q.params.insert(QStringLiteral("bugun"), bugun);
  // COUNT(DEGER) skips NULLs, so children without a birth date form a group with an empty label
  // and the count 0. The three parts are filled in by one arg() call, which does not search the
  // inserted SQL for further place markers.
  q.text = QStringLiteral("SELECT ETIKET, COUNT(DEGER) AS SAYISI FROM (SELECT %1 AS ETIKET,"
                          " %2 AS DEGER%3) GROUP BY ETIKET ORDER BY ETIKET")
               .arg(k.etiket, k.deger, ic);
  return q;
}

QList<AylikDurum> aylikDurumlar(fb::Transaction &tr, const QString &sube, int donem, int yil) {
  QList<AylikDurum> sonuc;
  // An aggregate without GROUP BY gives one row even if no education row matches; its sums are
  // then NULL and read as 0. The first sum counts those registered up to the month's end who have
  // the continuing status now, the others those who left within the month.
  fb::Query q(tr, QStringLiteral(
                      "SELECT"
                      " SUM(CASE WHEN DURUMU = :devam AND KAYITTARIHI <= :son THEN 1 ELSE 0 END),"
                      " SUM(CASE WHEN DURUMU = :iptal AND AYRILISTARIHI BETWEEN :ilk AND :son"
                      " THEN 1 ELSE 0 END),"
                      " SUM(CASE WHEN DURUMU = :tamam AND AYRILISTARIHI BETWEEN :ilk AND :son"
                      " THEN 1 ELSE 0 END),"
                      " SUM(CASE WHEN DURUMU = :dondu AND AYRILISTARIHI BETWEEN :ilk AND :son"
                      " THEN 1 ELSE 0 END)"
                      " FROM EGITIMLER WHERE SUBENO = :sube AND DONEMI = :donem"));
  // The same query object is bound anew for each month, from December back to January, and the
  // result keeps that order.
  for (int ay = 12; ay >= 1; --ay) {
    const QDate ilk(yil, ay, 1);
    // The last day is the first plus the month's length less one: for February 2024, 1 + 29 - 1 =
    // 29. Both ends belong to the BETWEEN range.
    q.bindAll({{QStringLiteral("devam"), kDevamEdiyor},
               {QStringLiteral("iptal"), kIptal},
               {QStringLiteral("tamam"), QStringLiteral("Tamamladı")},
               {QStringLiteral("dondu"), QStringLiteral("Dondurdu")},
               {QStringLiteral("ilk"), ilk},
               {QStringLiteral("son"), ilk.addDays(ilk.daysInMonth() - 1)},
               {QStringLiteral("sube"), sube},
               {QStringLiteral("donem"), donem}});
    q.exec();
    if (!q.next())
      continue;
    // A month without continuing students gets no such line, while the three statuses below are
    // added even when their count is 0.
    if (q.value(0).toInt() > 0)
      sonuc.append({ay, ayAdi(ay), QStringLiteral("Devam Edenler"), q.value(0).toInt()});
    // Must stay in the order of sums 1 to 3 in the SELECT, because i + 1 picks the column.
    const char *durumlar[] = {"İptal", "Tamamladı", "Dondurdu"};
    for (int i = 0; i < 3; ++i)
      sonuc.append({ay, ayAdi(ay), QString::fromUtf8(durumlar[i]), q.value(i + 1).toInt()});
    q.close();
  }
  return sonuc;
}

QList<int> donemYillari(fb::Transaction &tr, int buYil) {
  // Starting with buYil means the list is not empty even when there are no terms; the set drops
  // repeated years.
  QSet<int> yillar{buYil};
  fb::Query q(tr, QStringLiteral("SELECT DONEMADI, EXTRACT(YEAR FROM TARIH),"
                                 " EXTRACT(YEAR FROM KAYITTARIHI) FROM DONEM"));
  q.exec();
  // Takes years from 1900 to 2099 that have no digit on either side: "2023-2024" gives both years,
  // while "120245" gives none.
  static const QRegularExpression yilDeseni(QStringLiteral("(?<!\\d)(19|20)\\d\\d(?!\\d)"));
  while (q.next()) {
    for (int i : {1, 2})
      if (!q.value(i).isNull())
        yillar.insert(q.value(i).toInt());
    auto it = yilDeseni.globalMatch(q.value(0).toString());
    while (it.hasNext())
      yillar.insert(it.next().captured(0).toInt());
  }
  QList<int> l(yillar.begin(), yillar.end());
  // A QSet has no useful order, so the years are sorted here, newest first.
  std::sort(l.begin(), l.end(), std::greater<int>());
  return l;
}

Sql mahalle(int secim, bool iptallerDahil, int donem) {
  // This choice counts the students with KAYITTURU 0 over all terms; donem and iptallerDahil play
  // no part, so there is nothing to bind.
  if (secim == 2)
    return {QStringLiteral("SELECT O.OGRENCIMAHALLE, COUNT(*) AS SAYISI FROM OGRENCI O"
                           " WHERE O.KAYITTURU = 0 GROUP BY O.OGRENCIMAHALLE"
                           " ORDER BY O.OGRENCIMAHALLE"),
            {}};
  Sql q;
  q.params.insert(QStringLiteral("donem"), donem);
  QString kosul;
  if (!iptallerDahil) {
    // Continues the ON condition of the EGITIMLER join, hence the leading AND. It leaves out rows
    // without a status as well as cancelled ones.
    kosul = QStringLiteral(" AND COALESCE(E.DURUMU, '') NOT IN ('', :iptal)");
    q.params.insert(QStringLiteral("iptal"), kIptal);
  }
  q.text = QStringLiteral("SELECT O.OGRENCIMAHALLE, COUNT(*) AS SAYISI"
                          " FROM DONEMOGRENCI DO JOIN OGRENCI O ON O.ID = DO.OGRENCIID"
                          " JOIN EGITIMLER E ON E.OGRENCIID = O.ID") +
           kosul + QStringLiteral(" WHERE DO.DONEM = :donem") +
           (secim == 1 ? kKayitli : QString()) +
           QStringLiteral(" GROUP BY O.OGRENCIMAHALLE ORDER BY O.OGRENCIMAHALLE");
  return q;
}

} // namespace raporlar
