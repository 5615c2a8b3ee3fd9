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

Written runEveryCommand(Database &db, int rounds)
{
    Written written;
    QRandomGenerator random(20261213);
    for (int round = 0; round < rounds; ++round)
        for (const FaultCommand &command : faultCommands()) {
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
    const Written written = runEveryCommand(t.db(), 4);

    // What the commands the salon lives by write, row by row.
    struct Case {
        const char *command;
        QStringList rows;
    };
    const Case cases[] = {
        {"client add", {"SCLIENT insert", "SPARAM update"}},
        {"client edit", {"SCLIENT update"}},
        {"client delete", {"SCLIENT update"}},
        {"user edit", {"SUSER update"}},
        {"order book", {"SPARAM update", "ZPLAN insert", "ZSERVICE insert"}},
        {"order delete", {"ZPLAN delete", "ZSERVICE delete"}},
        {"cash operation with its cash order", {"KO insert", "SKASSA insert", "SPARAM update"}},
        {"cash order delete", {"KO delete", "SKASSA update"}},
        {"payroll sheet", {"SALARY insert", "SPARAM update", "WORKPAYSALARY insert"}},
    };
    for (const Case &c : cases) {
        QStringList rows = written.value(QString::fromUtf8(c.command)).values();
        rows.sort();
        EXPECT_EQ(rows, c.rows) << c.command;
    }
    // Every command that writes the salon was seen writing; these write
    // another salon beside it.
    const QStringList beside = {"restore a copy", "schema upgrade", "copy into another salon", "automatic copies"};
    for (const FaultCommand &command : faultCommands())
        if (!beside.contains(QString::fromUtf8(command.name)) && !written.contains(QString::fromUtf8(command.name)))
            ADD_FAILURE() << "no writes seen: " << command.name;
}
