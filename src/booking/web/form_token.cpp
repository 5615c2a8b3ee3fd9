/*
 * Tokens are "<seconds since epoch>.<hex HMAC-SHA256 of those digits>" under a 32-byte secret
 * drawn per object; check reads the moment, bounds its age, then compares MACs.
 */
#include "booking/web/form_token.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

FormToken::FormToken()
{
    m_secret.resize(32);
    // Eight 32-bit words fill the 32 bytes exactly.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(m_secret.data()), 8);
}

QByteArray FormToken::mac(const QByteArray &moment) const
{
    return QMessageAuthenticationCode::hash(moment, m_secret, QCryptographicHash::Sha256).toHex();
}

QByteArray FormToken::mint(const QDateTime &now) const
{
    const QByteArray moment = QByteArray::number(now.toSecsSinceEpoch());
    return moment + '.' + mac(moment);
}

bool FormToken::check(const QByteArray &token, const QDateTime &now, qint64 lifetimeSeconds) const
{
    const qsizetype dot = token.indexOf('.');
    // A missing dot (-1) or a leading dot leaves no moment to read.
    if (dot <= 0)
        return false;
    const QByteArray moment = token.left(dot);
    bool ok = false;
    const qint64 minted = moment.toLongLong(&ok);
    if (!ok)
        return false;
    const qint64 age = now.toSecsSinceEpoch() - minted;
    // Up to 60 seconds ahead still passes: minted 1000, now 950 gives age -50.
    if (age < -60 || age > lifetimeSeconds)
        return false;
    // Compared in full whatever the first difference, so the time taken
    // tells nothing about the right value.
    const QByteArray expected = mac(moment);
    const QByteArray given = token.mid(dot + 1);
    // A length other than the 64 hex characters fails here.
    if (given.size() != expected.size())
        return false;
    char diff = 0;
    for (qsizetype i = 0; i < given.size(); ++i)
        diff |= char(given[i] ^ expected[i]);
    return diff == 0;
}
