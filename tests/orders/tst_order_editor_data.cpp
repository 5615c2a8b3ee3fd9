/*
 * Checks the lookups that fill the order editor: promotions in force, service lines from the
 * catalogue, client search, subscriptions with visits left, and goods lines from deliveries. Each
 * test builds an OrderSalon, adds its own rows directly or through Promotions and SalonRows, and
 * compares what OrderEditorData returns. Subscription visits are used up by booking orders through
 * OrderBook, so the free count depends on orders booked earlier in the same test.
 */
#include "catalogues/promotions.h"
#include "core/db/sql_query.h"
#include "orders/order_book.h"
#include "orders/order_editor_data.h"

#include "order_fixture.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace {

// Inserts a top-level service of 2700 seconds, cost 300 and price 1000 in the scaled units, with a
// 35 % salary share; noDiscount stores 1 in SERVICECANDISCOUNT.
qint64 service(Database &db, const char *name, bool noDiscount)
{
    SqlQuery q(db, "insert into SSERVICE (KOD_TOP, TTOP, SERVICENAME, SERVICETIME, SERVICESUMMA, SERVICEPRICE,"
                   " SERVICEPRSALARY, SERVICECANDISCOUNT) values (-1, 0, :n, 2700, 3000000, 10000000, 35, :nd)");
    return q.bind("n", QString::fromUtf8(name)).bind("nd", noDiscount ? 1 : 0).insert();
}

} // namespace

// March 2-6, 10:00 to 14:00; a later promotion over the same days wins.
TEST(OrderEditorData, ThePromotionInForceAtTheMomentOfTheOrder)
{
    OrderSalon s;
    const qint64 colour = service(s.db, "Окрашивание", false);
    const qint64 excluded = service(s.db, "Лечение", true);
    // Both services are in the first promotion, only colour in the second; the second is added
    // later, so on 4 March it wins with 25 %.
    Promotions::add(s.db, {"Весна", {2026, 3, 2}, {2026, 3, 6}, 10 * 3600, 14 * 3600, 10, {colour, excluded}});
    Promotions::add(s.db, {"Среда", {2026, 3, 4}, {2026, 3, 4}, 0, 24 * 3600 - 1, 25, {colour}});
    struct Case {
        QDateTime moment;
        int percent;
    };
    // A promotion applies from its start time up to but not including its end, on every day from
    // the first to the last inclusive.
    const Case cases[] = {
        {{{2026, 3, 2}, {10, 0}}, 10},   // the first minute counts
        {{{2026, 3, 2}, {13, 59}}, 10},
        {{{2026, 3, 2}, {14, 0}}, 0},    // the end does not
        {{{2026, 3, 6}, {12, 0}}, 10},   // the last day counts
        {{{2026, 3, 7}, {12, 0}}, 0},
        {{{2026, 3, 1}, {12, 0}}, 0},
        {{{2026, 3, 4}, {12, 0}}, 25},   // saved last
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODate).toStdString());
        // promotionInForce and the line built by serviceLine must agree at every moment.
        EXPECT_EQ(OrderEditorData::promotionInForce(s.db, colour, c.moment), Percent::fromWhole(c.percent));
        EXPECT_EQ(OrderEditorData::serviceLine(s.db, colour, c.moment).zaction, Percent::fromWhole(c.percent));
    }
    // The excluded service lies inside the first promotion's days and hours, yet its line gets no
    // promotion; the other fields come from its catalogue row, so 3000000 reads as 300.
    const OrderServiceLine line = OrderEditorData::serviceLine(s.db, excluded, {{2026, 3, 2}, {12, 0}});
    EXPECT_EQ(line.zaction, Percent());
    EXPECT_TRUE(line.candiscount);
    EXPECT_EQ(line.zakazname, "Лечение");
    EXPECT_EQ(line.zakaztime, 2700);
    EXPECT_EQ(line.price, SalonRows::rub("1000"));
    EXPECT_EQ(line.price_seb, SalonRows::rub("300"));
    EXPECT_EQ(line.prsalary, Percent::fromWhole(35));
}

