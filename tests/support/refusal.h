#pragma once

#include "core/errors.h"

#include <QString>

#include <functional>

// Runs a command expected to be refused and gives the refusal's message, or
// "(принято)" when the command went through.
inline QString refusal(const std::function<void()> &command)
{
    try {
        command();
    } catch (const DomainError &e) {
        return e.message();
    }
    return QStringLiteral("(принято)");
}
