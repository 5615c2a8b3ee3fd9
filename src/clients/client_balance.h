#pragma once

#include "core/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

class Database;

// A client's balance: every cash row of the client less what the client
// owes for subscriptions sold and for the lines marked done of completed
// orders, each line valued by LineValue. The four sums are exact to the
// ten-thousandth. Whether a client owes is decided here alone: each sum is
// rounded to kopecks first, then they are combined (onCard, debt); the card,
// the payment dialog and the appointment book all ask this.
//
// The sums are read from the client's row, where the database keeps them
// (ClientLedger), so a balance costs one look-up however long the client's
// history; only a key with no client row has its history added up.
namespace ClientBalance {

// The four sums of one client; a sum with nothing to add up is empty.
struct Parts {
    std::optional<Money> SumAbonement_all;   // subscriptions sold, less their discount
    std::optional<Money> sumkassa;           // every cash row of the client
    std::optional<Money> SumUslugi_all;      // service lines marked done of completed orders
    std::optional<Money> SumMaterial_all;    // goods lines marked done of completed orders

    // The directory's balance (calcbalance): exact, cash less the three.
    Money calcbalance() const;
    // The card's "Баланс": each sum rounded to kopecks first, then combined.
    Money onCard() const;
    // What the client owes as the payment dialog and the appointment book
    // count it: each sum rounded to kopecks, charges less cash. Zero or less
    // means nothing is owed.
    Money debt() const { return -onCard(); }
};

Parts parts(const Database &db, qint64 client);
// The sums of every client the condition on SCLIENT picks ("CLIENTFIO like
// :name", its values bound), or of every client when it is empty. A client
// with no rows at all is absent.
QHash<qint64, Parts> partsOf(const Database &db, const QString &clientCondition = {},
                             const QList<std::pair<QString, QVariant>> &values = {});

// The exact balance (calcbalance) of one client, and of several at once; a
// client with no rows at all has a zero balance.
Money of(const Database &db, qint64 client);
QHash<qint64, Money> of(const Database &db, const QList<qint64> &clients);

// The balance as the card shows it (Parts::onCard) of one client and of
// several at once: whole kopecks, negative when the client owes.
Money onCard(const Database &db, qint64 client);
QHash<qint64, Money> onCard(const Database &db, const QList<qint64> &clients);

} // namespace ClientBalance
