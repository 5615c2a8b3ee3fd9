#pragma once

#include <QString>

// A row of the work schedule (SSMENA.smenatype) is a working shift or a day
// mark. A day mark's kind is a row of SSMENATYPE (sick leave, leave, a day
// off…), so only the working shift has a number of its own.
inline constexpr int WorkShift = 0;

// The condition that the schedule row of that alias is a working shift, for
// SQL: isWorkShift("a") reads "a.smenatype = 0".
inline QString isWorkShift(const char *alias)
{
    return QStringLiteral("%1.smenatype = %2").arg(QLatin1String(alias)).arg(WorkShift);
}
