/*
 * Turns the rows of a spreadsheet into students with parents, placement and enrolment.
 * satirlariOku() converts and checks the cells without touching the database,
 * kayitlilariIsaretle() flags rows that match enrolled students, and yaz() inserts the rows it is
 * given. All of them rely on one index: position i in alanlar() is also position i in
 * Ayar::sutunlar and in Satir::degerler. Problems found on the way are thrown as Hata, and the
 * transaction is left for the caller to end.
 */
#include "students/ogrenciaktarimi.h"

#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "formats/reader.h"
#include "ui/turkish.h"

#include <QHash>
#include <QSet>

namespace kres::aktarim {

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Tablo::Ogrenci leaves the switch and takes the final return.
QString tabloAdi(Tablo t) {
  switch (t) {
  case Tablo::Anne:
    return QStringLiteral("ANNEBILGISI");
  case Tablo::Baba:
    return QStringLiteral("BABABILGISI");
  case Tablo::Ogrenci:
    break;
  }
  return QStringLiteral("OGRENCI");
}

// These two columns have names of their own because satirlariOku() also picks them out for special
// parsing in place of the text checks.
const QString kDogumTarihi = QStringLiteral("DOGUMTARIHI");
const QString kServisli = QStringLiteral("SERVISLI");

// "<row>. satır, <column>. sütun ("<caption>"): <what>"
QString yer(int satir, int sutun, const Alan &alan) {
  return s("%1. satır, %2. sütun (\"%3\"): ").arg(satir).arg(sutun).arg(alan.baslik);
}

// [[noreturn]] matters to the callers, which go on to use a value straight after the check that
// would have ended here. When yaz() fails, rows may already be in the transaction, so the added
// sentence holds once the caller rolls back.
[[noreturn]] void dur(const QString &mesaj) {
  throw Hata(mesaj + QStringLiteral("\r") + s("Hiçbir öğrenci aktarılmadı."));
}

// A date as a spreadsheet gives it: a date cell, or a text as people type it.
std::optional<QDate> tarihOku(const QVariant &v) {
  // Real date cells are returned as they are; the formats and the century rule below apply to text
  // only.
  if (v.metaType().id() == QMetaType::QDate)
    return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime)
    return v.toDateTime().date();
  const QString t = formats::Sheet::cellText(v).trimmed();
  // The first format that gives a valid date wins, and the two-digit year is tried last.
  for (const char *bicim : {"d.M.yyyy", "d/M/yyyy", "yyyy-MM-dd", "d-M-yyyy", "d.M.yy"}) {
    QDate d = QDate::fromString(t, QLatin1String(bicim));
    if (d.isValid()) {
      // Where Qt reads "5.3.14" as 1914, this makes it 2014; "5.3.45", read as 1945, is past the
      // limit and stays.
      if (d.year() < 1930) // two-digit years belong to this century
        d = d.addYears(100);
      return d;
    }
  }
  return std::nullopt;
}

// The line feed keeps the parts apart: without it "AB" + "C" and "A" + "BC" would give the same
// key. A missing birth date adds an empty part, so it matches only another missing one.
QString anahtar(const QString &adi, const QString &soyadi, const QDate &dogum) {
  return ui::turkishUpper(adi.trimmed()) + QLatin1Char('\n') + ui::turkishUpper(soyadi.trimmed()) +
         QLatin1Char('\n') + dogum.toString(Qt::ISODate);
}

} // namespace

const QList<Alan> &alanlar() {
  using T = Tablo;
  // Built on the first call and shared afterwards. Moving an entry changes the meaning of every
  // stored index, so column numbers kept by position would have to move with it.
  static const QList<Alan> l = {
      {s("Adı"), T::Ogrenci, QStringLiteral("ADI")},
      {s("Soyadı"), T::Ogrenci, QStringLiteral("SOYADI")},
      {s("Öğrenci No"), T::Ogrenci, QStringLiteral("OKULNO")},
      {s("TC Kimlik No"), T::Ogrenci, QStringLiteral("TCKIMLIKNO")},
      {s("Ev Telefonu"), T::Ogrenci, QStringLiteral("OGRENCIEVTEL")},
      {s("İş Telefonu"), T::Ogrenci, QStringLiteral("OGRENCIISTEL")},
      {s("Cep Telefonu"), T::Ogrenci, QStringLiteral("OGRENCICEPTEL")},
      {s("Adres"), T::Ogrenci, QStringLiteral("OGRENCIADRES")},
      {s("Servis Kullanımı"), T::Ogrenci, kServisli},
      {s("Güzergah"), T::Ogrenci, QStringLiteral("SERVISGUZERGAHI")},
      {s("Doğum Tarihi"), T::Ogrenci, kDogumTarihi},
      {s("Referansı"), T::Ogrenci, QStringLiteral("REFERANSI")},
      {s("Memleketi"), T::Ogrenci, QStringLiteral("DOGUMYERI")},
      {s("Özel Alan"), T::Ogrenci, QStringLiteral("OZELALAN3")},
      {s("Anne İsim"), T::Anne, QStringLiteral("ADISOYADI")},
      {s("Anne Tel."), T::Anne, QStringLiteral("CEPTELEFONU")},
      {s("Baba İsim"), T::Baba, QStringLiteral("ADISOYADI")},
      {s("Baba Tel."), T::Baba, QStringLiteral("CEPTELEFONU")},
      {s("Baba Meslek."), T::Baba, QStringLiteral("MESLEGI")},
  };
  return l;
}

