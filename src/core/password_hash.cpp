/*
 * Wraps libsodium's crypto_pwhash string API. hash makes a self-describing hash string, isHash
 * recognises one by its prefix, and verify checks a password against it. For a stored value
 * without the prefix, verify falls back to comparing the plain text. initialise runs sodium_init
 * before each use.
 */
#include "core/password_hash.h"

#include "core/errors.h"

#include <sodium.h>

namespace PasswordHash {

namespace {
void initialise()
{
    // The static runs sodium_init once per process; a failed start makes every later call throw as
    // well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DomainError(QStringLiteral("Не удалось подготовить шифрование паролей"));
}
}

QString hash(const QString &password)
{
    initialise();
    const QByteArray utf8 = password.toUtf8();
    // The result is a NUL-terminated ASCII string, so a Latin-1 conversion carries it unchanged.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DomainError(QStringLiteral("Недостаточно памяти для шифрования пароля"));
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool verify(const QString &password, const QString &stored)
{
    if (!isHash(stored))
        return password == stored;
    initialise();
    const QByteArray utf8 = password.toUtf8();
    const QByteArray hashed = stored.toLatin1();
    return crypto_pwhash_str_verify(hashed.constData(), utf8.constData(), utf8.size()) == 0;
}

} // namespace PasswordHash
