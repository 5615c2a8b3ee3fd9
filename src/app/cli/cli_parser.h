#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace CliParser {

// The options every command knows.
QCommandLineOption dbOption();
QCommandLineOption helpOption();
QCommandLineOption versionOption();
// --out FILE and --force, for a command that writes a named file; the
// command reads the checked path with CliArgs::outputPath().
QList<QCommandLineOption> outputOptions(const QString &what);
// --from and --to, the first and last day of a period, which the command
// reads with CliArgs::period().
QList<QCommandLineOption> periodOptions();

// Parses `arguments` (the program's name first); a mistake in them is a
// DomainError that names it.
void parse(QCommandLineParser &parser, const QStringList &arguments);

// The help of the program or of one command: the usage line, what it does,
// then each option with its description.
QString helpText(const QString &usage, const QString &summary, const QList<QCommandLineOption> &options,
                 const QString &listTitle = {}, const QList<std::pair<QString, QString>> &list = {});

} // namespace CliParser
