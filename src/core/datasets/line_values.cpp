/*
 * Line values in two forms: SQL expression text built around a column alias, and C++ arithmetic on
 * Money. Each form subtracts a single percent from the line's amount.
 */
#include "core/datasets/line_values.h"

#include "core/db/dialect.h"

namespace LineValueSql {

QString service(const QString &a)
{
    // A nonzero candiscount makes the percent 0. Otherwise skidka and zaction are added, so 10 and
    // 5 take 15 % off once, not 10 % and then 5 %.
    const QString percent =
        QStringLiteral("CASE WHEN COALESCE(%1.candiscount, 0) <> 0 THEN 0"
                       " ELSE COALESCE(%1.skidka, 0) + COALESCE(%1.zaction, 0) END").arg(a);
    return QStringLiteral("(%1.price - %2)").arg(a, Dialect::moneyPercent(a + ".price", percent));
}

QString goods(const QString &a)
{
    const QString amount = QStringLiteral("%1.price * %1.materialcount").arg(a);
    return QStringLiteral("(%1 - %2)").arg(amount, Dialect::moneyPercent(amount, a + ".skidka"));
}

QString subscription(const QString &count, const QString &priceSum, const QString &discount)
{
    const QString amount = QStringLiteral("%1 * %2").arg(count, priceSum);
    // The discount is kept as money, so dividing by 10000.0 turns 100000 into the plain percent
    // 10.
    return QStringLiteral("(%1 - %2)").arg(amount, Dialect::moneyPercent(amount, discount + " / 10000.0"));
}

} // namespace LineValueSql

namespace LineValue {

Money service(Money price, Percent skidka, Percent zaction, bool candiscount)
{
    return candiscount ? price : price.lessPercent(skidka + zaction);
}

Money goods(Money price, qint64 count, Percent skidka)
{
    return (price * count).lessPercent(skidka);
}

Money subscription(qint64 count, Money priceSum, Percent discount)
{
    return (priceSum * count).lessPercent(discount);
}

} // namespace LineValue
