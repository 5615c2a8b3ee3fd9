/*
 * Each test builds a fresh salon database, drives the directory commands for clients, employees,
 * services, goods, discount cards, calendar months, cash articles, promotions, subscription types
 * and master shifts, and reads the result back through the list datasets or raw counts. Besides
 * the stored rows, the tests watch the CLIENTNOMER and worknomer counters in SPARAM and, after a
 * refused or failed command, check that no row was added and transactionDepth is back to 0.
 * Refusals are read as text through refusal(), and failWrites makes the database reject an insert
 * so a command can be failed halfway.
 */
#include "catalogues/cash_articles.h"
#include "catalogues/discount_cards.h"
#include "catalogues/goods_catalogue.h"
#include "catalogues/money_and_time_datasets.h"
#include "catalogues/production_calendar.h"
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/subscription_types.h"
#include "clients/client_directory.h"
#include "clients/clients_datasets.h"
#include "core/data_module.h"
#include "core/datasets/directory_datasets.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "orders/masters_on_shift.h"
#include "staff/employee_directory.h"
#include "staff/staff_datasets.h"
#include "support/failing_write.h"
#include "support/gtest_qt.h"
#include "support/refusal.h"
#include "support/salon_cards.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SalonRows;

namespace {

// The table text is pasted into the SQL as it stands, so a caller may append a where clause, as
// the rent-article check further down does.
qint64 count(Database &db, const QString &table)
{
    return SqlQuery::scalar(db, "select count(*) from " + table).toLongLong();
}

// The column name is pasted into the SQL text, so it must be a real SPARAM column; the value is
// read as a whole number.
qint64 param(Database &db, const QString &column)
{
    return SqlQuery::scalar(db, "select " + column + " from SPARAM").toLongLong();
}

// The card passes the service checks: a nonzero SERVICETIME and a positive price. A group of -1
// puts the service at the top level, the same -1 that a top-level group keeps in KOD_TOP.
ServiceData serviceCard(const QString &name, qint64 group = -1)
{
    ServiceData s;
    s.SERVICENAME = name;
    s.KOD_TOP = group;
    s.SERVICETIME = 3600;
    s.SERVICEPRICE = Money::fromRoubles(1000);
    return s;
}

} // namespace

// The counter follows the number of the client added last, not the highest: adding 10 and then 5
// leaves it at 5.
TEST(ClientDirectory, NewClientPostsTheNumberCounterFirst)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 gold = DiscountCards::add(db, "Золотая", 10.4);

    const qint64 anna = ClientDirectory::add(db, SalonCards::client("Иванова Анна", 10, gold));
    EXPECT_EQ(param(db, "CLIENTNOMER"), 10);
    // The number on the card wins, also when lower than the counter.
    const qint64 olga = ClientDirectory::add(db, SalonCards::client("Петрова Ольга", 5));
    EXPECT_EQ(param(db, "CLIENTNOMER"), 5);
    // Editing a client leaves the counter alone.
    ClientDirectory::edit(db, anna, SalonCards::client("Иванова Анна Петровна", 12, gold));
    EXPECT_EQ(param(db, "CLIENTNOMER"), 5);

    const Dataset d = dbClients(db);
    ASSERT_EQ(d.rowCount(), 2);
    EXPECT_EQ(d.integer(0, u"kod"), anna);
    EXPECT_EQ(d.integer(0, u"CLIENTKOD"), 12);
    EXPECT_EQ(d.text(0, u"CLIENTFIO"), "Иванова Анна Петровна");
    EXPECT_EQ(d.text(0, u"CLIENTKARTANAME"), "Золотая");
    // The card was added with 10.4, and the list gives its percent as the whole number 10. A
    // client without a card gets an empty name and 0 rather than nulls.
    EXPECT_EQ(d.integer(0, u"CLIENTKARTAPR"), 10);
    EXPECT_FALSE(d.yesNo(0, u"CLIENTDELETE"));
    EXPECT_EQ(d.integer(1, u"kod"), olga);
    EXPECT_EQ(d.text(1, u"CLIENTKARTANAME"), "");
    EXPECT_EQ(d.integer(1, u"CLIENTKARTAPR"), 0);
    EXPECT_TRUE(d.isNull(1, u"CLIENTDAY"));

    // A refused client stores nothing and leaves the counter as it was.
    EXPECT_EQ(refusal([&] { ClientDirectory::add(db, SalonCards::client("Сидорова Вера", 12)); }),
              "№ п/п 12 уже у клиента Иванова Анна Петровна!");
    // gold + 100 is a card key that was never added, so the card check refuses even though number
    // 20 is free.
    EXPECT_EQ(refusal([&] { ClientDirectory::add(db, SalonCards::client("Сидорова Вера", 20, gold + 100)); }),
              "Выбранный вид дисконтной карты не найден!");
    // Both refusals leave two clients and the counter at 5, so neither command wrote anything
    // before its check failed.
    EXPECT_EQ(count(db, "SCLIENT"), 2);
    EXPECT_EQ(param(db, "CLIENTNOMER"), 5);
}

