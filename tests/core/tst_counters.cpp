/*
 * Tests how document numbers are handed out: Counters::propose offers the next number,
 * Counters::current reads the stored counter, and Counters::take sets it, but only inside an open
 * Transaction. Each directory or journal save moves its counter to the number it actually stored,
 * and a rollback moves it back. NumberedSalon gives one save function for each kind of numbered
 * document, so the same checks run on every counter: one test saves in sequence, the other saves
 * from two threads, each with its own connection. numberOf reads back the number a saved row
 * really carries, which can differ from the number that was asked for.
 */
#include "core/counters.h"

#include "cash/cash_orders.h"
#include "catalogues/goods_catalogue.h"
#include "catalogues/subscription_types.h"
#include "clients/client_directory.h"
#include "clients/client_subscriptions.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "goods/goods_movement.h"
#include "staff/employee_directory.h"
#include "staff/payroll_journal.h"
#include "support/salon_cards.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <functional>
#include <mutex>
#include <thread>

TEST(Counters, CommandsInOneTransactionTakeConsecutiveNumbersAndARollbackGivesThemBack)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 before = Counters::current(db, Counter::Client);
    {
        Transaction booking(db);
        // Each add has already moved the counter to the number it stored, so the second proposal
        // inside the same open transaction is before + 2 and not a repeat of the first.
        const qint64 first = Counters::propose(db, Counter::Client);
        ClientDirectory::add(db, SalonCards::client("Иванова Анна", first));
        const qint64 second = Counters::propose(db, Counter::Client);
        ClientDirectory::add(db, SalonCards::client("Петрова Ольга", second));
        EXPECT_EQ(first, before + 1);
        EXPECT_EQ(second, before + 2);
        EXPECT_EQ(Counters::current(db, Counter::Client), before + 2);
        // Leaving without commit: the booking fails as a whole.
    }
    // The Transaction went out of scope without commit, so its rollback undoes both rows and the
    // counter moves, and the same number is offered again.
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
    // The counter follows the last number saved, not the largest: 50 and then 7 leave it at 7, so
    // the next proposal is 8.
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
    // The save is refused because 5 is already used, and the counter does not move to the refused
    // number.
    EXPECT_THROW(ClientDirectory::add(db, SalonCards::client("Петрова Ольга", 5)), DomainError);   // number taken
    EXPECT_EQ(Counters::current(db, Counter::Client), 5);
}

TEST(Counters, TakingOutsideATransactionIsAProgrammingFault)
{
    TestDatabase t;
    // Taking a number only counts inside an open Transaction; without one the call throws
    // std::logic_error rather than DomainError.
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
    // The counter is at 1, but 2 and 3 belong to employees who are not deleted, so the employee
    // counter skips over them to 4.
    EXPECT_EQ(Counters::propose(db, Counter::Employee), 4);

    // A deleted employee's number is free again.
    SqlQuery::run(db, "update SWORK set WORKDELETE = 1 where tabnomerint = 2");
    // With WORKDELETE = 1 the row no longer holds number 2, so the proposal after 1 is 2 again.
    EXPECT_EQ(Counters::propose(db, Counter::Employee), 2);
    // Other counters never skip.
    SqlQuery::run(db, "update SPARAM set ZAKAZNOMER = 1");
    // The order counter is raised by one with no check for numbers in use.
    EXPECT_EQ(Counters::propose(db, Counter::Order), 2);
}

namespace {

// One kind of document whose window proposes its number: how the saving
// command is handed a number with the proposal it came from (0: typed), and
// the number a saved row carries.
struct NumberedKind {
    const char *name;
    Counter counter;
    // Returns the key of the saved row; numberOf binds it as :kod to read the number that was
    // actually stored.
    std::function<qint64(Database &, qint64 number, qint64 proposed)> save;
    const char *numberOf;   // by :kod
};

// A salon with what every kind's save needs: a good, a subscription type, a
// client and an employee to pay. `months` hands each payroll sheet a month
// of its own, the salon keeping one sheet a month.
struct NumberedSalon {
    // Members are built in declaration order, and the client and employee use number 900, well
    // away from the numbers 5 and 20–23 that the tests save.
    explicit NumberedSalon(Database &db)
        : good(GoodsCatalogue::addGood(db, -1, QStringLiteral("Крем")))
        , subscription(SubscriptionTypes::add(
              db, {QStringLiteral("Стрижки"), 2, {{QStringLiteral("Стрижка"), 1800, rub("1000"), rub("900"), 10}}}))
        , client(ClientDirectory::add(db, SalonCards::client(QStringLiteral("Иванова Анна"), 900)))
        , employee(EmployeeDirectory::add(db, SalonCards::employee(QStringLiteral("Смирнова Мария"), 900)))
    {
    }
    // Money counts ten-thousandths, so "1000" becomes 1000 × 10000 = 10,000,000 units.
    static Money rub(const char *units) { return Money::fromUnits(QByteArray(units).toLongLong() * 10000); }

