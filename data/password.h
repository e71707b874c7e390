#pragma once

#include <QString>

namespace kres {

// Password verifiers for KULLANICILAR.SIFRESI: libsodium's Argon2id string
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"), with a random salt per call.
// Limits are the interactive ones: a check takes well under half a second.

// A new verifier of the password. Throws std::runtime_error only when the
// machine cannot give the memory the hash needs.
QString makeVerifier(const QString &password);

// True when the stored value has the form of a verifier. Anything else that is
// not empty is an older plain password.
bool isVerifier(const QString &stored);

// Checks a typed password against the stored SIFRESI value:
//  - a verifier must verify;
//  - an older plain value must equal the typed password exactly;
//  - an empty or null stored value never matches (a user without a password
//    cannot log in).
// *needsUpgrade (when given) is set on success when the stored value should be
// replaced by makeVerifier(typed): always for a plain value, and for a
// verifier made with other limits than the current ones.
bool checkPassword(const QString &typed, const QString &stored, bool *needsUpgrade = nullptr);

} // namespace kres
