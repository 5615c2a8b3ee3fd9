#pragma once

#include <QString>

// Passwords are kept as Argon2id hashes (libsodium's self-describing string).
namespace PasswordHash {

QString hash(const QString &password);
bool isHash(const QString &stored);
// True when password matches what is stored: a hash, or (from databases made
// before passwords were hashed) the plain password itself.
bool verify(const QString &password, const QString &stored);

} // namespace PasswordHash
