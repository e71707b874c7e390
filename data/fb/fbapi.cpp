/*
 * Gives the layer its access to the Firebird client, turns failed status vectors into Error, and
 * converts text between QString and Windows-1254. Both directions of the conversion read one
 * table, built on first use from Qt's decoder, so they cannot disagree about a character.
 */
#include "data/fb/fbapi_p.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <array>
#include <ibase.h>

namespace fb::detail {

Firebird::IMaster *master() {
  static Firebird::IMaster *m = Firebird::fb_get_master_interface();
  return m;
}

Firebird::IUtil *util() {
  static Firebird::IUtil *u = master()->getUtilInterface();
  return u;
}

Firebird::IProvider *provider() {
  static Firebird::IProvider *p = master()->getDispatcher();
  return p;
}

Error toError(const Firebird::IStatus *status) {
  const intptr_t *errors = const_cast<Firebird::IStatus *>(status)->getErrors();
  char buffer[2048];
  util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus *>(status));
  // Texts of the server (a trigger's exception, a key value) come in the
  // connection character set.
  QString text = decode1254(buffer, qsizetype(strlen(buffer))).trimmed();
  int gds = 0;
  // The vector opens with the tag isc_arg_gds and then the primary error code. With any other
  // opening the gds code stays 0.
  if (errors && errors[0] == isc_arg_gds)
    gds = int(errors[1]);
  const int sqlCode = errors ? int(isc_sqlcode(const_cast<ISC_STATUS *>(errors))) : 0;
  return Error(text, sqlCode, gds);
}

void raise(const Firebird::FbException &e) {
  throw toError(e.getStatus());
}

namespace {

struct Win1254Table {
  std::array<char16_t, 256> toUnicode{};
  std::array<unsigned char, 0x2200> fromUnicode{}; // 0 = not representable (except U+0000)
  bool valid = false;

  Win1254Table() {
    QStringDecoder decoder("windows-1254");
    if (!decoder.isValid())
      return;
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
      all[i] = char(i);
    const QString s = decoder.decode(all);
    // Each byte must give exactly one character, or the index into s would no longer be the byte
    // value. On a mismatch valid stays false and table() throws.
    if (s.size() != 256)
      return;
    for (int i = 0; i < 256; ++i) {
      const char16_t u = s.at(i).unicode();
      toUnicode[i] = u;
      // Byte 0xFE and U+015F, for example, map to each other. Bytes without a character decode to
      // U+FFFD and get no way back.
      if (u < fromUnicode.size() && u != 0xFFFD)
        fromUnicode[u] = (unsigned char)i;
    }
    valid = true;
  }
};

const Win1254Table &table() {
  static const Win1254Table t;
  // Checked on each call, since the table is built only once but every later user must also be
  // refused when it failed.
  if (!t.valid)
    throw Error(QStringLiteral("windows-1254 karakter dönüşümü bu sistemde yok"));
  return t;
}

} // namespace

QString decode1254(const char *data, qsizetype size) {
  const auto &t = table();
  QString out(size, Qt::Uninitialized);
  QChar *o = out.data();
  for (qsizetype i = 0; i < size; ++i)
    o[i] = QChar(t.toUnicode[(unsigned char)data[i]]);
  return out;
}

static bool encodeChar(const Win1254Table &t, char16_t u, unsigned char &b) {
  if (u < 0x80) {
    b = (unsigned char)u;
    return true;
  }
  // The bounds test has to come first: characters from U+2200 on, surrogates included, lie outside
  // the array.
  if (u >= t.fromUnicode.size() || t.fromUnicode[u] == 0)
    return false;
  b = t.fromUnicode[u];
  return true;
}

qsizetype unencodable1254(const QString &text) {
  const auto &t = table();
  unsigned char b;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!encodeChar(t, text.at(i).unicode(), b))
      return i;
  return -1;
}

QByteArray encode1254(const QString &text, const QString &what) {
  const auto &t = table();
  QByteArray out(text.size(), Qt::Uninitialized);
  char *o = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    unsigned char b;
    if (!encodeChar(t, text.at(i).unicode(), b)) {
      // Name the whole character, also when it is a surrogate pair.
      QString c = text.mid(i, 1);
      if (text.at(i).isHighSurrogate() && i + 1 < text.size())
        c = text.mid(i, 2);
      throw Error::unstorableCharacter(what, c);
    }
    o[i] = char(b);
  }
  return out;
}

} // namespace fb::detail
