#pragma once

#include <QDate>

#include <functional>

class Database;

// Fills a database with a believable salon: organisation details, staff with
// their shifts, leave and sick days, the price list with its promotions and
// subscription types, goods with deliveries, discount cards, the cash
// articles and production calendar, clients, subscriptions, and years of orders with their
// payments, the cash desk's other income and expenses, bonuses, fines and
// monthly payroll sheets with their payment, ending a week after `today`.
// The same seed and day always give the same salon.
namespace DemoData {

struct Size {
    int years = 1;
    int masters = 6;
    int ordersPerDay = 20;
    int clients = 600;
    int seed = 1;
    QDate today = {};   // invalid: the current date
};

// progress receives 0..100.
void fill(Database &db, const Size &size, const std::function<void(int)> &progress = {});

} // namespace DemoData
