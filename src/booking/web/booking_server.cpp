/*
 * Serves the salon's online booking, both as HTML pages and as a JSON API, over Qt's HTTP server.
 * Each request goes through handleRequest to answer, which reloads the settings, applies the
 * per-address limit and a body size check, and then to route. route picks a page or api handler by
 * path and method, and the handler returns a BookingReply that send writes out with fixed security
 * headers. An exception thrown on the way is turned into a status and a visitor-facing message by
 * refusalOf. Before Qt parses anything, GuardedTcpServer limits each connection's bytes and time.
 * State shared between calls is m_settings (reloaded per request and read by html), m_limit, and
 * m_formToken, which mints the tokens that the POST forms must return.
 */
#include "booking/web/booking_server.h"

#include "booking/online_booking.h"
#include "booking/web/booking_page.h"
#include "core/db/database.h"
#include "core/errors.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <exception>
#include <optional>

// What a handler answers. send adds Content-Length and the fixed security headers itself, so
// headers holds only extras such as Allow or Retry-After.
struct BookingReply {
    int status = 200;
    QByteArray type;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
};

namespace {

// Compared byte for byte with mediaType's result, which is lower-cased and stripped of parameters
// first.
const QByteArray JsonType = QByteArrayLiteral("application/json");
const QByteArray HtmlType = QByteArrayLiteral("text/html; charset=utf-8");

// The one message a visitor sees when the database failed: its own text
// may name tables and files, which are nobody's business outside the salon.
QString failureText()
{
    return QStringLiteral("Не удалось выполнить запрос. Попробуйте ещё раз или позвоните в салон.");
}

// A status together with the text that may be shown to the visitor.
struct Refusal {
    int status;
    QString message;
};

// Catch clauses are tried in order, and an exception that matches several is handled by the first.
// DbError and other std::exception texts are only logged; the visitor gets failureText instead.
// SlotTaken gives 409, LimitReached 429 and DomainError 400.
Refusal refusalOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const OnlineBooking::SlotTaken &e) {
        return {409, e.message()};
    } catch (const OnlineBooking::LimitReached &e) {
        return {429, e.message()};
    } catch (const DbError &e) {
        qWarning("tavrenix-booking: %s", e.what());
        return {500, failureText()};
    } catch (const DomainError &e) {
        return {400, e.message()};
    } catch (const std::exception &e) {
        qWarning("tavrenix-booking: %s", e.what());
        return {500, failureText()};
    }
}

// Compact JSON with no extra headers; the status defaults to 200.
BookingReply json(const QJsonObject &object, int status = 200)
{
    return {status, JsonType, QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

// Every API refusal has the same shape: an object with one "error" string.
BookingReply jsonError(const QString &message, int status)
{
    return json({{QStringLiteral("error"), message}}, status);
}

// Header names are compared without regard to case, and the first match wins. A missing header
// gives an empty array, so comparisons against it simply fail.
QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value.trimmed();
    }
    return {};
}

// The media type without its parameters ("application/json; charset=utf-8").
QByteArray mediaType(const QHttpServerRequest &request)
{
    // For example, "Application/JSON; charset=utf-8" becomes "application/json". A missing header
    // becomes empty and matches no accepted type.
    const QByteArray value = header(request, "Content-Type");
    const qsizetype semicolon = value.indexOf(';');
    return (semicolon < 0 ? value : value.left(semicolon)).trimmed().toLower();
}

// Formatted with Russian digit grouping and two decimal places, then the ruble sign.
QString money(const Money &price)
{
    // A no-break space, so the sign never starts a line of its own.
    return QLocale(QLocale::Russian).toString(price.toKopecks().toDouble(), 'f', 2) + QStringLiteral("\u00a0₽");
}

// Accepts only a plain non-negative decimal. The text must equal QString::number of its value, so
// "7" gives 7, while "07", "+7", " 7", "-1" and "" all give nullopt.
std::optional<qint64> key(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= 0 && text == QString::number(value) ? std::optional(value) : std::nullopt;
}

// The length check requires two-digit months and days; a date written with a one-digit month is
// refused before parsing.
QDate isoDate(const QString &text)
{
    return text.size() == 10 ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
}

