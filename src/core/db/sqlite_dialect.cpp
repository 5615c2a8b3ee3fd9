#include "core/db/sqlite_dialect.h"

#include "core/db/change_notice.h"
#include "core/errors.h"
#include "core/money.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

QString textArgument(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char16_t *>(sqlite3_value_text16(value));
    const int bytes = sqlite3_value_bytes16(value);
    return QString::fromUtf16(text, bytes / 2);
}

void resultText(sqlite3_context *context, const QString &text)
{
    sqlite3_result_text16(context, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

template <QString (QString::*Fold)() const &>
void foldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, (textArgument(argv[0]).*Fold)());
}

// LIKE with % and _ (and an optional escape character), comparing case-folded
// text. Iterative with backtracking on the last %, so it is linear for the
// patterns a search box produces.
bool likeMatch(const QString &pattern, const QString &text, QChar escape)
{
    qsizetype p = 0, t = 0, starP = -1, starT = -1;
    while (t < text.size()) {
        if (p < pattern.size()) {
            QChar pc = pattern[p];
            if (pc == QLatin1Char('%')) {
                starP = ++p;
                starT = t;
                continue;
            }
            bool literal = false;
            if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
                pc = pattern[p + 1];
                literal = true;
            }
            if ((!literal && pc == QLatin1Char('_')) || pc == text[t]) {
                p += literal ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = textArgument(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0].toCaseFolded();
    }
    const QString pattern = textArgument(argv[0]).toCaseFolded();
    const QString text = textArgument(argv[1]).toCaseFolded();
    sqlite3_result_int(context, likeMatch(pattern, text, escape) ? 1 : 0);
}

// money_percent(amount, percent): percent % of an amount of ten-thousandths,
// rounded exactly as Money::percent does, so a figure summed in SQL and the
// same figure worked out in a dialog agree to the last ten-thousandth.
void moneyPercentFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const qint64 amount = sqlite3_value_type(argv[0]) == SQLITE_FLOAT ? std::llround(sqlite3_value_double(argv[0]))
                                                                      : sqlite3_value_int64(argv[0]);
    const double percent = sqlite3_value_double(argv[1]);   // an empty percent reads as 0
    try {
        sqlite3_result_int64(context, Money::fromUnits(amount).percent(Percent::fromNumber(percent)).units());
    } catch (const DomainError &) {
        sqlite3_result_error(context, "money_percent: overflow", -1);
    }
}

// The collation behind caseless(): texts compared after folding case, so
// "Стрижка" and "стрижка" are equal, and ordered consistently otherwise.
int caselessCollation(void *, int leftBytes, const void *left, int rightBytes, const void *right)
{
    const auto l = QStringView(static_cast<const char16_t *>(left), leftBytes / 2);
    const auto r = QStringView(static_cast<const char16_t *>(right), rightBytes / 2);
    return l.compare(r, Qt::CaseInsensitive);
}

constexpr const char *CaselessCollation = "caseless";

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DbError(QStringLiteral("Ошибка базы данных: %1").arg(query.lastError().text()));
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
    if (!sqlite)
        throw DbError(QStringLiteral("Ошибка базы данных: нет соединения SQLite"));
    return sqlite;
}

void rowWritten(void *notice, int, const char *, const char *table, sqlite3_int64)
{
    // The change log grows with every write: announcing it would wake every
    // window that watches any table; the log's window watches them all.
    if (std::strcmp(table, "AUDITLOG") == 0)
        return;
    static_cast<ChangeNotice *>(notice)->rowWritten(QString::fromUtf8(table));
}

// The table a DROP TABLE being prepared names. SQLite asks the drop, then
// a delete of that table, one after the other.
thread_local std::string droppedTable;

