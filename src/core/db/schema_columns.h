#pragma once

#include "core/db/schema.h"

#include <optional>
#include <span>
#include <string_view>

// The tables of the salon's database as constants, so that a column named in
// the code is checked against its kind while compiling (see RecordWriter)
// and Schema::tables() is built from the same list. Names are written as the
// program's SQL writes them; the database ignores their case. Link, money,
// number and yes/no columns default to 0; the exceptions carry their own
// default.
namespace SchemaData {

struct ColumnSpec {
    std::string_view name;
    ColumnKind kind;
    int width = 0;
    std::string_view defaultValue = {};
    PercentScale percent = PercentScale::None;
    int since = 1;
};

struct TableSpec {
    std::string_view name;
    std::span<const ColumnSpec> columns;
    std::span<const std::string_view> indexes;
    // The schema version whose step creates the table (Schema::createTable).
    int since = 1;
};

namespace Columns {

using K = ColumnKind;
using P = PercentScale;

constexpr ColumnSpec key(std::string_view name) { return {name, K::Key}; }
constexpr ColumnSpec link(std::string_view name) { return {name, K::Link}; }
constexpr ColumnSpec integer(std::string_view name, std::string_view def = {}) { return {name, K::Integer, 0, def}; }
constexpr ColumnSpec money(std::string_view name) { return {name, K::Money}; }
constexpr ColumnSpec yesNo(std::string_view name, std::string_view def = {}) { return {name, K::YesNo, 0, def}; }
constexpr ColumnSpec text(std::string_view name, int width = 0) { return {name, K::Text, width}; }
constexpr ColumnSpec date(std::string_view name) { return {name, K::Date}; }
constexpr ColumnSpec moment(std::string_view name) { return {name, K::Moment}; }
constexpr ColumnSpec timeOfDay(std::string_view name) { return {name, K::TimeOfDay}; }
constexpr ColumnSpec duration(std::string_view name) { return {name, K::Duration}; }
// Percents, by the scale the column keeps them at: 12.5 % as 125000, as 12.5,
// or rounded to 12.
constexpr ColumnSpec moneyPercent(std::string_view name) { return {name, K::Money, 0, {}, P::Money}; }
constexpr ColumnSpec numberPercent(std::string_view name) { return {name, K::Number, 0, {}, P::Number}; }
constexpr ColumnSpec wholePercent(std::string_view name) { return {name, K::Integer, 0, {}, P::Whole}; }
// A sum the database keeps up to date itself (see ClientLedger); empty until
// there is something to add up.
// A column a later schema step adds to a table that already stood.
constexpr ColumnSpec added(int since, ColumnSpec c) { c.since = since; return c; }
constexpr ColumnSpec keptSum(std::string_view name, int since) { return {name, K::Money, 0, "NULL", P::None, since}; }

inline constexpr ColumnSpec SPARAM[] = {
    key("kod"), timeOfDay("TIMESTART"), timeOfDay("TIMEEND"), timeOfDay("TIMEIND"), integer("CLIENTNOMER"),
    integer("ZAKAZNOMER"), integer("ABONEMENTNOMER"), integer("SALARYNOMER"), integer("KO1"), integer("KO2"),
    wholePercent("PRNDS"), integer("HOUROFDAY"), integer("LENGTHKOD"), integer("worknomer"),
    integer("umaterialnum")
};
inline constexpr ColumnSpec SMAIN[] = {
    key("KOD"), text("NAME", 250), text("FULLNAME", 250), text("INN", 50), text("ADRESS", 250),
    text("ADRESF", 250), text("TEL", 150), text("FAKS", 50), text("EMAIL", 50), text("OKNX", 50),
    text("OKPO", 50), text("BANK", 250), text("CHET", 50), text("KORCHET", 50), text("BIK", 250),
    text("DIRECTOR", 50), text("BYX", 250), text("CONTACT", 250), text("PRIM", 250)
};
inline constexpr ColumnSpec SUSER[] = {
    key("Kod"), text("LOGIN", 50), text("PASS"), text("USERNAME", 250), text("PRAVA", 100),
    yesNo("USERDELETE")
};
inline constexpr ColumnSpec SWORK[] = {
    key("ID"), integer("tabnomerint"), text("tabnomer", 255), text("WORKNAME", 255), date("MDAY"),
    text("ADRESS", 50), text("TEL", 50), text("JOB", 50), text("PASPORTNOMER", 50), text("PASPORTSERIA", 50),
    date("PASPORTDATA"), text("PASPORTVIDAN", 250), text("INFO", 250), date("DATAIN"), yesNo("OUTB"),
    date("DATAOUT"), yesNo("CANPR"), wholePercent("PR"), yesNo("CANSALARY"), money("SALARY"), yesNo("WRK"),
    yesNo("WORKDELETE"),
    // Clients may book this master on the salon's online booking page.
    added(11, yesNo("ONLINE"))
};
inline constexpr ColumnSpec SSERVICE[] = {
    key("KOD"), integer("KOD_TOP"), integer("TTOP"), text("SERVICENAME", 250), text("SERVICECODE", 50),
    duration("SERVICETIME"), money("SERVICESUMMA"), money("SERVICEPRICE"), wholePercent("SERVICEPRSALARY"),
    yesNo("SERVICECANDISCOUNT"), yesNo("SERVICEDELETE"), yesNo("CH"),
    // Offered on the salon's online booking page.
    added(11, yesNo("ONLINE"))
};
inline constexpr std::string_view SSERVICE_indexes[] = {"KOD_TOP"};
inline constexpr ColumnSpec SMATERIAL[] = {
    key("KOD"), integer("KOD_TOP"), integer("TTOP"), text("MATERIALNAME", 50), text("MATERIALKOD"),
    text("MATERIALARTIC"), money("MATERIALSUMMA"), money("MATERIALPRICE"), yesNo("MATERIALDELETE")
};
inline constexpr std::string_view SMATERIAL_indexes[] = {"KOD_TOP"};
inline constexpr ColumnSpec SKARTA[] = {
    key("KOD"), text("KARTANAME", 150), wholePercent("KARTAPR")
};
inline constexpr ColumnSpec SACTION[] = {
    key("Kod"), integer("kod_action"), link("kod_sservice"), text("ActionName", 255),
    date("ActionDataBegin"), date("ActionDataEnd"), timeOfDay("ActionTimeBegin"), timeOfDay("ActionTimeEnd"),
    wholePercent("ActionPr"), yesNo("ActionDelete")
};
inline constexpr std::string_view SACTION_indexes[] = {"kod_sservice", "kod_action"};
inline constexpr ColumnSpec SABONEMENT[] = {
    key("kod"), text("abonementname", 255), integer("abonementcount"), yesNo("abonementdelete")
};
inline constexpr ColumnSpec SASERVICE[] = {
    key("kod"), link("kod_sabonement"), text("aservicename", 255), duration("aservicetime"),
    money("aservicesumma"), money("aserviceprice"), wholePercent("aserviceprsalary"),
    yesNo("aservicedelete")
};
inline constexpr std::string_view SASERVICE_indexes[] = {"kod_sabonement"};
inline constexpr ColumnSpec SCLIENT[] = {
    key("kod"), integer("CLIENTKOD"), text("CLIENTFIO", 150), date("CLIENTDAY"), text("CLIENTTEL", 100),
    text("CLIENTTEL2", 150), text("CLIENTADRES", 250), text("CLIENTPRIM", 250), text("CLIENTKARTA", 50),
    date("CLIENTKARTADATA"), text("CLIENTKARTANAME", 50), wholePercent("CLIENTKARTAPR"),
    yesNo("CLIENTBLACK"), yesNo("CLIENTPRFIX"), yesNo("CLIENTDELETE"),
    // The four sums of the client's balance, kept by the database.
    keptSum("SumAbonement_all", 7), keptSum("sumkassa", 7), keptSum("SumUslugi_all", 7), keptSum("SumMaterial_all", 7)
};
inline constexpr std::string_view SCLIENT_indexes[] = {"CLIENTFIO", "CLIENTKARTA"};
inline constexpr ColumnSpec ZPLAN[] = {
    key("kod"), integer("zakaznomer"), date("dt"), moment("zakaztimebegin"), duration("zakaztimeitog"),
    integer("zakaztype"), link("kod_swork"), link("kod_sclient"), moneyPercent("pr_work"), moment("dtadd"),
    text("prim"),
    // An order of a recurring booking: the key of the series (its first
    // order's), its place in it and how many orders the series booked; 0 for
    // an order on its own.
    added(12, link("kod_seria")), added(12, integer("serianomer")), added(12, integer("seriacount"))
};
inline constexpr std::string_view ZPLAN_indexes[] = {"dt", "kod_swork", "kod_sclient"};
inline constexpr ColumnSpec ZSERVICE[] = {
    key("kod"), link("kod_zplan"), text("zakazname", 255), duration("zakaztime"), money("price"),
    money("price_seb"), numberPercent("skidka"), numberPercent("zaction"), yesNo("candiscount"),
    moneyPercent("prsalary"), link("kod_swork"), link("kod_abonement"), integer("abonementnomer"),
    money("abonement_price"), money("abonement_priceseb"), moneyPercent("abonement_prsalary"),
    yesNo("ch", "1")
};
inline constexpr std::string_view ZSERVICE_indexes[] = {"kod_zplan", "kod_abonement", "kod_swork"};
inline constexpr ColumnSpec ZMATERIAL[] = {
    key("kod"), link("kod_zplan"), text("materialname", 255), integer("materialcount"), money("price"),
    money("price_seb"), numberPercent("skidka"), link("kod_swork"), link("kod_smaterial"),
    link("kod_umaterial"), yesNo("ch", "1")
};
inline constexpr std::string_view ZMATERIAL_indexes[] = {"kod_zplan", "kod_umaterial", "kod_swork"};
inline constexpr ColumnSpec UMATERIAL[] = {
    key("kod"), yesNo("spisanie"), integer("num"), date("dt"), link("kod_smaterial"),
    integer("materialcount"), money("materialprice"), money("price"), text("materialkod", 50),
    text("MATERIALARTIC", 50), text("MATERIALSHTR", 50), text("fio", 255), text("prim", 255),
    link("kod_umaterial"), link("kod_zmaterial"), link("kod_zplan")
};
inline constexpr std::string_view UMATERIAL_indexes[] = {"kod_smaterial", "kod_umaterial", "kod_zmaterial", "kod_zplan", "dt"};
inline constexpr ColumnSpec SARTICLE[] = {
    key("Kod"), text("ArticleName", 255), text("ArticleKod", 255), text("ArticlePrim", 255),
    yesNo("ArticleType"), yesNo("ArticleDelete")
};
inline constexpr ColumnSpec SKASSA[] = {
    key("Kod"), moment("KassaData"), yesNo("pr_rash"), yesNo("KassaMoney"), money("KassaSumma"),
    text("KassaPrim", 255), link("kod_sarticle"), link("kod_sclient"), link("kod_zplan"), link("kod_swork"),
    link("kod_salary"), yesNo("KO"), link("kod_ko")
};
inline constexpr std::string_view SKASSA_indexes[] = {"KassaData", "kod_sclient", "kod_zplan", "kod_salary", "kod_swork"};
inline constexpr ColumnSpec KO[] = {
    key("kod"), integer("kotype"), integer("konomer"), date("kodata"), text("kodeb", 50),
    text("kokredit", 50), money("kosumma"), moneyPercent("koprnds"), text("kofio", 255), text("koosn", 255),
    text("komainname", 250)
};
inline constexpr std::string_view KO_indexes[] = {"kodata"};
inline constexpr ColumnSpec ABONEMENTCLIENT[] = {
    key("kod"), link("kod_sclient"), integer("abonementnomer"), link("kod_abonement"),
    text("abonementname", 255), date("abonementdata"), date("abonementdatestart"), date("abonementdateend"),
    integer("abonementcount"), moneyPercent("abonementdiscount"), link("kod_skarta")
};
inline constexpr std::string_view ABONEMENTCLIENT_indexes[] = {"kod_sclient", "abonementdata"};
inline constexpr ColumnSpec ABONEMENTCLIENTSERVICE[] = {
    key("kod"), link("kod_abonementclient"), link("kod_sclient"), text("servicename"), duration("tm"),
    money("price"), money("price_seb"), numberPercent("pr_salary")
};
inline constexpr std::string_view ABONEMENTCLIENTSERVICE_indexes[] = {"kod_abonementclient", "kod_sclient"};
inline constexpr ColumnSpec SSMENA[] = {
    key("Kod"), link("kod_swork"), date("smenaday"), integer("smenatype"), timeOfDay("smenabegin"),
    timeOfDay("smenaend"), integer("poswidth", "200")
};
inline constexpr std::string_view SSMENA_indexes[] = {"smenaday", "kod_swork"};
inline constexpr ColumnSpec SSMENATYPE[] = {
    key("Kod"), text("TP", 255), text("SMENANAME", 255), integer("N")
};
inline constexpr ColumnSpec SCALENDAR[] = {
    key("Kod"), integer("SYEAR"), integer("SMONTH"), integer("SDAY")
};
inline constexpr std::string_view SCALENDAR_indexes[] = {"SYEAR"};
inline constexpr ColumnSpec BONUSWORK[] = {
    key("Kod"), link("kod_swork"), date("BonusData"), money("BonusSumma"), text("BonusPrim", 255),
    yesNo("Shtraf")
};
inline constexpr std::string_view BONUSWORK_indexes[] = {"kod_swork", "BonusData"};
inline constexpr ColumnSpec SALARY[] = {
    key("kod"), text("salarynomer", 255), date("salarydata"), integer("salarymonth"), integer("salaryyear"),
    money("salarysumma")
};
inline constexpr ColumnSpec WORKPAYSALARY[] = {
    key("Kod"), link("kod_swork"), link("kod_salary"), integer("WorkPayMonth"), integer("WorkPayYear"),
    integer("WorkHour"), money("WorkSalary"), money("WorkService"), money("WorkBonus"),
    money("WorkFurLough"), money("WorkHospital"), money("WorkSalaryPay")
};
inline constexpr std::string_view WORKPAYSALARY_indexes[] = {"WorkPayYear", "kod_swork"};
// A closed day of the cash desk; reopening a day removes its row.
inline constexpr ColumnSpec KASSADAY[] = {
    key("Kod"), date("DayDate"), money("Opening"), money("Income"), money("Expense"), money("Expected"),
    money("Counted"), money("Difference"), text("Note", 255), text("ClosedBy", 50), moment("ClosedAt")
};
inline constexpr std::string_view KASSADAY_indexes[] = {"DayDate"};

// Every write of the salon's tables, recorded in the transaction that made
// it: who, where, which row, and each changed column's value before and
// after as a JSON object {"COLUMN": [before, after]}.
inline constexpr ColumnSpec AUDITLOG[] = {
    key("kod"), moment("moment"), text("username", 250), text("workstation", 250),
    text("tablename", 50), integer("recordkod"), text("action", 10), text("changes")
};

// The one row of the online booking page's settings: how far ahead and how
// soon a client may book, the page's title and text, and the limits that
// keep one address or one phone from filling the book.
inline constexpr ColumnSpec ONLINEPARAM[] = {
    key("kod"), integer("DaysAhead", "30"), integer("NoticeHours", "2"), text("Title", 250), text("Intro", 1000),
    integer("BookingsPerAddress", "20"), integer("BookingsPerPhone", "3"), integer("RequestsPerMinute", "120")
};
// Each order the booking page made: who asked from where (for the daily
// limits), and the hash of the client's cancel token, never the token.
inline constexpr ColumnSpec ONLINEBOOKING[] = {
    key("kod"), link("kod_zplan"), moment("BookedAt"), text("Address", 64), text("Phone", 20),
    text("TokenHash", 64), moment("CancelledAt")
};
inline constexpr std::string_view ONLINEBOOKING_indexes[] = {"kod_zplan", "TokenHash", "BookedAt"};
// A booking's reminder: who told the client and when, and what the SMS
// gateway answered when the program sent it. One row per order, made by
// the first tick or sending.
inline constexpr ColumnSpec REMINDER[] = {
    key("kod"), link("kod_zplan"), moment("ToldAt"), text("ToldBy", 50), moment("SentAt"), text("Answer", 250)
};
inline constexpr std::string_view REMINDER_indexes[] = {"kod_zplan"};

inline constexpr TableSpec all[] = {
    {"SPARAM", SPARAM, {}},
    {"SMAIN", SMAIN, {}},
    {"SUSER", SUSER, {}},
    {"SWORK", SWORK, {}},
    {"SSERVICE", SSERVICE, SSERVICE_indexes},
    {"SMATERIAL", SMATERIAL, SMATERIAL_indexes},
    {"SKARTA", SKARTA, {}},
    {"SACTION", SACTION, SACTION_indexes},
    {"SABONEMENT", SABONEMENT, {}},
    {"SASERVICE", SASERVICE, SASERVICE_indexes},
    {"SCLIENT", SCLIENT, SCLIENT_indexes},
    {"ZPLAN", ZPLAN, ZPLAN_indexes},
    {"ZSERVICE", ZSERVICE, ZSERVICE_indexes},
    {"ZMATERIAL", ZMATERIAL, ZMATERIAL_indexes},
    {"UMATERIAL", UMATERIAL, UMATERIAL_indexes},
    {"SARTICLE", SARTICLE, {}},
    {"SKASSA", SKASSA, SKASSA_indexes},
    {"KO", KO, KO_indexes},
    {"ABONEMENTCLIENT", ABONEMENTCLIENT, ABONEMENTCLIENT_indexes},
    {"ABONEMENTCLIENTSERVICE", ABONEMENTCLIENTSERVICE, ABONEMENTCLIENTSERVICE_indexes},
    {"SSMENA", SSMENA, SSMENA_indexes},
    {"SSMENATYPE", SSMENATYPE, {}},
    {"SCALENDAR", SCALENDAR, SCALENDAR_indexes},
    {"BONUSWORK", BONUSWORK, BONUSWORK_indexes},
    {"SALARY", SALARY, {}},
    {"WORKPAYSALARY", WORKPAYSALARY, WORKPAYSALARY_indexes},
    {"AUDITLOG", AUDITLOG, {}, 8},
    {"KASSADAY", KASSADAY, KASSADAY_indexes, 9},
    {"ONLINEPARAM", ONLINEPARAM, {}, 11},
    {"ONLINEBOOKING", ONLINEBOOKING, ONLINEBOOKING_indexes, 11},
    {"REMINDER", REMINDER, REMINDER_indexes, 14},
};

} // namespace Columns

using Columns::all;

constexpr bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The column of a table, ignoring case; nullopt when there is none. A copy
// and not a pointer: GCC 12 cannot compare with null, while compiling, a
// pointer into the tables made under UndefinedBehaviorSanitizer's null checks.
constexpr std::optional<ColumnSpec> find(std::string_view table, std::string_view column)
{
    for (const TableSpec &t : all)
        if (sameName(t.name, table))
            for (const ColumnSpec &c : t.columns)
                if (sameName(c.name, column))
                    return c;
    return std::nullopt;
}

// A percent column's scale must be the one its kind stores.
constexpr bool percentsMatchTheirKinds()
{
    for (const TableSpec &t : all)
        for (const ColumnSpec &c : t.columns) {
            const bool ok = c.percent == PercentScale::None ? c.kind != ColumnKind::Number
                          : c.percent == PercentScale::Money ? c.kind == ColumnKind::Money
                          : c.percent == PercentScale::Number ? c.kind == ColumnKind::Number
                                                              : c.kind == ColumnKind::Integer;
            if (!ok)
                return false;
        }
    return true;
}
static_assert(percentsMatchTheirKinds(), "a percent column of a kind that cannot keep its scale");

} // namespace SchemaData
