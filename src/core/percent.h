#pragma once

#include <QMetaType>

#include <compare>
#include <cstdint>

// A percent, kept exactly in millionths of a percent. The database keeps
// percents at three scales: some columns like money (ten-thousandths, so
// 12.5 % is 125000), some as plain numbers (12.5), some as whole percents
// (13). The conversions live here so no code can store a percent at the
// wrong scale: a column says its scale and the value is converted to it.
class Percent
{
public:
    static constexpr std::int64_t Scale = 1000000;   // units in one percent

    constexpr Percent() = default;
    static constexpr Percent fromUnits(std::int64_t millionths) { return Percent(millionths); }
    static constexpr Percent fromWhole(std::int64_t percent) { return Percent(percent * Scale); }
    // A value of a money-scale column: ten-thousandths of a percent.
    static constexpr Percent fromMoneyScale(std::int64_t tenThousandths) { return Percent(tenThousandths * 100); }
    // A plain number (REAL column, spin box, JSON): 12.5 for 12.5 %. Refuses
    // what is not a finite number with a DomainError.
    static Percent fromNumber(double percent);

    constexpr std::int64_t units() const { return m_units; }
    double toNumber() const { return double(m_units) / Scale; }
    // Rounded half to even: a percent typed with decimals into a column of
    // whole percents.
    std::int64_t toWhole() const;
    // Rounded half to even at the fourth place.
    std::int64_t toMoneyScale() const;

    constexpr bool isZero() const { return m_units == 0; }
    // A discount and a promotion on one line add up.
    constexpr Percent operator+(Percent other) const { return Percent(m_units + other.m_units); }
    friend constexpr auto operator<=>(Percent, Percent) = default;

private:
    constexpr explicit Percent(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Percent)
