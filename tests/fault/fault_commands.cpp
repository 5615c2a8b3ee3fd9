#include "fault/fault_commands.h"

#include "catalogues/cash_articles.h"
#include "catalogues/discount_cards.h"
#include "catalogues/goods_catalogue.h"
#include "catalogues/production_calendar.h"
#include "cash/cash_operations.h"
#include "catalogues/service_catalogue.h"
#include "clients/client_directory.h"
#include "core/counters.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/directories/organisation_details.h"
#include "core/directories/program_params.h"
#include "core/directories/user_directory.h"
#include "core/rights.h"
#include "goods/goods_movement.h"
#include "orders/order_book.h"
#include "orders/order_editor_data.h"
#include "staff/employee_directory.h"

#include <QDate>

namespace {

// A key of a random row the query lists, 0 when it lists none.
qint64 anyKey(const Database &db, QRandomGenerator &random, const char *sql)
{
    SqlQuery query(db, QString::fromLatin1(sql));
    query.exec();
    QList<qint64> keys;
    while (query.next())
        keys << query.value(0).toLongLong();
    return keys.isEmpty() ? 0 : keys[random.bounded(int(keys.size()))];
}

QString word(QRandomGenerator &random)
{
    static const char *const words[] = {"Иванова", "Стрижка", "Шампунь", "Маникюр", "Окрашивание", "O'Brien",
                                        "Петров", "Укладка", "Лак", "Золотая"};
    return QString::fromUtf8(words[random.bounded(int(std::size(words)))]) + QString::number(random.bounded(1000));
}

ClientData client(const Database &db, QRandomGenerator &random)
{
    ClientData c;
    c.CLIENTKOD = Counters::propose(db, Counter::Client);
    c.CLIENTFIO = word(random);
    c.CLIENTTEL = QString::number(random.bounded(1000000, 9999999));
    c.CLIENTDAY = QDate(1990, 1, 1).addDays(random.bounded(9000));
    return c;
}

EmployeeData employee(const Database &db, QRandomGenerator &random)
{
    EmployeeData e;
    e.tabnomerint = Counters::propose(db, Counter::Employee);
    e.WORKNAME = word(random);
    e.DATAIN = QDate(2020, 1, 1).addDays(random.bounded(1000));
    e.CANPR = true;
    e.PR = random.bounded(10, 50);
    return e;
}

ServiceData service(QRandomGenerator &random, qint64 group)
{
    ServiceData s;
    s.KOD_TOP = group ? group : -1;
    s.SERVICENAME = word(random);
    s.SERVICETIME = 900 * random.bounded(1, 8);
    s.SERVICEPRICE = Money::fromUnits(random.bounded(100, 5000) * 10000LL);
    return s;
}

UserData user(QRandomGenerator &random, bool manager)
{
    QString prava(RightsString::length, QLatin1Char('0'));
    for (qsizetype i = 0; i < prava.size(); ++i)
        if (manager || random.bounded(2))
            prava[i] = QLatin1Char('1');
    return {word(random), {}, QString::number(random.bounded(10000)), prava};
}

const char *const Clients = "select kod from SCLIENT where clientdelete=0";
const char *const Employees = "select id from SWORK where workdelete=0";
const char *const Users = "select kod from SUSER where userdelete=0";
const char *const ServiceGroups = "select kod from SSERVICE where servicedelete=0 and ttop=1";
const char *const Services = "select kod from SSERVICE where servicedelete=0 and ttop=0";
const char *const GoodsRows = "select kod from SMATERIAL where materialdelete=0";
const char *const GoodsGroups = "select kod from SMATERIAL where materialdelete=0 and ttop=1";
const char *const Cards = "select kod from SKARTA";
const char *const Articles = "select kod from SARTICLE where articledelete=0 and kod <> 27";
const char *const CalendarRows = "select kod from SCALENDAR";
const char *const Goods = "select kod from SMATERIAL where materialdelete=0 and ttop=0";
const char *const Orders = "select kod from ZPLAN";
// Deliveries that still hold a piece.
const char *const Batches = "select u.kod from UMATERIAL u where u.spisanie = 0 and u.materialcount >"
                            " (select coalesce(sum(w.materialcount), 0) from UMATERIAL w where w.kod_umaterial = u.kod and w.spisanie = 1)";

} // namespace

