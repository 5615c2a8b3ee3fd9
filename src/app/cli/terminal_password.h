#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <optional>

class CliArgs;

// Where a command's password comes from, in this order: --password TEXT
// (for scripts and tests; anyone on the computer sees it in the process
// list), --password-stdin (one line of standard input), the environment
// variable TAVRENIX_PASSWORD when it is set and not empty. Nothing when
// none of them gives one: the command then asks on the terminal or keeps
// its default.
std::optional<QString> givenPassword(const CliArgs &args);

// --password TEXT and --password-stdin, described for one command.
QList<QCommandLineOption> passwordOptions(const QString &what, const QString &fallback);

// Whether standard input is a terminal a password can be asked on.
bool askingOnTerminal();

// Asks for a new password twice on standard input, without echo when it is
// a terminal; refuses with a DomainError when the two differ or the input
// ends first.
QString askNewPassword(const char *prompt = "Новый пароль: ");

// Asks once, without echo, on the terminal.
QString askPassword(const char *prompt);
