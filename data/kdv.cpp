/*
 * Reads the typed invoice line, checks it and works out its base, VAT and total in whole kuruş.
 * satirKontrol turns the texts into a Deger, whose values hesapla then expects as already checked.
 * Products are formed in 128 bits and rounded in one helper, bolYuvarla, so both VAT modes round
 * alike.
 */
#include "data/kdv.h"

#include <cmath>

namespace kdv {

namespace {

// a / b rounded to the nearest whole number, halves away from zero (b > 0).
std::int64_t bolYuvarla(__int128 a, __int128 b) {
  // Adding half the divisor, with both sides doubled to stay whole: 5 / 2 becomes (10 + 2) / 4 =
  // 3. Negative values are mirrored, so -5 / 2 gives -3.
  const __int128 q = a >= 0 ? (a * 2 + b) / (b * 2) : -((-a * 2 + b) / (b * 2));
  return std::int64_t(q);
}

// The largest amount a D_MONEY column (NUMERIC(15,2)) holds, in kuruş.
constexpr std::int64_t enBuyukKurus = 999999999999999;

} // namespace

std::optional<Miktar> miktarOku(const QString &metin) {
  QString t = metin.trimmed();
  if (t.isEmpty())
    return std::nullopt;
  // A dot is always decimal here: "1.234" means 1234 thousandths, whereas Money::parse reads it as
  // 1234 lira.
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  const QStringList parcalar = t.split(QLatin1Char(','));
  if (parcalar.size() > 2)
    return std::nullopt;
  const QString tam = parcalar.at(0);
  const QString kesir = parcalar.size() == 2 ? parcalar.at(1) : QString();
  // Refuses a trailing separator ("5,") but lets ",5" through as 500. Nine whole digits keep the
  // result below 10^12.
  if ((tam.isEmpty() && kesir.isEmpty()) || kesir.size() > 3 || tam.size() > 9 ||
      (parcalar.size() == 2 && kesir.isEmpty()))
    return std::nullopt;
  for (QChar c : QString(tam + kesir))
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return std::nullopt;
  Miktar m = tam.isEmpty() ? 0 : tam.toLongLong() * birMiktar;
  // Padding on the right gives the decimals their place value: "5" becomes 500, "25" becomes 250.
  if (!kesir.isEmpty())
    m += kesir.leftJustified(3, QLatin1Char('0')).toLongLong();
  return m;
}

double miktarDouble(Miktar m) {
  return double(m) / double(birMiktar);
}

Miktar miktarFromDouble(double d) {
  return Miktar(std::llround(d * double(birMiktar)));
}

QString miktarMetni(Miktar m) {
  QString s = QString::number(m / birMiktar);
  if (const Miktar kesir = m % birMiktar) {
    // Leading zeros must return before trailing ones go: 1050 leaves 50, padded to "050" and cut
    // to "05", giving "1,05".
    QString k = QString::number(kesir).rightJustified(3, QLatin1Char('0'));
    while (k.endsWith(QLatin1Char('0')))
      k.chop(1);
    s += QLatin1Char(',') + k;
  }
  return s;
}

Money brut(Miktar miktar, Money fiyat) {
  return Money::fromCents(bolYuvarla(__int128(miktar) * fiyat.cents(), birMiktar));
}

Satir hesapla(Miktar miktar, Money fiyat, Money indirim, int oran, int kdvDurumu) {
  Satir s;
  s.tutar = brut(miktar, fiyat) - indirim;
  if (kdvDahil(kdvDurumu)) {
    // 100,00 at 18 percent gives a base of 84,75, and the VAT is the remaining 15,25. Rounding the
    // VAT separately could miss the typed total.
    s.matrah = Money::fromCents(bolYuvarla(__int128(s.tutar.cents()) * 100, 100 + oran));
    s.kdv = s.tutar - s.matrah;
  } else {
    s.matrah = s.tutar;
    // Here the total may differ from the included case: a base of 84,75 at 18 percent has 15,255
    // VAT, rounded to 15,26, total 100,01.
    s.kdv = Money::fromCents(bolYuvarla(__int128(s.matrah.cents()) * oran, 100));
  }
  s.toplam = s.matrah + s.kdv;
  return s;
}

std::optional<Hata> satirKontrol(const Girdi &g, Deger *deger) {
  // Filled step by step and copied out only at the end, so the caller's Deger is untouched on any
  // fault.
  Deger d;
  if (g.aciklama.trimmed().isEmpty())
    return Hata{QStringLiteral("Açıklama Alanını Boş Bıraktınız!"), QStringLiteral("aciklama")};

  const QString fiyatMetni = g.fiyat.trimmed();
  const std::optional<Money> fiyat = Money::parse(fiyatMetni);
  // parse() gives nullopt for empty text too, so the text itself decides between the invalid and
  // the empty message.
  if (!fiyatMetni.isEmpty() && !fiyat)
    return Hata{QStringLiteral("Fiyatı Alanına Geçerli Bir Tutar Yazınız!"),
                QStringLiteral("fiyat")};
  if (fiyat && fiyat->isNegative())
    return Hata{QStringLiteral("Fiyatı Eksi Olamaz!"), QStringLiteral("fiyat")};
  if (!fiyat || fiyat->isZero())
    return Hata{QStringLiteral("Fiyatı Alanını Boş Bıraktınız!"), QStringLiteral("fiyat")};
  d.fiyat = *fiyat;

  const QString miktarMetni = g.miktar.trimmed();
  const std::optional<Miktar> miktar = miktarOku(miktarMetni);
  // miktarOku refuses every sign, so the rest is read again without the minus. This must precede
  // the general check, or "-2" would be reported as no number.
  if (miktarMetni.startsWith(QLatin1Char('-')) && miktarOku(miktarMetni.mid(1)))
    return Hata{QStringLiteral("Miktarı Eksi Olamaz!"), QStringLiteral("miktar")};
  if (!miktarMetni.isEmpty() && !miktar)
    return Hata{QStringLiteral("Miktarı Alanına Geçerli Bir Sayı Yazınız!"),
                QStringLiteral("miktar")};
  if (!miktar || *miktar == 0)
    return Hata{QStringLiteral("Miktarı Alanını Boş Bıraktınız!"), QStringLiteral("miktar")};
  d.miktar = *miktar;

  const QString oranMetni = g.oran.trimmed();
  bool sayi = true;
  const int oran = oranMetni.isEmpty() ? 0 : oranMetni.toInt(&sayi);
  if (!sayi || oran < 0 || oran > 100)
    return Hata{QStringLiteral("Kdv Oranı 0 ile 100 Arasında Bir Tam Sayı Olmalıdır!"),
                QStringLiteral("oran")};
  d.oran = oran;

  const QString indirimMetni = g.indirim.trimmed();
  const std::optional<Money> indirim =
      indirimMetni.isEmpty() ? std::optional<Money>(Money()) : Money::parse(indirimMetni);
  if (!indirim)
    return Hata{QStringLiteral("İndirim Tutarı Alanına Geçerli Bir Tutar Yazınız!"),
                QStringLiteral("indirim")};
  if (indirim->isNegative())
    return Hata{QStringLiteral("İndirim Tutarı Eksi Olamaz!"), QStringLiteral("indirim")};
  d.indirim = *indirim;

  // Tested in 128 bits before brut() narrows its result to 64. Half the column's limit leaves room
  // for VAT, which at 100 percent doubles the net amount.
  const __int128 brutKurus = __int128(d.miktar) * d.fiyat.cents() / birMiktar;
  if (brutKurus > enBuyukKurus / 2)
    return Hata{QStringLiteral("Satır Tutarı Çok Büyük!"), QStringLiteral("fiyat")};
  // A discount equal to the line is allowed and leaves zero.
  if (d.indirim > brut(d.miktar, d.fiyat))
    return Hata{QStringLiteral("İndirim Tutarı Satır Tutarından Büyük Olamaz!"),
                QStringLiteral("indirim")};
  if (deger)
    *deger = d;
  return std::nullopt;
}

} // namespace kdv
