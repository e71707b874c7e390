/*
 * Splits a contract's remaining amount into dated notes, working in whole cents so that the notes
 * add up exactly. otomatikPlan takes the equal share from esitPay, rounds it with roundTo, leaves
 * the difference to the last note and dates each one through vadeTarihi. vadeCoz and vadeSayisiCoz
 * turn typed text into values and report bad input as nullopt. No state is kept between calls.
 */
#include "finance/taksitplani.h"

#include <cstdint>

namespace finans {

namespace {

// a / b rounded to the nearest integer, a tie going to the even neighbour;
// b > 0.
std::int64_t bolCiftYuvarla(std::int64_t a, std::int64_t b) {
  // Works on the magnitude and puts the sign back at the end, so ties behave alike on both sides
  // of zero: 25 / 10 gives 2, 35 / 10 gives 4 and -25 / 10 gives -2.
  const bool eksi = a < 0;
  const std::int64_t m = eksi ? -a : a;
  std::int64_t q = m / b;
  const std::int64_t r = m % b;
  if (2 * r > b || (2 * r == b && (q % 2) != 0))
    ++q;
  return eksi ? -q : q;
}

// Firebird keeps dates from year 1 to 9999.
bool tarihGecerli(const QDate &d) {
  return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

} // namespace

Money roundTo(Money tutar, int basamak) {
  if (basamak <= -2)
    return tutar;
  // The rounding step in cents, multiplied by ten for each place above -2: basamak 1 gives 1000,
  // so 33333 cents become 33 * 1000 = 33000.
  std::int64_t birim = 1;
  for (int i = -2; i < basamak; ++i)
    birim *= 10;
  return Money::fromCents(bolCiftYuvarla(tutar.cents(), birim) * birim);
}

Money esitPay(Money toplam, int adet) {
  if (adet <= 0)
    return Money();
  return Money::fromCents(bolCiftYuvarla(toplam.cents(), adet));
}

std::optional<Vade> vadeCoz(const QString &metin) {
  const QString t = metin.trimmed();
  if (t == QStringLiteral("Aylık"))
    return Vade{true, 0};
  bool ok = false;
  const int gun = t.toInt(&ok);
  // Text with anything beside the number fails in toInt and is refused like zero and negative
  // counts.
  if (!ok || gun <= 0)
    return std::nullopt;
  return Vade{false, gun};
}

std::optional<int> vadeSayisiCoz(const QString &metin) {
  bool ok = false;
  const int n = metin.trimmed().toInt(&ok);
  if (!ok || n < 0)
    return std::nullopt;
  return n;
}

QDate vadeTarihi(const QDate &baslangic, int sira, const Vade &vade) {
  if (vade.aylik)
    return baslangic.addMonths(sira);
  // Widened before multiplying, so a large count times a long period does not overflow int.
  return baslangic.addDays(qint64(sira) * vade.gun);
}

QString senetAciklamasi(const QString &aciklama, const QDate &baslangic) {
  if (!aciklama.isEmpty())
    return aciklama;
  return baslangic.toString(QStringLiteral("dd.MM.yyyy")) +
         QStringLiteral(" Tarihli Sözleşme Senedi.");
}

QString eksikBilgiMesaji() {
  return QStringLiteral("Eksik Bilgi Girdiniz!");
}
QString vadeHatasiMesaji() {
  return QStringLiteral("Vade Gün Sayısını Yanlış Girdiniz!\r"
                        "\"Aylık\" ya da gün sayısını (tam sayı) giriniz.");
}
QString vadeSayisiHatasiMesaji() {
  return QStringLiteral("Vade Sayısını Yanlış Girdiniz!\rVade sayısı tam sayı olmalıdır.");
}
QString sifirTaksitMesaji() {
  return QStringLiteral("Taksit Tutarı Sıfır veya Eksi Olamaz!\r"
                        "Vade sayısını azaltın ya da \"Küsüratsız\" seçimini kaldırın.");
}
QString tarihHatasiMesaji() {
  return QStringLiteral("Vade Tarihini Yanlış Girdiniz!");
}

Plan otomatikPlan(const PlanIstegi &istek) {
  Plan plan;
  if (istek.adet <= 0 || !istek.baslangic.isValid() || (!istek.vade.aylik && istek.vade.gun <= 0)) {
    plan.hata = eksikBilgiMesaji();
    return plan;
  }
  const int n = istek.adet;
  Money p = esitPay(istek.kalan, n);
  p = istek.kusuratsiz ? roundTo(p, 1) : roundTo(p, -2);
  // 1000,00 over 3 gives P = 333,33 and a last note of 333,34. Rounding up can use up more than
  // the whole: 100,00 over 12 in tens gives P = 10,00 and a last note of -10,00, which the next
  // check refuses.
  const Money son = istek.kalan - p * n + p; // P + R with R = K - N * P
  if (p.cents() <= 0 || son.cents() <= 0) {
    plan.hata = sifirTaksitMesaji();
    return plan;
  }
  // Built aside and moved into the plan at the end, so a date out of range halfway leaves no
  // partial list.
  QList<Taksit> taksitler;
  taksitler.reserve(n);
  for (int i = 0; i < n; ++i) {
    const QDate d = vadeTarihi(istek.baslangic, i, istek.vade);
    if (!tarihGecerli(d)) {
      plan.hata = tarihHatasiMesaji();
      return plan;
    }
    taksitler.append({d, i == n - 1 ? son : p});
  }
  plan.taksitler = std::move(taksitler);
  return plan;
}

} // namespace finans
