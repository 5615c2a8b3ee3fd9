/*
 * Tests the catalogue datasets on a fresh test database per test: goods stock by delivery and by
 * good, services with the promotion in force at a given moment, the promotion tree, and
 * subscription type prices. Each test fills rows through the catalogue, promotion and subscription
 * APIs or the goods movement helpers. It then opens the dataset and looks rows up by a key column,
 * checking values and display text.
 */
#include "catalogues/catalogue_datasets.h"
#include "catalogues/goods_catalogue.h"
#include "catalogues/goods_datasets.h"
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/subscription_types.h"
#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "support/gtest_qt.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace SalonRows;

namespace {

// Returns the first row whose column equals the value, or −1 when none does. expectRow asserts
// that the row was found.
int rowOf(const Dataset &d, const char16_t *column, const QVariant &value)
{
    for (int r = 0; r < d.rowCount(); ++r)
        if (d.value(r, column) == value)
            return r;
    return -1;
}

// A time of day in seconds: seconds(1, 30) = 5400, which the catalogue shows as "01:30:00".
qint64 seconds(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

// A one-hour service. Passing true sets SERVICECANDISCOUNT, and the promotion test shows such a
// service as outside discounts.
ServiceData service(const QString &name, Money price, bool noDiscounts = false)
{
    ServiceData s;
    s.SERVICENAME = name;
    s.SERVICETIME = 3600;
    s.SERVICEPRICE = price;
    s.SERVICECANDISCOUNT = noDiscounts;
    return s;
}

} // namespace

TEST(GoodsStock, PerDeliveryAndPerGood)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 care = GoodsCatalogue::addGroup(db, -1, "Уход");
    const qint64 shampoo = GoodsCatalogue::addGood(db, care, "Шампунь");
    const qint64 balm = GoodsCatalogue::addGood(db, care, "Бальзам");
    const qint64 mask = GoodsCatalogue::addGood(db, care, "Маска");
    const qint64 dropped = GoodsCatalogue::addGood(db, care, "Снятый");
    // Marked deleted, this good must be missing from the dataset.
    SqlQuery::run(db, "update SMATERIAL set MATERIALDELETE = 1 where KOD = :k", {{"k", dropped}});

    // Ten pieces on waybill 6, written off as 4 + 6, so this delivery holds nothing and is left
    // out.
    const qint64 spent = receipt(db, shampoo, 10, 6);         // fully written off: gone
    writeOff(db, spent, shampoo, 4);
    writeOff(db, spent, shampoo, 6);
    // Five pieces bought at 120,50 and sold at 250. Writing off 2 leaves 3.
    const qint64 open = receipt(db, shampoo, 5, 7, rub("120.50"), rub("250"));
    writeOff(db, open, shampoo, 2);
    const qint64 fresh = receipt(db, shampoo, 4, 8);          // nothing written off yet
    // Three received and five written off. An overspent delivery is left out like an empty one.
    const qint64 over = receipt(db, balm, 3, 9);              // written off beyond its quantity
    writeOff(db, over, balm, 5);

    const Dataset d = dbMaterial(db);
    // Groups and goods first, then the deliveries that still hold stock.
    QList<qint64> kinds;
    for (int r = 0; r < d.rowCount(); ++r)
        kinds << d.integer(r, u"ttop");
    // One group (1), three goods (0) and two deliveries in stock (2): only open and fresh remain.
    EXPECT_EQ(kinds, (QList<qint64>{1, 0, 0, 0, 2, 2}));
    EXPECT_EQ(rowOf(d, u"kod", dropped), -1);

