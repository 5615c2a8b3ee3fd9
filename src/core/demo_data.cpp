/*
 * Builds a complete demonstration salon in an empty database from a seeded random generator. fill
 * constructs a Generator whose run refuses when orders already exist. Otherwise, inside one
 * Transaction, run creates organisation details, staff, services, goods, cards and clients,
 * subscriptions and the working calendar. It then walks every date from years ago to a week ahead,
 * restocking on each first of the month and generating shifts, orders, goods sales and payments
 * for each day. The lists kept on the Generator carry keys from earlier steps into later ones, so
 * the steps must run in run's order, and running counters are read from SPARAM before use and
 * written back after.
 */
#include "core/demo_data.h"

#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <random>

namespace DemoData {

namespace {

// One priced service as inserted into SSERVICE, kept so orders and subscriptions can copy its
// values; seconds is the duration, prSalary the master's percent, and noDiscount marks services
// that card discounts skip.
struct Service {
    qint64 kod;
    QString name;
    qint64 seconds;
    Money cost;
    Money price;
    int prSalary;
    bool noDiscount;
};

// A goods delivery: receipt is the key of its UMATERIAL receipt row, and left counts units not yet
// sold, decremented by day() and checked by restock().
struct Batch {
    qint64 receipt;
    qint64 good;
    QString name;
    int left;
    Money cost;
    Money price;
};

// A master's SWORK key and commission percent, 30 to 50 in steps of 5.
struct Master {
    qint64 id;
    int pr;
};

// Holds the random engine and the keys produced by each step, so later steps (subscriptions, day)
// can refer to the staff, services, goods and clients created earlier.
class Generator
{
public:
    // The engine is seeded with size.seed, so the same seed repeats the same sequence of draws.
    Generator(Database &db, const Size &size) : m_db(db), m_size(size), m_random(size.seed) {}

    void run(const std::function<void(int)> &progress);

private:
    // Inclusive at both ends: pick(0, 4) returns one of five values.
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    // True for percent of the 100 equally likely draws: chance(30) holds when the draw is 1 to 30.
    bool chance(int percent) { return pick(1, 100) <= percent; }

    void organisation();
    void staff(QDate firstDay);
    void services();
    void goods(QDate firstDay);
    void cardsAndClients(QDate firstDay);
    void subscriptions(QDate firstDay);
    void calendar(int firstYear, int lastYear);
    void day(const QDate &date, const QDate &today);
    void restock(const QDate &date);
    qint64 param(const char *column);
    void setParam(const char *column, qint64 value);

    Database &m_db;
    Size m_size;
    std::mt19937 m_random;
    // Filled by staff(); day() puts masters on shift from it.
    QList<Master> m_masters;
    // Key of the single administrator row, used as kod_swork of the monthly expenses.
    qint64 m_adminId = 0;
    QList<Service> m_services;
    QList<Batch> m_batches;
    // Keys of the goods in insertion order, walked by restock() and drawn from by day().
    QList<qint64> m_goods;
    QList<std::pair<qint64, int>> m_clients;  // key and card percent
    // Loaded from ZAKAZNOMER in run() before the first day, incremented for each order and written
    // back at the end.
    qint64 m_orderNumber = 0;
};

const char *const FirstNames[] = {"Анна", "Мария", "Елена", "Ольга", "Наталья", "Ирина", "Светлана", "Татьяна",
                                  "Екатерина", "Юлия", "Дарья", "Алина", "Виктория", "Ксения", "Полина", "Марина",
                                  "Алексей", "Дмитрий", "Сергей", "Андрей"};
const char *const LastNames[] = {"Иванова", "Смирнова", "Кузнецова", "Попова", "Васильева", "Петрова", "Соколова",
                                 "Михайлова", "Новикова", "Фёдорова", "Морозова", "Волкова", "Алексеева", "Лебедева",
                                 "Семёнова", "Егорова", "Павлова", "Козлова", "Степанова", "Николаева", "Орлова",
                                 "Андреева", "Макарова", "Никитина", "Захарова"};
const char *const Patronymics[] = {"Александровна", "Сергеевна", "Викторовна", "Андреевна", "Игоревна",
                                   "Николаевна", "Владимировна", "Павловна", "Олеговна", "Дмитриевна"};

// Draws surname, first name and patronymic independently from the tables above.
QString personName(std::mt19937 &random)
{
    auto any = [&](const auto &list) {
        // std::size gives the array's element count, so the distribution covers every index.
        return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(random)]);
    };
    return any(LastNames) + " " + any(FirstNames).left(100) + " " + any(Patronymics);
}