// "09:30" is accepted, while "9:30" (4 characters) gives an invalid time.
QTime clockTime(const QString &text)
{
    return text.size() == 5 ? QTime::fromString(text, QStringLiteral("HH:mm")) : QTime();
}

// A query's key: a service must be named, a master may be 0 (any master).
qint64 queryKey(const QUrlQuery &query, const QString &name, const QString &missing)
{
    // A missing item reads as an empty string, which key refuses, so absent and malformed values
    // get the same message. A service of 0 is refused as well, but a master of 0 is not.
    const std::optional<qint64> value = key(query.queryItemValue(name, QUrl::FullyDecoded));
    if (!value || (name == QLatin1String("service") && *value == 0))
        throw DomainError(missing);
    return *value;
}

// The object an API request carries as its body, or a refusal.
QJsonObject bodyObject(const QHttpServerRequest &request)
{
    // Text that is not valid JSON gives a null document, which is not an object either, so it gets
    // the same refusal.
    const QJsonDocument document = QJsonDocument::fromJson(request.body());
    if (!document.isObject())
        throw DomainError(QStringLiteral("Тело запроса должно быть объектом JSON"));
    return document.object();
}

// A field of a JSON booking: present and of its type, or a refusal naming it.
QJsonValue field(const QJsonObject &object, const QString &name, QJsonValue::Type type)
{
    // A missing field and an explicit null are refused alike. The wording of a type mismatch names
    // a number for Double and a string for anything else.
    const QJsonValue value = object.value(name);
    if (value.isUndefined() || value.isNull())
        throw DomainError(QStringLiteral("Не указано поле «%1»").arg(name));
    if (value.type() != type)
        throw DomainError(QStringLiteral("Поле «%1» должно быть %2")
                              .arg(name, type == QJsonValue::Double ? QStringLiteral("числом") : QStringLiteral("строкой")));
    return value;
}

qint64 jsonKey(const QJsonObject &object, const QString &name)
{
    // JSON numbers arrive as doubles. The 9e15 bound stays below 2^53, where every integer is
    // exact, and because || evaluates left to right the cast to qint64 runs only on values in
    // range. The round-trip test rejects fractions: 3.5 casts to 3, and 3.0 differs from 3.5.
    const double value = field(object, name, QJsonValue::Double).toDouble();
    if (value < 0 || value > 9e15 || value != double(qint64(value)))
        throw DomainError(QStringLiteral("Поле «%1» должно быть целым числом не меньше нуля").arg(name));
    return qint64(value);
}

// A form's body: application/x-www-form-urlencoded, where a space is '+'.
QUrlQuery formFields(const QHttpServerRequest &request)
{
    // QUrlQuery does not read '+' as a space, so it is rewritten first: "a+b" decodes to "a b". A
    // plus the visitor typed, as in a phone number, arrives as %2B and stays a plus.
    QByteArray body = request.body();
    body.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(body));
}

QString formValue(const QUrlQuery &form, const QString &name)
{
    return form.queryItemValue(name, QUrl::FullyDecoded);
}

// Qt's HTTP server gathers a whole request before it hands it over, however
// long: the bytes each connection sent since its last answer are counted as
// they arrive (this slot runs before the server's own), and past the limit
// the connection gets its 413 and is closed.
//
// Nor does it close a connection that never finishes its request: each
// connection has `requestTime` to send a whole request after it opened or
// had its last answer, however slowly its bytes trickle in; then it is
// closed, so idle or crawling connections cannot use up the service's.
class GuardedTcpServer : public QTcpServer
{
public:
    // requestTime is how long a connection gets, from opening or from its last answer, to send a
    // whole request.
    GuardedTcpServer(std::chrono::milliseconds requestTime, QObject *parent)
        : QTcpServer(parent)
        , m_requestTime(requestTime)
    {
    }
    // Room for the request line and headers on top of BookingServer::MaxBody in the per-connection
    // byte count.
    static constexpr qint64 MaxHeaders = 16 * 1024;

