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

// Adds a user; returns its key. An empty password is a valid password.
qint64 add(Database &db, const UserData &user);
void edit(Database &db, qint64 kod, const UserData &user);
// Removes the row for good; a logged-in user keeps the rights of the login.
void remove(Database &db, qint64 kod);

} // namespace UserDirectory
