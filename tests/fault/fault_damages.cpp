/*
 * Builds a small demo salon, stops at once if it already breaks a salon rule, then applies each
 * entry of the damage table to its own fresh copy and checks that salonInvariantViolations names
 * it under the expected rule. It then runs "subscription sale" through runReported until one sale
 * takes money and keeps that report. checkFootprints is then run on four more copies: untouched or
 * with the payment deleted, each read with the whole report or with its last "end" line cut off.
 * Each case is printed, and the exit code is 0 only when no case failed.
 */
#include "fault/fault_damages.h"

#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "demo/demo_data.h"
#include "fault/fault_commands.h"
#include "fault/fault_footprint.h"
#include "fault/salon_invariants.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

// One damage: the statement that makes it on a good salon and the start of
// the rule that must name it.
struct Damage {
    // Label printed before the outcome of this damage.
    const char *what;
    const char *sql;
    // A prefix, not a whole entry: salonInvariantViolations appends ": count" to a rule's name, so
    // names() matches with startsWith.
    const char *caughtBy;
};

// Most statements pick one row through a min() or max() subquery; the counter and user entries
// change every row of their table. If the demo has no matching row, nothing changes and the case
// is printed as NOT MADE, which also counts as a failure.
const Damage damages[] = {
    {"an order's lines deleted",
     "delete from ZSERVICE where kod_zplan = (select min(p.kod) from ZPLAN p"
     " where not exists (select 1 from ZMATERIAL m where m.kod_zplan = p.kod))",
     "заказы без строк"},
    {"a cash row marked as having a cash order without one",
     "update SKASSA set KO = 1 where Kod = (select min(Kod) from SKASSA where KO = 0 and kod_ko = 0)",
     "кассовые строки с отметкой ордера без ордера"},
    {"a cash order deleted under its cash row",
     "delete from KO where kod = (select min(kod_ko) from SKASSA where kod_ko <> 0)",
     "кассовые строки без своего кассового ордера"},
    {"the batch under a write-off deleted",
     "delete from UMATERIAL where kod = (select min(kod_umaterial) from UMATERIAL where spisanie = 1)",
     "списания без своей партии"},
    {"a payment of a client that is not there",
     "update SKASSA set kod_sclient = (select max(kod) + 1 from SCLIENT) where Kod = (select min(Kod) from SKASSA where kod_sclient > 0)",
     "платежи клиента, которого нет"},
    {"a fraction of a kopeck in the cash desk",
     "update SKASSA set KassaSumma = KassaSumma + 1 where Kod = (select min(Kod) from SKASSA)",
     "суммы кассы, ордеров, премий и начислений не в целых копейках"},
    {"a stock below zero",
     "update UMATERIAL set materialcount = materialcount + 100000 where kod = (select min(kod) from UMATERIAL where spisanie = 1)",
     "партии с остатком ниже нуля"},
    {"an order's goods line pointing nowhere",
     "update ZMATERIAL set kod_zplan = -5 where kod = (select min(kod) from ZMATERIAL)",
     "строки товаров без заказа"},
    {"an order's service line pointing nowhere",
     "update ZSERVICE set kod_zplan = -5 where kod = (select min(kod) from ZSERVICE)",
     "строки услуг без заказа"},
    {"a write-off of an order without its goods line",
     "delete from ZMATERIAL where kod = (select min(kod_zmaterial) from UMATERIAL where spisanie = 1 and kod_zmaterial <> 0)",
     "списания заказа без строки товара"},
    {"goods marked as used without their write-off",
     "delete from UMATERIAL where kod = (select min(u.kod) from UMATERIAL u join ZMATERIAL m on m.kod = u.kod_zmaterial"
     " where m.ch <> 0 and u.spisanie = 1)",
     "товары заказа, отмеченные как использованные, без списания"},
    {"a subscription gone, its services left",
     "delete from ABONEMENTCLIENT where kod = (select min(kod) from ABONEMENTCLIENT)",
     "услуги абонемента без абонемента"},
    {"the order counter behind the numbers given out",
     "update SPARAM set ZAKAZNOMER = 0",
     "номер заказа выше счётчика"},
    {"a payroll sheet whose total is not its rows'",
     "update SALARY set salarysumma = salarysumma + 10000 where kod = (select min(kod) from SALARY)",
     "листы начисления, чей итог не равен сумме строк"},
    {"a paid payroll sheet deleted under its payment",
     "delete from SALARY where kod = (select min(kod_salary) from SKASSA where kod_salary <> 0)",
     "выплаты по листу начисления, которого нет"},
    {"nobody left to manage the users",
     "update SUSER set PRAVA = ''",
     "нет пользователя с правами справочника пользователей"},
    {"a client's kept balance changed by hand",
     "update SCLIENT set sumkassa = coalesce(sumkassa, 0) + 1000000 where kod = (select min(kod_sclient) from SKASSA where kod_sclient > 0)",
     "хранимый баланс клиента не равен истории"},
    {"the schema version taken back",
     "PRAGMA user_version = 1",
     "версия схемы"},
};