// A delete of a whole table would skip the row hook (SQLite empties the
// table at once); answering IGNORE to a delete makes it go row by row. Not
// for SQLite's own schema table, nor for the delete a DROP TABLE asks
// about: there IGNORE would quietly cancel the drop, reported as done.
int deleteRowByRow(void *, int action, const char *table, const char *, const char *, const char *)
{
    const bool partOfDrop = action == SQLITE_DELETE && table && droppedTable == table;
    droppedTable = (action == SQLITE_DROP_TABLE || action == SQLITE_DROP_TEMP_TABLE) && table ? table : "";
    if (action != SQLITE_DELETE || !table || partOfDrop || std::strncmp(table, "sqlite_", 7) == 0)
        return SQLITE_OK;
    return SQLITE_IGNORE;
}

} // namespace

namespace SqliteDialect {

void reportWrites(QSqlDatabase &db, ChangeNotice *notice)
{
    sqlite3 *sqlite = handleOf(db);
    sqlite3_update_hook(sqlite, &rowWritten, notice);
    sqlite3_set_authorizer(sqlite, &deleteRowByRow, nullptr);
}

void prepareConnection(QSqlDatabase &db, bool readOnly)
{
    sqlite3 *sqlite = handleOf(db);
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(sqlite, "lower", 1, flags, nullptr, &foldFunction<&QString::toLower>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(sqlite, "upper", 1, flags, nullptr, &foldFunction<&QString::toUpper>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(sqlite, "like", 2, flags, nullptr, &likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(sqlite, "like", 3, flags, nullptr, &likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(sqlite, "money_percent", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &moneyPercentFunction, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(sqlite, CaselessCollation, SQLITE_UTF16_ALIGNED, nullptr, &caselessCollation, nullptr);

    // Reads the file's first page: a file that is not a database is refused
    // here. An empty file is left as it is (switching its journal would
    // write to it): the database made in it gets WAL when next opened.
    QSqlQuery schema(db);
    if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !schema.next())
        throw DbError(QStringLiteral("Ошибка базы данных: %1").arg(schema.lastError().text()));
    const bool empty = schema.value(0).toInt() == 0;
    schema.finish();
    if (!readOnly && !empty)
        exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
    exec(db, QStringLiteral("PRAGMA busy_timeout=5000"));
    exec(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Years of a salon's history run to hundreds of megabytes: read the file
    // through a memory map and keep a page cache big enough for the indexes
    // the journals and reports look rows up by.
    exec(db, QStringLiteral("PRAGMA mmap_size=1073741824"));
    exec(db, QStringLiteral("PRAGMA cache_size=-65536"));
}

void refuseWrites(QSqlDatabase &db)
{
    exec(db, QStringLiteral("PRAGMA query_only=1"));
}

QString moneyPercent(const QString &amount, const QString &percent)
{
    return QStringLiteral("money_percent(%1, %2)").arg(amount, percent);
}

QString caseless(const QString &expression)
{
    return QStringLiteral("(%1) COLLATE %2").arg(expression, QLatin1String(CaselessCollation));
}

QString yearOf(const QString &expression)
{
    return QStringLiteral("CAST(substr(%1,1,4) AS INTEGER)").arg(expression);
}

QString monthOf(const QString &expression)
{
    return QStringLiteral("CAST(substr(%1,6,2) AS INTEGER)").arg(expression);
}

QString yearMonthOf(const QString &expression)
{
    return QStringLiteral("CAST(substr(%1,1,4)||substr(%1,6,2) AS INTEGER)").arg(expression);
}

QString cacheSizeStatement(qint64 setting)
{
    return QStringLiteral("PRAGMA cache_size=%1").arg(setting);
}

QString cacheSizeQuery()
{
    return QStringLiteral("PRAGMA cache_size");
}

QString addSeconds(const QString &moment, const QString &seconds)
{
    return QStringLiteral("datetime(%1,(%2)||' seconds')").arg(moment, seconds);
}

QString secondsOfDay(const QString &moment)
{
    return QStringLiteral("(CAST(substr(%1,12,2) AS INTEGER)*3600+CAST(substr(%1,15,2) AS INTEGER)*60"
                          "+CAST(substr(%1,18,2) AS INTEGER))").arg(moment);
}

} // namespace SqliteDialect
