/*
 * Builds the demo salon's catalogue through the program's own directory calls: the organisation
 * row, staff, services with their promotions, goods, discount cards, clients and subscriptions.
 * Generator keeps one seeded random engine and lists of what it has made, and later steps read
 * those lists. promotions() needs m_services, offerOnline() needs m_masters, and subscriptions()
 * draws from m_clients. So services() comes before promotionPercent(), staff() before
 * offerOnline(), and cardsAndClients() before subscriptions(). SPARAM counters give the starting
 * numbers for new employees, clients and subscriptions.
 */
#include "demo/demo_generator.h"

#include "catalogues/discount_cards.h"
#include "catalogues/goods_catalogue.h"
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/subscription_types.h"
#include "clients/client_directory.h"
#include "clients/client_subscriptions.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "staff/employee_directory.h"

#include <cmath>

namespace DemoData {

namespace {

const char *const FirstNames[] = {"Анна", "Мария", "Елена", "Ольга", "Наталья", "Ирина", "Светлана", "Татьяна",
                                  "Екатерина", "Юлия", "Дарья", "Алина", "Виктория", "Ксения", "Полина", "Марина"};
const char *const LastNames[] = {"Иванова", "Смирнова", "Кузнецова", "Попова", "Васильева", "Петрова", "Соколова",
                                 "Михайлова", "Новикова", "Фёдорова", "Морозова", "Волкова", "Алексеева", "Лебедева",
                                 "Семёнова", "Егорова", "Павлова", "Козлова", "Степанова", "Николаева", "Орлова",
                                 "Андреева", "Макарова", "Никитина", "Захарова"};
const char *const Patronymics[] = {"Александровна", "Сергеевна", "Викторовна", "Андреевна", "Игоревна",
                                   "Николаевна", "Владимировна", "Павловна", "Олеговна", "Дмитриевна"};

// The three parts are drawn independently, so the same full name can occur more than once.
QString personName(std::mt19937 &random)
{
    auto any = [&](const auto &list) {
        return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(random)]);
    };
    return any(LastNames) + " " + any(FirstNames) + " " + any(Patronymics);
}

QString telephone(std::mt19937 &random)
{
    auto digits = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    // The operator part runs 910 to 999, and the two-digit groups run 10 to 99, so none starts
    // with a zero. Numbers can repeat.
    return QStringLiteral("+7 (9%1) %2-%3-%4").arg(digits(10, 99)).arg(digits(100, 999)).arg(digits(10, 99)).arg(digits(10, 99));
}

} // namespace

// A size without a valid today uses the real current date.
Generator::Generator(Database &db, const Size &size)
    : m_db(db)
    , m_size(size)
    , m_random(size.seed)
    , m_today(size.today.isValid() ? size.today : QDate::currentDate())
    , m_now(nowOf(size))
{
}

Client &Generator::anyClient()
{
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    // Squaring a uniform u skews picks toward the earliest clients: the index is n·u², so u below
    // 0.5 lands in the first quarter. With 1000 clients, half of all picks fall on the first 250.
    // The min keeps the index inside the list.
    const auto index = std::min(m_clients.size() - 1, size_t(double(m_clients.size()) * u * u));
    return m_clients[index];
}

qint64 Generator::param(const char *column)
{
    // The column name is pasted into the SQL text, so it must be a literal SPARAM column. The
    // value is read as a number.
    return SqlQuery::scalar(m_db, QStringLiteral("select %1 from SPARAM").arg(QLatin1String(column))).toLongLong();
}

void Generator::setParam(const char *column, qint64 value)
{
    // The update has no where clause, so every SPARAM row gets the value.
    SqlQuery::run(m_db, QStringLiteral("update SPARAM set %1=:v").arg(QLatin1String(column)), {{"v", value}});
}

qint64 Generator::article(const char *name)
{
    return SqlQuery::scalar(m_db, "select Kod from SARTICLE where ArticleName=:name", {{"name", QString::fromUtf8(name)}})
        .toLongLong();
}