qint64 Generator::param(const char *column)
{
    // The column name is spliced into the SQL text, so only literal column names are passed here.
    return SqlQuery::scalar(m_db, QStringLiteral("select %1 from SPARAM").arg(QLatin1String(column))).toLongLong();
}

void Generator::setParam(const char *column, qint64 value)
{
    // The update has no where clause, so it sets the column in every SPARAM row.
    SqlQuery::run(m_db, QStringLiteral("update SPARAM set %1=:v").arg(QLatin1String(column)), {{"v", value}});
}

void Generator::organisation()
{
    // Existing organisation details are kept; only an empty SMAIN gets the demo row.
    if (SqlQuery::scalar(m_db, "select count(*) from SMAIN").toLongLong() > 0)
        return;
    SqlQuery::run(m_db,
        "insert into SMAIN (KOD, NAME, FULLNAME, INN, ADRESS, ADRESF, TEL, EMAIL, OKPO, BANK, CHET, KORCHET, BIK,"
        " DIRECTOR, BYX) values (1, :name, :full, '7701234567/770101001', :adr, :adr, '+7 (495) 123-45-67',"
        " 'info@salon-lilia.ru', '12345678', :bank, '40702810900000012345', '30101810400000000225',"
        " '044525225', :dir, :byx)",
        {{"name", QStringLiteral("Салон красоты «Лилия»")},
         {"full", QStringLiteral("Общество с ограниченной ответственностью «Лилия»")},
         {"adr", QStringLiteral("г. Москва, ул. Садовая, д. 12")},
         {"bank", QStringLiteral("ПАО Сбербанк")},
         {"dir", QStringLiteral("Орлова Марина Викторовна")},
         {"byx", QStringLiteral("Егорова Ирина Павловна")}});
}

void Generator::staff(QDate firstDay)
{
    const char *const jobs[] = {"Парикмахер-стилист", "Мастер маникюра", "Косметолог", "Визажист"};
    SqlQuery insert(m_db,
        "insert into SWORK (tabnomerint, tabnomer, WORKNAME, MDAY, TEL, JOB, DATAIN, OUTB, CANPR, PR, CANSALARY,"
        " SALARY, WRK) values (:nomer, :nomer, :name, :mday, :tel, :job, :datain, 0, :canpr, :pr, :cansalary,"
        " :salary, :wrk)");
    // Staff numbering continues from the stored counter; each row takes the next number, and the
    // last one is saved back after the loop.
    qint64 nomer = param("worknomer");
    // Runs masters + 1 times: indexes below m_size.masters are masters, and the final one is the
    // administrator.
    for (int i = 0; i <= m_size.masters; ++i) {
        const bool master = i < m_size.masters;
        const int pr = master ? 30 + 5 * pick(0, 4) : 0;
        insert.bind("nomer", ++nomer)
            .bind("name", personName(m_random))
            .bind("mday", DateTime::dateValue(QDate(1975 + pick(0, 25), pick(1, 12), pick(1, 28))))
            .bind("tel", QStringLiteral("+7 (9%1) %2-%3-%4").arg(pick(10, 99)).arg(pick(100, 999)).arg(pick(10, 99)).arg(pick(10, 99)))
            .bind("job", master ? QString::fromUtf8(jobs[i % 4]) : QStringLiteral("Администратор"))
            .bind("datain", DateTime::dateValue(firstDay.addDays(-pick(0, 300))))
            .bind("canpr", master ? 1 : 0)
            .bind("pr", pr)
            .bind("cansalary", master ? (chance(30) ? 1 : 0) : 1)
            .bind("salary", master ? Money::fromRoubles(15000) : Money::fromRoubles(45000))
            .bind("wrk", master ? 1 : 0);
        const qint64 id = insert.insert();
        if (master)
            m_masters.append({id, pr});
        else
            m_adminId = id;
    }
    setParam("worknomer", nomer);
}

