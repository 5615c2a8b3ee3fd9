/*
 * Exercises booking, editing, loading and removing salon orders, each test or case on a fresh
 * OrderSalon database, and checks the stored rows column by column. Money and percent columns read
 * back as whole numbers scaled by 10000, so 1000 roubles is 10000000 and 40 % is 400000. refusal()
 * gives the refusal message, or "(принято)" for a call that went through, and footprint() shows
 * that a refused call wrote nothing. An overlap with the same master is settled by an optional
 * callback to OrderBook: no answer or a no refuses, a yes books.
 */
#include "core/db/sql_query.h"
#include "orders/order_book.h"
#include "orders/order_editor_data.h"

#include "order_fixture.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace {

// Binds the single :k parameter and returns the columns of the first row only, or an empty list
// when nothing matches, so comparing against an expected list also fails on a missing row.
QVariantList row(const Database &db, const QString &sql, qint64 kod)
{
    SqlQuery q(db, sql);
    q.bind("k", kod).exec();
    QVariantList values;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            values << q.value(i);
    return values;
}

// Everything a booking may write, to show that a refusal wrote nothing.
QString footprint(const OrderSalon &s)
{
    // Joins the row counts of the five tables a booking writes with both SPARAM counters; equal
    // strings before and after a refused call show that no row was written and no order or client
    // number was taken.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(s.count("select count(*) from ZPLAN"))
        .arg(s.count("select count(*) from ZSERVICE"))
        .arg(s.count("select count(*) from ZMATERIAL"))
        .arg(s.count("select count(*) from UMATERIAL"))
        .arg(s.count("select count(*) from SCLIENT"))
        .arg(s.count("select ZAKAZNOMER from SPARAM"))
        .arg(s.count("select CLIENTNOMER from SPARAM"));
}

} // namespace

