#pragma once

#include <QString>

class Database;

// What the user dialog gives for one program user.
struct UserData {
    QString username;
    QString login;
    // Typed in the dialog; stored only as its hash. On an edit an empty box
    // keeps the current password.
    QString password;
    QString prava;   // the rights string, RightsString::length characters
};

// The writes of the user directory (table SUSER).
namespace UserDirectory {

// Whether the rights let their holder add, edit and delete users. The salon
// always keeps one such user: without him nobody could give rights again.
bool managesUsers(const QString &prava);

// Adds a user; returns its key. An empty password is a valid password.
qint64 add(Database &db, const UserData &user);
// Refuses to take the rights of the user directory from the last user who
// holds them.
void edit(Database &db, qint64 kod, const UserData &user);
// Removes the row for good; a logged-in user keeps the rights of the login.
// Refuses the user `byUser` (the one logged in, 0 for none) removing
// himself, and the last user who manages users.
void remove(Database &db, qint64 kod, qint64 byUser);

enum class PasswordReset { PasswordSet, RightsRestored, UserCreated };

// The way back in for a salon that cannot log in or has lost its last user
// manager: sets the password of the user shown under `username`. When nobody
// manages users any more, that user gets every right, and is created when
// there is none of that name. One transaction.
PasswordReset resetPassword(Database &db, const QString &username, const QString &password);

} // namespace UserDirectory