void Generator::services()
{
    struct Item { const char *name; int minutes; int price; int pr; };
    const std::pair<const char *, QList<Item>> groups[] = {
        {"Парикмахерские услуги",
         {{"Стрижка женская", 60, 1800, 40}, {"Стрижка мужская", 40, 1000, 40}, {"Окрашивание волос", 120, 4500, 35},
          {"Укладка", 45, 1200, 40}, {"Мелирование", 150, 5200, 35}, {"Детская стрижка", 30, 700, 40}}},
        {"Ногтевой сервис",
         {{"Маникюр классический", 60, 1100, 45}, {"Маникюр с покрытием гель-лак", 90, 2000, 45},
          {"Педикюр", 90, 2200, 45}, {"Наращивание ногтей", 150, 3500, 40}}},
        {"Косметология",
         {{"Чистка лица", 75, 3000, 30}, {"Пилинг", 45, 2500, 30}, {"Массаж лица", 40, 1600, 35},
          {"Коррекция бровей", 20, 500, 50}}},
    };
    SqlQuery group(m_db, "insert into SSERVICE (KOD_TOP, TTOP, SERVICENAME) values (-1, 1, :name)");
    SqlQuery insert(m_db,
        "insert into SSERVICE (KOD_TOP, TTOP, SERVICENAME, SERVICECODE, SERVICETIME, SERVICESUMMA, SERVICEPRICE,"
        " SERVICEPRSALARY, SERVICECANDISCOUNT) values (:top, 0, :name, :code, :time, :cost, :price, :pr, :nodisc)");
    // Service codes count across all groups and are padded to three digits, so code 7 becomes
    // У-007.
    int code = 0;
    for (const auto &[groupName, items] : groups) {
        // Each group row is inserted first so that its key becomes KOD_TOP of the items beneath
        // it.
        const qint64 top = group.bind("name", QString::fromUtf8(groupName)).insert();
        for (const Item &item : items) {
            const Money price = Money::fromRoubles(item.price);
            // Cost is a quarter of the price: 1800 roubles gives 450.
            const Money cost = price.percent(25);
            // Services priced at 500 roubles or less refuse discounts; in this list that is only
            // the 500-rouble item.
            const bool noDiscount = item.price <= 500;
            const qint64 kod = insert.bind("top", top)
                                   .bind("name", QString::fromUtf8(item.name))
                                   .bind("code", QStringLiteral("У-%1").arg(++code, 3, 10, QChar('0')))
                                   .bind("time", item.minutes * 60)
                                   .bind("cost", cost)
                                   .bind("price", price)
                                   .bind("pr", item.pr)
                                   .bind("nodisc", noDiscount ? 1 : 0)
                                   .insert();
            // Kept in insertion order; subscriptions() relies on index 6, the first item of the
            // second group.
            m_services.append({kod, QString::fromUtf8(item.name), item.minutes * 60LL, cost, price, item.pr, noDiscount});
        }
    }
    // A promotion on the morning hours of manicure, in force all year.
    const int year = QDate::currentDate().year();
    // Action times are seconds from midnight: 32400 to 43200 is 9:00 to 12:00.
    SqlQuery action(m_db,
        "insert into SACTION (kod_action, kod_sservice, ActionName, ActionDataBegin, ActionDataEnd, ActionTimeBegin,"
        " ActionTimeEnd, ActionPr) values (1, :service, :name, :begin, :end, 32400, 43200, 10)");
    // Every service whose name starts with the manicure prefix gets its own action row; with this
    // price list that is two.
    for (const Service &s : m_services)
        if (s.name.startsWith(QStringLiteral("Маникюр")))
            action.bind("service", s.kod)
                .bind("name", QStringLiteral("Утренний маникюр"))
                .bind("begin", DateTime::dateValue(QDate(year, 1, 1)))
                .bind("end", DateTime::dateValue(QDate(year, 12, 31)))
                .exec();
}

