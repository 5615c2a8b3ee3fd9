#pragma once

#include "core/money.h"

#include <QHash>
#include <QList>

class Database;

// A client's balance: every cash row of the client less what the client
// owes for subscriptions sold and for the lines marked done of completed
// orders, each line valued by LineValue. Exact to the ten-thousandth; each
// window rounds it where it shows it.
namespace ClientBalance {

Money of(const Database &db, qint64 client);
// The balances of several clients at once; a client with no rows at all
// has a zero balance.
QHash<qint64, Money> of(const Database &db, const QList<qint64> &clients);

} // namespace ClientBalance
