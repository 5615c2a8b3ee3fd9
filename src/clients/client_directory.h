#pragma once

#include <QDate>
#include <QString>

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
};

// The writes of the client directory (table SCLIENT).
namespace ClientDirectory {

// Adds a client and returns its key. The client-number counter CLIENTNOMER
// becomes the number on the card, also when it is lower than the counter.
// The card type's name and percent are copied onto the client.
qint64 add(Database &db, const ClientData &client);
// Changes a client; the counter is left alone.
void edit(Database &db, qint64 kod, const ClientData &client);
// Removes a client with its subscriptions and its cash desk rows; its
// orders stay.
void remove(Database &db, qint64 kod);

} // namespace ClientDirectory