    // Called for each connection Qt's server accepts. The connections below are made before the
    // socket is returned, so Qt runs these slots ahead of the ones the server connects afterwards.
    QTcpSocket *nextPendingConnection() override
    {
        QTcpSocket *socket = QTcpServer::nextPendingConnection();
        if (!socket)
            return socket;
        // The timer is the socket's child, so it is deleted with the socket. Every bytesWritten
        // restarts it, which gives each new request a full m_requestTime.
        auto *deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        deadline->setInterval(m_requestTime);
        connect(deadline, &QTimer::timeout, socket, [socket] { socket->disconnectFromHost(); });
        connect(socket, &QTcpSocket::bytesWritten, deadline, qOverload<>(&QTimer::start));
        deadline->start();
        // Bytes received since the last answer; -1 once cut off.
        auto pending = std::make_shared<qint64>(0);
        // An answer being written starts a fresh count. Once a connection has been cut off (-1),
        // it stays cut off.
        connect(socket, &QTcpSocket::bytesWritten, socket, [pending] {
            if (*pending >= 0)
                *pending = 0;
        });
        // After the cut-off, incoming bytes are read and thrown away so they never reach the HTTP
        // parser.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, pending] {
            if (*pending < 0) {
                socket->readAll();
                return;
            }
            *pending += socket->bytesAvailable();
            // Only the total since the last answer counts, so a request of up to MaxBody + 16384
            // bytes passes here.
            if (*pending <= BookingServer::MaxBody + MaxHeaders)
                return;
            *pending = -1;
            // What arrived is dropped, so the server's own reading finds nothing.
            socket->readAll();
            const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("error"), QStringLiteral("Слишком большой запрос")}})
                                        .toJson(QJsonDocument::Compact);
            // The 413 is written by hand, because the request was never parsed and no responder
            // exists for it. disconnectFromHost waits for pending writes, so the answer still goes
            // out before the socket closes.
            socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\nConnection: close\r\n"
                          "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        return socket;
    }

private:
    std::chrono::milliseconds m_requestTime;
};

} // namespace

// m_clock defaults to the current local time. answer reads it once, so every step of one request
// sees the same now.
BookingServer::BookingServer(Database &db, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_db(db)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

BookingServer::~BookingServer() = default;

// Returns the bound port, or 0 on failure with the reason put in *error when error is given. A
// port of 0 lets the system pick one, and the chosen port is returned.
quint16 BookingServer::open(const QHostAddress &address, quint16 port, QString *error)
{
    auto *tcp = new GuardedTcpServer(m_requestTime, this);
    if (!tcp->listen(address, port)) {
        if (error)
            *error = tcp->errorString();
        // The server that failed to listen is deleted at once rather than kept as an unused child.
        delete tcp;
        return 0;
    }
    bind(tcp);
    return tcp->serverPort();
}

// Every exception from answer becomes a reply: JSON under /api/ and an HTML page elsewhere.
// Returning true means the request counts as handled.
bool BookingServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    BookingReply reply;
    try {
        reply = answer(request);
    } catch (...) {
        const Refusal refusal = refusalOf(std::current_exception());
        reply = request.url().path().startsWith(QLatin1String("/api/"))
            ? jsonError(refusal.message, refusal.status)
            : html(BookingPage::message(QStringLiteral("Запись не удалась"), refusal.message), refusal.status);
    }
    send(request, socket, reply);
    return true;
}

void BookingServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The fallback for requests handleRequest did not take. It is rendered with whatever
    // m_settings holds at that moment.
    send(request, socket, html(BookingPage::message(QStringLiteral("Нет такой страницы"), {}), 404));
}

BookingReply BookingServer::answer(const QHttpServerRequest &request)
{
    // The settings are read again on every request, so changes to the title, limits or days ahead
    // take effect without a restart.
    const QDateTime now = m_clock();
    const QString address = visitorAddress(request);
    const bool api = request.url().path().startsWith(QLatin1String("/api/"));
    m_settings = OnlineBooking::settings(m_db);
    if (m_settings.title.isEmpty())
        m_settings.title = QStringLiteral("Онлайн-запись");

    // The style sheet is asked for with every page: it does not count.
    if (request.url().path() != QLatin1String("/style.css") && !m_limit.admit(address, m_settings.requestsPerMinute, now)) {
        const QString text = QStringLiteral("Слишком много запросов с вашего адреса. Подождите минуту и попробуйте снова.");
        BookingReply reply = api ? jsonError(text, 429) : html(BookingPage::message(QStringLiteral("Подождите минуту"), text), 429);
        // Sixty seconds matches the per-minute limit read from the settings.
        reply.headers.append(std::pair<QByteArray, QByteArray>("Retry-After", "60"));
        return reply;
    }
    // GuardedTcpServer counts the headers as well, so a body just over MaxBody with small headers
    // can still get this far. It is refused here.
    if (request.body().size() > MaxBody) {
        const QString text = QStringLiteral("Слишком большой запрос");
        return api ? jsonError(text, 413) : html(BookingPage::message(text, {}), 413);
    }
    return route(request, address, now);
}