const std::vector<FaultCommand> &faultCommands()
{
    using R = QRandomGenerator;
    static const std::vector<FaultCommand> all = {
        {"client add", [](Database &db, R &r) { ClientDirectory::add(db, client(db, r)); }},
        {"client edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Clients)) {
                 ClientData c = client(db, r);
                 c.CLIENTKOD = SqlQuery::scalar(db, "select CLIENTKOD from SCLIENT where kod=:k", {{"k", k}}).toLongLong();
                 ClientDirectory::edit(db, k, c);
             }
         }},
        {"client delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Clients)) ClientDirectory::remove(db, k); }},
        {"employee add", [](Database &db, R &r) { EmployeeDirectory::add(db, employee(db, r)); }},
        {"employee edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees)) {
                 EmployeeData e = employee(db, r);
                 e.tabnomerint = SqlQuery::scalar(db, "select tabnomerint from SWORK where id=:k", {{"k", k}}).toLongLong();
                 EmployeeDirectory::edit(db, k, e);
             }
         }},
        {"employee delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Employees)) EmployeeDirectory::remove(db, k); }},
        {"user add", [](Database &db, R &r) { UserDirectory::add(db, user(r, r.bounded(2))); }},
        {"user edit", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Users)) UserDirectory::edit(db, k, user(r, r.bounded(2))); }},
        {"user delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Users)) UserDirectory::remove(db, k, 0); }},
        {"service group add", [](Database &db, R &r) { ServiceCatalogue::addGroup(db, -1, word(r)); }},
        {"service add", [](Database &db, R &r) { ServiceCatalogue::addService(db, service(r, anyKey(db, r, ServiceGroups))); }},
        {"service edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Services)) ServiceCatalogue::editService(db, k, service(r, anyKey(db, r, ServiceGroups)));
         }},
        {"service delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Services)) ServiceCatalogue::remove(db, k); }},
        {"goods group add", [](Database &db, R &r) { GoodsCatalogue::addGroup(db, -1, word(r)); }},
        {"good add", [](Database &db, R &r) {
             const qint64 g = anyKey(db, r, GoodsGroups);
             GoodsCatalogue::addGood(db, g ? g : -1, word(r));
         }},
        {"good edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, GoodsRows))
                 GoodsCatalogue::edit(db, k, SqlQuery::scalar(db, "select kod_top from SMATERIAL where kod=:k", {{"k", k}}).toLongLong(), word(r));
         }},
        {"good delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, GoodsRows)) GoodsCatalogue::remove(db, k); }},
        {"discount card add", [](Database &db, R &r) { DiscountCards::add(db, word(r), r.bounded(1, 30)); }},
        {"discount card edit", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Cards)) DiscountCards::edit(db, k, word(r), r.bounded(1, 30)); }},
        {"discount card delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Cards)) DiscountCards::remove(db, k); }},
        {"cash article add", [](Database &db, R &r) { CashArticles::add(db, r.bounded(2), {QString::number(r.bounded(100)), word(r), {}}); }},
        {"cash article edit", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Articles)) CashArticles::edit(db, k, {{}, word(r), word(r)}); }},
        {"cash article delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Articles)) CashArticles::remove(db, k); }},
        {"calendar month", [](Database &db, R &r) { ProductionCalendar::setMonth(db, r.bounded(2020, 2030), r.bounded(1, 13), r.bounded(100, 200)); }},
        {"calendar delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, CalendarRows)) ProductionCalendar::remove(db, k); }},
        {"settings", [](Database &db, R &r) {
             ProgramParams p = ProgramParamsStore::read(db);
             p.HOUROFDAY = r.bounded(4, 12);
             ProgramParamsStore::write(db, p);
         }},
        {"order book", [](Database &db, R &r) {
             OrderDraft d;
             d.kod_sclient = anyKey(db, r, Clients);
             d.clientName = word(r);
             d.kod_swork = anyKey(db, r, Employees);
             d.date = QDate(2026, 1, 1).addDays(r.bounded(60));
             d.start = QTime(r.bounded(9, 19), 0);
             d.end = d.start.addSecs(3600);
             d.zakaztype = r.bounded(3);
             if (const qint64 s = anyKey(db, r, Services))
                 d.services = {OrderEditorData::serviceLine(db, s, QDateTime(d.date, d.start))};
             if (const qint64 batch = anyKey(db, r, Batches))
                 d.goods = {OrderEditorData::goodsLine(db, batch)};
             if (d.kod_swork)
                 OrderBook::book(db, d, [] { return true; });
         }},
        {"order delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Orders)) OrderBook::remove(db, k); }},
        {"cash operation with its cash order", [](Database &db, R &r) {
             CashOperation op;
             op.KassaData = QDateTime(QDate(2026, 1, 1).addDays(r.bounded(60)), QTime(12, 0));
             op.pr_rash = r.bounded(2);
             op.amount = Money::fromUnits(r.bounded(1, 50000) * 100LL);
             op.kod_sarticle = anyKey(db, r, Articles);
             op.kod_sclient = anyKey(db, r, Clients);
             op.KassaPrim = word(r);
             CashOperations::add(db, op, r.bounded(2));
         }},
        {"goods receipt", [](Database &db, R &r) {
             ReceiptData receipt;
             receipt.num = Counters::propose(db, Counter::GoodsReceipt);
             receipt.dt = QDate(2026, 1, 1).addDays(r.bounded(60));
             receipt.kod_smaterial = anyKey(db, r, Goods);
             receipt.materialprice = Money::fromUnits(r.bounded(10, 500) * 10000LL);
             receipt.price = receipt.materialprice + receipt.materialprice;
             receipt.materialcount = r.bounded(1, 20);
             if (receipt.kod_smaterial)
                 GoodsMovement::addReceipt(db, receipt);
         }},
        {"goods write-off", [](Database &db, R &r) {
             if (const qint64 batch = anyKey(db, r, Batches))
                 GoodsMovement::addWriteOff(db, {QDate(2026, 2, 1), batch, 1, word(r), word(r)});
         }},
        {"organisation details", [](Database &db, R &r) {
             OrganisationDetails::Values v;
             for (const QString &column : OrganisationDetails::columns())
                 v.insert(column, word(r).left(10));
             OrganisationDetails::save(db, v);
         }},
    };
    return all;
}
