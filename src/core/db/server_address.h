#pragma once

#include <QString>

#include <optional>

// Where a salon's database lives on a PostgreSQL server:
// postgres://USER@HOST[:PORT]/DB. The password is never part of it: libpq
// reads it from the user's own ~/.pgpass (or PGPASSWORD), or the program
// asks for it at start and hands it over here.
struct ServerAddress {
    QString user;
    QString host;
    int port = 5432;
    QString database;
    QString password;   // held in memory only

    // Whether a database location names a server rather than a file.
    static bool isServer(const QString &location);
    // Refuses a location the user typed (--db, --to) that carries a
    // password: a command line is seen by anyone in the process list and
    // kept in the shell's history. The DomainError points at ~/.pgpass.
    static void refusePasswordIn(const QString &location);
    // The address in a location; nothing when it is not a well-formed one.
    static std::optional<ServerAddress> parse(const QString &location);
    // The location again, without the password.
    QString location() const;
    // The location with the password, to open a connection with; never shown or kept.
    QString locationWithPassword() const;
    // The same server and user, another database.
    ServerAddress withDatabase(const QString &name) const;
};
