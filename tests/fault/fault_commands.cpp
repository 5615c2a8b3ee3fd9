#include "fault/fault_commands.h"

#include "catalogues/cash_articles.h"
#include "catalogues/discount_cards.h"
#include "catalogues/goods_catalogue.h"
#include "catalogues/production_calendar.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/subscription_types.h"
#include "cash/cash_operations.h"
#include "clients/client_directory.h"
#include "clients/client_subscriptions.h"
#include "core/data_module.h"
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
#include "orders/order_payment.h"
#include "orders/work_marks.h"
#include "staff/employee_directory.h"
#include "staff/payroll_journal.h"
#include "staff/work_bonus.h"
#include "staff/work_schedule.h"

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
    c.CLIENTKOD = c.proposed = Counters::propose(db, Counter::Client);
    c.CLIENTFIO = word(random);
    c.CLIENTTEL = QString::number(random.bounded(1000000, 9999999));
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

// The order-mark dialog's write: the order's own day and master, each line
// ticked or not at random, as the user would tick them.
void markWork(Database &db, QRandomGenerator &random, WorkMarks::Mode mode, const char *orders)
{
    const qint64 kod = anyKey(db, random, orders);
    if (kod == 0)
        return;
    const WorkMarks::Order order = WorkMarks::order(db, kod);
    WorkMarks::Mark mark{order.dt, QTime(random.bounded(9, 21), 15 * random.bounded(4)), order.kod_swork, {}, {}};
    for (const OrderServiceLine &line : OrderBook::serviceLines(db, kod))
        if (random.bounded(4) != 0)
            mark.performedServices << line.kod;
    for (const OrderGoodsLine &line : OrderBook::goodsLines(db, kod))
        if (random.bounded(4) != 0)
            mark.usedGoods << line.kod;
    WorkMarks::mark(db, kod, mode, mark);
}

