#pragma once

// The request the SMS gateway receives, built without any widget: the
// personalised message, the XML document and the posted form.
//
// One request per recipient: an HTTP POST to the gateway address plus
// kSmsYolu, a multipart/form-data body of exactly one field "XML" whose part
// is text/plain, quoted-printable, holding the document
//   <root><username>…</username><pass>…</pass><originator>…</originator>
//   <date>…</date><mesaj>…</mesaj><gsm>…</gsm></root>
// (one line, no declaration, no attributes) converted one byte per character.

#include "data/money.h"
#include "data/smsalici.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QUrl>

namespace sms {

// The gateway's endpoint on the provider's host.
inline constexpr char16_t kSmsYolu[] = u"/sms/SendSmsApiN.asp";

// The placeholders, in the order they are replaced.
inline constexpr const char16_t *kYerTutucular[] = {u"#adisoyadi", u"#tutari",     u"#anneadi",
                                                    u"#babaadi",   u"#vadetarihi", u"#odemetarihi",
                                                    u"#veliadi"};

// The hint line of placeholders shown under the message boxes.
QString yerTutucuIpucu();

// The gateway account (a row of SMSFIRMALARI): KULLANICIADI, SIFRE, BASLIK.
struct Hesap {
  QString username;
  QString password;
  QString originators;
};

// An amount as the message shows it: no fixed decimals, a decimal comma, no
// thousands separator ("1250", "1250,5", "-12,75").
QString tutarMetni(const Money &tutar);
// A date as the message shows it: "dd.MM.yyyy"; a null date gives "".
QString tarihMetni(const QDate &tarih);

// The message for one recipient: every placeholder, matched regardless of
// letter case, replaced in the order of kYerTutucular by the recipient's field.
QString kisisellestir(const QString &metin, const kres::SmsAlici &alici);

// The number of characters the message counter shows: a line break counts as
// two (it is sent as CR LF).
int karakterSayisi(const QString &metin);

// The schedule as the document carries it: "yy-MM-dd HH:mm" (two-digit year,
// 24-hour clock), or "" when no date is set.
QString gonderimTarihi(const QDate &tarih, const QTime &saat);

// Character data: &, < and > become &amp;, &lt; and &gt;.
QString xmlMetni(const QString &deger);

// The document for one message.
QString belge(const Hesap &hesap, const QString &tarih, const QString &mesaj, const QString &gsm);

// One byte per character: a code below 256 is that byte, any other is "?".
QByteArray tekBayt(const QString &metin);

// Quoted-printable (RFC 2045): printable ASCII and inner blanks stay, "=" and
// every other byte (line breaks too, and a final blank) become "=XX", and
// lines are at most 76 characters with soft breaks "=\r\n".
QByteArray quotedPrintable(const QByteArray &veri);

// A ready request: its body and its Content-Type header.
struct Istek {
  QString alici;         // who it is for, as messages name the recipient
  QByteArray govde;      // the multipart body
  QByteArray icerikTuru; // "multipart/form-data; boundary=…"
};

// The multipart body holding the document in the field "XML", under a newly
// generated boundary that does not occur in the encoded document.
Istek istek(const QString &belge);

// "Mesaj Gönder" over a list: for each recipient in order, the personalised
// message (into *mesajlar, one per recipient) and the number without blanks
// (in place); then a request for each recipient whose message is not blank,
// its gsm being the number after the phone clean-up. The account is copied
// into each document.
QList<Istek> istekler(const QString &metin, kres::SmsAliciListesi &alicilar, const Hesap &hesap,
                      const QString &tarih, QStringList *mesajlar = nullptr);

// The endpoint for the gateway address of the installation settings
// (scheme, host and optionally port and a path prefix). An empty, relative or
// non-HTTP address gives an invalid URL and a message for the user in *hata.
QUrl adres(const QString &ayar, QString *hata = nullptr);

// How messages name a recipient: "Ayşe Çınar (5321112233)", or the number
// alone when there is no name.
QString aliciAdi(const kres::SmsAlici &alici);

} // namespace sms