// The routes are tried in order. The first whose path and method both match runs. Entries with the
// same path but a different method are collected for a 405 with Allow: for example, GET /book
// gives "Allow: POST", and PUT /cancel gives "GET, POST". A path absent from the table gives a
// 404.
BookingReply BookingServer::route(const QHttpServerRequest &request, const QString &address, const QDateTime &now)
{
    using Method = QHttpServerRequest::Method;
    const QString path = request.url().path();
    const Method method = request.method();
    struct Route {
        const char *path;
        Method method;
        std::function<BookingReply()> run;
    };
    // The lambdas capture by reference and run only within this call, while request, address and
    // now are still alive.
    const Route routes[] = {
        {"/", Method::Get, [&] { return pageStep(request, now); }},
        {"/style.css", Method::Get,
         [&] {
             return BookingReply{200, "text/css; charset=utf-8", BookingPage::styleSheet(), {{"Cache-Control", "max-age=3600"}}};
         }},
        {"/book", Method::Post, [&] { return pageBook(request, address, now); }},
        {"/cancel", Method::Get, [&] { return pageCancelForm(request, now); }},
        {"/cancel", Method::Post, [&] { return pageCancel(request, now); }},
        {"/api/services", Method::Get, [&] { return apiServices(now); }},
        {"/api/masters", Method::Get, [&] { return apiMasters(request); }},
        {"/api/slots", Method::Get, [&] { return apiSlots(request, now); }},
        {"/api/bookings", Method::Post, [&] { return apiBook(request, address, now); }},
        {"/api/bookings/cancel", Method::Post, [&] { return apiCancel(request, now); }},
    };
    QByteArrayList allowed;
    for (const Route &route : routes) {
        if (path != QLatin1String(route.path))
            continue;
        if (route.method == method)
            return route.run();
        allowed << (route.method == Method::Get ? "GET" : "POST");
    }
    const bool api = path.startsWith(QLatin1String("/api/"));
    if (!allowed.isEmpty()) {
        const QString text = QStringLiteral("Этот адрес не принимает такой запрос");
        BookingReply reply = api ? jsonError(text, 405) : html(BookingPage::message(text, {}), 405);
        reply.headers.append(std::pair<QByteArray, QByteArray>("Allow", allowed.join(", ")));
        return reply;
    }
    const QString text = QStringLiteral("Нет такой страницы");
    return api ? jsonError(text, 404) : html(BookingPage::message(text, {}), 404);
}

// Only services the booking module offers at now are listed. The price is the toKopecks number,
// sent as a JSON number.
BookingReply BookingServer::apiServices(const QDateTime &now)
{
    QJsonArray list;
    for (const OnlineBooking::OfferedService &s : OnlineBooking::services(m_db, now)) {
        list.append(QJsonObject{{QStringLiteral("kod"), s.kod},
                                {QStringLiteral("name"), s.name},
                                {QStringLiteral("minutes"), s.minutes},
                                {QStringLiteral("price"), s.price.toKopecks().toDouble()}});
    }
    return json({{QStringLiteral("services"), list}});
}

BookingReply BookingServer::apiMasters(const QHttpServerRequest &request)
{
    // A missing or malformed service throws here. handleRequest turns that into a JSON 400,
    // because the path starts with /api/.
    const qint64 service = queryKey(request.query(), QStringLiteral("service"),
                                    QStringLiteral("Укажите услугу: service=номер услуги"));
    QJsonArray list;
    for (const OnlineBooking::OfferedMaster &m : OnlineBooking::masters(m_db, service))
        list.append(QJsonObject{{QStringLiteral("kod"), m.kod}, {QStringLiteral("name"), m.name}});
    return json({{QStringLiteral("masters"), list}});
}

