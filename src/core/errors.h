#pragma once

#include <QString>

#include <stdexcept>

// A rule of the salon that refused a command; what() is the Russian message
// the user sees. Nothing has been written when it is thrown.
class DomainError : public std::runtime_error
{
public:
    explicit DomainError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The database refused a statement; what() carries the engine's own text.
class DbError : public DomainError
{
public:
    using DomainError::DomainError;
};
