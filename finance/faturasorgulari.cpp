/*
 * Builds the SQL text and named parameters for the invoice list, the instalment list and the
 * invoice report. Each function sets its fixed conditions, lets ekle add the optional ones
 * together with their parameters, and returns both in a Sorgu for the caller to run. Filter values
 * enter as parameters and not as SQL text. In the report, an empty or filled group of conditions
 * also decides between join and left join, so the groups must be complete before the SQL is
 * assembled.
 */
#include "finance/faturasorgulari.h"

#include "finance/finansmetinleri.h"

namespace finans {

namespace {

// Adds "and <kosul>" with one parameter when the value is given.
void ekle(Sorgu &s, QString &kosullar, const QString &kosul, const QString &ad,
          const QVariant &deger) {
  // Null and blank text mean that the filter is not set. A number 0 is not null and does filter.
  const bool bos = deger.isNull() ||
                   (deger.typeId() == QMetaType::QString && deger.toString().trimmed().isEmpty());
  if (bos)
    return;
  // The text begins with "and", so the collected conditions must be placed after one that is
  // already there.
  kosullar += QStringLiteral(" and ") + kosul;
  s.params.insert(ad, deger.typeId() == QMetaType::QString ? QVariant(deger.toString().trimmed())
                                                           : deger);
}

QVariant tarih(const QDate &d) {
  // An unset date becomes a null value, which ekle skips; either end of a date range can therefore
  // stay open.
  return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

Sorgu faturaListesiSorgusu(const FaturaListesiFiltresi &f) {
  Sorgu s;
  QString k;
  // A student replaces the branch condition instead of narrowing it, so that student's invoices
  // are listed whatever their branch.
  if (f.ogrenciId) {
    k = QStringLiteral("F.ILISKILIOGRENCI = :ogrenci");
    s.params.insert(QStringLiteral("ogrenci"), f.ogrenciId);
  } else {
    k = QStringLiteral("F.SUBENO = :sube");
    s.params.insert(QStringLiteral("sube"), f.sube);
  }
  ekle(s, k, QStringLiteral("F.FTARIHI >= :t1"), QStringLiteral("t1"), tarih(f.t1));
  ekle(s, k, QStringLiteral("F.FTARIHI <= :t2"), QStringLiteral("t2"), tarih(f.t2));
  ekle(s, k, QStringLiteral("F.FATURANO = :no"), QStringLiteral("no"), f.faturaNo);
  ekle(s, k, QStringLiteral("F.FATURAUNVANI containing :unvan"), QStringLiteral("unvan"), f.unvan);
  // The ID settles the order of invoices with the same date.
  s.sql = QStringLiteral("select F.ID, F.FTARIHI, F.FATURANO, F.FATURAUNVANI, F.GENELTOPLAM,"
                         " F.ILISKILIOGRENCI from FATURA F where ") +
          k + QStringLiteral(" order by F.FTARIHI, F.ID");
  return s;
}

Sorgu taksitSorgusu(const TaksitFiltresi &f) {
  Sorgu s;
  QString k = QStringLiteral("N.SENETTURU = :tur");
  s.params.insert(QStringLiteral("tur"), sozlesmeSenedi());
  if (f.ogrenciId) {
    k += QStringLiteral(" and O.ID = :ogrenci");
    s.params.insert(QStringLiteral("ogrenci"), f.ogrenciId);
  } else {
    k += QStringLiteral(" and O.SUBENO = :sube");
    s.params.insert(QStringLiteral("sube"), f.sube);
  }
  ekle(s, k, QStringLiteral("N.VADETARIHI >= :t1"), QStringLiteral("t1"), tarih(f.t1));
  ekle(s, k, QStringLiteral("N.VADETARIHI <= :t2"), QStringLiteral("t2"), tarih(f.t2));
  ekle(s, k, QStringLiteral("O.SOYADI containing :soyadi"), QStringLiteral("soyadi"), f.soyadi);
  // Both joins are inner, so a note without a contract or a student does not appear.
  s.sql = QStringLiteral("select O.ID as OGRENCIID, O.VERGIDAIRESI, O.VERGINO, O.FATURAUNVANI,"
                         " O.FATURAADRESI, O.ADI, O.SOYADI, N.ID as SENETID, N.VADETARIHI,"
                         " N.VADEMIKTARI, N.ODEMEMIKTARI"
                         " from SENETLER N join SOZLESME S on S.ID = N.SOZLESMENO"
                         " join OGRENCI O on O.ID = S.OGRENCIID where ") +
          k + QStringLiteral(" order by O.ADI, O.SOYADI, N.VADETARIHI, N.ID");
  return s;
}

Sorgu faturaRaporSorgusu(const FaturaRaporFiltresi &f) {
  using F = FaturaRaporFiltresi::Faturalama;
  Sorgu s;
  QString k;
  ekle(s, k, QStringLiteral("K.ISLEMTARIHI >= :o1"), QStringLiteral("o1"), tarih(f.odemeT1));
  ekle(s, k, QStringLiteral("K.ISLEMTARIHI <= :o2"), QStringLiteral("o2"), tarih(f.odemeT2));
  ekle(s, k, QStringLiteral("K.ISLEMSEKLI = :sekil"), QStringLiteral("sekil"), f.islemSekli);
  // Read before k receives further conditions, because only the payment filters may make a KASA
  // row compulsory. With just odemeT1 given, k is filled and the payment is joined; a later
  // condition on cancelled notes must not have that effect.
  const bool kasaGerekir = !k.isEmpty();
  QString notKosulu;
  ekle(s, notKosulu, QStringLiteral("N.VADETARIHI >= :v1"), QStringLiteral("v1"), tarih(f.vadeT1));
  ekle(s, notKosulu, QStringLiteral("N.VADETARIHI <= :v2"), QStringLiteral("v2"), tarih(f.vadeT2));
  QString faturaKosulu;
  if (!f.basit) {
    ekle(s, faturaKosulu, QStringLiteral("F.FTARIHI >= :f1"), QStringLiteral("f1"),
         tarih(f.faturaT1));
    ekle(s, faturaKosulu, QStringLiteral("F.FTARIHI <= :f2"), QStringLiteral("f2"),
         tarih(f.faturaT2));
  } else {
    // The simple report does not join the invoice tables, so it filters on the note's own column
    // and ignores the invoice dates.
    ekle(s, notKosulu, QStringLiteral("N.FATURALAMATURU = :fturu"), QStringLiteral("fturu"),
         f.faturaTuru);
  }
  if (f.faturalama == F::Faturalandirilmayanlar) {
    notKosulu += QStringLiteral(" and N.VADEMIKTARI > 0 and N.ODEMEMIKTARI > 0");
    // A note without an invoice line has null in FD after the left join; coalesce makes it 0, so
    // the note is kept. This is tested in the where clause, after the join has been made.
    k += f.basit ? QStringLiteral(" and coalesce(N.FATURADURUM, 0) = 0")
                 : QStringLiteral(" and coalesce(FD.KDVLITOPLAM, 0) = 0");
  } else if (f.faturalama == F::Faturalandirilanlar && f.basit) {
    notKosulu += QStringLiteral(" and N.FATURADURUM = 1");
  }
  const bool faturaGerekir = !faturaKosulu.isEmpty();
  // Payments and invoices hang on a note, so a filter on either requires the note as well. With no
  // such filter, students without notes stay in the report.
  const bool senetGerekir = kasaGerekir || faturaGerekir || !notKosulu.isEmpty();
  // Coalesce also lets through the rows of students without a note, where IPTAL is null.
  if (!f.iptallerDahil)
    k += QStringLiteral(" and coalesce(N.IPTAL, 0) <> 1");
  ekle(s, k, QStringLiteral("O.OZELALAN3 = :ozel"), QStringLiteral("ozel"), f.ozelAlan);
  // These three are bound every time because each variant of the SQL names them.
  s.params.insert(QStringLiteral("sube"), f.sube);
  s.params.insert(QStringLiteral("tahsilat"), sozlesmeSenetTahsilati());
  s.params.insert(QStringLiteral("etkinlik"), etkinlikOgrenci());

  QString sql = QStringLiteral("select O.TCKIMLIKNO, O.ADI, O.SOYADI, N.ID as SENETID,"
                               " N.VADETARIHI, N.VADEMIKTARI, N.ODEMEMIKTARI, K.ISLEMSEKLI,"
                               " K.ISLEMTARIHI");
  sql += f.basit ? QStringLiteral(", N.FATURADURUM, N.FATURALAMATURU")
                 : QStringLiteral(", FD.KDVLITOPLAM as FATURALANAN, F.FTARIHI");
  sql += QStringLiteral(" from OGRENCI O ");
  sql += senetGerekir ? QStringLiteral("join") : QStringLiteral("left join");
  // The note conditions belong to the join itself, and any of them has already turned it into an
  // inner one.
  sql += QStringLiteral(" SENETLER N on N.OGRENCIID = O.ID"
                        " and (N.REFERANS is null or N.REFERANS <> :etkinlik)") +
         notKosulu + QLatin1Char(' ');
  sql += kasaGerekir ? QStringLiteral("join") : QStringLiteral("left join");
  sql += QStringLiteral(" KASA K on K.REFERANSTURU = :tahsilat and K.REFERANSID = N.ID");
  if (!f.basit) {
    sql += faturaGerekir ? QStringLiteral(" join") : QStringLiteral(" left join");
    // The brackets join line and invoice first, so the pair is either matched whole or missing
    // whole.
    sql += QStringLiteral(" (FATURADETAY FD join FATURA F on F.ID = FD.FATURAID)"
                          " on FD.SENETID = N.ID and F.ILISKILIOGRENCI = O.ID") +
           faturaKosulu;
  }
  sql += QStringLiteral(" where O.SUBENO = :sube") + k;
  sql += QStringLiteral(" order by O.ADI, O.SOYADI, O.ID, N.VADETARIHI, N.ID, K.ISLEMTARIHI");
  s.sql = sql;
  return s;
}

} // namespace finans
