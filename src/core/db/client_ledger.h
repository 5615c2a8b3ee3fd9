#pragma once

#include "core/money.h"

#include <QList>
#include <QString>

class Database;

// Each client's balance kept the way a ledger keeps its running balance: the
// four sums of the balance (subscriptions, cash, service lines and goods lines,
// as ClientBalance explains them) are stored on the client's own row
// (SCLIENT.SumAbonement_all, sumkassa, SumUslugi_all, SumMaterial_all), so a
// list or the appointment book reads a client's balance instead of adding up
// years of history.
//
// The database moves them itself: triggers on every table a sum depends on
// work the touched clients' sums out anew from their history, inside the
// writing statement's own transaction, so no command can write around them
// and a rolled-back write moves nothing. A row moved to another client moves
// both clients. A sum with nothing to add up is stored empty (NULL).
namespace ClientLedger {

// The stored columns, in the order they are kept on SCLIENT.
inline constexpr const char *Columns[] = {"SumAbonement_all", "sumkassa", "SumUslugi_all", "SumMaterial_all"};

// Makes the triggers (again); an upgrade, a new salon and resume() call it.
void install(Database &db);
// Works every client's sums out from the history and stores them.
void fill(Database &db);

// A bulk load (the demo salon, a copy of a whole salon) takes the triggers
// away inside its own transaction and resumes before committing: one pass at
// the end instead of the client's whole history worked out again per row.
// Never used by an ordinary command; a load that fails rolls the removal
// back with everything else.
void suspend(Database &db);
void resume(Database &db);

// A client whose stored balance is not what its history adds up to.
struct Difference {
    qint64 kod = 0;
    QString fio;
    Money stored;    // the exact balance (cash less the three) as stored
    Money history;   // the same worked out from the history
    bool operator==(const Difference &) const = default;
};
// Every client whose stored sums differ from the history, by key. A sum that
// should be empty and is stored as zero (or the other way) differs too, even
// when the balance does not.
QList<Difference> differences(const Database &db);

} // namespace ClientLedger
