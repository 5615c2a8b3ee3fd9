// Every dialog that stores data, fed the values people and clipboards
// produce: each is refused with a message, or stored exactly as typed within
// its column's width; never a crash, never a partial row.
#include "catalogues/cash_articles.h"
#include "catalogues/discount_cards.h"
#include "catalogues/goods_catalogue.h"
#include "catalogues/production_calendar.h"
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/subscription_types.h"
#include "cash/cash_operations.h"
#include "cash/cash_orders.h"
#include "clients/client_account.h"
#include "clients/client_directory.h"
#include "clients/client_subscriptions.h"
#include "core/counters.h"
#include "core/data_module.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/organisation_details.h"
#include "core/directories/program_params.h"
#include "core/directories/user_directory.h"
#include "core/errors.h"
#include "core/rights.h"
#include "goods/goods_movement.h"
#include "orders/masters_on_shift.h"
#include "orders/order_book.h"
#include "orders/order_editor_data.h"
#include "orders/order_payment.h"
#include "orders/work_marks.h"
#include "staff/employee_directory.h"
#include "staff/payroll_journal.h"
#include "staff/work_bonus.h"
#include "staff/work_schedule.h"
#include "support/gtest_qt.h"
#include "support/test_database.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Every row of a table, as text: what a refused save must leave as it was.
QStringList dump(const Database &db, const QString &table)
{
    // Ordering by the first column makes the dump deterministic, so two dumps of a table nobody
    // touched compare equal. The table name is spliced into the SQL text, not bound, so it must
    // come from the schema, as dumpAll passes it.
    SqlQuery query(db, QStringLiteral("select * from %1 order by 1").arg(table));
    query.exec();
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // Every column is read as text, whatever its type, so a changed number, date or text shows
        // up as a different string.
        for (int i = 0; i < query.columnCount(); ++i)
            values << query.value(i).toString();
        // The separator keeps neighbouring values from running together: without it, the columns
        // ("ab", "c") and ("a", "bc") would give the same row.
        rows << values.join(QChar(0x1f));
    }
    return rows;
}

// Every row of the salon: a refused save may have begun in any table.
QStringList dumpAll(const Database &db)
{
    // Collects every table of the schema into one list, so comparing the list before and after a
    // save catches an insert, update or delete anywhere, not only in the table the dialog targets.
    QStringList rows;
    for (const TableDef &table : Schema::tables())
        for (const QString &row : dump(db, table.name))
            rows << table.name + QLatin1Char(':') + row;
    return rows;
}

// Gives `length` copies of one character: the 10000-character paste, and the texts exactly at and
// one past a column's width.
QString text(int length, QChar c = QLatin1Char('x'))
{
    return QString(length, c);
}

// The texts typed or pasted into a text box; the column's own width and one
// more are added per field.
QStringList badTexts()
{
    // A null string, spaces only, quotes of three kinds, SQL text, control characters, an embedded
    // NUL, a character built from several UTF-16 code units, and a paste far longer than any
    // column. Each value is either refused or must come back from the database exactly as typed.
    return {QString(), QStringLiteral("   "), QStringLiteral("O'Brien \"Кавычки\" `бэк`"),
            QStringLiteral("'; drop table SCLIENT; --"), QStringLiteral("a\x01" "b\tc\nd\x7f" "e\r"),
            QStringLiteral("нуль") + QChar(0) + QStringLiteral("внутри"), QStringLiteral("💇‍♀️ Стрижка"), text(10000)};
}

// Any comparison with NaN is false, so a NaN percentage is caught only by a check that tests for
// it or for finiteness; the bad-value cases expect it refused.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A valid employee that every employee case starts from, so the one field a case changes is the
// only thing wrong. Number 1 and hiring 2024-01-10 are the baselines the "number zero" and
// "dismissed before hired" cases break.
EmployeeData anEmployee()
{
    EmployeeData e;
    e.tabnomerint = 1;
    e.WORKNAME = QStringLiteral("Мастер");
    e.DATAIN = QDate(2024, 1, 10);
    e.CANPR = true;
    e.PR = 30;
    return e;
}

// A valid service that SetUp stores and the service cases spoil one field at a time.
ServiceData aService()
{
    ServiceData s;
    s.SERVICENAME = QStringLiteral("Стрижка");
    s.SERVICETIME = 3600;
    s.SERVICEPRICE = Money::fromRoubles(1500);
    return s;
}

// One promotion for the given service over January 2026, with begin and end times written as
// 9*3600 and 12*3600, so begin is below end; swapping them gives the "hours reversed" case.
PromotionData aPromotion(qint64 service)
{
    // Aggregate order of PromotionData: name, first and last day, begin and end time, percent,
    // services.
    return {QStringLiteral("Утро"), QDate(2026, 1, 1), QDate(2026, 1, 31), 9 * 3600, 12 * 3600, 10, {service}};
}

SubscriptionTypeData aSubscription()
{
    // Five visits with one service line; the subscription cases spoil either the visit count or
    // this first line.
    return {QStringLiteral("Пять стрижек"), 5, {{QStringLiteral("Стрижка"), 3600, Money::fromRoubles(200), Money::fromRoubles(1000), 10}}};
}

ClientData aClient()
{
    // CLIENTKOD 1 is shared by SetUp's client and every client the text fields add, so each such
    // save gives another client the same number; the text test accepts a refusal as long as it has
    // a message and writes nothing.
    ClientData c;
    c.CLIENTKOD = 1;
    c.CLIENTFIO = QStringLiteral("Иванова Анна");
    return c;
}

// What the dialogs of the salon's daily work need to exist: a master, a
// client, a good with a delivery of 100 pieces, a pre-booked order with
// one service line.
struct Salon {
    // Keys of the rows SetUp stores; zero until SetUp runs, so the factories must not be called
    // before it.
    qint64 service = 0;
    qint64 employee = 0;
    qint64 client = 0;
    qint64 good = 0;
    qint64 batch = 0;
    qint64 order = 0;
    qint64 subscriptionType = 0;
};