// The months the harness's orders and shifts fall in.
PayrollMonth payrollMonth(QRandomGenerator &random)
{
    return {2026, random.bounded(1, 4)};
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
const char *const PreBooked = "select kod from ZPLAN where zakaztype = 0";
const char *const Started = "select kod from ZPLAN where zakaztype <> 0";
const char *const ClientOrders = "select kod from ZPLAN where kod_sclient <> 0";
const char *const SubscriptionTypeRows = "select kod from SABONEMENT where abonementdelete = 0";
const char *const Subscriptions = "select kod from ABONEMENTCLIENT";
const char *const Sheets = "select kod from SALARY";
const char *const UnpaidSheets = "select s.kod from SALARY s where not exists (select 1 from SKASSA k where k.kod_salary = s.kod)";
const char *const Bonuses = "select kod from BONUSWORK";
// Cash rows the cash journal edits: not a salary payment's, nor a new card's.
const char *const CashRows = "select Kod from SKASSA where kod_salary = 0 and kod_sclient >= 0";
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
             d.zakaztype = OrderState(r.bounded(3));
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
        {"cash operation edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, CashRows)) {
                 CashOperation op = CashOperations::read(db, k);
                 op.pr_rash = r.bounded(4) != 0 ? op.pr_rash : !op.pr_rash;
                 op.KassaMoney = r.bounded(4) != 0;
                 op.amount = Money::fromUnits(r.bounded(1, 50000) * 100LL);
                 op.KassaData = op.KassaData.addDays(r.bounded(3));
                 CashOperations::edit(db, k, op, r.bounded(2));
             }
         }},
        {"goods receipt", [](Database &db, R &r) {
             ReceiptData receipt;
             receipt.num = receipt.proposed = Counters::propose(db, Counter::GoodsReceipt);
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
        {"order edit", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Orders)) {
                 OrderDraft d = OrderBook::load(db, k);
                 if (!d.goods.isEmpty() && r.bounded(2))
                     d.goods.removeAt(r.bounded(int(d.goods.size())));
                 else if (const qint64 batch = anyKey(db, r, Batches))
                     d.goods.append(OrderEditorData::goodsLine(db, batch));
                 if (!d.services.isEmpty() && r.bounded(3) == 0)
                     d.services.removeLast();
                 OrderBook::edit(db, k, d, [] { return true; });
             }
         }},
        {"work mark: start", [](Database &db, R &r) { markWork(db, r, WorkMarks::Mode::Start, PreBooked); }},
        {"work mark: completion", [](Database &db, R &r) { markWork(db, r, WorkMarks::Mode::Completion, Started); }},
        {"order payment with its cash order", [](Database &db, R &r) {
             // An order's payment, or now and then the client's own without an order.
             const qint64 order = r.bounded(4) != 0 ? anyKey(db, r, ClientOrders) : 0;
             const qint64 client = order ? OrderPayment::orderToPay(db, order).kod_sclient : anyKey(db, r, Clients);
             if (client == 0)
                 return;
             const OrderPaymentFigures figures = OrderPayment::figures(db, client, order);
             CashOperation op;
             op.KassaData = QDateTime(QDate(2026, 1, 1).addDays(r.bounded(60)), QTime(13, 0));
             op.KassaMoney = r.bounded(4) != 0;
             op.amount = figures.proposed.isZero() ? Money::fromUnits(r.bounded(1, 50000) * 100LL) : figures.proposed;
             op.kod_sarticle = anyKey(db, r, Articles);
             op.KassaPrim = order ? OrderPayment::orderToPay(db, order).note : word(r);
             OrderPayment::pay(db, client, order, op, r.bounded(2));
         }},
        {"subscription type add", [](Database &db, R &r) {
             const Money price = Money::fromUnits(r.bounded(100, 3000) * 10000LL);
             SubscriptionTypes::add(db, {word(r), r.bounded(1, 10), {{word(r), 1800, price, price, 10}}});
         }},
        {"subscription sale", [](Database &db, R &r) {
             const qint64 client = anyKey(db, r, Clients);
             const qint64 type = anyKey(db, r, SubscriptionTypeRows);
             if (client == 0 || type == 0)
                 return;
             const QDate start = QDate(2026, 1, 1).addDays(r.bounded(60));
             const qint64 card = r.bounded(2) ? anyKey(db, r, Cards) : 0;
             const qint64 count = ClientSubscriptions::typeCount(db, type);
             const SubscriptionQuote quote = ClientSubscriptions::quote(ClientSubscriptions::visitPrices(db, type), count,
                                                                        ClientSubscriptions::cardPercent(db, card), Money());
             ClientSubscriptions::sell(db, client, {Counters::propose(db, Counter::Subscription), type, start,
                                                    start.addDays(90), count, card, r.bounded(3) ? quote.toCash : Money(), {}});
         }},
        {"subscription delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Subscriptions)) ClientSubscriptions::remove(db, k); }},
        {"schedule shift", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees))
                 WorkSchedule::makeShift(db, {k, QDate(2026, 1, 1).addDays(r.bounded(90))});
         }},
        {"work bonus or fine", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, Employees))
                 WorkBonus::add(db, {k, QDate(2026, 1, 1).addDays(r.bounded(90)), Money::fromUnits(r.bounded(1, 500) * 10000LL),
                                     word(r), r.bounded(2) == 0});
         }},
        {"work bonus delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Bonuses)) WorkBonus::remove(db, k); }},
        {"payroll sheet", [](Database &db, R &r) {
             // A new sheet, or a stored one saved again; a month with a paid
             // sheet drops its payments when the user agrees.
             const qint64 changing = r.bounded(2) ? anyKey(db, r, Sheets) : 0;
             PayrollSheet sheet{QString::number(Counters::propose(db, Counter::PayrollSheet)), QDate(2026, 4, 1),
                                payrollMonth(r), {}};
             if (changing) {
                 SqlQuery stored(db, "select salarynomer, salarymonth, salaryyear from SALARY where kod=:k");
                 stored.bind("k", changing).exec();
                 if (stored.next())
                     sheet = {stored.value(0).toString(), QDate(2026, 4, 2), {stored.value(2).toInt(), stored.value(1).toInt()}, {}};
             }
             sheet.rows = PayrollCalculation::calculate(TDM(db), sheet.month);
             if (sheet.rows.isEmpty())
                 return;
             const bool drop = PayrollJournal::hasPayments(db, PayrollJournal::sheetToSave(db, changing, sheet.month)) && r.bounded(2);
             PayrollJournal::save(db, changing, sheet, drop);
         }},
        {"salary payment", [](Database &db, R &r) {
             if (const qint64 k = anyKey(db, r, UnpaidSheets))
                 PayrollJournal::pay(db, k, {QDate(2026, 4, 5), r.bounded(4) != 0, r.bounded(2) == 0, PayrollJournal::paymentNote(db, k)},
                                     QTime(18, 0));
         }},
        {"payroll sheet delete", [](Database &db, R &r) { if (const qint64 k = anyKey(db, r, Sheets)) PayrollJournal::remove(db, k); }},
        {"organisation details", [](Database &db, R &r) {
             OrganisationDetails::Values v;
             for (const QString &column : OrganisationDetails::columns())
                 v.insert(column, word(r).left(10));
             OrganisationDetails::save(db, v);
         }},
    };
    return all;
}