    QList<NumberedKind> kinds()
    {
        // Builds a save function for a given order kind, so incoming and outgoing orders share
        // code but use their own counters.
        auto cashOrder = [](CashOrderKind kotype) {
            return [kotype](Database &db, qint64 number, qint64 proposed) {
                CashOrder o;
                o.kotype = kotype;
                o.konomer = number;
                o.proposed = proposed;
                o.kodata = QDate(2026, 3, 2);
                o.kosumma = rub("100");
                return CashOrders::issue(db, o);
            };
        };
        return {
            {"incoming cash order", Counter::IncomeCashOrder, cashOrder(CashOrderKind::Incoming),
             "select konomer from KO where kod = :kod"},
            {"outgoing cash order", Counter::ExpenseCashOrder, cashOrder(CashOrderKind::Outgoing),
             "select konomer from KO where kod = :kod"},
            {"goods receipt", Counter::GoodsReceipt,
             [this](Database &db, qint64 number, qint64 proposed) {
                 ReceiptData r;
                 r.num = number;
                 r.proposed = proposed;
                 r.dt = QDate(2026, 3, 1);
                 r.kod_smaterial = good;
                 r.materialcount = 1;
                 return GoodsMovement::addReceipt(db, r);
             },
             "select num from UMATERIAL where kod = :kod"},
            {"employee", Counter::Employee,
             [](Database &db, qint64 number, qint64 proposed) {
                 EmployeeData e = SalonCards::employee(QStringLiteral("Козлова Ирина"), number);
                 e.proposed = proposed;
                 return EmployeeDirectory::add(db, e);
             },
             "select tabnomerint from SWORK where ID = :kod"},
            {"client", Counter::Client,
             [](Database &db, qint64 number, qint64 proposed) {
                 ClientData c = SalonCards::client(QStringLiteral("Петрова Ольга"), number);
                 c.proposed = proposed;
                 return ClientDirectory::add(db, c);
             },
             "select CLIENTKOD from SCLIENT where kod = :kod"},
            {"subscription", Counter::Subscription,
             [this](Database &db, qint64 number, qint64 proposed) {
                 SubscriptionSale sale{number, subscription, QDate(2026, 3, 1), QDate(2026, 3, 31), 2, 0, Money(), {}};
                 sale.proposed = proposed;
                 return ClientSubscriptions::sell(db, client, sale);
             },
             "select abonementnomer from ABONEMENTCLIENT where kod = :kod"},
            {"payroll sheet", Counter::PayrollSheet,
             [this](Database &db, qint64 number, qint64 proposed) {
                 // This is atomic because two threads save sheets at once; each call takes its own
                 // month, for example month 13 gives the year 2000 + 1 = 2001 and the month 13 %
                 // 12 + 1 = 2.
                 const int month = months++;
                 PayrollRow row;
                 row.kod_swork = employee;
                 row.oklad = rub("30000");
                 PayrollSheet sheet{QString::number(number), QDate(2026, 4, 1), {2000 + month / 12, month % 12 + 1}, {row}};
                 sheet.proposed = proposed;
                 return PayrollJournal::save(db, 0, sheet, false);
             },
             "select salarynomer from SALARY where kod = :kod"},
        };
    }