OrderDraft anOrder(const Database &db, const Salon &salon)
{
    // Books SetUp's client with SetUp's master on 2026-03-02 from 10:00 to 11:00. That is a day
    // after the goods receipt and the same day as the cash operation and the work mark.
    OrderDraft d;
    d.kod_sclient = salon.client;
    d.kod_swork = salon.employee;
    d.date = QDate(2026, 3, 2);
    d.start = QTime(10, 0);
    d.end = QTime(11, 0);
    // The service line is built from the catalogue for the order's start, as the editor builds it,
    // so its price and time come from what is stored, not from the draft.
    d.services = {OrderEditorData::serviceLine(db, salon.service, QDateTime(d.date, d.start))};
    return d;
}

// Booked as the editor books it; another order of the master at that time
// is booked anyway, as after the user's "yes".
BookedOrder book(Database &db, const OrderDraft &d)
{
    // Every draft from anOrder puts the same master at the same hour as SetUp's order, so each
    // booking after the first meets that clash and goes through only because the callback agrees.
    return OrderBook::book(db, d, [] { return true; });
}

ReceiptData aReceipt(const Salon &salon)
{
    // Receipt 1 of 100 pieces on 2026-03-01, bought at 100 and sold at 250; SetUp stores it as
    // salon.batch. The "beyond the stock" and "beyond the batch" cases ask for 101, one more than
    // it holds.
    ReceiptData r;
    r.num = 1;
    r.dt = QDate(2026, 3, 1);
    r.kod_smaterial = salon.good;
    r.materialprice = Money::fromRoubles(100);
    r.price = Money::fromRoubles(250);
    r.materialcount = 100;
    return r;
}

WriteOffData aWriteOff(const Salon &salon)
{
    // One piece off the batch on 2026-03-03, two days after it came in; the aggregate order is
    // date, batch, pieces, person, note.
    return {QDate(2026, 3, 3), salon.batch, 1, QStringLiteral("Мастер"), QStringLiteral("Брак")};
}

CashOperation anOperation()
{
    CashOperation op;
    // 500 at noon on the order's day; the negative and dateless cases spoil the amount and this
    // timestamp.
    op.KassaData = QDateTime(QDate(2026, 3, 2), QTime(12, 0));
    op.amount = Money::fromRoubles(500);
    return op;
}

CashOrder aCashOrder()
{
    // Cash order number 1 of 500 on the order's day; the numbering cases set 0 and -5, and the
    // amounts test replaces the number with the proposed one.
    CashOrder o;
    o.konomer = 1;
    o.kodata = QDate(2026, 3, 2);
    o.kosumma = Money::fromRoubles(500);
    o.kofio = QStringLiteral("Иванова Анна");
    o.koosn = QStringLiteral("Оплата услуг");
    return o;
}

WorkBonusData aBonus(const Salon &salon)
{
    // A bonus, not a fine (the last field false), of 1000 on 2026-03-05; the "before the hiring"
    // case moves the date to 2020, before the employee's 2024 hiring date.
    return {salon.employee, QDate(2026, 3, 5), Money::fromRoubles(1000), QStringLiteral("Выручка"), false};
}

// A payroll sheet of a month no sheet has yet (the salon keeps one a
// month), as the payroll dialog computes it.
PayrollSheet aSheet(Database &db)
{
    // n counts the SALARY rows already stored. With one row per sheet it numbers the sheets, so
    // each call picks a month no earlier call has used.
    const int n = int(SqlQuery::scalar(db, "select count(*) from SALARY").toLongLong());
    // Worked example: n = 0 gives January 2030, n = 11 gives December 2030, n = 13 gives February
    // 2031. A refused save leaves n unchanged, so the next call reuses the same month.
    const PayrollMonth month{2030 + n / 12, n % 12 + 1};
    // The sheet is numbered n + 1 and dated the first day of the month after the one it pays; its
    // rows come from PayrollCalculation for that month, so a month with nobody to pay gives no
    // rows.
    return {QString::number(n + 1), month.first().addMonths(1), month, PayrollCalculation::calculate(TDM(db), month)};
}

SubscriptionSale aSale(const Salon &salon)
{
    // Sale number 1 of five visits from 2026-03-01 to 2026-06-01, with 1000 going to the cash desk
    // at noon on the first day.
    return {1, salon.subscriptionType, QDate(2026, 3, 1), QDate(2026, 6, 1), 5, 0, Money::fromRoubles(1000),
            QDateTime(QDate(2026, 3, 1), QTime(12, 0))};
}

WorkMarks::Mark aMark(const Salon &salon)
{
    // A mark five minutes after salon.order's 10:00 start, by the order's own master; the empty
    // braces leave the rest unset.
    return {QDate(2026, 3, 2), QTime(10, 5), salon.employee, {}, {}};
}

// A text field of a dialog: the table and column it lands in, and the save
// with the value typed; returns the key of the row written. Some are kept
// without the spaces around them on purpose.
struct TextField {
    // Table and column where the typed text is read back; together they must name a column Schema
    // knows, or the text test stops.
    QString table;
    QString column;
    // Returns the key of the row written, read back by the table's first column. A negative key
    // skips the read-back, for values that are stored transformed.
    std::function<qint64(Database &, const QString &)> save;
    // When true, the read-back is compared with the typed text trimmed rather than as typed.
    bool keptTrimmed = false;
};

// A save with one nonsense number, date or range: always refused, with
// nothing written anywhere.
struct BadValue {
    // Label shown by SCOPED_TRACE when the case fails.
    const char *what;
    // Expected to throw DomainError; returning normally counts as the failure "accepted".
    std::function<void(Database &)> save;
};

