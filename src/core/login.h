#pragma once

#include <QString>

#include <optional>

class Database;

namespace Login {

// Checks the password typed for the user with key `kod`, exactly, case and
// all. On a match returns the user's rights string; a password still kept in
// plain text (a database from before passwords were hashed) is then stored
// as its hash. A wrong password, or a user that is not there, gives nothing.
std::optional<QString> check(Database &db, qint64 kod, const QString &password);

// "Пароль не верен!" with its hint.
QString wrongPasswordMessage();

} // namespace Login
