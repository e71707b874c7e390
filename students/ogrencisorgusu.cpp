/*
 * Builds the SQL text and the parameters of two student lists and returns them together; nothing
 * is executed here. The search list grows with the criteria that are set, while the term list has
 * a fixed text. Values travel as named parameters, so each name added to a text needs its entry in
 * params.
 */
#include "students/ogrencisorgusu.h"

#include <QStringList>

namespace kres {

namespace {

const QString kIptal = QStringLiteral("İptal");

// Tells a criterion that was set from one left open. The number 0 counts as set.
bool secildi(const QVariant &v) {
  return v.isValid() && !v.isNull();
}

} // namespace

// Finds the students of a branch by criteria on the student and on the education row of one term.
// Criteria left empty add neither text nor parameter.
queries::Sql ogrenciSecSorgusu(const QString &sube, int donem, bool iptalleriGoster,
                               const OgrenciAramaKriteri &kriter) {
  queries::Sql s{QStringLiteral("select o.* from OGRENCI o where o.KAYITTURU = 1"
                                " and o.SUBENO = :sube"),
                 {}};
  s.params.insert(QStringLiteral("sube"), sube);
  // Bound without a condition, since the term is part of the exists clause in both forms of the
  // query.
  s.params.insert(QStringLiteral("donem"), donem);

  // Conditions on the education row of the term.
  QStringList egitim;
  // The conditions are collected and put into a single exists, so class, type and status must hold
  // on the same education row and not on different rows of the student.
  if (secildi(kriter.sinif)) {
    egitim << QStringLiteral("e.SINIFI = :sinif");
    s.params.insert(QStringLiteral("sinif"), kriter.sinif);
  }
  if (secildi(kriter.ogrenimSekli)) {
    egitim << QStringLiteral("e.OGRENIMSEKLI = :ogrenimsekli");
    s.params.insert(QStringLiteral("ogrenimsekli"), kriter.ogrenimSekli);
  }
  if (!kriter.kayitDurumu.isEmpty()) {
    egitim << QStringLiteral("e.DURUMU = :kayitdurumu");
    s.params.insert(QStringLiteral("kayitdurumu"), kriter.kayitDurumu);
  }
  // Taken before the cancel condition is added, on purpose: hiding cancelled students is not a
  // search for a status. Counted as one, it would drop the students who have no education row.
  const bool egitimKosulu = !egitim.isEmpty();
  // A status asked for by name wins, so a search for "İptal" finds cancelled students even while
  // they are hidden. The coalesce keeps rows without a status, because comparing null with <>
  // would not be true.
  if (!iptalleriGoster && kriter.kayitDurumu.isEmpty()) {
    egitim << QStringLiteral("coalesce(e.DURUMU, '') <> :iptaldurum");
    s.params.insert(QStringLiteral("iptaldurum"), kIptal);
  }
  // With class 3 chosen and cancelled students hidden, the clause ends in "e.DONEMI = :donem and
  // e.SINIFI = :sinif and coalesce(e.DURUMU, '') <> :iptaldurum)". A student with one cancelled
  // and one active row in that class and term still matches.
  QString buDonem = QStringLiteral(
      "exists (select 1 from EGITIMLER e where e.OGRENCIID = o.ID and e.DONEMI = :donem");
  for (const QString &c : std::as_const(egitim))
    buDonem += QStringLiteral(" and ") + c;
  // A student whose education rows all belong to other terms is left out by both forms below.
  buDonem += QLatin1Char(')');
  // A student without any education row has no class, type or status: it
  // stays only while none of those is asked for.
  if (egitimKosulu)
    s.text += QStringLiteral(" and ") + buDonem;
  else
    s.text +=
        QStringLiteral(" and (") + buDonem +
        QStringLiteral(" or not exists (select 1 from EGITIMLER n where n.OGRENCIID = o.ID))");

  // The school number must match in full, apart from blanks at the ends; the names below match by
  // their beginning.
  const QString okulNo = kriter.okulNo.trimmed();
  if (!okulNo.isEmpty()) {
    s.text += QStringLiteral(" and o.OKULNO = :okulno");
    s.params.insert(QStringLiteral("okulno"), okulNo);
  }
  // The helper is given s.params to add its values to. First name and surname use different
  // parameter names, so both can be set at once.
  if (!kriter.adi.trimmed().isEmpty())
    s.text += QStringLiteral(" and ") + queries::turkishPrefix(QStringLiteral("o.ADI"),
                                                               QStringLiteral("adi"),
                                                               kriter.adi.trimmed(), s.params);
  if (!kriter.soyadi.trimmed().isEmpty())
    s.text += QStringLiteral(" and ") + queries::turkishPrefix(QStringLiteral("o.SOYADI"),
                                                               QStringLiteral("soyadi"),
                                                               kriter.soyadi.trimmed(), s.params);
  // The ID settles the order of students with the same name, so it does not change from one read
  // to the next.
  s.text += QStringLiteral(" order by o.ADI, o.SOYADI, o.ID");
  return s;
}

// Lists the students enrolled in a term, with class, type and both parents. The distinct inner
// select gives one row per student even if the term holds the student twice, and its join with
// DONEM yields nothing when the term belongs to another branch. The left joins keep a student
// whose class or parent row is missing, with nulls in those columns.
queries::Sql donemOgrencileriSorgusu(const QString &sube, int donem) {
  queries::Sql s;
  s.text =
      QStringLiteral(
          "select e.DURUMU, o.OKULNO, s.SINIFADI, os.OGRENIMSEKLI as OGRENIMSEKLIADI, o.TCKIMLIKNO,"
          " o.ADI, o.SOYADI, o.DOGUMTARIHI, o.DOGUMYERI, o.CINSIYETI, o.OTURDUGUMAHALLE,"
          " o.OTURDUGUEVADRESI, o.OGRENCIEVTEL, o.OGRENCICEPTEL, o.OGRENCIISTEL,"
          " a.ADISOYADI as ANNEADISOYADI, a.CEPTELEFONU as ANNETELEFONU, a.MESLEGI as ANNEMESLEGI,"
          " b.ADISOYADI as BABAADISOYADI, b.CEPTELEFONU as BABATELEFONU, b.MESLEGI as BABAMESLEGI,"
          " o.OGRENCIMAHALLE, o.OGRENCIADRES, o.SERVISGUZERGAHI, o.SERVISLI, o.OZELALAN3,"
          " o.REFERANSI, o.KANGRUBU, o.TANIDIKMI, b.TCKIMLIKNO as BABATCKIMLIKNO,"
          " a.TCKIMLIKNO as ANNETCKIMLIKNO, o.ID"
          " from (select distinct d.OGRENCIID from DONEMOGRENCI d"
          " join DONEM t on t.ID = d.DONEM"
          " where d.DONEM = :donem and t.SUBENO = :sube) k"
          " join OGRENCI o on o.ID = k.OGRENCIID"
          " left join EGITIMLER e on ") +
      queries::latestEducation(QStringLiteral("e"), QStringLiteral("o.ID"),
                               QStringLiteral(":donem")) +
      QStringLiteral(" left join SINIFLAR s on s.ID = e.SINIFI"
                     " left join OGRENIMSEKLI os on os.ID = e.OGRENIMSEKLI"
                     " left join ANNEBILGISI a on ") +
      queries::parentRow(QStringLiteral("ANNEBILGISI"), QStringLiteral("a"), QStringLiteral("o.ID"),
                         true) +
      QStringLiteral(" left join BABABILGISI b on ") +
      queries::parentRow(QStringLiteral("BABABILGISI"), QStringLiteral("b"), QStringLiteral("o.ID"),
                         true) +
      QStringLiteral(" where o.KAYITTURU = 1");
  // Used in two places of the text, the inner select and the choice of the education row, but
  // entered once under its name.
  s.params.insert(QStringLiteral("donem"), donem);
  s.params.insert(QStringLiteral("sube"), sube);
  return s;
}

} // namespace kres