std::vector<TextField> textFields(const Salon &salon)
{
    // Copied out so the promotion lambdas capture only the service key, not the whole Salon.
    const qint64 service = salon.service;
    // Catalogue fields: each lambda saves one new row with the typed text and returns its key.
    // Both SSERVICE name entries read SERVICENAME, once for a group and once for a service; both
    // SMATERIAL entries are the good and the group name.
    std::vector<TextField> fields = {
        {"SKARTA", "KARTANAME", [](Database &db, const QString &v) { return DiscountCards::add(db, v, 5); }},
        {"SSERVICE", "SERVICENAME", [](Database &db, const QString &v) { return ServiceCatalogue::addGroup(db, -1, v); }},
        {"SSERVICE", "SERVICENAME", [](Database &db, const QString &v) { ServiceData s = aService(); s.SERVICENAME = v; return ServiceCatalogue::addService(db, s); }},
        {"SSERVICE", "SERVICECODE", [](Database &db, const QString &v) { ServiceData s = aService(); s.SERVICECODE = v; return ServiceCatalogue::addService(db, s); }},
        {"SMATERIAL", "MATERIALNAME", [](Database &db, const QString &v) { return GoodsCatalogue::addGood(db, -1, v); }},
        {"SMATERIAL", "MATERIALNAME", [](Database &db, const QString &v) { return GoodsCatalogue::addGroup(db, -1, v); }},
        {"SARTICLE", "ArticleName", [](Database &db, const QString &v) { return CashArticles::add(db, true, {{}, v, {}}); }},
        {"SARTICLE", "ArticleKod", [](Database &db, const QString &v) { return CashArticles::add(db, true, {v, QStringLiteral("Статья"), {}}); }},
        {"SARTICLE", "ArticlePrim", [](Database &db, const QString &v) { return CashArticles::add(db, false, {{}, QStringLiteral("Статья"), v}); }},
        {"SACTION", "ActionName", [service](Database &db, const QString &v) { PromotionData p = aPromotion(service); p.ActionName = v; return Promotions::add(db, p); }},
        {"SABONEMENT", "abonementname", [](Database &db, const QString &v) { SubscriptionTypeData t = aSubscription(); t.abonementname = v; return SubscriptionTypes::add(db, t); }},
        // A user's name as the login lists it.
        {"SUSER", "USERNAME", [](Database &db, const QString &v) { return UserDirectory::add(db, {v, {}, QStringLiteral("1"), QString(RightsString::length, '0')}); }, true},
        {"SUSER", "PASS", [](Database &db, const QString &v) { UserDirectory::add(db, {QStringLiteral("Кассир"), {}, v, QString(RightsString::length, '0')}); return qint64(-1); }},
    };
    using Text = QString EmployeeData::*;
    // One field per employee text column. Each stores a fresh anEmployee with only the member
    // named by the pointer-to-member replaced by the typed text.
    for (const auto &[column, member] : std::initializer_list<std::pair<const char *, Text>>{
             {"WORKNAME", &EmployeeData::WORKNAME}, {"ADRESS", &EmployeeData::ADRESS}, {"TEL", &EmployeeData::TEL},
             {"JOB", &EmployeeData::JOB}, {"PASPORTNOMER", &EmployeeData::PASPORTNOMER},
             {"PASPORTSERIA", &EmployeeData::PASPORTSERIA}, {"PASPORTVIDAN", &EmployeeData::PASPORTVIDAN},
             {"INFO", &EmployeeData::INFO}})
        fields.push_back({"SWORK", column, [member](Database &db, const QString &v) {
                              EmployeeData e = anEmployee();
                              // `e.*member` writes through the pointer-to-member, so one lambda
                              // body serves every column in the list.
                              e.*member = v;
                              return EmployeeDirectory::add(db, e);
                          }});
    using ClientText = QString ClientData::*;
    // The same pattern for the client's text columns, each on a fresh aClient.
    for (const auto &[column, member] : std::initializer_list<std::pair<const char *, ClientText>>{
             {"CLIENTFIO", &ClientData::CLIENTFIO}, {"CLIENTTEL", &ClientData::CLIENTTEL},
             {"CLIENTTEL2", &ClientData::CLIENTTEL2}, {"CLIENTADRES", &ClientData::CLIENTADRES},
             {"CLIENTPRIM", &ClientData::CLIENTPRIM}, {"CLIENTKARTA", &ClientData::CLIENTKARTA}})
        fields.push_back({"SCLIENT", column, [member](Database &db, const QString &v) {
                              ClientData c = aClient();
                              c.*member = v;
                              return ClientDirectory::add(db, c);
                          }});
    // `row` picks the key of the row the field lands in.
    auto order = [salon](const std::function<void(OrderDraft &, const QString &)> &type, qint64 BookedOrder::*row) {
        // Each call books a new order for the same master and hour, so these fields depend on the
        // clash callback in book.
        return [salon, type, row](Database &db, const QString &v) { OrderDraft d = anOrder(db, salon); type(d, v); return book(db, d).*row; };
    };
    // Factory for receipt fields: a fresh aReceipt with one text member replaced; the key returned
    // is that of the new batch.
    auto receipt = [salon](QString ReceiptData::*member) {
        return [salon, member](Database &db, const QString &v) { ReceiptData r = aReceipt(salon); r.*member = v; return GoodsMovement::addReceipt(db, r); };
    };
    // Factory for write-off fields; each write-off takes one piece from salon.batch, whose 100
    // pieces outlast the number of values written.
    auto writeOff = [salon](QString WriteOffData::*member) {
        return [salon, member](Database &db, const QString &v) { WriteOffData w = aWriteOff(salon); w.*member = v; return GoodsMovement::addWriteOff(db, w); };
    };
    // Factory for cash order fields. Every issue keeps number 1 of aCashOrder, so a repeated
    // number must either be accepted or refused with nothing written.
    auto cashOrder = [](QString CashOrder::*member) {
        return [member](Database &db, const QString &v) { CashOrder o = aCashOrder(); o.*member = v; return CashOrders::issue(db, o); };
    };
    const std::vector<TextField> daily = {
        // The order editor: a new client typed in (name and phone kept
        // without the spaces around them), the order's note.
        {"SCLIENT", "CLIENTFIO", order([](OrderDraft &d, const QString &v) { d.kod_sclient = 0; d.clientName = v; }, &BookedOrder::kod_sclient), true},
        {"SCLIENT", "CLIENTTEL", order([](OrderDraft &d, const QString &v) { d.kod_sclient = 0; d.clientName = QStringLiteral("Петрова"); d.clientTel = v; }, &BookedOrder::kod_sclient), true},
        {"ZPLAN", "prim", order([](OrderDraft &d, const QString &v) { d.prim = v; }, &BookedOrder::kod)},
        // The cash operation, the order payment (with its cash order), the cash order.
        {"SKASSA", "KassaPrim", [](Database &db, const QString &v) { CashOperation op = anOperation(); op.KassaPrim = v; return CashOperations::add(db, op, true).kod; }},
        {"SKASSA", "KassaPrim", [salon](Database &db, const QString &v) {
             // Pays salon.order again for each accepted value, so one order collects several
             // payments over the loop.
             CashOperation op = anOperation();
             op.KassaPrim = v;
             return OrderPayment::pay(db, salon.client, salon.order, op, true).kod;
         }},
        {"KO", "kodeb", cashOrder(&CashOrder::kodeb)},
        {"KO", "kokredit", cashOrder(&CashOrder::kokredit)},
        {"KO", "kofio", cashOrder(&CashOrder::kofio)},
        {"KO", "koosn", cashOrder(&CashOrder::koosn)},
        // The goods receipt and write-off.
        {"UMATERIAL", "materialkod", receipt(&ReceiptData::materialkod)},
        {"UMATERIAL", "MATERIALSHTR", receipt(&ReceiptData::MATERIALSHTR)},
        {"UMATERIAL", "MATERIALARTIC", receipt(&ReceiptData::MATERIALARTIC)},
        {"UMATERIAL", "fio", receipt(&ReceiptData::fio)},
        {"UMATERIAL", "prim", receipt(&ReceiptData::prim)},
        {"UMATERIAL", "fio", writeOff(&WriteOffData::fio)},
        {"UMATERIAL", "prim", writeOff(&WriteOffData::prim)},
        // A bonus or fine, the payroll sheet's number, the salary payment's note.
        {"BONUSWORK", "BonusPrim", [salon](Database &db, const QString &v) { WorkBonusData b = aBonus(salon); b.BonusPrim = v; return WorkBonus::add(db, b); }},
        // The number, as the counter reads it.
        {"SALARY", "salarynomer", [](Database &db, const QString &v) { PayrollSheet sheet = aSheet(db); sheet.salarynomer = v; return PayrollJournal::save(db, 0, sheet, false); }, true},
        {"SKASSA", "KassaPrim", [](Database &db, const QString &v) {
             // Saving the sheet only makes the month to pay: the payment's refusal takes it back too.
             Transaction transaction(db);
             // A sheet of the next month with nothing typed, saved unagreed; only its payment
             // carries the typed note.
             const qint64 sheet = PayrollJournal::save(db, 0, aSheet(db), false);
             // Pays on 2026-03-31 at 18:00 with the typed text as the payment's note; a refusal
             // throws past commit, so the transaction is left uncommitted and the sheet saved
             // above is expected gone as well.
             PayrollJournal::pay(db, sheet, {QDate(2026, 3, 31), true, true, v}, QTime(18, 0));
             transaction.commit();
             // The cash row is found by its link to the sheet; scalar yields the first match.
             return SqlQuery::scalar(db, "select Kod from SKASSA where kod_salary = :s", {{"s", sheet}}).toLongLong();
         }},
    };
    // Appended after the catalogue fields, so daily work runs on a salon that already holds
    // whatever those saves stored.
    fields.insert(fields.end(), daily.begin(), daily.end());
    // One field per organisation detail column, each saved alone. The key 1 returned assumes
    // SMAIN's details sit in the row whose first column is 1.
    for (const QString &column : OrganisationDetails::columns())
        fields.push_back({"SMAIN", column, [column](Database &db, const QString &v) {
                              OrganisationDetails::save(db, {{column, v}});
                              return qint64(1);
                          }});
    return fields;
}