    qint64 good;
    qint64 subscription;
    qint64 client;
    qint64 employee;
    std::atomic<int> months{0};
};

// Reads the number column named by the kind's query, for the row whose key is kod.
qint64 numberOf(const Database &db, const NumberedKind &kind, qint64 kod)
{
    return SqlQuery::scalar(db, QString::fromLatin1(kind.numberOf), {{"kod", kod}}).toLongLong();
}

void setCounter(Database &db, Counter counter, qint64 value)
{
    // Taking a number needs an open transaction, and the commit keeps the new counter value after
    // the scope ends.
    Transaction transaction(db);
    Counters::take(db, counter, value);
    transaction.commit();
}

} // namespace

// The counter stands at 20 and 21 is proposed. Another workstation saves 21
// first: the proposal kept moves on to 22. A number typed instead (5) is
// stored as typed and lowers the counter; a proposal the counter has not
// reached (23) is saved as proposed.
TEST(Counters, AProposalTakenMeanwhileMovesOnATypedNumberIsKept)
{
    TestDatabase t;
    Database &db = t.db();
    NumberedSalon salon(db);
    for (const NumberedKind &kind : salon.kinds()) {
        SCOPED_TRACE(kind.name);
        // Each kind has its own counter, so every counter is reset to 20 before its own round.
        setCounter(db, kind.counter, 20);
        const qint64 proposed = Counters::propose(db, kind.counter);
        ASSERT_EQ(proposed, 21);
        // The first save plays the other workstation and takes 21; the second save carries the
        // same proposal, finds 21 taken and stores 22.
        EXPECT_EQ(numberOf(db, kind, kind.save(db, proposed, proposed)), 21) << "the other workstation";
        EXPECT_EQ(numberOf(db, kind, kind.save(db, proposed, proposed)), 22);
        EXPECT_EQ(Counters::current(db, kind.counter), 22);
        // A typed 5 is stored as typed even though 23 was proposed, and the counter drops to 5.
        EXPECT_EQ(numberOf(db, kind, kind.save(db, 5, 23)), 5);
        EXPECT_EQ(Counters::current(db, kind.counter), 5);
        // The counter is at 5 and has not reached the proposed 23, so 23 is free and stored
        // unchanged.
        EXPECT_EQ(numberOf(db, kind, kind.save(db, 23, 23)), 23);
        EXPECT_EQ(Counters::current(db, kind.counter), 23);
    }
}

// Two workstations, each on its own connection, open the same window at
// once (both are offered one number) and save it unchanged at once: both
// documents land, under two numbers, in every round and of every kind.
TEST(Counters, TwoWorkstationsSavingOneProposalAtOnceGetTwoNumbers)
{
    TestDatabase t;
    NumberedSalon salon(t.db());
    const QString location = t.path();
    constexpr int Rounds = 4;
    for (const NumberedKind &kind : salon.kinds()) {
        SCOPED_TRACE(kind.name);
        std::barrier together(2);
        std::mutex lock;
        QStringList failures;
        QList<qint64> saved;
        auto workstation = [&] {
            try {
                // Each thread opens its own connection to the same database file, as two
                // workstations would.
                Database db(location);
                for (int round = 0; round < Rounds; ++round) {
                    // The first wait makes both threads start a round together; the second, after
                    // propose, makes both read the counter before either saves, so both hold the
                    // same proposal.
                    together.arrive_and_wait();
                    const qint64 proposed = Counters::propose(db, kind.counter);
                    together.arrive_and_wait();
                    const qint64 kod = kind.save(db, proposed, proposed);
                    // Guards saved and failures, which both threads write.
                    const std::lock_guard guard(lock);
                    saved << numberOf(db, kind, kod);
                }
            } catch (const std::exception &e) {
                {
                    const std::lock_guard guard(lock);
                    failures << QString::fromStdString(e.what());
                }
                // The other workstation goes on alone.
                together.arrive_and_drop();
            }
        };
        std::thread first(workstation);
        std::thread second(workstation);
        first.join();
        second.join();

        ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        ASSERT_EQ(saved.size(), 2 * Rounds);
        // Eight saved rows with eight different numbers show that a clashing proposal moved on
        // instead of being stored twice.
        EXPECT_EQ(QSet<qint64>(saved.begin(), saved.end()).size(), saved.size()) << "a number given out twice";
        // The counter ends at the largest number handed out in any round.
        EXPECT_EQ(Counters::current(t.db(), kind.counter), *std::max_element(saved.begin(), saved.end()));
    }
}