// The injected failure hits the insert itself, after the command has started its transaction.
TEST(ClientDirectory, AFailedInsertTakesTheCounterBack)
{
    TestDatabase t;
    Database &db = t.db();
    failWrites(db, "refuse", "before insert on SCLIENT");
    EXPECT_THROW(ClientDirectory::add(db, SalonCards::client("Иванова Анна", 7)), DbError);
    // A fresh database starts this counter at 0, so 0 here means any counter change was undone
    // together with the failed insert.
    EXPECT_EQ(param(db, "CLIENTNOMER"), 0);
    EXPECT_EQ(db.transactionDepth(), 0);
}

// A deleted client leaves the list, but the money taken from it, the
// subscriptions sold and its orders stay where the cash desk and the
// reports count them; its number may be given to someone else.
TEST(ClientDirectory, RemovingAClientKeepsItsSubscriptionsCashAndOrders)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 anna = ClientDirectory::add(db, SalonCards::client("Иванова Анна", 1));
    const qint64 olga = ClientDirectory::add(db, SalonCards::client("Петрова Ольга", 2));
    // Each client gets one subscription with two service prices, one cash row and one order. That
    // makes the totals below 2 subscriptions, 4 subscription services, 2 cash rows and 2 orders,
    // all still there after Anna is removed.
    for (qint64 c : {anna, olga}) {
        subscription(db, c, 3, 0, {rub("100"), rub("200")});
        cash(db, c, rub("500"));
        order(db, c, 2);
    }

    ClientDirectory::remove(db, anna);
    const Dataset listed = dbClients(db);
    ASSERT_EQ(listed.rowCount(), 1);
    EXPECT_EQ(listed.integer(0, u"kod"), olga);
    // The removal only sets CLIENTDELETE to 1. The row stays, which is why SCLIENT still counts 2
    // while the list shows one.
    EXPECT_EQ(SqlQuery::scalar(db, "select CLIENTDELETE from SCLIENT where kod = :k", {{"k", anna}}).toInt(), 1);
    EXPECT_EQ(count(db, "SCLIENT"), 2);
    EXPECT_EQ(count(db, "ABONEMENTCLIENT"), 2);
    EXPECT_EQ(count(db, "ABONEMENTCLIENTSERVICE"), 4);
    EXPECT_EQ(count(db, "SKASSA"), 2);
    EXPECT_EQ(count(db, "ZPLAN"), 2);
    // A client already marked deleted counts as gone, so a second removal is refused.
    EXPECT_EQ(refusal([&] { ClientDirectory::remove(db, anna); }), "Клиент не найден!");
    // Number 1 belonged to the removed client. The new client is accepted, so the duplicate-number
    // check skips marked clients.
    EXPECT_EQ(refusal([&] { ClientDirectory::add(db, SalonCards::client("Сидорова Вера", 1)); }), "(принято)");
}

