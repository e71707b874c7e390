/*
 * Turns a message template and a recipient list into ready HTTP request bodies. istekler() drives
 * the work: it personalises the text for each recipient, wraps it with belge(), and istek()
 * reduces that to single bytes, encodes it as quoted-printable and puts it in a multipart form.
 * The order matters: XML escaping comes before the byte conversion, and the boundary is chosen
 * after the encoding. adres() separately builds the URL to post to. No state is kept between
 * calls.
 */
#include "messaging/smsistegi.h"

#include "data/helpers.h"

#include <QRandomGenerator>

namespace sms {

// This text is separate from kYerTutucular and in another order; a new placeholder has to be added
// to both.
QString yerTutucuIpucu() {
  return QStringLiteral("#adisoyadi #anneadi #babaadi #tutari #vadetarihi #odemetarihi #veliadi");
}

// Works on whole cents and drops a trailing zero: 125050 gives "1250,5", 125000 gives "1250", and
// 5 gives "0,05" because the tens digit is written even when it is 0.
QString tutarMetni(const Money &tutar) {
  const std::int64_t kurus = tutar.cents();
  // Negated as unsigned, since the smallest 64-bit value has no positive signed counterpart.
  const std::uint64_t mutlak =
      kurus < 0 ? 0 - static_cast<std::uint64_t>(kurus) : static_cast<std::uint64_t>(kurus);
  QString s = QString::number(mutlak / 100);
  if (const int kesir = int(mutlak % 100); kesir != 0) {
    s += QLatin1Char(',') + QString::number(kesir / 10);
    if (kesir % 10 != 0)
      s += QString::number(kesir % 10);
  }
  return kurus < 0 ? QLatin1Char('-') + s : s;
}

QString tarihMetni(const QDate &tarih) {
  return tarih.isValid() ? tarih.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString kisisellestir(const QString &metin, const kres::SmsAlici &a) {
  // Must follow the order of kYerTutucular; the assertion below checks the length, not the order.
  // An absent amount or date gives an empty text, so its placeholder simply disappears.
  const QString degerler[] = {a.adisoyadi,
                              a.tutar ? tutarMetni(*a.tutar) : QString(),
                              a.anneadi,
                              a.babadi,
                              tarihMetni(a.vadetarihi),
                              tarihMetni(a.odemetarihi),
                              a.veliadi};
  static_assert(std::size(degerler) == std::size(kYerTutucular));
  QString s = metin;
  for (std::size_t i = 0; i < std::size(kYerTutucular); ++i) {
    const QString yer = QString::fromUtf16(kYerTutucular[i]);
    if (s.contains(yer, Qt::CaseInsensitive))
      s.replace(yer, degerler[i], Qt::CaseInsensitive);
  }
  return s;
}

int karakterSayisi(const QString &metin) {
  return int(metin.size() + metin.count(QLatin1Char('\n')));
}

// A date without a valid time means midnight: 7 March 2025 alone gives "25-03-07 00:00".
QString gonderimTarihi(const QDate &tarih, const QTime &saat) {
  if (!tarih.isValid())
    return {};
  const QTime t = saat.isValid() ? saat : QTime(0, 0);
  return QDateTime(tarih, t).toString(QStringLiteral("yy-MM-dd HH:mm"));
}

// Reads the source once and writes to a new string, so the "&" of a produced entity is not escaped
// again. Quotes can stay because belge() uses the values as element content, not in attributes.
QString xmlMetni(const QString &deger) {
  QString s;
  s.reserve(deger.size() + 16);
  for (const QChar c : deger) {
    switch (c.unicode()) {
    case u'&':
      s += QLatin1String("&amp;");
      break;
    case u'<':
      s += QLatin1String("&lt;");
      break;
    case u'>':
      s += QLatin1String("&gt;");
      break;
    default:
      s += c;
    }
  }
  return s;
}

QString belge(const Hesap &hesap, const QString &tarih, const QString &mesaj, const QString &gsm) {
  return QLatin1String("<root><username>") + xmlMetni(hesap.username) +
         QLatin1String("</username><pass>") + xmlMetni(hesap.password) +
         QLatin1String("</pass><originator>") + xmlMetni(hesap.originators) +
         QLatin1String("</originator><date>") + xmlMetni(tarih) + QLatin1String("</date><mesaj>") +
         xmlMetni(mesaj) + QLatin1String("</mesaj><gsm>") + xmlMetni(gsm) +
         QLatin1String("</gsm></root>");
}

// "ç" (U+00E7) becomes the byte E7, while "ş" (U+015F) becomes "?". The buffer may start
// uninitialised because the loop writes one byte for each UTF-16 unit.
QByteArray tekBayt(const QString &metin) {
  QByteArray b(metin.size(), Qt::Uninitialized);
  char *p = b.data();
  for (const QChar c : metin)
    *p++ = c.unicode() < 256 ? char(c.unicode()) : '?';
  return b;
}

QByteArray quotedPrintable(const QByteArray &veri) {
  static constexpr char hex[] = "0123456789ABCDEF";
  constexpr int enUzun = 76; // characters of a line, the soft break's "=" included
  QByteArray q;
  q.reserve(veri.size() + veri.size() / 8 + 16);
  int satir = 0;
  auto ekle = [&](const char *p, int n) {
    // The unit is added whole, so a soft break cannot split an "=XX". At 72 characters an escape
    // still fits (75); at 73 it would make 76, so the break comes first.
    if (satir + n > enUzun - 1) { // room for the soft break's "="
      q += "=\r\n";
      satir = 0;
    }
    q.append(p, n);
    satir += n;
  };
  for (qsizetype i = 0; i < veri.size(); ++i) {
    // Unsigned, so that bytes above 127 give a valid index into hex after the shift.
    const auto c = static_cast<unsigned char>(veri.at(i));
    // A blank is kept except at the very end, where a decoder would drop it;
    // line breaks are encoded too, so the document comes back byte for byte.
    const bool son = i + 1 == veri.size();
    const bool duz = (c >= 33 && c <= 126 && c != '=') || (c == ' ' && !son);
    if (duz) {
      const char ch = char(c);
      ekle(&ch, 1);
    } else {
      // "=" itself is byte 3D and is written as "=3D".
      const char kod[] = {'=', hex[c >> 4], hex[c & 15]};
      ekle(kod, 3);
    }
  }
  return q;
}

namespace {

// Makes a fixed prefix plus 24 random characters, which stays below the 70 characters MIME allows
// for a boundary.
QByteArray yeniSinir() {
  static constexpr char harf[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  QByteArray s("--------------------yuva");
  QRandomGenerator *r = QRandomGenerator::global();
  for (int i = 0; i < 24; ++i)
    s += harf[r->bounded(36)];
  return s;
}

} // namespace

Istek istek(const QString &belgeMetni) {
  const QByteArray qp = quotedPrintable(tekBayt(belgeMetni));
  QByteArray sinir = yeniSinir();
  // The search is in the encoded text, since that is what stands between the delimiters in the
  // body.
  while (qp.contains(sinir))
    sinir = yeniSinir();
  Istek i;
  i.icerikTuru = "multipart/form-data; boundary=" + sinir;
  i.govde.reserve(qp.size() + 3 * sinir.size() + 160);
  i.govde += "--" + sinir + "\r\n";
  i.govde += "Content-Disposition: form-data; name=\"XML\"\r\n";
  i.govde += "Content-Type: text/plain\r\n";
  i.govde += "Content-Transfer-Encoding: quoted-printable\r\n";
  i.govde += "\r\n";
  i.govde += qp;
  // The leading CR LF belongs to the closing delimiter under MIME rules, so it adds no line break
  // to the document.
  i.govde += "\r\n--" + sinir + "--\r\n";
  return i;
}

// Changes the caller's recipients by removing blanks from their numbers. *mesajlar has one entry
// per recipient, blank ones included, so its indexes match the list; the returned requests can be
// fewer.
QList<Istek> istekler(const QString &metin, kres::SmsAliciListesi &alicilar, const Hesap &hesap,
                      const QString &tarih, QStringList *mesajlar) {
  QStringList kisisel;
  kisisel.reserve(alicilar.size());
  for (kres::SmsAlici &a : alicilar) {
    kisisel << kisisellestir(metin, a);
    a.telefonu.remove(QLatin1Char(' '));
  }
  QList<Istek> l;
  l.reserve(alicilar.size());
  for (qsizetype i = 0; i < alicilar.size(); ++i) {
    const QString &mesaj = kisisel.at(i);
    // For example, the text "#veliadi" for a recipient without that field becomes empty and yields
    // no request.
    if (mesaj.trimmed().isEmpty())
      continue;
    const kres::SmsAlici &a = alicilar.at(i);
    Istek r = istek(belge(hesap, tarih, mesaj, telefonkarektertemizle(a.telefonu)));
    r.alici = aliciAdi(a);
    l << std::move(r);
  }
  if (mesajlar)
    *mesajlar = kisisel;
  return l;
}

QUrl adres(const QString &ayar, QString *hata) {
  const QString metin = ayar.trimmed();
  auto red = [&](const QString &neden) {
    if (hata)
      *hata = neden;
    return QUrl();
  };
  if (metin.isEmpty())
    return red(QStringLiteral("Sms sunucusunun adresi kurulum ayarlarında yok.\r"
                              "Ayarlar/kurulum.ini dosyasının [Sms] bölümüne "
                              "Adres=https://sunucu:port satırını ekleyin."));
  QUrl u(metin, QUrl::StrictMode);
  const QString sema = u.scheme().toLower();
  // "sunucu:8080" is refused here: it parses with the scheme "sunucu".
  if (!u.isValid() || (sema != QLatin1String("http") && sema != QLatin1String("https")) ||
      u.host().isEmpty())
    return red(QStringLiteral("Sms sunucusunun adresi geçersiz: %1\r"
                              "Adres http:// ya da https:// ile başlamalı ve sunucunun adını "
                              "içermelidir.")
                   .arg(metin));
  QString yol = u.path();
  // Trailing slashes go because kSmsYolu begins with one: the path "/api/" becomes
  // "/api/sms/SendSmsApiN.asp".
  while (yol.endsWith(QLatin1Char('/')))
    yol.chop(1);
  u.setPath(yol + QString::fromUtf16(kSmsYolu));
  u.setQuery(QString());
  u.setFragment(QString());
  if (hata)
    hata->clear();
  return u;
}

QString aliciAdi(const kres::SmsAlici &a) {
  const QString ad = a.adisoyadi.trimmed();
  const QString tel = a.telefonu.trimmed();
  if (ad.isEmpty())
    return tel.isEmpty() ? QStringLiteral("(adsız, numarasız)") : tel;
  return tel.isEmpty() ? ad : ad + QStringLiteral(" (") + tel + QLatin1Char(')');
}

} // namespace sms
