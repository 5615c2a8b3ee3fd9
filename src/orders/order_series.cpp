#include "orders/order_series.h"

#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "orders/masters_on_shift.h"

namespace OrderSeries {

namespace {

constexpr int MaxWeeks = 8;
constexpr int MinTimes = 2;
constexpr int MaxTimes = 52;

} // namespace

QList<QDate> dates(const QDate &first, const SeriesRepeat &repeat)
{
    if (!first.isValid())
        throw DomainError(QStringLiteral("Укажите дату и время заказа!"));
    if (repeat.everyWeeks < 1 || repeat.everyWeeks > MaxWeeks)
        throw DomainError(QStringLiteral("Повторять заказ можно раз в 1–%1 недель!").arg(MaxWeeks));
    const int step = 7 * repeat.everyWeeks;
    QList<QDate> out;
    if (!repeat.until.isValid()) {
        if (repeat.times < MinTimes || repeat.times > MaxTimes)
            throw DomainError(QStringLiteral("Число повторов заказа — от %1 до %2!").arg(MinTimes).arg(MaxTimes));
        for (int i = 0; i < repeat.times; ++i)
            out << first.addDays(qint64(i) * step);
        return out;
    }
    // The count is known before the dates are made: a date years away is
    // refused without making its thousands of dates.
    const qint64 count = repeat.until < first ? 0 : first.daysTo(repeat.until) / step + 1;
    if (count < MinTimes)
        throw DomainError(QStringLiteral("До %1 заказ не повторится ни разу: выберите дату позже!")
                              .arg(repeat.until.toString(QStringLiteral("dd.MM.yyyy"))));
    if (count > MaxTimes)
        throw DomainError(QStringLiteral("До %1 заказ повторится %2 раз, а можно не больше %3: выберите дату ближе!")
                              .arg(repeat.until.toString(QStringLiteral("dd.MM.yyyy")))
                              .arg(count)
                              .arg(MaxTimes));
    for (qint64 i = 0; i < count; ++i)
        out << first.addDays(i * step);
    return out;
}

QList<SeriesDate> check(const Database &db, const OrderDraft &draft, const SeriesRepeat &repeat)
{
    const QList<QDate> all = dates(draft.date, repeat);
    OrderBook::validate(db, draft);
    QList<SeriesDate> out;
    for (const QDate &date : all) {
        OrderDraft occurrence = draft;
        occurrence.date = date;
        SeriesDate d{date};
        // A master off shift has no column in the book that day: that the
        // time is free there says nothing.
        if (!MastersOnShift::onShift(db, date, draft.kod_swork))
            d.clash = SeriesDate::Clash::OffShift;
        else if (OrderBook::masterBusy(db, 0, occurrence))
            d.clash = SeriesDate::Clash::Busy;
        out << d;
    }
    return out;
}

QString clashText(const SeriesDate &date)
{
    const QString day = date.date.toString(QStringLiteral("dd.MM.yyyy"));
    switch (date.clash) {
    case SeriesDate::Clash::Busy:
        return day + QStringLiteral(" — мастер в это время занят");
    case SeriesDate::Clash::OffShift:
        return day + QStringLiteral(" — мастер не на смене");
    case SeriesDate::Clash::None:
        break;
    }
    return day;
}

Booked book(Database &db, const OrderDraft &draft, const SeriesRepeat &repeat, Clashes clashes)
{
    Transaction transaction(db);
    // Checked again inside the transaction: the busy check holds each
    // master's day until the commit, so what was free stays free.
    Booked booked;
    QList<QDate> chosen;
    for (const SeriesDate &d : check(db, draft, repeat)) {
        if (d.clash != SeriesDate::Clash::None && clashes == Clashes::Skip)
            booked.skipped << d;
        else
            chosen << d.date;
    }
    if (chosen.isEmpty())
        throw DomainError(QStringLiteral("Заказы не записаны: во все дни серии мастер занят или не на смене."));

    OrderDraft d = draft;
    d.zakaztype = OrderState::Booked;
    // One moment of taking for the whole series.
    if (!d.dtadd.isValid())
        d.dtadd = QDateTime::currentDateTime();
    d.series = {0, 0, chosen.size()};
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        d.date = chosen[i];
        d.series.index = i + 1;
        const BookedOrder order = OrderBook::book(db, d, [] { return true; });
        if (i == 0) {
            // The series is known by its first order's key; a client new to
            // the salon is made once, by the first order.
            d.series.key = order.kod;
            d.kod_sclient = order.kod_sclient;
            d.goods.clear();
            SqlQuery::run(db, "update ZPLAN set kod_seria = :k where kod = :k", {{"k", order.kod}});
        }
        booked.orders << order;
    }
    transaction.commit();
    return booked;
}

QString bookedText(const Booked &booked)
{
    QString text = QStringLiteral("Записано заказов серии: %1.").arg(booked.orders.size());
    if (!booked.skipped.isEmpty()) {
        QStringList days;
        for (const SeriesDate &d : booked.skipped)
            days << clashText(d);
        text += QStringLiteral("\nПропущены дни:\n") + days.join(QLatin1Char('\n'));
    }
    return text;
}

Cancelled cancel(Database &db, qint64 kod, Scope scope)
{
    Transaction transaction(db);
    SqlQuery order(db, "select kod_seria, serianomer from ZPLAN where kod = :k");
    order.bind("k", kod).exec();
    if (!order.next())
        throw DomainError(QStringLiteral("Заказ не найден!"));
    const Row<"ZPLAN"> place(order);
    const qint64 key = place.integer("kod_seria");
    if (key == 0)
        throw DomainError(QStringLiteral("Заказ не входит в серию!"));
    SqlQuery members(db, "select kod, zakaztype from ZPLAN where kod_seria = :s and serianomer >= :n order by serianomer");
    members.bind("s", key).bind("n", scope == Scope::Whole ? 0 : place.integer("serianomer")).exec();
    const Row<"ZPLAN"> member(members);
    QList<qint64> open;
    Cancelled result;
    while (members.next()) {
        // Only what has not begun is cancelled: an order in work or done
        // is the salon's record of a visit.
        if (member.as<OrderState>("zakaztype") == OrderState::Booked)
            open << member.integer("kod");
        else
            ++result.kept;
    }
    for (const qint64 k : open)
        OrderBook::remove(db, k);
    result.cancelled = int(open.size());
    transaction.commit();
    return result;
}

QString cancelledText(const Cancelled &cancelled)
{
    return QStringLiteral("Отменено заказов серии: %1. Оставлено начатых или выполненных: %2.")
        .arg(cancelled.cancelled)
        .arg(cancelled.kept);
}

} // namespace OrderSeries