// worknomer follows the last employee added, as CLIENTNOMER does for clients: 7 and then 3 leaves
// 3.
TEST(EmployeeDirectory, CounterDismissalAndList)
{
    TestDatabase t;
    Database &db = t.db();
    EmployeeData maria = SalonCards::employee("Смирнова Мария", 7);
    maria.OUTB = false;
    maria.DATAOUT = QDate(2026, 5, 1);   // not dismissed: the date is not kept
    maria.PR = 35.5;
    const qint64 id = EmployeeDirectory::add(db, maria);
    EXPECT_EQ(param(db, "worknomer"), 7);
    EmployeeDirectory::add(db, SalonCards::employee("Козлова Ирина", 3));
    EXPECT_EQ(param(db, "worknomer"), 3);

    Dataset list = dbWork(db);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.integer(0, u"ID"), id);
    EXPECT_TRUE(list.isNull(0, u"DATAOUT"));
    EXPECT_TRUE(list.isNull(0, u"CDATAOUT"));
    // PR was given as 35.5 and is listed as 36.
    EXPECT_EQ(list.integer(0, u"PR"), 36);
    // The list gives the number as text.
    EXPECT_EQ(list.text(0, u"tabnomer"), "7");

    maria.OUTB = true;
    maria.DATAOUT = QDate(2026, 1, 10);   // the hiring day itself is accepted
    EmployeeDirectory::edit(db, id, maria);
    // Editing an employee, even to dismiss them, leaves worknomer at 3.
    EXPECT_EQ(param(db, "worknomer"), 3);
    list = dbWork(db);
    EXPECT_EQ(list.text(0, u"CDATAOUT"), "10.01.2026");
    // Masters for a period: hired by its start and not dismissed before its end.
    EXPECT_EQ(dbLookupWork(db, {QDate(2026, 1, 10), QDate(2026, 1, 10)}).rowCount(), 2);
    // Maria is dismissed on 10 January, so a period ending on the 11th drops her and only the
    // other employee is listed. No one is listed for 9 January, so both were hired after that day.
    EXPECT_EQ(dbLookupWork(db, {QDate(2026, 1, 10), QDate(2026, 1, 11)}).rowCount(), 1);
    EXPECT_EQ(dbLookupWork(db, {QDate(2026, 1, 9), QDate(2026, 1, 9)}).rowCount(), 0);

    // Her shift row outlives her removal: SSMENA still counts 1 afterwards.
    shift(db, id, QDate(2026, 1, 10));
    EmployeeDirectory::remove(db, id);
    EXPECT_EQ(dbWork(db).rowCount(), 1);
    EXPECT_EQ(count(db, "SSMENA"), 1);
}