void Generator::goods(QDate firstDay)
{
    const std::pair<const char *, QList<std::pair<const char *, int>>> groups[] = {
        {"Уход за волосами", {{"Шампунь восстанавливающий", 650}, {"Бальзам-ополаскиватель", 590}, {"Маска для волос", 890}}},
        {"Уход за ногтями", {{"Масло для кутикулы", 350}, {"Гель-лак", 450}, {"Крем для рук", 420}}},
        {"Косметика", {{"Крем для лица", 1500}, {"Сыворотка", 1900}}},
    };
    SqlQuery group(m_db, "insert into SMATERIAL (KOD_TOP, TTOP, MATERIALNAME) values (-1, 1, :name)");
    SqlQuery insert(m_db, "insert into SMATERIAL (KOD_TOP, TTOP, MATERIALNAME, MATERIALPRICE) values (:top, 0, :name, :price)");
    for (const auto &[groupName, items] : groups) {
        const qint64 top = group.bind("name", QString::fromUtf8(groupName)).insert();
        for (const auto &[name, price] : items) {
            const qint64 kod = insert.bind("top", top).bind("name", QString::fromUtf8(name)).bind("price", Money::fromRoubles(price)).insert();
            m_goods.append(kod);
        }
    }
    // The first delivery of every good is dated on the first generated day.
    restock(firstDay);
}

void Generator::restock(const QDate &date)
{
    SqlQuery receipt(m_db,
        "insert into UMATERIAL (spisanie, num, dt, kod_smaterial, materialcount, materialprice, price, materialkod,"
        " MATERIALARTIC, MATERIALSHTR, fio) values (0, :num, :dt, :good, :count, :cost, :price, :code, :artic, :shtr, :fio)");
    // Receipt numbers continue the stored counter and are written back after the loop.
    qint64 number = param("umaterialnum");
    for (qint64 good : m_goods) {
        // A good gets a new delivery only when none of its earlier batches has units left; goods
        // still in stock are skipped.
        const int alive = int(std::count_if(m_batches.begin(), m_batches.end(), [&](const Batch &b) { return b.good == good && b.left > 0; }));
        if (alive > 0)
            continue;
        const QString name = SqlQuery::scalar(m_db, "select MATERIALNAME from SMATERIAL where KOD=:k", {{"k", good}}).toString();
        // The sale price is read back from SMATERIAL in raw units, and the purchase cost is 55% of
        // it: 1000 roubles gives 550.
        const Money price = Money::fromUnits(SqlQuery::scalar(m_db, "select MATERIALPRICE from SMATERIAL where KOD=:k", {{"k", good}}).toLongLong());
        const Money cost = price.percent(55);
        // Each delivery brings 10 to 30 units.
        const int count = pick(10, 30);
        ++number;
        const qint64 kod = receipt.bind("num", number)
                               .bind("dt", DateTime::dateValue(date))
                               .bind("good", good)
                               .bind("count", count)
                               .bind("cost", cost)
                               .bind("price", price)
                               .bind("code", QStringLiteral("Т-%1").arg(good))
                               .bind("artic", QStringLiteral("A%1").arg(1000 + good))
                               .bind("shtr", QStringLiteral("46%1").arg(10000000000LL + good * 7919 + number))
                               .bind("fio", QStringLiteral("Администратор"))
                               .insert();
        // The batch is remembered so that day() can sell from it and later restocks can see what
        // remains.
        m_batches.append({kod, good, name, count, cost, price});
    }
    setParam("umaterialnum", number);
}

