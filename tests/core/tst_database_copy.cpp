#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/database_copy.h"
#include "core/db/sql_query.h"
#include "demo/demo_data.h"

#include "support/test_database.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

qint64 scalar(const Database &db, const char *sql)
{
    return SqlQuery::scalar(db, sql).toLongLong();
}

} // namespace

// A salon moved to the other home and back (a server and a file when the
// tests run on a server) keeps every row and every kopeck, and its keys go
// on after the largest moved: a new row never takes a moved one's key.
TEST(DatabaseCopy, ASalonMovedThereAndBackKeepsEveryRowAndItsKeysGoOn)
{
    TestDatabase salon;
    DemoData::fill(salon.db(), {.years = 1, .masters = 2, .ordersPerDay = 3, .clients = 20, .seed = 3,
                                .today = QDate(2026, 3, 1)});
    ASSERT_GT(scalar(salon.db(), "select count(*) from ZPLAN"), 100);

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("moved.db");
    DatabaseSetup::create(file, "admin", "secret");
    Database moved(file);
    DatabaseCopy::copy(salon.db(), moved);
    EXPECT_EQ(DatabaseCopy::differences(salon.db(), moved), QStringList());

    TestDatabase back;
    DatabaseCopy::copy(moved, back.db());
    EXPECT_EQ(DatabaseCopy::totals(back.db()), DatabaseCopy::totals(salon.db()));

    const qint64 largest = scalar(back.db(), "select max(kod) from SCLIENT");
    const qint64 added = SqlQuery(back.db(), "insert into SCLIENT (CLIENTFIO) values ('Новая')").insert();
    EXPECT_GT(added, largest);
}
