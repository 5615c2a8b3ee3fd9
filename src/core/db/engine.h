#pragma once

#include "core/db/dialect.h"

#include <QString>
#include <QtGlobal>

class Database;

// Which engine a connection talks to, and what differs between the two
// beyond SQL text: a database named postgres://... lives on a server, any
// other in a file.
namespace Engine {

bool onServer(const Database &db);
Dialect dialect(const Database &db);

// True when the server's connection has gone (the server stopped or the
// network failed): what a failed statement meant then. Never on a file.
bool connectionLost(const Database &db);

// Holds a lock named by the two numbers until the transaction ends, so
// that a check and the write it allows are never interleaved with another
// workstation's. A file needs none: its write transaction already excludes
// every other writer.
void lockUntilCommit(const Database &db, qint64 first, qint64 second);

// The last ten digits of a phone column as SQL: what the clients' phone
// indexes are built on, so a query naming it exactly so finds a client by
// phone through them. A file's SQL has no pattern replace: the separators
// people type (spaces, hyphens, brackets, plus, dots) are taken out one by
// one, and a caller checks a candidate's phone again in full.
QString phoneDigits(const Database &db, const char *column);

} // namespace Engine