BookingReply BookingServer::apiSlots(const QHttpServerRequest &request, const QDateTime &now)
{
    const QUrlQuery query = request.query();
    const qint64 service = queryKey(query, QStringLiteral("service"), QStringLiteral("Укажите услугу: service=номер услуги"));
    // A master of 0 passes queryKey and asks for the free times of any master.
    const qint64 master = queryKey(query, QStringLiteral("master"),
                                   QStringLiteral("Укажите мастера: master=номер мастера, 0 — любой мастер"));
    const QDate date = isoDate(query.queryItemValue(QStringLiteral("date"), QUrl::FullyDecoded));
    if (!date.isValid())
        throw DomainError(QStringLiteral("Укажите день: date=ГГГГ-ММ-ДД"));
    QJsonArray list;
    for (const QTime &time : OnlineBooking::slots(m_db, service, master, date, now))
        list.append(time.toString(QStringLiteral("HH:mm")));
    return json({{QStringLiteral("date"), date.toString(Qt::ISODate)}, {QStringLiteral("slots"), list}});
}

// The content type is checked before the body is parsed, so a form post gets 415, not a JSON
// error. On success the answer is 201 with the booking number and a full cancel address.
BookingReply BookingServer::apiBook(const QHttpServerRequest &request, const QString &address, const QDateTime &now)
{
    if (mediaType(request) != JsonType)
        return jsonError(QStringLiteral("Запрос принимается только в виде JSON (Content-Type: application/json)"), 415);
    try {
        const QJsonObject object = bodyObject(request);
        OnlineBooking::Request booking;
        booking.service = jsonKey(object, QStringLiteral("service"));
        booking.master = jsonKey(object, QStringLiteral("master"));
        // A date string that is not exactly yyyy-MM-dd fails isoDate and is refused with its own
        // message.
        booking.date = isoDate(field(object, QStringLiteral("date"), QJsonValue::String).toString());
        if (!booking.date.isValid())
            throw DomainError(QStringLiteral("Поле «date»: день в виде ГГГГ-ММ-ДД"));
        booking.time = clockTime(field(object, QStringLiteral("time"), QJsonValue::String).toString());
        if (!booking.time.isValid())
            throw DomainError(QStringLiteral("Поле «time»: время в виде ЧЧ:ММ"));
        // Surrounding whitespace is removed from the name and phone before they are handed to
        // book.
        booking.name = field(object, QStringLiteral("name"), QJsonValue::String).toString().trimmed();
        booking.phone = field(object, QStringLiteral("phone"), QJsonValue::String).toString().trimmed();
        booking.address = address;
        const OnlineBooking::Booked booked = OnlineBooking::book(m_db, booking, now);
        return json({{QStringLiteral("number"), booked.number},
                     {QStringLiteral("cancel"), cancelLink(request, booked.cancelToken)}},
                    201);
    } catch (...) {
        // Refusals are caught here rather than in handleRequest, which yields the same JSON shape.
        const Refusal refusal = refusalOf(std::current_exception());
        return jsonError(refusal.message, refusal.status);
    }
}

BookingReply BookingServer::apiCancel(const QHttpServerRequest &request, const QDateTime &now)
{
    if (mediaType(request) != JsonType)
        return jsonError(QStringLiteral("Запрос принимается только в виде JSON (Content-Type: application/json)"), 415);
    try {
        // The token is passed to cancel as given; its length is not limited here as it is on the
        // HTML cancel page.
        const QString token = field(bodyObject(request), QStringLiteral("token"), QJsonValue::String).toString();
        OnlineBooking::cancel(m_db, token, now);
        return json({{QStringLiteral("cancelled"), true}});
    } catch (...) {
        const Refusal refusal = refusalOf(std::current_exception());
        return jsonError(refusal.message, refusal.status);
    }
}