void Generator::cardsAndClients(QDate firstDay)
{
    const std::pair<const char *, int> cards[] = {{"Серебряная", 5}, {"Золотая", 10}, {"Платиновая", 15}};
    SqlQuery card(m_db, "insert into SKARTA (KARTANAME, KARTAPR) values (:name, :pr)");
    // Card types are inserted once; clients copy the chosen card's name and percent into their own
    // row.
    for (const auto &[name, pr] : cards)
        card.bind("name", QString::fromUtf8(name)).bind("pr", pr).exec();

    SqlQuery insert(m_db,
        "insert into SCLIENT (CLIENTKOD, CLIENTFIO, CLIENTDAY, CLIENTTEL, CLIENTKARTA, CLIENTKARTADATA,"
        " CLIENTKARTANAME, CLIENTKARTAPR, CLIENTBLACK, CLIENTDELETE) values (:nomer, :fio, :day, :tel, :karta,"
        " :kartadata, :kartaname, :kartapr, :black, 0)");
    // Client numbers continue the stored counter.
    qint64 nomer = param("CLIENTNOMER");
    for (int i = 0; i < m_size.clients; ++i) {
        // About a quarter of clients get a card.
        const bool withCard = chance(25);
        // A card type is drawn for every client, even one without a card.
        const auto &[cardName, cardPr] = cards[pick(0, 2)];
        insert.bind("nomer", ++nomer)
            .bind("fio", personName(m_random))
            .bind("day", DateTime::dateValue(QDate(1960 + pick(0, 45), pick(1, 12), pick(1, 28))))
            .bind("tel", QStringLiteral("+7 (9%1) %2-%3-%4").arg(pick(10, 99)).arg(pick(100, 999)).arg(pick(10, 99)).arg(pick(10, 99)))
            .bind("karta", withCard ? QVariant(QString::number(100000 + i)) : QVariant(QString()))
            .bind("kartadata", withCard ? DateTime::dateValue(firstDay.addDays(-pick(0, 200))) : QVariant())
            .bind("kartaname", withCard ? QVariant(QString::fromUtf8(cardName)) : QVariant(QString()))
            .bind("kartapr", withCard ? cardPr : 0)
            .bind("black", chance(1) ? 1 : 0);
        // The percent stored next to the key is 0 without a card; day() uses it as the order
        // discount.
        m_clients.append({insert.insert(), withCard ? cardPr : 0});
    }
    setParam("CLIENTNOMER", nomer);
}

void Generator::subscriptions(QDate firstDay)
{
    // One subscription type, for five visits of the service taken from m_services below.
    const qint64 type = SqlQuery(m_db, "insert into SABONEMENT (abonementname, abonementcount, abonementdelete)"
                                       " values ('Маникюр: 5 посещений', 5, 0)").insert();
    // Index 6 is the first service of the second group, since the first group holds six;
    // services() must have run first.
    const Service &manicure = m_services.at(6);
    SqlQuery::run(m_db,
        "insert into SASERVICE (kod_sabonement, aservicename, aservicetime, aservicesumma, aserviceprice,"
        " aserviceprsalary, aservicedelete) values (:type, :name, :time, :cost, :price, :pr, 0)",
        {{"type", type}, {"name", manicure.name}, {"time", manicure.seconds}, {"cost", qint64(manicure.cost.units())},
         {"price", qint64(manicure.price.units())}, {"pr", manicure.prSalary}});

    SqlQuery sale(m_db,
        "insert into ABONEMENTCLIENT (kod_sclient, abonementnomer, kod_abonement, abonementname, abonementdata,"
        " abonementdatestart, abonementdateend, abonementcount, abonementdiscount, kod_skarta)"
        " values (:client, :nomer, :type, 'Маникюр: 5 посещений', :dt, :dt, :end, 5, 0, 0)");
    SqlQuery line(m_db,
        "insert into ABONEMENTCLIENTSERVICE (kod_abonementclient, kod_sclient, servicename, tm, price, price_seb,"
        " pr_salary) values (:ab, :client, :name, :time, :price, :cost, :pr)");
    SqlQuery cash(m_db,
        "insert into SKASSA (KassaData, pr_rash, KassaMoney, KassaSumma, KassaPrim, kod_sarticle, kod_sclient)"
        " values (:dt, 1, 1, :sum, :prim, 27, :client)");
    qint64 nomer = param("ABONEMENTNOMER");
    // One sale per 30 clients, at least one: 600 clients give 20 sales.
    const int sales = std::max(1, m_size.clients / 30);
    for (int i = 0; i < sales; ++i) {
        // The buyer may be any client, with or without a card.
        const qint64 client = m_clients.at(pick(0, int(m_clients.size()) - 1)).first;
        // Sale dates fall between the first day and about a month before the span ends; max keeps
        // the range valid when years is 0.
        const QDate sold = firstDay.addDays(pick(0, std::max(1, m_size.years * 365 - 30)));
        const qint64 ab = sale.bind("client", client).bind("nomer", ++nomer).bind("type", type)
                              .bind("dt", DateTime::dateValue(sold)).bind("end", DateTime::dateValue(sold.addMonths(3))).insert();
        line.bind("ab", ab).bind("client", client).bind("name", manicure.name).bind("time", manicure.seconds)
            .bind("price", manicure.price).bind("cost", manicure.cost).bind("pr", double(manicure.prSalary)).exec();
        // The payment is booked at 11:00 on the sale day for five times the service price.
        cash.bind("dt", DateTime::momentValue(QDateTime(sold, QTime(11, 0))))
            .bind("sum", manicure.price * 5)
            .bind("prim", QStringLiteral("Абонемент №:%1 от %2").arg(nomer).arg(sold.toString("dd.MM.yyyy")))
            .bind("client", client).exec();
    }
    setParam("ABONEMENTNOMER", nomer);
}

