#pragma once

#include <functional>

class Database;

// Fills a database with a believable salon: organisation details, staff and
// their shifts, the price list, goods with deliveries, discount cards,
// clients, subscriptions, and years of orders with their payments, ending a
// week after today. The same seed always gives the same salon.
namespace DemoData {

struct Size {
    int years = 1;
    int masters = 6;
    int ordersPerDay = 20;
    int clients = 600;
    int seed = 1;
};

// progress receives 0..100.
void fill(Database &db, const Size &size, const std::function<void(int)> &progress = {});

} // namespace DemoData