// True when any found problem begins with the rule's text. An empty rule would match any problem,
// so the footprint loop only calls this with a non-empty name.
bool names(const QStringList &found, const QString &rule)
{
    for (const QString &problem : found)
        if (problem.startsWith(rule))
            return true;
    return false;
}

// QFile::copy refuses to overwrite an existing file, so every caller passes a new name; the shared
// counter n keeps the damage and footprint copies apart.
QString copyOf(const QString &good, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (!QFile::copy(good, path))
        throw DomainError(QStringLiteral("Не удалось скопировать %1").arg(good));
    return path;
}

// Reads the whole report; it may hold several runs, since FaultReport appends.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DomainError(QStringLiteral("Не удалось прочитать %1").arg(path));
    return file.readAll();
}

// Linear search by name; an unknown name throws rather than returning nothing.
const FaultCommand &command(const char *name)
{
    for (const FaultCommand &c : faultCommands())
        if (QByteArray(c.name) == name)
            return c;
    throw DomainError(QStringLiteral("Нет команды %1").arg(QString::fromUtf8(name)));
}

} // namespace

int faultDamages()
{
    QTextStream out(stdout);
    // Every copy and the report live in this directory, which is removed when the function
    // returns.
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString good = dir.filePath(QStringLiteral("good.db"));
    DatabaseSetup::create(good, QStringLiteral("Администратор"), QStringLiteral("1"));
    {
        // The braces close each Database before the file is copied or opened again.
        Database db(good);
        DemoData::fill(db, {1, 3, 6, 80, 7, QDate(2026, 3, 1)});
        // Cash orders of the journal alone and payments taken off a card
        // besides the demo's own writes.
        QRandomGenerator random(11);
        for (const char *name : {"cash order issue", "client account add"})
            for (int i = 0; i < 5; ++i)
                command(name).run(db, random);
    }
    int failures = 0;
    {
        Database db(good);
        // A rule already broken before any damage would make a later damage look caught for the
        // wrong reason, so the run ends with 1.
        if (const QStringList found = salonInvariantViolations(db); !found.isEmpty()) {
            out << "the demo salon breaks the rules:\n  " << found.join(QStringLiteral("\n  ")) << "\n";
            return 1;
        }
    }
    int n = 0;
    for (const Damage &damage : damages) {
        // One copy per damage, so each damage is judged alone.
        Database db(copyOf(good, dir, QStringLiteral("damage-%1.db").arg(++n)));
        SqlQuery::run(db, QString::fromUtf8(damage.sql));
        const bool changed = QByteArray(damage.sql).startsWith("PRAGMA") || SqlQuery::scalar(db, "select changes()").toInt() > 0;
        const QStringList found = salonInvariantViolations(db);
        // A damage counts as caught only if it really changed something and its own rule is among
        // the problems found.
        const bool caught = changed && names(found, QString::fromUtf8(damage.caughtBy));
        out << (caught ? "caught: " : changed ? "MISSED: " : "NOT MADE (the demo has no such rows): ") << damage.what << "\n";
        failures += caught ? 0 : 1;
    }

    // A subscription sold with a payment: the sale, its services and its
    // payment are one footprint. Its payment lost after the sale finished,
    // or half of it in flight, is named; the whole sale in flight is not.
    const QString salon = copyOf(good, dir, QStringLiteral("footprint.db"));
    const QString reportPath = dir.filePath(QStringLiteral("report.txt"));
    QByteArray report;
    {
        Database db(salon);
        FaultReport writer(reportPath);
        QString counts = faultTableCounts(db);
        // Seeds go 1, 2, 3 and on; `counts` is carried from one run to the next by runReported.
        // The loop stops at the first sale whose last probe expects a change.
        for (quint32 seed = 1; report.isEmpty(); ++seed) {
            QRandomGenerator random(seed);
            const FaultRun run = runReported(db, command("subscription sale"), random, writer, seed, counts);
            // A sale that wrote something other than its probes said aborts the whole check
            // through the exception.
            if (!run.wrong.isEmpty())
                throw DomainError(run.wrong.join(QLatin1Char('\n')));
            // A sale that took money: its last probe counts the payment.
            if (!run.refused && !run.probes.isEmpty() && run.probes.last().expected != run.probes.last().before)
                report = readAll(reportPath);
        }
    }
    // Keeps everything up to and including the newline before the last "end" line. The last sale's
    // "go" and probes then stand without an "end", so checkFootprints treats it as the command in
    // flight. For example, "go…\nprobe…\nend\t…" becomes "go…\nprobe…\n".
    const QByteArray inFlight = report.left(report.lastIndexOf("\nend\t") + 1);
    struct Footprint {
        const char *what;
        QByteArray report;
        bool damaged;
        const char *caughtBy;   // empty: nothing to name
    };
    // The untouched salon must pass with either report, because a sale in flight that landed whole
    // is allowed. With the payment deleted, the full report must name the last finished sale. The
    // cut report must name a sale in flight that is only partly there, since the row counts moved
    // while the payment probe is not at its expected value.
    const Footprint footprints[] = {
        {"a finished sale left as it was", report, false, ""},
        {"a sale cut off after it landed", inFlight, false, ""},
        {"a finished sale's payment lost", report, true, "последняя законченная команда «subscription sale»"},
        {"half of a sale in flight", inFlight, true, "прерванная команда «subscription sale»"},
    };
    for (const Footprint &f : footprints) {
        Database db(copyOf(salon, dir, QStringLiteral("footprint-%1.db").arg(++n)));
        // Removes the highest-Kod cash row of article 27, standing as the sale's lost payment.
        if (f.damaged)
            SqlQuery::run(db, "delete from SKASSA where Kod = (select max(Kod) from SKASSA where kod_sarticle = 27)");
        const QStringList found = checkFootprints(db, f.report).violations;
        // With an empty caughtBy the case is right only if nothing at all is found.
        const bool right = *f.caughtBy ? names(found, QString::fromUtf8(f.caughtBy)) : found.isEmpty();
        // The found problems are appended only to a wrong outcome that has any, to show what was
        // named instead.
        out << (right ? (*f.caughtBy ? "caught: " : "passed: ") : (*f.caughtBy ? "MISSED: " : "WRONGLY NAMED: ")) << f.what
            << (right || found.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(found.join(QStringLiteral("; ")))) << "\n";
        failures += right ? 0 : 1;
    }
    out << failures << " failures\n";
    // The exit code for main: 1 if any case, damage or footprint, failed.
    return failures == 0 ? 0 : 1;
}
