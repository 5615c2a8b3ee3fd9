/*
 * Serves the online booking page from the appointment book: offered services and masters, free
 * start times, booking and cancelling by a token. slots() and book() share one search. shiftsOf
 * clips each offered master's shift to the salon's hours, gridStarts lays the salon's slot grid
 * over it, and freeAt drops starts that overlap the master's busy spans. book() repeats that
 * search inside its transaction after locking every candidate master's day, then locks the phone
 * before looking up the client. Cancel tokens are random hex handed out once; only their SHA-256
 * hex is stored.
 */
#include "booking/online_booking.h"

#include "core/date_time.h"
#include "core/day_mark.h"
#include "core/db/audit_log.h"
#include "core/db/engine.h"
#include "core/db/engine_sql.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/percent.h"
#include "orders/order_book.h"
#include "orders/order_editor_data.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

namespace {

// The note the appointment book tells a booking of the page by.
const QString Note = QStringLiteral("Онлайн-запись");

// Measured on the simplified name, which is the form stored on the order.
constexpr int NameWidth = 150;     // SCLIENT.CLIENTFIO
// Checked on the phone as received, so spaces around it count toward the width.
constexpr int PhoneWidth = 30;     // a phone as typed, with its spaces and brackets
// A longer address is refused, not cut.
constexpr int AddressWidth = 64;   // ONLINEBOOKING.Address
// The phone key keeps at most this many trailing digits, and a phone with fewer is refused.
constexpr int PhoneDigits = 10;
// Sixteen bytes give 32 hex characters, the only token length storedHashOf accepts.
constexpr int TokenBytes = 16;     // 128 random bits

struct Service {
    qint64 kod = 0;
    QString name;
    // May be 0; lengthOf then books one slot instead.
    qint64 seconds = 0;
};

struct Hours {
    // These defaults stand when SPARAM has no row: 9:00 to 21:00 in 15-minute slots.
    qint64 opening = 9 * 3600;   // seconds since midnight
    qint64 closing = 21 * 3600;
    qint64 slot = 15 * 60;
};

// A master's working hours of a day: the shift within the salon's hours.
struct Shift {
    // SWORK.ID of the master. begin and end are seconds since midnight.
    qint64 master = 0;
    qint64 begin = 0;
    qint64 end = 0;
};

std::optional<Service> offeredService(const Database &db, qint64 kod)
{
    // The same filter services() lists by, so a service the page does not show can be neither
    // queried nor booked.
    SqlQuery q(db, "select KOD, SERVICENAME, SERVICETIME from SSERVICE"
                   " where KOD = :k and TTOP = 0 and ONLINE = 1 and SERVICEDELETE = 0");
    q.bind("k", kod).exec();
    if (!q.next())
        return std::nullopt;
    const Row<"SSERVICE"> row(q);
    return Service{row.integer("KOD"), row.text("SERVICENAME"), row.seconds("SERVICETIME").value};
}

// A master the page offers: ticked, at work, not deleted.
QString offeredMaster(const char *alias)
{
    // The alias is pasted into the SQL as text; every shown caller passes the literal "w".
    return QStringLiteral("%1.ONLINE = 1 and %1.WORKDELETE = 0 and %1.WRK = 1").arg(QLatin1String(alias));
}

Hours salonHours(const Database &db)
{
    SqlQuery q(db, "select TIMESTART, TIMEEND, TIMEIND from SPARAM limit 1");
    q.exec();
    Hours h;
    if (!q.next())
        return h;
    const Row<"SPARAM"> salon(q);
    h.opening = salon.seconds("TIMESTART").value;
    h.closing = salon.seconds("TIMEEND").value;
    // The grid lays its rows out in whole minutes, under one minute as 15.
    const qint64 minutes = salon.seconds("TIMEIND").value / 60;
    // A TIMEIND of 30 minutes gives 1800-second slots. One of 45 seconds is 0 whole minutes and
    // becomes 15 minutes.
    h.slot = (minutes >= 1 ? minutes : 15) * 60;
    return h;
}

// The offered masters (one, or all for 0) on a working shift that day, in
// the order the page lists them; the shift cut to the salon's hours.
QList<Shift> shiftsOf(const Database &db, qint64 master, const QDate &date, const Hours &hours)
{
    // Masters hired on or before the date and not gone before it. Ordering by name and then ID
    // keeps one master's rows together.
    SqlQuery q(db, QStringLiteral("select w.ID, s.smenabegin, s.smenaend from SWORK w"
                                  " inner join SSMENA s on s.kod_swork = w.ID and s.smenaday = :d and %1"
                                  " where %2 and w.DATAIN <= :d and (w.DATAOUT >= :d or w.DATAOUT is null)%3"
                                  " order by w.WORKNAME, w.ID")
                       .arg(isWorkShift("s"), offeredMaster("w"),
                            master != 0 ? QStringLiteral(" and w.ID = :w") : QString()));
    q.bind("d", DateTime::dateValue(date));
    if (master != 0)
        q.bind("w", master);
    q.exec();
    const Row<"SWORK"> worker(q);
    const Row<"SSMENA"> shift(q);
    QList<Shift> shifts;
    while (q.next()) {
        const qint64 kod = worker.integer("ID");
        // When a master has several shift rows that day, only the first returned is used.
        if (!shifts.isEmpty() && shifts.last().master == kod)
            continue;
        // A shift without hours of its own keeps the salon's.
        const qint64 begin = shift.seconds("smenabegin").value;
        const qint64 end = shift.seconds("smenaend").value;
        Shift s{kod, hours.opening, hours.closing};
        // Worked numbers with a salon open 9:00 to 21:00: a 10:00–18:00 shift stays as it is, and
        // an 8:00–22:00 shift becomes 9:00–21:00.
        if (end > begin) {
            s.begin = std::max(s.begin, begin);
            s.end = std::min(s.end, end);
        }
        shifts.append(s);
    }
    return shifts;
}

// The starts on the grid where the whole service fits the shift, no sooner
// than `earliest`; a master's orders are not looked at here.
QList<QTime> gridStarts(const QDate &date, const Shift &shift, const Hours &hours, qint64 length,
                        const QDateTime &earliest)
{
    QList<QTime> starts;
    // Rounds the shift's start up to the next slot counted from midnight. With 900-second slots,
    // 10:05 (36300) becomes 36900, which is 10:15.
    const qint64 first = (shift.begin + hours.slot - 1) / hours.slot * hours.slot;
    // The whole service must end by the shift's end. A 3600-second service on a shift ending at
    // 18:00 starts at 17:00 at the latest. The 24-hour bound keeps each start within the day.
    for (qint64 at = first; at + length <= shift.end && at < 24 * 3600; at += hours.slot) {
        const QTime time = QTime(0, 0).addSecs(at);
        // Compared as a full moment, so on today's date every start before the notice period has
        // passed is dropped.
        if (QDateTime(date, time) >= earliest)
            starts.append(time);
    }
    return starts;
}

bool freeAt(const QList<BusySpan> &busy, const QDate &date, const QTime &start, qint64 length)
{
    const QDateTime begin(date, start);
    // A zero length counts as one second, so the span tested is never empty.
    const QDateTime end = begin.addSecs(std::max<qint64>(length, 1));
    return std::none_of(busy.cbegin(), busy.cend(), [&](const BusySpan &b) { return b.overlaps(begin, end); });
}

// A service of no length still holds one row of the grid.
qint64 lengthOf(const Service &service, const Hours &hours)
{
    // With 15-minute slots, a service of 0 seconds holds 900 seconds.
    return service.seconds > 0 ? service.seconds : hours.slot;
}

// The first and last day the page books on, and the soonest moment.
struct Window {
    QDate first;
    QDate last;
    QDateTime earliest;
};

Window windowOf(const OnlineBookingSettings &settings, const QDateTime &now)
{
    // With now at 14:30 on the 1st, daysAhead 14 and noticeHours 2, the page books the 1st to the
    // 15th, and nothing before 16:30 on the 1st.
    return {now.date(), now.date().addDays(settings.daysAhead), now.addSecs(qint64(settings.noticeHours) * 3600)};
}

QString tokenHash(const QString &token)
{
    // The token's Latin-1 bytes are hashed, and the digest is stored as lowercase hex.
    return QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

// The hash a cancel link's token is kept under; empty for anything that
// cannot be a token the page gave out.
QString storedHashOf(const QString &token)
{
    const QString trimmed = token.trimmed();
    // Lowercased first, so a link typed in capitals still matches the lowercase hex newToken
    // gives. Any other length yields an empty hash, which callers treat as "not found" without
    // querying.
    return trimmed.size() == 2 * TokenBytes ? tokenHash(trimmed.toLower()) : QString();
}

QString newToken()
{
    // Four 32-bit words from the system generator, written out as their 16 bytes in hex.
    quint32 words[TokenBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), TokenBytes).toHex());
}

