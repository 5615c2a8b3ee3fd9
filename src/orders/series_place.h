#pragma once

#include <QtGlobal>

// Where an order stands in a recurring booking (ZPLAN.kod_seria, serianomer,
// seriacount); a key of 0 is an order on its own.
struct SeriesPlace {
    qint64 key = 0;     // the key of the series' first order
    qint64 index = 0;   // from 1, in date order
    qint64 count = 0;   // the orders the series booked
    bool operator==(const SeriesPlace &) const = default;
};
