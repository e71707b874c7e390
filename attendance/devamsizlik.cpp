/*
 * Reads and writes the absence rows of students through a transaction the caller passes in, and
 * nothing here calls commit. A roll-call goes through a memory dataset: yoklamaListele fills it,
 * iceAktar may mark its rows from a terminal's file, and yoklamaKaydet writes the marked rows to
 * DEVAMSIZLIK. The terminal's file is first turned into text, lines and readings by dosyaOku,
 * using the positions from ayarOku. Student numbers from the file are compared as text with those
 * of the list, so the same zero-removal choice has to be used when listing and when reading. The
 * remaining functions serve a single student: counters, new-row values and bulk entry.
 */
#include "attendance/devamsizlik.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/queries.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

namespace devamsizlik {

QStringList turler() {
  return {kIzinli, kRaporlu, kMazeretsiz};
}

QStringList topluGirisTurleri() {
  return {kRaporlu, kIzinli, kMazeretsiz};
}

// ---- the student's counter line -------------------------------------------

Sayac sayacHesapla(fb::Transaction &tr, qint64 ogrenciId) {
  // A kind without rows yields no group at all, so its flag stays false and its count 0. A group
  // whose kind is null or something else matches no branch below and is left out of the total too.
  Sayac s;
  fb::Query q(tr, QStringLiteral("select DEVAMSIZLIKTURU, count(*) from DEVAMSIZLIK"
                                 " where OGRENCIID = :oid group by DEVAMSIZLIKTURU"));
  q.bind(QStringLiteral("oid"), ogrenciId);
  q.exec();
  while (q.next()) {
    const QString tur = q.value(0).toString();
    const int n = q.value(1).toInt();
    if (tur == kIzinli) {
      s.izinli = n;
      s.izinliVar = true;
    } else if (tur == kMazeretsiz) {
      s.mazeretsiz = n;
      s.mazeretsizVar = true;
    } else if (tur == kRaporlu) {
      s.raporlu = n;
      s.raporluVar = true;
    }
  }
  return s;
}

QStringList sayacEtiketleri(const Sayac &s) {
  // The flag, not the number, decides whether a count is shown. With 3 rows of kIzinli and 2 of
  // kRaporlu the result is "İzinli : 3", "Mazeretsiz :", "Raporlu : 2", "Toplam : 5".
  auto etiket = [](const QString &tur, bool var, int n) -> QString {
    if (var)
      return tur + QStringLiteral(" : ") + QString::number(n);
    return tur + QStringLiteral(" :");
  };
  return {etiket(kIzinli, s.izinliVar, s.izinli),
          etiket(kMazeretsiz, s.mazeretsizVar, s.mazeretsiz),
          etiket(kRaporlu, s.raporluVar, s.raporlu),
          QString(QStringLiteral("Toplam : ") + QString::number(s.toplam()))};
}

Oturum oturum() {
  // The values are returned in the order of Oturum's fields; reordering that struct would put them
  // in the wrong places.
  const kres::Session &s = kres::session();
  return {s.branch, s.userName, s.term};
}

// Only sets values on the dataset's current row; appending the row before and posting it after are
// left to the caller.
void yeniSatirDegerleri(fb::AbstractDataset &tbl, const Oturum &o, qint64 ogrenciId,
                        const QVariant &okulNo) {
  tbl.setValue(QStringLiteral("SUBENO"), o.sube);
  tbl.setValue(QStringLiteral("KAYDIALAN"), o.kullanici);
  tbl.setValue(QStringLiteral("OGRENCIID"), ogrenciId);
  tbl.setValue(QStringLiteral("OKULNO"), okulNo);
  tbl.setValue(QStringLiteral("TARIH"), QDate::currentDate());
  tbl.setValue(QStringLiteral("DONEM"), o.donem);
}

// ---- bulk entry -------------------------------------------------------------

TopluGiris topluOlustur(fb::Transaction &tr, fb::AbstractDataset &tbl, qint64 ogrenciId,
                        const QDate &bas, const QDate &bit, const QString &tur,
                        const QString &sebep) {
  TopluGiris g;
  // The result still holds its initial Eksik here, which tells the caller that an input was
  // missing.
  if (!bas.isValid() || !bit.isValid() || tur.trimmed().isEmpty())
    return g;
  if (bas > bit) {
    g.sonuc = TopluSonuc::TersTarih;
    return g;
  }
  // A row still being edited is posted first, so that its changes are settled before append()
  // starts new ones.
  if (tbl.isModified())
    tbl.post();
  fb::Query var(tr, QStringLiteral("select count(*) from DEVAMSIZLIK"
                                   " where OGRENCIID = :oid and TARIH = :tarih"));
  // Both ends count, so equal dates give one day. From 3 to 5 March with the 4th already stored,
  // eklenen ends at 2 and atlanan at 1.
  for (QDate gun = bas; gun <= bit; gun = gun.addDays(1)) {
    var.bind(QStringLiteral("oid"), ogrenciId);
    var.bind(QStringLiteral("tarih"), gun);
    var.exec();
    const bool kayitli = var.next() && var.value(0).toInt() > 0;
    // The query is closed before the next round binds and runs it again for the following day.
    var.close();
    if (kayitli) {
      ++g.atlanan;
      continue;
    }
    // Only the date, reason and kind are set below; the student, branch and term have to come from
    // the dataset's own new-row values.
    tbl.append();
    tbl.setValue(QStringLiteral("TARIH"), gun);
    tbl.setValue(QStringLiteral("DEVAMSIZLIKSEBEBI"), sebep);
    tbl.setValue(QStringLiteral("DEVAMSIZLIKTURU"), tur);
    tbl.post();
    ++g.eklenen;
  }
  g.sonuc = TopluSonuc::Tamam;
  return g;
}

// ---- roll-call ----------------------------------------------------------------

QStringList hafizaAlanlari() {
  // yoklamaListele appends its values by position, so this order and the order of its rows must
  // change together.
  return {QStringLiteral("ogrenciid"),
          QStringLiteral("tarih"),
          QStringLiteral("devamsizliksebebi"),
          QStringLiteral("devamsizlikturu"),
          QStringLiteral("okulno"),
          QStringLiteral("subeno"),
          QStringLiteral("kaydialan"),
          QStringLiteral("donem"),
          QStringLiteral("adi"),
          QStringLiteral("soyadi"),
          QStringLiteral("sinifi"),
          QStringLiteral("saat")};
}

namespace {

// Goes through a 64-bit number: "00123" becomes "123" and "0000" becomes "0", while "12A" or a
// number too long for 64 bits comes back unchanged.
QString sifirsiz(const QString &okulNo) {
  bool ok = false;
  const qlonglong n = okulNo.trimmed().toLongLong(&ok);
  return ok ? QString::number(n) : okulNo;
}

// A zero is not blank: its text is "0", so hours entered as 0 still count as a mark in
// yoklamaKaydet.
bool bos(const QVariant &v) {
  return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

int yoklamaListele(fb::Transaction &tr, fb::MemoryDataset &hafiza, const YoklamaFiltresi &f,
                   const Oturum &o, bool sifirSil) {
  // The students of the term once each with the term's latest education
  // row and the day's first absence row, each joined on its index; the term
  // must belong to the branch. A class's roll-call starts from that class's
  // education rows (index on term and class), so it reads only its own
  // children however large the term grows; the branch's roll-call starts
  // from the term's enrolment rows.
  const bool sinifli = !bos(f.sinif);
  // The columns are read by position further down, so a new one belongs at the end. Of several
  // absence rows on the day, the joins below keep the one with the lowest ID, which keeps a
  // student from being listed twice.
  QString sql =
      QStringLiteral("select O.ID, O.OKULNO, O.ADI, O.SOYADI, S.SINIFADI, D.DEVAMSIZLIKSEBEBI,"
                     " D.DEVAMSIZLIKTURU, D.SAAT");
  if (sinifli)
    sql +=
        QStringLiteral(" from EGITIMLER E"
                       " join OGRENCI O on O.ID = E.OGRENCIID"
                       " left join SINIFLAR S on S.ID = E.SINIFI"
                       " left join DEVAMSIZLIK D on D.OGRENCIID = O.ID and D.TARIH = :tarih"
                       "   and not exists (select 1 from DEVAMSIZLIK D2 where D2.OGRENCIID = O.ID"
                       "   and D2.TARIH = :tarih and D2.ID < D.ID)");
  else
    sql +=
        QStringLiteral(
            " from (select distinct DO.OGRENCIID from DONEMOGRENCI DO where DO.DONEM = :donem) T"
            " join OGRENCI O on O.ID = T.OGRENCIID"
            " left join EGITIMLER E on ") +
        kres::queries::latestEducation(QStringLiteral("E"), QStringLiteral("O.ID"),
                                       QStringLiteral(":donem")) +
        QStringLiteral(" left join SINIFLAR S on S.ID = E.SINIFI"
                       " left join DEVAMSIZLIK D on D.OGRENCIID = O.ID and D.TARIH = :tarih"
                       "   and not exists (select 1 from DEVAMSIZLIK D2 where D2.OGRENCIID = O.ID"
                       "   and D2.TARIH = :tarih and D2.ID < D.ID)");
  // In the branch's list the education row is left-joined, so a student without one has a null
  // DURUMU and stays in. Any status other than null, empty or the bound :devam text removes the
  // student.
  sql += QStringLiteral(
      " where O.KAYITTURU = 1 and O.SUBENO = :sube"
      " and exists (select 1 from DONEM DN where DN.ID = :donem and DN.SUBENO = :sube)"
      " and (E.DURUMU is null or E.DURUMU = '' or E.DURUMU = :devam)");
  // The latest education row is sought among all classes of the term, not just the chosen one. A
  // student who moved from class 4 to class 7 within the term therefore appears under 7 and no
  // longer under 4.
  if (sinifli)
    sql += QStringLiteral(
        " and E.DONEMI = :donem and E.SINIFI = :sinif"
        " and not exists (select 1 from EGITIMLER E2 where E2.OGRENCIID = E.OGRENCIID"
        "   and E2.DONEMI = :donem and E2.ID > E.ID)"
        " and exists (select 1 from DONEMOGRENCI DO where DO.OGRENCIID = E.OGRENCIID"
        "   and DO.DONEM = :donem)");
  QVariantMap p{{QStringLiteral("donem"), o.donem},
                {QStringLiteral("sube"), o.sube},
                {QStringLiteral("tarih"), f.tarih},
                {QStringLiteral("devam"), QStringLiteral("Devam Ediyor")}};
  // :sinif and :ogrenim occur in the statement only when their filter is set, so each value is
  // added under the same condition as its text.
  if (sinifli)
    p.insert(QStringLiteral("sinif"), f.sinif.toInt());
  // This filter also drops students without an education row, since a null OGRENIMSEKLI equals
  // nothing.
  if (!bos(f.ogrenimSekli)) {
    sql += QStringLiteral(" and E.OGRENIMSEKLI = :ogrenim");
    p.insert(QStringLiteral("ogrenim"), f.ogrenimSekli.toInt());
  }
  // The ID settles the order of students with the same name, so that repeated listings come out
  // alike.
  sql += QStringLiteral(" order by O.ADI, O.SOYADI, O.ID");
  fb::Query q(tr, sql);
  q.bindAll(p);
  q.exec();
  // The rows are collected before the dataset is touched, because an empty result must leave the
  // earlier list standing.
  QList<QVariantList> satirlar;
  while (q.next()) {
    QString okulNo = q.value(1).toString();
    if (sifirSil && !okulNo.isEmpty())
      okulNo = sifirsiz(okulNo);
    // The values follow hafizaAlanlari() field by field. An empty school number is stored as null,
    // and the branch, user and term come from the session values, not from the stored absence row.
    satirlar.append({q.value(0), f.tarih, q.value(5), q.value(6),
                     okulNo.isEmpty() ? QVariant() : QVariant(okulNo), o.sube, o.kullanici,
                     QString::number(o.donem), q.value(2), q.value(3), q.value(4), q.value(7)});
  }
  q.close();
  if (satirlar.isEmpty())
    return 0;
  hafiza.clear();
  for (const QVariantList &s : satirlar)
    hafiza.appendRow(s);
  hafiza.first();
  return int(satirlar.size());
}

int yoklamaKaydet(fb::Transaction &tr, const fb::MemoryDataset &hafiza, const Oturum &o) {
  // Each marked row is tried as an update first and inserted only when no row was hit. The update
  // goes by student and day alone, so it also takes over a row saved under another term, and
  // changes all rows of that day if there are several.
  fb::Query guncelle(
      tr,
      QStringLiteral("update DEVAMSIZLIK set DEVAMSIZLIKSEBEBI = :sebep, DEVAMSIZLIKTURU = :tur,"
                     " OKULNO = :okulno, SUBENO = :sube, KAYDIALAN = :kullanici,"
                     " DONEM = :donem, SAAT = :saat"
                     " where OGRENCIID = :oid and TARIH = :tarih"));
  fb::Query ekle(tr, QStringLiteral("insert into DEVAMSIZLIK (OGRENCIID, TARIH, DEVAMSIZLIKSEBEBI,"
                                    " DEVAMSIZLIKTURU, OKULNO, SUBENO, KAYDIALAN, DONEM, SAAT)"
                                    " values (:oid, :tarih, :sebep, :tur, :okulno, :sube,"
                                    " :kullanici, :donem, :saat)"));
  int yazilan = 0;
  for (int r = 0; r < hafiza.rowCount(); ++r) {
    const QVariant tur = hafiza.value(r, QStringLiteral("devamsizlikturu"));
    const QVariant saat = hafiza.value(r, QStringLiteral("saat"));
    // A row with neither kind nor hours is passed over; whatever is stored for that student and
    // day stays as it is.
    if (bos(tur) && bos(saat))
      continue;
    // Both statements use the same parameter names, so one map serves the update and the insert.
    // Blank hours are written as null, not as 0.
    const QVariantMap p{
        {QStringLiteral("oid"), hafiza.value(r, QStringLiteral("ogrenciid"))},
        {QStringLiteral("tarih"), hafiza.value(r, QStringLiteral("tarih")).toDate()},
        {QStringLiteral("sebep"), hafiza.value(r, QStringLiteral("devamsizliksebebi"))},
        {QStringLiteral("tur"), tur},
        {QStringLiteral("okulno"), hafiza.value(r, QStringLiteral("okulno"))},
        {QStringLiteral("sube"), o.sube},
        {QStringLiteral("kullanici"), o.kullanici},
        {QStringLiteral("donem"), o.donem},
        {QStringLiteral("saat"), bos(saat) ? QVariant() : QVariant(saat.toDouble())}};
    guncelle.bindAll(p);
    guncelle.exec();
    if (guncelle.rowsAffected() == 0) {
      ekle.bindAll(p);
      ekle.exec();
    }
    ++yazilan;
  }
  return yazilan;
}

// ---- the student's totals -----------------------------------------------------

Money gunlukUcret(fb::Transaction &tr) {
  const QVariant v =
      fb::Query::scalar(tr, QStringLiteral("select first 1 DEVAMSIZLIKUCRETI from PARAMETRELER"));
  // Covers a missing row as well as an empty column: both end as a zero amount.
  return v.canConvert<Money>() && !v.isNull() ? v.value<Money>() : Money();
}

// Works on whole cents, so no rounding occurs: 1250 gives "12" and "50", cut to "12,5"; 1205 gives
// "12,05"; 2500 gives "25".
QString genelSayi(Money m) {
  const qint64 c = m.cents();
  // The sign is set aside and put back at the end, because -5 cents divided by 100 is 0 and would
  // lose it; the result is "-0,05".
  const qint64 mutlak = c < 0 ? -c : c;
  QString s = QString::number(mutlak / 100);
  const int kurus = int(mutlak % 100);
  if (kurus != 0) {
    // Padded to two digits before the trailing zeros go, otherwise 5 cents would read as ",5"
    // instead of ",05".
    QString k = QStringLiteral("%1").arg(kurus, 2, 10, QLatin1Char('0'));
    while (k.endsWith(QLatin1Char('0')))
      k.chop(1);
    s += QLatin1Char(',') + k;
  }
  return c < 0 ? QString(QLatin1Char('-') + s) : s;
}

// ---- fingerprint terminal ---------------------------------------------------------

bool ParmakIziAyar::gecerli() const {
  // Only the range is checked; two values may share a position. satirOku relies on this check
  // before it uses the positions as list indexes.
  for (int p : {cihazNo, ogrenciNo, islem, tarih, saat})
    if (p < 1 || p > 5)
      return false;
  return true;
}

ParmakIziAyar ayarOku(fb::Transaction &tr) {
  ParmakIziAyar a;
  fb::Query q(tr, QStringLiteral("select first 1 CIHAZNO, OGRENCINO, ISLEM, TARIH, SAAT,"
                                 " OGRENCINOBASINDAKISIFIRLARISIL from PARMAKIZIAYARLAR"
                                 " order by ID"));
  q.exec();
  if (q.next()) {
    // The pointers stand in the order of the selected columns. A null column leaves the default
    // position in place.
    int *alanlar[] = {&a.cihazNo, &a.ogrenciNo, &a.islem, &a.tarih, &a.saat};
    for (int i = 0; i < 5; ++i)
      if (!q.isNull(i))
        *alanlar[i] = q.value(i).toInt();
    a.sifirSil = q.value(5).toInt() == 1;
  }
  q.close();
  return a;
}

// The list has exactly five entries for any input, which satirOku's indexing depends on. "7,15,G"
// gives "7", "15", "G" and two empty texts; a sixth field is ignored.
QStringList alanlaraBol(const QString &satir) {
  QStringList alanlar;
  qsizetype bas = 0;
  for (int k = 0; k < 5; ++k) {
    if (bas > satir.size()) {
      alanlar << QString();
      continue;
    }
    qsizetype virgul = satir.indexOf(QLatin1Char(','), bas);
    // With no comma left the field runs to the end, and the next start lies one past the size,
    // which makes the remaining rounds add empty fields.
    if (virgul < 0)
      virgul = satir.size();
    alanlar << satir.mid(bas, virgul - bas).trimmed();
    bas = virgul + 1;
  }
  return alanlar;
}

namespace {

// Stricter than toInt(), which would also take a sign or surrounding blanks; only the digits 0 to
// 9 pass, and an empty text fails.
bool rakamlar(QStringView s) {
  if (s.isEmpty())
    return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  return true;
}

QTime saatOku(const QString &metin) {
  // Each format must match the whole text, so "8:05" fits the first and "08:05:30" the second. A
  // null time means that none did.
  for (const char *bicim : {"H:mm", "H:mm:ss", "H.mm", "H.mm.ss"}) {
    const QTime t = QTime::fromString(metin, QLatin1String(bicim));
    if (t.isValid())
      return t;
  }
  return {};
}

// A text the database can hold in a column of that many characters.
bool saklanabilir(const QString &s, int uzunluk) {
  if (s.size() > uzunluk)
    return false;
  // Control characters, tabs included, are refused even where the character set could hold them.
  for (QChar c : s)
    if (c.category() == QChar::Other_Control)
      return false;
  QStringEncoder e("windows-1254");
  // The conversion runs only when the result is turned into a byte array, so this variable is
  // needed for hasError() to report anything.
  const QByteArray b = e.encode(s);
  return !e.hasError();
}

} // namespace

QDate tarihOku(const QString &metin) {
  const QString t = metin.trimmed();
  // A separator in third place commits to the day-first form. "25.3.2014" is read, but "25.03.2014
  // 08:00" is refused because its last part is longer than four characters.
  if (t.size() >= 3 && QStringLiteral("/.,-").contains(t.at(2))) {
    const QStringList p = t.split(t.at(2));
    if (p.size() != 3 || p[0].size() != 2 || p[1].size() < 1 || p[1].size() > 2 ||
        p[2].size() != 4 || !rakamlar(p[0]) || !rakamlar(p[1]) || !rakamlar(p[2]))
      return {};
    return QDate(p[2].toInt(), p[1].toInt(), p[0].toInt());
  }
  if (t.size() < 10)
    return {};
  // The characters at positions 4 and 7 are not checked, and text after the tenth is ignored, so
  // "2014-03-25 08:15" gives 25 March 2014. An impossible day such as 2014-02-31 comes out as an
  // invalid QDate, which satirOku tests for.
  const QStringView v(t);
  if (!rakamlar(v.mid(0, 4)) || !rakamlar(v.mid(5, 2)) || !rakamlar(v.mid(8, 2)))
    return {};
  return QDate(v.mid(0, 4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt());
}

std::optional<Okuma> satirOku(const QString &satir, const ParmakIziAyar &ayar) {
  if (!ayar.gecerli())
    return std::nullopt;
  const QStringList a = alanlaraBol(satir);
  Okuma o;
  o.cihazNo = a.at(ayar.cihazNo - 1);
  o.ogrenciNo = a.at(ayar.ogrenciNo - 1);
  o.islem = a.at(ayar.islem - 1);
  o.tarih = tarihOku(a.at(ayar.tarih - 1));
  if (!o.tarih.isValid())
    return std::nullopt;
  const QString saat = a.at(ayar.saat - 1);
  // An empty time is accepted and leaves saat null; only a text that fits no format rejects the
  // line.
  if (!saat.isEmpty()) {
    o.saat = saatOku(saat);
    if (!o.saat.isValid())
      return std::nullopt;
  }
  // Brings "00123" to the "123" that yoklamaListele produces with the same setting. An empty
  // number fails the conversion, so with zero removal on such a line is rejected.
  if (ayar.sifirSil) {
    bool ok = false;
    const qlonglong n = o.ogrenciNo.toLongLong(&ok);
    if (!ok)
      return std::nullopt;
    o.ogrenciNo = QString::number(n);
  }
  // A value the database refused would raise an error in iceAktar and undo the whole import, so
  // such a line is dropped here and counted as skipped. The lengths are tested after zero removal.
  if (!saklanabilir(o.cihazNo, 20) || !saklanabilir(o.ogrenciNo, 50) || !saklanabilir(o.islem, 20))
    return std::nullopt;
  return o;
}

QList<DosyaSatiri> dosyaSatirlari(const QByteArray &icerik) {
  QString metin;
  // The marks are tested first and cut off, since they would otherwise end up in the first field
  // of the first line.
  if (icerik.startsWith("\xEF\xBB\xBF")) {
    metin = QString::fromUtf8(icerik.mid(3));
  } else if (icerik.startsWith("\xFF\xFE") || icerik.startsWith("\xFE\xFF")) {
    QStringDecoder d(icerik.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                   : QStringConverter::Utf16BE);
    metin = d.decode(icerik.mid(2));
  } else {
    QStringDecoder utf8(QStringConverter::Utf8);
    metin = utf8.decode(icerik);
    // Turkish letters in Windows-1254 seldom form valid UTF-8, so a decoding error is the sign to
    // read the bytes again in that character set.
    if (utf8.hasError()) {
      QStringDecoder w("windows-1254");
      metin = w.decode(icerik);
    }
  }
  // "\r\n" has to come first: matched as two separate breaks it would add an empty line each time
  // and shift the line numbers.
  static const QRegularExpression satirSonu(QStringLiteral("\r\n|\n|\r"));
  const QStringList satirlar = metin.split(satirSonu);
  QList<DosyaSatiri> sonuc;
  for (int i = 0; i < satirlar.size(); ++i)
    if (!satirlar[i].trimmed().isEmpty())
      sonuc.append({i + 1, satirlar[i]});
  return sonuc;
}

OkumaSonucu dosyaOku(const QByteArray &icerik, const ParmakIziAyar &ayar) {
  OkumaSonucu s;
  for (const DosyaSatiri &satir : dosyaSatirlari(icerik)) {
    if (auto o = satirOku(satir.metin, ayar)) {
      s.okumalar.append(*o);
    } else {
      // The counter is still 0 only at the first unreadable line, so later ones do not overwrite
      // its number.
      if (s.atlanan == 0)
        s.ilkAtlananSatir = satir.no;
      ++s.atlanan;
    }
  }
  return s;
}

QString IceAktarma::mesaj() const {
  QString m = QStringLiteral("%1 satır okundu, %2 satır okunamadığı için atlandı.")
                  .arg(okunan)
                  .arg(atlanan);
  if (atlanan > 0)
    m += QStringLiteral("\rİlk atlanan satır: %1.").arg(ilkAtlananSatir);
  if (dahaOnceAlinmis)
    m += QStringLiteral("\rBu dosyanın bu güne ait okumaları daha önce kaydedilmiş;"
                        " okumalar bir kez daha eklendi.");
  m += QStringLiteral("\r%1 öğrenci \"%2\" olarak işaretlendi.").arg(isaretlenen).arg(kCihazdaYok);
  return m;
}

IceAktarma iceAktar(fb::Transaction &tr, const OkumaSonucu &dosya, const QDate &gun,
                    fb::MemoryDataset &hafiza) {
  IceAktarma s;
  s.okunan = int(dosya.okumalar.size());
  s.atlanan = dosya.atlanan;
  s.ilkAtlananSatir = dosya.ilkAtlananSatir;

  // The readings stored for the day before this file.
  QSet<QString> gelenler;
  QList<Okuma> kayitli;
  {
    // The day is taken as a half-open range, from midnight up to but not including the next
    // midnight. This must run before the inserts, or the file's own readings would look like ones
    // stored earlier.
    fb::Query q(tr, QStringLiteral("select CIHAZNO, OGRENCINO, ISLEM, TARIH, SAAT from PARMAKIZI"
                                   " where TARIHSAAT >= :bas and TARIHSAAT < :bit"));
    q.bind(QStringLiteral("bas"), QDateTime(gun, QTime(0, 0)));
    q.bind(QStringLiteral("bit"), QDateTime(gun.addDays(1), QTime(0, 0)));
    q.exec();
    while (q.next()) {
      gelenler.insert(q.value(1).toString());
      kayitli.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toDate(), q.value(4).toTime()});
    }
  }
  // A match only sets the flag for the message; the readings are inserted again all the same. All
  // five values must be equal, and readings of other days are not compared.
  for (const Okuma &o : dosya.okumalar) {
    if (o.tarih == gun && kayitli.contains(o))
      s.dahaOnceAlinmis = true;
  }

  // Every reading or none.
  fb::Query::execute(tr, QStringLiteral("savepoint PARMAKIZI_AL"));
  try {
    fb::Query ekle(tr, QStringLiteral("insert into PARMAKIZI (CIHAZNO, OGRENCINO, ISLEM, TARIH,"
                                      " SAAT) values (:cihaz, :ogrenci, :islem, :tarih, :saat)"));
    for (const Okuma &o : dosya.okumalar) {
      ekle.bind(QStringLiteral("cihaz"), o.cihazNo);
      ekle.bind(QStringLiteral("ogrenci"), o.ogrenciNo);
      ekle.bind(QStringLiteral("islem"), o.islem);
      ekle.bind(QStringLiteral("tarih"), o.tarih);
      ekle.bind(QStringLiteral("saat"), o.saat);
      ekle.exec();
      // Readings of every date in the file count as present, not just those of `gun`.
      gelenler.insert(o.ogrenciNo);
    }
  } catch (const fb::Error &) {
    // Takes back just this import's inserts, leaving the caller's earlier work in the transaction,
    // and passes the error on before any list row is marked.
    fb::Query::execute(tr, QStringLiteral("rollback to savepoint PARMAKIZI_AL"));
    throw;
  }
  fb::Query::execute(tr, QStringLiteral("release savepoint PARMAKIZI_AL only"));

  const int kayitNo = hafiza.rowCount();
  for (int r = 0; r < kayitNo; ++r) {
    // A row without a school number can match no reading and is therefore marked as well.
    const QString no = hafiza.value(r, QStringLiteral("okulno")).toString();
    if (!no.isEmpty() && gelenler.contains(no))
      continue;
    hafiza.setCurrentRow(r);
    // Replaces whatever reason and kind the row held, in the list only; DEVAMSIZLIK changes when
    // yoklamaKaydet is run. The hours are left alone.
    hafiza.setValue(QStringLiteral("devamsizliksebebi"), kCihazdaYok);
    hafiza.setValue(QStringLiteral("devamsizlikturu"), kMazeretsiz);
    hafiza.post();
    ++s.isaretlenen;
  }
  // The marking moved the current row, so the list is set back to its start.
  if (kayitNo > 0)
    hafiza.first();
  return s;
}

} // namespace devamsizlik