// The client of that phone: one not taken off before one that is, the
// oldest card first; 0 when none.
qint64 clientByPhone(const Database &db, const QString &key)
{
    // SQL narrows the rows by Engine::phoneDigits of either stored phone. Each row is then checked
    // again with phoneKey, and only a row that passes that check counts.
    SqlQuery q(db, QStringLiteral("select kod, CLIENTTEL, CLIENTTEL2, CLIENTDELETE from SCLIENT"
                                  " where %1 = :p or %2 = :p order by CLIENTDELETE, kod")
                       .arg(Engine::phoneDigits(db, "CLIENTTEL"), Engine::phoneDigits(db, "CLIENTTEL2")));
    q.bind("p", key).exec();
    const Row<"SCLIENT"> client(q);
    while (q.next())
        if (OnlineBooking::phoneKey(client.text("CLIENTTEL")) == key || OnlineBooking::phoneKey(client.text("CLIENTTEL2")) == key)
            return client.integer("kod");
    return 0;
}

// Every refusal here is a plain DomainError. SlotTaken and LimitReached are thrown directly where
// they apply.
void refuse(const char *message) { throw DomainError(QString::fromUtf8(message)); }

// Checks only the request itself, before any transaction or query; the first rule broken throws.
void checkRequest(const OnlineBooking::Request &r)
{
    if (r.service <= 0)
        refuse("Выберите услугу.");
    if (r.master < 0)
        refuse("Выберите мастера.");
    if (!r.date.isValid())
        refuse("Укажите дату визита.");
    if (!r.time.isValid())
        refuse("Укажите время визита.");
    const QString name = r.name.simplified();
    if (name.isEmpty())
        refuse("Укажите ваше имя.");
    if (name.size() > NameWidth)
        refuse("Имя слишком длинное.");
    if (r.phone.trimmed().isEmpty())
        refuse("Укажите телефон.");
    if (r.phone.size() > PhoneWidth)
        refuse("Телефон слишком длинный.");
    static const QString allowed = QStringLiteral("0123456789+-() .");
    if (std::any_of(r.phone.cbegin(), r.phone.cend(), [](QChar c) { return !allowed.contains(c); }))
        refuse("Телефон может содержать только цифры, пробелы, скобки, «+» и «-».");
    // "+7 (912) 345-67-89" keeps the key 9123456789 and passes; "345-67-89" has seven digits and
    // is refused.
    if (OnlineBooking::phoneKey(r.phone).size() < PhoneDigits)
        refuse("Укажите телефон полностью: не меньше десяти цифр.");
    if (r.address.size() > AddressWidth)
        refuse("Адрес посетителя слишком длинный.");
}

