#pragma once

#include <QDate>

// The days from `first` to `last`, both whole: every moment of the last day
// belongs to the period. An end that is not a valid day is open, so a period
// with no first day reaches back to the salon's first records. Journals and
// reports take their rows for one; the command line reads its two ends into
// it where it takes them.
struct Period {
    QDate first;
    QDate last;

    static Period day(const QDate &day) { return {day, day}; }

    // The day after the last, so that moments of the whole last day are
    // taken by "< after"; invalid when the last day is open.
    QDate after() const { return last.isValid() ? last.addDays(1) : QDate(); }

    bool operator==(const Period &) const = default;
};
