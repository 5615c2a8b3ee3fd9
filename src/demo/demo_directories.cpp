#include "demo/demo_generator.h"

#include "catalogues/cash_articles.h"
#include "catalogues/production_calendar.h"
#include "catalogues/subscription_types.h"
#include "core/db/database.h"

#include <QSet>

namespace DemoData {

namespace {

// The public holidays of the Russian labour code.
bool isHoliday(const QDate &d)
{
    const int m = d.month(), day = d.day();
    return (m == 1 && day <= 8) || (m == 2 && day == 23) || (m == 3 && day == 8) || (m == 5 && (day == 1 || day == 9))
        || (m == 6 && day == 12) || (m == 11 && day == 4);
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

qint64 Generator::subscriptionTypes(const QString &soldType)
{
    const auto service = [&](const char *name) -> const Service & {
        for (const Service &s : m_services)
            if (s.name == QString::fromUtf8(name))
                return s;
        return m_services.front();
    };
    const Service &manicure = m_services.at(m_subscriptionService);
    const qint64 sold = SubscriptionTypes::add(m_db, {soldType, 5, {line(manicure, 5, manicure.price * 5)}});

    // Packages sold below the price list; a line's price need not divide by
    // its visits, so the price of one visit keeps four decimals.
    const Service &cut = service("Стрижка женская");
    const Service &styling = service("Укладка");
    SubscriptionTypes::add(m_db, {QStringLiteral("Стрижка и укладка: 3 посещения"), 3,
                                  {line(cut, 3, Money::fromRoubles(5000)), line(styling, 3, Money::fromRoubles(3300))}});
    const Service &cleaning = service("Чистка лица");
    const Service &massage = service("Массаж лица");
    SubscriptionTypes::add(m_db, {QStringLiteral("Уход за лицом: 4 посещения"), 4,
                                  {line(cleaning, 4, Money::fromRoubles(11000)), line(massage, 4, Money::fromRoubles(6000))}});
    return sold;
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
