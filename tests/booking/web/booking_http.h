#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <utility>

// A visitor of the booking service on the loopback, through Qt's own HTTP
// client: each call waits for its answer.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

class HttpVisitor
{
public:
    explicit HttpVisitor(quint16 port) : m_base(QStringLiteral("http://127.0.0.1:%1").arg(port))
    {
        m_nam.setProxy(QNetworkProxy::NoProxy);
    }

    QNetworkReply *send(const QByteArray &method, const QString &path, const QByteArray &body = {},
                        const QByteArray &type = {}, const QList<std::pair<QByteArray, QByteArray>> &headers = {})
    {
        QNetworkRequest request(QUrl(m_base + path));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!type.isEmpty())
            request.setRawHeader("Content-Type", type);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        if (method == "GET")
            return m_nam.get(request);
        return m_nam.sendCustomRequest(request, method, body);
    }

    static HttpAnswer wait(QNetworkReply *reply)
    {
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        HttpAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                          reply->rawHeaderPairs()};
        reply->deleteLater();
        return answer;
    }

    HttpAnswer get(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &headers = {})
    {
        return wait(send("GET", path, {}, {}, headers));
    }
    HttpAnswer post(const QString &path, const QByteArray &body, const QByteArray &type = "application/json")
    {
        return wait(send("POST", path, body, type));
    }

private:
    QString m_base;
    QNetworkAccessManager m_nam;
};