// Counts today's ONLINEBOOKING rows, by the calendar day of now, for the address and for the phone
// key. Rows already cancelled are counted too, since CancelledAt is not filtered.
void checkLimits(const Database &db, const OnlineBooking::Request &r, const OnlineBookingSettings &settings,
                 const QDateTime &now)
{
    const QDateTime dayStart(now.date(), QTime(0, 0));
    const QDateTime dayEnd(now.date().addDays(1), QTime(0, 0));
    auto countOf = [&](const char *column, const QString &value) {
        return SqlQuery::scalar(db, QStringLiteral("select count(*) from ONLINEBOOKING where BookedAt >= :a and BookedAt < :b"
                                                   " and %1 = :v")
                                        .arg(QLatin1String(column)),
                                {{"a", DateTime::momentValue(dayStart)}, {"b", DateTime::momentValue(dayEnd)}, {"v", value}})
            .toLongLong();
    };
    // An empty address skips this limit. A count equal to the limit already refuses, so with a
    // limit of 3 the fourth booking is turned away.
    if (!r.address.isEmpty() && countOf("Address", r.address) >= settings.bookingsPerAddress)
        throw OnlineBooking::LimitReached(QStringLiteral("С этого адреса сегодня больше записаться нельзя (не больше %1 в день). Позвоните в салон, пожалуйста.")
                                              .arg(settings.bookingsPerAddress));
    // Counted by the phone key, the same value book() stores in Phone.
    if (countOf("Phone", OnlineBooking::phoneKey(r.phone)) >= settings.bookingsPerPhone)
        throw OnlineBooking::LimitReached(QStringLiteral("На этот телефон сегодня больше записаться нельзя (не больше %1 в день). Позвоните в салон, пожалуйста.")
                                              .arg(settings.bookingsPerPhone));
}

} // namespace

