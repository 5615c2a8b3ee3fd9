#include "core/db/server_address.h"

#include "core/errors.h"

#include <QUrl>

namespace {
const QString Scheme = QStringLiteral("postgres");
}

bool ServerAddress::isServer(const QString &location)
{
    return location.startsWith(Scheme + QStringLiteral("://"), Qt::CaseInsensitive)
        || location.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive);
}

void ServerAddress::refusePasswordIn(const QString &location)
{
    // A file path, or a server address with no password, passes without complaint.
    if (!isServer(location) || QUrl(location).password().isEmpty())
        return;
    throw DomainError(QStringLiteral("Пароль в адресе сервера виден всем в списке процессов и остаётся в истории команд: "
                                     "уберите его из адреса и запишите в ~/.pgpass "
                                     "(СЕРВЕР:ПОРТ:БАЗА:ПОЛЬЗОВАТЕЛЬ:ПАРОЛЬ, права 0600)"));
}

std::optional<ServerAddress> ServerAddress::parse(const QString &location)
{
    if (!isServer(location))
        return std::nullopt;
    const QUrl url(location, QUrl::StrictMode);
    ServerAddress address;
    address.user = url.userName();
    address.host = url.host();
    // With no port in the address, 5432 is used.
    address.port = url.port(5432);
    // The path comes as "/name": mid(1) drops the slash, so "/salon" gives "salon", while "/a/b"
    // gives "a/b" and is refused below.
    address.database = url.path().mid(1);
    address.password = url.password();
    if (!url.isValid() || address.host.isEmpty() || address.user.isEmpty() || address.database.isEmpty()
        || address.database.contains(QLatin1Char('/')))
        return std::nullopt;
    return address;
}

QString ServerAddress::location() const
{
    QUrl url;
    url.setScheme(Scheme);
    url.setUserName(user);
    url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

QString ServerAddress::locationWithPassword() const
{
    QUrl url(location());
    url.setPassword(password);
    return url.toString();
}

ServerAddress ServerAddress::withDatabase(const QString &name) const
{
    ServerAddress other = *this;
    other.database = name;
    return other;
}
