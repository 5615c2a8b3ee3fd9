#pragma once

#include "core/percent.h"

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

// An amount of money in ten-thousandths of a rouble, as the database keeps it.
// Arithmetic is exact; applying a percent rounds half to even at the fourth
// place, display rounds half to even at the second. An amount beyond the
// range is refused with a DomainError, as any other bad input.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;
    // The largest amount that may change hands: the amount in words of a
    // cash order stops below a milliard.
    static constexpr std::int64_t MaxPaymentUnits = 99'999'999'999LL * 100;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static Money fromRoubles(std::int64_t roubles);
    // For values that arrive as doubles (spin boxes, JSON); rounds half to even.
    static Money fromDouble(double value);
    // Accepts "1234", "1234.5", "1 234,50", "-12.3456"; nothing else.
    static std::optional<Money> parse(QStringView text);

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    double toDouble() const { return double(m_units) / Scale; }

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }
    Money operator*(std::int64_t count) const;
    Money abs() const { return m_units < 0 ? -*this : *this; }

    // Money that reaches the cash desk, a cash order or a payment is whole
    // kopecks; a price may keep four decimals.
    constexpr bool isWholeKopecks() const { return m_units % 100 == 0; }
    // Rounded half to even at the second decimal: what the program proposes
    // to pay, and what a balance is compared in.
    Money toKopecks() const;
    static constexpr Money maxPayment() { return Money(MaxPaymentUnits); }

    // percent % of this amount, rounded half to even at the fourth place.
    Money percent(Percent percent) const;
    // What percent % added on top makes of this amount, the amount holding it
    // (amount × percent / (100 + percent)): the VAT in a price, in whole
    // kopecks, half to even.
    Money includedPercent(Percent percent) const;
    // This amount less percent % of it: a price after a discount.
    Money lessPercent(Percent percent) const { return *this - this->percent(percent); }

    // Two decimals, rounded half to even, '.' as separator: "1234.50".
    QString toString() const;
    // Two decimals with thousands grouped by spaces and ',' as separator: "1 234,50".
    QString toDisplayString() const;
    // As few decimals as the value needs, up to four: "1234.5".
    QString toPlainString() const;

    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
