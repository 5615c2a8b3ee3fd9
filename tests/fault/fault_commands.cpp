/*
 * Lists the commands a fault test can run against a salon database. Each command is a name and a
 * function. The function picks random rows and values, uses expect to announce what the command
 * should leave behind, and then calls the program's own operation. expect evaluates each probe
 * query before the operation and sends the query, its current value and the expected value to the
 * sink set by setFaultProbeSink. With no sink set, expect does nothing. The commands that write
 * files beside the salon end with wroteBeside instead. Names get a random unique suffix so that a
 * probe finds only the rows its command wrote. Most commands that need an existing row skip the
 * write when anyKey finds none.
 */
#include "fault/fault_commands.h"

#include "booking/online_booking.h"
#include "cash/cash_day.h"
#include "cash/cash_orders.h"
#include "catalogues/cash_articles.h"
#include "catalogues/discount_cards.h"
#include "catalogues/goods_catalogue.h"
#include "catalogues/production_calendar.h"
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/subscription_types.h"
#include "cash/cash_operations.h"
#include "clients/client_account.h"
#include "clients/client_directory.h"
#include "clients/client_subscriptions.h"
#include "core/data_module.h"
#include "core/backup.h"
#include "core/counters.h"
#include "core/database_setup.h"
#include "core/db/client_ledger.h"
#include "core/db/database.h"
#include "core/db/database_copy.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "core/directories/online_booking_settings.h"
#include "core/directories/organisation_details.h"
#include "core/directories/program_params.h"
#include "core/directories/user_directory.h"
#include "core/rights.h"
#include "goods/goods_movement.h"
#include "orders/masters_on_shift.h"
#include "orders/order_book.h"
#include "orders/order_editor_data.h"
#include "orders/order_payment.h"
#include "orders/order_series.h"
#include "orders/planner_day.h"
#include "orders/reminders.h"
#include "orders/work_marks.h"
#include "staff/employee_directory.h"
#include "staff/payroll_journal.h"
#include "staff/work_bonus.h"
#include "staff/work_schedule.h"
#include "support/schema_rollback.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A key of a random row the query lists, 0 when it lists none.
qint64 anyKey(const Database &db, QRandomGenerator &random, const char *sql)
{
    SqlQuery query(db, QString::fromLatin1(sql));
    query.exec();
    QList<qint64> keys;
    while (query.next())
        keys << query.value(0).toLongLong();
    // Draws uniformly over the listed keys. A listed key of 0 would look the same as an empty list
    // to callers.
    return keys.isEmpty() ? 0 : keys[random.bounded(int(keys.size()))];
}

QString word(QRandomGenerator &random)
{
    static const char *const words[] = {"Иванова", "Стрижка", "Шампунь", "Маникюр", "Окрашивание", "O'Brien",
                                        "Петров", "Укладка", "Лак", "Золотая"};
    // Gives a word plus a number below 1000. One word carries an apostrophe, which lit doubles
    // when the word lands in a probe's SQL.
    return QString::fromUtf8(words[random.bounded(int(std::size(words)))]) + QString::number(random.bounded(1000));
}

// A name no other row carries, so a probe finds exactly the rows the
// command wrote with it.
QString unique(QRandomGenerator &random)
{
    // The suffix is the low 48 bits of a random 64-bit number in base 36, giving up to ten
    // characters after the #, as in "Лак12 #3f9k2a1".
    return word(random) + QStringLiteral(" #") + QString::number(random.generate64() & 0xffffffffffffULL, 36);
}