    struct Expected {
        const char16_t *column;
        QVariant value;
    };
    auto expectRow = [&](int r, std::initializer_list<Expected> values, const char *what) {
        ASSERT_GE(r, 0) << what;
        for (const Expected &e : values)
            EXPECT_EQ(d.value(r, e.column), e.value) << what << " " << QString::fromUtf16(e.column).toStdString();
    };
    expectRow(rowOf(d, u"kod", care),
              {{u"cnt", QVariant()}, {u"ostatok", QVariant()}, {u"prihodstr", QVariant()}, {u"mname", " "}}, "group");
    // Shampoo sums only the deliveries in stock: received 5 + 4 = 9, written off 2, stock 7.
    expectRow(rowOf(d, u"kod", shampoo),
              {{u"cnt", 9}, {u"cntspisanie", 2}, {u"ostatok", 7}, {u"prihodstr", "9"}, {u"rashodstr", "2"},
               {u"ostatokstr", "7"}, {u"matpricestr", QVariant()}, {u"kod_top", care}},
              "good with two deliveries in stock");
    // Balm's only delivery is left out, so the counts are null while the stock and its strings
    // read 0.
    expectRow(rowOf(d, u"kod", balm),
              {{u"cnt", QVariant()}, {u"cntspisanie", QVariant()}, {u"ostatok", 0}, {u"prihodstr", "0"},
               {u"rashodstr", "0"}, {u"ostatokstr", "0"}},
              "good whose only delivery is overspent");
    expectRow(rowOf(d, u"kod", mask), {{u"cnt", QVariant()}, {u"ostatok", 0}, {u"prihodstr", "0"}}, "good never received");
    // Delivery rows carry kod −2 and hang under their good. The name comes from the waybill number
    // and the prices show with a decimal comma.
    expectRow(rowOf(d, u"kod_umaterial", open),
              {{u"kod", -2}, {u"kod_top", shampoo}, {u"materialname", "номер накладной: 7"}, {u"cnt", 5},
               {u"cntspisanie", 2}, {u"ostatok", 3}, {u"artl", "А-7"}, {u"mname", "Шампунь"},
               {u"matpricestr", "120,50"}, {u"mpricestr", "250,00"}, {u"rashodstr", "2"}},
              "delivery partly written off");
    expectRow(rowOf(d, u"kod_umaterial", fresh),
              {{u"cnt", 4}, {u"cntspisanie", QVariant()}, {u"ostatok", 4}, {u"rashodstr", "0"}, {u"matpricestr", "0,00"}},
              "delivery untouched");
    EXPECT_EQ(rowOf(d, u"kod_umaterial", spent), -1);
    EXPECT_EQ(rowOf(d, u"kod_umaterial", over), -1);

    // Writing off the rest makes the delivery and the good's stock go.
    writeOff(db, fresh, shampoo, 4);
    const Dataset after = dbMaterial(db);
    EXPECT_EQ(rowOf(after, u"kod_umaterial", fresh), -1);
    // Once fresh is used up, shampoo's stock is only the 3 left in open.
    EXPECT_EQ(after.value(rowOf(after, u"kod", shampoo), u"ostatok"), 3);
}

