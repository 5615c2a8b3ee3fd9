#include "core/datasets/line_values.h"

#include "core/db/sqlite_dialect.h"

namespace LineValueSql {

QString service(const QString &a)
{
    return QStringLiteral("(%1.price - %2)")
        .arg(a, SqliteDialect::moneyPercent(a + ".price", QStringLiteral("COALESCE(%1.skidka, 0) + COALESCE(%1.zaction, 0)").arg(a)));
}

QString goods(const QString &a)
{
    const QString amount = QStringLiteral("%1.price * %1.materialcount").arg(a);
    return QStringLiteral("(%1 - %2)").arg(amount, SqliteDialect::moneyPercent(amount, a + ".skidka"));
}

QString subscription(const QString &count, const QString &priceSum, const QString &discount)
{
    const QString amount = QStringLiteral("%1 * %2").arg(count, priceSum);
    return QStringLiteral("(%1 - %2)").arg(amount, SqliteDialect::moneyPercent(amount, discount + " / 10000.0"));
}

} // namespace LineValueSql
