#pragma once

// Posts the ready requests to the gateway one after the other, in list order,
// and stops at the first that fails: a network error, an HTTP error status,
// or no answer within the time limit. The gateway's answer to a request that
// succeeds is read and discarded. Runs on the event loop of the caller's
// thread; nothing blocks.

#include "messaging/smsistegi.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace sms {

class Gonderici : public QObject {
  Q_OBJECT
public:
  explicit Gonderici(QObject *parent = nullptr);
  ~Gonderici() override;

  // How long one request may take, in milliseconds (30 s unless set).
  void setZamanAsimi(int ms) { m_zamanAsimi = ms; }
  int zamanAsimi() const { return m_zamanAsimi; }

  // Starts sending; refused (false) while a send runs.
  bool baslat(const QUrl &adres, const QList<Istek> &istekler);
  // Stops after aborting the request under way; bitti() follows.
  void iptal();
  bool calisiyor() const { return m_calisiyor; }

  // The outcome of the last send.
  struct Sonuc {
    int gonderilen = 0;  // requests the gateway accepted
    int toplam = 0;      // requests there were
    bool iptal = false;  // stopped by iptal()
    int hataliSira = -1; // index of the request that failed, or -1
    QString hataliAlici; // its recipient, as Istek::alici names it
    QString hata;        // the message for the user (names the recipient)
  };
  const Sonuc &sonuc() const { return m_sonuc; }

Q_SIGNALS:
  // After each request the gateway accepted.
  void ilerledi(int gonderilen, int toplam);
  // Once, when the send is over (all sent, failed or cancelled).
  void bitti();

private:
  void sonraki();
  void tamamlandi();
  void bitir();

  QNetworkAccessManager *m_ag;
  QTimer *m_sayac;
  QPointer<QNetworkReply> m_cevap;
  QUrl m_adres;
  QList<Istek> m_istekler;
  Sonuc m_sonuc;
  int m_zamanAsimi = 30000;
  bool m_calisiyor = false;
  bool m_zamanDoldu = false;
};

} // namespace sms
