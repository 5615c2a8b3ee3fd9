#include "core/errors.h"
#include "core/money.h"
#include "core/percent.h"
#include "support/gtest_qt.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Percent, ConvertsBetweenTheScalesRoundingHalvesToEven)
{
    // A percent typed as a number, as a money-scale column keeps it, and as
    // a column of whole percents keeps it.
    struct Case { double number; std::int64_t moneyScale; std::int64_t whole; };
    const Case cases[] = {
        {12.5, 125000, 12},
        {13.5, 135000, 14},
        {0.5, 5000, 0},
        {1.5, 15000, 2},
        {12.49, 124900, 12},
        {12.51, 125100, 13},
        {7, 70000, 7},
        {0, 0, 0},
        {100, 1000000, 100},
        {-12.5, -125000, -12},
        {-13.5, -135000, -14},
        {-0.4, -4000, 0},
        {12.34565, 123456, 12},   // half a ten-thousandth goes to the even neighbour
        {12.34575, 123458, 12},
        {-12.34565, -123456, -12},
    };
    for (const Case &c : cases) {
        const Percent p = Percent::fromNumber(c.number);
        EXPECT_EQ(p.toMoneyScale(), c.moneyScale) << c.number;
        EXPECT_EQ(p.toWhole(), c.whole) << c.number;
        EXPECT_DOUBLE_EQ(p.toNumber(), c.number);
        // Back from a money-scale column without a loss where the scale holds the value.
        EXPECT_EQ(Percent::fromMoneyScale(c.moneyScale).toMoneyScale(), c.moneyScale) << c.number;
        EXPECT_EQ(Percent::fromWhole(c.whole).toWhole(), c.whole) << c.number;
    }
    EXPECT_DOUBLE_EQ(Percent::fromMoneyScale(125000).toNumber(), 12.5);
    EXPECT_EQ(Percent::fromWhole(12), Percent::fromNumber(12));
    EXPECT_EQ(Percent::fromMoneyScale(125000), Percent::fromNumber(12.5));
}

TEST(Percent, RefusesWhatIsNotANumber)
{
    for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY), 1e12})
        EXPECT_THROW(Percent::fromNumber(bad), DomainError) << bad;
}

TEST(Percent, TakesTheSameShareOfMoneyWhateverScaleItCameFrom)
{
    const Money price = Money::fromUnits(33333);
    EXPECT_EQ(price.percent(Percent::fromMoneyScale(125000)), price.percent(Percent::fromNumber(12.5)));
    EXPECT_EQ(price.lessPercent(Percent::fromWhole(10)).units(), 30000);   // 3.3333 less 0.33333 -> 0.3333
    EXPECT_EQ(price.lessPercent(Percent()), price);
}