void Generator::calendar(int firstYear, int lastYear)
{
    // Working hours of a five-day week: 8 hours on each weekday of the month.
    SqlQuery insert(m_db, "insert into SCALENDAR (SYEAR, SMONTH, SDAY) values (:y, :m, :h)");
    // Covers every year the generated days touch, from the first day's year to the year of the day
    // a week after today.
    for (int y = firstYear; y <= lastYear; ++y)
        for (int m = 1; m <= 12; ++m) {
            int hours = 0;
            // Steps day by day until the month changes; a month with 22 weekdays gives 176 hours.
            for (QDate d(y, m, 1); d.month() == m; d = d.addDays(1))
                hours += d.dayOfWeek() <= 5 ? 8 : 0;
            insert.bind("y", y).bind("m", m).bind("h", hours).exec();
        }
}

void Generator::day(const QDate &date, const QDate &today)
{
    // Shifts span 32400 to 75600 seconds, 9:00 to 21:00, the same bounds the order loop below
    // fills.
    SqlQuery shift(m_db,
        "insert into SSMENA (kod_swork, smenaday, smenatype, smenabegin, smenaend) values (:w, :d, 0, 32400, 75600)");
    QList<Master> onShift;
    for (const Master &m : m_masters)
        if ((date.dayOfWeek() + int(m.id)) % 7 >= 2) {   // two days off a week, staggered
            shift.bind("w", m.id).bind("d", DateTime::dateValue(date)).exec();
            onShift.append(m);
        }
    // With nobody on shift no orders are made, which also keeps the slot pick below from getting
    // an empty range.
    if (onShift.isEmpty())
        return;

    SqlQuery order(m_db,
        "insert into ZPLAN (zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork, kod_sclient, pr_work,"
        " dtadd, prim) values (:nomer, :dt, :begin, :len, :type, :w, :c, :pr, :added, '')");
    SqlQuery serviceLine(m_db,
        "insert into ZSERVICE (kod_zplan, zakazname, zakaztime, price, price_seb, skidka, zaction, candiscount, prsalary,"
        " kod_swork, ch) values (:z, :name, :time, :price, :cost, :skidka, 0, :nodisc, :pr, :w, :ch)");
    SqlQuery goodsLine(m_db,
        "insert into ZMATERIAL (kod_zplan, materialname, materialcount, price, price_seb, skidka, kod_swork,"
        " kod_smaterial, kod_umaterial, ch) values (:z, :name, :count, :price, :cost, :skidka, :w, :good, :batch, :ch)");
    SqlQuery writeOff(m_db,
        "insert into UMATERIAL (spisanie, dt, kod_smaterial, materialcount, fio, kod_umaterial, kod_zmaterial, kod_zplan)"
        " values (1, :dt, :good, :count, :fio, :batch, :zm, :z)");
    SqlQuery payment(m_db,
        "insert into SKASSA (KassaData, pr_rash, KassaMoney, KassaSumma, KassaPrim, kod_sarticle, kod_sclient, kod_zplan)"
        " values (:dt, 1, :cash, :sum, :prim, 1, :c, :z)");

    // Each master's column fills from the opening time, one order after another.
    QList<qint64> nextFree(onShift.size(), 9 * 3600);
    // ordersPerDay is an upper bound: an order that would run past closing is dropped without a
    // retry.
    for (int i = 0; i < m_size.ordersPerDay; ++i) {
        // The slot indexes both onShift and nextFree, so one master's orders follow one another
        // through the day.
        const int slot = pick(0, int(onShift.size()) - 1);
        const Master &master = onShift[slot];
        const Service &service = m_services.at(pick(0, int(m_services.size()) - 1));
        // About 30% of orders leave a 15-minute gap (900 s) after the previous one.
        const qint64 start = nextFree[slot] + (chance(30) ? 900 : 0);
        // An order ending after 21:00 is skipped, and that master's next free time stays as it
        // was.
        if (start + service.seconds > 21 * 3600)
            continue;
        nextFree[slot] = start + service.seconds;
        const auto &[client, cardPr] = m_clients.at(pick(0, int(m_clients.size()) - 1));
        const bool past = date < today;
        // Past orders get type 2 and future ones 0; today's orders take 0, 1 or 2 at random.
        const int type = past ? 2 : (date == today ? pick(0, 2) : 0);
        const qint64 z = order.bind("nomer", ++m_orderNumber)
                             .bind("dt", DateTime::dateValue(date))
                             .bind("begin", DateTime::momentValue(QDateTime(date, QTime(0, 0).addSecs(start))))
                             .bind("len", service.seconds)
                             .bind("type", type)
                             .bind("w", master.id)
                             .bind("c", client)
                             .bind("pr", Money::fromRoubles(master.pr))
                             .bind("added", DateTime::momentValue(QDateTime(date.addDays(-pick(0, 7)), QTime(10, pick(0, 59)))))
                             .insert();
        // Services that refuse discounts get 0; the others take the client's card percent, which
        // is 0 without a card.
        const double skidka = service.noDiscount ? 0 : cardPr;
        serviceLine.bind("z", z).bind("name", service.name).bind("time", service.seconds).bind("price", service.price)
            .bind("cost", service.cost).bind("skidka", skidka).bind("nodisc", service.noDiscount ? 1 : 0)
            .bind("pr", Money::fromRoubles(service.prSalary)).bind("w", master.id).bind("ch", 1).exec();
        // The total starts from the service price with the discount applied and adds any goods
        // sold below; it is the sum the payment records.
        Money total = service.price.lessPercent(skidka);

        // About 15% of orders also sell goods.
        if (chance(15)) {
            // Each batch examined is compared with a freshly drawn good, so which batch is found
            // depends on the draws, and the search may find none.
            auto batch = std::find_if(m_batches.begin(), m_batches.end(), [&](const Batch &b) {
                return b.left > 0 && b.good == m_goods.at(pick(0, int(m_goods.size()) - 1));
            });
            if (batch != m_batches.end()) {
                // Sells one or two units, never more than the batch holds.
                const int count = std::min(batch->left, pick(1, 2));
                // Reducing left here lets a later restock see that the batch is used up.
                batch->left -= count;
                const qint64 zm = goodsLine.bind("z", z).bind("name", batch->name).bind("count", count)
                                      .bind("price", batch->price).bind("cost", batch->cost).bind("skidka", double(cardPr))
                                      .bind("w", master.id).bind("good", batch->good).bind("batch", batch->receipt)
                                      .bind("ch", 1).insert();
                // Each sale also writes a write-off row (spisanie 1) linked to the receipt batch,
                // the goods line and the order.
                writeOff.bind("dt", DateTime::dateValue(date)).bind("good", batch->good).bind("count", count)
                    .bind("fio", QStringLiteral("Администратор")).bind("batch", batch->receipt).bind("zm", zm).bind("z", z).exec();
                // Goods take the card percent regardless of the service's noDiscount flag.
                total += (batch->price * count).lessPercent(cardPr);
            }
        }
        // Nearly every completed order is paid on the spot; a few stay in debt.
        if (type == 2 && chance(97))
            payment.bind("dt", DateTime::momentValue(QDateTime(date, QTime(0, 0).addSecs(nextFree[slot]))))
                .bind("cash", chance(70) ? 1 : 0)
                .bind("sum", total)
                .bind("prim", QStringLiteral("Оплата заказа №%1").arg(m_orderNumber))
                .bind("c", client)
                .bind("z", z)
                .exec();
    }
}

