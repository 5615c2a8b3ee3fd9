#include "core/db/pg_dialect.h"

#include "core/errors.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace {

void exec(PGconn *conn, const char *sql)
{
    PGresult *result = PQexec(conn, sql);
    const ExecStatusType status = PQresultStatus(result);
    const QString error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DbError(QStringLiteral("Ошибка базы данных: %1").arg(error));
}

bool exists(PGconn *conn, const char *sql)
{
    PGresult *result = PQexec(conn, sql);
    const bool found = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0;
    PQclear(result);
    return found;
}

// Case folded by ICU at its second strength: letters compare without their
// case in every alphabet, as the SQLite connection's collation does.
constexpr const char *CaselessCollation =
    "CREATE COLLATION IF NOT EXISTS caseless (provider = icu, locale = 'und-u-ks-level2', deterministic = false)";

// Money::percent in SQL: the product in millionths of a percent is exact,
// only the final division rounds, half to even; the percent's millionths
// are rounded half away from zero, as llround does. One SELECT of one
// expression without FROM, so that the planner puts it into the query
// itself instead of running it as a subquery for every order line.
//
// The planner copies each argument into every place the body names it, and
// numeric arithmetic is slow: the body once worked wholly in numeric and
// took 20 µs a line (22,000 service lines: 520 ms against 8 ms for their
// plain sum). An amount under 4·10⁹ ten-thousandths (400,000 roubles) at a
// percent under 1,000 is now worked out in bigint, whose product cannot
// overflow there (76 ms); anything larger takes the numeric form, so every
// amount still gets the exact answer.
// {n} stands for the product, {d} for the divisor.
QByteArray moneyPercentFunction()
{
    QByteArray exact = "(floor({n} / {d}) + CASE WHEN 2 * ({n} - floor({n} / {d}) * {d}) > {d}"
                       " OR (2 * ({n} - floor({n} / {d}) * {d}) = {d} AND mod(floor({n} / {d}), 2) <> 0)"
                       " THEN 1 ELSE 0 END)::bigint";
    exact.replace("{n}", "(round(amount) * round(CAST(COALESCE(percent, 0) * 1000000 AS numeric)))");
    exact.replace("{d}", "CAST(100000000 AS numeric)");
    // Division of bigints truncates towards zero; the remainder keeps the
    // product's sign, and a half goes to the even neighbour.
    QByteArray quick = "{q} + CASE WHEN 2 * abs({r}) > {d} OR (2 * abs({r}) = {d} AND {q} % 2 <> 0)"
                       " THEN sign({r}) ELSE 0 END";
    quick.replace("{q}", "({n} / {d})");
    quick.replace("{r}", "({n} % {d})");
    quick.replace("{n}", "(CAST(amount AS bigint) * CAST(trunc({x} + sign({x}) * 0.5) AS bigint))");
    quick.replace("{x}", "(COALESCE(percent, 0) * 1000000)");
    quick.replace("{d}", "100000000");
    return "CREATE OR REPLACE FUNCTION money_percent(amount numeric, percent double precision) RETURNS bigint"
           " LANGUAGE sql IMMUTABLE AS $$SELECT CASE WHEN abs(amount) < 4000000000 AND abs(COALESCE(percent, 0)) < 1000"
           " THEN " + quick + " ELSE " + exact + " END$$";
}

// The function as this program defines it (its bigint form is the mark); an
// older program's form is replaced by the role that owns it.
constexpr const char *MoneyPercentInForce =
    "SELECT 1 FROM pg_proc WHERE proname = 'money_percent' AND prosrc NOT ILIKE '%from%'"
    " AND prosrc ILIKE '%abs(amount) < 4000000000%'";
constexpr const char *MoneyPercentOurs =
    "SELECT 1 FROM pg_proc WHERE proname = 'money_percent' AND pg_get_userbyid(proowner) = current_user";

// sum() of a comparison counts where it holds, as in the file, where a
// comparison is 0 or 1.
constexpr const char *SumOfTruths[] = {
    "CREATE OR REPLACE FUNCTION sum_true(bigint, boolean) RETURNS bigint LANGUAGE sql IMMUTABLE AS"
    " 'SELECT CASE WHEN $2 IS NULL THEN $1 ELSE COALESCE($1, 0) + CASE WHEN $2 THEN 1 ELSE 0 END END'",
    "CREATE AGGREGATE sum(boolean) (SFUNC = sum_true, STYPE = bigint)",
};