QString lit(const QString &text)
{
    // Makes an SQL literal, doubling every single quote: O'Brien5 becomes 'O''Brien5'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString number(qint64 n)
{
    return QString::number(n);
}

// The probe's own value plus `more`: for rows a command adds beside any
// that happen to match already.
qint64 plus(const Database &db, const QString &sql, qint64 more)
{
    // Used by probes that may already match rows before the command. A count of 3 now with more =
    // 1 expects 4, and more = 0 expects no change.
    return SqlQuery::scalar(db, sql).toLongLong() + more;
}

ClientData client(const Database &db, QRandomGenerator &random)
{
    ClientData c;
    // Both the number and proposed take the counter's next value, so the directory receives
    // exactly the number it offered.
    c.CLIENTKOD = c.proposed = Counters::propose(db, Counter::Client);
    c.CLIENTFIO = word(random);
    // A seven-digit phone number from 1000000 to 9999998, since the upper bound is excluded.
    c.CLIENTTEL = QString::number(random.bounded(1000000, 9999999));
    // Birthdays fall within 9000 days of 1 January 1990, which reaches into 2014.
    c.CLIENTDAY = QDate(1990, 1, 1).addDays(random.bounded(9000));
    return c;
}

EmployeeData employee(const Database &db, QRandomGenerator &random)
{
    EmployeeData e;
    e.tabnomerint = e.proposed = Counters::propose(db, Counter::Employee);
    e.WORKNAME = word(random);
    e.DATAIN = QDate(2020, 1, 1).addDays(random.bounded(1000));
    e.CANPR = true;
    // PR is drawn from 10 to 49.
    e.PR = random.bounded(10, 50);
    return e;
}

ServiceData service(QRandomGenerator &random, qint64 group)
{
    ServiceData s;
    // A service with no group is placed at the top level, which KOD_TOP marks as -1.
    s.KOD_TOP = group ? group : -1;
    s.SERVICENAME = word(random);
    // Duration in seconds: 900 times 1 to 7, that is 15 minutes to 1 hour 45 minutes.
    s.SERVICETIME = 900 * random.bounded(1, 8);
    // The price is a multiple of 10000 Money units, from 100 to 4999 such steps.
    s.SERVICEPRICE = Money::fromUnits(random.bounded(100, 5000) * 10000LL);
    return s;
}

UserData user(QRandomGenerator &random, bool manager)
{
    QString prava(RightsString::length, QLatin1Char('0'));
    // A manager gets every right. Anyone else gets each right with even odds.
    for (qsizetype i = 0; i < prava.size(); ++i)
        if (manager || random.bounded(2))
            prava[i] = QLatin1Char('1');
    // The second field is left empty, and the password has up to four digits.
    return {word(random), {}, QString::number(random.bounded(10000)), prava};
}

// The order-mark dialog's write: the order's own day and master, each line
// ticked or not at random, as the user would tick them.
void markWork(Database &db, QRandomGenerator &random, WorkMarks::Mode mode, const char *orders)
{
    const qint64 kod = anyKey(db, random, orders);
    if (kod == 0)
        return;
    const WorkMarks::Order order = WorkMarks::order(db, kod);
    // The order is marked on its own date, at a quarter hour between 9:00 and 20:45.
    WorkMarks::Mark mark{order.dt, QTime(random.bounded(9, 21), 15 * random.bounded(4)), order.kod_swork, {}, {}};
    for (const OrderServiceLine &line : OrderBook::serviceLines(db, kod))
        if (random.bounded(4) != 0)
            mark.performedServices << line.kod;
    for (const OrderGoodsLine &line : OrderBook::goodsLines(db, kod))
        if (random.bounded(4) != 0)
            mark.usedGoods << line.kod;
    // After Start the order's zakaztype is 1, and after Completion it is 2. The lines left with a
    // non-zero ch are exactly those ticked.
    expect(db, "select zakaztype from ZPLAN where kod = " + number(kod), mode == WorkMarks::Mode::Start ? 1 : 2);
    expect(db, "select count(*) from ZSERVICE where ch <> 0 and kod_zplan = " + number(kod), mark.performedServices.size());
    expect(db, "select count(*) from ZMATERIAL where ch <> 0 and kod_zplan = " + number(kod), mark.usedGoods.size());
    WorkMarks::mark(db, kod, mode, mark);
}

// The months the harness's orders and shifts fall in.
PayrollMonth payrollMonth(QRandomGenerator &random)
{
    // Gives a month from January to March 2026, since the upper bound is excluded.
    return {2026, random.bounded(1, 4)};
}

PromotionData promotion(const Database &db, QRandomGenerator &random)
{
    PromotionData p;
    p.ActionName = unique(random);
    // Starts within the first 60 days of 2026 and lasts up to 29 more days. The hours are seconds
    // from midnight: the start falls from 8 to 11 o'clock and the end from 13 to 21.
    p.ActionDataBegin = QDate(2026, 1, 1).addDays(random.bounded(60));
    p.ActionDataEnd = p.ActionDataBegin.addDays(random.bounded(30));
    p.ActionTimeBegin = 3600 * random.bounded(8, 12);
    p.ActionTimeEnd = 3600 * random.bounded(13, 22);
    p.ActionPr = random.bounded(1, 50);
    // Picks one to three live services in random order. A smaller catalogue gives fewer, and with
    // none the promotion carries no service.
    SqlQuery services(db, "select kod from SSERVICE where servicedelete = 0 and ttop = 0 order by random() limit :n");
    services.bind("n", random.bounded(1, 4)).exec();
    while (services.next())
        p.services << services.value(0).toLongLong();
    return p;
}

// A cash order of the journal, under the number the window offers.
CashOrder cashOrder(const Database &db, QRandomGenerator &random)
{
    CashOrder o;
    // Incoming and outgoing have even odds.
    o.kotype = random.bounded(2) ? CashOrderKind::Incoming : CashOrderKind::Outgoing;
    o.kodata = QDate(2026, 1, 1).addDays(random.bounded(60));
    // Takes the number the journal proposes for this kind and date, and keeps it unchanged.
    o.konomer = o.proposed = CashOrders::proposeNumber(db, o.kotype, o.kodata);
    // The amount is a multiple of 100 units, below 5,000,000 units.
    o.kosumma = Money::fromUnits(random.bounded(1, 50000) * 100LL);
    o.kofio = word(random);
    o.koosn = unique(random);
    return o;
}

ClientPayment clientPayment(const Database &, QRandomGenerator &random)
{
    ClientPayment p;
    p.KassaData = QDateTime(QDate(2026, 1, 1).addDays(random.bounded(60)), QTime(random.bounded(9, 21), 0));
    // Ranges from -20000 to 49999 steps of 100 units, so some payments are negative and one draw
    // in 70000 is zero.
    p.KassaSumma = Money::fromUnits(random.bounded(-20000, 50000) * 100LL);
    // Cash or not, with even odds.
    p.KassaMoney = random.bounded(2);
    p.KassaPrim = unique(random);
    return p;
}

// A few days of one employee's month, as the schedule grid selects them.
QList<WorkSchedule::Cell> scheduleCells(qint64 employee, QRandomGenerator &random)
{
    QList<WorkSchedule::Cell> cells;
    const QDate first = QDate(2026, 1, 1).addDays(random.bounded(90));
    // One to five consecutive days, starting within the first 90 days of 2026.
    for (int n = random.bounded(1, 6), day = 0; day < n; ++day)
        cells.append({employee, first.addDays(day)});
    return cells;
}

QString cellsWhere(qint64 employee, const QList<WorkSchedule::Cell> &cells)
{
    QStringList days;
    for (const WorkSchedule::Cell &cell : cells)
        days << QLatin1Char('\'') + cell.day.toString(Qt::ISODate) + QLatin1Char('\'');
    // Builds the WHERE text for the cells: the employee, plus the ISO days listed in an IN clause.
    return "kod_swork = " + number(employee) + " and smenaday in (" + days.join(QLatin1Char(',')) + ')';
}

// The cells' days within the employee's employment: the schedule writes no others.
qint64 employedDays(const Database &db, qint64 employee, const QList<WorkSchedule::Cell> &cells)
{
    SqlQuery query(db, "select DATAIN, DATAOUT from SWORK where ID = :k");
    query.bind("k", employee).exec();
    // An unknown employee gets no days.
    if (!query.next())
        return 0;
    const QDate in = QDate::fromString(query.value(QStringLiteral("DATAIN")).toString(), Qt::ISODate);
    const QDate out = QDate::fromString(query.value(QStringLiteral("DATAOUT")).toString(), Qt::ISODate);
    return std::count_if(cells.begin(), cells.end(), [&](const WorkSchedule::Cell &cell) {
        // A day counts when the employee started on or before it and had not left by it. With no
        // valid start date no day counts, and with no end date the employee is still employed.
        // DATAIN 2026-01-05 with cells from 3 to 7 January counts 3.
        return in.isValid() && in <= cell.day && (!out.isValid() || cell.day <= out);
    });
}

QString besideSalon(const Database &db, const char *name)
{
    // Gives a path in the folder of the salon file.
    return QFileInfo(db.filePath()).dir().filePath(QString::fromLatin1(name));
}

// The restore command on a second salon beside this one, from a copy of
// this one: after any kill that salon is the one it was or the copy, whole.
void restoreBeside(Database &db, QRandomGenerator &)
{
    const QString copy = besideSalon(db, "restore-source.db");
    Backup::write(db, copy, true);
    // Any non-empty path that restore returns is removed after the restore.
    const QString aside = Backup::restore(copy, besideSalon(db, FaultSideFiles::Restored));
    if (!aside.isEmpty())
        QFile::remove(aside);
    wroteBeside();
}

// A copy of the salon taken back one schema version and opened again, as
// the program opens a file an older version wrote: the upgrade lands whole
// or leaves the older file as it was.
void upgradeBeside(Database &db, QRandomGenerator &)
{
    const QString file = besideSalon(db, FaultSideFiles::Upgraded);
    Backup::write(db, file, true);
    {
        // The older copy closes at the end of this block, before the same file is opened again to
        // migrate.
        Database older(file);
        Transaction transaction(older);
        // The step back runs inside a transaction, so the copy is left either fully at the older
        // version or unchanged.
        takeSchemaBackTo(older, Schema::currentVersion() - 1);
        transaction.commit();
    }
    Database opened(file);
    // Migrating the reopened file brings it back to the current version.
    Schema::migrate(opened);
    wroteBeside();
}

// The salon moved into another salon's file, as the command line moves a
// salon between a file and a server: every row in one transaction, so after
// any kill that file is the salon it was or the copy, whole.
void copyBeside(Database &db, QRandomGenerator &)
{
    const QString file = besideSalon(db, FaultSideFiles::Copied);
    // The target salon is created only on first use. Later runs copy into the existing file.
    if (!QFileInfo::exists(file))
        DatabaseSetup::create(file, QStringLiteral("Администратор"), QStringLiteral("1"));
    Database target(file);
    DatabaseCopy::copy(db, target);
    wroteBeside();
}

// The automatic copies of a day, at the start or at the end of work, into
// a folder beside the salon: after any kill each copy under its own name is
// a whole salon.
void automaticCopies(Database &db, QRandomGenerator &random)
{
    // The day is drawn from the first 40 days of 2026.
    Backup::rotate(db, besideSalon(db, FaultSideFiles::CopiesFolder), QDate(2026, 1, 1).addDays(random.bounded(40)), random.bounded(2));
    wroteBeside();
}

// SACTION holds one row per promotion and service, so selecting distinct kod_action lists each
// promotion once.
const char *const PromotionRows = "select distinct kod_action from SACTION";
// The client card's account rows; the card edits only those without a cash order.
const char *const AccountRows = "select Kod from SKASSA where kod_sclient > 0 and kod_ko = 0";
const char *const Clients = "select kod from SCLIENT where clientdelete=0";
const char *const Employees = "select id from SWORK where workdelete=0";
const char *const Users = "select kod from SUSER where userdelete=0";
const char *const ServiceGroups = "select kod from SSERVICE where servicedelete=0 and ttop=1";
const char *const Services = "select kod from SSERVICE where servicedelete=0 and ttop=0";
const char *const GoodsRows = "select kod from SMATERIAL where materialdelete=0";
const char *const GoodsGroups = "select kod from SMATERIAL where materialdelete=0 and ttop=1";
const char *const Cards = "select kod from SKARTA";
// Article 27 is excluded. The subscription commands' payment probes look for rows under that
// article.
const char *const Articles = "select kod from SARTICLE where articledelete=0 and kod <> 27";
const char *const CalendarRows = "select kod from SCALENDAR";
const char *const Goods = "select kod from SMATERIAL where materialdelete=0 and ttop=0";
const char *const Orders = "select kod from ZPLAN";
// Pre-booked orders have zakaztype 0. Started takes every other value, which includes those marked
// complete.
const char *const PreBooked = "select kod from ZPLAN where zakaztype = 0";
const char *const Started = "select kod from ZPLAN where zakaztype <> 0";
const char *const ClientOrders = "select kod from ZPLAN where kod_sclient <> 0";
const char *const SubscriptionTypeRows = "select kod from SABONEMENT where abonementdelete = 0";
const char *const Subscriptions = "select kod from ABONEMENTCLIENT";
const char *const Sheets = "select kod from SALARY";
// Sheets that no SKASSA row points to, that is, sheets not yet paid.
const char *const UnpaidSheets = "select s.kod from SALARY s where not exists (select 1 from SKASSA k where k.kod_salary = s.kod)";
const char *const Bonuses = "select kod from BONUSWORK";
// Cash rows the cash journal edits: not a salary payment's, nor a new card's.
const char *const CashRows = "select Kod from SKASSA where kod_salary = 0 and kod_sclient >= 0";
// Deliveries that still hold a piece.
const char *const Batches = "select u.kod from UMATERIAL u where u.spisanie = 0 and u.materialcount >"
                            " (select coalesce(sum(w.materialcount), 0) from UMATERIAL w where w.kod_umaterial = u.kod and w.spisanie = 1)";

// A function-local static, created on first use and shared by every expect and wroteBeside call.
FaultProbeSink &probeSink()
{
    static FaultProbeSink sink;
    return sink;
}

} // namespace

void setFaultProbeSink(FaultProbeSink sink)
{
    // Replacing the sink affects every later expect. An empty function turns probing off.
    probeSink() = std::move(sink);
}