namespace OnlineBooking {

QString phoneKey(const QString &phone)
{
    QString digits;
    for (QChar c : phone)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    // Only ASCII digits are kept. "8 (912) 345-67-89" gives 89123456789, whose last ten digits are
    // 9123456789.
    return digits.right(PhoneDigits);
}

HeldBooking heldBy(const Database &db, const QString &token)
{
    // A token of the wrong shape returns the empty booking without a query.
    const QString hash = storedHashOf(token);
    if (hash.isEmpty())
        return {};
    // Only bookings not yet cancelled. The inner join drops a booking whose order is gone; the
    // left join keeps an order with no master, whose name is then empty.
    SqlQuery q(db, "select p.kod, p.zakaznomer, p.zakaztimebegin, w.WORKNAME from ONLINEBOOKING o"
                   " inner join ZPLAN p on p.kod = o.kod_zplan left join SWORK w on w.ID = p.kod_swork"
                   " where o.TokenHash = :h and o.CancelledAt is null");
    q.bind("h", hash).exec();
    if (!q.next())
        return {};
    const Row<"ZPLAN"> order(q);
    const Row<"SWORK"> master(q);
    // The order's first service line, by kod, names the booking.
    const QString service = SqlQuery::scalar(db, "select zakazname from ZSERVICE where kod_zplan = :p order by kod limit 1",
                                             {{"p", order.integer("kod")}})
                                .toString();
    return {order.integer("zakaznomer"), service, master.text("WORKNAME"), order.moment("zakaztimebegin")};
}

OnlineBookingSettings settings(const Database &db)
{
    return OnlineBookingSettingsStore::read(db);
}

QList<OfferedService> services(const Database &db, const QDateTime &now)
{
    SqlQuery q(db, "select KOD, SERVICENAME, SERVICETIME, SERVICEPRICE, SERVICECANDISCOUNT from SSERVICE"
                   " where TTOP = 0 and ONLINE = 1 and SERVICEDELETE = 0 order by SERVICENAME, KOD");
    q.exec();
    const Row<"SSERVICE"> row(q);
    QList<OfferedService> offered;
    while (q.next()) {
        const qint64 kod = row.integer("KOD");
        Money price = row.money("SERVICEPRICE");
        // A service that takes no discounts takes no promotion either.
        if (!row.yesNo("SERVICECANDISCOUNT"))
            price = price.lessPercent(OrderEditorData::promotionInForce(db, kod, now));
        // Minutes by whole division, so a service of 90 seconds shows as 1. The price goes out in
        // kopecks.
        offered.append({kod, row.text("SERVICENAME"), int(row.seconds("SERVICETIME").value / 60), price.toKopecks()});
    }
    return offered;
}

QList<OfferedMaster> masters(const Database &db, qint64 service)
{
    QList<OfferedMaster> offered;
    if (!offeredService(db, service))
        return offered;
    // Keeps masters who have not left as of today; shifts on a given date are checked only by
    // slots() and book().
    SqlQuery q(db, QStringLiteral("select w.ID, w.WORKNAME from SWORK w where %1"
                                  " and (w.DATAOUT is null or w.DATAOUT >= :today) order by w.WORKNAME, w.ID")
                       .arg(offeredMaster("w")));
    q.bind("today", DateTime::dateValue(QDate::currentDate())).exec();
    const Row<"SWORK"> row(q);
    while (q.next())
        offered.append({row.integer("ID"), row.text("WORKNAME")});
    return offered;
}

QList<QTime> slots(const Database &db, qint64 service, qint64 master, const QDate &date, const QDateTime &now)
{
    const std::optional<Service> s = offeredService(db, service);
    const Window window = windowOf(settings(db), now);
    // Settings are read first; a service not offered or a date outside the window then yields
    // nothing.
    if (!s || !date.isValid() || date < window.first || date > window.last)
        return {};
    const Hours hours = salonHours(db);
    const qint64 length = lengthOf(*s, hours);
    QList<QTime> free;
    for (const Shift &shift : shiftsOf(db, master, date, hours)) {
        // Busy spans are read once per master for the day, not once per start.
        const QList<BusySpan> busy = OrderBook::busySpans(db, shift.master, date);
        for (const QTime &start : gridStarts(date, shift, hours, length, window.earliest))
            if (freeAt(busy, date, start, length))
                free.append(start);
    }
    // With any master, a time free for several masters appears once, in time order.
    std::sort(free.begin(), free.end());
    free.erase(std::unique(free.begin(), free.end()), free.end());
    return free;
}

Booked book(Database &db, const Request &request, const QDateTime &now)
{
    checkRequest(request);
    // Everything after the input check runs inside this transaction.
    Transaction transaction(db);
    AuditLog::setUser(db, AuditLog::onlineBookingUser());
    const OnlineBookingSettings limits = settings(db);
    const std::optional<Service> service = offeredService(db, request.service);
    if (!service)
        refuse("Эта услуга не предлагается для онлайн-записи.");
    if (request.master != 0
        && SqlQuery::scalar(db, QStringLiteral("select 1 from SWORK w where w.ID = :w and %1").arg(offeredMaster("w")),
                            {{"w", request.master}})
               .isNull())
        refuse("Этот мастер не принимает онлайн-запись.");
    const Window window = windowOf(limits, now);
    const QDateTime visit(request.date, request.time);
    // A past time is refused with this message before the notice rule gets a say.
    if (visit < now)
        refuse("Это время уже прошло.");
    if (request.date > window.last)
        throw DomainError(QStringLiteral("Записаться можно не больше чем на %1 дн. вперёд.").arg(limits.daysAhead));
    if (visit < window.earliest)
        throw DomainError(QStringLiteral("Записаться можно не позже чем за %1 ч. до визита.").arg(limits.noticeHours));
    checkLimits(db, request, limits, now);

    // The masters' days are locked in one order, so two bookings never wait
    // on each other; the desktop's busy check takes the same lock.
    const Hours hours = salonHours(db);
    const qint64 length = lengthOf(*service, hours);
    // With master 0 this is every offered master on shift that day, in page order.
    QList<Shift> shifts = shiftsOf(db, request.master, request.date, hours);
    QList<qint64> keys;
    for (const Shift &shift : shifts)
        keys.append(shift.master);
    // Ascending order, so concurrent bookings take the day locks in the same sequence.
    std::sort(keys.begin(), keys.end());
    for (qint64 key : keys)
        Engine::lockUntilCommit(db, key, request.date.toJulianDay());
    bool onGrid = false;
    qint64 master = 0;
    // The first master in page order whose grid holds the time and who is free takes the visit.
    for (const Shift &shift : shifts) {
        if (!gridStarts(request.date, shift, hours, length, window.earliest).contains(request.time))
            continue;
        onGrid = true;
        if (freeAt(OrderBook::busySpans(db, shift.master, request.date), request.date, request.time, length)) {
            master = shift.master;
            break;
        }
    }
    // A time on no master's grid is a plain refusal. One on a grid where every such master is busy
    // is SlotTaken.
    if (!onGrid)
        refuse("На это время записаться нельзя: выберите одно из свободных времён.");
    if (master == 0)
        throw SlotTaken(QStringLiteral("Это время только что заняли. Выберите другое, пожалуйста."));

    OrderDraft draft;
    const QString key = phoneKey(request.phone);
    // One phone booking two masters at once must not make its client twice:
    // the phone's lock is taken last, after the masters' (no master's key
    // is negative).
    Engine::lockUntilCommit(db, -1, key.right(9).toLongLong());
    draft.kod_sclient = clientByPhone(db, key);
    draft.clientName = request.name.simplified();
    draft.clientTel = request.phone.trimmed();
    draft.kod_swork = master;
    draft.date = request.date;
    draft.start = request.time;
    // Ends one service length after the start, so a service of 0 seconds holds one slot.
    draft.end = request.time.addSecs(length);
    draft.zakaztype = OrderState::Booked;
    draft.dtadd = now;
    draft.prim = Note;
    // Priced for the moment of the visit.
    draft.services = {OrderEditorData::serviceLine(db, service->kod, visit)};
    const BookedOrder order = OrderBook::book(db, draft);

    const QString token = newToken();
    // Ties the order to the page. The phone key feeds the daily limit and the hash answers cancel
    // links; the token itself is not kept.
    Record<"ONLINEBOOKING">()
        .set("kod_zplan", order.kod)
        .set("BookedAt", now)
        .set("Address", request.address)
        .set("Phone", key)
        .set("TokenHash", tokenHash(token))
        .insert(db);
    // Read inside the same transaction, before commit.
    const QString masterName = SqlQuery::scalar(db, "select WORKNAME from SWORK where ID = :w", {{"w", master}}).toString();
    transaction.commit();
    // The plain token leaves only in this return value.
    return {order.zakaznomer, token, masterName};
}

void cancel(Database &db, const QString &token, const QDateTime &now)
{
    static const QString unknown = QStringLiteral("Запись не найдена или уже отменена.");
    const QString hash = storedHashOf(token);
    // A token of the wrong shape is refused before any transaction opens.
    if (hash.isEmpty())
        throw DomainError(unknown);
    Transaction transaction(db);
    AuditLog::setUser(db, AuditLog::onlineBookingUser());
    // The left join keeps a booking whose order is gone; zakaztype is then null, and that booking
    // is answered as not found.
    SqlQuery q(db, "select o.kod, o.kod_zplan, p.zakaztype, p.zakaztimebegin from ONLINEBOOKING o"
                   " left join ZPLAN p on p.kod = o.kod_zplan where o.TokenHash = :h and o.CancelledAt is null");
    q.bind("h", hash).exec();
    if (!q.next())
        throw DomainError(unknown);
    const Row<"ONLINEBOOKING"> booking(q);
    const Row<"ZPLAN"> order(q);
    const qint64 kod = booking.integer("kod");
    const qint64 plan = booking.integer("kod_zplan");
    if (q.value("zakaztype").isNull())
        throw DomainError(unknown);
    // Only an order still Booked whose start lies after now may be cancelled.
    if (order.as<OrderState>("zakaztype") != OrderState::Booked || order.moment("zakaztimebegin") <= now)
        refuse("Эту запись уже нельзя отменить через сайт: позвоните в салон, пожалуйста.");
    OrderBook::remove(db, plan);
    // Marking CancelledAt after removing the order means heldBy and cancel no longer find this
    // token.
    Record<"ONLINEBOOKING">().set("CancelledAt", now).update(db, kod);
    transaction.commit();
}

} // namespace OnlineBooking
