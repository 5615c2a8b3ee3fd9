#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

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
    // The time of day on `today` that is "now": what started before it is
    // done and paid, what starts after it is only booked. Invalid: the
    // current time when `today` is not given, midday when it is, so that the
    // same seed and day give the same salon.
    QTime now = {};
};

// The figures an owner looks at first, read back from a salon's file.
struct Summary {
    Money takings;            // order payments and subscriptions sold, over the payroll's months
    Money payroll;            // the payroll sheets' totals of those months
    Money otherIncome;        // «Прочий приход» over the same months
    int payrollPercent = 0;   // payroll ÷ takings, whole percent
    int hoursPercent = 0;     // masters' hours ÷ the production calendar's, whole percent
    Money medianBalance;      // the middle client balance of the clients who ever came
    int clientsOwing = 0;     // balance below −1 rouble
    int clientsWithDeposit = 0;   // balance above 1 rouble
    int clients = 0;          // who have a balance at all
    int doneAfterNow = 0;     // orders executed or in work that start after `now`
    int cashAfterNow = 0;     // cash rows dated after `now`
    int ordersOnHolidays = 0; // orders on public holidays
    int subscriptionTypesSold = 0;
    int ordersWithPromotion = 0;
    int ordersWithCard = 0;
};

// Read from the stored rows, as `demo-data` reports them after filling.
Summary summary(const Database &db, const QDateTime &now);
// The lines `demo-data` prints.
QStringList summaryLines(const Summary &s);

// The public holidays of the Russian labour code: the salon is closed.
bool isPublicHoliday(const QDate &date);

// The moment the salon is built up to, as `now` above says.
QDateTime nowOf(const Size &size);

// progress receives 0..100.
void fill(Database &db, const Size &size, const std::function<void(int)> &progress = {});

} // namespace DemoData
