/*
 * Checks identity numbers and e-mail addresses, blanks out phone punctuation, spells amounts in
 * Turkish words, breaks an age down and fills defaults into new rows. Both public Yaziyla
 * overloads merely split their amount into whole digits and two kuruş digits; the wording itself
 * happens once, in yaziyla. The result of YasHesapla is what yasEtiketi prints. Nothing is kept
 * between calls, and the word tables are constant.
 */
#include "data/helpers.h"

#include "data/fb/abstractdataset.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Compared by range rather than with QChar::isDigit(), which also accepts the digits of other
// scripts.
bool isAsciiDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isAsciiLetter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Characters of an unquoted local part: codes 33 to 255 without the specials.
bool isAtomChar(QChar c) {
  // The upper bound refuses Turkish letters such as ş (351) and ı (305), while ç (231) passes.
  const char16_t u = c.unicode();
  if (u < 33 || u > 255 || u == 127)
    return false;
  switch (u) {
  case u'(':
  case u')':
  case u'<':
  case u'>':
  case u'@':
  case u',':
  case u';':
  case u':':
  case u'\\':
  case u'/':
  case u'"':
  case u'.':
  case u'[':
  case u']':
    return false;
  default:
    return true;
  }
}

// Indexed directly by digit; the blank entry at 0 keeps the other positions aligned.
const std::array<const char16_t *, 10> kBirler = {u"",    u"BİR",  u"İKİ",  u"ÜÇ",    u"DÖRT",
                                                  u"BEŞ", u"ALTI", u"YEDİ", u"SEKİZ", u"DOKUZ"};
const std::array<const char16_t *, 10> kOnlar = {
    u"", u"ON", u"YİRMİ", u"OTUZ", u"KIRK", u"ELLİ", u"ALTMIŞ", u"YETMİŞ", u"SEKSEN", u"DOKSAN"};
// Indexed by group from the highest down, so the last, blank entry belongs to the units.
const std::array<const char16_t *, 6> kBolukler = {u"KATRİLYON", u"TRİLYON", u"MİLYAR",
                                                   u"MİLYON",    u"BİN",     u""};

QString word(const char16_t *s) {
  return QString::fromUtf16(s);
}

// The words of an amount given as the digits of its whole part (at most 18)
// and the two digits of its kuruş.
QString yaziyla(int tur, bool eksi, const QString &tam, int kurus1, int kurus2) {
  // Padding to 18 gives six groups of three digits. For 1250, group 4 is "001" and group 5 is
  // "250", which yields BİN and İKİYÜZELLİ.
  const QString basamaklar = tam.rightJustified(18, QLatin1Char('0'));
  QString lira;
  for (int g = 0; g < 6; ++g) {
    const int y = basamaklar.at(g * 3).digitValue();
    const int o = basamaklar.at(g * 3 + 1).digitValue();
    const int b = basamaklar.at(g * 3 + 2).digitValue();
    QString bolum;
    // A single hundred is plain YÜZ, without BİR in front.
    if (y == 1)
      bolum = QStringLiteral("YÜZ");
    else if (y > 1)
      bolum = word(kBirler[y]) + QStringLiteral("YÜZ");
    if (o > 0)
      bolum += word(kOnlar[o]);
    if (b > 0)
      bolum += word(kBirler[b]);
    // An empty group gets no scale word, otherwise 1000000 would read BİRMİLYONBİN.
    if (!bolum.isEmpty())
      bolum += word(kBolukler[g]);
    // One thousand is BİN, not BİRBİN. The whole group is compared, so 21000 keeps its
    // YİRMİBİRBİN.
    if (g == 4 && bolum == QStringLiteral("BİRBİN"))
      bolum = QStringLiteral("BİN");
    lira += bolum;
  }
  QString kurus;
  if (kurus1 > 0)
    kurus = word(kOnlar[kurus1]);
  if (kurus2 > 0)
    kurus += word(kBirler[kurus2]);

  QString sonuc;
  switch (tur) {
  case 0:
    if (kurus.isEmpty())
      sonuc = lira + QStringLiteral(" TL ");
    else
      sonuc = lira + QStringLiteral(" TL , ") + kurus + QStringLiteral(" KR ");
    break;
  case 1:
    sonuc = lira + QStringLiteral(" TL ");
    break;
  case 2:
    sonuc = kurus + QStringLiteral(" KR ");
    break;
  default:
    return {};
  }
  return eksi ? QStringLiteral("EKSİ") + sonuc : sonuc;
}

} // namespace

