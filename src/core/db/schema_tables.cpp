#include "core/db/schema.h"

// The tables of the salon's database. Names are written as the program's SQL
// writes them; the database ignores their case. Link, money, number and
// yes/no columns default to 0; the exceptions carry their own default.
namespace Schema {

namespace {

using K = ColumnKind;

ColumnDef key(const QString &name) { return {name, K::Key}; }
ColumnDef link(const QString &name) { return {name, K::Link}; }
ColumnDef integer(const QString &name) { return {name, K::Integer}; }
ColumnDef money(const QString &name) { return {name, K::Money}; }
ColumnDef number(const QString &name) { return {name, K::Number}; }
ColumnDef yesNo(const QString &name, const QString &def = {}) { return {name, K::YesNo, 0, def}; }
ColumnDef text(const QString &name, int width = 0) { return {name, K::Text, width}; }
ColumnDef date(const QString &name) { return {name, K::Date}; }
ColumnDef moment(const QString &name) { return {name, K::Moment}; }
ColumnDef timeOfDay(const QString &name) { return {name, K::TimeOfDay}; }
ColumnDef duration(const QString &name) { return {name, K::Duration}; }

QList<TableDef> build()
{
    return {
        {"SPARAM",
         {key("kod"), timeOfDay("TIMESTART"), timeOfDay("TIMEEND"), timeOfDay("TIMEIND"),
          integer("CLIENTNOMER"), integer("ZAKAZNOMER"), integer("ABONEMENTNOMER"), integer("SALARYNOMER"),
          integer("KO1"), integer("KO2"), integer("PRNDS"), integer("HOUROFDAY"), integer("LENGTHKOD"),
          integer("worknomer"), integer("umaterialnum")},
         {}},
        {"SMAIN",
         {key("KOD"), text("NAME", 250), text("FULLNAME", 250), text("INN", 50), text("ADRESS", 250),
          text("ADRESF", 250), text("TEL", 150), text("FAKS", 50), text("EMAIL", 50), text("OKNX", 50),
          text("OKPO", 50), text("BANK", 250), text("CHET", 50), text("KORCHET", 50), text("BIK", 250),
          text("DIRECTOR", 50), text("BYX", 250), text("CONTACT", 250), text("PRIM", 250)},
         {}},
        {"SUSER",
         {key("Kod"), text("LOGIN", 50), text("PASS"), text("USERNAME", 250), text("PRAVA", 100),
          yesNo("USERDELETE")},
         {}},
        {"SWORK",
         {key("ID"), integer("tabnomerint"), text("tabnomer", 255), text("WORKNAME", 255), date("MDAY"),
          text("ADRESS", 50), text("TEL", 50), text("JOB", 50), text("PASPORTNOMER", 50),
          text("PASPORTSERIA", 50), date("PASPORTDATA"), text("PASPORTVIDAN", 250), text("INFO", 250),
          date("DATAIN"), yesNo("OUTB"), date("DATAOUT"), yesNo("CANPR"), integer("PR"), yesNo("CANSALARY"),
          money("SALARY"), yesNo("WRK"), yesNo("WORKDELETE")},
         {}},
        {"SSERVICE",
         {key("KOD"), integer("KOD_TOP"), integer("TTOP"), text("SERVICENAME", 250), text("SERVICECODE", 50),
          duration("SERVICETIME"), money("SERVICESUMMA"), money("SERVICEPRICE"), integer("SERVICEPRSALARY"),
          yesNo("SERVICECANDISCOUNT"), yesNo("SERVICEDELETE"), yesNo("CH")},
         {"KOD_TOP"}},
        {"SMATERIAL",
         {key("KOD"), integer("KOD_TOP"), integer("TTOP"), text("MATERIALNAME", 50), text("MATERIALKOD"),
          text("MATERIALARTIC"), money("MATERIALSUMMA"), money("MATERIALPRICE"), yesNo("MATERIALDELETE")},
         {"KOD_TOP"}},
        {"SKARTA", {key("KOD"), text("KARTANAME", 150), integer("KARTAPR")}, {}},
        {"SACTION",
         {key("Kod"), integer("kod_action"), link("kod_sservice"), text("ActionName", 255),
          date("ActionDataBegin"), date("ActionDataEnd"), timeOfDay("ActionTimeBegin"),
          timeOfDay("ActionTimeEnd"), integer("ActionPr"), yesNo("ActionDelete")},
         {"kod_sservice", "kod_action"}},
        {"SABONEMENT",
         {key("kod"), text("abonementname", 255), integer("abonementcount"), yesNo("abonementdelete")},
         {}},
        {"SASERVICE",
         {key("kod"), link("kod_sabonement"), text("aservicename", 255), duration("aservicetime"),
          money("aservicesumma"), money("aserviceprice"), integer("aserviceprsalary"), yesNo("aservicedelete")},
         {"kod_sabonement"}},
        {"SCLIENT",
         {key("kod"), integer("CLIENTKOD"), text("CLIENTFIO", 150), date("CLIENTDAY"), text("CLIENTTEL", 100),
          text("CLIENTTEL2", 150), text("CLIENTADRES", 250), text("CLIENTPRIM", 250), text("CLIENTKARTA", 50),
          date("CLIENTKARTADATA"), text("CLIENTKARTANAME", 50), integer("CLIENTKARTAPR"), yesNo("CLIENTBLACK"),
          yesNo("CLIENTPRFIX"), yesNo("CLIENTDELETE")},
         {"CLIENTFIO", "CLIENTKARTA"}},
        {"ZPLAN",
         {key("kod"), integer("zakaznomer"), date("dt"), moment("zakaztimebegin"), duration("zakaztimeitog"),
          integer("zakaztype"), link("kod_swork"), link("kod_sclient"), money("pr_work"), moment("dtadd"),
          text("prim")},
         {"dt", "kod_swork", "kod_sclient"}},
        {"ZSERVICE",
         {key("kod"), link("kod_zplan"), text("zakazname", 255), duration("zakaztime"), money("price"),
          money("price_seb"), number("skidka"), number("zaction"), yesNo("candiscount"), money("prsalary"),
          link("kod_swork"), link("kod_abonement"), integer("abonementnomer"), money("abonement_price"),
          money("abonement_priceseb"), money("abonement_prsalary"), yesNo("ch", "1")},
         {"kod_zplan", "kod_abonement", "kod_swork"}},
        {"ZMATERIAL",
         {key("kod"), link("kod_zplan"), text("materialname", 255), integer("materialcount"), money("price"),
          money("price_seb"), number("skidka"), link("kod_swork"), link("kod_smaterial"), link("kod_umaterial"),
          yesNo("ch", "1")},
         {"kod_zplan", "kod_umaterial", "kod_swork"}},
        {"UMATERIAL",
         {key("kod"), yesNo("spisanie"), integer("num"), date("dt"), link("kod_smaterial"),
          integer("materialcount"), money("materialprice"), money("price"), text("materialkod", 50),
          text("MATERIALARTIC", 50), text("MATERIALSHTR", 50), text("fio", 255), text("prim", 255),
          link("kod_umaterial"), link("kod_zmaterial"), link("kod_zplan")},
         {"kod_smaterial", "kod_umaterial", "kod_zmaterial", "kod_zplan", "dt"}},
        {"SARTICLE",
         {key("Kod"), text("ArticleName", 255), text("ArticleKod", 255), text("ArticlePrim", 255),
          yesNo("ArticleType"), yesNo("ArticleDelete")},
         {}},
        {"SKASSA",
         {key("Kod"), moment("KassaData"), yesNo("pr_rash"), yesNo("KassaMoney"), money("KassaSumma"),
          text("KassaPrim", 255), link("kod_sarticle"), link("kod_sclient"), link("kod_zplan"), link("kod_swork"),
          link("kod_salary"), yesNo("KO"), link("kod_ko")},
         {"KassaData", "kod_sclient", "kod_zplan", "kod_salary", "kod_swork"}},
        {"KO",
         {key("kod"), integer("kotype"), integer("konomer"), date("kodata"), text("kodeb", 50),
          text("kokredit", 50), money("kosumma"), money("koprnds"), text("kofio", 255), text("koosn", 255),
          text("komainname", 250)},
         {"kodata"}},
        {"ABONEMENTCLIENT",
         {key("kod"), link("kod_sclient"), integer("abonementnomer"), link("kod_abonement"),
          text("abonementname", 255), date("abonementdata"), date("abonementdatestart"), date("abonementdateend"),
          integer("abonementcount"), money("abonementdiscount"), link("kod_skarta")},
         {"kod_sclient", "abonementdata"}},
        {"ABONEMENTCLIENTSERVICE",
         {key("kod"), link("kod_abonementclient"), link("kod_sclient"), text("servicename"), duration("tm"),
          money("price"), money("price_seb"), number("pr_salary")},
         {"kod_abonementclient", "kod_sclient"}},
        {"SSMENA",
         {key("Kod"), link("kod_swork"), date("smenaday"), integer("smenatype"), timeOfDay("smenabegin"),
          timeOfDay("smenaend"), {"poswidth", K::Integer, 0, "200"}},
         {"smenaday", "kod_swork"}},
        {"SSMENATYPE", {key("Kod"), text("TP", 255), text("SMENANAME", 255), integer("N")}, {}},
        {"SCALENDAR", {key("Kod"), integer("SYEAR"), integer("SMONTH"), integer("SDAY")}, {"SYEAR"}},
        {"BONUSWORK",
         {key("Kod"), link("kod_swork"), date("BonusData"), money("BonusSumma"), text("BonusPrim", 255),
          yesNo("Shtraf")},
         {"kod_swork", "BonusData"}},
        {"SALARY",
         {key("kod"), text("salarynomer", 255), date("salarydata"), integer("salarymonth"), integer("salaryyear"),
          money("salarysumma")},
         {}},
        {"WORKPAYSALARY",
         {key("Kod"), link("kod_swork"), link("kod_salary"), integer("WorkPayMonth"), integer("WorkPayYear"),
          integer("WorkHour"), money("WorkSalary"), money("WorkService"), money("WorkBonus"),
          money("WorkFurLough"), money("WorkHospital"), money("WorkSalaryPay")},
         {"WorkPayYear", "kod_swork"}},
    };
}

} // namespace

const QList<TableDef> &tables()
{
    static const QList<TableDef> all = build();
    return all;
}

const TableDef *table(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const ColumnDef *column(const QString &tableName, const QString &columnName)
{
    if (const TableDef *t = table(tableName))
        for (const ColumnDef &c : t->columns)
            if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
                return &c;
    return nullptr;
}

} // namespace Schema
