#include "core/datasets/line_values.h"

namespace LineValueSql {

QString service(const QString &a)
{
    return QStringLiteral("(%1.price - CAST(ROUND(%1.price * (COALESCE(%1.skidka, 0) + COALESCE(%1.zaction, 0)) / 100.0) AS INTEGER))").arg(a);
}

QString goods(const QString &a)
{
    return QStringLiteral("(%1.price * %1.materialcount - CAST(ROUND(%1.price * %1.materialcount * COALESCE(%1.skidka, 0) / 100.0) AS INTEGER))")
        .arg(a);
}

QString subscription(const QString &count, const QString &priceSum, const QString &discount)
{
    return QStringLiteral("(%1 * %2 - CAST(ROUND(%1 * %2 * COALESCE(%3, 0) / 1000000.0) AS INTEGER))").arg(count, priceSum, discount);
}

} // namespace LineValueSql
