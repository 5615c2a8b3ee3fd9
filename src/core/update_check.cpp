/*
 * Asks an update service, at most once per installation, whether there is something to update.
 * runOnce builds the service address from the settings, tags it with a hashed machine id and sends
 * it through request() or through a test's Ask. request() blocks in a local event loop while two
 * single-shot timers and a byte cap can abort the reply. Only an answer, not a failure, writes the
 * marker file that stops later checks.
 */
#include "core/update_check.h"

#include "core/app_settings.h"
#include "core/safe_file.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace UpdateCheck {

namespace {

// A short stable text that tells this computer apart without revealing it.
QString installationId()
{
    // When the platform gives no machine id, the host name is hashed instead. Only the first 16
    // hex characters of the SHA-256 digest are returned, so the id itself is not what gets sent.
    QByteArray seed = QSysInfo::machineUniqueId();
    if (seed.isEmpty())
        seed = QSysInfo::machineHostName().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(16));
}

QString joinPath(QString base, const QString &path)
{
    // Strips trailing slashes so that a base ending in "/" plus a path starting with "/" gives a
    // single slash.
    while (base.endsWith('/'))
        base.chop(1);
    return base + path;
}

} // namespace

std::optional<QString> request(const QString &url, bool https, const Limits &limits)
{
    QUrl address = QUrl::fromUserInput(url);
    if (!address.isValid())
        return {};
    // Only the http scheme is upgraded; any other scheme is sent unchanged.
    if (https && address.scheme() == QLatin1String("http"))
        address.setScheme(QStringLiteral("https"));

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(limits.readMs);
    QNetworkReply *reply = manager.post(request, QByteArray());

    QEventLoop loop;
    QTimer connectTimer;
    QTimer readTimer;
    connectTimer.setSingleShot(true);
    readTimer.setSingleShot(true);
    // Either timer aborts the reply. The reply then finishes with an error, which ends the loop,
    // and request() returns nothing.
    QObject::connect(&connectTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(&readTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    // Once the request is on the wire the connection stands: from then on
    // the answer has readMs in all, however slowly a server drips it.
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&] {
        connectTimer.stop();
        readTimer.start(limits.readMs);
    });
    // The answer is one word; a server that sends more is not the update service.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        if (received > limits.maxBytes || total > limits.maxBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connectTimer.start(limits.connectMs);
    loop.exec();

    std::optional<QString> body;
    // The size is checked again here. A reply that ends with more than maxBytes waiting is
    // refused, even if the progress handler never fired.
    if (reply->error() == QNetworkReply::NoError && reply->bytesAvailable() <= limits.maxBytes)
        body = QString::fromUtf8(reply->read(limits.maxBytes));
    reply->deleteLater();
    return body;
}

QString DownloadString(const QString &url, bool https)
{
    return request(url, https).value_or(QString());
}

bool runOnce(const AppSettings &settings, const std::function<bool(const QUrl &)> &openPage, const Ask &ask)
{
    QFile marker(settings.updateMarkerPath());
    if (marker.exists() || settings.updateUrl().isEmpty())
        return false;

    QUrl address(joinPath(settings.updateUrl(), QStringLiteral("/system/tavrenix/update/")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("pc_id"), installationId());
    query.addQueryItem(QStringLiteral("lang"), QStringLiteral("ru"));
    address.setQuery(query);
    // Without an Ask the request always asks for https.
    const std::optional<QString> answer = ask ? ask(address.toString()) : request(address.toString(), true);
    if (!answer)
        return false;
    // The service has answered: whatever it said, this installation is checked.
    SafeFile::makePrivateFile(marker.fileName());
    if (*answer != QLatin1String("update"))
        return false;
    const QString page = settings.updatePage().isEmpty()
        ? joinPath(settings.updateUrl(), QStringLiteral("/soft/tavrenix/update/"))
        : settings.updatePage();
    return openPage ? openPage(QUrl(page)) : QDesktopServices::openUrl(QUrl(page));
}

} // namespace UpdateCheck
