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
#include "clients/client_directory.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/directories/organisation_details.h"
#include "core/directories/program_params.h"
#include "core/directories/user_directory.h"
#include "core/errors.h"
#include "core/rights.h"
#include "staff/employee_directory.h"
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
    SqlQuery query(db, QStringLiteral("select * from %1 order by 1").arg(table));
    query.exec();
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.columnCount(); ++i)
            values << query.value(i).toString();
        rows << values.join(QChar(0x1f));
    }
    return rows;
}

QString text(int length, QChar c = QLatin1Char('x'))
{
    return QString(length, c);
}

// The texts typed or pasted into a text box; the column's own width and one
// more are added per field.
QStringList badTexts()
{
    return {QString(), QStringLiteral("   "), QStringLiteral("O'Brien \"Кавычки\" `бэк`"),
            QStringLiteral("'; drop table SCLIENT; --"), QStringLiteral("a\x01" "b\tc\nd\x7f" "e\r"),
            QStringLiteral("нуль") + QChar(0) + QStringLiteral("внутри"), QStringLiteral("💇‍♀️ Стрижка"), text(10000)};
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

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

ServiceData aService()
{
    ServiceData s;
    s.SERVICENAME = QStringLiteral("Стрижка");
    s.SERVICETIME = 3600;
    s.SERVICEPRICE = Money::fromRoubles(1500);
    return s;
}

PromotionData aPromotion(qint64 service)
{
    return {QStringLiteral("Утро"), QDate(2026, 1, 1), QDate(2026, 1, 31), 9 * 3600, 12 * 3600, 10, {service}};
}

SubscriptionTypeData aSubscription()
{
    return {QStringLiteral("Пять стрижек"), 5, {{QStringLiteral("Стрижка"), 3600, Money::fromRoubles(200), Money::fromRoubles(1000), 10}}};
}

ClientData aClient()
{
    ClientData c;
    c.CLIENTKOD = 1;
    c.CLIENTFIO = QStringLiteral("Иванова Анна");
    return c;
}

// A text field of a dialog: the table and column it lands in, and the save
// with the value typed; returns the key of the row written.
struct TextField {
    QString table;
    QString column;
    std::function<qint64(Database &, const QString &)> save;
};

// A save with one nonsense number, date or range: always refused.
struct BadValue {
    const char *what;
    const char *table;
    std::function<void(Database &)> save;
};

std::vector<TextField> textFields(qint64 service)
{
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
        {"SUSER", "USERNAME", [](Database &db, const QString &v) { return UserDirectory::add(db, {v, {}, QStringLiteral("1"), QString(RightsString::length, '0')}); }},
        {"SUSER", "PASS", [](Database &db, const QString &v) { UserDirectory::add(db, {QStringLiteral("Кассир"), {}, v, QString(RightsString::length, '0')}); return qint64(-1); }},
    };
    using Text = QString EmployeeData::*;
    for (const auto &[column, member] : std::initializer_list<std::pair<const char *, Text>>{
             {"WORKNAME", &EmployeeData::WORKNAME}, {"ADRESS", &EmployeeData::ADRESS}, {"TEL", &EmployeeData::TEL},
             {"JOB", &EmployeeData::JOB}, {"PASPORTNOMER", &EmployeeData::PASPORTNOMER},
             {"PASPORTSERIA", &EmployeeData::PASPORTSERIA}, {"PASPORTVIDAN", &EmployeeData::PASPORTVIDAN},
             {"INFO", &EmployeeData::INFO}})
        fields.push_back({"SWORK", column, [member](Database &db, const QString &v) {
                              EmployeeData e = anEmployee();
                              e.*member = v;
                              return EmployeeDirectory::add(db, e);
                          }});
    using ClientText = QString ClientData::*;
    for (const auto &[column, member] : std::initializer_list<std::pair<const char *, ClientText>>{
             {"CLIENTFIO", &ClientData::CLIENTFIO}, {"CLIENTTEL", &ClientData::CLIENTTEL},
             {"CLIENTTEL2", &ClientData::CLIENTTEL2}, {"CLIENTADRES", &ClientData::CLIENTADRES},
             {"CLIENTPRIM", &ClientData::CLIENTPRIM}, {"CLIENTKARTA", &ClientData::CLIENTKARTA}})
        fields.push_back({"SCLIENT", column, [member](Database &db, const QString &v) {
                              ClientData c = aClient();
                              c.*member = v;
                              return ClientDirectory::add(db, c);
                          }});
    for (const QString &column : OrganisationDetails::columns())
        fields.push_back({"SMAIN", column, [column](Database &db, const QString &v) {
                              OrganisationDetails::save(db, {{column, v}});
                              return qint64(1);
                          }});
    return fields;
}