// Every case names the tables its command could write. The loop counts those tables and the two
// counters before and after, so a partial write or a counter bump under a refusal fails the case.
TEST(DirectoryCommands, BadInputIsRefusedWithItsMessageAndNothingStored)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 group = ServiceCatalogue::addGroup(db, -1, "Волосы");
    const qint64 subgroup = ServiceCatalogue::addGroup(db, group, "Стрижки");
    const qint64 cut = ServiceCatalogue::addService(db, serviceCard("Стрижка", subgroup));
    const qint64 goodsGroup = GoodsCatalogue::addGroup(db, -1, "Уход");
    const qint64 shampoo = GoodsCatalogue::addGood(db, goodsGroup, "Шампунь");
    const qint64 type = SubscriptionTypes::add(db, {"Уход", 2, {}});

    struct Case {
        const char *what;
        std::function<void()> command;
        QString message;
        QStringList tables;
    };
    // Three checks fail here at once: no hiring date, dismissed with no dismissal date, and CANPR
    // off. The expected text joins their messages with newlines in that order.
    EmployeeData noHiring = SalonCards::employee("Смирнова Мария", 1);
    noHiring.DATAIN = {};
    noHiring.OUTB = true;
    noHiring.CANPR = false;
    // The dismissal date, 9 January, comes before the hiring date, so only the date-order message
    // is expected.
    EmployeeData early = SalonCards::employee("Смирнова Мария", 1);
    early.OUTB = true;
    early.DATAOUT = QDate(2026, 1, 9);
    // Duration, price and employee percent all fail together, and the messages appear in that
    // field order.
    ServiceData noTime = serviceCard("Окрашивание");
    noTime.SERVICETIME = 0;
    noTime.SERVICEPRICE = -Money::fromRoubles(1);
    noTime.SERVICEPRSALARY = 101;
    // 151 characters, one more than the 150 the message allows.
    const QString longName(151, QChar(u'я'));

    const Case cases[] = {
        {"client without a name", [&] { ClientDirectory::add(db, SalonCards::client("  ", 1)); }, "Укажите Ф.И.О. клиента!", {"SCLIENT"}},
        {"client name too long", [&] { ClientDirectory::add(db, SalonCards::client(longName, 1)); },
         "«Ф.И.О.»: не больше 150 знаков!", {"SCLIENT"}},
        {"employee: every failing check at once", [&] { EmployeeDirectory::add(db, noHiring); },
         "Укажите дату принятия!\nУкажите дату увольнения!\nУкажите взаиморасчеты!", {"SWORK"}},
        {"employee dismissed before being hired", [&] { EmployeeDirectory::add(db, early); },
         "Дата принятия не может быть больше даты увольнения!", {"SWORK"}},
        {"service without duration, negative price, percent over 100", [&] { ServiceCatalogue::addService(db, noTime); },
         "Укажите продолжительность услуги!\n«Цена»: сумма не может быть отрицательной!\n"
         "«Рекомендованный % сотруднику»: процент должен быть от 0 до 100!",
         {"SSERVICE"}},
        {"service under a service", [&] { ServiceCatalogue::addService(db, serviceCard("Укладка", cut)); },
         "Выбранная группа не найдена!", {"SSERVICE"}},
        {"group moved into its own subgroup", [&] { ServiceCatalogue::editGroup(db, group, subgroup, "Волосы"); },
         "Группу нельзя перенести в саму себя или в свою подгруппу!", {"SSERVICE"}},
        {"a service edited as a group", [&] { ServiceCatalogue::editGroup(db, cut, -1, "Стрижка"); },
         "Группа услуг не найдена!", {"SSERVICE"}},
        {"good under a good", [&] { GoodsCatalogue::addGood(db, shampoo, "Маска"); }, "Выбранная группа не найдена!",
         {"SMATERIAL"}},
        {"card without name, percent over 100", [&] { DiscountCards::add(db, "", 120); },
         "Укажите название дисконтной карты!\n«%»: процент должен быть от 0 до 100!", {"SKARTA"}},
        {"calendar month 13", [&] { ProductionCalendar::setMonth(db, 2026, 13, 160); }, "Укажите месяц!", {"SCALENDAR"}},
        {"calendar hours negative", [&] { ProductionCalendar::setMonth(db, 2026, 1, -1); },
         "Часов в месяце может быть от 0 до 744!", {"SCALENDAR"}},
        {"article without a name", [&] { CashArticles::add(db, true, {"01", " ", ""}); }, "Укажите название статьи!",
         {"SARTICLE"}},
        {"promotion without name or services", [&] {
             // An empty name and an empty service list together give two lines.
             Promotions::add(db, {"", QDate(2026, 1, 1), QDate(2026, 1, 2), 36000, 50400, 10, {}});
         },
         "Введите название акции!\nВведите набор услуг!", {"SACTION"}},
        {"promotion ending before it begins", [&] {
             // The end date is before the start date, and the start and end times are equal, so
             // both the date rule and the time rule fire.
             Promotions::add(db, {"Утро", QDate(2026, 1, 2), QDate(2026, 1, 1), 36000, 36000, 10, {cut}});
         },
         "Дата окончания акции не может быть раньше даты начала!\n"
         "Время окончания акции должно быть позже времени начала!",
         {"SACTION"}},
        {"promotion of a group", [&] {
             // A group key stands in for a service, and the promotion check does not find it among
             // the services.
             Promotions::add(db, {"Утро", QDate(2026, 1, 1), QDate(2026, 1, 2), 36000, 50400, 10, {group}});
         },
         "Услуга акции не найдена в справочнике услуг!", {"SACTION"}},
        {"subscription type without name, no visits", [&] { SubscriptionTypes::add(db, {" ", 0, {}}); },
         "Укажите название абонента!\nКоличество посещений должно быть не меньше 1!", {"SABONEMENT", "SASERVICE"}},
        {"subscription type with a nameless service", [&] {
             // The type exists, so this tests the edit path: a service with an empty name is
             // refused before anything is rewritten.
             SubscriptionTypes::edit(db, type, {"Уход", 2, {{"", 3600, {}, Money::fromRoubles(1), 0}}});
         },
         "Укажите название услуги абонемента!", {"SABONEMENT", "SASERVICE"}},
        {"taking off a shift that is not there", [&] { MastersOnShift::remove(db, 99); }, "Смена мастера не найдена!",
         {"SSMENA"}},
    };
    for (const Case &c : cases) {
        QList<qint64> before;
        for (const QString &table : c.tables)
            before << count(db, table);
        // The two counters are summed so that a change in either one fails a single comparison.
        const qint64 counters = param(db, "CLIENTNOMER") + param(db, "worknomer");
        EXPECT_EQ(refusal(c.command), c.message) << c.what;
        for (int i = 0; i < c.tables.size(); ++i)
            EXPECT_EQ(count(db, c.tables[i]), before[i]) << c.what;
        EXPECT_EQ(param(db, "CLIENTNOMER") + param(db, "worknomer"), counters) << c.what;
        EXPECT_EQ(db.transactionDepth(), 0) << c.what;
    }
    // The refused move left the group where it was, at the top level with KOD_TOP -1.
    EXPECT_EQ(SqlQuery::scalar(db, "select KOD_TOP from SSERVICE where KOD = :k", {{"k", group}}).toLongLong(), -1);
}

