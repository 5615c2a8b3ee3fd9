#pragma once

#include <QString>
#include <QVariant>

#include <ostream>

// Lets GoogleTest print Qt values in its failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QVariant &value, std::ostream *out) { *out << value.toString().toStdString(); }
