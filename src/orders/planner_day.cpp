#include "orders/planner_day.h"

#include "clients/client_balance.h"
#include "core/date_time.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/money.h"

#include <algorithm>

namespace {

constexpr int DefaultWidth = 200;
constexpr int DayMinutes = 24 * 60;

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

} // namespace

QTime PlannerDay::slotStart(int slot) const
{
    return QTime(0, 0).addSecs(qint64(slot) * slotMinutes * 60);
}

int PlannerDay::columnOf(qint64 kod_swork) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].kod_swork == kod_swork)
            return i;
    return -1;
}

const PlannerItem *PlannerDay::item(qint64 kod) const
{
    for (const PlannerItem &i : items)
        if (i.kod == kod)
            return &i;
    return nullptr;
}

namespace Planner {

Slots slotsFor(qint64 opening, qint64 closing, qint64 slotLength)
{
    Slots s;
    // The rows are laid out by dividing by the slot: a length under a minute
    // (left by an old settings dialog) would leave no rows at all.
    const int minutes = int(slotLength / 60);
    s.slotMinutes = minutes >= 1 ? minutes : 15;
    s.firstSlot = ceilDiv(int(opening / 60), s.slotMinutes);
    // The day runs to one hour past the closing time, but not past midnight.
    s.lastSlot = std::min(ceilDiv(int(closing / 60) + 60, s.slotMinutes), ceilDiv(DayMinutes, s.slotMinutes)) - 1;
    return s;
}

int displayState(int zakaztype, const Money &clientBalance)
{
    // What is owed is looked at in kopecks, rounded half to even, so a
    // balance of 0.004 either way counts as settled.
    return zakaztype == 2 && !clientBalance.toKopecks().isNegative() ? 3 : zakaztype;
}

quint32 stateColour(int state)
{
    switch (state) {
    case 0: return 0xA6CAF0;
    case 1: return 0x00FF00;
    case 2: return 0xFF0000;
    default: return 0xFFFFFF;
    }
}

QString stateLine(int state)
{
    switch (state) {
    case 0: return QStringLiteral("Тип заказа: Предварительный");
    case 1: return QStringLiteral("Тип заказа: В работе");
    case 2: return QStringLiteral("Тип заказа: Исполнено - не оплачен");
    default: return QStringLiteral("Тип заказа: Исполнен");
    }
}

PlannerDay load(const Database &db, const QDate &date)
{
    PlannerDay day;
    day.date = date;
    const QVariant dt = DateTime::dateValue(date);

    SqlQuery params(db, "select TIMESTART, TIMEEND, TIMEIND from SPARAM limit 1");
    params.exec();
    Slots rows = params.next() ? slotsFor(params.value(0).toLongLong(), params.value(1).toLongLong(),
                                          params.value(2).toLongLong())
                               : slotsFor(9 * 3600, 21 * 3600, 15 * 60);
    day.slotMinutes = rows.slotMinutes;
    day.firstSlot = rows.firstSlot;
    day.lastSlot = rows.lastSlot;

    // Each master put on shift comes in at the left, so the one entered last
    // stands leftmost.
    SqlQuery masters(db, "select a.kod_swork, b.WORKNAME, a.poswidth from SSMENA a"
                         " inner join SWORK b on b.ID = a.kod_swork"
                         " where a.smenaday = :d and a.smenatype = 0 and b.WRK = 1"
                         " and b.DATAIN <= :d and (b.DATAOUT >= :d or b.DATAOUT is null)"
                         " order by a.Kod desc");
    masters.bind("d", dt).exec();
    while (masters.next()) {
        const qint64 kod = masters.value(0).toLongLong();
        if (day.columnOf(kod) >= 0)
            continue;
        const int width = masters.value(2).toInt();
        day.columns.append({kod, masters.value(1).toString(), width > 0 ? width : DefaultWidth});
    }
    if (day.columns.isEmpty())
        return day;

    SqlQuery orders(db, "select p.kod, p.zakaznomer, p.zakaztimebegin, p.zakaztimeitog, p.zakaztype, p.kod_swork,"
                        " p.kod_sclient, c.CLIENTFIO from ZPLAN p left join SCLIENT c on c.kod = p.kod_sclient"
                        " where p.dt = :d order by p.zakaztimebegin, p.kod");
    orders.bind("d", dt).exec();
    QList<qint64> owing;   // clients whose executed orders wait on their balance
    while (orders.next()) {
        PlannerItem item;
        item.kod_swork = orders.value(5).toLongLong();
        item.column = day.columnOf(item.kod_swork);
        if (item.column < 0)
            continue;
        item.kod = orders.value(0).toLongLong();
        item.zakaznomer = orders.value(1).toLongLong();
        const QDateTime begin = DateTime::momentFrom(orders.value(2));
        item.start = begin.time();
        item.end = begin.addSecs(orders.value(3).toLongLong()).time();
        item.state = orders.value(4).toInt();
        item.kod_sclient = orders.value(6).toLongLong();
        item.caption = orders.value(7).toString();
        if (item.state == 2)
            owing.append(item.kod_sclient);
        day.items.append(item);
    }

    // The card's balance: each sum in kopecks first, so the book and the
    // card never disagree on whether the client owes.
    const QHash<qint64, Money> balances = ClientBalance::onCard(db, owing);
    for (PlannerItem &item : day.items) {
        if (item.state == 2)
            item.state = displayState(item.state, balances.value(item.kod_sclient));
        item.colour = stateColour(item.state);
        item.lines = {QStringLiteral("Номер заказа:%1 - Клиент: %2").arg(item.zakaznomer).arg(item.caption),
                      QStringLiteral("%1 - %2").arg(item.start.toString(u"HH:mm"), item.end.toString(u"HH:mm")),
                      stateLine(item.state)};
    }
    return day;
}

void storeColumnWidth(Database &db, const QDate &date, qint64 kod_swork, int width)
{
    Transaction transaction(db);
    SqlQuery::run(db, "update SSMENA set poswidth = :w where smenaday = :d and kod_swork = :m",
                  {{"w", width > 0 ? width : DefaultWidth}, {"d", DateTime::dateValue(date)}, {"m", kod_swork}});
    transaction.commit();
}

} // namespace Planner
