/*
 * Builds the SQL that several screens share, and also runs it for the daily cash totals. The list
 * and report functions return an Sql value, text plus a map of named parameters, which apply()
 * hands to a dataset or a query; nothing is read until that is opened or executed. Filters grow a
 * list of conditions, and a condition that needs a value adds its parameter in the same step, so
 * text and map always match. The cash path goes further: dailyCashSums() consolidates the
 * balances, runs the query and fills two maps, from which DailyCashSums derives the report
 * variables.
 */
#include "data/queries.h"

#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"

#include <QRegularExpression>
#include <stdexcept>

namespace kres::queries {

namespace {

// These two texts are compared with EGITIMLER.DURUMU by equality, so they must match the stored
// spelling exactly, Turkish letters included.
const QString kDevamEdiyor = QStringLiteral("Devam Ediyor");
const QString kIptal = QStringLiteral("İptal");
constexpr int kNameWidth = 60; // OGRENCI.ADI / SOYADI

// A piece the join helpers write into SQL text: a table, an alias, a column
// (optionally qualified) or a parameter name. Anything else (a value, an
// expression) is refused, so no value can ever reach the text through them.
const QString &sqlAdi(const QString &parca) {
  // The whole piece must match: an optional colon, a name and at most one dotted part. "O.ID" and
  // ":donem" pass; "5" and "A OR B" throw.
  static const QRegularExpression ad(
      QStringLiteral("^:?[A-Za-z][A-Za-z0-9_$]*(\\.[A-Za-z][A-Za-z0-9_$]*)?$"));
  if (!ad.match(parca).hasMatch())
    throw std::invalid_argument("SQL parçası bir ad değil: " + parca.toStdString());
  return parca;
}

} // namespace

// Keeps a row only when no row of the same student and term has a higher ID: of the rows 4 and 9,
// row 4 is dropped because 9 exists. The inner alias is built from the outer one (E gives E_SON),
// so two such joins in one query need different aliases. Used in the ON part of a LEFT JOIN, it
// leaves a student without a row in the result, with NULL columns.
QString latestEducation(const QString &alias, const QString &student, const QString &term) {
  return QStringLiteral("%1.OGRENCIID = %2 AND %1.DONEMI = %3 AND NOT EXISTS (SELECT 1 FROM"
                        " EGITIMLER %1_SON WHERE %1_SON.OGRENCIID = %2 AND %1_SON.DONEMI = %3"
                        " AND %1_SON.ID > %1.ID)")
      .arg(sqlAdi(alias), sqlAdi(student), sqlAdi(term));
}

// The comparison sign decides which row survives: with the IDs 3 and 8, ">" keeps 8 because
// nothing lies above it, and "<" keeps 3 because nothing lies below it. The sign comes from the
// flag and not from a caller's text, so it skips the name check.
QString parentRow(const QString &table, const QString &alias, const QString &student, bool latest) {
  return QStringLiteral("%2.OGRENCIID = %3 AND NOT EXISTS (SELECT 1 FROM %1 %2_DIGER"
                        " WHERE %2_DIGER.OGRENCIID = %3 AND %2_DIGER.ID %4 %2.ID)")
      .arg(sqlAdi(table), sqlAdi(alias), sqlAdi(student),
           latest ? QStringLiteral(">") : QStringLiteral("<"));
}

void apply(fb::Dataset &ds, const Sql &q) {
  ds.setSelectSql(q.text);
  for (auto it = q.params.cbegin(); it != q.params.cend(); ++it)
    ds.setParam(it.key(), it.value());
}

void apply(fb::Query &query, const Sql &q) {
  query.setSql(q.text);
  query.bindAll(q.params);
}

QString turkishPrefix(const QString &column, const QString &param, const QString &typed,
                      QVariantMap &params) {
  // Cut here because Firebird raises a truncation error when a longer text is cast to VARCHAR(60);
  // the cut and the cast must use the same width. The value is stored under `param`, so a second
  // condition in the same query needs another name or it replaces the first value.
  params.insert(param, typed.left(kNameWidth));
  // The column and parameter name go into the text as given, so they must be fixed names from
  // code. The first arg() call fills %1 and %2, the second the width in %3.
  return QStringLiteral("UPPER(%1) STARTING WITH UPPER(CAST(:%2 AS VARCHAR(%3) CHARACTER SET "
                        "WIN1254) COLLATE PXW_TURK)")
      .arg(column, param)
      .arg(kNameWidth);
}

QString turkishContains(const QString &column, const QString &param, const QString &typed,
                        int width, QVariantMap &params) {
  // The same cut as for the prefix search, but to the width the caller gives, which the CAST below
  // repeats.
  params.insert(param, typed.left(width));
  // POSITION counts from 1 and gives 0 when the text is absent, hence the "> 0". A NULL column
  // gives NULL, so such a row is not found.
  return QStringLiteral("POSITION(UPPER(CAST(:%2 AS VARCHAR(%3) CHARACTER SET WIN1254) COLLATE "
                        "PXW_TURK) IN UPPER(%1)) > 0")
      .arg(column, param)
      .arg(width);
}

// ---------------------------------------------------------------- students

Sql preRegistrationGroupReport(const QString &templateFile) {
  const QVariantMap p{{QStringLiteral("durum"), QStringLiteral("KAYIT OLDU")}};
  // Letter case in the file name is ignored. Both queries share the same parameter map, so a
  // change to :durum must be made in both texts.
  if (templateFile.compare(QStringLiteral("onkayit_grupraporu.fr3"), Qt::CaseInsensitive) == 0)
    return {QStringLiteral("select GRUBU, count(ID) as SAYI from OGRENCI where KAYITTURU = 0"
                           " and ONKAYITGORUSMEDURUMU = :durum group by GRUBU"),
            p};
  return {QStringLiteral("select * from OGRENCI where KAYITTURU = 0 and ONKAYITGORUSMEDURUMU ="
                         " :durum order by GRUBU, ADI"),
          p};
}

Sql studentList(const StudentListFilter &f) {
  Sql q;
  // Both parameters are bound unconditionally because the enrolment test uses them in either form
  // of the query; :donem also picks the education row.
  q.params.insert(QStringLiteral("donem"), f.donem);
  q.params.insert(QStringLiteral("sube"), f.sube);
  QStringList where{QStringLiteral("O.KAYITTURU = 1")};

  // A name search keeps its branch condition off the branch index: ANDed
  // with the name index it would read every index entry of the branch.
  const bool byName = !f.adi.isEmpty() || !f.soyadi.isEmpty();
  // The concatenation turns the column into an expression, which an index on SUBENO cannot serve;
  // the result of the comparison is otherwise the same.
  if (f.ogrenciSubesi)
    where << (byName ? QStringLiteral("O.SUBENO || '' = :sube")
                     : QStringLiteral("O.SUBENO = :sube"));
  // Any equality on a column of E also drops students without an education row in the term, since
  // their joined columns are NULL.
  if (f.sadeceAktif) {
    where << QStringLiteral("E.DURUMU = :devam");
    q.params.insert(QStringLiteral("devam"), kDevamEdiyor);
  }
  // The restriction wins over the chosen class: with sinifKisiti 4 and sinif 7 only class 4 is
  // listed. Zero counts as a restriction too; only a negative value means none.
  if (f.sinifKisiti >= 0) {
    where << QStringLiteral("E.SINIFI = :sinifkisiti");
    q.params.insert(QStringLiteral("sinifkisiti"), f.sinifKisiti);
  } else if (f.sinif) {
    where << QStringLiteral("E.SINIFI = :sinif");
    q.params.insert(QStringLiteral("sinif"), *f.sinif);
  }
  if (f.ogrenimSekli) {
    where << QStringLiteral("E.OGRENIMSEKLI = :ogrenimsekli");
    q.params.insert(QStringLiteral("ogrenimsekli"), *f.ogrenimSekli);
  }
  if (!f.okulNo.isEmpty()) {
    where << QStringLiteral("O.OKULNO = :okulno");
    q.params.insert(QStringLiteral("okulno"), f.okulNo);
  }
  if (!f.adi.isEmpty())
    where << turkishPrefix(QStringLiteral("O.ADI"), QStringLiteral("adi"), f.adi, q.params);
  if (!f.soyadi.isEmpty())
    where << turkishPrefix(QStringLiteral("O.SOYADI"), QStringLiteral("soyadi"), f.soyadi,
                           q.params);
  // A chosen status replaces the default exclusion, otherwise asking for "İptal" would contradict
  // it and find nothing. COALESCE keeps students without an education row, for whom a bare <>
  // would be unknown and drop the row.
  if (!f.kayitDurumu.isEmpty()) {
    where << QStringLiteral("E.DURUMU = :kayitdurumu");
    q.params.insert(QStringLiteral("kayitdurumu"), f.kayitDurumu);
  } else if (!f.iptalleriGoster) {
    where << QStringLiteral("COALESCE(E.DURUMU, '') <> :iptal");
    q.params.insert(QStringLiteral("iptal"), kIptal);
  }
  // Each end of the range works alone. Once either is set, students with a NULL start date drop
  // out.
  if (f.kayitBaslangic.isValid()) {
    where << QStringLiteral("O.KRESBASLANGICTARIHI >= :kayitbas");
    q.params.insert(QStringLiteral("kayitbas"), f.kayitBaslangic);
  }
  if (f.kayitBitis.isValid()) {
    where << QStringLiteral("O.KRESBASLANGICTARIHI <= :kayitbit");
    q.params.insert(QStringLiteral("kayitbit"), f.kayitBitis);
  }
  if (!f.tcKimlikNo.isEmpty()) {
    where << QStringLiteral("O.TCKIMLIKNO = :tckimlikno");
    q.params.insert(QStringLiteral("tckimlikno"), f.tcKimlikNo);
  }
  if (!f.cinsiyeti.isEmpty()) {
    where << QStringLiteral("O.CINSIYETI = :cinsiyeti");
    q.params.insert(QStringLiteral("cinsiyeti"), f.cinsiyeti);
  }
  if (!f.kanGrubu.isEmpty()) {
    where << QStringLiteral("O.KANGRUBU = :kangrubu");
    q.params.insert(QStringLiteral("kangrubu"), f.kanGrubu);
  }

  // The ID comes last so that students with the same name and surname keep a fixed order from one
  // run to the next.
  const QString order =
      f.turkishOrder ? QStringLiteral("O.ADI, O.SOYADI, O.ID")
                     : QStringLiteral("O.ADI COLLATE WIN1254, O.SOYADI COLLATE WIN1254, O.ID");
  // A name search starts from the students whose folded name begins with the
  // typed text (read through the index on UPPER(ADI) or UPPER(SOYADI)) and
  // keeps those enrolled in the term; the plain list reads the term's
  // enrolments.
  const QString from = byName ? QStringLiteral("OGRENCI O")
                              : QStringLiteral("(SELECT DISTINCT DO.OGRENCIID FROM DONEMOGRENCI DO"
                                               " JOIN DONEM D ON D.ID = DO.DONEM"
                                               " WHERE DO.DONEM = :donem AND D.SUBENO = :sube) T"
                                               " JOIN OGRENCI O ON O.ID = T.OGRENCIID");
  // The counterpart of the derived table in the plain list: same tables, same term and branch
  // test. A change to the enrolment rule must be made in both. EXISTS, like DISTINCT there, keeps
  // a student with several enrolment rows from being listed twice.
  if (byName)
    where << QStringLiteral("EXISTS (SELECT 1 FROM DONEMOGRENCI DO JOIN DONEM D ON D.ID = DO.DONEM"
                            " WHERE DO.OGRENCIID = O.ID AND DO.DONEM = :donem"
                            " AND D.SUBENO = :sube)");
  q.text = QStringLiteral("SELECT O.*, E.ID AS EGITIMID, E.DURUMU, E.SINIFI AS EGITIMSINIFI,"
                          " E.OGRENIMSEKLI AS EGITIMOGRENIMSEKLI, S.SINIFADI"
                          " FROM %1"
                          " LEFT JOIN EGITIMLER E ON %2"
                          " LEFT JOIN SINIFLAR S ON S.ID = E.SINIFI"
                          " WHERE %3"
                          " ORDER BY %4")
               .arg(from,
                    latestEducation(QStringLiteral("E"), QStringLiteral("O.ID"),
                                    QStringLiteral(":donem")),
                    where.join(QStringLiteral(" AND ")), order);
  return q;
}

// ---------------------------------------------------------------- reminders

Sql dueNotes(const QString &sube, int donem, const QDate &tarih) {
  // The <> tests are unknown for NULL, so a note is listed only when both ODEMEDURUMU and IPTAL
  // hold a value other than 1.
  return {QStringLiteral("SELECT O.OKULNO, O.ADI, O.SOYADI, S.VADETARIHI, S.VADEMIKTARI,"
                         " S.ODEMEMIKTARI"
                         " FROM SENETLER S"
                         " JOIN OGRENCI O ON O.ID = S.OGRENCIID"
                         " WHERE S.SUBENO = :sube AND S.DONEMID = :donemid"
                         " AND S.VADETARIHI <= :tar AND S.ODEMEDURUMU <> 1 AND S.IPTAL <> 1"
                         " ORDER BY S.VADETARIHI, O.ADI, O.SOYADI"),
          {{QStringLiteral("sube"), sube},
           {QStringLiteral("donemid"), donem},
           {QStringLiteral("tar"), tarih}}};
}

Sql birthdays(const QString &sube, const QDate &bugun) {
  // The casts give :bugun a type, which EXTRACT needs to prepare the statement. Ordering by the
  // day alone is enough because the month condition leaves a single month.
  return {QStringLiteral(
              "SELECT O.ADI, O.SOYADI, O.OGRENCICEPTEL, O.DOGUMTARIHI,"
              " A.ADISOYADI AS ANNEADI, A.CEPTELEFONU AS ANNECEP,"
              " B.ADISOYADI AS BABAADI, B.CEPTELEFONU AS BABACEP"
              " FROM OGRENCI O"
              " LEFT JOIN ANNEBILGISI A ON A.OGRENCIID = O.ID"
              " LEFT JOIN BABABILGISI B ON B.OGRENCIID = O.ID"
              " WHERE O.SUBENO = :sube"
              " AND EXTRACT(MONTH FROM O.DOGUMTARIHI) = EXTRACT(MONTH FROM CAST(:bugun AS DATE))"
              " AND EXTRACT(YEARDAY FROM O.DOGUMTARIHI)"
              "     BETWEEN EXTRACT(YEARDAY FROM CAST(:bugun AS DATE))"
              "     AND EXTRACT(YEARDAY FROM CAST(:bugun AS DATE)) + 7"
              " ORDER BY EXTRACT(DAY FROM O.DOGUMTARIHI), O.ADI, O.SOYADI"),
          {{QStringLiteral("sube"), sube}, {QStringLiteral("bugun"), bugun}}};
}

// ---------------------------------------------------------------- cash

QStringList cashPaymentWays() {
  // The spelling matters in three places: these texts are bound into the IN list, become the keys
  // of the sums, and are looked up again as literals in variables(). A way added here also needs
  // its own entries there.
  return {QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("Çek"),
          QStringLiteral("Diğer"), QStringLiteral("Banka"),       QStringLiteral("Pos")};
}

Money DailyCashSums::devirToplam() const {
  Money sum;
  for (const Money &m : devir)
    sum += m;
  return sum;
}

QVariantMap DailyCashSums::variables() const {
  // The literals hold UTF-8 letters such as "Ç" and "ı", so they are decoded as UTF-8 to match the
  // keys. A way missing from the map yields a default Money.
  const auto n = [this](const char *way) { return net.value(QString::fromUtf8(way)); };
  const auto d = [this](const char *way) { return devir.value(QString::fromUtf8(way)); };
  const Money toplamNakit = n("Nakit"), kkarti = n("Kredi Kartı"), cek = n("Çek"),
              diger = n("Diğer"), banka = n("Banka"), pos = n("Pos");
  const Money devirSum = devirToplam();
  // The period's net over all six ways, without opening balances. With a net of 100 in "Nakit" and
  // 50 in "Pos" and an opening "Nakit" of 20, kasabakiye is 120, kasabakiye_GUNSONU 150 and
  // kasabakiye_tumu 170.
  const Money gunSonu = toplamNakit + kkarti + cek + diger + banka + pos;
  QVariantMap v;
  const auto put = [&v](const char *name, Money m) {
    v.insert(QString::fromLatin1(name), QVariant::fromValue(m));
  };
  put("ToplamNakit", toplamNakit);
  put("kkarti", kkarti);
  put("cek", cek);
  put("diger", diger);
  put("banka", banka);
  put("pos", pos);
  put("devir", devirSum);
  put("nakitdevir", d("Nakit"));
  put("kkartidevir", d("Kredi Kartı"));
  put("cekdevir", d("Çek"));
  put("digerdevir", d("Diğer"));
  put("bankadevir", d("Banka"));
  put("posdevir", d("Pos"));
  put("kasabakiye", toplamNakit + d("Nakit"));
  put("kasabakiyegeneltoplam", toplamNakit + kkarti + cek + diger + pos + devirSum);
  put("kasabakiye_tumu", gunSonu + devirSum);
  put("kasabakiye_GUNSONU", gunSonu);
  return v;
}

Sql dailyCashSumsSql(const QString &sube, const QDate &t1, const QDate &t2,
                     std::optional<int> donem) {
  Sql q;
  q.params.insert(QStringLiteral("sube"), sube);
  q.params.insert(QStringLiteral("t1"), t1);
  q.params.insert(QStringLiteral("t2"), t2);
  QStringList ways;
  const QStringList names = cashPaymentWays();
  // One placeholder per way, :w0 to :w5, so the names travel as parameters and the IN list follows
  // the length of cashPaymentWays().
  for (int i = 0; i < names.size(); ++i) {
    const QString p = QStringLiteral("w%1").arg(i);
    ways << QLatin1Char(':') + p;
    q.params.insert(p, names.at(i));
  }
  // The borders between the balance levels, both taken from t1. For t1 = 15 March and t2 = 20
  // March, level 2 covers the earlier years, level 1 January and February, and level 0 the days
  // from 1 to 20 March, of which 1 to 14 count as opening balance and 15 to 20 as net. The ranges
  // meet without overlapping, so no balance is added twice. In January both borders are the same
  // day and the level 1 part is empty.
  q.params.insert(QStringLiteral("yil"), QDate(t1.year(), 1, 1));
  q.params.insert(QStringLiteral("ay"), QDate(t1.year(), t1.month(), 1));
  // This condition is repeated in all four parts of the UNION, so it may use only columns that
  // KASA_GUNLUK and KASA_GUNLUK_HAREKET both have.
  QString where =
      QStringLiteral("SUBENO = :sube AND ISLEMSEKLI IN (%1)").arg(ways.join(QStringLiteral(", ")));
  if (donem) {
    where += QStringLiteral(" AND DONEMID = :donem");
    q.params.insert(QStringLiteral("donem"), *donem);
  }
  // The balances kept by the database (BORC - ALACAK): the years before the
  // first day's year, the months of that year before its month, the days of
  // its month up to the last day; plus the changes not yet added into them.
  q.text = QStringLiteral("SELECT G.ISLEMSEKLI,"
                          " SUM(IIF(G.TARIH < :t1, G.TUTAR, 0)) AS DEVIR,"
                          " SUM(IIF(G.TARIH >= :t1, G.TUTAR, 0)) AS NET"
                          " FROM (SELECT ISLEMSEKLI, TARIH, TUTAR FROM KASA_GUNLUK WHERE %1"
                          "       AND SEVIYE = 2 AND TARIH < :yil"
                          "       UNION ALL"
                          "       SELECT ISLEMSEKLI, TARIH, TUTAR FROM KASA_GUNLUK WHERE %1"
                          "       AND SEVIYE = 1 AND TARIH >= :yil AND TARIH < :ay"
                          "       UNION ALL"
                          "       SELECT ISLEMSEKLI, TARIH, TUTAR FROM KASA_GUNLUK WHERE %1"
                          "       AND SEVIYE = 0 AND TARIH >= :ay AND TARIH <= :t2"
                          "       UNION ALL"
                          "       SELECT ISLEMSEKLI, TARIH, TUTAR FROM KASA_GUNLUK_HAREKET WHERE %1"
                          "       AND TARIH <= :t2) G"
                          " GROUP BY G.ISLEMSEKLI")
               .arg(where);
  return q;
}

void consolidateCashDays(fb::Connection &c) {
  try {
    // A database error here does not stop the caller's report, because dailyCashSumsSql() also
    // reads the changes still waiting in KASA_GUNLUK_HAREKET.
    fb::Transaction w(c);
    fb::Query::execute(w, QStringLiteral("EXECUTE PROCEDURE KASA_GUNLUK_BIRLESTIR"));
    w.commit();
  } catch (const fb::Error &) {
    // Another run at the same moment: the changes stay and are read as they are.
  }
}

DailyCashSums dailyCashSums(fb::Transaction &t, const QString &sube, const QDate &t1,
                            const QDate &t2, std::optional<int> donem) {
  // Only the connection is shared: the commit happens in a separate transaction, so work pending
  // in `t` is not committed by it.
  consolidateCashDays(t.connection());
  DailyCashSums sums;
  // GROUP BY returns no row for a way without movements, so each way starts at zero and both maps
  // hold all six.
  for (const QString &way : cashPaymentWays()) {
    sums.devir.insert(way, Money());
    sums.net.insert(way, Money());
  }
  fb::Query q(t);
  apply(q, dailyCashSumsSql(sube, t1, t2, donem));
  q.exec();
  while (q.next()) {
    const QString way = q.value(0).toString();
    // The query gives one row per way, so assigning is enough. A value that does not convert to
    // Money counts as zero.
    sums.devir[way] = Money::fromVariant(q.value(1)).value_or(Money());
    sums.net[way] = Money::fromVariant(q.value(2)).value_or(Money());
  }
  return sums;
}

Sql cashLines(const QString &sube, const QDate &t1, const QDate &t2, int islemTuru) {
  // The LEFT JOIN keeps cash rows whose kind is not in the view, with a NULL ISLEMADI. Both days
  // of the range are included.
  return {QStringLiteral("SELECT K.*, V.GELIRADI AS ISLEMADI"
                         " FROM KASA K"
                         " LEFT JOIN VW_GELIR_GIDERLER V ON V.ID = K.ISLEM"
                         " WHERE K.SUBENO = :sube AND K.ISLEMTARIHI BETWEEN :t1 AND :t2"
                         " AND K.ISLEMTURU = :islemturu"
                         " ORDER BY K.ISLEMTARIHI, K.ID"),
          {{QStringLiteral("sube"), sube},
           {QStringLiteral("t1"), t1},
           {QStringLiteral("t2"), t2},
           {QStringLiteral("islemturu"), islemTuru}}};
}

// ---------------------------------------------------------------- notes

Sql debtors(const DebtorFilter &f) {
  Sql q;
  q.params.insert(QStringLiteral("sube"), f.sube);
  // The term only selects the education row to show; the notes themselves are summed over all
  // terms.
  q.params.insert(QStringLiteral("donem"), f.donem);
  QString due;
  if (!f.tumTaksitler) {
    // Goes inside the grouped subquery, so it limits which notes are summed. With one note of 500
    // due today, 200 of it paid, and one of 300 due next month, KALAN is 300, or 600 with
    // tumTaksitler. The leading space is needed because the text is joined directly after "<> 1".
    due = QStringLiteral(" AND N.VADETARIHI <= :bugun");
    q.params.insert(QStringLiteral("bugun"), f.bugun.isValid() ? f.bugun : QDate::currentDate());
  }
  // The branch is the notes' own, as in the other note and balance lists.
  QStringList where{QStringLiteral("O.KAYITTURU = 1")};
  if (!f.kayitDurumu.isEmpty()) {
    where << QStringLiteral("E.DURUMU = :kayitdurumu");
    q.params.insert(QStringLiteral("kayitdurumu"), f.kayitDurumu);
  }
  // Independent of the chosen status, unlike in studentList(): to list "İptal" students,
  // iptalleriGoster must be set as well.
  if (!f.iptalleriGoster) {
    where << QStringLiteral("COALESCE(E.DURUMU, '') <> :iptal");
    q.params.insert(QStringLiteral("iptal"), kIptal);
  }
  if (!f.ozelAlan.isEmpty()) {
    where << QStringLiteral("O.OZELALAN3 = :ozelalan");
    q.params.insert(QStringLiteral("ozelalan"), f.ozelAlan);
  }
  // The open amounts are summed before any join, so that a second parent or
  // education row can never count a note twice.
  q.text =
      QStringLiteral("SELECT O.ID, O.ADI, O.SOYADI, O.OGRENCICEPTEL, D.SENETTURU, D.KALAN,"
                     " E.DURUMU, S.SINIFADI, OS.OGRENIMSEKLI AS OGRENIMSEKLIADI,"
                     " B.CEPTELEFONU AS BABACEP, B.EVTELEFONU AS BABAEV"
                     " FROM (SELECT N.OGRENCIID, N.SENETTURU,"
                     "       SUM(COALESCE(N.VADEMIKTARI, 0) - COALESCE(N.ODEMEMIKTARI, 0)) AS KALAN"
                     "       FROM SENETLER N"
                     "       WHERE N.ODEMEDURUMU = 0 AND N.SUBENO = :sube AND N.IPTAL <> 1%1"
                     "       GROUP BY N.OGRENCIID, N.SENETTURU) D"
                     " JOIN OGRENCI O ON O.ID = D.OGRENCIID"
                     " LEFT JOIN EGITIMLER E ON %2"
                     " LEFT JOIN SINIFLAR S ON S.ID = E.SINIFI"
                     " LEFT JOIN OGRENIMSEKLI OS ON OS.ID = E.OGRENIMSEKLI"
                     " LEFT JOIN BABABILGISI B ON %3"
                     " WHERE %4"
                     " ORDER BY O.ADI, O.SOYADI, O.ID, D.SENETTURU")
          .arg(due,
               latestEducation(QStringLiteral("E"), QStringLiteral("O.ID"),
                               QStringLiteral(":donem")),
               parentRow(QStringLiteral("BABABILGISI"), QStringLiteral("B"), QStringLiteral("O.ID"),
                         true),
               where.join(QStringLiteral(" AND ")));
  return q;
}

Sql studentNotes(int ogrenciId, std::optional<int> donem) {
  Sql q{QStringLiteral("SELECT S.* FROM SENETLER S WHERE S.OGRENCIID = :ogrenciid"),
        {{QStringLiteral("ogrenciid"), ogrenciId}}};
  if (donem) {
    // The pieces are joined without separators, so each starts with a space, and ORDER BY has to
    // be added last.
    q.text += QStringLiteral(" AND S.DONEMID = :donem");
    q.params.insert(QStringLiteral("donem"), *donem);
  }
  q.text += QStringLiteral(" ORDER BY S.VADETARIHI, S.ID");
  return q;
}

Sql studentPayments(int ogrenciId, std::optional<int> donem) {
  // As in cashLines(), a payment whose kind the view does not know stays in the list without a
  // name.
  Sql q{QStringLiteral("SELECT K.*, V.GELIRADI AS ISLEMADI FROM KASA K"
                       " LEFT JOIN VW_GELIR_GIDERLER V ON V.ID = K.ISLEM"
                       " WHERE K.OGRENCIID = :ogrenciid"),
        {{QStringLiteral("ogrenciid"), ogrenciId}}};
  if (donem) {
    q.text += QStringLiteral(" AND K.DONEMID = :donem");
    q.params.insert(QStringLiteral("donem"), *donem);
  }
  q.text += QStringLiteral(" ORDER BY K.ISLEMTARIHI, K.ID");
  return q;
}

Sql noteCollections(int senetId) {
  // REFERANSID is tested together with the kind, so a cash row of another kind that carries the
  // same number stays out.
  return {QStringLiteral("SELECT K.* FROM KASA K"
                         " WHERE K.REFERANSID = :senetid AND K.REFERANSTURU IN (:tur1, :tur2)"
                         // By date first: ordering by ID alone would walk the
                         // whole cash book along its primary key.
                         " ORDER BY K.ISLEMTARIHI, K.ID"),
          {{QStringLiteral("senetid"), senetId},
           {QStringLiteral("tur1"), QStringLiteral("Sözleşme Senet Tahsilatı")},
           {QStringLiteral("tur2"), QStringLiteral("Etkinlik Senet Tahsilatı")}}};
}

} // namespace kres::queries
