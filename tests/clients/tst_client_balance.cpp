#include "clients/client_balance.h"
#include "clients/clients_datasets.h"
#include "demo/demo_data.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

// The balance of one client agrees with the directory's column for every
// client of a demo salon: both count the same rows the same way.
TEST(ClientBalance, AgreesWithTheDirectoryForEveryClient)
{
    TestDatabase salon;
    DemoData::fill(salon.db(), {.years = 1, .masters = 3, .ordersPerDay = 8, .clients = 60, .today = {2026, 3, 1}});
    const Dataset clients = dbClients(salon.db());
    ASSERT_GT(clients.rowCount(), 0);
    const int kod = clients.requireIndex(u"kod");
    const int balance = clients.requireIndex(u"calcbalance");
    QList<qint64> keys;
    for (const QVariantList &row : clients.rows)
        keys << row[kod].toLongLong();
    const QHash<qint64, Money> balances = ClientBalance::of(salon.db(), keys);
    int nonZero = 0;
    for (const QVariantList &row : clients.rows) {
        const Money expected = row[balance].value<Money>();
        EXPECT_EQ(balances.value(row[kod].toLongLong()), expected) << row[kod].toLongLong();
        nonZero += expected != Money() ? 1 : 0;
    }
    EXPECT_GT(nonZero, 0);
}