namespace {

// The visitor's choices as far as they go and are still offered: a
// service or master no longer on the page ends the path there.
struct ChosenPath {
    // The choices that were accepted. Fields past the point where choose stopped keep their "not
    // chosen" defaults.
    BookingPage::Path path;
    QList<OnlineBooking::OfferedService> services;
    QList<OnlineBooking::OfferedMaster> masters;
    // Set when a given value names no offered service or master. An empty value only stops the
    // walk.
    bool unknown = false;   // a service or master named that is not offered
};

// Walks service, master, date and time, stopping at the first empty value. For example, service
// "3" that is not offered sets unknown, while master "0" skips the lookup and leaves masterName
// empty. The date and time are only parsed here, not checked against days or free times; the time
// is read only when the date is valid.
ChosenPath choose(const Database &db, const QDateTime &now, const QString &service, const QString &master,
                  const QString &date, const QString &time)
{
    ChosenPath chosen;
    chosen.services = OnlineBooking::services(db, now);
    if (service.isEmpty())
        return chosen;
    const std::optional<qint64> serviceKey = key(service);
    // When the text is not a valid key, serviceKey is empty, no service matches, and the path is
    // marked unknown.
    const auto s = std::find_if(chosen.services.cbegin(), chosen.services.cend(),
                                [&](const OnlineBooking::OfferedService &s) { return serviceKey && s.kod == *serviceKey; });
    if (s == chosen.services.cend()) {
        chosen.unknown = true;
        return chosen;
    }
    chosen.path.service = s->kod;
    chosen.path.serviceName = s->name;
    chosen.masters = OnlineBooking::masters(db, s->kod);
    if (master.isEmpty())
        return chosen;
    const std::optional<qint64> masterKey = key(master);
    if (!masterKey) {
        chosen.unknown = true;
        return chosen;
    }
    if (*masterKey != 0) {
        const auto m = std::find_if(chosen.masters.cbegin(), chosen.masters.cend(),
                                    [&](const OnlineBooking::OfferedMaster &m) { return m.kod == *masterKey; });
        if (m == chosen.masters.cend()) {
            chosen.unknown = true;
            return chosen;
        }
        chosen.path.masterName = m->name;
    }
    chosen.path.master = *masterKey;
    chosen.path.date = isoDate(date);
    if (chosen.path.date.isValid())
        chosen.path.time = clockTime(time);
    return chosen;
}

// Today plus daysAhead more days. A daysAhead of 0 gives only today, and a negative value gives an
// empty list.
QList<QDate> bookableDays(const QDateTime &now, int daysAhead)
{
    QList<QDate> days;
    for (int i = 0; i <= daysAhead; ++i)
        days.append(now.date().addDays(i));
    return days;
}

} // namespace