QString faultProbeValue(const Database &db, const QString &sql)
{
    const QVariant value = SqlQuery::scalar(db, sql);
    // A NULL result reads as "<null>", the same text the audit replay uses for null.
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

void expect(const Database &db, const QString &sql, const QString &expected)
{
    // The sink receives the query, the value it gives now (before the command runs), and the value
    // expected afterwards. Without a sink the query is never run.
    if (probeSink())
        probeSink()({sql, faultProbeValue(db, sql), expected});
}

void expect(const Database &db, const QString &sql, qint64 expected)
{
    // Numbers are compared as decimal text. A group_concat over a single row, such as "12",
    // therefore matches an expected 12, while a second row adds a comma and fails.
    expect(db, sql, QString::number(expected));
}

namespace {

// The cancel links the page's bookings gave out, kept beside the salon (a
// token is given once): the cancelling command takes one from there. A kill
// between a booking and its line only leaves that booking uncancellable.
QString onlineTokensFile(const Database &db)
{
    // The file sits in the salon file's folder, so each salon keeps its own tokens.
    return QFileInfo(db.filePath()).dir().filePath(QStringLiteral("online-tokens.txt"));
}

// A visitor of the booking page: a day a master is on shift, a service
// and a time the page offers then, asked the day before. Services and
// masters are ticked for the page as their directories would.
void bookOnline(Database &db, QRandomGenerator &random)
{
    // Picks a random working shift (smenatype 0) and a random live service. Without either,
    // nothing is booked.
    const qint64 shift = anyKey(db, random, "select Kod from SSMENA where smenatype = 0");
    const qint64 service = anyKey(db, random, "select kod from SSERVICE where servicedelete=0 and ttop=0");
    if (!shift || !service)
        return;
    SqlQuery row(db, "select kod_swork, smenaday from SSMENA where Kod = :k");
    row.bind("k", shift).exec();
    // The shift key came from this table, so the row exists.
    row.next();
    const qint64 master = row.value("kod_swork").toLongLong();
    // Reads only the first ten characters, the ISO date, whether or not smenaday also holds a
    // time.
    const QDate day = QDate::fromString(row.value("smenaday").toString().left(10), Qt::ISODate);
    {
        // The ticks commit in their own transaction before the booking. A kill after this point
        // leaves them set even if no booking follows.
        Transaction tick(db);
        SqlQuery::run(db, "update SSERVICE set ONLINE = 1 where KOD = :s", {{"s", service}});
        SqlQuery::run(db, "update SWORK set ONLINE = 1 where ID = :w", {{"w", master}});
        tick.commit();
    }
    // The page is asked at noon on the day before the shift day.
    const QDateTime now(day.addDays(-1), QTime(12, 0));
    // The free times are asked for this master or, at even odds, for any master. The request then
    // draws its own choice separately, so it may name the master after asking for any, or the
    // reverse.
    const QList<QTime> free = OnlineBooking::slots(db, service, random.bounded(2) ? master : 0, day, now);
    if (free.isEmpty())
        return;
    OnlineBooking::Request request;
    request.service = service;
    request.master = random.bounded(2) ? master : 0;
    request.date = day;
    request.time = free[random.bounded(int(free.size()))];
    request.name = unique(random);
    // Nine random digits after "+7 9".
    request.phone = QStringLiteral("+7 9%1").arg(random.bounded(100000000, 999999999));
    // An address of the form 10.x.y.z, each part below 256.
    request.address = QStringLiteral("10.%1.%2.%3").arg(random.bounded(256)).arg(random.bounded(256)).arg(random.bounded(256));
    // The probes use the phone as phoneKey normalises it, the form they look for in the Phone
    // column.
    const QString key = OnlineBooking::phoneKey(request.phone);
    // One more booking for this phone, and one more pre-booked 'Онлайн-запись' order on that day,
    // than there are now.
    expect(db, "select count(*) from ONLINEBOOKING where Phone = " + lit(key), plus(db, "select count(*) from ONLINEBOOKING where Phone = " + lit(key), 1));
    expect(db, "select count(*) from ZPLAN where prim = 'Онлайн-запись' and zakaztype = 0 and dt = '" + day.toString(Qt::ISODate) + "'",
           plus(db, "select count(*) from ZPLAN where prim = 'Онлайн-запись' and zakaztype = 0 and dt = '" + day.toString(Qt::ISODate) + "'", 1));
    const OnlineBooking::Booked booked = OnlineBooking::book(db, request, now);
    QFile tokens(onlineTokensFile(db));
    if (tokens.open(QIODevice::Append))
        tokens.write(booked.cancelToken.toLatin1() + '\n');
}

void cancelOnline(Database &db, QRandomGenerator &random)
{
    QFile file(onlineTokensFile(db));
    // No file means no booking has given out a token yet, so there is nothing to cancel.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> tokens = file.readAll().split('\n');
    // Drops the empty piece after the last newline, along with any blank lines.
    tokens.removeAll(QByteArray());
    if (tokens.isEmpty())
        return;
    const auto hashOf = [](const QString &token) {
        // The table keeps the SHA-256 hex of a token, not the token itself. The same hash is
        // computed here, both to find a wanted booking and for the probes.
        return QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
    };
    // Mostly a booking still pre-booked, now and then any link at all.
    QString token = QString::fromLatin1(tokens[random.bounded(int(tokens.size()))]).trimmed();
    // Three times in four, the code looks for a token whose booking is still open. If none on file
    // matches, the randomly drawn token stays.
    if (random.bounded(4) != 0) {
        const qint64 open = anyKey(db, random, "select o.kod from ONLINEBOOKING o inner join ZPLAN p on p.kod = o.kod_zplan"
                                               " where o.CancelledAt is null and p.zakaztype = 0");
        const QString wanted = SqlQuery::scalar(db, "select TokenHash from ONLINEBOOKING where kod = :k", {{"k", open}}).toString();
        for (const QByteArray &line : tokens)
            if (hashOf(QString::fromLatin1(line).trimmed()) == wanted)
                token = QString::fromLatin1(line).trimmed();
    }
    // The probes go by hash: afterwards no uncancelled booking has it, and no order of its
    // bookings remains.
    const QString hash = lit(hashOf(token));
    expect(db, "select count(*) from ONLINEBOOKING where CancelledAt is null and TokenHash = " + hash, 0);
    expect(db, "select count(*) from ZPLAN where kod in (select kod_zplan from ONLINEBOOKING where TokenHash = " + hash + ")", 0);
    // Asked before any of the harness's visits has begun.
    OnlineBooking::cancel(db, token, QDateTime(QDate(2025, 12, 31), QTime(12, 0)));
}

} // namespace

// The last step adds the reminders' table.
bool lastSchemaStepDone(const Database &db)
{
    // Exactly one sqlite_master entry named REMINDER. A count of 0 means the upgrade stopped
    // before that step.
    return SqlQuery::scalar(db, "select count(*) from sqlite_master where name = 'REMINDER'").toInt() == 1;
}

void wroteBeside()
{
    // An empty probe carries no query, only a mark that the command wrote files beside the salon.
    if (probeSink())
        probeSink()({});
}

const std::vector<FaultCommand> &faultCommands()
{
    using R = QRandomGenerator;
    // Built once, on the first call. Every caller sees the same list in this order.
    static const std::vector<FaultCommand> all = {
        {"client add", [](Database &db, R &r) {
             // The name is replaced by a unique one, so the probe's count of 1 finds just this
             // client.
             ClientData c = client(db, r);
             c.CLIENTFIO = unique(r);
             expect(db, "select count(*) from SCLIENT where CLIENTFIO = " + lit(c.CLIENTFIO), 1);
             ClientDirectory::add(db, c);
         }},
        {"client edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Clients)) {
                 ClientData c = client(db, r);
                 // The client keeps its stored CLIENTKOD; the other fields are new.
                 c.CLIENTKOD = SqlQuery::scalar(db, "select CLIENTKOD from SCLIENT where kod=:k", {{"k", k}}).toLongLong();
                 c.CLIENTFIO = unique(r);
                 expect(db, "select CLIENTFIO from SCLIENT where kod = " + number(k), c.CLIENTFIO);
                 ClientDirectory::edit(db, k, c);
             }
         }},
        {"client delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Clients)) {
                 // Deleting a client only marks it: the probe expects CLIENTDELETE to become 1.
                 expect(db, "select CLIENTDELETE from SCLIENT where kod = " + number(k), 1);
                 ClientDirectory::remove(db, k);
             }
         }},
        {"employee add", [](Database &db, R &r) {
             EmployeeData e = employee(db, r);
             e.WORKNAME = unique(r);
             expect(db, "select count(*) from SWORK where WORKNAME = " + lit(e.WORKNAME), 1);
             EmployeeDirectory::add(db, e);
         }},
        {"employee edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees)) {
                 EmployeeData e = employee(db, r);
                 e.tabnomerint = SqlQuery::scalar(db, "select tabnomerint from SWORK where id=:k", {{"k", k}}).toLongLong();
                 e.WORKNAME = unique(r);
                 expect(db, "select WORKNAME from SWORK where ID = " + number(k), e.WORKNAME);
                 EmployeeDirectory::edit(db, k, e);
             }
         }},
        {"employee delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees)) {
                 // For employees the probe expects no row left with that ID.
                 expect(db, "select count(*) from SWORK where ID = " + number(k), 0);
                 EmployeeDirectory::remove(db, k);
             }
         }},
        {"user add", [](Database &db, R &r) {
             // Manager or not, with even odds.
             UserData u = user(r, r.bounded(2));
             u.username = unique(r);
             expect(db, "select count(*) from SUSER where USERNAME = " + lit(u.username), 1);
             UserDirectory::add(db, u);
         }},
        {"user edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Users)) {
                 UserData u = user(r, r.bounded(2));
                 u.username = unique(r);
                 expect(db, "select USERNAME from SUSER where Kod = " + number(k), u.username);
                 UserDirectory::edit(db, k, u);
             }
         }},
        {"user delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Users)) {
                 expect(db, "select count(*) from SUSER where Kod = " + number(k), 0);
                 UserDirectory::remove(db, k, 0);
             }
         }},
        {"service group add", [](Database &db, R &r) {
             const QString name = unique(r);
             expect(db, "select count(*) from SSERVICE where TTOP = 1 and SERVICENAME = " + lit(name), 1);
             // -1 places the group at the top level.
             ServiceCatalogue::addGroup(db, -1, name);
         }},
        {"service add", [](Database &db, R &r) {
             ServiceData s = service(r, anyKey(db, r, ServiceGroups));
             s.SERVICENAME = unique(r);
             expect(db, "select count(*) from SSERVICE where TTOP = 0 and SERVICENAME = " + lit(s.SERVICENAME), 1);
             ServiceCatalogue::addService(db, s);
         }},
        {"service edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Services)) {
                 ServiceData s = service(r, anyKey(db, r, ServiceGroups));
                 s.SERVICENAME = unique(r);
                 // Name and price are checked together as "name/units", such as "Лак3
                 // #k2/1500000".
                 expect(db, "select SERVICENAME || '/' || SERVICEPRICE from SSERVICE where KOD = " + number(k),
                        s.SERVICENAME + '/' + number(s.SERVICEPRICE.units()));
                 ServiceCatalogue::editService(db, k, s);
             }
         }},
        {"service delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Services)) {
                 expect(db, "select SERVICEDELETE from SSERVICE where KOD = " + number(k), 1);
                 ServiceCatalogue::remove(db, k);
             }
         }},
        {"goods group add", [](Database &db, R &r) {
             const QString name = unique(r);
             expect(db, "select count(*) from SMATERIAL where TTOP = 1 and MATERIALNAME = " + lit(name), 1);
             GoodsCatalogue::addGroup(db, -1, name);
         }},
        {"good add", [](Database &db, R &r) {
             // A good with no group is placed at the top level (-1).
             const qint64 g = anyKey(db, r, GoodsGroups);
             const QString name = unique(r);
             expect(db, "select count(*) from SMATERIAL where TTOP = 0 and MATERIALNAME = " + lit(name), 1);
             GoodsCatalogue::addGood(db, g ? g : -1, name);
         }},
        {"good edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, GoodsRows)) {
                 const QString name = unique(r);
                 expect(db, "select MATERIALNAME from SMATERIAL where KOD = " + number(k), name);
                 // The good keeps its current group; only its name changes.
                 GoodsCatalogue::edit(db, k, SqlQuery::scalar(db, "select kod_top from SMATERIAL where kod=:k", {{"k", k}}).toLongLong(), name);
             }
         }},
        {"good delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, GoodsRows)) {
                 // The probe expects the good's row to be gone, whereas a deleted service is only
                 // marked.
                 expect(db, "select count(*) from SMATERIAL where KOD = " + number(k), 0);
                 GoodsCatalogue::remove(db, k);
             }
         }},
        {"discount card add", [](Database &db, R &r) {
             const QString name = unique(r);
             const int percent = r.bounded(1, 30);
             // The group_concat over one matching row is the percent alone. A second row with the
             // same name would add a comma and fail.
             expect(db, "select group_concat(KARTAPR) from SKARTA where KARTANAME = " + lit(name), percent);
             DiscountCards::add(db, name, percent);
         }},
        {"discount card edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Cards)) {
                 const QString name = unique(r);
                 const int percent = r.bounded(1, 30);
                 expect(db, "select KARTANAME || '/' || KARTAPR from SKARTA where KOD = " + number(k), name + '/' + number(percent));
                 DiscountCards::edit(db, k, name, percent);
             }
         }},
        {"discount card delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Cards)) {
                 expect(db, "select count(*) from SKARTA where KOD = " + number(k), 0);
                 DiscountCards::remove(db, k);
             }
         }},
        {"cash article add", [](Database &db, R &r) {
             const QString name = unique(r);
             expect(db, "select count(*) from SARTICLE where ArticleName = " + lit(name), 1);
             // Passes the kind at even odds, a code below 100, the name, and an empty third field.
             CashArticles::add(db, r.bounded(2), {QString::number(r.bounded(100)), name, {}});
         }},
        {"cash article edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Articles)) {
                 const QString name = unique(r);
                 expect(db, "select ArticleName from SARTICLE where Kod = " + number(k), name);
                 CashArticles::edit(db, k, {{}, name, word(r)});
             }
         }},
        {"cash article delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Articles)) {
                 // Deleting an article only marks it: ArticleDelete becomes 1.
                 expect(db, "select ArticleDelete from SARTICLE where Kod = " + number(k), 1);
                 CashArticles::remove(db, k);
             }
         }},
        {"calendar month", [](Database &db, R &r) {
             // Any month from 2020 to 2029, with 100 to 199 hours.
             const int year = r.bounded(2020, 2030), month = r.bounded(1, 13), hours = r.bounded(100, 200);
             // The group_concat must be the hours alone, so setMonth leaves exactly one row for
             // the year and month.
             expect(db, QStringLiteral("select group_concat(SDAY) from SCALENDAR where SYEAR = %1 and SMONTH = %2").arg(year).arg(month),
                    hours);
             ProductionCalendar::setMonth(db, year, month, hours);
         }},
        {"calendar delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, CalendarRows)) {
                 expect(db, "select count(*) from SCALENDAR where Kod = " + number(k), 0);
                 ProductionCalendar::remove(db, k);
             }
         }},
        {"settings", [](Database &db, R &r) {
             // Reads the parameters, changes one field and writes them back, so the others stay as
             // stored.
             ProgramParams p = ProgramParamsStore::read(db);
             p.HOUROFDAY = r.bounded(4, 12);
             expect(db, "select HOUROFDAY from SPARAM", p.HOUROFDAY);
             ProgramParamsStore::write(db, p);
         }},
        {"order book", [](Database &db, R &r) {
             OrderDraft d;
             // The client and the master are 0 when their tables are empty. Without a master, no
             // booking is attempted.
             d.kod_sclient = anyKey(db, r, Clients);
             d.clientName = word(r);
             d.kod_swork = anyKey(db, r, Employees);
             d.date = QDate(2026, 1, 1).addDays(r.bounded(60));
             // A one-hour order starting on the hour, from 9:00 to 18:00.
             d.start = QTime(r.bounded(9, 19), 0);
             d.end = d.start.addSecs(3600);
             // One of the states 0 to 2, drawn evenly.
             d.zakaztype = OrderState(r.bounded(3));
             d.prim = unique(r);
             if (const qint64 s = anyKey(db, r, Services))
                 d.services = {OrderEditorData::serviceLine(db, s, QDateTime(d.date, d.start))};
             if (const qint64 batch = anyKey(db, r, Batches))
                 d.goods = {OrderEditorData::goodsLine(db, batch)};
             // The probes find the new order and its lines by its unique note.
             if (d.kod_swork) {
                 const QString mine = "(select kod from ZPLAN where prim = " + lit(d.prim) + ")";
                 expect(db, "select count(*) from ZPLAN where prim = " + lit(d.prim), 1);
                 expect(db, "select count(*) from ZSERVICE where kod_zplan in " + mine, d.services.size());
                 expect(db, "select count(*) from ZMATERIAL where kod_zplan in " + mine, d.goods.size());
                 // The confirmation callback always agrees.
                 OrderBook::book(db, d, [] { return true; });
             }
         }},
        {"order delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Orders)) {
                 // Deleting an order removes its service lines, its goods lines, and the batch
                 // movements that point at it.
                 expect(db, "select count(*) from ZPLAN where kod = " + number(k), 0);
                 expect(db, "select count(*) from ZSERVICE where kod_zplan = " + number(k), 0);
                 expect(db, "select count(*) from ZMATERIAL where kod_zplan = " + number(k), 0);
                 expect(db, "select count(*) from UMATERIAL where kod_zplan = " + number(k), 0);
                 OrderBook::remove(db, k);
             }
         }},
        {"cash operation with its cash order", [](Database &db, R &r) {
             CashOperation op;
             op.KassaData = QDateTime(QDate(2026, 1, 1).addDays(r.bounded(60)), QTime(12, 0));
             // pr_rash is drawn at even odds. As the edit command's probe shows, it decides the
             // sign stored in KassaSumma.
             op.pr_rash = r.bounded(2);
             op.amount = Money::fromUnits(r.bounded(1, 50000) * 100LL);
             op.kod_sarticle = anyKey(db, r, Articles);
             op.kod_sclient = anyKey(db, r, Clients);
             op.KassaPrim = unique(r);
             const bool cashOrder = r.bounded(2);
             expect(db, "select count(*) from SKASSA where KassaPrim = " + lit(op.KassaPrim), 1);
             // The cash order's koosn takes the operation's note, which is how the probe finds it.
             expect(db, "select count(*) from KO where koosn = " + lit(op.KassaPrim), cashOrder ? 1 : 0);
             CashOperations::add(db, op, cashOrder);
         }},
        {"cash operation edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, CashRows)) {
                 CashOperation op = CashOperations::read(db, k);
                 // The direction flips one time in four.
                 op.pr_rash = r.bounded(4) != 0 ? op.pr_rash : !op.pr_rash;
                 op.KassaMoney = r.bounded(4) != 0;
                 op.amount = Money::fromUnits(r.bounded(1, 50000) * 100LL);
                 // The operation moves 0 to 2 days later.
                 op.KassaData = op.KassaData.addDays(r.bounded(3));
                 op.KassaPrim = unique(r);
                 // KassaSumma is stored signed: positive when pr_rash is set, negative otherwise.
                 // An outgoing 5000 units reads "-5000".
                 expect(db, "select KassaPrim || '/' || KassaSumma from SKASSA where Kod = " + number(k),
                        op.KassaPrim + '/' + number(op.pr_rash ? op.amount.units() : -op.amount.units()));
                 CashOperations::edit(db, k, op, r.bounded(2));
             }
         }},
        {"goods receipt", [](Database &db, R &r) {
             ReceiptData receipt;
             // The number comes from the counter and is offered unchanged, as for clients.
             receipt.num = receipt.proposed = Counters::propose(db, Counter::GoodsReceipt);
             receipt.dt = QDate(2026, 1, 1).addDays(r.bounded(60));
             receipt.kod_smaterial = anyKey(db, r, Goods);
             receipt.materialprice = Money::fromUnits(r.bounded(10, 500) * 10000LL);
             // The selling price is twice the purchase price.
             receipt.price = receipt.materialprice + receipt.materialprice;
             receipt.materialcount = r.bounded(1, 20);
             receipt.prim = unique(r);
             // With no goods in the catalogue, no receipt is written.
             if (receipt.kod_smaterial) {
                 // Exactly one incoming batch carries the note, with the drawn count as its only
                 // value.
                 expect(db, "select group_concat(materialcount) from UMATERIAL where spisanie = 0 and prim = " + lit(receipt.prim),
                        receipt.materialcount);
                 GoodsMovement::addReceipt(db, receipt);
             }
         }},
        {"goods write-off", [](Database &db, R &r) {
             // The write-off points back at its batch through kod_umaterial.
             if (const qint64 batch = anyKey(db, r, Batches)) {
                 const QString note = unique(r);
                 expect(db, "select count(*) from UMATERIAL where spisanie = 1 and kod_umaterial = " + number(batch)
                                + " and prim = " + lit(note), 1);
                 // Writes off one piece from the batch, dated 1 February 2026.
                 GoodsMovement::addWriteOff(db, {QDate(2026, 2, 1), batch, 1, word(r), note});
             }
         }},
        {"order edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Orders)) {
                 OrderDraft d = OrderBook::load(db, k);
                 // Half the time, one goods line is dropped if the order has any. Otherwise a line
                 // from a batch with stock is added, when such a batch exists.
                 if (!d.goods.isEmpty() && r.bounded(2))
                     d.goods.removeAt(r.bounded(int(d.goods.size())));
                 else if (const qint64 batch = anyKey(db, r, Batches))
                     d.goods.append(OrderEditorData::goodsLine(db, batch));
                 // One time in three, the last service line goes.
                 if (!d.services.isEmpty() && r.bounded(3) == 0)
                     d.services.removeLast();
                 d.prim = unique(r);
                 expect(db, "select prim from ZPLAN where kod = " + number(k), d.prim);
                 expect(db, "select count(*) from ZSERVICE where kod_zplan = " + number(k), d.services.size());
                 expect(db, "select count(*) from ZMATERIAL where kod_zplan = " + number(k), d.goods.size());
                 OrderBook::edit(db, k, d, [] { return true; });
             }
         }},
        {"work mark: start", [](Database &db, R &r) { markWork(db, r, WorkMarks::Mode::Start, PreBooked); }},
        {"work mark: completion", [](Database &db, R &r) { markWork(db, r, WorkMarks::Mode::Completion, Started); }},
        {"order payment with its cash order", [](Database &db, R &r) {
             // An order's payment, or now and then the client's own without an order.
             const qint64 order = r.bounded(4) != 0 ? anyKey(db, r, ClientOrders) : 0;
             // With an order, the payer is the order's client. Without one, any live client is
             // used.
             const qint64 client = order ? OrderPayment::orderToPay(db, order).kod_sclient : anyKey(db, r, Clients);
             if (client == 0)
                 return;
             const OrderPaymentFigures figures = OrderPayment::figures(db, client, order);
             CashOperation op;
             op.KassaData = QDateTime(QDate(2026, 1, 1).addDays(r.bounded(60)), QTime(13, 0));
             op.KassaMoney = r.bounded(4) != 0;
             // Takes the proposed figure unless it is zero, in which case a random amount is used.
             op.amount = figures.proposed.isZero() ? Money::fromUnits(r.bounded(1, 50000) * 100LL) : figures.proposed;
             op.kod_sarticle = anyKey(db, r, Articles);
             // The note begins with the order's own note, or a word when there is no order, and
             // ends with a unique suffix.
             op.KassaPrim = (order ? OrderPayment::orderToPay(db, order).note : word(r)) + ' ' + unique(r);
             const bool cashOrder = r.bounded(2);
             expect(db, "select count(*) from SKASSA where kod_zplan = " + number(order) + " and kod_sclient = " + number(client)
                            + " and KassaPrim = " + lit(op.KassaPrim), 1);
             // A cash order is expected only when one is asked for and the payment is in cash.
             expect(db, "select count(*) from KO where koosn = " + lit(op.KassaPrim), cashOrder && op.KassaMoney ? 1 : 0);
             OrderPayment::pay(db, client, order, op, cashOrder);
         }},
        {"subscription type add", [](Database &db, R &r) {
             const Money price = Money::fromUnits(r.bounded(100, 3000) * 10000LL);
             const QString name = unique(r);
             expect(db, "select count(*) from SASERVICE where kod_sabonement in (select kod from SABONEMENT where abonementname = "
                            + lit(name) + ")", 1);
             // The type has a single service line, so the probe expects one SASERVICE row under
             // the new name.
             SubscriptionTypes::add(db, {name, r.bounded(1, 10), {{word(r), 1800, price, price, 10}}});
         }},
        {"subscription sale", [](Database &db, R &r) {
             const qint64 client = anyKey(db, r, Clients);
             const qint64 type = anyKey(db, r, SubscriptionTypeRows);
             if (client == 0 || type == 0)
                 return;
             const QDate start = QDate(2026, 1, 1).addDays(r.bounded(60));
             // A discount card is used at even odds, and then only if any card exists.
             const qint64 card = r.bounded(2) ? anyKey(db, r, Cards) : 0;
             const qint64 count = ClientSubscriptions::typeCount(db, type);
             const SubscriptionQuote quote = ClientSubscriptions::quote(ClientSubscriptions::visitPrices(db, type), count,
                                                                        ClientSubscriptions::cardPercent(db, card), Money());
             const qint64 nomer = Counters::propose(db, Counter::Subscription);
             // Two times in three the quoted cash is taken. Otherwise nothing is paid and no
             // payment row is expected.
             const Money toCash = r.bounded(3) ? quote.toCash : Money();
             // The sale and the money taken for it land together: the
             // payment's row names the subscription's number and moment.
             const QDateTime soldAt(start, QTime(r.bounded(24), r.bounded(60), r.bounded(60)));
             const QString mine = "kod_sclient = " + number(client) + " and abonementnomer = " + number(nomer);
             const QString paid = "select count(*) from SKASSA where kod_sclient = " + number(client) + " and kod_sarticle = 27"
                                  " and KassaData = '" + soldAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + "'"
                                  " and KassaPrim = " + lit(QStringLiteral("Абонемент №:%1 от %2").arg(nomer).arg(start.toString("dd.MM.yyyy")));
             // Other subscriptions of this client may already carry the proposed number, so the
             // probe adds one to the count now.
             expect(db, "select count(*) from ABONEMENTCLIENT where " + mine, plus(db, "select count(*) from ABONEMENTCLIENT where " + mine, 1));
             expect(db, "select count(*) from ABONEMENTCLIENTSERVICE where kod_abonementclient in (select kod from ABONEMENTCLIENT where "
                            + mine + ")",
                    plus(db, "select count(*) from ABONEMENTCLIENTSERVICE where kod_abonementclient in (select kod from ABONEMENTCLIENT where "
                                 + mine + ")",
                         SqlQuery::scalar(db, "select count(*) from SASERVICE where kod_sabonement = :t", {{"t", type}}).toLongLong()));
             // A payment row under article 27 with the sale's moment and note, but only when cash
             // is taken.
             expect(db, paid, plus(db, paid, toCash.isZero() ? 0 : 1));
             // The subscription is valid for 90 days from its start.
             SubscriptionSale sale{nomer, type, start, start.addDays(90), count, card, toCash, soldAt};
             ClientSubscriptions::sell(db, client, sale);
         }},
        {"subscription delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Subscriptions)) {
                 // The subscription's service rows go with it.
                 expect(db, "select count(*) from ABONEMENTCLIENT where kod = " + number(k), 0);
                 expect(db, "select count(*) from ABONEMENTCLIENTSERVICE where kod_abonementclient = " + number(k), 0);
                 ClientSubscriptions::remove(db, k);
             }
         }},
        {"schedule shift", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees)) {
                 const QDate day = QDate(2026, 1, 1).addDays(r.bounded(90));
                 // Afterwards, the employee's marks for that day read "0" alone: a single working
                 // shift.
                 expect(db, "select group_concat(smenatype) from SSMENA where kod_swork = " + number(k) + " and smenaday = '"
                                + day.toString(Qt::ISODate) + "'",
                        0);
                 WorkSchedule::makeShift(db, {k, day});
             }
         }},
        {"work bonus or fine", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees)) {
                 const QString reason = unique(r);
                 expect(db, "select count(*) from BONUSWORK where BonusPrim = " + lit(reason), 1);
                 // The amount is 1 to 499 steps of 10000 units, and the last flag is drawn at even
                 // odds.
                 WorkBonus::add(db, {k, QDate(2026, 1, 1).addDays(r.bounded(90)), Money::fromUnits(r.bounded(1, 500) * 10000LL),
                                     reason, r.bounded(2) == 0});
             }
         }},
        {"work bonus delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Bonuses)) {
                 expect(db, "select count(*) from BONUSWORK where Kod = " + number(k), 0);
                 WorkBonus::remove(db, k);
             }
         }},
        {"payroll sheet", [](Database &db, R &r) {
             // A new sheet, or a stored one saved again; a month with a paid
             // sheet drops its payments when the user agrees.
             const qint64 changing = r.bounded(2) ? anyKey(db, r, Sheets) : 0;
             // A new sheet takes the next counter number, is dated 1 April 2026, and covers a
             // month from January to March.
             PayrollSheet sheet{QString::number(Counters::propose(db, Counter::PayrollSheet)), QDate(2026, 4, 1),
                                payrollMonth(r), {}};
             if (changing) {
                 SqlQuery stored(db, "select salarynomer, salarymonth, salaryyear from SALARY where kod=:k");
                 stored.bind("k", changing).exec();
                 // A stored sheet keeps its number and month and is re-dated 2 April.
                 if (stored.next())
                     sheet = {stored.value(0).toString(), QDate(2026, 4, 2), {stored.value(2).toInt(), stored.value(1).toInt()}, {}};
             }
             sheet.rows = PayrollCalculation::calculate(TDM(db), sheet.month);
             // Nothing is saved when the calculation gives no rows.
             if (sheet.rows.isEmpty())
                 return;
             // Payments are dropped only when the sheet to be saved has some and, at even odds,
             // the user agrees.
             const bool drop = PayrollJournal::hasPayments(db, PayrollJournal::sheetToSave(db, changing, sheet.month)) && r.bounded(2);
             PayrollJournal::save(db, changing, sheet, drop);
         }},
        {"salary payment", [](Database &db, R &r) {
             // Only sheets with no payment row are picked, and they are paid on 5 April at 18:00.
             if (const qint64 k = anyKey(db, r, UnpaidSheets))
                 PayrollJournal::pay(db, k, {QDate(2026, 4, 5), r.bounded(4) != 0, r.bounded(2) == 0, PayrollJournal::paymentNote(db, k)},
                                     QTime(18, 0));
         }},
        {"payroll sheet delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Sheets)) {
                 expect(db, "select count(*) from SALARY where kod = " + number(k), 0);
                 PayrollJournal::remove(db, k);
             }
         }},
        {"organisation details", [](Database &db, R &r) {
             OrganisationDetails::Values v;
             for (const QString &column : OrganisationDetails::columns())
                 v.insert(column, word(r).left(10));
             const QString first = OrganisationDetails::columns().constFirst();
             expect(db, "select " + first + " from SMAIN", v.value(first));
             OrganisationDetails::save(db, v);
         }},
        {"promotion add", [](Database &db, R &r) {
             PromotionData p = promotion(db, r);
             // There is one SACTION row per chosen service, so the count under the name equals the
             // number of services, possibly 0.
             expect(db, "select count(*) from SACTION where ActionName = " + lit(p.ActionName), p.services.size());
             Promotions::add(db, p);
         }},
        {"promotion edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, PromotionRows)) {
                 const PromotionData p = promotion(db, r);
                 // After the edit, the promotion's rows are exactly the new services, all under
                 // the new name.
                 expect(db, "select count(*) from SACTION where kod_action = " + number(k), p.services.size());
                 expect(db, "select count(*) from SACTION where ActionName = " + lit(p.ActionName), p.services.size());
                 Promotions::edit(db, k, p);
             }
         }},
        {"promotion delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, PromotionRows)) {
                 expect(db, "select count(*) from SACTION where kod_action = " + number(k), 0);
                 Promotions::remove(db, k);
             }
         }},
        {"promotion service out", [](Database &db, R &r) {
             // A single promotion row supplies both the promotion and the service to take out.
             if (const qint64 row = anyKey(db, r, "select Kod from SACTION")) {
                 const qint64 k = SqlQuery::scalar(db, "select kod_action from SACTION where Kod = :k", {{"k", row}}).toLongLong();
                 const qint64 s = SqlQuery::scalar(db, "select kod_sservice from SACTION where Kod = :k", {{"k", row}}).toLongLong();
                 expect(db, "select count(*) from SACTION where kod_action = " + number(k) + " and kod_sservice = " + number(s), 0);
                 Promotions::removeService(db, k, s);
             }
         }},
        {"cash order issue", [](Database &db, R &r) {
             const CashOrder o = cashOrder(db, r);
             expect(db, "select count(*) from KO where koosn = " + lit(o.koosn), 1);
             CashOrders::issue(db, o);
         }},
        {"cash order issue and post", [](Database &db, R &r) {
             const CashOrder o = cashOrder(db, r);
             // A posted order shows as an SKASSA row with KO = 1, linked to the order and carrying
             // the order's basis as its note.
             const QString posted = "select count(*) from SKASSA k join KO o on o.kod = k.kod_ko where k.KO = 1"
                                    " and k.KassaPrim = " + lit(o.koosn) + " and o.koosn = " + lit(o.koosn);
             expect(db, "select count(*) from KO where koosn = " + lit(o.koosn), 1);
             expect(db, posted, 1);
             // Posts to a random client, or to none when there are no clients.
             CashOrders::issueAndPost(db, o, {anyKey(db, r, Clients), 0}, QTime(r.bounded(9, 21), 0));
         }},
        {"cash order edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select kod from KO")) {
                 CashOrder o = CashOrders::read(db, k);
                 // The stored number is offered as proposed, so it stays unchanged unless the kind
                 // flips.
                 o.proposed = o.konomer;
                 o.koosn = unique(r);
                 o.kosumma = Money::fromUnits(r.bounded(1, 50000) * 100LL);
                 // The date moves anywhere from 3 days back to 3 days forward.
                 o.kodata = o.kodata.addDays(r.bounded(-3, 4));
                 // One time in five the kind flips, and a fresh number is proposed for the new
                 // kind and date.
                 if (r.bounded(5) == 0) {
                     o.kotype = o.kotype == CashOrderKind::Incoming ? CashOrderKind::Outgoing : CashOrderKind::Incoming;
                     o.konomer = o.proposed = CashOrders::proposeNumber(db, o.kotype, o.kodata);
                 }
                 const CashOrderPosting posting{anyKey(db, r, Clients), 0};
                 const bool post = r.bounded(2);
                 expect(db, "select koosn || '/' || kosumma || '/' || kotype from KO where kod = " + number(k),
                        o.koosn + '/' + number(o.kosumma.units()) + '/' + number(int(o.kotype)));
                 // If the order had no cash row, posting leaves exactly one with the new note.
                 // Otherwise the probe expects one more row with that note than there is now.
                 if (post)
                     expect(db, "select count(*) from SKASSA where KO = 1 and kod_ko = " + number(k) + " and KassaPrim = " + lit(o.koosn),
                            plus(db, "select count(*) from SKASSA where kod_ko = " + number(k), 0) == 0 ? 1
                            : plus(db, "select count(*) from SKASSA where kod_ko = " + number(k) + " and KassaPrim = " + lit(o.koosn), 1));
                 CashOrders::edit(db, k, o, post ? &posting : nullptr, QTime(r.bounded(9, 21), 0));
             }
         }},
        {"cash order for a recorded operation", [](Database &db, R &r) {
             // A cash row with no cash order, no salary and no new-card link.
             if (const qint64 row = anyKey(db, r, "select Kod from SKASSA where kod_ko = 0 and kod_salary = 0 and kod_sclient >= 0")) {
                 const CashOrder o = cashOrder(db, r);
                 const CashOrderPosting posting{CashOperations::read(db, row).kod_sclient, 0};
                 const bool post = r.bounded(2);
                 expect(db, "select count(*) from KO where koosn = " + lit(o.koosn), 1);
                 // When posted, the operation takes the order's basis as its note and gets KO = 1.
                 if (post)
                     expect(db, "select KassaPrim || '/' || KO from SKASSA where Kod = " + number(row), o.koosn + "/1");
                 CashOrders::issueForOperation(db, row, o, post ? &posting : nullptr, QTime(r.bounded(9, 21), 0));
             }
         }},
        {"cash order delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select kod from KO")) {
                 expect(db, "select count(*) from KO where kod = " + number(k), 0);
                 // Deleting a cash order also removes the cash rows linked to it.
                 expect(db, "select count(*) from SKASSA where kod_ko = " + number(k), 0);
                 CashOrders::remove(db, k);
             }
         }},
        {"cash day close", [](Database &db, R &r) {
             // Days close in order from the end of the year before, so the
             // lock reaches into the days the cash commands write now and then.
             const QDate last = CashDays::lastClosed(db);
             // The next day after the last closed one, starting at 31 December 2025. Closing stops
             // once it passes 10 January 2026.
             const QDate day = last.isValid() ? last.addDays(1) : QDate(2025, 12, 31);
             if (day <= QDate(2026, 1, 10)) {
                 const CashDay books = CashDays::of(db, day);
                 // The counted figure equals the books' closing figure or, at even odds, 100
                 // roubles more.
                 const Money counted = books.closing + Money::fromRoubles(r.bounded(2) * 100);
                 // Exactly one KASSADAY row for the day, holding the counted figure.
                 expect(db, "select count(*) || '/' || COALESCE(max(Counted), 0) from KASSADAY where DayDate = "
                                + lit(day.toString(Qt::ISODate)),
                        "1/" + number(counted.units()));
                 CashDays::close(db, day, counted, unique(r), QStringLiteral("Кассир"));
             }
         }},
        {"cash day reopen", [](Database &db, R &) {
             if (const QDate last = CashDays::lastClosed(db); last.isValid()) {
                 // Reopening removes the row of the last closed day, leaving one row fewer.
                 expect(db, "select count(*) from KASSADAY", SqlQuery::scalar(db, "select count(*) from KASSADAY").toLongLong() - 1);
                 CashDays::reopen(db, last);
             }
         }},
        {"cash operation delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, CashRows)) {
                 // Read before the delete, because afterwards the row that names the cash order is
                 // gone.
                 const qint64 kod_ko = CashOperations::cashOrderOf(db, k);
                 expect(db, "select count(*) from SKASSA where Kod = " + number(k), 0);
                 // The operation's cash order is expected to go with it.
                 expect(db, "select count(*) from KO where kod = " + number(kod_ko), 0);
                 CashOperations::remove(db, k);
             }
         }},
        {"client account add", [](Database &db, R &r) {
             if (const qint64 client = anyKey(db, r, Clients)) {
                 const ClientPayment payment = clientPayment(db, r);
                 expect(db, "select count(*) from SKASSA where kod_sclient = " + number(client) + " and KassaSumma = "
                                + number(payment.KassaSumma.units()) + " and KassaPrim = " + lit(payment.KassaPrim), 1);
                 ClientAccount::add(db, client, payment);
             }
         }},
        {"client account edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, AccountRows)) {
                 const ClientPayment payment = clientPayment(db, r);
                 expect(db, "select KassaPrim || '/' || KassaSumma from SKASSA where Kod = " + number(k),
                        payment.KassaPrim + '/' + number(payment.KassaSumma.units()));
                 ClientAccount::edit(db, k, payment);
             }
         }},
        {"client account delete", [](Database &db, R &r) {
             // Any client row is picked, including one with a cash order, which the account edit
             // excludes.
             if (const qint64 k = anyKey(db, r, "select Kod from SKASSA where kod_sclient > 0")) {
                 expect(db, "select count(*) from SKASSA where Kod = " + number(k), 0);
                 expect(db, "select count(*) from KO where kod = " + number(CashOperations::cashOrderOf(db, k)), 0);
                 ClientAccount::remove(db, k);
             }
         }},
        {"goods receipt edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select kod from UMATERIAL where spisanie = 0")) {
                 ReceiptData receipt;
                 // The receipt keeps its number and its good.
                 receipt.num = GoodsMovement::receiptNumber(db, k);
                 receipt.dt = QDate(2026, 1, 1).addDays(r.bounded(60));
                 receipt.kod_smaterial = SqlQuery::scalar(db, "select kod_smaterial from UMATERIAL where kod = :k", {{"k", k}}).toLongLong();
                 receipt.materialprice = Money::fromUnits(r.bounded(10, 500) * 10000LL);
                 receipt.price = receipt.materialprice + receipt.materialprice;
                 // Now and then fewer pieces than already left the batch: refused.
                 const qint64 gone = SqlQuery::scalar(db, "select coalesce(sum(materialcount), 0) from UMATERIAL"
                                                          " where spisanie = 1 and kod_umaterial = :k", {{"k", k}}).toLongLong();
                 // The count is gone plus -1 to 9, never below 1. With 4 pieces gone, 3 is refused
                 // and 4 to 13 are accepted.
                 receipt.materialcount = std::max<qint64>(1, gone + r.bounded(-1, 10));
                 receipt.prim = unique(r);
                 expect(db, "select prim || '/' || materialcount from UMATERIAL where kod = " + number(k),
                        receipt.prim + '/' + number(receipt.materialcount));
                 GoodsMovement::editReceipt(db, k, receipt);
             }
         }},
        {"goods receipt delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select kod from UMATERIAL where spisanie = 0")) {
                 // The receipt and every write-off from it go.
                 expect(db, "select count(*) from UMATERIAL where kod = " + number(k) + " or kod_umaterial = " + number(k), 0);
                 GoodsMovement::removeReceipt(db, k);
             }
         }},
        {"goods write-off edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select kod from UMATERIAL where spisanie = 1")) {
                 // The order goods line the write-off belongs to, or 0 when there is none.
                 const qint64 line = SqlQuery::scalar(db, "select kod_zmaterial from UMATERIAL where kod = :k", {{"k", k}}).toLongLong();
                 const QString note = unique(r);
                 const qint64 count = r.bounded(1, 4);
                 expect(db, "select prim || '/' || materialcount from UMATERIAL where kod = " + number(k), note + '/' + number(count));
                 // A write-off tied to an order line also changes that line's count.
                 if (line > 0)
                     expect(db, "select materialcount from ZMATERIAL where kod = " + number(line), count);
                 GoodsMovement::editWriteOff(db, k, {QDate(2026, 2, 1).addDays(r.bounded(30)), 0, count, word(r), note});
             }
         }},
        {"goods write-off delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select kod from UMATERIAL where spisanie = 1")) {
                 const qint64 line = SqlQuery::scalar(db, "select kod_zmaterial from UMATERIAL where kod = :k", {{"k", k}}).toLongLong();
                 expect(db, "select count(*) from UMATERIAL where kod = " + number(k), 0);
                 // Deleting the write-off also removes its order goods line.
                 expect(db, "select count(*) from ZMATERIAL where kod = " + number(line), 0);
                 GoodsMovement::removeWriteOff(db, k);
             }
         }},
        {"schedule hours", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees)) {
                 const QList<WorkSchedule::Cell> cells = scheduleCells(k, r);
                 // The start falls on the hour from 7 to 11, and the end at half past from 16 to
                 // 21.
                 const QTime start(r.bounded(7, 12), 0), end(r.bounded(16, 22), 30);
                 // Times are stored as seconds from midnight, so 9:00 is 32400. Only days within
                 // the employee's employment are expected.
                 expect(db, "select count(*) from SSMENA where smenatype = 0 and smenabegin = " + number(QTime(0, 0).secsTo(start))
                                + " and smenaend = " + number(QTime(0, 0).secsTo(end)) + " and " + cellsWhere(k, cells),
                        employedDays(db, k, cells));
                 WorkSchedule::setHours(db, cells, start, end);
             }
         }},
        {"schedule day mark", [](Database &db, R &r) {
             const qint64 k = anyKey(db, r, Employees);
             const qint64 mark = anyKey(db, r, "select Kod from SSMENATYPE");
             if (k && mark) {
                 const QList<WorkSchedule::Cell> cells = scheduleCells(k, r);
                 expect(db, "select count(*) from SSMENA where smenatype = " + number(mark) + " and " + cellsWhere(k, cells),
                        employedDays(db, k, cells));
                 // The mark is an SSMENATYPE key, stored in smenatype.
                 WorkSchedule::setMark(db, cells, int(mark));
             }
         }},
        {"schedule clear", [](Database &db, R &r) {
             // Days around an entry the schedule holds, as the grid selects them.
             if (const qint64 entry = anyKey(db, r, "select Kod from SSMENA")) {
                 const qint64 k = SqlQuery::scalar(db, "select kod_swork from SSMENA where Kod = :k", {{"k", entry}}).toLongLong();
                 const QDate day = QDate::fromString(SqlQuery::scalar(db, "select smenaday from SSMENA where Kod = :k", {{"k", entry}}).toString(),
                                                     Qt::ISODate);
                 QList<WorkSchedule::Cell> cells;
                 // A new r.bounded(3) is drawn at each test of the loop, so the days start up to
                 // two before the entry and stop at the first draw below d.
                 for (int d = -r.bounded(3); d <= r.bounded(3); ++d)
                     cells.append({k, day.addDays(d)});
                 // Afterwards, no entry remains on any of those days.
                 expect(db, "select count(*) from SSMENA where " + cellsWhere(k, cells), 0);
                 WorkSchedule::clear(db, cells);
             }
         }},
        {"master on shift", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees)) {
                 const QDate day = QDate(2026, 1, 1).addDays(r.bounded(90));
                 // Begins on the hour from 8 to 11 and ends on the hour from 17 to 21.
                 const QTime begin(r.bounded(8, 12), 0), end(r.bounded(17, 22), 0);
                 // Afterwards the day holds one working shift starting at the begin time.
                 expect(db, "select count(*) from SSMENA where smenatype = 0 and smenabegin = " + number(QTime(0, 0).secsTo(begin))
                                + " and " + cellsWhere(k, {{k, day}}),
                        1);
                 MastersOnShift::add(db, day, k, begin, end);
             }
         }},
        {"master off shift", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select Kod from SSMENA where smenatype = 0")) {
                 expect(db, "select count(*) from SSMENA where Kod = " + number(k), 0);
                 MastersOnShift::remove(db, k);
             }
         }},
        {"appointment book column width", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select Kod from SSMENA")) {
                 const qint64 master = SqlQuery::scalar(db, "select kod_swork from SSMENA where Kod = :k", {{"k", k}}).toLongLong();
                 const QDate day = QDate::fromString(SqlQuery::scalar(db, "select smenaday from SSMENA where Kod = :k", {{"k", k}}).toString(),
                                                     Qt::ISODate);
                 const int width = r.bounded(80, 400);
                 // Afterwards, every entry of that master on that day has the new width.
                 expect(db, "select count(*) from SSMENA where poswidth <> " + number(width) + " and " + cellsWhere(master, {{master, day}}), 0);
                 Planner::storeColumnWidth(db, day, master, width);
             }
         }},
        {"subscription change", [](Database &db, R &r) {
             const qint64 k = anyKey(db, r, Subscriptions);
             const qint64 type = anyKey(db, r, SubscriptionTypeRows);
             if (k == 0 || type == 0)
                 return;
             SqlQuery stored(db, "select kod_sclient, abonementnomer, kod_abonement from ABONEMENTCLIENT where kod = :k");
             stored.bind("k", k).exec();
             // The key came from this table, so the row exists.
             stored.next();
             const qint64 client = stored.value(QStringLiteral("kod_sclient")).toLongLong();
             const qint64 nomer = stored.value(QStringLiteral("abonementnomer")).toLongLong();
             // The service lines are rebuilt only when the type changes, so only then is their
             // count probed.
             const bool newType = stored.value(QStringLiteral("kod_abonement")).toLongLong() != type;
             const QDate start = QDate(2026, 1, 1).addDays(r.bounded(60));
             const qint64 count = r.bounded(1, 12);
             const Money toCash = r.bounded(2) ? Money::fromUnits(r.bounded(1, 5000) * 10000LL) : Money();
             const QDateTime at(start, QTime(r.bounded(24), r.bounded(60), r.bounded(60)));
             const QString paid = "select count(*) from SKASSA where kod_sclient = " + number(client) + " and kod_sarticle = 27"
                                  " and KassaData = '" + at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + "'"
                                  " and KassaPrim = " + lit(QStringLiteral("Абонемент №:%1 от %2").arg(nomer).arg(start.toString("dd.MM.yyyy")));
             // The count and the type are checked together as "count/type".
             expect(db, "select abonementcount || '/' || kod_abonement from ABONEMENTCLIENT where kod = " + number(k),
                    number(count) + '/' + number(type));
             if (newType)
                 expect(db, "select count(*) from ABONEMENTCLIENTSERVICE where kod_abonementclient = " + number(k),
                        SqlQuery::scalar(db, "select count(*) from SASERVICE where kod_sabonement = :t", {{"t", type}}).toLongLong());
             expect(db, paid, plus(db, paid, toCash.isZero() ? 0 : 1));
             // The number is passed as 0, and the payment probe uses the stored number. The end
             // falls 0 to 119 days after the start.
             ClientSubscriptions::change(db, k, {0, type, start, start.addDays(r.bounded(0, 120)), count,
                                                 r.bounded(2) ? anyKey(db, r, Cards) : 0, toCash, at});
         }},
        {"subscription type edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, SubscriptionTypeRows)) {
                 const Money price = Money::fromUnits(r.bounded(100, 3000) * 10000LL);
                 SubscriptionTypeData type{unique(r), r.bounded(1, 10), {}};
                 // One to three lines, all at the same price, each 15 to 60 minutes long.
                 for (int i = r.bounded(1, 4); i > 0; --i)
                     type.services.append({word(r), 900 * r.bounded(1, 5), price, price, double(r.bounded(0, 40))});
                 expect(db, "select abonementname from SABONEMENT where kod = " + number(k), type.abonementname);
                 // The service lines are replaced by exactly the new ones.
                 expect(db, "select count(*) from SASERVICE where kod_sabonement = " + number(k), type.services.size());
                 SubscriptionTypes::edit(db, k, type);
             }
         }},
        {"subscription type delete", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, SubscriptionTypeRows)) {
                 expect(db, "select count(*) from SABONEMENT where kod = " + number(k), 0);
                 // The type's service lines go with it.
                 expect(db, "select count(*) from SASERVICE where kod_sabonement = " + number(k), 0);
                 SubscriptionTypes::remove(db, k);
             }
         }},
        {"work bonus edit", [](Database &db, R &r) {
             const qint64 k = anyKey(db, r, Bonuses);
             const qint64 employee = anyKey(db, r, Employees);
             if (k && employee) {
                 const WorkBonusData bonus{employee, QDate(2026, 1, 1).addDays(r.bounded(90)),
                                           Money::fromUnits(r.bounded(1, 500) * 10000LL), unique(r), r.bounded(2) == 0};
                 expect(db, "select BonusPrim || '/' || BonusSumma from BONUSWORK where Kod = " + number(k),
                        bonus.BonusPrim + '/' + number(bonus.BonusSumma.units()));
                 WorkBonus::edit(db, k, bonus);
             }
         }},
        {"calendar edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, CalendarRows)) {
                 const int year = r.bounded(2020, 2030), month = r.bounded(1, 13), hours = r.bounded(100, 200);
                 // Afterwards there is exactly one row for the year and month, the edited one,
                 // with the new hours.
                 expect(db, QStringLiteral("select group_concat(Kod || '/' || SDAY) from SCALENDAR where SYEAR = %1 and SMONTH = %2")
                                .arg(year)
                                .arg(month),
                        number(k) + '/' + number(hours));
                 ProductionCalendar::edit(db, k, year, month, hours);
             }
         }},
        {"service group edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, ServiceGroups)) {
                 // Moved to the top or under another group; under itself or
                 // its own subgroup it is refused.
                 const qint64 parent = r.bounded(2) ? anyKey(db, r, ServiceGroups) : -1;
                 const QString name = unique(r);
                 // anyKey gives 0 when there are no groups, which is also taken as the top level.
                 expect(db, "select SERVICENAME || '/' || KOD_TOP from SSERVICE where KOD = " + number(k),
                        name + '/' + number(parent ? parent : -1));
                 ServiceCatalogue::editGroup(db, k, parent ? parent : -1, name);
             }
         }},
        {"password reset", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Users)) {
                 const QString name = SqlQuery::scalar(db, "select USERNAME from SUSER where Kod = :k", {{"k", k}}).toString();
                 const QString pass = SqlQuery::scalar(db, "select PASS from SUSER where Kod = :k", {{"k", k}}).toString();
                 // Each hash has its own salt: the stored one changes whatever the password.
                 expect(db, "select count(*) from SUSER where Kod = " + number(k) + " and PASS = " + lit(pass), 0);
                 // Resets by user name, to a new password of up to four digits.
                 UserDirectory::resetPassword(db, name, QString::number(r.bounded(10000)));
             }
         }},
        {"restore a copy", [](Database &db, R &r) { restoreBeside(db, r); }},
        {"schema upgrade", [](Database &db, R &r) { upgradeBeside(db, r); }},
        {"copy into another salon", [](Database &db, R &r) { copyBeside(db, r); }},
        {"automatic copies", [](Database &db, R &r) { automaticCopies(db, r); }},
        {"reminder told", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, PreBooked)) {
                 // Marked told two times in three. The probe expects one reminder marked told, or
                 // none when it is cleared.
                 const bool told = r.bounded(3) != 0;
                 expect(db, "select count(*) from REMINDER where ToldAt is not null and kod_zplan = " + number(k), told ? 1 : 0);
                 Reminders::setTold(db, k, told, word(r), QDateTime(QDate(2026, 1, 1).addDays(r.bounded(60)), QTime(18, 0)));
             }
         }},
        {"reminder answer", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, PreBooked)) {
                 // The status is 200 or 503 at even odds. The stored answer is expected to begin
                 // with it.
                 const int status = r.bounded(2) ? 200 : 503;
                 expect(db, "select count(*) from REMINDER where Answer like '" + QString::number(status) + "%' and kod_zplan = " + number(k), 1);
                 Reminders::recordAnswer(db, k, QDateTime(QDate(2026, 1, 1).addDays(r.bounded(60)), QTime(19, 0)), status, word(r));
             }
         }},
        {"settings with the online booking page", [](Database &db, R &r) {
             ProgramParams p = ProgramParamsStore::read(db);
             p.HOUROFDAY = r.bounded(4, 12);
             OnlineBookingSettings online = OnlineBookingSettingsStore::read(db);
             online.daysAhead = r.bounded(1, 90);
             online.title = word(r);
             // Now and then a limit the page cannot work with: refused whole.
             online.bookingsPerPhone = r.bounded(5) == 0 ? 0 : r.bounded(1, 5);
             // Both stores are probed in one text, "hours/days ahead".
             expect(db, "select HOUROFDAY || '/' || (select DaysAhead from ONLINEPARAM) from SPARAM",
                    QStringLiteral("%1/%2").arg(p.HOUROFDAY).arg(online.daysAhead));
             // Writes the program and page settings in one call.
             ProgramParamsStore::write(db, p, online);
         }},
        {"new client card: sale and payment, then save", [](Database &db, R &r) {
             // A new card records under its draft key until it is saved (or,
             // now and then, cancelled); a kill in between leaves a draft
             // for the next start to drop.
             const ClientAccount::DraftHold draft(db);
             // A subscription sold on the draft card when a type exists, with no discount card and
             // an empty sale moment.
             if (const qint64 type = anyKey(db, r, SubscriptionTypeRows)) {
                 const QDate start = QDate(2026, 1, 1).addDays(r.bounded(60));
                 const qint64 count = ClientSubscriptions::typeCount(db, type);
                 const SubscriptionQuote quote = ClientSubscriptions::quote(ClientSubscriptions::visitPrices(db, type), count,
                                                                            ClientSubscriptions::cardPercent(db, 0), Money());
                 ClientSubscriptions::sell(db, draft.key(), {Counters::propose(db, Counter::Subscription), type, start,
                                                             start.addDays(90), count, 0, quote.toCash, {}});
             }
             CashOperation op;
             op.KassaData = QDateTime(QDate(2026, 1, 1).addDays(r.bounded(60)), QTime(14, 0));
             op.amount = Money::fromUnits(r.bounded(1, 50000) * 100LL);
             op.kod_sarticle = anyKey(db, r, Articles);
             op.KassaPrim = word(r);
             try {
                 // A payment to the draft key with no order, with a cash order at even odds.
                 OrderPayment::pay(db, draft.key(), 0, op, r.bounded(2));
             } catch (const DomainError &) {
                 // A payment refused (its cash day closed) leaves the card
                 // unsaved: closing it takes what was sold on it away.
                 ClientAccount::dropDraft(db, draft.key());
                 // Rethrown so that the run sees the refusal once the draft is dropped.
                 throw;
             }
             // Three times in four the card is saved under the draft key. Otherwise the draft is
             // dropped.
             if (r.bounded(4) != 0)
                 ClientDirectory::add(db, client(db, r), draft.key());
             else
                 ClientAccount::dropDraft(db, draft.key());
         }},
        {"order series", [](Database &db, R &r) {
             OrderDraft d;
             d.kod_sclient = r.bounded(4) != 0 ? anyKey(db, r, Clients) : 0;
             d.clientName = word(r);
             // From a master's shift, as the editor books: the later dates
             // are on shift or not as the schedule has it.
             if (const qint64 shift = anyKey(db, r, "select Kod from SSMENA where smenatype = 0")) {
                 // The master and day are taken from that shift.
                 d.kod_swork = SqlQuery::scalar(db, "select kod_swork from SSMENA where Kod = :k", {{"k", shift}}).toLongLong();
                 d.date = QDate::fromString(SqlQuery::scalar(db, "select smenaday from SSMENA where Kod = :k", {{"k", shift}}).toString(),
                                            Qt::ISODate);
             } else {
                 d.kod_swork = anyKey(db, r, Employees);
                 d.date = QDate(2026, 1, 1).addDays(r.bounded(60));
             }
             d.start = QTime(r.bounded(9, 19), 0);
             d.end = d.start.addSecs(3600);
             d.prim = unique(r);
             if (const qint64 s = anyKey(db, r, Services)) {
                 d.services = {OrderEditorData::serviceLine(db, s, QDateTime(d.date, d.start))};
             } else {
                 // A line as the editor keeps it, the catalogue still empty.
                 OrderServiceLine line;
                 line.zakazname = word(r);
                 line.zakaztime = 3600;
                 line.price = Money::fromUnits(r.bounded(100, 5000) * 10000LL);
                 d.services = {line};
             }
             if (const qint64 batch = r.bounded(3) == 0 ? anyKey(db, r, Batches) : 0)
                 d.goods = {OrderEditorData::goodsLine(db, batch)};
             // With no master at all, there is nothing to book.
             if (d.kod_swork == 0)
                 return;
             // Half the time the repeat has two drawn numbers and no end date. Otherwise it has a
             // number of 1 or 2 and an end date 7 to 63 days after the first date.
             const SeriesRepeat repeat = r.bounded(2) ? SeriesRepeat{r.bounded(1, 9), r.bounded(2, 12), {}}
                                                      : SeriesRepeat{r.bounded(1, 3), 0, d.date.addDays(7 * r.bounded(1, 10))};
             const OrderSeries::Clashes clashes = r.bounded(2) ? OrderSeries::Clashes::Skip : OrderSeries::Clashes::BookAnyway;
             // As many orders as the administrator is shown to be booked.
             qint64 booked = 0;
             // Counted as the check reports: every date with BookAnyway, only clash-free dates
             // with Skip.
             for (const SeriesDate &date : OrderSeries::check(db, d, repeat))
                 booked += clashes == OrderSeries::Clashes::BookAnyway || date.clash == SeriesDate::Clash::None ? 1 : 0;
             const QString mine = "(select kod from ZPLAN where prim = " + lit(d.prim) + ")";
             // Each booked order carries the series size, is pre-booked, and points to the lowest
             // kod among them as its series key.
             expect(db, "select count(*) from ZPLAN where prim = " + lit(d.prim) + " and seriacount = " + number(booked)
                            + " and zakaztype = 0 and kod_seria = (select min(kod) from ZPLAN where prim = " + lit(d.prim) + ")",
                    booked);
             // Every booked order gets the service lines. The goods lines are expected only once
             // in all, and not at all when nothing is booked.
             expect(db, "select count(*) from ZSERVICE where kod_zplan in " + mine, booked * d.services.size());
             expect(db, "select count(*) from ZMATERIAL where kod_zplan in " + mine, booked ? d.goods.size() : 0);
             OrderSeries::book(db, d, repeat, clashes);
         }},
        {"order series cancel", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, "select kod from ZPLAN where kod_seria > 0")) {
                 // Whole series or this order and the ones after it, at even odds.
                 const bool whole = r.bounded(2);
                 const qint64 key = SqlQuery::scalar(db, "select kod_seria from ZPLAN where kod = :k", {{"k", k}}).toLongLong();
                 const qint64 from = SqlQuery::scalar(db, "select serianomer from ZPLAN where kod = :k", {{"k", k}}).toLongLong();
                 const QString members = " from ZPLAN where kod_seria = " + number(key)
                                         + (whole ? QString() : " and serianomer >= " + number(from));
                 // The orders begun or done stay, with their lines.
                 const QString started = "select count(*)" + members + " and zakaztype <> 0";
                 // Only the orders already begun or done survive, so the count afterwards equals
                 // the count of those now.
                 expect(db, "select count(*)" + members, plus(db, started, 0));
                 expect(db, "select count(*) from ZSERVICE where kod_zplan in (select kod" + members + ")",
                        plus(db, "select count(*) from ZSERVICE where kod_zplan in (select kod" + members + " and zakaztype <> 0)", 0));
                 OrderSeries::cancel(db, k, whole ? OrderSeries::Scope::Whole : OrderSeries::Scope::ThisAndFollowing);
             }
         }},
        {"online booking", [](Database &db, R &r) { bookOnline(db, r); }},
        {"online cancel", [](Database &db, R &r) { cancelOnline(db, r); }},
    };
    return all;
}