// The column alone is not enough to find a field: ADISOYADI and CEPTELEFONU occur for both the
// mother and the father.
int alanSirasi(const QString &sutun, Tablo tablo) {
  const QList<Alan> &l = alanlar();
  for (int i = 0; i < l.size(); ++i)
    if (l.at(i).tablo == tablo && l.at(i).sutun == sutun)
      return i;
  return -1;
}

std::optional<QString> ayarKontrolu(const Ayar &ayar) {
  if (ayar.baslangic <= 0)
    return s("Aktarım Başlangıç Satırını Seçmediniz!");
  // value() gives 0 for an index outside the list, so a list that is too short counts as "not
  // entered".
  if (ayar.sutunlar.value(alanSirasi(QStringLiteral("ADI"))) <= 0)
    return s("\"Adı\" Sütun Numarasını Girmediniz!");
  return std::nullopt;
}

Uzunluklar sutunUzunluklari(fb::Transaction &tr) {
  Uzunluklar u;
  // Firebird pads the names in its system tables with blanks, hence the trim: the keys must equal
  // the "TABLE.COLUMN" text built in satirlariOku(). Columns without a character length, such as
  // dates and numbers, are left out and so have no limit.
  fb::Query q(
      tr, QStringLiteral("select trim(RF.RDB$RELATION_NAME), trim(RF.RDB$FIELD_NAME),"
                         " F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS RF"
                         " join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                         " where RF.RDB$RELATION_NAME in ('OGRENCI', 'ANNEBILGISI', 'BABABILGISI')"
                         " and F.RDB$CHARACTER_LENGTH is not null"));
  q.exec();
  while (q.next())
    u.insert(q.value(0).toString() + QLatin1Char('.') + q.value(1).toString(), q.value(2).toInt());
  return u;
}

