#include "core/counters.h"

#include "clients/client_directory.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "staff/employee_directory.h"
#include "support/salon_cards.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

TEST(Counters, CommandsInOneTransactionTakeConsecutiveNumbersAndARollbackGivesThemBack)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 before = Counters::current(db, Counter::Client);
    {
        Transaction booking(db);
        const qint64 first = Counters::propose(db, Counter::Client);
        ClientDirectory::add(db, SalonCards::client("Иванова Анна", first));
        const qint64 second = Counters::propose(db, Counter::Client);
        ClientDirectory::add(db, SalonCards::client("Петрова Ольга", second));
        EXPECT_EQ(first, before + 1);
        EXPECT_EQ(second, before + 2);
        EXPECT_EQ(Counters::current(db, Counter::Client), before + 2);
        // Leaving without commit: the booking fails as a whole.
    }
    EXPECT_EQ(Counters::current(db, Counter::Client), before);
    EXPECT_EQ(Counters::propose(db, Counter::Client), before + 1);
    EXPECT_EQ(SqlQuery::scalar(db, "select count(*) from SCLIENT where CLIENTFIO in ('Иванова Анна', 'Петрова Ольга')")
                  .toLongLong(),
              0);
}

TEST(Counters, TheNumberSavedBecomesTheCounterEvenWhenLower)
{
    TestDatabase t;
    Database &db = t.db();
    ClientDirectory::add(db, SalonCards::client("Иванова Анна", 50));
    ClientDirectory::add(db, SalonCards::client("Петрова Ольга", 7));
    EXPECT_EQ(Counters::current(db, Counter::Client), 7);
    EXPECT_EQ(Counters::propose(db, Counter::Client), 8);
    // Each counter is its own column.
    EXPECT_EQ(Counters::current(db, Counter::Order), 0);
}

TEST(Counters, ARefusedSaveLeavesTheCounterAlone)
{
    TestDatabase t;
    Database &db = t.db();
    ClientDirectory::add(db, SalonCards::client("Иванова Анна", 5));
    EXPECT_THROW(ClientDirectory::add(db, SalonCards::client("Петрова Ольга", 5)), DomainError);   // number taken
    EXPECT_EQ(Counters::current(db, Counter::Client), 5);
}

TEST(Counters, TakingOutsideATransactionIsAProgrammingFault)
{
    TestDatabase t;
    EXPECT_THROW(Counters::take(t.db(), Counter::Order, 3), std::logic_error);
}

TEST(Counters, APersonnelNumberInUseIsPassedOver)
{
    TestDatabase t;
    Database &db = t.db();
    // The counter says 1 was given last; 2 and 3 were typed in by hand.
    EmployeeDirectory::add(db, SalonCards::employee("Смирнова Мария", 2));
    EmployeeDirectory::add(db, SalonCards::employee("Козлова Ирина", 3));
    {
        Transaction transaction(db);
        Counters::take(db, Counter::Employee, 1);
        transaction.commit();
    }
    EXPECT_EQ(Counters::propose(db, Counter::Employee), 4);

    // A deleted employee's number is free again.
    SqlQuery::run(db, "update SWORK set WORKDELETE = 1 where tabnomerint = 2");
    EXPECT_EQ(Counters::propose(db, Counter::Employee), 2);
    // Other counters never skip.
    SqlQuery::run(db, "update SPARAM set ZAKAZNOMER = 1");
    EXPECT_EQ(Counters::propose(db, Counter::Order), 2);
}
