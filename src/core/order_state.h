#pragma once

#include <QString>

// How far an order has come, as ZPLAN.zakaztype keeps it. Only executed
// orders count in balances, payroll and work done; booked orders and those
// in work hold a subscription's visits.
enum class OrderState {
    Booked = 0,     // «Предварительная запись»
    InWork = 1,     // the start of work marked, or made as «Новый заказ»
    Executed = 2,   // the completion marked
};

// The condition that the order of that alias is in that state, for SQL:
// orderIs("p", OrderState::Executed) reads "p.zakaztype = 2".
inline QString orderIs(const char *alias, OrderState state)
{
    return QStringLiteral("%1.zakaztype = %2").arg(QLatin1String(alias)).arg(int(state));
}
