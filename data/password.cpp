/*
 * Makes password verifiers with libsodium and checks typed passwords against stored values. A
 * verifier is one string that carries its own salt and limits, while an older plain value is
 * compared byte for byte. A successful check reports through a flag whether the stored value
 * should be replaced; storing the new one is left to the caller.
 */
#include "data/password.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace kres {

namespace {

constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void ensureSodium() {
  // sodium_init() returns 1 when the library is already initialised, so only a negative result is
  // a failure.
  static const bool ready = sodium_init() >= 0;
  if (!ready)
    throw std::runtime_error("Şifre kütüphanesi başlatılamadı");
}

// UTF-8 bytes of a password, wiped when the holder goes away.
class Secret {
public:
  explicit Secret(const QString &s) : m_bytes(s.toUtf8()) {}
  ~Secret() {
    // data() would detach from a shared buffer and wipe only the fresh copy, so bytes() must not
    // be copied into another QByteArray.
    if (!m_bytes.isEmpty())
      sodium_memzero(m_bytes.data(), size_t(m_bytes.size()));
  }
  Secret(const Secret &) = delete;
  Secret &operator=(const Secret &) = delete;
  const char *data() const { return m_bytes.constData(); }
  unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }
  const QByteArray &bytes() const { return m_bytes; }

private:
  QByteArray m_bytes;
};

} // namespace

QString makeVerifier(const QString &password) {
  ensureSodium();
  const Secret secret(password);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, secret.data(), secret.size(), kOpsLimit, kMemLimit) != 0)
    throw std::runtime_error("Şifre özeti için yeterli bellek yok");
  return QString::fromLatin1(out);
}

bool isVerifier(const QString &stored) {
  return stored.startsWith(QLatin1String("$argon2"));
}

bool checkPassword(const QString &typed, const QString &stored, bool *needsUpgrade) {
  if (needsUpgrade)
    *needsUpgrade = false;
  if (stored.isEmpty())
    return false;
  const Secret secret(typed);
  if (isVerifier(stored)) {
    ensureSodium();
    const QByteArray verifier = stored.toLatin1();
    // Salt and limits are read from the verifier, so one made with other limits still verifies.
    if (crypto_pwhash_str_verify(verifier.constData(), secret.data(), secret.size()) != 0)
      return false;
    if (needsUpgrade)
      *needsUpgrade =
          crypto_pwhash_str_needs_rehash(verifier.constData(), kOpsLimit, kMemLimit) != 0;
    return true;
  }
  // An older plain password: accepted when it is the same text, then replaced.
  const Secret plain(stored);
  if (plain.bytes() != secret.bytes())
    return false;
  if (needsUpgrade)
    *needsUpgrade = true;
  return true;
}

} // namespace kres
