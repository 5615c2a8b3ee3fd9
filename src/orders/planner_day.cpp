/*
 * Assembles one day of the appointment book as plain data. The rows of time come from the salon's
 * hours, with a column for each master on a working shift and a block for each of that master's
 * orders. load reads SPARAM, then the shifts, the orders, their service names and the online
 * bookings. It returns with no items when nobody is on shift. Executed orders are first shown as
 * settled, then judged again once the balances of all their clients are read in one call.
 * slotsFor, displayState, stateColour and stateLine are the rules load applies; shortServiceName
 * stands apart.
 */
#include "orders/planner_day.h"

#include "clients/client_balance.h"
#include "core/date_time.h"
#include "core/day_mark.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/money.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The column width stored when none is given, and the width that counts as undragged.
constexpr int DefaultWidth = 200;
constexpr int DayMinutes = 24 * 60;

// Rounds up for positive arguments: ceilDiv(550, 15) is 37.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

} // namespace

QTime PlannerDay::slotStart(int slot) const
{
    // Slot 36 of 15 minutes starts at 09:00; the qint64 cast keeps the seconds product from
    // overflowing int.
    return QTime(0, 0).addSecs(qint64(slot) * slotMinutes * 60);
}

int PlannerDay::columnOf(qint64 kod_swork) const
{
    // Linear search that returns the first matching column; load never appends a master twice.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].kod_swork == kod_swork)
            return i;
    return -1;
}

const PlannerItem *PlannerDay::item(qint64 kod) const
{
    // Returns a pointer into items, valid only while items is left unchanged.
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
    // A slotLength of 600 gives 10 minutes. 30 seconds gives 0 minutes and falls back to 15.
    s.slotMinutes = minutes >= 1 ? minutes : 15;
    // The first row starts at or after opening: 09:10 is 550 minutes, ceilDiv(550, 15) = 37, so
    // the first row starts at 09:15.
    s.firstSlot = ceilDiv(int(opening / 60), s.slotMinutes);
    // The day runs to one hour past the closing time, but not past midnight.
    s.lastSlot = std::min(ceilDiv(int(closing / 60) + 60, s.slotMinutes), ceilDiv(DayMinutes, s.slotMinutes)) - 1;
    return s;
}

BookState displayState(OrderState zakaztype, const Money &clientBalance)
{
    // Booked and InWork map straight across; only Executed goes on to the balance.
    switch (zakaztype) {
    case OrderState::Booked: return BookState::Booked;
    case OrderState::InWork: return BookState::InWork;
    case OrderState::Executed: break;
    }
    // What is owed is looked at in kopecks, rounded half to even, so a
    // balance of 0.004 either way counts as settled.
    return clientBalance.toKopecks().isNegative() ? BookState::ExecutedOwed : BookState::ExecutedSettled;
}

quint32 stateColour(BookState state)
{
    // ExecutedSettled is the only state that reaches the final return.
    switch (state) {
    case BookState::Booked: return 0xA6CAF0;
    case BookState::InWork: return 0x00FF00;
    case BookState::ExecutedOwed: return 0xFF0000;
    case BookState::ExecutedSettled: break;
    }
    return 0xFFFFFF;
}

QString stateLine(BookState state)
{
    switch (state) {
    case BookState::Booked: return QStringLiteral("Тип заказа: Предварительный");
    case BookState::InWork: return QStringLiteral("Тип заказа: В работе");
    case BookState::ExecutedOwed: return QStringLiteral("Тип заказа: Исполнено - не оплачен");
    case BookState::ExecutedSettled: break;
    }
    return QStringLiteral("Тип заказа: Исполнен");
}