TEST(ServicePromotion, PercentInForceAtAMoment)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 cut = ServiceCatalogue::addService(db, service("Стрижка", rub("1000")));
    const qint64 color = ServiceCatalogue::addService(db, service("Окрашивание", rub("3000"), true));
    // "Утро" runs 1–10 January, 10:00–14:00, at 20% on both services. "Середина" runs 5–6 January,
    // 12:00–18:00, at 30% on the cut only.
    const qint64 morning = Promotions::add(db, {"Утро", QDate(2026, 1, 1), QDate(2026, 1, 10), seconds(10, 0),
                                                seconds(14, 0), 20, {cut, color}});
    Promotions::add(db, {"Середина", QDate(2026, 1, 5), QDate(2026, 1, 6), seconds(12, 0), seconds(18, 0), 30, {cut}});

    struct Case {
        QDate day;
        qint64 time;
        QVariant pr;
    };
    const QVariant none;
    const Case cases[] = {
        {QDate(2026, 1, 1), seconds(10, 0), 20},          // first day, start time included
        {QDate(2026, 1, 10), seconds(13, 59, 59), 20},    // last day included
        {QDate(2026, 1, 10), seconds(14, 0), none},       // end time excluded
        {QDate(2026, 1, 11), seconds(10, 0), none},
        {QDate(2025, 12, 31), seconds(12, 0), none},
        {QDate(2026, 1, 3), seconds(9, 59), none},
        {QDate(2026, 1, 5), seconds(13, 0), 30},          // both in force: the one saved last
        {QDate(2026, 1, 5), seconds(15, 0), 30},
        {QDate(2026, 1, 7), seconds(13, 0), 20},
    };
    for (const Case &c : cases) {
        // The dataset takes a day and a time of day in seconds, and the promotion in force then
        // sets pr and strAction.
        const Dataset d = dbService(db, c.day, c.time);
        EXPECT_EQ(d.value(rowOf(d, u"KOD", cut), u"pr"), c.pr) << c.day.toString().toStdString() << " " << c.time;
        EXPECT_EQ(d.text(rowOf(d, u"KOD", cut), u"strAction"),
                  c.pr.isNull() ? QString() : QStringLiteral("Акция %1%").arg(c.pr.toInt()));
    }
    // A service outside discounts says so whatever promotion holds it.
    const Dataset noon = dbService(db, QDate(2026, 1, 2), seconds(12, 0));
    // The service outside discounts still carries the 20% in pr, but its text says that discounts
    // do not apply.
    EXPECT_EQ(noon.value(rowOf(noon, u"KOD", color), u"pr"), 20);
    EXPECT_EQ(noon.text(rowOf(noon, u"KOD", color), u"strAction"), "Скидки и акции не распространяются");
    // At 13:00 on 5 January both promotions hold the cut, so the info dataset lists two rows.
    EXPECT_EQ(dbInfoAction(db, cut, QDate(2026, 1, 5), seconds(13, 0)).rowCount(), 2);

    // Saving the first promotion again makes it the latest.
    Promotions::edit(db, morning, {"Утро", QDate(2026, 1, 1), QDate(2026, 1, 10), seconds(10, 0), seconds(14, 0), 25, {cut}});
    const Dataset resaved = dbService(db, QDate(2026, 1, 5), seconds(13, 0));
    EXPECT_EQ(resaved.value(rowOf(resaved, u"KOD", cut), u"pr"), 25);
    EXPECT_TRUE(resaved.isNull(rowOf(resaved, u"KOD", color), u"pr"));

    // Without a moment (as at start-up) no promotion applies.
    const Dataset unset = TDM(db).open("dbService");
    for (int r = 0; r < unset.rowCount(); ++r)
        EXPECT_TRUE(unset.isNull(r, u"pr"));
}

TEST(ServicePromotion, CatalogueRowsAndPromotionTree)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 hair = ServiceCatalogue::addGroup(db, -1, "Волосы");
    ServiceData cut = service("Стрижка", rub("1250"));
    cut.KOD_TOP = hair;
    cut.SERVICECODE = "С-1";
    cut.SERVICETIME = seconds(1, 30);
    cut.SERVICESUMMA = rub("300.5");
    cut.SERVICEPRSALARY = 40.4;
    const qint64 kod = ServiceCatalogue::addService(db, cut);
    const qint64 gone = ServiceCatalogue::addService(db, service("Старая", rub("10")));
    ServiceCatalogue::remove(db, gone);
    const qint64 promo = Promotions::add(db, {"Весна", QDate(2026, 3, 1), QDate(2026, 3, 31), seconds(9, 0),
                                              seconds(12, 30), 15, {kod}});

    const Dataset d = dbService(db, {}, {});
    ASSERT_EQ(d.rowCount(), 2);   // the deleted service is only marked
    EXPECT_EQ(SqlQuery::scalar(db, "select SERVICEDELETE from SSERVICE where KOD = :k", {{"k", gone}}).toInt(), 1);
    const int group = rowOf(d, u"KOD", hair);
    EXPECT_TRUE(d.isNull(group, u"C_SERVICETIME"));
    EXPECT_TRUE(d.isNull(group, u"C_SERVICEPRICE"));
    const int row = rowOf(d, u"KOD", kod);
    // 5400 seconds shows as "01:30:00", money with a space as thousands separator and a decimal
    // comma, and the salary percent 40.4 as "40".
    EXPECT_EQ(d.text(row, u"C_SERVICETIME"), "01:30:00");
    EXPECT_EQ(d.text(row, u"C_SERVICECODE"), "С-1");
    EXPECT_EQ(d.text(row, u"C_SERVICESUMMA"), "300,50");
    EXPECT_EQ(d.text(row, u"C_SERVICEPRICE"), "1 250,00");
    EXPECT_EQ(d.text(row, u"C_SERVICEPRSALARY"), "40");
    // The text filter "ст" leaves one row, the cut; "Старая" is marked deleted and not listed.
    EXPECT_EQ(dbService(db, {}, {}, "ст").rowCount(), 1);

    // The promotion row comes first with parent −1, followed by its service rows with kod −2. A
    // service row reuses the date columns for its price and its discounted price: 1250 × (1 −
    // 0.15) = 1062,50.
    const Dataset tree = dbAction(db);
    ASSERT_EQ(tree.rowCount(), 2);
    EXPECT_EQ(tree.integer(0, u"kod"), promo);
    EXPECT_EQ(tree.integer(0, u"kod_top"), -1);
    EXPECT_EQ(tree.text(0, u"actiondatabegin_str"), "01.03.2026");
    EXPECT_EQ(tree.text(0, u"actiontimeend_str"), "12:30:00");
    EXPECT_EQ(tree.text(0, u"actionpr_str"), "15");
    EXPECT_EQ(tree.integer(1, u"kod"), -2);
    EXPECT_EQ(tree.integer(1, u"kod_top"), promo);
    EXPECT_EQ(tree.text(1, u"actionname"), "Стрижка");
    EXPECT_EQ(tree.text(1, u"actiondatabegin_str"), "1 250,00");
    EXPECT_EQ(tree.text(1, u"actiondataend_str"), "1 062,50");
    EXPECT_TRUE(tree.isNull(1, u"actionpr_str"));

    // The last service out ends the promotion.
    Promotions::removeService(db, promo, kod);
    EXPECT_EQ(dbAction(db).rowCount(), 0);
}

