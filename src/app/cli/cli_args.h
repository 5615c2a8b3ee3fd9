#pragma once

#include "core/period.h"

#include <QDate>
#include <QList>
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

    // The day of --option, which must be YYYY-MM-DD.
    QDate date(const QString &option) const;
    // The first day of the month an option names as YYYY-MM.
    QDate month(const QString &option) const;
    // --from and --to, the first day not after the last.
    Period period() const;
    // Every --param name=value in the order given. A name without a value or
    // a name given twice (in any case) is refused: which of two values was
    // meant cannot be guessed.
    QList<std::pair<QString, QString>> params() const;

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

// Refuses a period that ends before it starts; the names are the options as
// typed ("--from", "--param dtstart").
void refuseReversedPeriod(const QDate &from, const QString &fromName, const QDate &to, const QString &toName);

// The schema version written in the file.
int schemaVersion(const Database &db);
