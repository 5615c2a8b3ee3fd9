#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

// A server connection keeps each statement prepared after its first run;
// what it keeps must never answer for a statement that has changed.
namespace {

int columnsOf(const Database &db)
{
    SqlQuery query(db, "select * from SKARTA where KARTANAME = :name");
    query.bind("name", QStringLiteral("Золотая"));
    query.exec();
    EXPECT_TRUE(query.next());
    return query.columnCount();
}

void addCard(const Database &db, const QVariant &percent)
{
    SqlQuery::run(db, "insert into SKARTA (KARTANAME, KARTAPR) values ('Золотая', :pr)", {{"pr", percent}});
}

} // namespace

TEST(ServerStatements, AStatementRunAgainAnswersForTheSchemaAsItIsNow)
{
    TestDatabase t;
    if (!Engine::onServer(t.db()))
        GTEST_SKIP() << "statements are kept prepared on a server connection only";
    addCard(t.db(), 5);
    const int before = columnsOf(t.db());
    ASSERT_EQ(columnsOf(t.db()), before) << "the second run is the prepared one";

    SqlQuery::run(t.db(), "alter table SKARTA add column KARTANOTE text");
    EXPECT_EQ(columnsOf(t.db()), before + 1);
}

TEST(ServerStatements, AFailedRunLeavesTheStatementUsable)
{
    TestDatabase t;
    if (!Engine::onServer(t.db()))
        GTEST_SKIP() << "statements are kept prepared on a server connection only";
    addCard(t.db(), 5);
    EXPECT_THROW(addCard(t.db(), QStringLiteral("не число")), DbError);
    addCard(t.db(), 7);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from SKARTA where KARTANAME = 'Золотая'").toLongLong(), 2);

    try {
        SqlQuery::run(t.db(), "select NOSUCH from SKARTA");
        ADD_FAILURE() << "a statement the server refuses throws";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("nosuch", Qt::CaseInsensitive)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("select NOSUCH from SKARTA")) << e.message().toStdString();
    }
}
