#pragma once

#include "catalogues/subscription_types.h"

class Database;

namespace SubscriptionTypes {

// A stored type as its dialog edits it: name, number of visits and its
// services with the price of one visit as stored, in the order they were
// saved. A type that is not there reads as an empty one.
SubscriptionTypeData read(const Database &db, qint64 kod);

} // namespace SubscriptionTypes
