#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Database;

// The arguments of one subcommand: positional words, "--name value" options
// (an option may repeat) and "--flag" switches.
class CliArgs
{
public:
    CliArgs(const QStringList &arguments, const QStringList &switches);

    QStringList positional;
    QString option(const QString &name, const QString &fallback = {}) const;
    QStringList options(const QString &name) const;
    bool has(const QString &name) const;

    // The database named by --db, else the one of the settings file.
    QString databasePath() const;
    // Opens that database, bringing its schema up to date.
    std::unique_ptr<Database> openDatabase() const;

private:
    QList<std::pair<QString, QString>> m_options;
    QStringList m_switches;
};
