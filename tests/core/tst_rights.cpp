/*
 * Checks how Rights::fromString turns a positional string of '0' and '1' characters into named
 * flags. The positions table is the expected mapping. onlyAt builds a string with a single '1',
 * and grantedFlags reads back every flag the RightsString table reports as set. Each test compares
 * that set of "holder.flag" names with what it expects, and further tests cover an empty or
 * shortened string and characters other than '1'.
 */
#include "core/rights.h"

#include "support/gtest_qt.h"

#include <gtest/gtest.h>

namespace {

// Every position of the rights string and the one flag it sets, as the user
// directory defines them.
const std::pair<int, const char *> positions[] = {
    {1, "fmMain.ZurnalZakazovPrava"}, {2, "fmMain.KassaPrava"}, {3, "fmMain.ZurnalUchetKOPrava"},
    {4, "fmMain.ZurnalZakazovPravaAdd"}, {5, "fmMain.ZurnalZakazovPravaEdit"},
    {6, "fmMain.ZurnalZakazovPravaDelete"}, {7, "fmMain.ZurnalZakazovPravaOtmetkaStart"},
    {8, "fmMain.ZurnalZakazovPravaOtmetkaEnd"}, {9, "fmMain.ZurnalZakazovPravaOtmetkaOplata"},
    {10, "fmMain.KassaPravaAdd"}, {11, "fmMain.KassaPravaEdit"}, {12, "fmMain.KassaPravaDelete"},
    {13, "fmMain.ZurnalUchetKOPravaAdd"}, {14, "fmMain.ZurnalUchetKOPravaEdit"},
    {15, "fmMain.ZurnalUchetKOPravaDelete"}, {16, "fmMain.GrafRabSotrPrava"}, {17, "fmMain.ZurnalNashPersonPrava"},
    {18, "fmSpravkaSotr.PravaAdd"}, {19, "fmSpravkaSotr.PravaEdit"}, {20, "fmSpravkaSotr.PravaDelete"},
    {21, "fmInfoVipRabota.Prava"}, {22, "fmBonusWork.Prava"}, {23, "fmWorkPaySalary.Prava"},
    {24, "fmSpravkaMaterial.PravaAdd"}, {25, "fmSpravkaMaterial.PravaEdit"}, {26, "fmSpravkaMaterial.PravaDelete"},
    {27, "fmSpravkaDiscountCard.PravaAdd"}, {28, "fmSpravkaDiscountCard.PravaEdit"},
    {29, "fmSpravkaDiscountCard.PravaDelete"}, {30, "fmSpravkaAbonenvent.PravaAdd"},
    {31, "fmSpravkaAbonenvent.PravaEdit"}, {32, "fmSpravkaAbonenvent.PravaDelete"},
    {33, "fmSpravkaAction.PravaAdd"}, {34, "fmSpravkaAction.PravaEdit"}, {35, "fmSpravkaAction.PravaDelete"},
    {36, "fmSpravkaClients.PravaAdd"}, {37, "fmSpravkaClients.PravaEdit"}, {38, "fmSpravkaClients.PravaDelete"},
    {39, "fmSpravkaArticle.PravaAdd"}, {40, "fmSpravkaArticle.PravaEdit"}, {41, "fmSpravkaArticle.PravaDelete"},
    {42, "fmSpravkaCalendar.PravaAdd"}, {43, "fmSpravkaCalendar.PravaEdit"}, {44, "fmSpravkaCalendar.PravaDelete"},
    {45, "fmSpravkaUser.PravaAdd"}, {46, "fmSpravkaUser.PravaEdit"}, {47, "fmSpravkaUser.PravaDelete"},
    {48, "fmSpravkaUslug.PravaAdd"}, {49, "fmSpravkaUslug.PravaEdit"}, {50, "fmSpravkaUslug.PravaDelete"},
    {51, "fmMain.OtchetOperKassaPrava"}, {52, "fmMain.OtchetVipZakazPrava"}, {53, "fmMain.OtchetProdAbonementPrava"},
    {54, "fmMain.OtchetHitUslugPrava"}, {55, "fmMain.OtchetHitMaterialPrava"}, {56, "fmMain.OtchetLushClientPrava"},
    {57, "fmNastr.Prava"}, {58, nullptr}, {59, "fmSpravkaOsnova.Prava"},
    {60, "fmMain.ZurnalZakazovPravaAddMaster"}, {61, "fmMain.ZurnalZakazovPravaDeleteMaster"},
    {62, "fmMain.ZurnalMaterial"},
    {63, "fmMain.ZurnalIzmeneniyPrava"},
    {64, "fmMain.KassaPravaReopenDay"},
};

// Builds a string of `length` zeros with a '1' at the 1-based position; for example onlyAt(3, 5)
// gives "00100". The position must lie between 1 and length, because it indexes position - 1.
QString onlyAt(int position, int length = RightsString::length)
{
    QString prava(length, QLatin1Char('0'));
    prava[position - 1] = QLatin1Char('1');
    return prava;
}

// Walks every definition in RightsString::table and collects "holder.flag" for each one whose
// getter reports true on the given rights, in table order. An empty result therefore means no flag
// at all was granted.
QStringList grantedFlags(const Rights &rights)
{
    QStringList granted;
    for (const RightDef &right : RightsString::table())
        if (right.get(rights))
            granted << QStringLiteral("%1.%2").arg(right.holder, right.flag);
    return granted;
}

} // namespace

