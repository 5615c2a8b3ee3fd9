#pragma once

#include <QString>

class Database;

// Makes the database refuse a write the way a full disk would, so a test can
// see a command that fails halfway leave nothing behind. `event` names the
// write ("before insert on SACTION"); the refusal comes while `condition`
// holds, an SQL truth that may name the row written as new.* or old.*, or
// look at other tables. Works on both engines; `name` tells one failure from
// another in the same database.
void failWrites(Database &db, const QString &name, const QString &event, const QString &condition = QStringLiteral("1 = 1"));
