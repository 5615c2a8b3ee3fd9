#include "core/percent.h"

#include "core/errors.h"

#include <cmath>

namespace {

// numerator / denominator rounded half to even; denominator > 0.
std::int64_t divideHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        quotient -= 1;
    }
    const std::int64_t twice = remainder * 2;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

} // namespace

Percent Percent::fromNumber(double percent)
{
    // Beyond a billion percent nothing is a percent any more, and the units
    // would no longer fit.
    if (!std::isfinite(percent) || std::fabs(percent) > 1e9)
        throw DomainError(QStringLiteral("Процент вне допустимого диапазона!"));
    return Percent(std::llround(percent * Scale));
}

std::int64_t Percent::toWhole() const
{
    return divideHalfEven(m_units, Scale);
}

std::int64_t Percent::toMoneyScale() const
{
    return divideHalfEven(m_units, 100);
}