// Each listed position, set alone, must grant exactly its one flag, and position 58 (nullptr) must
// grant none. The second loop checks positions after the table's 64 entries up to
// RightsString::length; it starts at 65 and does nothing when the length is 64.
TEST(Rights, EachPositionSetsExactlyItsOwnFlag)
{
    for (const auto &[position, flag] : positions) {
        // The expected list holds one name, or nothing for a position with no flag.
        const QStringList expected = flag ? QStringList{QString::fromLatin1(flag)} : QStringList{};
        EXPECT_EQ(grantedFlags(Rights::fromString(onlyAt(position))), expected) << "position " << position;
    }
    for (int position = int(std::size(positions)) + 1; position <= RightsString::length; ++position)
        EXPECT_TRUE(grantedFlags(Rights::fromString(onlyAt(position))).isEmpty()) << "position " << position;
}

TEST(Rights, ShortOrMissingStringGrantsNothingBeyondItsEnd)
{
    // An empty string grants nothing.
    const Rights none = Rights::fromString(QString());
    EXPECT_TRUE(grantedFlags(none).isEmpty());

    // Forty "1": the order journal and the goods directory's add right, but
    // not the reports or the goods movement journal further on.
    const Rights shortString = Rights::fromString(QString(40, QLatin1Char('1')));
    EXPECT_TRUE(shortString.fmMain.ZurnalZakazovPrava);
    EXPECT_TRUE(shortString.fmSpravkaMaterial.PravaAdd);
    EXPECT_TRUE(shortString.fmSpravkaArticle.PravaEdit);
    EXPECT_FALSE(shortString.fmSpravkaArticle.PravaDelete);
    EXPECT_FALSE(shortString.fmMain.OtchetOperKassaPrava);
    EXPECT_FALSE(shortString.fmMain.ZurnalMaterial);
    EXPECT_FALSE(shortString.fmNastr.Prava);
    // Forty '1' characters grant exactly forty flags, one for each of positions 1 to 40, since the
    // position with no flag (58) lies further on.
    EXPECT_EQ(grantedFlags(shortString).size(), 40);
}

TEST(Rights, OnlyTheCharacterOneGrants)
{
    // Only position 3 holds '1'. The 'Y', space and 'x' at positions 1, 2 and 4 grant nothing, and
    // neither do the absent characters from 5 on.
    const Rights rights = Rights::fromString(QStringLiteral("Y 1x"));
    EXPECT_FALSE(rights.fmMain.ZurnalZakazovPrava);
    EXPECT_FALSE(rights.fmMain.KassaPrava);
    EXPECT_TRUE(rights.fmMain.ZurnalUchetKOPrava);
    EXPECT_FALSE(rights.fmMain.ZurnalZakazovPravaAdd);
}
