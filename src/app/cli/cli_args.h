#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Database;
class QCommandLineParser;

// The parsed arguments of one command.
class CliArgs
{
public:
    // `parser` holds the command's own arguments; `db` is a --db given
    // before the command's name.
    CliArgs(const QCommandLineParser &parser, const QString &db);

    QStringList positional;
    // The last value of an option, or fallback when it is not given.
    QString option(const QString &name, const QString &fallback = {}) const;
    QStringList options(const QString &name) const;
    bool has(const QString &name) const;

    // The file named by --out, checked: not a folder nor anything but a
    // regular file, and an existing one only with --force. `example` is
    // shown when --out is missing ("FILE.xlsx").
    QString outputPath(const QString &example) const;

    // The database named by --db, else the one of the settings file.
    QString databasePath() const;
    // Opens that database, bringing its schema up to date: for commands
    // that write.
    std::unique_ptr<Database> openDatabase() const;
    // Opens it exactly as it is, whatever its schema version: for commands
    // that only look at the file or copy it. A file in a folder that may
    // not be written is opened read-only.
    std::unique_ptr<Database> openAsIs() const;
    // Opens it as it is, refusing a file whose schema is not this program's:
    // the datasets read only the tables and columns of the current schema.
    std::unique_ptr<Database> openCurrent() const;
    // As openCurrent, read-only: for a command that only reads, which leaves
    // the file and its folder as they were (no -wal or -shm of its own).
    std::unique_ptr<Database> readCurrent() const;

private:
    std::unique_ptr<Database> open(bool readOnly) const;
    std::unique_ptr<Database> refuseOtherSchema(std::unique_ptr<Database> db) const;
    const QCommandLineParser &m_parser;
    QString m_db;
};

// The schema version written in the file.
int schemaVersion(const Database &db);
