#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class CliArgs;
class QJsonDocument;

// One command of tavrenix-cli. Every command also takes --db and --help.
struct CliCommand {
    QString name;
    QString summary;                     // one line of the program's help
    QList<QCommandLineOption> options;
    QString positional;                  // "NAME", "СУММА"; empty when it takes none
    QString positionalHelp;
    // Returns the exit code; throws DomainError for a one-line refusal.
    int (*run)(const CliArgs &args);
};

CliCommand initDbCommand();
CliCommand demoDataCommand();
CliCommand checkCommand();
CliCommand backupCommand();
CliCommand restoreCommand();
CliCommand datasetCommand();
CliCommand wordsCommand();
CliCommand statementCommand();
CliCommand koCommand();
CliCommand koRegisterCommand();
CliCommand reportCommand();
CliCommand resetPasswordCommand();
CliCommand payrollCommand();
CliCommand plannerCommand();
CliCommand migrateCommand();
CliCommand auditCommand();
CliCommand cashDayCommand();
CliCommand cashBookCommand();

// Prints a JSON document to standard output.
void printJson(const QJsonDocument &document);
