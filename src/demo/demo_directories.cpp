#include "demo/demo_generator.h"

#include "catalogues/cash_articles.h"
#include "catalogues/production_calendar.h"
#include "catalogues/subscription_types.h"
#include "clients/client_subscriptions.h"
#include "core/db/database.h"

#include <QSet>

namespace DemoData {

bool isPublicHoliday(const QDate &d)
{
    const int m = d.month(), day = d.day();
    return (m == 1 && day <= 8) || (m == 2 && day == 23) || (m == 3 && day == 8) || (m == 5 && (day == 1 || day == 9))
        || (m == 6 && day == 12) || (m == 11 && day == 4);
}

namespace {

bool isHoliday(const QDate &d)
{
    return isPublicHoliday(d);
}

bool isWeekend(const QDate &d)
{
    return d.dayOfWeek() >= 6;
}

// Working hours of each month of a five-day week: 8 a working day, none on
// weekends and holidays, an hour less on the day before a holiday. A holiday
// outside January that falls on a weekend gives the next working day off.
// The government's yearly transfers of days off are not known here.
QList<int> monthHours(int year)
{
    QSet<QDate> movedOff;
    for (QDate d(year, 2, 1); d.year() == year; d = d.addDays(1))
        if (isHoliday(d) && isWeekend(d)) {
            QDate next = d.addDays(1);
            while (isWeekend(next) || isHoliday(next) || movedOff.contains(next))
                next = next.addDays(1);
            movedOff.insert(next);
        }
    QList<int> hours(12, 0);
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
        if (!isWeekend(d) && !isHoliday(d) && !movedOff.contains(d))
            hours[d.month() - 1] += isHoliday(d.addDays(1)) ? 7 : 8;
    return hours;
}

// A type's line for `count` visits of a service at `linePrice` for all of them.
SubscriptionTypeService line(const Service &s, qint64 count, const Money &linePrice)
{
    return {s.name, s.seconds, s.cost, SubscriptionTypes::visitPrice(linePrice, count), double(s.prSalary)};
}

} // namespace

void Generator::subscriptionTypes()
{
    const auto service = [&](const char *name) {
        for (int i = 0; i < m_services.size(); ++i)
            if (m_services.at(i).name == QString::fromUtf8(name))
                return i;
        return 0;
    };
    // A line's price need not divide by its visits, so the price of one
    // visit keeps four decimals. Packages are sold below the price list.
    const auto type = [&](const char *name, int visits, QList<std::pair<int, Money>> lines) {
        QList<SubscriptionTypeService> stored;
        for (auto &[index, linePrice] : lines) {
            stored.append(line(m_services.at(index), visits, linePrice));
            linePrice = SubscriptionTypes::visitPrice(linePrice, visits);
        }
        const qint64 kod = SubscriptionTypes::add(m_db, {QString::fromUtf8(name), visits, stored});
        m_types.append({kod, visits, ClientSubscriptions::visitPrices(m_db, kod) * visits, lines});
    };
    const int manicure = service("Маникюр классический");
    type("Маникюр: 5 посещений", 5, {{manicure, m_services.at(manicure).price * 5}});
    type("Стрижка и укладка: 3 посещения", 3,
         {{service("Стрижка женская"), Money::fromRoubles(5000)}, {service("Укладка"), Money::fromRoubles(3300)}});
    type("Уход за лицом: 4 посещения", 4,
         {{service("Чистка лица"), Money::fromRoubles(11000)}, {service("Массаж лица"), Money::fromRoubles(6000)}});
}

// The articles a salon's cash desk usually needs besides those every
// database starts with; one already there under the same name is left alone.
void Generator::cashArticles()
{
    struct Item { bool income; const char *kod; const char *name; const char *note; };
    const Item items[] = {
        {true, "П-01", "Продажа подарочных сертификатов", "Сертификаты на услуги салона"},
        {true, "П-02", "Размен: внесение в кассу", "Наличные для сдачи на начало дня"},
        {false, "Р-01", "Аренда помещения", ""},
        {false, "Р-02", "Коммунальные услуги", "Электричество, вода, отопление"},
        {false, "Р-03", "Реклама", "Листовки, объявления, продвижение в сети"},
        {false, "Р-04", "Расходные материалы", "Краска, гель-лак, перчатки, полотенца"},
        {false, "Р-05", "Банковская комиссия", "Эквайринг и обслуживание счёта"},
        {false, "Р-06", "Возврат денег клиенту", ""},
        {false, "Р-07", "Налоги и взносы", ""},
    };
    for (const Item &item : items) {
        const QString name = QString::fromUtf8(item.name);
        const bool known = !SqlQuery::scalar(m_db, "select 1 from SARTICLE where ArticleName = :name and ArticleType = :type"
                                                   " and ArticleDelete = 0",
                                             {{"name", name}, {"type", item.income}})
                                .isNull();
        if (!known)
            CashArticles::add(m_db, item.income, {QString::fromUtf8(item.kod), name, QString::fromUtf8(item.note)});
    }
}

void Generator::calendar(int firstYear, int lastYear)
{
    for (int y = firstYear; y <= lastYear; ++y) {
        const QList<int> hours = monthHours(y);
        for (int m = 1; m <= 12; ++m)
            ProductionCalendar::setMonth(m_db, y, m, hours[m - 1]);
    }
}

} // namespace DemoData
