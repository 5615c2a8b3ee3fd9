// Amounts are typed by people, read from files and arguments: whatever the
// text, it parses to an amount or to nothing; an amount written out parses
// back to itself; arithmetic on it gives the exact result or refuses the
// amount as out of range, never a wrapped number.
#include "fuzz_support.h"

#include "core/errors.h"
#include "core/money.h"
#include "core/percent.h"

#include <QString>

#include <cstring>
#include <optional>

namespace {

// The first eight bytes as a number, when there are that many.
std::optional<std::int64_t> numberAt(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return std::nullopt;
    std::int64_t value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

void checkArithmetic(Money amount, Percent percent, std::int64_t count)
{
    const __int128 units = amount.units();
    auto inRange = [](__int128 v) { return v >= INT64_MIN && v <= INT64_MAX; };
    try {
        const Money product = amount * count;
        Fuzz::check(inRange(units * count) && product.units() == units * count, "a product is wrong");
    } catch (const DomainError &) {
        Fuzz::check(!inRange(units * count), "an amount in range refused");
    }
    try {
        const Money sum = amount + amount;
        Fuzz::check(inRange(units * 2) && sum.units() == units * 2, "a sum is wrong");
        Fuzz::check((amount - amount).isZero(), "a difference is wrong");
    } catch (const DomainError &) {
        Fuzz::check(!inRange(units * 2), "an amount in range refused");
    }
    try {
        const Money part = amount.percent(percent);
        const __int128 exact = units * percent.units();
        const __int128 scale = __int128(100) * Percent::Scale;
        // Off the exact value by half a unit at most.
        const __int128 error = __int128(part.units()) * scale - exact;
        Fuzz::check(error * 2 <= scale && -error * 2 <= scale, "a percent is rounded wrong");
        amount.lessPercent(percent);
    } catch (const DomainError &) {
    }
    try {
        amount.includedPercent(percent);
    } catch (const DomainError &) {
    }
    try {
        const Money kopecks = amount.toKopecks();
        Fuzz::check(kopecks.isWholeKopecks(), "kopecks with a fraction");
        const __int128 error = __int128(kopecks.units()) - units;
        Fuzz::check(error <= 50 && error >= -50, "kopecks rounded too far");
    } catch (const DomainError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<Money> amount = Money::parse(text)) {
        // Whatever the spelling, the amount written plainly reads back the same.
        const std::optional<Money> plain = Money::parse(amount->toPlainString());
        Fuzz::check(plain && *plain == *amount, "an amount does not read back");
        const std::optional<Money> shown = Money::parse(amount->toDisplayString());
        Fuzz::check(shown && *shown == amount->toKopecks(), "an amount as shown does not read back");
        checkArithmetic(*amount, Percent::fromWhole(18), 3);
    }
    // The bytes as units, a percent and a count: the arithmetic on any amount.
    if (const auto units = numberAt(data, size)) {
        const Money amount = Money::fromUnits(*units);
        const Percent percent = Percent::fromUnits(numberAt(data + 8, size - 8).value_or(18 * Percent::Scale));
        const std::int64_t count = size >= 24 ? numberAt(data + 16, size - 16).value_or(1) : 1;
        checkArithmetic(amount, percent, count);
        // An amount the program can hold reads back from its plain text.
        if (*units > -1'000'000'000'000'000'000LL && *units < 1'000'000'000'000'000'000LL) {
            const std::optional<Money> plain = Money::parse(amount.toPlainString());
            Fuzz::check(plain && *plain == amount, "an amount does not read back");
        }
    }
    return 0;
}