TEST(SubscriptionTypeTree, PricesForAllVisits)
{
    TestDatabase t;
    Database &db = t.db();
    // Per visit, the cut costs 200 with price 1000, and the styling costs 100 with price 500. Over
    // 5 visits the type's price is 5 × 1500 = 7500 and its cost is 5 × 300 = 1500. The cut's own
    // row shows 5 × 1000 = 5000.
    const qint64 kod = SubscriptionTypes::add(
        db, {"Уход", 5, {{"Стрижка", 3600, rub("200"), rub("1000"), 40}, {"Укладка", 1800, rub("100"), rub("500"), 30}}});
    const qint64 empty = SubscriptionTypes::add(db, {"Пустой", 2, {}});

    const Dataset d = dbAbonement(db);
    // Two type rows plus the two service rows of "Уход". The empty type has no services and a null
    // price.
    ASSERT_EQ(d.rowCount(), 4);
    const int type = rowOf(d, u"fm", kod);
    EXPECT_EQ(d.text(type, u"aservicename"), "Уход");
    EXPECT_EQ(d.integer(type, u"kod_sabonement"), 0);
    EXPECT_EQ(d.integer(type, u"aservicecount"), 5);
    EXPECT_EQ(d.money(type, u"price"), rub("7500"));
    EXPECT_EQ(d.money(type, u"sebprice"), rub("1500"));
    EXPECT_TRUE(d.isNull(rowOf(d, u"fm", empty), u"price"));
    EXPECT_EQ(d.integer(0, u"fm"), -1);
    EXPECT_EQ(d.integer(0, u"kod_sabonement"), kod);
    EXPECT_EQ(d.money(0, u"price"), rub("5000"));
    EXPECT_EQ(d.integer(0, u"aserviceprsalary"), 40);

    // A lower price for the first service: 800 a visit, the type then costs 6500.
    SubscriptionTypes::edit(
        db, kod, {"Уход", 5, {{"Стрижка", 3600, rub("200"), rub("800"), 40}, {"Укладка", 1800, rub("100"), rub("500"), 30}}});
    const Dataset edited = dbAbonement(db);
    EXPECT_EQ(edited.money(rowOf(edited, u"fm", kod), u"price"), rub("6500"));
    SubscriptionTypes::remove(db, kod);
    // With "Уход" removed, only the empty type's row is left.
    EXPECT_EQ(dbAbonement(db).rowCount(), 1);
}
