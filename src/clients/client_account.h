#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QString>

class Database;

// One operation on a client's personal account: a row of the cash desk.
struct ClientPayment {
    QDateTime KassaData;
    Money KassaSumma;         // income positive, expense negative
    bool KassaMoney = true;   // cash; false: non-cash
    QString KassaPrim;
    qint64 kod_sarticle = 0;
};

// The client's cash rows written from the client card and a subscription
// sale, and the rows of a card not yet saved.
//
// A new card's rows cannot carry the client's key before the client exists,
// and the cash desk's own rows without a client carry 0. So a new card
// takes a draft key of its own, below zero and unlike any other card's:
// its subscriptions and account rows carry it until the card is saved,
// which moves them to the client in the same transaction as its insert, or
// cancelled, which removes them. No other card, here or at another
// workstation, can take them over.
//
// A card that never ends either way (the program killed, the power cut)
// leaves its rows behind under a key below zero: a subscription and money
// that belong to no client, yet counted by the cash desk. While a card is
// open its program holds the draft (DraftHold); at start the program drops
// every draft nobody holds (dropOrphanDrafts).
namespace ClientAccount {

// Income for a positive amount, expense for a negative one.
qint64 add(Database &db, qint64 kod_sclient, const ClientPayment &payment);
void edit(Database &db, qint64 kod_skassa, const ClientPayment &payment);
// Removes the row with the cash order issued for it.
void remove(Database &db, qint64 kod_skassa);

// A key for the rows of a new card.
qint64 newDraft();
bool isDraft(qint64 kod_sclient);
// Removes what a cancelled new card recorded: its cash rows and the
// subscriptions sold on it with their services.
void dropDraft(Database &db, qint64 draft);
// Gives a saved card's rows to its client; runs inside the saving command.
void moveDraft(Database &db, qint64 draft, qint64 kod_sclient);

// A new card's draft key, held for as long as the card is open. On a file
// the program is alone with its database and holding is its own affair; on
// a server the connection holds a session lock named by the key, which the
// server lets go by itself when the program ends however it ends.
class DraftHold
{
public:
    // A fresh key, held.
    explicit DraftHold(Database &db);
    // Lets the key go; what was recorded under it stays (saved: moved to
    // the client; cancelled: dropped before).
    ~DraftHold();
    DraftHold(const DraftHold &) = delete;
    DraftHold &operator=(const DraftHold &) = delete;

    qint64 key() const { return m_key; }

private:
    Database &m_db;
    qint64 m_key;
};

// Removes what cards that nobody has open any more left under draft keys,
// as a cancelled card's (dropDraft); a card open now, in this program or at
// another workstation, keeps its rows. Returns how many drafts went.
int dropOrphanDrafts(Database &db);

} // namespace ClientAccount