QList<Satir> satirlariOku(const formats::Sheet &sayfa, const Ayar &ayar,
                          const Uzunluklar &uzunluk) {
  // Checked again here because the code below needs a start row and a name column of at least 1.
  if (const auto m = ayarKontrolu(ayar))
    dur(*m);
  const QList<Alan> &l = alanlar();
  const int adiSutunu = ayar.sutunlar.at(alanSirasi(QStringLiteral("ADI")));
  // Searched from the bottom up, with blanks counting as empty. The break leaves only the inner
  // loop; the test son == 0 ends the outer one.
  int son = 0; // the last row holding anything
  for (int r = sayfa.rowCount(); r >= 1 && son == 0; --r)
    for (const QVariant &v : sayfa.rows.at(r - 1))
      if (!formats::Sheet::cellText(v).trimmed().isEmpty()) {
        son = r;
        break;
      }
  if (son == 0)
    dur(s("Dosyanın ilk sayfası boş."));
  if (ayar.baslangic > son)
    dur(s("Aktarım başlangıç satırı (%1) sayfanın son dolu satırından (%2) sonra.")
            .arg(ayar.baslangic)
            .arg(son));
  // The loop below does not test the first row's name, so an empty one has to be refused here.
  if (sayfa.text(ayar.baslangic, adiSutunu).trimmed().isEmpty())
    dur(s("%1. satırın \"Adı\" sütunu (%2. sütun) boş: aktarılacak öğrenci yok.")
            .arg(ayar.baslangic)
            .arg(adiSutunu));

  QList<Satir> satirlar;
  for (int r = ayar.baslangic; r <= son; ++r) {
    // The first empty name ends the data even if more rows follow: with start row 2, names in 2 to
    // 4, none in 5 and one in 6, rows 2, 3 and 4 are read.
    if (r > ayar.baslangic && sayfa.text(r, adiSutunu).trimmed().isEmpty())
      break;
    Satir satir;
    satir.satir = r;
    satir.degerler.reserve(l.size());
    for (int i = 0; i < l.size(); ++i) {
      const Alan &alan = l.at(i);
      const int c = ayar.sutunlar.value(i);
      const QVariant hucre = c > 0 ? sayfa.cell(r, c) : QVariant();
      const QString metin = formats::Sheet::cellText(hucre).trimmed();
      // A null is still appended, to keep the values in step with alanlar(). Empty and unmapped
      // cells skip all the checks below.
      if (metin.isEmpty()) {
        satir.degerler.append(QVariant());
        continue;
      }
      if (alan.sutun == kDogumTarihi) {
        const std::optional<QDate> d = tarihOku(hucre);
        if (!d)
          dur(yer(r, c, alan) + s("\"%1\" bir tarih değil.").arg(metin));
        satir.degerler.append(*d);
        continue;
      }
      if (alan.sutun == kServisli) {
        if (metin != QLatin1String("1") && metin != QLatin1String("0"))
          dur(yer(r, c, alan) + s("\"%1\" yerine 1 ya da 0 yazılmalı.").arg(metin));
        satir.degerler.append(metin.toInt());
        continue;
      }
      // An unknown column gives 0, which means no limit. With a limit of 60, a text of 60 passes
      // and one of 61 stops the reading.
      const int enCok = uzunluk.value(tabloAdi(alan.tablo) + QLatin1Char('.') + alan.sutun);
      if (enCok > 0 && metin.size() > enCok)
        dur(yer(r, c, alan) +
            s("metin %1 karakter, bu alan en çok %2 karakter alır.").arg(metin.size()).arg(enCok));
      const qsizetype kotu = fb::unstorableAt(metin);
      if (kotu >= 0) {
        // A character outside the basic plane takes two UTF-16 units; both are cut out so that the
        // message shows it whole.
        const qsizetype n = metin.at(kotu).isHighSurrogate() && kotu + 1 < metin.size() ? 2 : 1;
        dur(yer(r, c, alan) + s("\"%1\" karakteri kaydedilemez.").arg(metin.mid(kotu, n)));
      }
      satir.degerler.append(metin);
    }
    satirlar.append(satir);
  }
  return satirlar;
}

// Reads the term's students once into a set and looks each row up there, rather than querying per
// row. Rows are only marked: yaz() does not look at the mark, so leaving them out is up to the
// caller.
void kayitlilariIsaretle(fb::Transaction &tr, QList<Satir> &satirlar, int donem) {
  const int adi = alanSirasi(QStringLiteral("ADI"));
  const int soyadi = alanSirasi(QStringLiteral("SOYADI"));
  const int dogum = alanSirasi(kDogumTarihi);
  QSet<QString> kayitli;
  fb::Query q(tr, QStringLiteral("select O.ADI, O.SOYADI, O.DOGUMTARIHI from DONEMOGRENCI D"
                                 " join OGRENCI O on O.ID = D.OGRENCIID where D.DONEM = :donem"));
  q.bind(QStringLiteral("donem"), donem);
  q.exec();
  while (q.next())
    kayitli.insert(anahtar(q.value(0).toString(), q.value(1).toString(), q.value(2).toDate()));
  for (Satir &st : satirlar)
    st.kayitliAyni =
        kayitli.contains(anahtar(st.degerler.at(adi).toString(), st.degerler.at(soyadi).toString(),
                                 st.degerler.at(dogum).toDate()));
}

