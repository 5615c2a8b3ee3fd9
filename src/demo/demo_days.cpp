#include "demo/demo_generator.h"

#include "core/datasets/line_values.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "goods/goods_movement.h"
#include "orders/order_book.h"

namespace DemoData {

void Generator::prepareDays()
{
    m_shift.emplace(m_db,
        "insert into SSMENA (kod_swork, smenaday, smenatype, smenabegin, smenaend) values (:w, :d, :type, :b, :e)");
    m_cash.emplace(m_db,
        "insert into SKASSA (KassaData, pr_rash, KassaMoney, KassaSumma, KassaPrim, kod_sarticle, kod_sclient, kod_zplan,"
        " kod_swork, kod_salary, KO, kod_ko) values (:dt, :income, :cash, :sum, :prim, :article, :client, :order,"
        " :work, :salary, :ko, :kodko)");
    m_paymentArticle = article("Оплата услуг и товаров");
    m_otherIncomeArticle = article("Прочий приход");
    m_householdArticle = article("Хозяйственные расходы");
    m_purchaseArticle = article("Закупка товаров");
    m_sick = SqlQuery::scalar(m_db, "select Kod from SSMENATYPE where TP='Б'").toLongLong();
    m_vacation = SqlQuery::scalar(m_db, "select Kod from SSMENATYPE where TP='О'").toLongLong();
}

// What reaches the cash desk is whole kopecks, as the payment dialog
// proposes it: a discount on a price can leave a fraction of a kopeck.
void Generator::addCash(const CashRow &row)
{
    m_cash->bind("dt", DateTime::momentValue(row.moment))
        .bind("income", row.amount.isNegative() ? 0 : 1)
        .bind("cash", row.cash ? 1 : 0)
        .bind("sum", row.amount.toKopecks())
        .bind("prim", row.note)
        .bind("article", row.article)
        .bind("client", row.client)
        .bind("order", row.order)
        .bind("work", row.employee)
        .bind("salary", row.salary)
        .bind("ko", row.cashOrder ? 1 : 0)
        .bind("kodko", row.cashOrder)
        .exec();
}

// The salon is closed on public holidays: no shifts, no orders, no cash.
// A Monday's delivery waits for the next open day.
void Generator::day(const QDate &date)
{
    if (date.dayOfWeek() == 1)
        m_restockDue = true;
    if (!open(date))
        return;
    if (m_restockDue)
        restock(date);
    m_restockDue = false;
    orders(date, schedule(date));
    counterAndExpenses(date);
    if (date.day() == 25)
        bonuses(date);
}

// Masters work five days a week, staggered, eight hours a day: the morning
// shift one week, the evening shift the next, so that the salon's twelve
// hours are covered and a master's month stays near the production
// calendar's. Two weeks of leave a year and now and then a day of sickness;
// the administrator works weekdays.
QList<Master> Generator::schedule(const QDate &date)
{
    const QVariant day = DateTime::dateValue(date);
    QList<Master> onShift;
    for (Master m : m_masters) {
        if ((date.dayOfWeek() + int(m.id)) % 7 < 2)
            continue;
        const int leaveStart = int((m.id * 37 + date.year() * 11) % 330) + 10;
        const bool onLeave = date.dayOfYear() >= leaveStart && date.dayOfYear() < leaveStart + 14;
        const bool sick = !onLeave && chance(2);
        m_shift->bind("w", m.id).bind("d", day);
        if (onLeave || sick) {
            m_shift->bind("type", onLeave ? m_vacation : m_sick).bind("b", QVariant()).bind("e", QVariant()).exec();
            continue;
        }
        const bool morning = (date.weekNumber() + int(m.id)) % 2 == 0;
        m.begin = morning ? 9 * 3600 : 13 * 3600;
        m.end = m.begin + 8 * 3600;
        m_shift->bind("type", 0).bind("b", m.begin).bind("e", m.end).exec();
        onShift.append(m);
    }
    if (date.dayOfWeek() <= 5)
        m_shift->bind("w", m_adminId).bind("d", day).bind("type", 0).bind("b", 10 * 3600).bind("e", 18 * 3600).exec();
    return onShift;
}

// Before today everything was done; today what has ended by now is done,
// what has begun is in work, and the rest waits; later days are booked.
OrderState Generator::stateAt(const QDate &date, qint64 start, qint64 end) const
{
    if (date != m_now.date())
        return date < m_now.date() ? OrderState::Executed : OrderState::Booked;
    const qint64 now = m_now.time().msecsSinceStartOfDay() / 1000;
    return end <= now ? OrderState::Executed : start <= now ? OrderState::InWork : OrderState::Booked;
}

void Generator::orders(const QDate &date, const QList<Master> &onShift)
{
    if (onShift.isEmpty())
        return;
    // Each master's column fills from the start of the shift, one order after another.
    QList<qint64> nextFree;
    for (const Master &m : onShift)
        nextFree.append(m.begin);
    for (int i = 0; i < m_size.ordersPerDay; ++i) {
        const int slot = pick(0, int(onShift.size()) - 1);
        const Master &master = onShift[slot];
        Client &client = anyClient();
        Subscription *subscription = nullptr;
        if (const auto held = m_subscriptions.find(client.kod); held != m_subscriptions.end())
            for (Subscription &s : *held)
                if (s.left > 0 && s.start <= date && date <= s.end)
                    subscription = &s;
        QList<std::pair<int, Money>> lines;   // service, its price inside the subscription
        if (subscription)
            lines = m_types.at(subscription->type).lines;
        else
            lines = {{pick(0, int(m_services.size()) - 1), Money()}};
        qint64 seconds = 0;
        for (const auto &[index, visitPrice] : lines)
            seconds += m_services.at(index).seconds;
        const qint64 start = nextFree[slot] + (chance(30) ? 900 : 0);
        if (start + seconds > master.end)
            continue;
        nextFree[slot] = start + seconds;

        OrderDraft order;
        order.kod_sclient = client.kod;
        order.kod_swork = master.id;
        order.date = date;
        order.start = QTime(0, 0).addSecs(int(start));
        order.end = QTime(0, 0).addSecs(int(start + seconds));
        order.zakaztype = stateAt(date, start, start + seconds);
        // Booked up to a week before, never later than now.
        order.dtadd = std::min(QDateTime(date.addDays(-pick(0, 7)), QTime(10, pick(0, 59))),
                               m_now.addSecs(-60 * pick(5, 120)));
        Money total;
        for (const auto &[index, visitPrice] : lines) {
            const Service &service = m_services.at(index);
            OrderServiceLine line;
            line.zakazname = service.name;
            line.zakaztime = service.seconds;
            line.candiscount = service.noDiscount;
            // A visit on a subscription is paid by it: the line's own price is 0.
            if (subscription) {
                line.kod_abonement = subscription->kod;
                line.abonementnomer = subscription->nomer;
                line.abonement_price = visitPrice;
                line.abonement_priceseb = service.cost;
                line.abonement_prsalary = Percent::fromWhole(service.prSalary);
            } else {
                line.price = service.price;
                line.price_seb = service.cost;
                line.prsalary = Percent::fromWhole(service.prSalary);
                if (!service.noDiscount)
                    line.zaction = Percent::fromWhole(promotionPercent(service.kod, date, start));
            }
            total += LineValue::service(line.price, Percent::fromWhole(client.cardPr), line.zaction, service.noDiscount);
            order.services.append(line);
        }
        if (chance(15))
            sellGoods(order, client, total);
        const BookedOrder booked = OrderBook::book(m_db, order);
        m_orderNumber = booked.zakaznomer;
        if (subscription)
            --subscription->left;
        if (order.zakaztype == OrderState::Executed && !total.isZero())
            pay(QDateTime(date, order.end), booked.kod, client, total);
    }
}

void Generator::sellGoods(OrderDraft &order, const Client &client, Money &total)
{
    Good &good = m_goods[size_t(pick(0, int(m_goods.size()) - 1))];
    if (good.batches.empty())
        return;
    Batch &batch = good.batches.front();
    const int count = std::min(batch.left, pick(1, 2));
    OrderGoodsLine line;
    line.materialname = good.name;
    line.materialcount = count;
    line.price = batch.price;
    line.price_seb = batch.cost;
    line.kod_smaterial = good.kod;
    line.kod_umaterial = batch.receipt;
    order.goods.append(line);
    total += LineValue::goods(batch.price, count, Percent::fromWhole(client.cardPr));
    batch.left -= count;
    if (batch.left == 0)
        good.batches.erase(good.batches.begin());
}

// A visit is charged to the client's account and paid on the spot with
// whatever the account lacks, a debt from before included; a deposit pays
// first. Now and then a client leaves owing until the next visit. A quarter
// of the clients pay part in cash and the rest by card.
void Generator::pay(const QDateTime &moment, qint64 order, Client &client, const Money &total)
{
    client.balance -= total;
    if (!client.balance.isNegative() || chance(3))
        return;
    const Money due = (-client.balance).toKopecks();
    client.balance += due;
    const QString note = QStringLiteral("Оплата заказа №%1").arg(m_orderNumber);
    if (chance(25) && due > Money::fromRoubles(1)) {
        const Money part = Money::fromRoubles(due.units() / Money::Scale / 2);
        addCash({moment, part, note, m_paymentArticle, true, client.kod, order});
        addCash({moment, due - part, note, m_paymentArticle, false, client.kod, order});
        return;
    }
    addCash({moment, due, note, m_paymentArticle, chance(70), client.kod, order});
}

// The day's other money: a few clients put money on their account ahead,
// small sales at the counter, and the small expenses of the house; none of
// it later than now.
void Generator::counterAndExpenses(const QDate &date)
{
    if (date > m_today)
        return;
    auto at = [&](int hour) { return QDateTime(date, QTime(hour, pick(0, 59), pick(0, 59))); };
    auto add = [&](const CashRow &row) {
        if (row.moment <= m_now)
            addCash(row);
    };
    // About one client in fifty visits a day tops the account up.
    for (int i = 0; i < m_size.ordersPerDay; ++i)
        if (chance(2)) {
            Client &client = anyClient();
            const CashRow row{at(pick(9, 20)), Money::fromRoubles(1000 * pick(1, 3)),
                              QStringLiteral("Пополнение лицевого счета"), m_otherIncomeArticle, chance(60), client.kod};
            if (row.moment <= m_now) {
                addCash(row);
                client.balance += row.amount;
            }
        }
    for (int i = 0; i < m_size.ordersPerDay / 4; ++i)
        add({at(pick(9, 20)), Money::fromRoubles(50 * pick(2, 8)), QStringLiteral("Продажа сопутствующих товаров"),
             m_otherIncomeArticle, chance(50)});
    const int expenses = pick(3, 8);
    for (int i = 0; i < expenses; ++i) {
        const bool purchase = chance(30);
        add({at(pick(9, 20)), -Money::fromRoubles(100 * pick(2, purchase ? 80 : 20)),
             purchase ? QStringLiteral("Закупка расходных материалов") : QStringLiteral("Хозяйственные нужды"),
             purchase ? m_purchaseArticle : m_householdArticle, chance(80), 0, 0, m_adminId});
    }
}

// Every week a delivery of each good whose shelf is empty, sized to the trade.
void Generator::restock(const QDate &date)
{
    const int scale = std::max(1, m_size.ordersPerDay / 20);
    for (Good &good : m_goods) {
        if (!good.batches.empty())
            continue;
        const Money cost = good.price.percent(Percent::fromWhole(55));
        const int count = pick(10, 30) * scale;
        ++m_receiptNumber;
        ReceiptData receipt;
        receipt.num = m_receiptNumber;
        receipt.dt = date;
        receipt.kod_smaterial = good.kod;
        receipt.materialcount = count;
        receipt.materialprice = cost;
        receipt.price = good.price;
        receipt.materialkod = QStringLiteral("Т-%1").arg(good.kod);
        receipt.MATERIALARTIC = QStringLiteral("A%1").arg(1000 + good.kod);
        receipt.MATERIALSHTR = QStringLiteral("46%1").arg(10000000000LL + good.kod * 7919 + m_receiptNumber);
        receipt.fio = QStringLiteral("Администратор");
        const qint64 kod = GoodsMovement::addReceipt(m_db, receipt);
        good.batches.push_back({kod, count, cost, good.price});
        // Every tenth delivery gives the hall a tester.
        if (m_receiptNumber % 10 == 0) {
            GoodsMovement::addWriteOff(m_db, {date, kod, 1, QStringLiteral("Администратор"), QStringLiteral("Пробник для зала")});
            --good.batches.back().left;
        }
        if (QDateTime(date, QTime(9, 30)) <= m_now)
            addCash({QDateTime(date, QTime(9, 30)), -(cost * count), QStringLiteral("Поставка: %1").arg(good.name),
                     m_purchaseArticle, false, 0, 0, m_adminId});
    }
}

} // namespace DemoData
