#pragma once

// Shared pieces of the Firebird layer's implementation: the client's master
// interfaces, status handling and the WIN1254 text codec. Not for use outside
// data/fb/.

#include "data/fb/error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <firebird/Interface.h>

namespace fb::detail {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// The connection character set.
constexpr unsigned char kCharsetWin1254 = 55;
constexpr unsigned char kCharsetNone = 0;
constexpr unsigned char kCharsetOctets = 1;

// An Error from a failed status vector, with the server's message text.
Error toError(const Firebird::IStatus *status);
[[noreturn]] void raise(const Firebird::FbException &e);

// A status object owned for the lifetime of the holder.
class Status {
public:
  Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
  ~Status() { m_status->dispose(); }
  Status(const Status &) = delete;
  Status &operator=(const Status &) = delete;
  Firebird::ThrowStatusWrapper *operator&() { return &m_wrapper; }
  Firebird::ThrowStatusWrapper *get() { return &m_wrapper; }

private:
  Firebird::IStatus *m_status;
  Firebird::ThrowStatusWrapper m_wrapper;
};

// A value of fixed size (numbers, dates, times, booleans) as the server
// sends it; see fb::Query for the types.
QVariant decodeFixed(unsigned type, int scale, const unsigned char *at);

// WIN1254 <-> QString. The table comes from QStringDecoder("windows-1254").
QString decode1254(const char *data, qsizetype size);
inline QString decode1254(const QByteArray &b) {
  return decode1254(b.constData(), b.size());
}
// Throws Error "'<what>' alanına "<c>" karakteri kaydedilemez" for a character
// WIN1254 cannot hold.
QByteArray encode1254(const QString &text, const QString &what);
// The first character WIN1254 cannot hold, or -1.
qsizetype unencodable1254(const QString &text);

} // namespace fb::detail
