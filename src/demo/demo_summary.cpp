/*
 * Gathers figures from a filled database into a Summary and turns them into display lines.
 * summary() first finds the span of months that have payroll sheets, and weighs cash-desk takings
 * and other income over that span against the payroll and the masters' worked hours. It then
 * derives client balance figures from ClientBalance::partsOf. Last it counts the rows dated after
 * the given moment, the order days that fall on public holidays, and the uses of subscriptions,
 * promotions and cards. summaryLines() only formats a Summary, apart from working out the share of
 * other income in takings itself.
 */
#include "demo/demo_data.h"

#include "clients/client_balance.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/order_state.h"

#include <algorithm>

namespace DemoData {

namespace {

// Rounds half up in whole units: part 150 of whole 400 gives (15000 + 200) / 400 = 38.
int percentOf(const Money &part, const Money &whole)
{
    // A zero or negative whole yields 0 rather than dividing by it.
    if (whole.units() <= 0)
        return 0;
    return int((part.units() * 100 + whole.units() / 2) / whole.units());
}

Money moneyOf(const Database &db, const QString &sql, const QList<std::pair<QString, QVariant>> &values)
{
    SqlQuery query(db, sql);
    for (const auto &[name, value] : values)
        query.bind(name, value);
    query.exec();
    // With no result row the amount is a default Money.
    return query.next() ? RowValues::money(query, "amount") : Money();
}

// Reads the query's single value as an integer.
qint64 countOf(const Database &db, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> values = {})
{
    return SqlQuery::scalar(db, sql, values).toLongLong();
}

} // namespace

Summary summary(const Database &db, const QDateTime &now)
{
    Summary s;
    // Takings are weighed against the payroll of the same months: from the
    // first day of the first month with a sheet to the end of the last.
    SqlQuery months(db, "select min(WorkPayYear * 100 + WorkPayMonth) as first, max(WorkPayYear * 100 + WorkPayMonth) as last"
                        " from WORKPAYSALARY");
    months.exec();
    // The key packs year * 100 + month. Without a first month above zero, takings, payroll and
    // both percentages keep their Summary defaults.
    if (months.next() && RowValues::integer(months, "first") > 0) {
        const qint64 first = RowValues::integer(months, "first"), last = RowValues::integer(months, "last");
        const QDate from(int(first / 100), int(first % 100), 1);
        // The first day of the month after the last sheet month, used as an exclusive bound by `<
        // :to`.
        const QDate to = QDate(int(last / 100), int(last % 100), 1).addMonths(1);
        const QList<std::pair<QString, QVariant>> range{{"from", DateTime::momentValue(from.startOfDay())},
                                                        {"to", DateTime::momentValue(to.startOfDay())}};
        const QString byArticle = QStringLiteral(
            "select sum(k.KassaSumma) as amount from SKASSA k inner join SARTICLE a on a.Kod = k.kod_sarticle"
            " where a.ArticleName in (%1) and k.KassaData >= :from and k.KassaData < :to");
        // Takings are the cash rows under the two article names for services, goods and
        // subscription sales, matched by name in the SQL text.
        s.takings = moneyOf(db, byArticle.arg(QStringLiteral("'Оплата услуг и товаров', 'Продажа абонементов'")), range);
        s.otherIncome = moneyOf(db, byArticle.arg(QStringLiteral("'Прочий приход'")), range);
        // Summed over every sheet with no date bound, since the range above spans exactly the
        // sheet months.
        s.payroll = moneyOf(db, "select sum(WorkSalaryPay) as amount from WORKPAYSALARY", {});
        s.payrollPercent = percentOf(s.payroll, s.takings);
        // Only employees with CANPR = 1 count. Their sheet hours are set against the calendar's
        // SDAY of each sheet month; the percent truncates, so 150 of 168 gives 89.
        SqlQuery hours(db, "select sum(p.WorkHour) as worked, sum(c.SDAY) as calendar from WORKPAYSALARY p"
                           " inner join SWORK w on w.ID = p.kod_swork"
                           " inner join SCALENDAR c on c.SYEAR = p.WorkPayYear and c.SMONTH = p.WorkPayMonth"
                           " where w.CANPR = 1");
        hours.exec();
        if (hours.next() && RowValues::integer(hours, "calendar") > 0)
            s.hoursPercent = int(RowValues::integer(hours, "worked") * 100 / RowValues::integer(hours, "calendar"));
    }

    QList<Money> balances;
    // The cash desk's rows of no client gather under key 0: not a client.
    const QHash<qint64, ClientBalance::Parts> parts = ClientBalance::partsOf(db);
    for (auto client = parts.cbegin(); client != parts.cend(); ++client)
        if (client.key() != 0)
            balances.append(client.value().calcbalance());
    // The median is taken after sorting at index size / 2. For four balances that is index 2, the
    // upper of the middle two.
    std::sort(balances.begin(), balances.end());
    s.clients = int(balances.size());
    if (!balances.isEmpty())
        s.medianBalance = balances.at(balances.size() / 2);
    for (const Money &b : balances) {
        // A one-rouble margin either way: a balance within one rouble of zero counts as neither
        // owing nor deposit.
        s.clientsOwing += b < -Money::fromRoubles(1) ? 1 : 0;
        s.clientsWithDeposit += b > Money::fromRoubles(1) ? 1 : 0;
    }

    const QVariant moment = DateTime::momentValue(now);
    // Orders that begin after now and are past the booked state.
    s.doneAfterNow = int(countOf(db, QStringLiteral("select count(*) from ZPLAN where zakaztimebegin > :now and not (%1)")
                                         .arg(orderIs("ZPLAN", OrderState::Booked)),
                                 {{"now", moment}}));
    s.cashAfterNow = int(countOf(db, "select count(*) from SKASSA where KassaData > :now", {{"now", moment}}));
    // Counts the distinct order days that are public holidays, not the orders on them.
    SqlQuery days(db, "select dt from ZPLAN group by dt");
    days.exec();
    while (days.next())
        if (isPublicHoliday(RowValues::date(days, "dt")))
            ++s.ordersOnHolidays;
    s.subscriptionTypesSold = int(countOf(db, "select count(distinct kod_abonement) from ABONEMENTCLIENT"));
    // Distinct orders having at least one service line with a promotion; the next line does the
    // same for card discounts.
    s.ordersWithPromotion = int(countOf(db, "select count(distinct kod_zplan) from ZSERVICE where zaction > 0"));
    s.ordersWithCard = int(countOf(db, "select count(distinct kod_zplan) from ZSERVICE where skidka > 0"));
    return s;
}

QStringList summaryLines(const Summary &s)
{
    const auto money = [](const Money &m) { return m.toDisplayString(); };
    return {
        QStringLiteral("Выручка по заказам: %1; начислено зарплаты: %2 (%3 %)")
            .arg(money(s.takings), money(s.payroll)).arg(s.payrollPercent),
        QStringLiteral("Прочий приход: %1 (%2 % выручки)").arg(money(s.otherIncome)).arg(percentOf(s.otherIncome, s.takings)),
        QStringLiteral("Часы мастеров: %1 % производственного календаря").arg(s.hoursPercent),
        QStringLiteral("Клиентов с расчётами: %1; средний (медианный) баланс: %2; должны: %3; с авансом: %4")
            .arg(s.clients).arg(money(s.medianBalance)).arg(s.clientsOwing).arg(s.clientsWithDeposit),
        QStringLiteral("Заказов с акцией: %1; со скидкой по карте: %2; видов абонементов продано: %3")
            .arg(s.ordersWithPromotion).arg(s.ordersWithCard).arg(s.subscriptionTypesSold),
        QStringLiteral("После текущего момента: исполненных или начатых заказов %1, записей кассы %2; дней с заказами в праздники: %3")
            .arg(s.doneAfterNow).arg(s.cashAfterNow).arg(s.ordersOnHolidays),
    };
}

} // namespace DemoData
