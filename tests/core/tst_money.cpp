/*
 * Tests Money, a fixed-point amount counted in ten-thousandths (units): percent rounding, its text
 * forms, parsing, rounding to kopecks, overflow, and the percent part included in an amount.
 * Rounding at both the fourth place and the kopeck takes an exact half to the even neighbour, on
 * both sides of zero.
 */
#include "core/errors.h"
#include "core/money.h"
#include "support/gtest_qt.h"

#include <gtest/gtest.h>

TEST(Money, PercentRoundsHalfToEvenAtTheFourthPlace)
{
    // units and expected are ten-thousandths; percent is a plain number such as 12.5.
    struct Case { std::int64_t units; double percent; std::int64_t expected; };
    const Case cases[] = {
        {10000, 10, 1000},          // 1.0000 * 10% = 0.1000
        {12345, 10, 1234},          // 0.12345 -> 0.1234 (half to even)
        {12355, 10, 1236},          // 0.12355 -> 0.1236 (half to even)
        {12346, 10, 1235},
        {-12345, 10, -1234},
        {33333, 12.5, 4167},        // 0.4166625 -> 0.4167
        {1000000, 7, 70000},
        {5, 50, 2},                 // 0.00025 -> 0.0002
        {15, 50, 8},                // 0.00075 -> 0.0008
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::fromUnits(c.units).percent(Percent::fromNumber(c.percent)).units(), c.expected) << c.units << " " << c.percent;
}

TEST(Money, TextForms)
{
    // 12345000 units are 1234.5000: toString shows two places, toPlainString drops the trailing
    // zeros, and toDisplayString groups thousands with a space and uses a comma.
    EXPECT_EQ(Money::fromUnits(12345000).toString(), "1234.50");
    EXPECT_EQ(Money::fromUnits(12345000).toPlainString(), "1234.5");
    EXPECT_EQ(Money::fromUnits(12345678900).toDisplayString(), "1 234 567,89");
    EXPECT_EQ(Money::fromUnits(125).toString(), "0.01");        // 1.25 kopecks
    // -50 units are -0.005, which rounds to zero, and the minus sign is not kept.
    EXPECT_EQ(Money::fromUnits(-50).toString(), "0.00");        // half a kopeck owed shows as nothing
    EXPECT_EQ(Money::fromUnits(150).toString(), "0.02");
    EXPECT_EQ(Money::fromUnits(-10000).toPlainString(), "-1");
    EXPECT_EQ(Money().toPlainString(), "0");
}

TEST(Money, Parse)
{
    // Spaces between thousands and a decimal comma are accepted; a fifth decimal place, an
    // exponent, letters or an empty text give no value.
    EXPECT_EQ(Money::parse(u"1 234,50")->units(), 12345000);
    EXPECT_EQ(Money::parse(u"-12.3456")->units(), -123456);
    EXPECT_EQ(Money::parse(u".5")->units(), 5000);
    EXPECT_FALSE(Money::parse(u""));
    EXPECT_FALSE(Money::parse(u"12.34567"));
    EXPECT_FALSE(Money::parse(u"1e5"));
    EXPECT_FALSE(Money::parse(u"12a"));
}

// Every place that rounds to kopecks (the card's balance, the book's
// colours, the payroll's parts, a proposed payment) uses this one rule.
TEST(Money, KopecksRoundHalfToEven)
{
    const std::pair<const char *, const char *> cases[] = {
        {"0.005", "0"},       {"0.015", "0.02"},    {"-0.005", "0"},      {"-0.015", "-0.02"},
        {"1.2349", "1.23"},   {"1.2351", "1.24"},   {"-1.2351", "-1.24"}, {"5400", "5400"},
        {"0.125", "0.12"},    {"0.135", "0.14"},    {"0.1251", "0.13"},   {"-0.0049", "0"},
        {"10.995", "11"},     {"5000.0001", "5000"}, {"8300.0001", "8300"},
    };
    for (const auto &[amount, rounded] : cases) {
        // 0.125 is exactly half and goes to the even 0.12, while 0.1251 is above half and goes to
        // 0.13.
        const Money kopecks = Money::parse(QString::fromLatin1(amount))->toKopecks();
        EXPECT_EQ(kopecks, *Money::parse(QString::fromLatin1(rounded))) << amount;
        EXPECT_TRUE(kopecks.isWholeKopecks()) << amount;
    }
    EXPECT_TRUE(Money::parse(u"100.12")->isWholeKopecks());
    EXPECT_FALSE(Money::parse(u"100.125")->isWholeKopecks());
    EXPECT_FALSE(Money::parse(u"-0.0001")->isWholeKopecks());
}

TEST(Money, OverflowThrows)
{
    const Money big = Money::fromUnits(INT64_MAX - 1);
    // INT64_MAX - 1 plus 2 does not fit in 64 bits, so the sum throws rather than wrapping.
    EXPECT_THROW(big + Money::fromUnits(2), DomainError);
    EXPECT_THROW(big * 2, DomainError);
}

// An amount holding minus a hundred percent or less of itself on top has no
// such part: refused instead of dividing by nothing.
TEST(Money, IncludedPercentOfMinusAHundredOrLessIsRefused)
{
    const Money amount = Money::fromRoubles(1000);
    // The part that 18% on top makes of 1000 is 1000 × 18 / 118 ≈ 152.542, returned as 152.54
    // (1525400 units); with -50% it is 1000 × -50 / 50 = -1000.
    EXPECT_EQ(amount.includedPercent(Percent::fromWhole(18)), Money::fromUnits(1525400));
    EXPECT_EQ(amount.includedPercent(Percent::fromWhole(-50)), Money::fromRoubles(-1000));
    for (const std::int64_t whole : {-100, -101, -200})
        EXPECT_THROW(amount.includedPercent(Percent::fromWhole(whole)), DomainError) << whole;
}