// Shows the first step that is not yet filled in: services, then masters, then days and times,
// then the form.
BookingReply BookingServer::pageStep(const QHttpServerRequest &request, const QDateTime &now)
{
    const QUrlQuery query = request.query();
    auto value = [&](const char *name) { return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
    ChosenPath chosen = choose(m_db, now, value("service"), value("master"), value("date"), value("time"));
    if (chosen.unknown)
        return html(BookingPage::message(QStringLiteral("Нет такой услуги или мастера"),
                                         QStringLiteral("Выберите услугу и мастера из списка заново.")),
                    404);
    BookingPage::Path &path = chosen.path;
    if (path.service == 0) {
        QList<BookingPage::Choice> list;
        for (const OnlineBooking::OfferedService &s : chosen.services)
            list.append({s.kod, QStringLiteral("%1 · %2 мин · %3").arg(s.name).arg(s.minutes).arg(money(s.price))});
        return html(BookingPage::services(m_settings.intro, list));
    }
    if (path.master < 0) {
        QList<BookingPage::Choice> list;
        for (const OnlineBooking::OfferedMaster &m : chosen.masters)
            list.append({m.kod, m.name});
        return html(BookingPage::masters(path, list));
    }
    // Free times are looked up only once a day is chosen; without a day, the days page gets an
    // empty list.
    const QList<QTime> slots = path.date.isValid() ? OnlineBooking::slots(m_db, path.service, path.master, path.date, now)
                                                   : QList<QTime>();
    // A time no longer free (taken meanwhile, or typed into the address)
    // leads back to the day's free times.
    if (!path.time.isValid() || !slots.contains(path.time)) {
        path.time = {};
        // The time is cleared before rendering, so the summary shows no time row and the day grid
        // keeps the chosen day marked.
        return html(BookingPage::days(path, bookableDays(now, m_settings.daysAhead), slots));
    }
    // A fresh form token is minted with each form shown; pageBook checks it when the form comes
    // back.
    return html(BookingPage::form(path, {}, m_formToken.mint(now), {}));
}

BookingReply BookingServer::pageBook(const QHttpServerRequest &request, const QString &address, const QDateTime &now)
{
    // Accepts only what a browser form sends. JSON goes to /api/bookings instead.
    if (mediaType(request) != "application/x-www-form-urlencoded")
        return html(BookingPage::message(QStringLiteral("Запись не удалась"), QStringLiteral("Отправьте форму со страницы записи")), 415);
    const QUrlQuery form = formFields(request);
    // The hidden fields are validated again through choose, so a service or master withdrawn since
    // the form was shown is refused.
    ChosenPath chosen = choose(m_db, now, formValue(form, QStringLiteral("service")), formValue(form, QStringLiteral("master")),
                               formValue(form, QStringLiteral("date")), formValue(form, QStringLiteral("time")));
    BookingPage::Path &path = chosen.path;
    if (chosen.unknown || path.master < 0 || !path.date.isValid() || !path.time.isValid())
        return html(BookingPage::message(QStringLiteral("Запись не удалась"),
                                         QStringLiteral("Услуга, мастер или время не выбраны: начните запись заново.")),
                    400);
    const BookingPage::Visitor visitor{formValue(form, QStringLiteral("name")).trimmed(),
                                       formValue(form, QStringLiteral("phone")).trimmed(),
                                       !formValue(form, QStringLiteral("consent")).isEmpty()};
    // The token is checked after the visitor's fields are read, so a stale form comes back filled
    // in, with a new token and a 403.
    if (!m_formToken.check(formValue(form, QStringLiteral("form")).toLatin1(), now))
        return html(BookingPage::form(path, visitor, m_formToken.mint(now),
                                      QStringLiteral("Страница устарела. Проверьте данные и нажмите «Записаться» ещё раз.")),
                    403);
    try {
        // Thrown as a DomainError so it takes the same path as the booking module's refusals: the
        // form is shown again with status 400.
        if (!visitor.consent)
            throw DomainError(QStringLiteral("Отметьте согласие на обработку имени и телефона: без него записать нельзя"));
        const OnlineBooking::Booked booked = OnlineBooking::book(
            m_db, {path.service, path.master, path.date, path.time, visitor.name, visitor.phone, address}, now);
        return html(BookingPage::booked(path, booked.number, booked.masterName, cancelLink(request, booked.cancelToken)));
    } catch (...) {
        const Refusal refusal = refusalOf(std::current_exception());
        // On any refusal the form is shown again with what the visitor typed and a fresh token.
        return html(BookingPage::form(path, visitor, m_formToken.mint(now), refusal.message), refusal.status);
    }
}

BookingReply BookingServer::pageCancelForm(const QHttpServerRequest &request, const QDateTime &now)
{
    const QString token = request.query().queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    // The token's length is capped before any database lookup; an empty or oversized token gets
    // 400.
    if (token.isEmpty() || token.size() > 200)
        return html(BookingPage::message(QStringLiteral("Ссылка неполная"),
                                         QStringLiteral("Откройте ссылку для отмены целиком, как она была дана при записи.")),
                    400);
    const OnlineBooking::HeldBooking held = OnlineBooking::heldBy(m_db, token);
    // A number of 0 means no booking is held by this token.
    if (held.number == 0)
        return html(BookingPage::message(QStringLiteral("Запись не найдена или уже отменена"),
                                         QStringLiteral("Проверьте ссылку или позвоните в салон, пожалуйста.")),
                    404);
    return html(BookingPage::cancelForm(token, held, m_formToken.mint(now), {}));
}

BookingReply BookingServer::pageCancel(const QHttpServerRequest &request, const QDateTime &now)
{
    if (mediaType(request) != "application/x-www-form-urlencoded")
        return html(BookingPage::message(QStringLiteral("Отмена не удалась"), QStringLiteral("Отправьте форму со страницы отмены")), 415);
    const QUrlQuery form = formFields(request);
    const QString token = formValue(form, QStringLiteral("token"));
    // On a stale form the cancel page is shown again. If the booking is already gone, heldBy gives
    // number 0 and the page omits the details.
    if (!m_formToken.check(formValue(form, QStringLiteral("form")).toLatin1(), now))
        return html(BookingPage::cancelForm(token, OnlineBooking::heldBy(m_db, token), m_formToken.mint(now),
                                            QStringLiteral("Страница устарела. Нажмите «Отменить запись» ещё раз.")),
                    403);
    try {
        OnlineBooking::cancel(m_db, token, now);
        return html(BookingPage::cancelled());
    } catch (...) {
        const Refusal refusal = refusalOf(std::current_exception());
        return html(BookingPage::message(QStringLiteral("Отмена не удалась"), refusal.message), refusal.status);
    }
}

// The title comes from the m_settings loaded by the latest answer call.
BookingReply BookingServer::html(const QString &body, int status) const
{
    return {status, HtmlType, BookingPage::page(m_settings.title, body).toUtf8(), {}};
}

QString BookingServer::visitorAddress(const QHttpServerRequest &request) const
{
    const QHostAddress peer = request.remoteAddress();
    // X-Real-IP is believed only when m_trustProxy is set and the peer is loopback. A header that
    // does not parse gives a null address, and the peer's own address is used instead.
    if (m_trustProxy && peer.isLoopback()) {
        const QHostAddress forwarded(QString::fromLatin1(header(request, "X-Real-IP")));
        if (!forwarded.isNull())
            return forwarded.toString();
    }
    // An IPv4 visitor on a dual-stack socket reads as ::ffff:a.b.c.d.
    bool v4 = false;
    // v4 becomes true for a plain or mapped IPv4 peer, which is then printed in dotted form.
    const quint32 ip4 = peer.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : peer.toString();
}

QString BookingServer::cancelLink(const QHttpServerRequest &request, const QString &token) const
{
    // The host the visitor asked for, when it looks like a host name: the
    // link is only ever shown to that visitor.
    static const QRegularExpression hostPattern(QStringLiteral("^(?:[A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(?::[0-9]{1,5})?$"));
    QString host = QString::fromLatin1(header(request, "Host"));
    if (!hostPattern.match(host).hasMatch())
        host = QStringLiteral("localhost");
    QString scheme = QStringLiteral("http");
    // https is used only when a trusted proxy on loopback reports it; otherwise the link is plain
    // http.
    if (m_trustProxy && request.remoteAddress().isLoopback() && header(request, "X-Forwarded-Proto") == "https")
        scheme = QStringLiteral("https");
    // The token is percent-encoded so that characters such as + or & survive inside the query.
    return scheme + QStringLiteral("://") + host + QStringLiteral("/cancel?token=")
        + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

// Writes the status, the body's length and type, the fixed security headers, then the reply's own
// headers.
void BookingServer::send(const QHttpServerRequest &request, QTcpSocket *socket, const BookingReply &reply)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    // The int status is cast to Qt's enum as it stands.
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.type);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    // Nothing but our own style sheet and forms; no script at all, no framing
    // (a page in a foreign frame could be clicked through unseen).
    responder.writeHeader("Content-Security-Policy",
                          "default-src 'self'; script-src 'none'; object-src 'none'; base-uri 'none'; "
                          "form-action 'self'; frame-ancestors 'none'");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("X-Frame-Options", "DENY");
    // A cancel link carries its token in the address: never passed on.
    responder.writeHeader("Referrer-Policy", "no-referrer");
    // no-store is added only when the reply sets no Cache-Control of its own; only the style sheet
    // sets one, so it alone can be cached.
    bool cacheable = false;
    for (const auto &[name, value] : reply.headers) {
        responder.writeHeader(name, value);
        cacheable = cacheable || name == "Cache-Control";
    }
    if (!cacheable)
        responder.writeHeader("Cache-Control", "no-store");
    responder.writeBody(reply.body);
}
