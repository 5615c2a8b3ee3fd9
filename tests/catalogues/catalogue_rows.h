#pragma once

#include "core/money.h"

class Database;

// Deliveries and write-offs of goods for the catalogue tests, written as
// the goods movement journal stores them.
namespace CatalogueRows {

// A delivery (receipt) of `count` pieces of a good under a waybill number; returns its key.
qint64 receipt(Database &db, qint64 good, qint64 count, qint64 num, Money buy = {}, Money sell = {});
// Writes `count` pieces off a delivery.
void writeOff(Database &db, qint64 delivery, qint64 good, qint64 count);

} // namespace CatalogueRows