// Searches begin at the start of the value and take what is typed literally.
TEST(OrderEditorData, FindsTheClientByAnyOfItsFields)
{
    OrderSalon s;
    SqlQuery::run(s.db, "update SCLIENT set CLIENTKARTA = '0042' where kod = :c", {{"c", s.client}});
    // The second client's name holds a quote, a space and a percent sign to show that search text
    // is taken literally.
    const qint64 other = SalonRows::client(s.db, "Д'Артаньян 100%", 8);
    using F = OrderEditorData::ClientSearch;
    struct Case {
        F field;
        const char *text;
        qint64 expected;
    };
    // Matching is by prefix only, and no match gives kod 0: "Ольга" sits inside the name, blanks
    // find nothing, "1_0" does not match "100", and "8а" is no client number.
    const Case cases[] = {
        {F::Name, "Петр", s.client}, {F::Name, "Ольга", 0},           {F::Name, "  ", 0},
        {F::Name, "Д'Арт", other},   {F::Name, "Д'Артаньян 100%", other}, {F::Name, "Д'Артаньян 1_0", 0},
        {F::Phone, "+7 900", s.client}, {F::Card, "004", s.client},     {F::Card, "42", 0},
        {F::Number, "8", other},     {F::Number, "8а", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrderEditorData::findClient(s.db, c.field, QString::fromUtf8(c.text)).kod, c.expected);
    }
    // A search by the full card finds client number 7 with the fixture's 5 % card; a client
    // without a card gets an empty percent.
    const OrderClient found = OrderEditorData::findClient(s.db, F::Card, "0042");
    EXPECT_EQ(found.clientkod, 7);
    EXPECT_EQ(found.clientfio, "Петрова Ольга");
    EXPECT_EQ(found.cardPercent, Percent::fromWhole(5));
    EXPECT_EQ(OrderEditorData::cardPercent(s.db, other), Percent());
}

// A subscription of two visits valid in March: one visit booked leaves one;
// its lines cost nothing and carry the visit's worth.
TEST(OrderEditorData, SubscriptionsWithVisitsLeftAndTheirLines)
{
    OrderSalon s;
    // Sells a subscription of two visits at 800; its dates, number and service row are then set
    // directly.
    const qint64 sold = SalonRows::subscription(s.db, s.client, 2, 0, {SalonRows::rub("800")});
    SqlQuery::run(s.db, "update ABONEMENTCLIENT set abonementdatestart = '2026-03-01', abonementdateend = '2026-03-31',"
                        " abonementnomer = 17 where kod = :a", {{"a", sold}});
    // price_seb of 2000000 reads back as a visit cost of 200, and pr_salary 12.5 as the scaled
    // 12.5 %.
    SqlQuery::run(s.db, "update ABONEMENTCLIENTSERVICE set tm = 3600, price_seb = 2000000, pr_salary = 12.5");

    const QList<OrderServiceLine> lines = OrderEditorData::subscriptionLines(s.db, sold);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].price, Money());
    EXPECT_EQ(lines[0].abonement_price, SalonRows::rub("800"));
    EXPECT_EQ(lines[0].abonement_priceseb, SalonRows::rub("200"));
    EXPECT_EQ(lines[0].abonement_prsalary, Percent::fromNumber(12.5));
    EXPECT_EQ(lines[0].abonementnomer, 17);
    EXPECT_EQ(lines[0].zakaztime, 3600);

    // Gives the free visits of the first usable subscription, or 0 when none is usable.
    auto freeCount = [&](const QDate &day) {
        const QList<UsableSubscription> usable = OrderEditorData::usableSubscriptions(s.db, s.client, day);
        return usable.isEmpty() ? 0 : usable[0].freeCount;
    };
    EXPECT_EQ(freeCount(OrderSalon::Day), 2);
    OrderDraft visit = s.draft();
    visit.services = lines;
    OrderBook::book(s.db, visit);
    EXPECT_EQ(freeCount(OrderSalon::Day), 1);
    OrderBook::book(s.db, s.draft({12, 0}, {13, 0}));   // a paid visit uses none
    OrderBook::book(s.db, [&] { OrderDraft d = visit; d.start = {14, 0}; d.end = {15, 0}; return d; }());
    // The second visit uses the last one, so the subscription drops out of the list.
    EXPECT_TRUE(OrderEditorData::usableSubscriptions(s.db, s.client, OrderSalon::Day).isEmpty());
    // 1 April lies past the subscription's end date.
    EXPECT_EQ(freeCount({2026, 4, 1}), 0);
}

TEST(OrderEditorData, AGoodsLineComesFromADeliveryWithPiecesLeft)
{
    OrderSalon s;
    // A new goods line takes one piece at the delivery's sale price and cost.
    const OrderGoodsLine line = OrderEditorData::goodsLine(s.db, s.delivery);
    EXPECT_EQ(line.materialname, "Шампунь");
    EXPECT_EQ(line.materialcount, 1);
    EXPECT_EQ(line.price, SalonRows::rub("200"));
    EXPECT_EQ(line.price_seb, SalonRows::rub("120"));
    EXPECT_EQ(line.kod_smaterial, s.shampoo);
    SalonRows::writeOff(s.db, s.delivery, s.shampoo, 5);
    EXPECT_EQ(OrderEditorData::stockLeft(s.db, s.delivery), 0);
    // With nothing left in the delivery, goodsLine refuses instead of giving a line.
    EXPECT_EQ(refusal([&] { OrderEditorData::goodsLine(s.db, s.delivery); }), "Отсутствует на складе товар \"Шампунь\"");
}