bool TckimlikDogrumu(const QString &tcKimlikNo) {
  if (tcKimlikNo.size() != 11)
    return false;
  std::array<int, 11> d{};
  for (int i = 0; i < 11; ++i) {
    if (!isAsciiDigit(tcKimlikNo.at(i)))
      return false;
    d[i] = tcKimlikNo.at(i).digitValue();
  }
  // The sums a and b take the odd and even places of the first nine digits. For 100000001 they are
  // 2 and 0, so q1 = 10 - 6 = 4; then 3 * (0 + 4) + 2 = 14 gives q2 = 6, and the number ends in
  // 46. The outer % 10 turns a 10 into 0.
  const int a = d[0] + d[2] + d[4] + d[6] + d[8];
  const int b = d[1] + d[3] + d[5] + d[7];
  const int q1 = (10 - ((3 * a + b) % 10)) % 10;
  const int q2 = (10 - ((3 * (b + q1) + a) % 10)) % 10;
  return d[9] == q1 && d[10] == q2;
}

bool emailgecerlimi(const QString &adres) {
  enum class Durum {
    Basla,
    Atom,
    Tirnakli,
    TirnakliKarakter,
    TirnakSonu,
    YerelNokta,
    AltAlanBekle,
    AltAlan,
    Tire
  };
  // A state machine that reads each character once. The label count starts at 1 and grows with
  // each dot after the "@".
  Durum durum = Durum::Basla;
  int altAlanSayisi = 1;
  for (const QChar c : adres) {
    const char16_t u = c.unicode();
    switch (durum) {
    case Durum::Basla:
    case Durum::YerelNokta:
      if (isAtomChar(c))
        durum = Durum::Atom;
      else if (u == u'"')
        durum = Durum::Tirnakli;
      else
        return false;
      break;
    case Durum::Atom:
      if (u == u'@')
        durum = Durum::AltAlanBekle;
      else if (u == u'.')
        durum = Durum::YerelNokta;
      else if (!isAtomChar(c))
        return false;
      break;
    case Durum::Tirnakli:
      if (u == u'\\')
        durum = Durum::TirnakliKarakter;
      else if (u == u'"')
        durum = Durum::TirnakSonu;
      else if (u > 255 || u == 13)
        return false;
      break;
    // Whatever follows a backslash is accepted, even a quote, which therefore does not end the
    // quoted text.
    case Durum::TirnakliKarakter:
      durum = Durum::Tirnakli;
      break;
    case Durum::TirnakSonu:
      if (u == u'@')
        durum = Durum::AltAlanBekle;
      else if (u == u'.')
        durum = Durum::YerelNokta;
      else
        return false;
      break;
    case Durum::AltAlanBekle:
      if (!isAsciiLetter(c))
        return false;
      durum = Durum::AltAlan;
      break;
    case Durum::AltAlan:
      if (u == u'.') {
        durum = Durum::AltAlanBekle;
        ++altAlanSayisi;
      } else if (u == u'-') {
        durum = Durum::Tire;
      } else if (!isAsciiLetter(c) && !isAsciiDigit(c)) {
        return false;
      }
      break;
    // Hyphens may follow one another, but a dot directly after one is refused.
    case Durum::Tire:
      if (isAsciiLetter(c) || isAsciiDigit(c))
        durum = Durum::AltAlan;
      else if (u != u'-')
        return false;
      break;
    }
  }
  return durum == Durum::AltAlan && altAlanSayisi >= 2;
}

QString telefonkarektertemizle(const QString &telefon) {
  if (telefon.size() <= 10)
    return telefon;
  QString sonuc = telefon;
  // Only the first character loses its zero; later zeros are digits and stay. "01234567890"
  // becomes " 1234567890".
  if (sonuc.at(0) == QLatin1Char('0'))
    sonuc[0] = QLatin1Char(' ');
  for (QChar &c : sonuc)
    if (!isAsciiDigit(c))
      c = QLatin1Char(' ');
  return sonuc;
}

QString Yaziyla(int tur, Money tutar) {
  const bool eksi = tutar.isNegative();
  // Through unsigned arithmetic so that even the lowest amount has a magnitude.
  const auto kurus = eksi ? 0 - static_cast<std::uint64_t>(tutar.cents())
                          : static_cast<std::uint64_t>(tutar.cents());
  const int k = int(kurus % 100);
  return yaziyla(tur, eksi, QString::number(kurus / 100), k / 10, k % 10);
}