// The edit throws when its insert into SACTION is refused, yet the old name "Утро" is still
// stored, so whatever the edit did before that insert was undone with it.
TEST(DirectoryCommands, APromotionRewriteThatFailsKeepsTheOldRows)
{
    TestDatabase t;
    Database &db = t.db();
    ServiceData s;
    s.SERVICENAME = "Стрижка";
    s.SERVICETIME = 3600;
    const qint64 cut = ServiceCatalogue::addService(db, s);
    const qint64 promo = Promotions::add(db, {"Утро", QDate(2026, 1, 1), QDate(2026, 1, 2), 36000, 50400, 10, {cut}});
    failWrites(db, "refuse", "before insert on SACTION");
    EXPECT_THROW(Promotions::edit(db, promo, {"Вечер", QDate(2026, 1, 1), QDate(2026, 1, 2), 36000, 50400, 20, {cut}}),
                 DbError);
    EXPECT_EQ(SqlQuery::scalar(db, "select ActionName from SACTION where kod_action = :n", {{"n", promo}}).toString(), "Утро");
}

// Setting a month that already exists returns the same key and overwrites the hours: March keeps
// its key, and 160 becomes 168. The 2027 row is kept out of the 2026 list.
TEST(DirectoryCommands, CalendarKeepsOneRowPerMonth)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 march = ProductionCalendar::setMonth(db, 2026, 3, 160);
    EXPECT_EQ(ProductionCalendar::setMonth(db, 2026, 3, 168), march);
    const qint64 april = ProductionCalendar::setMonth(db, 2026, 4, 175);
    ProductionCalendar::setMonth(db, 2027, 1, 120);

    Dataset year = dbCalendar(db, 2026);
    ASSERT_EQ(year.rowCount(), 2);
    EXPECT_EQ(year.integer(0, u"SDAY"), 168);
    EXPECT_EQ(year.text(0, u"SMonthS"), "Март");
    EXPECT_EQ(year.text(1, u"SMonthS"), "Апрель");

    // March becomes April: the old April row goes.
    ProductionCalendar::edit(db, march, 2026, 4, 170);
    // March's row now holds April with 170 hours and the old April row is gone, so its key can no
    // longer be removed.
    year = dbCalendar(db, 2026);
    ASSERT_EQ(year.rowCount(), 1);
    EXPECT_EQ(year.integer(0, u"Kod"), march);
    EXPECT_EQ(year.integer(0, u"SDAY"), 170);
    EXPECT_EQ(refusal([&] { ProductionCalendar::remove(db, april); }), "Месяц календаря не найден!");
    // Opened by name through TDM, with no year passed, the calendar dataset gives no rows here.
    EXPECT_EQ(TDM(db).open("dbCalendar").rowCount(), 0);
}