std::vector<BadValue> badValues(const Salon &salon)
{
    const qint64 service = salon.service;
    // Each factory takes a "spoil" that breaks one field of a valid fixture, so a refusal can only
    // be for the nonsense the case names.
    auto employee = [](const std::function<void(EmployeeData &)> &spoil) {
        return [spoil](Database &db) { EmployeeData e = anEmployee(); spoil(e); EmployeeDirectory::add(db, e); };
    };
    auto serviceWith = [](const std::function<void(ServiceData &)> &spoil) {
        return [spoil](Database &db) { ServiceData s = aService(); spoil(s); ServiceCatalogue::addService(db, s); };
    };
    auto promotion = [service](const std::function<void(PromotionData &)> &spoil) {
        return [spoil, service](Database &db) { PromotionData p = aPromotion(service); spoil(p); Promotions::add(db, p); };
    };
    auto subscription = [](const std::function<void(SubscriptionTypeData &)> &spoil) {
        return [spoil](Database &db) { SubscriptionTypeData t = aSubscription(); spoil(t); SubscriptionTypes::add(db, t); };
    };
    auto params = [](const std::function<void(ProgramParams &)> &spoil) {
        // Starts from the parameters as stored, not from defaults, so only the spoiled value is
        // nonsense when it is written back.
        return [spoil](Database &db) { ProgramParams p = ProgramParamsStore::read(db); spoil(p); ProgramParamsStore::write(db, p); };
    };
    auto client = [](const std::function<void(ClientData &)> &spoil) {
        return [spoil](Database &db) { ClientData c = aClient(); spoil(c); ClientDirectory::add(db, c); };
    };
    auto order = [salon](const std::function<void(OrderDraft &)> &spoil) {
        return [spoil, salon](Database &db) { OrderDraft d = anOrder(db, salon); spoil(d); book(db, d); };
    };
    // Adds a goods line from salon.batch to an otherwise valid order and sets its pieces: 0, -2
    // and 101, the last being one more than the batch's 100.
    auto orderGoods = [salon](qint64 pieces) {
        return [salon, pieces](Database &db) {
            OrderDraft d = anOrder(db, salon);
            d.goods = {OrderEditorData::goodsLine(db, salon.batch)};
            d.goods[0].materialcount = pieces;
            book(db, d);
        };
    };
    auto mark = [salon](WorkMarks::Mode mode, const std::function<void(WorkMarks::Mark &)> &spoil) {
        // Marks salon.order in the given mode; "completion of an order not begun" spoils nothing
        // and relies on SetUp's order never having been started.
        return [salon, mode, spoil](Database &db) { WorkMarks::Mark m = aMark(salon); spoil(m); WorkMarks::mark(db, salon.order, mode, m); };
    };
    auto payment = [salon](const std::function<void(CashOperation &)> &spoil) {
        return [salon, spoil](Database &db) { CashOperation op = anOperation(); spoil(op); OrderPayment::pay(db, salon.client, salon.order, op, true); };
    };
    auto operation = [](const std::function<void(CashOperation &)> &spoil) {
        return [spoil](Database &db) { CashOperation op = anOperation(); spoil(op); CashOperations::add(db, op, true); };
    };
    auto cashOrder = [](const std::function<void(CashOrder &)> &spoil) {
        return [spoil](Database &db) { CashOrder o = aCashOrder(); spoil(o); CashOrders::issue(db, o); };
    };
    auto receipt = [salon](const std::function<void(ReceiptData &)> &spoil) {
        return [salon, spoil](Database &db) { ReceiptData r = aReceipt(salon); spoil(r); GoodsMovement::addReceipt(db, r); };
    };
    auto writeOff = [salon](const std::function<void(WriteOffData &)> &spoil) {
        return [salon, spoil](Database &db) { WriteOffData w = aWriteOff(salon); spoil(w); GoodsMovement::addWriteOff(db, w); };
    };
    auto bonus = [salon](const std::function<void(WorkBonusData &)> &spoil) {
        return [salon, spoil](Database &db) { WorkBonusData b = aBonus(salon); spoil(b); WorkBonus::add(db, b); };
    };
    auto sheet = [](const std::function<void(PayrollSheet &)> &spoil) {
        return [spoil](Database &db) { PayrollSheet p = aSheet(db); spoil(p); PayrollJournal::save(db, 0, p, false); };
    };
    auto sale = [salon](const std::function<void(SubscriptionSale &)> &spoil) {
        return [salon, spoil](Database &db) { SubscriptionSale s = aSale(salon); spoil(s); ClientSubscriptions::sell(db, salon.client, s); };
    };
    // Catalogue and settings cases. Each lambda, or a factory's spoil, changes one thing, and
    // every case is expected to throw with nothing written anywhere.
    std::vector<BadValue> values = {
        {"card percent below 0", [](Database &db) { DiscountCards::add(db, "Карта", -1); }},
        {"card percent over 100", [](Database &db) { DiscountCards::add(db, "Карта", 101); }},
        {"card percent NaN", [](Database &db) { DiscountCards::add(db, "Карта", nan); }},
        {"card percent infinite", [](Database &db) { DiscountCards::add(db, "Карта", inf); }},
        {"service price negative", serviceWith([](ServiceData &s) { s.SERVICEPRICE = Money::fromRoubles(-1); })},
        {"service cost negative", serviceWith([](ServiceData &s) { s.SERVICESUMMA = Money::fromRoubles(-1); })},
        {"service time negative", serviceWith([](ServiceData &s) { s.SERVICETIME = -60; })},
        {"service percent NaN", serviceWith([](ServiceData &s) { s.SERVICEPRSALARY = nan; })},
        {"service percent over 100", serviceWith([](ServiceData &s) { s.SERVICEPRSALARY = 1000; })},
        {"employee percent negative", employee([](EmployeeData &e) { e.PR = -5; })},
        {"employee percent NaN", employee([](EmployeeData &e) { e.PR = nan; })},
        {"employee salary negative", employee([](EmployeeData &e) { e.CANSALARY = true; e.SALARY = Money::fromRoubles(-100); })},
        {"employee dismissed before hired", employee([](EmployeeData &e) { e.OUTB = true; e.DATAOUT = e.DATAIN.addDays(-1); })},
        {"employee without hiring date", employee([](EmployeeData &e) { e.DATAIN = {}; })},
        {"employee number zero", employee([](EmployeeData &e) { e.tabnomerint = 0; })},
        {"employee number negative", employee([](EmployeeData &e) { e.tabnomerint = -7; })},
        {"promotion ends before it begins", promotion([](PromotionData &p) { p.ActionDataEnd = p.ActionDataBegin.addDays(-1); })},
        {"promotion hours reversed", promotion([](PromotionData &p) { std::swap(p.ActionTimeBegin, p.ActionTimeEnd); })},
        {"promotion percent over 100", promotion([](PromotionData &p) { p.ActionPr = 150; })},
        {"promotion percent negative", promotion([](PromotionData &p) { p.ActionPr = -10; })},
        {"promotion without a date", promotion([](PromotionData &p) { p.ActionDataBegin = {}; })},
        {"subscription of no visits", subscription([](SubscriptionTypeData &t) { t.abonementcount = 0; })},
        {"subscription of negative visits", subscription([](SubscriptionTypeData &t) { t.abonementcount = -3; })},
        {"subscription price negative", subscription([](SubscriptionTypeData &t) { t.services[0].aserviceprice = Money::fromRoubles(-1); })},
        {"subscription percent NaN", subscription([](SubscriptionTypeData &t) { t.services[0].aserviceprsalary = nan; })},
        {"calendar month 0", [](Database &db) { ProductionCalendar::setMonth(db, 2026, 0, 160); }},
        {"calendar month 13", [](Database &db) { ProductionCalendar::setMonth(db, 2026, 13, 160); }},
        {"calendar hours negative", [](Database &db) { ProductionCalendar::setMonth(db, 2026, 5, -1); }},
        {"calendar hours beyond the month", [](Database &db) { ProductionCalendar::setMonth(db, 2026, 5, 1000); }},
        {"calendar year 0", [](Database &db) { ProductionCalendar::setMonth(db, 0, 5, 160); }},
        {"slot of no length", params([](ProgramParams &p) { p.TIMEIND = QTime(0, 0); })},
        {"closing before opening", params([](ProgramParams &p) { p.TIMEEND = p.TIMESTART.addSecs(-3600); })},
        {"no closing time", params([](ProgramParams &p) { p.TIMEEND = QTime(); })},
        {"hours per day 25", params([](ProgramParams &p) { p.HOUROFDAY = 25; })},
        {"VAT negative", params([](ProgramParams &p) { p.PRNDS = -1; })},
        {"VAT over 100", params([](ProgramParams &p) { p.PRNDS = 101; })},
        {"counter negative", params([](ProgramParams &p) { p.ZAKAZNOMER = -1; })},
        {"client number negative", client([](ClientData &c) { c.CLIENTKOD = -1; })},
        {"user rights of another length", [](Database &db) { UserDirectory::add(db, {"Кассир", {}, "1", "1"}); }},
    };
    // Daily-work cases on SetUp's order, client, batch and master, appended after the catalogue
    // cases.
    std::vector<BadValue> daily = {
        {"order without a master", order([](OrderDraft &d) { d.kod_swork = 0; })},
        {"order of a master not there", order([](OrderDraft &d) { d.kod_swork = 999; })},
        {"order without a client", order([](OrderDraft &d) { d.kod_sclient = 0; d.clientName = QStringLiteral("  "); })},
        {"order without services", order([](OrderDraft &d) { d.services.clear(); })},
        {"order without a date", order([](OrderDraft &d) { d.date = {}; })},
        {"order ending before it starts", order([](OrderDraft &d) { d.end = d.start.addSecs(-60); })},
        {"order of an unknown state", order([](OrderDraft &d) { d.zakaztype = OrderState(7); })},
        {"order goods of no pieces", orderGoods(0)},
        {"order goods of negative pieces", orderGoods(-2)},
        {"order goods beyond the stock", orderGoods(101)},
        {"work mark without a master", mark(WorkMarks::Mode::Start, [](WorkMarks::Mark &m) { m.kod_swork = 0; })},
        {"work mark without a time", mark(WorkMarks::Mode::Start, [](WorkMarks::Mark &m) { m.time = {}; })},
        {"completion of an order not begun", mark(WorkMarks::Mode::Completion, [](WorkMarks::Mark &) {})},
        {"order payment negative", payment([](CashOperation &op) { op.amount = Money::fromRoubles(-500); })},
        {"order payment without a date", payment([](CashOperation &op) { op.KassaData = {}; })},
        {"cash operation negative", operation([](CashOperation &op) { op.amount = Money::fromRoubles(-1); })},
        {"cash operation without a date", operation([](CashOperation &op) { op.KassaData = {}; })},
        {"cash order of an unknown kind", cashOrder([](CashOrder &o) { o.kotype = CashOrderKind(3); })},
        {"cash order without a date", cashOrder([](CashOrder &o) { o.kodata = {}; })},
        {"cash order numbered 0", cashOrder([](CashOrder &o) { o.konomer = 0; })},
        {"cash order numbered below 0", cashOrder([](CashOrder &o) { o.konomer = -5; })},
        {"cash order negative", cashOrder([](CashOrder &o) { o.kosumma = Money::fromRoubles(-1); })},
        {"receipt without a good", receipt([](ReceiptData &r) { r.kod_smaterial = 0; })},
        {"receipt of no pieces", receipt([](ReceiptData &r) { r.materialcount = 0; })},
        {"receipt of negative pieces", receipt([](ReceiptData &r) { r.materialcount = -3; })},
        {"receipt price negative", receipt([](ReceiptData &r) { r.materialprice = Money::fromRoubles(-1); })},
        {"receipt sale price negative", receipt([](ReceiptData &r) { r.price = Money::fromRoubles(-1); })},
        {"receipt without a date", receipt([](ReceiptData &r) { r.dt = {}; })},
        {"write-off without a batch", writeOff([](WriteOffData &w) { w.kod_umaterial = 0; })},
        {"write-off of no pieces", writeOff([](WriteOffData &w) { w.materialcount = 0; })},
        {"write-off of negative pieces", writeOff([](WriteOffData &w) { w.materialcount = -1; })},
        {"write-off beyond the batch", writeOff([](WriteOffData &w) { w.materialcount = 101; })},
        {"write-off without a date", writeOff([](WriteOffData &w) { w.dt = {}; })},
        {"shift before the hiring", [salon](Database &db) { WorkSchedule::makeShift(db, {salon.employee, QDate(2020, 1, 1)}); }},
        {"shift hours without times", [salon](Database &db) { WorkSchedule::setHours(db, {{salon.employee, QDate(2026, 3, 4)}}, {}, {}); }},
        {"master on shift not chosen", [](Database &db) { MastersOnShift::add(db, QDate(2026, 3, 4), 0, QTime(9, 0), QTime(18, 0)); }},
        {"master on shift ending before start", [salon](Database &db) { MastersOnShift::add(db, QDate(2026, 3, 4), salon.employee, QTime(18, 0), QTime(9, 0)); }},
        {"master on shift without a day", [salon](Database &db) { MastersOnShift::add(db, {}, salon.employee, QTime(9, 0), QTime(18, 0)); }},
        {"bonus of nothing", bonus([](WorkBonusData &b) { b.BonusSumma = Money(); })},
        {"bonus negative", bonus([](WorkBonusData &b) { b.BonusSumma = Money::fromRoubles(-100); })},
        {"bonus before the hiring", bonus([](WorkBonusData &b) { b.BonusData = QDate(2020, 1, 1); })},
        {"bonus without a date", bonus([](WorkBonusData &b) { b.BonusData = {}; })},
        {"bonus without an employee", bonus([](WorkBonusData &b) { b.kod_swork = 0; })},
        {"payroll sheet of nobody", sheet([](PayrollSheet &p) { p.rows.clear(); })},
        {"payroll sheet without a date", sheet([](PayrollSheet &p) { p.salarydata = {}; })},
        {"payroll sheet of month 13", sheet([](PayrollSheet &p) { p.month.month = 13; })},
        {"salary payment without a day", [](Database &db) {
             // The sheet is saved and then paid with an invalid date, all inside one transaction;
             // the refusal leaves it uncommitted, so the sheet insert must vanish too for the
             // dumps to match.
             Transaction transaction(db);
             PayrollJournal::pay(db, PayrollJournal::save(db, 0, aSheet(db), false), {QDate(), true, true, {}}, QTime(18, 0));
             transaction.commit();
         }},
        {"salary paid twice", [](Database &db) {
             Transaction transaction(db);
             // The first payment is valid and goes through; only the second is expected to throw,
             // taking the first payment and the sheet with it since nothing was committed.
             const qint64 kod = PayrollJournal::save(db, 0, aSheet(db), false);
             PayrollJournal::pay(db, kod, {QDate(2026, 3, 31), true, false, {}}, QTime(18, 0));
             PayrollJournal::pay(db, kod, {QDate(2026, 3, 31), true, false, {}}, QTime(18, 0));
             transaction.commit();
         }},
        {"subscription sale without a type", sale([](SubscriptionSale &s) { s.kod_abonement = 0; })},
        {"subscription sale of no visits", sale([](SubscriptionSale &s) { s.abonementcount = 0; })},
        {"subscription sale of negative visits", sale([](SubscriptionSale &s) { s.abonementcount = -2; })},
        {"subscription sale ending before it starts", sale([](SubscriptionSale &s) { s.abonementdateend = s.abonementdatestart.addDays(-1); })},
        {"subscription sale without dates", sale([](SubscriptionSale &s) { s.abonementdatestart = {}; })},
        {"subscription sale paying a negative sum", sale([](SubscriptionSale &s) { s.toCash = Money::fromRoubles(-1); })},
        {"payroll sheet in fractions of a kopeck", sheet([](PayrollSheet &p) {
             // Adds 50 units to the first row's salary, which this case's name calls a fraction of
             // a kopeck. A month with no rows gets the empty-sheet refusal instead, so the case
             // still throws.
             if (!p.rows.isEmpty())
                 p.rows[0].oklad += Money::fromUnits(50);
             else
                 p.rows.clear();   // nobody to pay: refused all the same
         })},
    };
    // Catalogue cases run first, then daily ones, all on one database; each must leave it exactly
    // as it found it.
    values.insert(values.end(), daily.begin(), daily.end());
    return values;
}

