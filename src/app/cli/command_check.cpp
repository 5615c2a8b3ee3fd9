#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/db/client_ledger.h"
#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/salon_check.h"
#include "core/db/schema.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"
#include "core/errors.h"

#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The condition a value of the column is stored wrongly under, or an empty
// string for a column every value of which reads back. Empty is NULL: an
// empty text in a date column is as wrong as a date typed the way it is shown.
QString wrongEncoding(const Database &db, const ColumnDef &c)
{
    // A server's column types (bigint, date, timestamp) take no value in
    // another form.
    if (Engine::onServer(db))
        return {};
    const QString v = c.name;
    const QString date = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
    switch (c.kind) {
    case ColumnKind::Money:
        return QStringLiteral("typeof(%1) <> 'integer'").arg(v);
    case ColumnKind::Integer:
        return c.percent == PercentScale::Whole ? QStringLiteral("typeof(%1) <> 'integer'").arg(v) : QString();
    case ColumnKind::Number:
        return QStringLiteral("typeof(%1) not in ('real', 'integer')").arg(v);
    case ColumnKind::Date:
        // date() also turns away a day that does not exist, such as 2026-02-30.
        return QStringLiteral("typeof(%1) <> 'text' or %1 not glob '%2' or date(%1) is not %1").arg(v, date);
    case ColumnKind::Moment:
        return QStringLiteral("typeof(%1) <> 'text' or %1 not glob '%2 [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"
                              " or datetime(%1) is not %1").arg(v, date);
    default:
        return {};
    }
}

// Money that changed hands: the cash desk, cash orders, bonuses and fines,
// and the payroll sheets paid out. Each is whole kopecks.
bool inWholeKopecks(const QString &table, const QString &column)
{
    static const QStringList columns = {"SKASSA.KassaSumma", "KO.kosumma", "BONUSWORK.BonusSumma", "SALARY.salarysumma"};
    return columns.contains(table + '.' + column, Qt::CaseInsensitive);
}

// Rows whose money, percent, date or moment would not read back as stored,
// and amounts that changed hands in fractions of a kopeck (marked "kopecks").
QJsonArray encodingProblems(const Database &db, const TableDef &t, const QSet<QString> &present)
{
    QJsonArray found;
    for (const ColumnDef &c : t.columns) {
        if (!present.contains(c.name.toLower()))
            continue;
        if (const QString wrong = wrongEncoding(db, c); !wrong.isEmpty()) {
            const qint64 rows = SqlQuery::scalar(db, QStringLiteral("select count(*) from %1 where %2 is not null and (%3)")
                                                         .arg(t.name, c.name, wrong)).toLongLong();
            if (rows > 0)
                found.append(QJsonObject{{"table", t.name}, {"column", c.name}, {"rows", rows}});
        }
        if (!inWholeKopecks(t.name, c.name))
            continue;
        const QString whole = Engine::onServer(db) ? QStringLiteral("true") : QStringLiteral("typeof(%1) = 'integer'").arg(c.name);
        const qint64 fractions =
            SqlQuery::scalar(db, QStringLiteral("select count(*) from %1 where %2 and %3 % 100 <> 0")
                                     .arg(t.name, whole, c.name))
                .toLongLong();
        if (fractions > 0)
            found.append(QJsonObject{{"table", t.name}, {"column", c.name}, {"rows", fractions}, {"kopecks", true}});
    }
    return found;
}

// The file's own page check; a server keeps its pages itself.
void checkPages(const Database &db, QStringList &problems)
{
    if (Engine::onServer(db))
        return;
    SqlQuery integrity(db, "PRAGMA integrity_check");
    integrity.exec();
    while (integrity.next())
        if (integrity.value("integrity_check").toString() != QLatin1String("ok"))
            problems << integrity.value("integrity_check").toString();
}

// Looks at the database as it is: an older one is reported with its own
// version, never upgraded by a check. A damaged file is reported, not
// refused: what cannot be read is one more problem in the JSON.
int check(const CliArgs &args)
{
    const QString path = args.databasePath();
    if (!ServerAddress::isServer(path) && !QFileInfo::exists(path))
        throw DomainError(QStringLiteral("Не найден файл %1").arg(path));
    // Read-only, so that looking at a file never gives it a journal of ours.
    const auto db = std::make_unique<Database>(path, Database::Access::Read);
    // The same structure a backup and a restore ask of a file: an empty file
    // or another program's database is no salon, whatever its tables.
    QStringList problems;
    QHash<QString, QSet<QString>> present;
    try {
        present = SalonCheck::columnsByTable(*db);
        problems << SalonCheck::structureProblems(*db);
        checkPages(*db, problems);
    } catch (const DbError &e) {
        problems << e.message();
    }

    QJsonObject rows;
    QJsonArray encoding;
    for (const TableDef &t : Schema::tables()) {
        if (const auto columns = present.constFind(t.name.toLower()); columns != present.constEnd()) {
            QJsonArray wrongValues;
            try {
                rows.insert(t.name, SqlQuery::scalar(*db, QStringLiteral("select count(*) from %1").arg(t.name)).toLongLong());
                wrongValues = encodingProblems(*db, t, *columns);
            } catch (const DbError &e) {
                problems << QStringLiteral("%1: %2").arg(t.name, e.message());
            }
            for (const QJsonValue &wrong : wrongValues) {
                const QJsonObject w = wrong.toObject();
                problems << (w["kopecks"].toBool() ? QStringLiteral("%1.%2: сумм не в целых копейках — %3")
                                                   : QStringLiteral("%1.%2: значений не в своём виде — %3"))
                                .arg(w["table"].toString(), w["column"].toString())
                                .arg(w["rows"].toInteger());
                encoding.append(wrong);
            }
        }
    }

    // Each client's kept balance against what the client's history adds up
    // to; a salon from before balances were kept has none to compare.
    QJsonArray balances;
    if (present.value(QStringLiteral("sclient")).contains(QStringLiteral("sumkassa"))) {
        try {
            for (const ClientLedger::Difference &d : ClientLedger::differences(*db)) {
                problems << QStringLiteral("Клиент %1 (код %2): хранимый баланс %3, по истории %4")
                                .arg(d.fio)
                                .arg(d.kod)
                                .arg(d.stored.toString(), d.history.toString());
                balances.append(QJsonObject{{"kod", d.kod}, {"client", d.fio}, {"stored", d.stored.toString()},
                                            {"history", d.history.toString()}});
            }
        } catch (const DbError &e) {
            problems << e.message();
        }
    }

    QJsonObject report{{"file", db->filePath()},
                       {"version", schemaVersion(*db)},
                       {"currentVersion", Schema::currentVersion()},
                       {"ok", problems.isEmpty()},
                       {"problems", QJsonArray::fromStringList(problems)},
                       {"rows", rows},
                       {"encoding", encoding},
                       {"balances", balances}};
    printJson(QJsonDocument(report));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

CliCommand checkCommand()
{
    return {QStringLiteral("check"),
            QStringLiteral("проверка целостности, версия схемы, число строк таблиц и значения, записанные не в своём виде"
                           " (суммы, проценты, даты), суммы кассы, ордеров, премий и начислений не в целых копейках"
                           " и хранимые балансы клиентов, не равные их истории, в JSON; файл не меняется"),
            {}, {}, {}, check};
}
