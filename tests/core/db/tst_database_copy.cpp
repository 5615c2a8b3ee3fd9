#include "core/database_setup.h"
#include "core/db/audit_log.h"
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

// A copy is compared value by value: a difference names its table, key and
// column, a missing row its key, and a date the file keeps as an empty text
// is the server's no date, not a difference.
TEST(DatabaseCopy, EveryDifferenceIsNamedByTableKeyAndColumn)
{
    TestDatabase salon;
    const qint64 client = SqlQuery(salon.db(), "insert into SCLIENT (CLIENTFIO) values ('Анна')").insert();
    const qint64 cash = SqlQuery(salon.db(), "insert into SKASSA (KassaData, KassaSumma) values ('2026-03-01 10:00:00', 1000000)")
                            .insert();
    const qint64 master = SqlQuery(salon.db(), "insert into SWORK (WORKNAME, DATAIN) values ('Ольга', '2026-01-15')").insert();

    struct Case {
        QString change;   // made to the copy
        QStringList found;
    };
    const Case cases[] = {
        {QStringLiteral("update SCLIENT set CLIENTFIO = 'Анн' where kod = %1").arg(client),
         {QStringLiteral("SCLIENT kod=%1 CLIENTFIO: «Анна» → «Анн»").arg(client)}},
        {QStringLiteral("update SKASSA set KassaSumma = 1000100 where Kod = %1").arg(cash),
         {QStringLiteral("SKASSA Kod=%1 KassaSumma: «1000000» → «1000100»").arg(cash)}},
        {QStringLiteral("update SWORK set DATAIN = null where ID = %1").arg(master),
         {QStringLiteral("SWORK ID=%1 DATAIN: «2026-01-15» → NULL").arg(master)}},
        {QStringLiteral("delete from SCLIENT where kod = %1").arg(client), {QStringLiteral("SCLIENT kod=%1: нет в копии").arg(client)}},
        {QStringLiteral("insert into SCLIENT (kod, CLIENTFIO) values (%1, 'Лишняя')").arg(client + 100),
         {QStringLiteral("SCLIENT kod=%1: лишняя строка в копии").arg(client + 100)}},
        {QStringLiteral("update SWORK set MDAY = '' where ID = %1").arg(master), {}},
    };
    QTemporaryDir folder;
    int n = 0;
    for (const Case &c : cases) {
        const QString file = QDir(folder.path()).filePath(QStringLiteral("copy%1.db").arg(++n));
        DatabaseSetup::create(file, "admin", "secret");
        Database copy(file);
        DatabaseCopy::copy(salon.db(), copy);
        {
            // A change made around the program: its log row would be one more difference.
            AuditLog::Pause unrecorded(copy);
            SqlQuery::run(copy, c.change);
        }
        EXPECT_EQ(DatabaseCopy::differences(salon.db(), copy), c.found) << c.change.toStdString();
    }
}
