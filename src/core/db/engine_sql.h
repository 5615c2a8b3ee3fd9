#pragma once

#include <QString>
#include <QtGlobal>

class Database;

// What the two engines answer differently beyond the SQL dialect, for the
// few places that ask it.
namespace Engine {

// A number that moves when another connection has written to the database,
// read cheaply enough to ask every few seconds: a file's data version
// (this connection's own commits leave it as it is), on a server the change
// log's last entry. The windows poll it to show what other workstations and
// the booking page wrote.
qint64 outsideWriteMark(const Database &db);

// The last ten digits of a phone column as SQL: what the clients' phone
// indexes are built on, so a query naming it exactly so finds a client by
// phone through them. A file's SQL has no pattern replace: the separators
// people type (spaces, hyphens, brackets, plus, dots) are taken out one by
// one, and a caller checks a candidate's phone again in full.
QString phoneDigits(const Database &db, const char *column);

} // namespace Engine