QString Yaziyla(int tur, double tutar) {
  if (!std::isfinite(tutar) || std::fabs(tutar) >= 1e18)
    return {};
  const bool eksi = tutar < 0;
  // The shortest text with at most 15 significant digits, in plain notation:
  // take the rounded mantissa and exponent and place the point by hand.
  char buf[40];
  // Scientific notation with 14 decimals gives 15 significant digits. 1250.567 prints as
  // 1.25056700000000e+03, so the digits are 1250567 and the exponent us is 3.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(tutar));
  QString mantissa = QString::fromLatin1(buf);
  const int e = mantissa.indexOf(QLatin1Char('e'));
  const int us = mantissa.mid(e + 1).toInt();
  QString basamak = mantissa.left(e).remove(QLatin1Char('.'));
  while (basamak.size() > 1 && basamak.endsWith(QLatin1Char('0')))
    basamak.chop(1);
  QString tam, kesir;
  if (basamak == QLatin1String("0")) {
    tam = QStringLiteral("0");
  } else if (us < 0) {
    tam = QStringLiteral("0");
    // The zeros between the point and the first digit are put back: 0.05 has exponent -2 and digit
    // 5, hence "05".
    kesir = QString(-us - 1, QLatin1Char('0')) + basamak;
  } else if (basamak.size() > us + 1) {
    // The whole part has us + 1 digits: 1250567 with exponent 3 splits into 1250 and 567.
    tam = basamak.left(us + 1);
    kesir = basamak.mid(us + 1);
  } else {
    // Stripped zeros of a whole number return here: 1000 was cut to "1" with exponent 3 and gets
    // three back.
    tam = basamak + QString(us + 1 - basamak.size(), QLatin1Char('0'));
  }
  kesir = kesir.left(2).leftJustified(2, QLatin1Char('0'));
  // An amount whose lira and kuruş are both cut to zero, such as -0.001, carries no EKSİ.
  return yaziyla(tur, eksi && (tam != QLatin1String("0") || kesir != QLatin1String("00")), tam,
                 kesir.at(0).digitValue(), kesir.at(1).digitValue());
}

Yas YasHesapla(const QDate &referans, const QDate &tarih) {
  if (!referans.isValid() || !tarih.isValid())
    return {};
  int isaret = 1;
  QDate ilk = tarih, son = referans;
  if (referans < tarih) {
    isaret = -1;
    std::swap(ilk, son);
  }
  const int y1 = ilk.year(), m1 = ilk.month(), d1 = ilk.day();
  const int y2 = son.year(), m2 = son.month(), d2 = son.day();
  // k is the month borrowed when the later date's day does not exceed the earlier one's.
  const int k = d1 < d2 ? 0 : 1;
  Yas yas;
  // From 20 November 2018 to 10 February 2023: 30 - 20 + 10 = 20 days, 2 - 11 - 1 + 12 = 2 months
  // and 5 - 1 = 4 years, 1520 days in total.
  if (y1 < y2) {
    yas.gun = d1 < d2 ? d2 - d1 : 30 - d1 + d2;
    yas.ay = m2 - m1 - k;
    if (m1 > m2 || (m1 == m2 && k == 1))
      yas.ay += 12;
    yas.yil = y2 - y1;
    if (m1 > m2 || (m1 == m2 && d1 >= d2))
      yas.yil -= 1;
  } else if (m1 < m2) {
    yas.gun = d1 < d2 ? d2 - d1 : 30 - d1 + d2;
    yas.ay = m2 - m1 - k;
  } else {
    yas.gun = d1 < d2 ? d2 - d1 : 0;
  }
  // Thirty days count as a month: 15 January to 15 March of one year gives 1 month and 30 days,
  // which becomes 2 months.
  if (yas.gun == 30) {
    yas.ay += 1;
    yas.gun = 0;
  }
  yas.toplamGun = yas.yil * 360 + yas.ay * 30 + yas.gun;
  // The sign goes on last, since the arithmetic above relies on ilk not being after son.
  yas.yil *= isaret;
  yas.ay *= isaret;
  yas.gun *= isaret;
  yas.toplamGun *= isaret;
  return yas;
}

QString yasEtiketi(const Yas &yas) {
  // Each arg() fills the lowest marker left, so the order year, month, day matters.
  return QStringLiteral(" %1 Yaş  %2 Ay %3 Gün").arg(yas.yil).arg(yas.ay).arg(yas.gun);
}

void tblKasaNewRecord(fb::AbstractDataset &tblKasa, const QString &kullaniciAdi,
                      const QString &subeNo, int donemId) {
  // Fields are addressed by text, so the compiler does not notice a renamed column.
  tblKasa.setValue(QStringLiteral("SUBENO"), subeNo);
  tblKasa.setValue(QStringLiteral("KAYDIALAN"), kullaniciAdi);
  tblKasa.setValue(QStringLiteral("DONEMID"), donemId);
}

void tblSiniflarNewRecord(fb::AbstractDataset &tblSiniflar, int donemId) {
  tblSiniflar.setValue(QStringLiteral("DONEMID"), donemId);
}
