// Nothing writes around the change log: every command of the fault harness,
// run over a salon again and again, leaves in the log each row it wrote
// with the values it wrote, and the log played over the rows as they were
// gives the rows as they are.
#include "core/db/audit_log.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "fault/audit_replay.h"
#include "fault/fault_commands.h"
#include "support/gtest_qt.h"
#include "support/test_database.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// What each command wrote, by "TABLE action", over all its runs.
using Written = QMap<QString, QSet<QString>>;

// Commands picked at random, as the kill harness picks them, so that each
// finds rows of the others to work on.
Written runCommands(Database &db, int runs)
{
    Written written;
    QRandomGenerator random(20261213);
    const auto &commands = faultCommands();
    for (int run = 0; run < runs; ++run) {
        const FaultCommand &command = commands[random.bounded(int(commands.size()))];
        const AuditReplay::Tables before = AuditReplay::snapshot(db);
        const qint64 mark = AuditReplay::lastEntry(db);
        try {
            command.run(db, random);
        } catch (const DomainError &) {
            // Refused: whatever it left is compared below all the same.
        }
        const AuditReplay::Played played = AuditReplay::play(db, mark, before, true);
        EXPECT_TRUE(played.problems.isEmpty()) << command.name << ": " << played.problems.join("; ").toStdString();
        const QStringList differ = AuditReplay::differences(db, played, true);
        EXPECT_TRUE(differ.isEmpty()) << command.name << ": " << differ.mid(0, 10).join("; ").toStdString();
        for (const QString &w : played.written)
            written[QString::fromUtf8(command.name)].insert(w);
    }
    return written;
}

} // namespace

TEST(AuditCoverage, EveryCommandOfTheHarnessLeavesEachWriteInTheLog)
{
    TestDatabase t;
    const Written written = runCommands(t.db(), 700);

    // What the commands the salon lives by write, row by row. A write that
    // moves a client's money also moves the balance kept on the client's row.
    // Some rows depend on what the random run met: optional ones may or may
    // not be there.
    struct Case {
        const char *command;
        QStringList rows;
        QStringList optional = {};
    };
    const Case cases[] = {
        {"client add", {"SCLIENT insert", "SPARAM update"}},
        {"client edit", {"SCLIENT update"}},
        {"client delete", {"SCLIENT update"}},
        {"user edit", {"SUSER update"}},
        // Goods sold with an order are written off their delivery.
        // An order without a client makes one; deleting an order moves the
        // client's balance only when it had been executed.
        {"order book", {"SCLIENT update", "SPARAM update", "UMATERIAL insert", "ZMATERIAL insert", "ZPLAN insert",
                        "ZSERVICE insert"},
         {"SCLIENT insert"}},
        // Only an executed order's deletion moves its client's balance, and
        // only an order reminded of has a reminder to go with it.
        {"order delete", {"UMATERIAL delete", "ZMATERIAL delete", "ZPLAN delete", "ZSERVICE delete"},
         {"SCLIENT update", "REMINDER delete"}},
        {"reminder told", {"REMINDER update"}, {"REMINDER insert"}},
        {"cash operation with its cash order", {"KO insert", "SCLIENT update", "SKASSA insert", "SPARAM update"}},
        {"cash order delete", {"KO delete", "SCLIENT update", "SKASSA delete"}},
        // A month's sheet saved again replaces its rows and, when agreed,
        // drops its payments (refused when their cash day is closed).
        {"payroll sheet", {"SALARY insert", "SALARY update", "SPARAM update", "WORKPAYSALARY delete",
                           "WORKPAYSALARY insert"},
         {"KO delete", "SKASSA delete"}},
        {"cash day close", {"KASSADAY insert"}},
        {"cash day reopen", {"KASSADAY delete"}},
        // The first order of a series is stamped with its own key once it has one.
        {"order series", {"SPARAM update", "ZPLAN insert", "ZPLAN update", "ZSERVICE insert"},
         {"SCLIENT insert", "SCLIENT update", "UMATERIAL insert", "ZMATERIAL insert"}},
        {"order series cancel", {"ZPLAN delete", "ZSERVICE delete"},
         {"SCLIENT update", "UMATERIAL delete", "ZMATERIAL delete"}},
        // The page's booking: a pre-booked order under the next number, for
        // a client found by phone or made; its cancelling removes the order.
        {"online booking", {"ONLINEBOOKING insert", "SPARAM update", "ZPLAN insert", "ZSERVICE insert"},
         {"SCLIENT insert", "SCLIENT update", "SSERVICE update", "SWORK update"}},
        {"online cancel", {"ONLINEBOOKING update", "ZPLAN delete", "ZSERVICE delete"}, {"SCLIENT update"}},
    };
    for (const Case &c : cases) {
        QStringList rows = written.value(QString::fromUtf8(c.command)).values();
        rows.removeIf([&](const QString &row) { return c.optional.contains(row); });
        rows.sort();
        EXPECT_EQ(rows, c.rows) << c.command;
    }
    // Nearly every command was seen writing (a few find nothing to work on
    // now and then); those beside write another salon.
    int silent = 0;
    for (const FaultCommand &command : faultCommands())
        silent += written.contains(QString::fromUtf8(command.name)) ? 0 : 1;
    EXPECT_LE(silent, 10) << written.keys().join(", ").toStdString();
}