void Generator::run(const std::function<void(int)> &progress)
{
    // Refuses a database that already holds orders; the check runs before the transaction starts,
    // so nothing is written.
    if (SqlQuery::scalar(m_db, "select count(*) from ZPLAN").toLongLong() > 0)
        throw DomainError(QStringLiteral("В базе уже есть заказы: демонстрационные данные добавляются только в новую базу."));
    const QDate today = QDate::currentDate();
    // The span runs from years ago to a week after today, so years = 1 covers some 372 or 373
    // days.
    const QDate firstDay = today.addYears(-m_size.years);
    const QDate lastDay = today.addDays(7);

    // commit() is reached only at the end, so an exception from any step leaves the database as it
    // was.
    Transaction transaction(m_db);
    organisation();
    // Later steps read the lists earlier ones fill: day() needs masters, services, goods and
    // clients, and subscriptions() needs services and clients.
    staff(firstDay);
    services();
    goods(firstDay);
    cardsAndClients(firstDay);
    subscriptions(firstDay);
    calendar(firstDay.year(), lastDay.year());
    m_orderNumber = param("ZAKAZNOMER");

    // The monthly expense is booked with pr_rash 0 and a negative sum, under the administrator.
    SqlQuery expense(m_db,
        "insert into SKASSA (KassaData, pr_rash, KassaMoney, KassaSumma, KassaPrim, kod_sarticle, kod_swork)"
        " values (:dt, 0, 1, :sum, :prim, :article, :w)");
    // The total day count is used only for the progress percentage.
    const qint64 days = firstDay.daysTo(lastDay);
    for (QDate date = firstDay; date <= lastDay; date = date.addDays(1)) {
        // On each first of the month, goods that have run out get a new delivery, and a fixed
        // 3500-rouble expense is booked at 9:30.
        if (date.day() == 1) {
            restock(date);
            expense.bind("dt", DateTime::momentValue(QDateTime(date, QTime(9, 30)))).bind("sum", -Money::fromRoubles(3500))
                .bind("prim", QStringLiteral("Расходные материалы")).bind("article", 5).bind("w", m_adminId).exec();
        }
        day(date, today);
        // Reports elapsed days as a percentage: halfway through a 372-day span gives 50, and the
        // last day gives 100; max avoids dividing by zero.
        if (progress)
            progress(int(firstDay.daysTo(date) * 100 / std::max<qint64>(1, days)));
    }
    // The counter is saved inside the same transaction as the orders.
    setParam("ZAKAZNOMER", m_orderNumber);
    transaction.commit();
}

} // namespace

void fill(Database &db, const Size &size, const std::function<void(int)> &progress)
{
    // A fresh Generator for each call, so its lists start empty and its engine starts from the
    // seed.
    Generator(db, size).run(progress);
}

} // namespace DemoData