class BadInput : public ::testing::Test
{
protected:
    // Runs before each test on its own fresh TestDatabase. The order of steps matters: the batch
    // needs the good, and the order needs the service, master and client.
    void SetUp() override
    {
        Database &db = t.db();
        salon.service = ServiceCatalogue::addService(db, aService());
        salon.employee = EmployeeDirectory::add(db, anEmployee());
        salon.client = ClientDirectory::add(db, aClient());
        salon.good = GoodsCatalogue::addGood(db, -1, QStringLiteral("Шампунь"));
        // The receipt's key becomes the batch that write-offs and order goods draw on.
        salon.batch = GoodsMovement::addReceipt(db, aReceipt(salon));
        // The booked order's key; payments, work marks and the "not begun" completion all use it.
        salon.order = book(db, anOrder(db, salon)).kod;
        salon.subscriptionType = SubscriptionTypes::add(db, aSubscription());
    }

    // Declared before salon and constructed before SetUp runs, so every test starts from an empty
    // salon plus SetUp's rows.
    TestDatabase t;
    Salon salon;
};

} // namespace

TEST_F(BadInput, TextIsRefusedOrStoredExactlyWithinItsWidth)
{
    for (const TextField &field : textFields(salon)) {
        // A field naming a column the schema lacks stops the test here, rather than the read-back
        // later querying a missing column.
        const ColumnDef *column = Schema::column(field.table, field.column);
        ASSERT_TRUE(column) << QString(field.table + "." + field.column).toStdString();
        QStringList values = badTexts();
        // A width of 0 means the column has no length limit to test. Otherwise a text exactly that
        // wide, filled with a character other than the default, must fit, and one character more
        // must be refused.
        if (column->width > 0)
            values << text(column->width, QChar(0x416)) << text(column->width + 1);
        for (const QString &value : values) {
            // Only the first 40 characters go into the trace, so the 10000-character value does
            // not flood the report.
            SCOPED_TRACE(QString(field.table + "." + field.column + " = " + value.left(40)).toStdString());
            // Taken before each value, so a refused save is compared against the salon as the
            // previous accepted value left it.
            const QStringList before = dumpAll(t.db());
            qint64 key = 0;
            try {
                key = field.save(t.db(), value);
            } catch (const DomainError &e) {
                // A refusal must explain itself; a message of only whitespace counts as none.
                EXPECT_FALSE(e.message().trimmed().isEmpty());
                // The whole schema is compared, so a save that wrote one table and then failed on
                // another is caught.
                EXPECT_EQ(dumpAll(t.db()), before) << "a refused save changed the salon";
                continue;
            }
            // A negative key marks a field whose stored form is meant to differ from what was
            // typed, so there is nothing to read back.
            if (key < 0)
                continue;   // stored transformed on purpose (a password is kept as its hash)
            // An accepted value longer than the width means the database stored more than the
            // column declares, or truncated it silently.
            EXPECT_TRUE(column->width == 0 || value.size() <= column->width) << "stored beyond the width";
            // The key column is taken to be the table's first declared column.
            const QString keyColumn = Schema::table(field.table)->columns.first().name;
            const QVariant stored = SqlQuery::scalar(t.db(), QStringLiteral("select %1 from %2 where %3 = :k")
                                                                  .arg(field.column, field.table, keyColumn), {{"k", key}});
            // keptTrimmed fields compare with the typed text trimmed; e.g. "  Анна " must come
            // back as "Анна", and a spaces-only value as an empty string.
            const QString expected = field.keptTrimmed ? value.trimmed() : value;
            // Compared as text, so a NUL dropped, a control character changed or a quote escaped
            // into the stored value all show up here.
            EXPECT_EQ(stored.toString(), expected) << "stored otherwise than typed";
        }
    }
}