TEST(DirectoryCommands, ArticlesCardsGoodsAndShifts)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 incomeBefore = dbArticle(db, true).rowCount();
    // false adds an expense article; the income list keeps its earlier size.
    const qint64 rent = CashArticles::add(db, false, {"R-1", "Аренда", "помещения"});
    EXPECT_EQ(dbArticle(db, true).rowCount(), incomeBefore);
    Dataset expense = dbLookupTypeOplata(db, false);
    // The helper assumes a newly added or edited article is listed last.
    const auto lastName = [](const Dataset &d) { return d.text(d.rowCount() - 1, u"ArticleName"); };
    EXPECT_EQ(lastName(expense), "Аренда");
    CashArticles::edit(db, rent, {"R-2", "Аренда зала", ""});
    EXPECT_EQ(lastName(dbArticle(db, false)), "Аренда зала");
    CashArticles::remove(db, rent);   // only marked: cash rows keep their article
    EXPECT_EQ(dbArticle(db, false).rowCount(), expense.rowCount() - 1);
    // The row is still in SARTICLE, although the list above has shrunk by one.
    EXPECT_EQ(count(db, "SARTICLE where Kod = " + QString::number(rent)), 1);
    EXPECT_EQ(TDM(db).open("dbArticle").rowCount(), 0);

    const qint64 card = DiscountCards::add(db, "Серебряная", 4.5);   // halves go to even
    DiscountCards::edit(db, card, "Серебро", 5.5);
    Dataset cards = dbDiscountCard(db);
    ASSERT_EQ(cards.rowCount(), 1);
    EXPECT_EQ(cards.text(0, u"KARTANAME"), "Серебро");
    // 4.5 was stored as 4 and 5.5 is stored as 6, both rounded to the even neighbour.
    EXPECT_EQ(cards.integer(0, u"KARTAPR"), 6);
    DiscountCards::remove(db, card);
    EXPECT_EQ(dbDiscountCard(db).rowCount(), 0);

    const qint64 care = GoodsCatalogue::addGroup(db, -1, "Уход");
    const qint64 nails = GoodsCatalogue::addGroup(db, -1, "Ногти");
    const qint64 shampoo = GoodsCatalogue::addGood(db, care, "Шампунь");
    // The group is renamed and moved under "Ногти", so the lookup lists "Ногти" at the top and the
    // renamed group under it.
    GoodsCatalogue::edit(db, care, nails, "Уход за волосами");
    const Dataset groups = TDM(db).open("dbLookupGroupMaterial");
    ASSERT_EQ(groups.rowCount(), 2);
    EXPECT_EQ(groups.integer(0, u"kod"), nails);   // top level first
    EXPECT_EQ(groups.integer(1, u"kod_top"), nails);
    GoodsCatalogue::remove(db, shampoo);
    // Groups and goods share SMATERIAL, so removing the good leaves the two group rows.
    EXPECT_EQ(count(db, "SMATERIAL"), 2);

    const qint64 master = employee(db, "Смирнова Мария");
    const qint64 shiftRow = shift(db, master, QDate(2026, 3, 2));
    shift(db, master, QDate(2026, 3, 3), 2);   // a day mark is not a shift
    Dataset onShift = dbSmena(db, QDate(2026, 3, 2));
    ASSERT_EQ(onShift.rowCount(), 1);
    EXPECT_EQ(onShift.integer(0, u"ID"), master);
    EXPECT_EQ(onShift.integer(0, u"Kod"), shiftRow);
    EXPECT_EQ(onShift.text(0, u"WORKNAME"), "Смирнова Мария");
    // The day mark on 3 March is not listed as a shift for that day.
    EXPECT_EQ(dbSmena(db, QDate(2026, 3, 3)).rowCount(), 0);
    MastersOnShift::remove(db, shiftRow);
    EXPECT_EQ(dbSmena(db, QDate(2026, 3, 2)).rowCount(), 0);
}
