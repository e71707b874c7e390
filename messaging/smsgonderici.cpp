/*
 * Sends a list of prepared HTTP posts strictly one at a time. baslat() resets the result and calls
 * sonraki(), which posts one request; tamamlandi() takes the reply and either goes back to
 * sonraki() or ends in bitir(). m_sonuc.gonderilen is both the count of accepted requests and the
 * index of the next one. Timeout and cancel both abort the reply, and the flags tell them apart in
 * tamamlandi().
 */
#include "messaging/smsgonderici.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace sms {

Gonderici::Gonderici(QObject *parent)
    : QObject(parent), m_ag(new QNetworkAccessManager(this)), m_sayac(new QTimer(this)) {
  m_sayac->setSingleShot(true);
  connect(m_sayac, &QTimer::timeout, this, [this] {
    if (!m_cevap)
      return;
    // Set before abort(), because abort() emits finished() and tamamlandi() reads the flag.
    m_zamanDoldu = true;
    m_cevap->abort();
  });
}

Gonderici::~Gonderici() {
  if (m_cevap) {
    // Disconnected first, so that the abort does not call back into an object being destroyed.
    m_cevap->disconnect(this);
    m_cevap->abort();
  }
}

bool Gonderici::baslat(const QUrl &adres, const QList<Istek> &istekler) {
  if (m_calisiyor)
    return false;
  m_adres = adres;
  m_istekler = istekler;
  m_sonuc = Sonuc{};
  m_sonuc.toplam = int(istekler.size());
  m_calisiyor = true;
  // With an empty list bitti() is emitted in here, before baslat() returns true.
  sonraki();
  return true;
}

void Gonderici::iptal() {
  if (!m_calisiyor)
    return;
  m_sonuc.iptal = true;
  if (m_cevap)
    m_cevap->abort(); // tamamlandi() ends the send
  else
    bitir();
}

void Gonderici::sonraki() {
  if (m_sonuc.iptal || m_sonuc.gonderilen >= m_sonuc.toplam) {
    bitir();
    return;
  }
  const Istek &i = m_istekler.at(m_sonuc.gonderilen);
  QNetworkRequest r(m_adres);
  r.setHeader(QNetworkRequest::ContentTypeHeader, i.icerikTuru);
  r.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Yuva"));
  m_zamanDoldu = false;
  m_cevap = m_ag->post(r, i.govde);
  connect(m_cevap, &QNetworkReply::finished, this, &Gonderici::tamamlandi);
  // Restarted for each request, so the limit is per request and not for the whole send.
  m_sayac->start(m_zamanAsimi);
}

void Gonderici::tamamlandi() {
  m_sayac->stop();
  QNetworkReply *c = m_cevap;
  m_cevap = nullptr;
  if (!c)
    return;
  c->deleteLater();
  const Istek &i = m_istekler.at(m_sonuc.gonderilen);
  if (c->error() == QNetworkReply::NoError) {
    c->readAll(); // the gateway's answer is not used
    ++m_sonuc.gonderilen;
    emit ilerledi(m_sonuc.gonderilen, m_sonuc.toplam);
    sonraki();
    return;
  }
  // An abort caused by iptal() is no failure, so hataliSira stays -1.
  if (m_sonuc.iptal && !m_zamanDoldu) {
    bitir();
    return;
  }
  m_sonuc.hataliSira = m_sonuc.gonderilen;
  m_sonuc.hataliAlici = i.alici;
  const QString kime = i.alici.isEmpty() ? QString() : i.alici + QStringLiteral(": ");
  if (m_zamanDoldu) {
    // Rounds up to whole seconds: 1500 ms is reported as 2.
    const int saniye = (m_zamanAsimi + 999) / 1000;
    m_sonuc.hata = kime + QStringLiteral("Sms sunucusu %1 saniye içinde cevap vermedi; mesajın "
                                         "gidip gitmediği bilinmiyor.")
                              .arg(saniye);
  } else {
    const QVariant durum = c->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString neden;
    if (durum.isValid())
      neden = QStringLiteral("Sms sunucusunun cevabı: %1 %2")
                  .arg(durum.toInt())
                  .arg(c->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                  .trimmed();
    else
      neden = c->errorString();
    m_sonuc.hata = kime + QStringLiteral("Mesaj gönderilemedi.\r") + neden;
  }
  bitir();
}

void Gonderici::bitir() {
  // Keeps bitti() to one per send when iptal() is called from a slot of ilerledi() and sonraki()
  // then arrives here too.
  if (!m_calisiyor)
    return;
  m_calisiyor = false;
  emit bitti();
}

} // namespace sms