QString shortServiceName(const QString &name)
{
    // Lower-case Russian and Latin vowels; characters are lowered before the test, so capitals
    // count too.
    static const QString vowels = QStringLiteral("аеёиоуыэюяaeiouy");
    const auto isVowel = [](QChar c) { return vowels.contains(c.toLower()); };
    QString plain = name;
    // Removes a bracketed remark together with the spaces before it. With no closing bracket,
    // everything from "(" to the end goes.
    plain.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)?")));
    QStringList words = plain.simplified().split(' ', Qt::SkipEmptyParts);
    // Starts at the second word, so the first word is never shortened.
    for (qsizetype w = 1; w < words.size(); ++w) {
        QString &word = words[w];
        // Words of five characters or fewer, and hyphenated words, are kept whole.
        if (word.size() <= 5 || word.contains('-'))
            continue;
        qsizetype cut = 0;
        while (cut < word.size() && !isVowel(word[cut]))
            ++cut;
        cut += 2;   // the vowel and the consonant after it: "женская" -> "жен."
        // Cuts only when the kept part ends in a consonant and at least two characters are
        // dropped. A word with no vowel pushes cut past its end and stays whole. "окрашивание" has
        // its vowel at 0, so cut is 2 and the word becomes "ок.".
        if (cut < word.size() - 1 && !isVowel(word[cut - 1]))
            word = word.left(cut) + '.';
    }
    return words.join(' ');
}

