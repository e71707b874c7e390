#pragma once

// A small HTTP server on 127.0.0.1 standing in for the SMS gateway: it records
// every request it receives and answers each with the status the test chooses
// (or not at all, to make a request hang). Started and stopped by the test.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

class SmsSunucusu : public QObject {
  Q_OBJECT
public:
  struct Istek {
    QByteArray yontem;                      // "POST"
    QByteArray yol;                         // "/sms/SendSmsApiN.asp"
    QMap<QByteArray, QByteArray> basliklar; // names in lower case
    QByteArray govde;
  };

  explicit SmsSunucusu(QObject *parent = nullptr);
  ~SmsSunucusu() override;

  // Listens on 127.0.0.1 at a free port; false when that fails. With a
  // configuration that holds a certificate and key it speaks https.
  bool baslat(const QSslConfiguration &tls = {});
  // Stops listening: later requests find no gateway.
  void durdur();
  // "http://127.0.0.1:<port>" (https:// with TLS)
  QUrl adres() const;

  // The status for the n-th request (from 0); 0 leaves it unanswered.
  // Every request gets 200 unless set.
  std::function<int(int sira)> durum;

  QList<Istek> istekler;

Q_SIGNALS:
  void istekGeldi(int sira);

private:
  void oku(QTcpSocket *s);

  QTcpServer *m_sunucu = nullptr;
  bool m_tls = false;
  QMap<QTcpSocket *, QByteArray> m_tampon;
};

// The parts of a multipart/form-data body, for checking what was posted.
struct FormParcasi {
  QMap<QByteArray, QByteArray> basliklar; // names in lower case
  QByteArray icerik;
};
// The boundary of a Content-Type header ("multipart/form-data; boundary=x").
QByteArray sinirOf(const QByteArray &icerikTuru);
QList<FormParcasi> formParcalari(const QByteArray &govde, const QByteArray &sinir);
// A self-signed certificate and key for 127.0.0.1, made with the openssl
// program in a folder; an empty configuration when that is not possible.
QSslConfiguration yerelSertifika(const QString &klasor);
// Decodes quoted-printable text; soft line breaks vanish, "=XX" is the byte.
QByteArray qpCoz(const QByteArray &qp);
