/*
 * Each case is written as a row and valued twice: once by the SQL fragment LineValueSql gives, run
 * on that row, and once by the matching LineValue function on the same numbers. The two must
 * agree, and the C++ result must equal the hand-worked figure. All amounts are Money units. The
 * tables cover half-way values, which round to even, as well as negative, zero and empty lines.
 */
#include "core/datasets/line_values.h"

#include "core/db/sql_query.h"
#include "support/gtest_qt.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

// Every case is stored as a line, valued by the SQL the balance and the
// reports use, and compared with the C++ form the order editor shows: a line
// must be worth the same ten-thousandth on screen and in every total.
namespace {

// skidka and zaction add up: 10 % plus 5 % off 10000000 leaves 8500000. A row with candiscount
// true keeps its full price whatever the percents are.
struct ServiceCase {
    const char *name;
    qint64 priceUnits;
    double skidka;
    double zaction;
    bool candiscount;
    qint64 expectedUnits;
};

// The discount is taken from price × count, not from the price alone: 5 × 3 = 15, and 10 % of 15
// is 1.5, which rounds to 2, leaving 13.
struct GoodsCase {
    const char *name;
    qint64 priceUnits;
    qint64 count;
    double skidka;
    qint64 expectedUnits;
};

// The sum is multiplied by the count before the discount: 2 × 15000000 = 30000000, less 10 % gives
// 27000000.
struct SubscriptionCase {
    const char *name;
    qint64 count;
    qint64 priceSumUnits;
    qint64 discountUnits;   // 10 % is 100000
    qint64 expectedUnits;
};

// Only :kod is bound, so the SQL passed in must need no other parameter.
qint64 sqlValue(Database &db, const QString &sql, qint64 kod)
{
    return SqlQuery::scalar(db, sql, {{"kod", kod}}).toLongLong();
}

} // namespace

TEST(LineValues, ServiceLineInSqlAndInCpp)
{
    // Fractional case: 7.5 + 2.25 = 9.75 %, and 1203703.605 rounds to 1203704, so 12345678 −
    // 1203704 = 11141974. The negative half −25 loses −2 and becomes −23, mirroring the positive
    // case.
    const ServiceCase cases[] = {
        {"plain", 10000000, 0, 0, false, 10000000},
        {"discount only", 10000000, 10, 0, false, 9000000},
        {"discount and promotion", 10000000, 10, 5, false, 8500000},
        {"cannot be discounted", 10000000, 10, 5, true, 10000000},
        {"fractional percents", 12345678, 7.5, 2.25, false, 11141974},   // 9.75 % of 12345678 = 1203703.605
        {"half rounds down to even", 25, 10, 0, false, 23},                // 2.5 -> 2
        {"half rounds up to even", 15, 10, 0, false, 13},                  // 1.5 -> 2
        {"negative price", -10000000, 10, 5, false, -8500000},
        {"negative half", -25, 10, 0, false, -23},
        {"zero price", 0, 10, 5, false, 0},
        {"whole price off", 10000000, 0, 100, false, 0},
    };
    TestDatabase t;
    Database &db = t.db();
    for (const ServiceCase &c : cases) {
        // kod_zplan is 0 and ch is 1, so the row stands alone and needs no real order.
        SqlQuery insert(db, "insert into ZSERVICE (kod_zplan, zakazname, price, skidka, zaction, candiscount, ch)"
                            " values (0, :name, :price, :skidka, :zaction, :candiscount, 1)");
        insert.bind("name", QString::fromUtf8(c.name))
            .bind("price", c.priceUnits)
            .bind("skidka", c.skidka)
            .bind("zaction", c.zaction)
            .bind("candiscount", c.candiscount);
        const qint64 kod = insert.insert();
        // The fragment is built for the alias passed in, so the query has to name the table l.
        const qint64 inSql =
            sqlValue(db, "select " + LineValueSql::service("l") + " from ZSERVICE l where l.kod = :kod", kod);
        const Money inCpp = LineValue::service(Money::fromUnits(c.priceUnits), Percent::fromNumber(c.skidka),
                                                  Percent::fromNumber(c.zaction), c.candiscount);
        EXPECT_EQ(inSql, inCpp.units()) << c.name;
        EXPECT_EQ(inCpp.units(), c.expectedUnits) << c.name;
    }
}

