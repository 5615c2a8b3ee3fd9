#pragma once

class Database;

// Where a database stands against the schema, on either engine.
namespace Schema {

// The version a database holds: 0 for one no salon was ever made in. A
// file keeps it in its header, a server in a one-row table.
int version(const Database &db);

// A server hands out keys from a sequence that rows stored with their own
// keys (the seed's article 27, a file copied over) do not move on: this
// starts each after the largest key its table holds. Nothing on a file,
// where a key is always past the largest.
void continueKeys(Database &db);

} // namespace Schema
