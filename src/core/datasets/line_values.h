#pragma once

#include "core/money.h"

#include <QString>

// What a charged line is worth, as SQL expressions over money columns
// (INTEGER ten-thousandths) and percents (REAL).
//
// The percent is applied to each line and rounded right there to a whole
// ten-thousandth, so every sum over lines is a sum of integers: exact, the
// same whichever way it is grouped, and equal to the kopeck wherever the same
// lines are totalled (the balance, the visit history, payroll, reports).
// The rounding is Money::percent's (half to even), so a dialog that works out
// the same line in C++ gets the same figure.
namespace LineValueSql {

// A service line: price less (skidka + zaction) percent of it; neither
// applies to a line whose service is excluded from discounts (candiscount).
QString service(const QString &alias);
// A goods line: price × materialcount less skidka percent of it.
QString goods(const QString &alias);
// A sold subscription: count × the sum of its visit prices, less its
// discount percent (abonementdiscount, kept as money, so 10 % is 100000).
QString subscription(const QString &count, const QString &priceSum, const QString &discount);

} // namespace LineValueSql

// The same values worked out in C++, for the order editor and anything else
// that shows a line before it is saved. Each agrees with its SQL form above
// to the ten-thousandth.
namespace LineValue {

// A service line: price less (skidka + zaction) percent of it, or the whole
// price when the service is excluded from discounts and promotions.
Money service(Money price, Percent skidka, Percent zaction, bool candiscount);
// A goods line: price × count less skidka percent of that.
Money goods(Money price, qint64 count, Percent skidka);
// A sold subscription: count × the sum of its visit prices less its discount.
Money subscription(qint64 count, Money priceSum, Percent discount);

} // namespace LineValue