std::vector<BadValue> badValues(qint64 service)
{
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
        return [spoil](Database &db) { ProgramParams p = ProgramParamsStore::read(db); spoil(p); ProgramParamsStore::write(db, p); };
    };
    auto client = [](const std::function<void(ClientData &)> &spoil) {
        return [spoil](Database &db) { ClientData c = aClient(); spoil(c); ClientDirectory::add(db, c); };
    };
    return {
        {"card percent below 0", "SKARTA", [](Database &db) { DiscountCards::add(db, "Карта", -1); }},
        {"card percent over 100", "SKARTA", [](Database &db) { DiscountCards::add(db, "Карта", 101); }},
        {"card percent NaN", "SKARTA", [](Database &db) { DiscountCards::add(db, "Карта", nan); }},
        {"card percent infinite", "SKARTA", [](Database &db) { DiscountCards::add(db, "Карта", inf); }},
        {"service price negative", "SSERVICE", serviceWith([](ServiceData &s) { s.SERVICEPRICE = Money::fromRoubles(-1); })},
        {"service cost negative", "SSERVICE", serviceWith([](ServiceData &s) { s.SERVICESUMMA = Money::fromRoubles(-1); })},
        {"service time negative", "SSERVICE", serviceWith([](ServiceData &s) { s.SERVICETIME = -60; })},
        {"service percent NaN", "SSERVICE", serviceWith([](ServiceData &s) { s.SERVICEPRSALARY = nan; })},
        {"service percent over 100", "SSERVICE", serviceWith([](ServiceData &s) { s.SERVICEPRSALARY = 1000; })},
        {"employee percent negative", "SWORK", employee([](EmployeeData &e) { e.PR = -5; })},
        {"employee percent NaN", "SWORK", employee([](EmployeeData &e) { e.PR = nan; })},
        {"employee salary negative", "SWORK", employee([](EmployeeData &e) { e.CANSALARY = true; e.SALARY = Money::fromRoubles(-100); })},
        {"employee dismissed before hired", "SWORK", employee([](EmployeeData &e) { e.OUTB = true; e.DATAOUT = e.DATAIN.addDays(-1); })},
        {"employee without hiring date", "SWORK", employee([](EmployeeData &e) { e.DATAIN = {}; })},
        {"employee number zero", "SWORK", employee([](EmployeeData &e) { e.tabnomerint = 0; })},
        {"employee number negative", "SWORK", employee([](EmployeeData &e) { e.tabnomerint = -7; })},
        {"promotion ends before it begins", "SACTION", promotion([](PromotionData &p) { p.ActionDataEnd = p.ActionDataBegin.addDays(-1); })},
        {"promotion hours reversed", "SACTION", promotion([](PromotionData &p) { std::swap(p.ActionTimeBegin, p.ActionTimeEnd); })},
        {"promotion percent over 100", "SACTION", promotion([](PromotionData &p) { p.ActionPr = 150; })},
        {"promotion percent negative", "SACTION", promotion([](PromotionData &p) { p.ActionPr = -10; })},
        {"promotion without a date", "SACTION", promotion([](PromotionData &p) { p.ActionDataBegin = {}; })},
        {"subscription of no visits", "SABONEMENT", subscription([](SubscriptionTypeData &t) { t.abonementcount = 0; })},
        {"subscription of negative visits", "SABONEMENT", subscription([](SubscriptionTypeData &t) { t.abonementcount = -3; })},
        {"subscription price negative", "SABONEMENT", subscription([](SubscriptionTypeData &t) { t.services[0].aserviceprice = Money::fromRoubles(-1); })},
        {"subscription percent NaN", "SABONEMENT", subscription([](SubscriptionTypeData &t) { t.services[0].aserviceprsalary = nan; })},
        {"calendar month 0", "SCALENDAR", [](Database &db) { ProductionCalendar::setMonth(db, 2026, 0, 160); }},
        {"calendar month 13", "SCALENDAR", [](Database &db) { ProductionCalendar::setMonth(db, 2026, 13, 160); }},
        {"calendar hours negative", "SCALENDAR", [](Database &db) { ProductionCalendar::setMonth(db, 2026, 5, -1); }},
        {"calendar hours beyond the month", "SCALENDAR", [](Database &db) { ProductionCalendar::setMonth(db, 2026, 5, 1000); }},
        {"calendar year 0", "SCALENDAR", [](Database &db) { ProductionCalendar::setMonth(db, 0, 5, 160); }},
        {"slot of no length", "SPARAM", params([](ProgramParams &p) { p.TIMEIND = QTime(0, 0); })},
        {"closing before opening", "SPARAM", params([](ProgramParams &p) { p.TIMEEND = p.TIMESTART.addSecs(-3600); })},
        {"no closing time", "SPARAM", params([](ProgramParams &p) { p.TIMEEND = QTime(); })},
        {"hours per day 25", "SPARAM", params([](ProgramParams &p) { p.HOUROFDAY = 25; })},
        {"VAT negative", "SPARAM", params([](ProgramParams &p) { p.PRNDS = -1; })},
        {"VAT over 100", "SPARAM", params([](ProgramParams &p) { p.PRNDS = 101; })},
        {"counter negative", "SPARAM", params([](ProgramParams &p) { p.ZAKAZNOMER = -1; })},
        {"client number negative", "SCLIENT", client([](ClientData &c) { c.CLIENTKOD = -1; })},
        {"user rights of another length", "SUSER", [](Database &db) { UserDirectory::add(db, {"Кассир", {}, "1", "1"}); }},
    };
}

