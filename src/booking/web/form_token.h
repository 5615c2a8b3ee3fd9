#pragma once

#include <QByteArray>
#include <QDateTime>

// The token a page's form carries back, so that a form posted from another
// site (which cannot read our page) is refused: an HMAC of the moment the
// form was shown under a secret that lives only as long as the process. A
// restarted service refuses the forms shown before; the visitor reloads.
class FormToken
{
public:
    FormToken();

    QByteArray mint(const QDateTime &now) const;
    // True for a token this process made at most `lifetimeSeconds` ago.
    bool check(const QByteArray &token, const QDateTime &now, qint64 lifetimeSeconds = 3 * 3600) const;

private:
    QByteArray mac(const QByteArray &moment) const;
    QByteArray m_secret;
};