void Generator::organisation()
{
    // Does nothing when any organisation row already exists, so a rerun keeps the first.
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

void Generator::staff(const QDate &firstDay)
{
    // Hired through the employee directory, as the salon's administrator would.
    const char *const jobs[] = {"Парикмахер-стилист", "Мастер маникюра", "Косметолог", "Визажист"};
    qint64 nomer = param("worknomer");
    // The loop runs masters + 1 times. The extra last pass hires the administrator.
    for (int i = 0; i <= m_size.masters; ++i) {
        const bool master = i < m_size.masters;
        // A master's own percent of the margin comes on top of the service's.
        const int pr = master ? 10 + 5 * pick(0, 2) : 0;
        EmployeeData e;
        // Personnel numbers continue from SPARAM's worknomer. This method does not write the
        // counter back.
        e.tabnomerint = ++nomer;
        e.WORKNAME = personName(m_random);
        e.MDAY = QDate(1975 + pick(0, 25), pick(1, 12), pick(1, 28));
        e.TEL = telephone(m_random);
        // Jobs cycle by index: masters 0 and 4 get the first job, masters 1 and 5 the second, and
        // so on.
        e.JOB = master ? QString::fromUtf8(jobs[i % 4]) : QStringLiteral("Администратор");
        // Each employee is hired up to 300 days before the history starts.
        e.DATAIN = firstDay.addDays(-pick(0, 300));
        e.CANPR = master;
        e.PR = pr;
        // Masters draw CANSALARY at random through chance(), while the administrator always has
        // it.
        e.CANSALARY = master ? chance(30) : true;
        // Most masters live on their percent alone; the administrator on the salary.
        e.SALARY = !master ? Money::fromRoubles(45000) : e.CANSALARY ? Money::fromRoubles(15000) : Money();
        e.WRK = master;
        const qint64 id = EmployeeDirectory::add(m_db, e);
        if (master)
            m_masters.append(Master{id});
        else
            m_adminId = id;
    }
}

void Generator::services()
{
    struct Item { const char *name; int minutes; int price; int pr; };
    const std::pair<const char *, QList<Item>> groups[] = {
        {"Парикмахерские услуги",
         {{"Стрижка женская", 60, 1800, 30}, {"Стрижка мужская", 40, 1000, 30}, {"Окрашивание волос", 120, 4500, 25},
          {"Укладка", 45, 1200, 30}, {"Мелирование", 150, 5200, 25}, {"Детская стрижка", 30, 700, 30}}},
        {"Ногтевой сервис",
         {{"Маникюр классический", 60, 1100, 35}, {"Маникюр с покрытием гель-лак", 90, 2000, 35},
          {"Педикюр", 90, 2200, 35}, {"Наращивание ногтей", 150, 3500, 30}}},
        {"Косметология",
         {{"Чистка лица", 75, 3000, 20}, {"Пилинг", 45, 2500, 20}, {"Массаж лица", 40, 1600, 25},
          {"Коррекция бровей", 20, 500, 40}}},
    };
    // The code counts across all groups, giving У-001 to У-014 for the fourteen services.
    int code = 0;
    for (const auto &[groupName, items] : groups) {
        const qint64 top = ServiceCatalogue::addGroup(m_db, -1, QString::fromUtf8(groupName));
        for (const Item &item : items) {
            const Money price = Money::fromRoubles(item.price);
            // Cost is a quarter of the price: a 1800-rouble cut costs 450.
            const Money cost = price.percent(Percent::fromWhole(25));
            // Only services at 500 roubles or less set this flag, which here means only the
            // eyebrow correction. It is stored as SERVICECANDISCOUNT.
            const bool noDiscount = item.price <= 500;
            ServiceData service;
            service.KOD_TOP = top;
            service.SERVICENAME = QString::fromUtf8(item.name);
            service.SERVICECODE = QStringLiteral("У-%1").arg(++code, 3, 10, QChar('0'));
            // Minutes are stored as seconds: 60 becomes 3600.
            service.SERVICETIME = item.minutes * 60;
            service.SERVICESUMMA = cost;
            service.SERVICEPRICE = price;
            service.SERVICEPRSALARY = item.pr;
            service.SERVICECANDISCOUNT = noDiscount;
            const qint64 kod = ServiceCatalogue::addService(m_db, service);
            // The local copy lets promotions() and the later generators find services by name and
            // price without querying.
            m_services.append({kod, QString::fromUtf8(item.name), item.minutes * 60LL, cost, price, item.pr, noDiscount});
        }
    }
    // Promotions look services up by name, so they can only be made once m_services is filled.
    promotions();
}

// The booking page offers most of the salon at once: every master but the
// last hired and every service but the longest of each group, which the
// salon would rather book itself by phone.
void Generator::offerOnline()
{
    Transaction transaction(m_db);
    // The condition i + 1 < size leaves out the last master hired. With no masters the loop does
    // nothing.
    for (qsizetype i = 0; i + 1 < m_masters.size(); ++i)
        SqlQuery::run(m_db, "update SWORK set ONLINE = 1 where ID = :w", {{"w", m_masters[i].id}});
    // The correlated subquery finds each group's longest duration among TTOP = 0 rows. Only
    // strictly shorter services go online, so services tied for the longest all stay off.
    SqlQuery::run(m_db, "update SSERVICE set ONLINE = 1 where TTOP = 0 and SERVICETIME <"
                        " (select max(s.SERVICETIME) from SSERVICE s where s.KOD_TOP = SSERVICE.KOD_TOP and s.TTOP = 0)");
    transaction.commit();
}

void Generator::addPromotion(const QString &name, const Promotion &promotion)
{
    PromotionData data;
    data.ActionName = name;
    data.ActionDataBegin = promotion.begin;
    data.ActionDataEnd = promotion.end;
    data.ActionTimeBegin = promotion.timeBegin;
    data.ActionTimeEnd = promotion.timeEnd;
    data.ActionPr = promotion.percent;
    data.services = promotion.services;
    Promotions::add(m_db, data);
    // The local copy is what promotionPercent consults, so the database is not read back.
    m_promotions.append(promotion);
}

int Generator::promotionPercent(qint64 service, const QDate &date, qint64 seconds) const
{
    // Scans from the last added, so the latest matching promotion wins. At 11:00 on a manicure
    // inside both the season's and the morning promotion, it returns 15. The end date is inclusive
    // and the end time exclusive.
    for (auto p = m_promotions.crbegin(); p != m_promotions.crend(); ++p)
        if (p->begin <= date && date <= p->end && p->timeBegin <= seconds && seconds < p->timeEnd
            && p->services.contains(service))
            return p->percent;
    return 0;
}

// Every spring of the history a colouring promotion; then two that overlap
// on manicure: a season's discount all working day, and a deeper one on the
// quiet morning hours of the nail services. The morning one is saved last,
// so it gives the percent where both are in force.
void Generator::promotions()
{
    // A name not found adds nothing, and a name that matches several services adds every match.
    const auto servicesNamed = [&](std::initializer_list<const char *> names) {
        QList<qint64> kods;
        for (const char *name : names)
            for (const Service &s : m_services)
                if (s.name == QString::fromUtf8(name))
                    kods << s.kod;
        return kods;
    };
    const qint64 opening = param("TIMESTART"), closing = param("TIMEEND");
    // There are years + 1 spring promotions, each from the 1st of March to the 15th of April. With
    // years at 3 they cover the current year and the three before it.
    for (int year = m_today.year() - m_size.years; year <= m_today.year(); ++year)
        addPromotion(QStringLiteral("Весеннее окрашивание %1").arg(year),
                     {QDate(year, 3, 1), QDate(year, 4, 15), opening, closing, 10,
                      servicesNamed({"Окрашивание волос", "Мелирование"})});
    addPromotion(QStringLiteral("Сезон красоты"),
                 {m_today.addMonths(-1), m_today.addMonths(2), opening, closing, 10,
                  servicesNamed({"Стрижка женская", "Укладка", "Маникюр классический", "Маникюр с покрытием гель-лак"})});
    // The morning window is given in seconds of the day, 10:00 to 14:00, the same measure
    // promotionPercent compares against.
    addPromotion(QStringLiteral("Утренний маникюр"),
                 {m_today.addMonths(-6), m_today.addMonths(6), 10 * 3600, 14 * 3600, 15,
                  servicesNamed({"Маникюр классический", "Маникюр с покрытием гель-лак", "Педикюр"})});
}

void Generator::goods()
{
    const std::pair<const char *, QList<std::pair<const char *, int>>> groups[] = {
        {"Уход за волосами", {{"Шампунь восстанавливающий", 650}, {"Бальзам-ополаскиватель", 590}, {"Маска для волос", 890}}},
        {"Уход за ногтями", {{"Масло для кутикулы", 350}, {"Гель-лак", 450}, {"Крем для рук", 420}}},
        {"Косметика", {{"Крем для лица", 1500}, {"Сыворотка", 1900}}},
    };
    // The catalogue price on the good is what a salon's earlier price list left there; no window sets it.
    SqlQuery listPrice(m_db, "update SMATERIAL set MATERIALPRICE = :price where KOD = :kod");
    for (const auto &[groupName, items] : groups) {
        const qint64 top = GoodsCatalogue::addGroup(m_db, -1, QString::fromUtf8(groupName));
        for (const auto &[name, price] : items) {
            const Money money = Money::fromRoubles(price);
            const qint64 kod = GoodsCatalogue::addGood(m_db, top, QString::fromUtf8(name));
            listPrice.bind("price", money).bind("kod", kod).exec();
            // The good is kept with its list price for the later generators.
            m_goods.push_back({kod, QString::fromUtf8(name), money, {}});
        }
    }
}

void Generator::cardsAndClients(const QDate &firstDay)
{
    const std::pair<const char *, int> cards[] = {{"Серебряная", 5}, {"Золотая", 10}, {"Платиновая", 15}};
    qint64 cardKods[3] = {};
    for (int i = 0; i < 3; ++i)
        cardKods[i] = DiscountCards::add(m_db, QString::fromUtf8(cards[i].first), cards[i].second);

    qint64 nomer = param("CLIENTNOMER");
    m_clients.reserve(size_t(m_size.clients));
    for (int i = 0; i < m_size.clients; ++i) {
        const bool withCard = chance(25);
        // A card is drawn for every client, with or without a card, so the number of draws per
        // client does not change.
        const int card = pick(0, 2);
        ClientData c;
        c.CLIENTKOD = ++nomer;
        c.CLIENTFIO = personName(m_random);
        c.CLIENTDAY = QDate(1960 + pick(0, 45), pick(1, 12), pick(1, 28));
        c.CLIENTTEL = telephone(m_random);
        if (withCard) {
            // Card numbers are 100000 plus the client's index, so they are unique within one run.
            c.CLIENTKARTA = QString::number(100000 + i);
            c.CLIENTKARTADATA = firstDay.addDays(-pick(0, 200));
            c.kod_skarta = cardKods[card];
        }
        // One client in a hundred is black-listed, and at least one is.
        c.CLIENTBLACK = chance(1) || i == m_size.clients / 2;
        // Each client is kept with the card's percent (0 without a card) and an empty Money.
        m_clients.push_back({ClientDirectory::add(m_db, c), withCard ? cards[card].second : 0, Money()});
    }
}

// Subscriptions of every type, paid when sold; the client's orders within
// the subscription's period then use its visits.
void Generator::subscriptions(const QDate &firstDay)
{
    subscriptionTypes();
    qint64 nomer = param("ABONEMENTNOMER");
    // As many as the trade sells, about one for each hundred visits; a
    // register of fifty thousand clients who mostly never come buys no more.
    const int sales = std::max(int(m_types.size()), m_size.ordersPerDay * 365 * m_size.years / 100);
    for (int i = 0; i < sales; ++i) {
        Client &client = anyClient();
        // Since sales are at least the number of types, the first sales go one to each type, so
        // every type is sold at least once. The rest pick a type at random.
        const int type = i < m_types.size() ? i : pick(0, int(m_types.size()) - 1);
        const SubscriptionType &t = m_types.at(type);
        // Sales fall within the history, up to 30 days before its years×365-day end. The max(1, …)
        // keeps the range valid for a very short history.
        QDate sold = firstDay.addDays(pick(0, std::max(1, m_size.years * 365 - 30)));
        while (!open(sold))
            sold = sold.addDays(1);
        // Every subscription lasts three months from its sale.
        const QDate end = sold.addMonths(3);
        const qint64 ab = ClientSubscriptions::sell(
            m_db, client.kod, {++nomer, t.kod, sold, end, t.visits, 0, t.price.toKopecks(), QDateTime(sold, QTime(11, 0))});
        // Sales are kept per client code with their type index, number, period and visits.
        m_subscriptions[client.kod].append({ab, type, nomer, sold, end, t.visits});
    }
}

} // namespace DemoData