class BadInput : public ::testing::Test
{
protected:
    TestDatabase t;
    qint64 service = ServiceCatalogue::addService(t.db(), aService());
};

} // namespace

TEST_F(BadInput, TextIsRefusedOrStoredExactlyWithinItsWidth)
{
    for (const TextField &field : textFields(service)) {
        const ColumnDef *column = Schema::column(field.table, field.column);
        ASSERT_TRUE(column) << QString(field.table + "." + field.column).toStdString();
        QStringList values = badTexts();
        if (column->width > 0)
            values << text(column->width, QChar(0x416)) << text(column->width + 1);
        for (const QString &value : values) {
            SCOPED_TRACE(QString(field.table + "." + field.column + " = " + value.left(40)).toStdString());
            const QStringList before = dump(t.db(), field.table);
            qint64 key = 0;
            try {
                key = field.save(t.db(), value);
            } catch (const DomainError &e) {
                EXPECT_FALSE(e.message().trimmed().isEmpty());
                EXPECT_EQ(dump(t.db(), field.table), before) << "a refused save changed the table";
                continue;
            }
            if (key < 0)
                continue;   // stored transformed on purpose (a password is kept as its hash)
            EXPECT_TRUE(column->width == 0 || value.size() <= column->width) << "stored beyond the width";
            const QString keyColumn = Schema::table(field.table)->columns.first().name;
            const QVariant stored = SqlQuery::scalar(t.db(), QStringLiteral("select %1 from %2 where %3 = :k")
                                                                  .arg(field.column, field.table, keyColumn), {{"k", key}});
            // A user's name is kept without the spaces around it, as the login lists it.
            const QString expected = field.column == QLatin1String("USERNAME") ? value.trimmed() : value;
            EXPECT_EQ(stored.toString(), expected) << "stored otherwise than typed";
        }
    }
}

TEST_F(BadInput, NonsenseNumbersDatesAndRangesAreRefusedWithNothingWritten)
{
    for (const BadValue &bad : badValues(service)) {
        SCOPED_TRACE(bad.what);
        const QStringList before = dump(t.db(), bad.table);
        try {
            bad.save(t.db());
            ADD_FAILURE() << "accepted";
        } catch (const DomainError &e) {
            EXPECT_FALSE(e.message().trimmed().isEmpty());
        }
        EXPECT_EQ(dump(t.db(), bad.table), before);
    }
}