// The driver's libpq connection; none once the driver closed it.
PGconn *handleOrNull(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    return handle.isValid() ? *static_cast<PGconn *const *>(handle.data()) : nullptr;
}

} // namespace

namespace PgDialect {

PGconn *handleOf(const QSqlDatabase &db)
{
    PGconn *conn = handleOrNull(db);
    if (!conn)
        throw DbError(QStringLiteral("Ошибка базы данных: соединение с сервером закрыто"));
    return conn;
}

bool connectionLost(const QSqlDatabase &db)
{
    PGconn *conn = handleOrNull(db);
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

void prepareConnection(QSqlDatabase &db)
{
    PGconn *conn = handleOf(db);
    // libpq and the Qt driver print the server's notices on stderr, among
    // them the warning of a server shutting down under a running command:
    // the program says itself what went wrong, in one line.
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    exec(conn, "SET DateStyle = ISO, YMD");
    exec(conn, "SET client_min_messages = warning");
    // A salon's database stays in the server's memory: an index look-up
    // costs little more than reading on. With the default (a disk that
    // seeks) the planner hashed every order line of the history to join a
    // month's orders to their lines. Compiling a statement (JIT) pays only
    // for analytic queries far longer than any of the program's.
    exec(conn, "SET random_page_cost = 1.1");
    exec(conn, "SET jit = off");
    const auto missing = [conn] {
        return !exists(conn, "SELECT 1 FROM pg_collation WHERE collname = 'caseless'")
            || !exists(conn, "SELECT 1 FROM pg_proc WHERE proname = 'money_percent'")
            || (!exists(conn, MoneyPercentInForce) && exists(conn, MoneyPercentOurs))
            || !exists(conn, "SELECT 1 FROM pg_proc WHERE proname = 'sum_true'");
    };
    if (!missing())
        return;
    // Two workstations starting at once on a new database would both create
    // the definitions, and one would fail on the other's: they take turns.
    exec(conn, "BEGIN");
    try {
        exec(conn, "SELECT pg_advisory_xact_lock(7361802)");
        if (!exists(conn, "SELECT 1 FROM pg_collation WHERE collname = 'caseless'"))
            exec(conn, CaselessCollation);
        if (!exists(conn, "SELECT 1 FROM pg_proc WHERE proname = 'money_percent'")
            || (!exists(conn, MoneyPercentInForce) && exists(conn, MoneyPercentOurs)))
            exec(conn, moneyPercentFunction().constData());
        if (!exists(conn, "SELECT 1 FROM pg_proc WHERE proname = 'sum_true'"))
            for (const char *sql : SumOfTruths)
                exec(conn, sql);
        exec(conn, "COMMIT");
    } catch (...) {
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

void readOnly(QSqlDatabase &db)
{
    exec(handleOf(db), "SET default_transaction_read_only = on");
}

QString columnType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Key:
        return QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    case ColumnKind::Link:
    case ColumnKind::Money:
    case ColumnKind::Integer:
        return QStringLiteral("bigint");
    case ColumnKind::YesNo:
    case ColumnKind::TimeOfDay:
    case ColumnKind::Duration:
        return QStringLiteral("integer");
    case ColumnKind::Number:
        return QStringLiteral("double precision");
    case ColumnKind::Text:
        return QStringLiteral("text");
    case ColumnKind::Date:
        return QStringLiteral("date");
    case ColumnKind::Moment:
        return QStringLiteral("timestamp(0)");
    }
    return {};
}

QString yearOf(const QString &expression)
{
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS integer)").arg(expression);
}

QString monthOf(const QString &expression)
{
    return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS integer)").arg(expression);
}

QString yearMonthOf(const QString &expression)
{
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1) AS integer)").arg(expression);
}

QString addSeconds(const QString &moment, const QString &seconds)
{
    return QStringLiteral("(%1 + (%2) * interval '1 second')").arg(moment, seconds);
}

QString secondsOfDay(const QString &moment)
{
    return QStringLiteral("CAST(EXTRACT(EPOCH FROM CAST(%1 AS time)) AS integer)").arg(moment);
}

} // namespace PgDialect
