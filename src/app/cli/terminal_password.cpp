#include "cli/terminal_password.h"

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
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &shown) == 0;
    if (terminal) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        termios hidden = shown;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    std::string line;
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
        std::fputs("\n", stderr);
    }
    if (!read)
        throw DomainError(QStringLiteral("Пароль не введён"));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

} // namespace

QString askNewPassword()
{
    const QString first = readLine("Новый пароль: ");
    const QString second = readLine("Повторите пароль: ");
    if (first != second)
        throw DomainError(QStringLiteral("Пароли не совпадают; пароль не изменён"));
    return first;
}
