// A cash order writes its amount in words. Any amount from nothing to
// 999 999 999,99 has its words: the roubles, then the kopecks in two
// figures; any other is refused with a DomainError.
#include "fuzz_support.h"

#include "core/errors.h"
#include "core/money.h"
#include "core/reports/amount_in_words.h"

#include <QRegularExpression>
#include <QString>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return 0;
    std::int64_t units;
    std::memcpy(&units, data, sizeof units);
    // Inputs spread over the whole range but also land where the words are.
    if (size > 8 && data[8] % 2 == 0)
        units %= 10'000'000'000'000LL;
    const Money amount = Money::fromUnits(units);
    const Money kopecks = amount.toKopecks();
    const bool hasWords = kopecks.units() >= 0 && kopecks.units() < 1'000'000'000LL * Money::Scale;
    QString words;
    try {
        words = SumNumToFull(amount);
    } catch (const DomainError &) {
        Fuzz::check(!hasWords, "an amount with words refused");
        return 0;
    }
    Fuzz::check(hasWords, "words for an amount out of range");
    static const QRegularExpression shape(QStringLiteral(
        "^(Ноль рублей |([а-яё]+ )+)?\\d\\d копе(йка|йки|ек)$"));
    Fuzz::check(shape.match(words).hasMatch(), "the words are not roubles and then kopecks");
    const qint64 cents = kopecks.units() / 100;
    Fuzz::check(words.section(QLatin1Char(' '), -2, -2) == QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0')),
                "the kopecks are not the amount's");
    Fuzz::check(words.contains(QStringLiteral("руб")) == (cents >= 100 || cents == 0), "roubles said or left out wrongly");
    return 0;
}
