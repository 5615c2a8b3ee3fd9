/*
 * Implements Money in ten-thousandths of a rouble. The operators and percent methods widen to
 * __int128, compute exactly and pass the result through checked, which throws DomainError when it
 * no longer fits in int64. divideHalfEven does all rounding, at the fourth place for percents and
 * at the second for kopecks. formatUnits builds the text for the three string forms.
 */
#include "core/money.h"

#include "core/errors.h"

#include <cmath>

namespace {

std::int64_t checked(__int128 value)
{
    if (value > INT64_MAX || value < INT64_MIN)
        throw DomainError(QStringLiteral("Сумма вне допустимого диапазона!"));
    return std::int64_t(value);
}

// numerator / denominator rounded half to even; denominator > 0.
__int128 divideHalfEven(__int128 numerator, __int128 denominator)
{
    // C++ division truncates toward zero. The adjustment makes the quotient a floor and the
    // remainder lie in [0, denominator): for -7/2, q=-3, r=-1 becomes q=-4, r=1, and the exact
    // half then stays at the even -4.
    __int128 quotient = numerator / denominator;
    __int128 remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        quotient -= 1;
    }
    const __int128 twice = remainder * 2;
    // 7/2 gives q=3 with twice equal to the denominator; 3 is odd, so the result is 4. 5/2 stays
    // at 2.
    if (twice > denominator || (twice == denominator && (quotient % 2 != 0)))
        quotient += 1;
    return quotient;
}

QString formatUnits(std::int64_t units, int decimals, QChar separator, bool group)
{
    const bool negative = units < 0;
    // The negation is done unsigned so that the magnitude of INT64_MIN is representable.
    unsigned long long magnitude = negative ? 0ULL - (unsigned long long)units : (unsigned long long)units;
    QString whole = QString::number(magnitude / Money::Scale);
    if (group) {
        // Inserting from the right keeps earlier positions valid: "1234567" becomes "1234 567",
        // then "1 234 567".
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QChar(' '));
    }
    QString text = negative ? QStringLiteral("-") + whole : whole;
    const unsigned long long fraction = magnitude % Money::Scale;
    // Two decimals drop the last two fraction digits (5000 gives "50"), so the callers round to
    // kopecks first.
    if (decimals == 2)
        text += separator + QString::number(fraction / 100).rightJustified(2, '0');
    else
        text += separator + QString::number(fraction).rightJustified(4, '0');
    return text;
}

} // namespace

Money Money::fromRoubles(std::int64_t roubles)
{
    return Money(checked(__int128(roubles) * Scale));
}

Money Money::fromDouble(double value)
{
    // 9.2e14 roubles times Scale is 9.2e18, still under INT64_MAX. nearbyint rounds half to even
    // under the default rounding mode.
    if (!std::isfinite(value) || std::fabs(value) > 9.2e14)
        throw DomainError(QStringLiteral("Сумма вне допустимого диапазона!"));
    return Money(std::int64_t(std::nearbyint(value * Scale)));
}

std::optional<Money> Money::parse(QStringView text)
{
    QString s = text.trimmed().toString();
    // Spaces and no-break spaces are removed anywhere in the text, and a comma counts as the
    // decimal point.
    s.remove(QChar(' ')).remove(QChar(0x00A0));
    s.replace(QChar(','), QChar('.'));
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (s.startsWith('-') || s.startsWith('+')) {
        negative = s.startsWith('-');
        s.remove(0, 1);
    }
    // Only the first dot splits the text. A second dot lands in the fraction and fails the digit
    // test.
    const qsizetype dot = s.indexOf('.');
    const QString whole = dot < 0 ? s : s.left(dot);
    const QString fraction = dot < 0 ? QString() : s.mid(dot + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Fourteen whole digits times Scale stays under about 1e18, so the sum below cannot overflow.
    if (fraction.size() > 4 || whole.size() > 14)
        return std::nullopt;
    const QString digits = whole + fraction;
    for (QChar c : digits)
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
    // The fraction is padded to four digits: "1234.5" gives 12340000 + 5000 = 12345000 units.
    const std::int64_t units = (whole.isEmpty() ? 0 : whole.toLongLong()) * Scale
        + (fraction.isEmpty() ? 0 : fraction.leftJustified(4, '0').toLongLong());
    return Money(negative ? -units : units);
}

Money Money::operator+(Money other) const { return Money(checked(__int128(m_units) + other.m_units)); }
Money Money::operator-(Money other) const { return Money(checked(__int128(m_units) - other.m_units)); }
Money Money::operator-() const { return Money(checked(-__int128(m_units))); }
Money Money::operator*(std::int64_t count) const { return Money(checked(__int128(m_units) * count)); }

// 100 roubles (1000000 units) at 12.5 % (12500000 units): 1.25e13 / 1e8 = 125000 units, which is
// 12.50 roubles.
Money Money::percent(Percent percent) const
{
    // The product in millionths of a percent is exact; only the final division rounds.
    return Money(checked(divideHalfEven(__int128(m_units) * percent.units(), __int128(100) * Percent::Scale)));
}

Money Money::includedPercent(Percent percent) const
{
    // At -100 % the share is a division by nothing, below it a sign turned over.
    if (percent.units() <= -100 * Percent::Scale)
        throw DomainError(QStringLiteral("Процент вне допустимого диапазона!"));
    // The division is done in kopecks and then scaled back. For 120 roubles at 20 %: 1200000 ×
    // 20000000 / (120000000 × 100) = 2000 kopecks, which is 200000 units or 20 roubles.
    constexpr std::int64_t unitsPerKopeck = Scale / 100;
    const __int128 whole = __int128(100) * Percent::Scale + percent.units();
    return Money(checked(divideHalfEven(__int128(m_units) * percent.units(), whole * unitsPerKopeck) * unitsPerKopeck));
}

Money Money::toKopecks() const
{
    // 12345 units round to 123 kopecks (12300 units); 12350 units sit at a half and go to the even
    // 124 (12400 units).
    return Money(checked(divideHalfEven(m_units, 100) * 100));
}

QString Money::toString() const
{
    // The amount is rounded to kopecks first, so the fraction digits dropped by formatUnits are
    // already zero.
    return formatUnits(checked(divideHalfEven(m_units, 100)) * 100, 2, '.', false);
}

QString Money::toDisplayString() const
{
    return formatUnits(checked(divideHalfEven(m_units, 100)) * 100, 2, ',', true);
}

QString Money::toPlainString() const
{
    // "1234.5000" becomes "1234.5" and "10.0000" becomes "10". Stripping stops at the dot, so
    // zeros in the whole part stay.
    QString text = formatUnits(m_units, 4, '.', false);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}