// A new client, a service with a promotion, one excluded from discounts, a
// subscription visit and goods: every row of the booking in one go.
TEST(OrderBook, BookingWritesTheOrderItsLinesWriteOffsAndANewClient)
{
    OrderSalon s;
    OrderDraft d = s.draft();
    // A kod of 0 with a padded name asks the booking to create the client, trimmed, under the next
    // client number, 7 + 1 = 8.
    d.kod_sclient = 0;
    d.clientName = "  Новикова Ирина ";
    d.clientTel = "+7 901 000-00-00";
    // Booked is stored as zakaztype 0, while the fixture's InWork reads back as 1 in the edit
    // test.
    d.zakaztype = OrderState::Booked;
    d.prim = "Без лака";
    OrderServiceLine noDiscount = OrderSalon::haircut();
    noDiscount.zakazname = "Окрашивание";
    // Setting candiscount keeps the line out of the card discount, as the zero skidka in the next
    // test shows; the promotion is cleared as well.
    noDiscount.candiscount = true;
    noDiscount.zaction = Percent();
    // A subscription visit carries its worth in the abonement_* fields rather than in price;
    // 1234.5678 reads back as 12345678.
    OrderServiceLine visit;
    visit.zakazname = "Маникюр";
    visit.kod_abonement = 3;
    visit.abonementnomer = 12;
    visit.abonement_price = SalonRows::rub("1234.5678");
    visit.abonement_priceseb = SalonRows::rub("100");
    visit.abonement_prsalary = Percent::fromNumber(12.5);
    d.services << noDiscount << visit;
    d.goods = {s.shampooLine(2)};

    const BookedOrder booked = OrderBook::book(s.db, d);
    // SPARAM held 41, so the order takes 42 and the counter is left at the number given out.
    EXPECT_EQ(booked.zakaznomer, 42);
    EXPECT_EQ(s.count("select ZAKAZNOMER from SPARAM"), 42);
    EXPECT_EQ(s.count("select CLIENTNOMER from SPARAM"), 8);
    EXPECT_EQ(row(s.db, "select CLIENTKOD, CLIENTFIO, CLIENTTEL from SCLIENT where kod = :k", booked.kod_sclient),
              QVariantList({8, "Новикова Ирина", "+7 901 000-00-00"}));
    // 10:00 to 11:00 is stored as a begin datetime and a 3600-second length; pr_work reads 400000,
    // the scaled 40 % of the haircut's prsalary.
    EXPECT_EQ(row(s.db, "select zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork, kod_sclient,"
                        " pr_work, prim from ZPLAN where kod = :k", booked.kod),
              QVariantList({42, "2026-03-02", "2026-03-02 10:00:00", 3600, 0, s.anna, booked.kod_sclient, 400000,
                            "Без лака"}));

    // A new client has no card: no discount, the promotion still applies.
    SqlQuery services(s.db, "select zakazname, price, skidka, zaction, candiscount, prsalary, kod_swork, kod_abonement,"
                            " abonementnomer, abonement_price, abonement_prsalary from ZSERVICE where kod_zplan = :k order by kod");
    services.bind("k", booked.kod).exec();
    // Lines come back in insertion order: the haircut keeps its 10 % promotion, the excluded line
    // stores candiscount as 1, and the visit keeps its number, worth and 12.5 % share.
    ASSERT_TRUE(services.next());
    EXPECT_EQ(services.value(0).toString(), "Стрижка");
    EXPECT_EQ(services.value(3).toDouble(), 10);
    EXPECT_EQ(services.value(5).toLongLong(), 400000);
    ASSERT_TRUE(services.next());
    EXPECT_EQ(services.value(4).toInt(), 1);
    ASSERT_TRUE(services.next());
    EXPECT_EQ(services.value(8).toLongLong(), 12);
    EXPECT_EQ(services.value(9).toLongLong(), 12345678);
    EXPECT_EQ(services.value(10).toLongLong(), 125000);
    EXPECT_FALSE(services.next());

    const QVariantList goods = row(s.db, "select kod, materialcount, price, skidka, kod_umaterial from ZMATERIAL"
                                         " where kod_zplan = :k", booked.kod);
    // The first column is the line's key, compared with the write-off below, so only the rest is
    // checked here: 2 pieces at 200 roubles, no discount, from the fixture's delivery.
    ASSERT_EQ(goods.size(), 5);
    EXPECT_EQ(goods.mid(1), QVariantList({2, 2000000, 0.0, s.delivery}));
    // Each goods line gets a matching write-off row flagged spisanie 1, dated on the order day and
    // signed with the master's name.
    EXPECT_EQ(row(s.db, "select kod_zmaterial, kod_smaterial, kod_umaterial, spisanie, materialcount, dt, fio"
                        " from UMATERIAL where kod_zplan = :k", booked.kod),
              QVariantList({goods[0], s.shampoo, s.delivery, 1, 2, "2026-03-02", "Анна"}));
    // The delivery held 5 pieces, so 5 - 2 = 3 remain.
    EXPECT_EQ(OrderEditorData::stockLeft(s.db, s.delivery), 3);
}

// A known client's card applies to every line that takes discounts.
TEST(OrderBook, TheClientsCardGivesTheDiscount)
{
    OrderSalon s;
    OrderDraft d = s.draft();
    OrderServiceLine excluded = OrderSalon::haircut();
    excluded.candiscount = true;
    d.services << excluded;
    d.goods = {s.shampooLine(1)};
    const qint64 kod = OrderBook::book(s.db, d).kod;
    // Service rows come first, then the goods row: 5 % for the haircut, 0 for the excluded line, 5
    // % for the shampoo.
    SqlQuery q(s.db, "select skidka from ZSERVICE where kod_zplan = :k union all"
                     " select skidka from ZMATERIAL where kod_zplan = :k");
    q.bind("k", kod).exec();
    QList<double> skidka;
    while (q.next())
        skidka << q.value(0).toDouble();
    EXPECT_EQ(skidka, QList<double>({5, 0, 5}));
}

