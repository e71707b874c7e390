/*
 * Runs a minimal HTTP or HTTPS server inside the test's event loop and takes apart the form posts
 * it receives. Bytes from each socket collect in a buffer of its own until a whole request is
 * there; the request is then stored, announced by signal and answered with the status the test's
 * callback picks. The free functions work on a stored request afterwards: the boundary comes from
 * its content type, the parts from its body, and quoted-printable text is decoded from a part.
 * baslat() has to come before durdur() and adres(), which use the server it creates.
 */
#include "tests/support/smssunucusu.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

SmsSunucusu::SmsSunucusu(QObject *parent) : QObject(parent) {}

SmsSunucusu::~SmsSunucusu() = default;

bool SmsSunucusu::baslat(const QSslConfiguration &tls) {
  // A certificate in the configuration decides between TLS and plain TCP, and adres() later picks
  // the scheme from the same flag.
  m_tls = !tls.localCertificate().isNull();
  if (m_tls) {
    auto *s = new QSslServer(this);
    s->setSslConfiguration(tls);
    m_sunucu = s;
  } else {
    m_sunucu = new QTcpServer(this);
  }
  connect(m_sunucu, &QTcpServer::pendingConnectionAvailable, this, [this] {
    // One signal may stand for several queued connections, so the queue is emptied each time.
    while (QTcpSocket *s = m_sunucu->nextPendingConnection()) {
      connect(s, &QTcpSocket::readyRead, this, [this, s] { oku(s); });
      connect(s, &QTcpSocket::disconnected, this, [this, s] {
        // Buffers are keyed by socket pointer. Dropping the entry here keeps a later socket at the
        // same address from inheriting old bytes.
        m_tampon.remove(s);
        s->deleteLater();
      });
      // Data that arrived before readyRead was connected would not be signalled again, so it is
      // read now.
      if (s->bytesAvailable() > 0)
        oku(s);
    }
  });
  return m_sunucu->listen(QHostAddress::LocalHost, 0);
}

void SmsSunucusu::durdur() {
  m_sunucu->close();
}

// The port is the one the system chose for port 0 and is known only while the server listens, so
// take the address after baslat() and before durdur().
QUrl SmsSunucusu::adres() const {
  return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                  .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                  .arg(m_sunucu->serverPort()));
}

void SmsSunucusu::oku(QTcpSocket *s) {
  QByteArray &t = m_tampon[s];
  t += s->readAll();
  // A single read can hold part of a request or several of them. The loop handles each complete
  // one and leaves the remainder in the buffer for the next readyRead.
  for (;;) {
    const qsizetype son = t.indexOf("\r\n\r\n");
    if (son < 0)
      return;
    const QList<QByteArray> satirlar = t.left(son).split('\n');
    Istek i;
    const QList<QByteArray> ilk = satirlar.value(0).trimmed().split(' ');
    i.yontem = ilk.value(0);
    i.yol = ilk.value(1);
    for (qsizetype n = 1; n < satirlar.size(); ++n) {
      const QByteArray &satir = satirlar.at(n);
      const qsizetype iki = satir.indexOf(':');
      if (iki > 0)
        i.basliklar.insert(satir.left(iki).trimmed().toLower(), satir.mid(iki + 1).trimmed());
    }
    const qsizetype uzunluk = i.basliklar.value("content-length").toLongLong();
    // The 4 is the blank line's CRLF CRLF. With the head ending at 50 and a content length of 10,
    // 64 bytes are needed; without the header the length counts as 0.
    if (t.size() < son + 4 + uzunluk)
      return; // the body is still coming
    i.govde = t.mid(son + 4, uzunluk);
    t.remove(0, son + 4 + uzunluk);
    const int sira = int(istekler.size());
    // Stored before the signal and the callback, so both can look up istekler[sira].
    istekler << i;
    emit istekGeldi(sira);
    const int kod = durum ? durum(sira) : 200;
    if (kod == 0)
      continue; // left hanging
    const QByteArray cevap = kod == 200 ? QByteArray("OK") : QByteArray("HATA");
    // The connection stays open after the answer, so Content-Length is what tells the client where
    // the body ends.
    s->write("HTTP/1.1 " + QByteArray::number(kod) + (kod == 200 ? " OK" : " Hata") +
             "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(cevap.size()) +
             "\r\n\r\n" + cevap);
  }
}

QByteArray sinirOf(const QByteArray &icerikTuru) {
  const qsizetype i = icerikTuru.indexOf("boundary=");
  return i < 0 ? QByteArray() : icerikTuru.mid(i + 9).trimmed();
}

QList<FormParcasi> formParcalari(const QByteArray &govde, const QByteArray &sinir) {
  QList<FormParcasi> l;
  const QByteArray ayrac = "--" + sinir;
  // With boundary x, the body "--x CRLF A: b CRLF CRLF hi CRLF --x--" has its part from 5 up to
  // 15. The blank line sits at 4 within that part, so the content is "hi"; the search resumes at
  // 17, finds "--" after the delimiter and stops.
  qsizetype i = govde.indexOf(ayrac);
  while (i >= 0) {
    i += ayrac.size();
    if (govde.mid(i, 2) == "--")
      break; // the closing delimiter
    i += 2;  // CRLF after the delimiter
    // The CRLF before a delimiter belongs to the delimiter, so it is searched for together with it
    // and kept out of the content.
    const qsizetype sonraki = govde.indexOf(QByteArray("\r\n" + ayrac), i);
    if (sonraki < 0)
      break;
    const QByteArray parca = govde.mid(i, sonraki - i);
    const qsizetype bos = parca.indexOf("\r\n\r\n");
    FormParcasi p;
    for (const QByteArray &satir : parca.left(bos).split('\n')) {
      const qsizetype iki = satir.indexOf(':');
      if (iki > 0)
        p.basliklar.insert(satir.left(iki).trimmed().toLower(), satir.mid(iki + 1).trimmed());
    }
    p.icerik = bos < 0 ? QByteArray() : parca.mid(bos + 4);
    l << p;
    i = sonraki + 2;
  }
  return l;
}

QByteArray qpCoz(const QByteArray &qp) {
  QByteArray b;
  for (qsizetype i = 0; i < qp.size(); ++i) {
    const char c = qp.at(i);
    if (c != '=') {
      b += c;
      continue;
    }
    if (qp.mid(i + 1, 2) == "\r\n") {
      i += 2;
      continue;
    }
    bool ok = false;
    const int v = qp.mid(i + 1, 2).toInt(&ok, 16);
    // A bad escape replaces the whole result with a marker text, so a comparison in a test fails
    // visibly.
    if (!ok)
      return "<geçersiz quoted-printable>";
    // Bytes are appended undecoded: "=C3=BC" gives the two bytes of a UTF-8 ü.
    b += char(v);
    i += 2;
  }
  return b;
}

QSslConfiguration yerelSertifika(const QString &klasor) {
  const QDir d(klasor);
  QProcess p;
  p.start(QStringLiteral("openssl"),
          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
           QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
           QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
           QStringLiteral("-keyout"), d.filePath(QStringLiteral("anahtar.pem")),
           QStringLiteral("-out"), d.filePath(QStringLiteral("sertifika.pem"))});
  // waitForFinished() is also false when openssl could not be started, so a machine without it
  // ends up here too.
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {};
  QFile c(d.filePath(QStringLiteral("sertifika.pem")));
  QFile k(d.filePath(QStringLiteral("anahtar.pem")));
  if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
    return {};
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificate(QSslCertificate(c.readAll(), QSsl::Pem));
  tls.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem));
  return tls;
}