TEST(LineValues, GoodsLineInSqlAndInCpp)
{
    // For the discount case, 1999900 × 3 = 5999700, 5 % of that is 299985, and the line is worth
    // 5699715.
    const GoodsCase cases[] = {
        {"plain", 1999900, 1, 0, 1999900},
        {"count", 1999900, 3, 0, 5999700},
        {"count and discount", 1999900, 3, 5, 5699715},
        {"fractional percent", 1234567, 7, 3.3, 8356784},   // 3.3 % of 8641969 = 285184.977
        {"half of the whole line rounds to even", 5, 3, 10, 13},   // 10 % of 15 = 1.5 -> 2
        {"half rounds down to even", 5, 5, 10, 23},                // 10 % of 25 = 2.5 -> 2
        {"none sold", 1999900, 0, 5, 0},
        {"negative count", 1000000, -2, 10, -1800000},
        {"negative half", 5, -5, 10, -23},
    };
    TestDatabase t;
    Database &db = t.db();
    for (const GoodsCase &c : cases) {
        SqlQuery insert(db, "insert into ZMATERIAL (kod_zplan, materialname, materialcount, price, skidka, ch)"
                            " values (0, :name, :count, :price, :skidka, 1)");
        insert.bind("name", QString::fromUtf8(c.name))
            .bind("count", c.count)
            .bind("price", c.priceUnits)
            .bind("skidka", c.skidka);
        const qint64 kod = insert.insert();
        const qint64 inSql =
            sqlValue(db, "select " + LineValueSql::goods("l") + " from ZMATERIAL l where l.kod = :kod", kod);
        // The same numbers reach the C++ form, with the percent taken as written through
        // Percent::fromNumber.
        const Money inCpp = LineValue::goods(Money::fromUnits(c.priceUnits), c.count, Percent::fromNumber(c.skidka));
        EXPECT_EQ(inSql, inCpp.units()) << c.name;
        EXPECT_EQ(inCpp.units(), c.expectedUnits) << c.name;
    }
}

TEST(LineValues, SubscriptionInSqlAndInCpp)
{
    // Fractional case: 3 × 12345678 = 37037034, and 4629629.25 rounds to 4629629, leaving
    // 32407405.
    const SubscriptionCase cases[] = {
        {"plain", 1, 15000000, 0, 15000000},
        {"count and discount", 2, 15000000, 100000, 27000000},
        {"fractional discount", 3, 12345678, 125000, 32407405},   // 12.5 % of 37037034 = 4629629.25
        {"half rounds to even", 1, 25, 100000, 23},
        {"none sold", 0, 15000000, 100000, 0},
        {"negative sum", 1, -25, 100000, -23},
    };
    TestDatabase t;
    Database &db = t.db();
    for (const SubscriptionCase &c : cases) {
        SqlQuery insert(db, "insert into ABONEMENTCLIENT (kod_sclient, abonementname, abonementcount, abonementdiscount)"
                            " values (0, :name, :count, :discount)");
        insert.bind("name", QString::fromUtf8(c.name)).bind("count", c.count).bind("discount", c.discountUnits);
        const qint64 kod = insert.insert();
        // The row carries only a count and a discount, so the price sum is bound as :sum next to
        // the row's own columns.
        const qint64 inSql = SqlQuery::scalar(db,
                                              "select " + LineValueSql::subscription("a.abonementcount", ":sum", "a.abonementdiscount")
                                                  + " from ABONEMENTCLIENT a where a.kod = :kod",
                                              {{"kod", kod}, {"sum", c.priceSumUnits}})
                                 .toLongLong();
        const Money inCpp =
            LineValue::subscription(c.count, Money::fromUnits(c.priceSumUnits), Percent::fromMoneyScale(c.discountUnits));
        EXPECT_EQ(inSql, inCpp.units()) << c.name;
        EXPECT_EQ(inCpp.units(), c.expectedUnits) << c.name;
    }
}