TEST_F(BadInput, NonsenseNumbersDatesAndRangesAreRefusedWithNothingWritten)
{
    // Runs every case in turn on the same database, each expected to leave it unchanged, so a case
    // that wrongly writes also disturbs the next case's baseline.
    for (const BadValue &bad : badValues(salon)) {
        SCOPED_TRACE(bad.what);
        const QStringList before = dumpAll(t.db());
        try {
            bad.save(t.db());
            // Reached only if the save returned; the dump comparison below runs either way.
            ADD_FAILURE() << "accepted";
        } catch (const DomainError &e) {
            // The refusal must carry a message; which message it is, is not checked here.
            EXPECT_FALSE(e.message().trimmed().isEmpty());
        }
        // Runs whether the save threw or not, so an accepted save is reported twice: "accepted"
        // and the changed dump.
        EXPECT_EQ(dumpAll(t.db()), before);
    }
}

// Every amount typed where money changes hands is whole kopecks and no more
// than a cash order can print: two decimals are stored as typed, a third or
// a milliard is refused with a message naming the field, nothing written.
TEST_F(BadInput, AmountsThatChangeHandsAreWholeKopecks)
{
    // `field` is the label the refusal message must quote, between the quote marks checked below.
    struct Command {
        const char *what;
        const char *field;
        std::function<void(Database &, Money)> save;
    };
    // Copied so the lambdas capture a value, not the fixture's member.
    const Salon s = salon;
    // A cash operation stored up front that the "edited" command rewrites with each amount.
    const qint64 stored = CashOperations::add(t.db(), anOperation()).kod;
    const Command commands[] = {
        {"order payment", "Сумма", [s](Database &db, Money m) {
             CashOperation op = anOperation();
             op.amount = m;
             OrderPayment::pay(db, s.client, s.order, op, true);
         }},
        {"cash operation", "Сумма", [](Database &db, Money m) {
             CashOperation op = anOperation();
             op.amount = m;
             CashOperations::add(db, op, true);
         }},
        {"cash operation edited", "Сумма", [stored](Database &db, Money m) {
             CashOperation op = anOperation();
             op.amount = m;
             CashOperations::edit(db, stored, op);
         }},
        {"cash order", "Сумма", [](Database &db, Money m) {
             CashOrder o = aCashOrder();
             // Takes the number the counter proposes for this kind, rather than the fixed 1 of
             // aCashOrder, and records it as the proposed one as well.
             o.konomer = o.proposed = CashOrders::proposeNumber(db, o.kotype);
             o.kosumma = m;
             CashOrders::issue(db, o);
         }},
        {"client's account", "Сумма", [s](Database &db, Money m) {
             // The amount goes in negated; the other fields of the entry stay fixed.
             ClientAccount::add(db, s.client, {QDateTime(QDate(2026, 3, 2), QTime(12, 0)), -m, true, {}, 0});
         }},
        {"subscription sale", "В кассу", [s](Database &db, Money m) {
             SubscriptionSale sale = aSale(s);
             // The subscription counter's proposal, taken the same way as the cash order's number.
             sale.abonementnomer = sale.proposed = Counters::propose(db, Counter::Subscription);
             sale.toCash = m;
             ClientSubscriptions::sell(db, s.client, sale);
         }},
        {"bonus", "Сумма", [s](Database &db, Money m) {
             WorkBonusData b = aBonus(s);
             b.BonusSumma = m;
             WorkBonus::add(db, b);
         }},
        {"fine", "Сумма", [s](Database &db, Money m) {
             WorkBonusData b = aBonus(s);
             b.BonusSumma = m;
             // Same as the bonus but marked as a fine, so both kinds of staff money face the same
             // amounts.
             b.Shtraf = true;
             WorkBonus::add(db, b);
         }},
    };
    struct Amount {
        const char *typed;
        bool stored;
    };
    // Two decimals up to 999 999 999.99 are accepted; a third decimal, even a trailing one as in
    // 100.125, or a milliard is refused.
    const Amount amounts[] = {
        {"0.01", true},          {"100.12", true},   {"999 999 999.99", true},  {"0.005", false},
        {"100.125", false},      {"0.0001", false},  {"999 999 999.999", false}, {"1 000 000 000", false},
    };
    for (const Command &c : commands) {
        for (const Amount &a : amounts) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(c.what, a.typed).toStdString());
            // Dereferenced without a check, so Money::parse must accept all eight texts,
            // three-decimal ones included; the refusal then comes from the save, not from parsing.
            const Money amount = *Money::parse(QString::fromUtf8(a.typed));
            // Taken before each amount, since an accepted amount changes the salon for the amounts
            // after it.
            const QStringList before = dumpAll(t.db());
            try {
                c.save(t.db(), amount);
                // An amount the table marks as refused but which came through fails here.
                EXPECT_TRUE(a.stored) << "accepted";
            } catch (const DomainError &e) {
                EXPECT_FALSE(a.stored) << e.message().toStdString();
                // The message must name the field between «» quotes, e.g. «Сумма», or «В кассу»
                // for the subscription sale.
                EXPECT_TRUE(e.message().contains(QStringLiteral("«%1»").arg(QString::fromUtf8(c.field))))
                    << e.message().toStdString();
                // Checked only on refusal; an accepted amount is meant to write.
                EXPECT_EQ(dumpAll(t.db()), before);
            }
        }
    }
}
