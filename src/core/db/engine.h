#pragma once

#include "core/db/dialect.h"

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

} // namespace Engine
