#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// What the client card saves for one client.
struct ClientData {
    qint64 CLIENTKOD = 0;          // "№ п/п"
    QString CLIENTFIO;
    QDate CLIENTDAY;               // invalid: not given
    QString CLIENTTEL;
    QString CLIENTTEL2;
    QString CLIENTADRES;
    QString CLIENTPRIM;
    QString CLIENTKARTA;           // the number on the client's card
    QDate CLIENTKARTADATA;         // invalid: not given
    qint64 kod_skarta = 0;         // the card type chosen, 0 for none
    bool CLIENTBLACK = false;
    qint64 proposed = 0;           // the number the card offered, 0 for none (Counters::take)
};

// The client directory (table SCLIENT): its writes, and the list of names.
namespace ClientDirectory {

// The names of the listed clients (those not taken off), in the order the
// client list keeps them. Nothing else of the client is worked out, so a
// filter box of names opens at once however long the salon's history.
QStringList names(const Database &db);

// Adds a client and returns its key. The client-number counter CLIENTNOMER
// becomes the number on the card, also when it is lower than the counter;
// a number left as proposed that another workstation took meanwhile moves on
// to the next free one.
// The card type's name and percent are copied onto the client. The rows the
// new card recorded under its draft key (ClientAccount) become the client's.
qint64 add(Database &db, const ClientData &client, qint64 draft = 0);
// Changes a client; the counter is left alone.
void edit(Database &db, qint64 kod, const ClientData &client);
// Takes a client off the list (CLIENTDELETE). Its cash rows, subscriptions
// and orders stay: they are money that was taken and work that was done,
// and the cash journal and the reports still count them.
void remove(Database &db, qint64 kod);

} // namespace ClientDirectory
