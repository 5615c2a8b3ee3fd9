#pragma once

#include "core/money.h"

#include <QString>
#include <QVariant>

#include <ostream>

// Lets GoogleTest print Qt values in its failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QVariant &value, std::ostream *out) { *out << value.toString().toStdString(); }
inline void PrintTo(const Money &amount, std::ostream *out) { *out << amount.toPlainString().toStdString(); }