// Each case starts from a fresh salon and the standard draft, applies one change, and expects the
// exact message with the footprint unchanged.
TEST(OrderBook, RefusalsWriteNothing)
{
    struct Case {
        const char *name;
        std::function<void(OrderSalon &, OrderDraft &)> change;
        QString message;
    };
    // A draft with goods but no service counts as empty. The delivery holds 5 pieces: 6 is over
    // it, two lines of 3 are over it together, and after 4 are written off elsewhere 2 are over
    // the 1 left. The new-client case shows that no client is created before the stock check
    // refuses.
    const Case cases[] = {
        {"no client name", [](OrderSalon &, OrderDraft &d) { d.kod_sclient = 0; d.clientName = "  "; },
         "Укажите Ф.И.О клиента!"},
        {"no master", [](OrderSalon &, OrderDraft &d) { d.kod_swork = 0; }, "Укажите мастера!"},
        {"goods but no service", [](OrderSalon &s, OrderDraft &d) { d.services.clear(); d.goods = {s.shampooLine(1)}; },
         "Заказ пустой! Добавьте услуги и материалы"},
        {"end before start", [](OrderSalon &, OrderDraft &d) { d.end = QTime(9, 0); },
         "Время окончания заказа раньше времени начала!"},
        {"no pieces", [](OrderSalon &s, OrderDraft &d) { d.goods = {s.shampooLine(0)}; },
         "Укажите количество товара \"Шампунь\"!"},
        {"more than the delivery holds", [](OrderSalon &s, OrderDraft &d) { d.goods = {s.shampooLine(6)}; },
         "Превышено количества! Товара \"Шампунь\" на складе меньше."},
        {"two lines of one delivery over its stock",
         [](OrderSalon &s, OrderDraft &d) { d.goods = {s.shampooLine(3), s.shampooLine(3)}; },
         "Превышено количества! Товара \"Шампунь\" на складе меньше."},
        {"a delivery sold out by other orders",
         [](OrderSalon &s, OrderDraft &d) {
             // A write-off of 4 by another order leaves 1 piece in the delivery.
             SalonRows::writeOff(s.db, s.delivery, s.shampoo, 4);
             d.goods = {s.shampooLine(2)};
         },
         "Превышено количества! Товара \"Шампунь\" на складе меньше."},
        {"a new client with a stock problem",
         [](OrderSalon &s, OrderDraft &d) { d.kod_sclient = 0; d.clientName = "Новый"; d.goods = {s.shampooLine(9)}; },
         "Превышено количества! Товара \"Шампунь\" на складе меньше."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderSalon s;
        OrderDraft d = s.draft();
        c.change(s, d);
        const QString before = footprint(s);
        EXPECT_EQ(refusal([&] { OrderBook::book(s.db, d); }), c.message);
        EXPECT_EQ(footprint(s), before);
    }
}

// Another order of the master at 10:00-11:00; a booking that overlaps it is
// refused unless the question is answered yes.
TEST(OrderBook, AnOverlapWithTheSameMasterAsksFirst)
{
    struct Case {
        const char *name;
        QTime start, end;
        bool otherMaster;
        bool busy;
    };
    // busy says whether the draft runs into the booked 10:00-11:00 of Анна: ranges that only touch
    // are free, while a zero-length draft at 10:00 passes the end-before-start check and is still
    // busy.
    const Case cases[] = {
        {"same time", {10, 0}, {11, 0}, false, true},
        {"starts inside", {10, 30}, {11, 30}, false, true},
        {"ends inside", {9, 30}, {10, 15}, false, true},
        {"holds it whole", {9, 0}, {12, 0}, false, true},
        {"inside it", {10, 15}, {10, 45}, false, true},
        {"no length at its start", {10, 0}, {10, 0}, false, true},
        {"right after", {11, 0}, {12, 0}, false, false},
        {"right before", {9, 0}, {10, 0}, false, false},
        {"another master", {10, 0}, {11, 0}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderSalon s;
        // The first order of every case is the fixture's 10:00-11:00 haircut of Анна.
        OrderBook::book(s.db, s.draft());
        OrderDraft d = s.draft(c.start, c.end);
        if (c.otherMaster)
            d.kod_swork = s.bella;
        int asked = 0;
        // Answering no refuses the booking; the callback must run exactly once for a busy slot and
        // never for a free one.
        const QString answerNo = refusal([&] { OrderBook::book(s.db, d, [&] { ++asked; return false; }); });
        EXPECT_EQ(answerNo, c.busy ? "Заказ не сохранен: мастер в это время занят." : "(принято)");
        EXPECT_EQ(asked, c.busy ? 1 : 0);
        EXPECT_EQ(s.count("select count(*) from ZPLAN"), c.busy ? 1 : 2);
        if (!c.busy)
            continue;
        // With no callback the busy booking is refused as if answered no, and answering yes books
        // it beside the first.
        EXPECT_EQ(refusal([&] { OrderBook::book(s.db, d); }), "Заказ не сохранен: мастер в это время занят.");
        EXPECT_EQ(refusal([&] { OrderBook::book(s.db, d, [] { return true; }); }), "(принято)");
        EXPECT_EQ(s.count("select count(*) from ZPLAN"), 2);
    }
}

// The edited order's own row is left out of the overlap check, so only the other orders can make
// it busy.
TEST(OrderBook, EditingAnOrderIsCheckedAgainstTheOthersOnly)
{
    OrderSalon s;
    const qint64 first = OrderBook::book(s.db, s.draft()).kod;
    const qint64 second = OrderBook::book(s.db, s.draft({11, 0}, {12, 0})).kod;
    // Moving within its own time asks nothing; onto the next order it asks.
    EXPECT_EQ(refusal([&] { OrderBook::edit(s.db, first, s.draft({10, 15}, {11, 0})); }), "(принято)");
    // 10:15-11:15 runs into the second order at 11:00, and with no callback the edit is refused.
    EXPECT_EQ(refusal([&] { OrderBook::edit(s.db, first, s.draft({10, 15}, {11, 15})); }),
              "Заказ не сохранен: мастер в это время занят.");
    // Answering yes lets the second order be saved over its own time.
    EXPECT_EQ(refusal([&] { OrderBook::edit(s.db, second, s.draft({11, 0}, {12, 0}), [] { return true; }); }),
              "(принято)");
}

// Edit keeps what was booked of a line, follows the new card, adds, removes
// and recounts lines and their write-offs; what this order already holds of
// a delivery counts as available.
TEST(OrderBook, EditingRewritesLinesAndWriteOffs)
{
    OrderSalon s;
    OrderDraft d = s.draft();
    OrderServiceLine second = OrderSalon::haircut();
    second.zakazname = "Укладка";
    d.services << second;
    d.goods = {s.shampooLine(2)};
    const BookedOrder booked = OrderBook::book(s.db, d);
    // The card rises from 5 to 10 % after booking, so the edit must apply the new card to every
    // line.
    SqlQuery::run(s.db, "update SCLIENT set CLIENTKARTAPR = 10 where kod = :c", {{"c", s.client}});

    // load turns the stored order back into a draft that edit accepts.
    OrderDraft e = OrderBook::load(s.db, booked.kod);
    EXPECT_EQ(e.services.size(), 2);
    e.services[0].price = SalonRows::rub("1");        // a booked price is not rewritten
    // Unlike price, abonement_price is written on edit: 10.5678 reads back as 105678.
    e.services[0].abonement_price = SalonRows::rub("10.5678");
    e.services.removeAt(1);
    OrderServiceLine added = OrderSalon::haircut();
    added.zakazname = "Маска";
    added.abonement_price = SalonRows::rub("99.5");
    added.abonement_prsalary = Percent::fromNumber(7.5);
    e.services << added;
    e.goods[0].materialcount = 5;                       // 3 left plus the 2 it holds
    e.prim = "Перенос";
    e.start = QTime(14, 0);
    e.end = QTime(15, 30);
    // Kept as text to show that the edit gives out no new order number.
    const QString before = QString::number(s.count("select ZAKAZNOMER from SPARAM"));
    EXPECT_EQ(refusal([&] { OrderBook::edit(s.db, booked.kod, e); }), "(принято)");
    EXPECT_EQ(QString::number(s.count("select ZAKAZNOMER from SPARAM")), before);

    // 14:00 to 15:30 is stored as 5400 seconds; zakaztype 1 is the fixture's InWork, and the order
    // number stays.
    EXPECT_EQ(row(s.db, "select zakaztimebegin, zakaztimeitog, prim, zakaztype, zakaznomer from ZPLAN where kod = :k",
                  booked.kod),
              QVariantList({"2026-03-02 14:00:00", 5400, "Перенос", 1, booked.zakaznomer}));
    SqlQuery lines(s.db, "select zakazname, price, skidka, abonement_price, abonement_prsalary from ZSERVICE"
                         " where kod_zplan = :k order by kod");
    lines.bind("k", booked.kod).exec();
    QStringList seen;
    while (lines.next())
        seen << QStringLiteral("%1 %2 %3 %4 %5").arg(lines.value(0).toString()).arg(lines.value(1).toLongLong())
                    .arg(lines.value(2).toDouble()).arg(lines.value(3).toLongLong()).arg(lines.value(4).toLongLong());
    // The removed line is gone, the kept haircut keeps its price of 1000, both lines get 10 %, and
    // the added line stores 99.5 and 7.5 % as 995000 and 75000.
    EXPECT_EQ(seen, QStringList({"Стрижка 10000000 10 105678 0", "Маска 10000000 10 995000 75000"}));
    EXPECT_EQ(row(s.db, "select materialcount, skidka from ZMATERIAL where kod_zplan = :k", booked.kod),
              QVariantList({5, 10.0}));
    // The write-off is recounted to 5, leaving the delivery empty.
    EXPECT_EQ(row(s.db, "select materialcount from UMATERIAL where kod_zplan = :k", booked.kod), QVariantList({5}));
    EXPECT_EQ(OrderEditorData::stockLeft(s.db, s.delivery), 0);

    e = OrderBook::load(s.db, booked.kod);
    // 6 is over the whole delivery of 5, even counting what the order already holds.
    e.goods[0].materialcount = 6;
    EXPECT_EQ(refusal([&] { OrderBook::edit(s.db, booked.kod, e); }),
              "Превышено количества! Товара \"Шампунь\" на складе меньше.");
    // Without goods, edit deletes the goods line and its write-off, returning all 5 pieces.
    e.goods.clear();
    EXPECT_EQ(refusal([&] { OrderBook::edit(s.db, booked.kod, e); }), "(принято)");
    EXPECT_EQ(s.count("select count(*) from ZMATERIAL"), 0);
    EXPECT_EQ(s.count("select count(*) from UMATERIAL where spisanie = 1"), 0);
    EXPECT_EQ(OrderEditorData::stockLeft(s.db, s.delivery), 5);
}

// An order set to zakaztype 2 with a cash row linked to it cannot be edited, yet removing it
// deletes its rows and write-offs while leaving the cash row.
TEST(OrderBook, AnExecutedOrderIsNotSavedButMayBeRemoved)
{
    OrderSalon s;
    OrderDraft d = s.draft();
    d.goods = {s.shampooLine(2)};
    const BookedOrder booked = OrderBook::book(s.db, d);
    SqlQuery::run(s.db, "update ZPLAN set zakaztype = 2 where kod = :k", {{"k", booked.kod}});
    SalonRows::cash(s.db, s.client, SalonRows::rub("500"));
    SqlQuery::run(s.db, "update SKASSA set kod_zplan = :k", {{"k", booked.kod}});
    const OrderDraft e = OrderBook::load(s.db, booked.kod);
    EXPECT_EQ(refusal([&] { OrderBook::edit(s.db, booked.kod, e); }), "Невозможно сохранить! Этот заказ уже выполнен!");

    OrderBook::remove(s.db, booked.kod);
    for (const char *table : {"ZPLAN", "ZSERVICE", "ZMATERIAL"})
        EXPECT_EQ(s.count(QStringLiteral("select count(*) from %1").arg(table).toUtf8().constData()), 0) << table;
    EXPECT_EQ(s.count("select count(*) from UMATERIAL"), 1);   // the delivery alone
    EXPECT_EQ(OrderEditorData::stockLeft(s.db, s.delivery), 5);
    // The linked cash row survives the removal.
    EXPECT_EQ(s.count("select count(*) from SKASSA"), 1);
    // A second removal finds no order and is refused.
    EXPECT_EQ(refusal([&] { OrderBook::remove(s.db, booked.kod); }), "Заказ не найден!");
}