PlannerDay load(const Database &db, const QDate &date)
{
    PlannerDay day;
    day.date = date;
    // The date is converted once and bound in each of the day's queries.
    const QVariant dt = DateTime::dateValue(date);

    SqlQuery params(db, "select TIMESTART, TIMEEND, TIMEIND from SPARAM limit 1");
    params.exec();
    const Row<"SPARAM"> salon(params);
    // Without an SPARAM row the day runs from 09:00, closes at 21:00, and uses 15-minute slots.
    Slots rows = params.next() ? slotsFor(salon.seconds("TIMESTART").value, salon.seconds("TIMEEND").value,
                                          salon.seconds("TIMEIND").value)
                               : slotsFor(9 * 3600, 21 * 3600, 15 * 60);
    day.slotMinutes = rows.slotMinutes;
    day.firstSlot = rows.firstSlot;
    day.lastSlot = rows.lastSlot;

    // Each master put on shift comes in at the left, so the one entered last
    // stands leftmost.
    SqlQuery masters(db, "select a.kod_swork, b.WORKNAME, a.poswidth from SSMENA a"
                         " inner join SWORK b on b.ID = a.kod_swork"
                         " where a.smenaday = :d and a.smenatype = :shift and b.WRK = 1"
                         " and b.DATAIN <= :d and (b.DATAOUT >= :d or b.DATAOUT is null)"
                         " order by a.Kod desc");
    // Only working shifts count, and only for masters with WRK = 1 whose hire and leave dates
    // bracket the day.
    masters.bind("d", dt).bind("shift", WorkShift).exec();
    const Row<"SSMENA"> shift(masters);
    const Row<"SWORK"> master(masters);
    while (masters.next()) {
        const qint64 kod = shift.integer("kod_swork");
        // A master with two shifts that day keeps the first row read, which under "Kod desc" is
        // the shift entered last.
        if (day.columnOf(kod) >= 0)
            continue;
        const int width = int(shift.integer("poswidth"));
        // A stored width of 0 or exactly 200 counts as undragged: 180 is sized, 200 is not.
        const bool sized = width > 0 && width != DefaultWidth;
        day.columns.append({kod, master.text("WORKNAME"), sized ? width : DefaultWidth, sized});
    }
    if (day.columns.isEmpty())
        return day;

    SqlQuery orders(db, "select p.kod, p.zakaznomer, p.zakaztimebegin, p.zakaztimeitog, p.zakaztype, p.kod_swork,"
                        " p.kod_sclient, p.kod_seria, p.serianomer, p.seriacount, c.CLIENTFIO from ZPLAN p left join SCLIENT c on c.kod = p.kod_sclient"
                        " where p.dt = :d order by p.zakaztimebegin, p.kod");
    orders.bind("d", dt).exec();
    QList<qint64> owing;   // clients whose executed orders wait on their balance
    const Row<"ZPLAN"> order(orders);
    const Row<"SCLIENT"> client(orders);
    while (orders.next()) {
        PlannerItem item;
        item.kod_swork = order.integer("kod_swork");
        item.column = day.columnOf(item.kod_swork);
        // Orders of a master who is not on shift that day get no block.
        if (item.column < 0)
            continue;
        item.kod = order.integer("kod");
        item.zakaznomer = order.integer("zakaznomer");
        const QDateTime begin = order.moment("zakaztimebegin");
        item.start = begin.time();
        item.end = begin.addSecs(order.seconds("zakaztimeitog").value).time();
        const OrderState state = order.as<OrderState>("zakaztype");
        // An empty Money is passed for now, so an Executed order starts as ExecutedSettled until
        // its client's balance is read below.
        item.state = displayState(state, Money());
        item.kod_sclient = order.integer("kod_sclient");
        item.caption = client.text("CLIENTFIO");
        item.series = {order.integer("kod_seria"), order.integer("serianomer"), order.integer("seriacount")};
        if (state == OrderState::Executed)
            owing.append(item.kod_sclient);
        day.items.append(item);
    }

    // What each block lists: the services of the order, as entered.
    SqlQuery services(db, "select z.kod_zplan, z.zakazname from ZSERVICE z inner join ZPLAN p on p.kod = z.kod_zplan"
                          " where p.dt = :d order by z.kod");
    services.bind("d", dt).exec();
    const Row<"ZSERVICE"> line(services);
    QHash<qint64, QStringList> namesOf;
    // Names are grouped by order key, in z.kod order, which is the order they were entered in.
    while (services.next())
        namesOf[line.integer("kod_zplan")].append(line.text("zakazname"));
    for (PlannerItem &item : day.items)
        item.services = namesOf.value(item.kod);

    // The bookings the salon's page made, told apart in the book.
    SqlQuery online(db, "select o.kod_zplan from ONLINEBOOKING o inner join ZPLAN p on p.kod = o.kod_zplan where p.dt = :d");
    online.bind("d", dt).exec();
    const Row<"ONLINEBOOKING"> booking(online);
    QSet<qint64> fromPage;
    while (online.next())
        fromPage.insert(booking.integer("kod_zplan"));
    for (PlannerItem &item : day.items)
        item.online = fromPage.contains(item.kod);

    // The card's balance: each sum in kopecks first, so the book and the
    // card never disagree on whether the client owes.
    const QHash<qint64, Money> balances = ClientBalance::onCard(db, owing);
    for (PlannerItem &item : day.items) {
        // Only provisionally settled, that is executed, blocks are judged again. A client missing
        // from the hash gets an empty Money and shows as settled.
        if (item.state == BookState::ExecutedSettled)
            item.state = displayState(OrderState::Executed, balances.value(item.kod_sclient));
        item.colour = stateColour(item.state);
        // Three lines per block: the number and client, the start and end as HH:mm, then the state
        // line.
        item.lines = {QStringLiteral("Номер заказа:%1 - Клиент: %2").arg(item.zakaznomer).arg(item.caption),
                      QStringLiteral("%1 - %2").arg(item.start.toString(u"HH:mm"), item.end.toString(u"HH:mm")),
                      stateLine(item.state)};
    }
    return day;
}

void storeColumnWidth(Database &db, const QDate &date, qint64 kod_swork, int width)
{
    Transaction transaction(db);
    // A width of 0 or less is stored as 200. Every SSMENA row of that master that day is updated,
    // whatever its shift type.
    SqlQuery::run(db, "update SSMENA set poswidth = :w where smenaday = :d and kod_swork = :m",
                  {{"w", width > 0 ? width : DefaultWidth}, {"d", DateTime::dateValue(date)}, {"m", kod_swork}});
    transaction.commit();
}

} // namespace Planner