int yaz(fb::Transaction &tr, const QList<Satir> &satirlar, const Ayar &ayar, int donem,
        const QString &sube, const QString &kullanici, const std::function<bool(int)> &ilerleme) {
  const QList<Alan> &l = alanlar();
  // One prepared statement per table, each naming only the mapped columns:
  // the others keep their defaults.
  auto insert = [&](Tablo t, const QStringList &ekSutunlar) {
    // Parameters are named after their columns, so the loop below can bind by column name. With
    // only "Adı" mapped, the student statement lists SUBENO, KAYDIALAN, KAYITTURU and ADI, and
    // returns the new ID.
    QStringList sutunlar = ekSutunlar;
    for (int i = 0; i < l.size(); ++i)
      if (l.at(i).tablo == t && ayar.sutunlar.value(i) > 0)
        sutunlar << l.at(i).sutun;
    QStringList parametreler;
    for (const QString &c : std::as_const(sutunlar))
      parametreler << QLatin1Char(':') + c;
    QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(tabloAdi(t), sutunlar.join(QStringLiteral(", ")),
                           parametreler.join(QStringLiteral(", ")));
    if (t == Tablo::Ogrenci)
      sql += QStringLiteral(" returning ID");
    return sql;
  };
  fb::Query ogrenci(tr,
                    insert(Tablo::Ogrenci, {QStringLiteral("SUBENO"), QStringLiteral("KAYDIALAN"),
                                            QStringLiteral("KAYITTURU")}));
  fb::Query anne(tr, insert(Tablo::Anne, {QStringLiteral("OGRENCIID")}));
  fb::Query baba(tr, insert(Tablo::Baba, {QStringLiteral("OGRENCIID")}));
  fb::Query egitim(tr, QStringLiteral("insert into EGITIMLER (OGRENCIID, DONEMI, SUBENO, KAYDIALAN,"
                                      " OKULNO, SINIFI, OGRENIMSEKLI, DURUMU) values (:o, :donem,"
                                      " :sube, :kullanici, :okulno, :sinif, :sekil, :durumu)"));
  fb::Query donemOgrenci(
      tr, QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:donem, :o)"));
  // One of the two choices is enough for a placement row; the other is then stored as null, not as
  // 0.
  const bool egitimVar = ayar.sinif > 0 || ayar.ogrenimSekli > 0;
  const int okulNo = alanSirasi(QStringLiteral("OKULNO"));
  int yazilan = 0;
  for (const Satir &satir : satirlar) {
    try {
      ogrenci.bind(QStringLiteral("SUBENO"), sube);
      ogrenci.bind(QStringLiteral("KAYDIALAN"), kullanici);
      ogrenci.bind(QStringLiteral("KAYITTURU"), 1);
      for (int i = 0; i < l.size(); ++i) {
        // Must be the same test as in the insert lambda, because an unmapped column has no
        // parameter to bind.
        if (ayar.sutunlar.value(i) <= 0)
          continue;
        fb::Query &q = l.at(i).tablo == Tablo::Ogrenci ? ogrenci
                       : l.at(i).tablo == Tablo::Anne  ? anne
                                                       : baba;
        q.bind(l.at(i).sutun, satir.degerler.at(i));
      }
      ogrenci.exec();
      // The new ID links the rows written next. The result is closed before the statement runs
      // again for the following student.
      const qint64 id = ogrenci.next() ? ogrenci.value(0).toLongLong() : 0;
      ogrenci.close();
      // Both parents get a row for each student, even when none of their columns is mapped; it
      // then holds just the student's ID.
      for (fb::Query *q : {&anne, &baba}) {
        q->bind(QStringLiteral("OGRENCIID"), id);
        q->exec();
      }
      if (egitimVar) {
        egitim.bind(QStringLiteral("o"), id);
        egitim.bind(QStringLiteral("donem"), donem);
        egitim.bind(QStringLiteral("sube"), sube);
        egitim.bind(QStringLiteral("kullanici"), kullanici);
        egitim.bind(QStringLiteral("okulno"),
                    ayar.sutunlar.value(okulNo) > 0 ? satir.degerler.at(okulNo) : QVariant());
        egitim.bind(QStringLiteral("sinif"), ayar.sinif > 0 ? QVariant(ayar.sinif) : QVariant());
        egitim.bind(QStringLiteral("sekil"),
                    ayar.ogrenimSekli > 0 ? QVariant(ayar.ogrenimSekli) : QVariant());
        egitim.bind(QStringLiteral("durumu"), s("Devam Ediyor"));
        egitim.exec();
      }
      donemOgrenci.bind(QStringLiteral("donem"), donem);
      donemOgrenci.bind(QStringLiteral("o"), id);
      donemOgrenci.exec();
    } catch (const fb::Error &e) {
      // Replaces the database error with one that names the spreadsheet row, which the user can
      // look up.
      dur(s("%1. satır yazılamadı: %2").arg(satir.satir).arg(e.message()));
    }
    ++yazilan;
    // Asked after the student is complete, so the count includes the row just written: stopping at
    // the third call returns 3.
    if (ilerleme && !ilerleme(yazilan))
      break;
  }
  return yazilan;
}

QString tamamlandiMetni(int sayi) {
  return s("Aktarım Tamamlandı\r%1 öğrenci eklendi.").arg(sayi);
}

} // namespace kres::aktarim
