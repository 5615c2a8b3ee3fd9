#pragma once

#include <QStringList>

class Database;

// What must hold in a salon's database whatever moment a write was cut off
// at: each entry found is one broken rule, named with its count.
QStringList salonInvariantViolations(const Database &db);
