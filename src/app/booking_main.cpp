// tavrenix-booking: the salon's online booking page, served from the salon's
// own computer or server on the same database as the program.
#include "cli/cli_args.h"
#include "cli/cli_parser.h"

#include "booking/web/booking_server.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/db/audit_log.h"
#include "core/db/database.h"
#include "core/errors.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>

#include <exception>

namespace {

// The address and port parsed from --listen, handed to the server as they stand.
struct Listen {
    QHostAddress address;
    quint16 port;
};

// ADDRESS:PORT, [IPv6]:PORT or a bare port on the loopback.
Listen parseListen(const QString &text)
{
    const QString refusal = QStringLiteral("Неверный адрес --listen %1: укажите АДРЕС:ПОРТ, например 127.0.0.1:8080").arg(text);
    // The last colon splits host from port, so colons inside an IPv6 address stay in the host:
    // "[::1]:8080" gives host "[::1]" and port 8080. With no colon, colon is -1: "8080" keeps the
    // loopback host, and mid(0) takes the whole text as the port.
    const qsizetype colon = text.lastIndexOf(':');
    QString host = colon < 0 ? QStringLiteral("127.0.0.1") : text.left(colon);
    // Brackets come off so QHostAddress gets a bare IPv6 address: "[::1]" becomes "::1".
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    const QHostAddress address(host);
    // A port that isn't a number (an empty one included), one above 65535 or a host QHostAddress
    // can't read all end in the same refusal. Port 0 passes, and the server then picks a free one.
    if (!ok || port > 65535 || address.isNull())
        throw DomainError(refusal);
    return {address, quint16(port)};
}

// Reads the options, answers --help and --version without opening anything, and otherwise opens
// the database, starts the server and serves until the event loop ends. Every refusal is a thrown
// DomainError, which main reports.
int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("адрес и порт, на которых принимать запросы; по умолчанию 127.0.0.1:8080 "
                                                   "(только этот компьютер: снаружи — через обратный прокси)"),
                                    QStringLiteral("АДРЕС:ПОРТ"), QStringLiteral("127.0.0.1:8080"));
    const QCommandLineOption trustProxy(QStringLiteral("trust-proxy"),
                                        QStringLiteral("за обратным прокси на этом компьютере: адрес посетителя брать "
                                                       "из X-Real-IP, схему ссылки отмены — из X-Forwarded-Proto"));
    const QCommandLineOption version = CliParser::versionOption();
    const QList<QCommandLineOption> options = {CliParser::dbOption(), listen, trustProxy, CliParser::helpOption(), version};
    parser.addOptions(options);
    CliParser::parse(parser, arguments);
    QTextStream out(stdout);
    if (parser.isSet(QStringLiteral("help"))) {
        out << CliParser::helpText(QStringLiteral("tavrenix-booking [--db FILE|postgres://…] [--listen 127.0.0.1:8080]"),
                                   QStringLiteral("Страница онлайн-записи салона и её JSON API на той же базе, что и программа. "
                                                  "Записи с сайта появляются в журнале записи как предварительные заказы."),
                                   options);
        return 0;
    }
    if (parser.isSet(version)) {
        out << "tavrenix-booking " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    // Only options are accepted; the first stray argument is named in the refusal.
    if (!parser.positionalArguments().isEmpty())
        throw DomainError(QStringLiteral("Лишний аргумент: %1").arg(parser.positionalArguments().first()));
    const Listen where = parseListen(parser.value(listen));

    // The schema must be this program's own: the desktop program upgrades
    // it, the page never does behind the salon's back.
    const std::unique_ptr<Database> db = CliArgs(parser, {}).openCurrent();
    // The page writes the bookings it takes, so a read-only database is refused before the server
    // starts.
    if (db->readOnly())
        throw DomainError(QStringLiteral("База данных %1 открыта только для чтения: записывать в неё нельзя").arg(db->filePath()));
    // Set before the server opens, so every change made while serving is logged under the
    // online-booking user.
    AuditLog::setUser(*db, AuditLog::onlineBookingUser());

    BookingServer server(*db);
    server.setTrustProxy(parser.isSet(trustProxy));
    QString error;
    // The server reports failure as port 0, with the reason in error.
    const quint16 port = server.open(where.address, where.port, &error);
    if (port == 0)
        throw DomainError(QStringLiteral("Не удалось занять %1: %2").arg(parser.value(listen), error));
    // An IPv6 host goes in brackets so the printed link's port stays separate.
    const QString host = where.address.protocol() == QAbstractSocket::IPv6Protocol
        ? '[' + where.address.toString() + ']'
        : where.address.toString();
    // The first line names the port actually taken (with port 0, a free one).
    out << "Онлайн-запись: http://" << host << ':' << port << "/\n";
    out.flush();
    // Blocks while requests are served; the loop's return value becomes the exit code.
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    Allocator::settle();
    DateTime::settleLocalZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrenix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRENIX_VERSION));
    try {
        return run(app.arguments());
    } catch (const std::exception &e) {
        // Newlines become spaces, so each error is one line on stderr; the exit code is 1.
        QTextStream(stderr) << QString::fromUtf8(e.what()).replace('\n', ' ') << "\n";
        return 1;
    }
}
