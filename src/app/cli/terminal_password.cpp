/*
 * Gathers passwords for the commands. givenPassword takes one from --password, from a line of
 * standard input (--password-stdin) or from TAVRENIX_PASSWORD, in that order, and otherwise
 * returns nothing so the caller may ask for one. readLine reads one line of standard input, hiding
 * the typing and showing the prompt on stderr only when that input is a terminal. askNewPassword
 * reads twice and refuses a mismatch.
 */
#include "cli/terminal_password.h"

#include "cli/cli_args.h"

#include "core/errors.h"

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Prompts go to the terminal only: piped input needs none, and stderr then
// carries nothing but a refusal.
QString readLine(const char *prompt)
{
    termios shown{};
    // Echo and the prompt are handled only when stdin is a terminal whose settings can be read, so
    // piped input such as echo pw | tavrenix-cli shows no prompt.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &shown) == 0;
    if (terminal) {
        // Echo off before the prompt shows: what is typed after it is kept
        // (only keys pressed before it are let go) and never shown.
        termios hidden = shown;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    std::string line;
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        // The saved settings are put back whether or not the read succeeded, and the newline
        // stands in for the Enter key that was not echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
        std::fputs("\n", stderr);
    }
    // End of input, such as an empty pipe or Ctrl-D, is refused, while an empty line is read as an
    // empty password.
    if (!read)
        throw DomainError(QStringLiteral("Пароль не введён"));
    // A trailing carriage return from a CRLF line is dropped, so "pw\r\n" gives "pw".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

} // namespace

std::optional<QString> givenPassword(const CliArgs &args)
{
    // Giving both ways at once is refused rather than letting one of them win.
    if (args.has(QStringLiteral("password")) && args.has(QStringLiteral("password-stdin")))
        throw DomainError(QStringLiteral("Укажите пароль одним способом: --password или --password-stdin"));
    if (args.has(QStringLiteral("password")))
        return args.option(QStringLiteral("password"));
    if (args.has(QStringLiteral("password-stdin")))
        return readLine("");
    // An empty TAVRENIX_PASSWORD counts as unset and never gives an empty password.
    if (!qEnvironmentVariableIsEmpty("TAVRENIX_PASSWORD"))
        return qEnvironmentVariable("TAVRENIX_PASSWORD");
    return std::nullopt;
}

QList<QCommandLineOption> passwordOptions(const QString &what, const QString &fallback)
{
    return {{QStringLiteral("password"),
             QStringLiteral("%1 (виден всем в списке процессов: лучше --password-stdin или TAVRENIX_PASSWORD; %2)")
                 .arg(what, fallback),
             QStringLiteral("TEXT")},
            {QStringLiteral("password-stdin"), QStringLiteral("%1 — одной строкой со стандартного ввода").arg(what)}};
}

bool askingOnTerminal()
{
    // Checks only that stdin is a terminal, not that its settings can be read.
    return isatty(STDIN_FILENO);
}

QString askNewPassword(const char *prompt)
{
    const QString first = readLine(prompt);
    const QString second = readLine("Повторите пароль: ");
    // A mismatch throws, so the caller never receives either of the two typed values.
    if (first != second)
        throw DomainError(QStringLiteral("Пароли не совпадают; пароль не изменён"));
    return first;
}

QString askPassword(const char *prompt)
{
    return readLine(prompt);
}
