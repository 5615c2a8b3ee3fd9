/*
 * Runs the program's SQL on PostgreSQL through libpq directly, so that it behaves as it does on
 * the SQLite path. PgStatementCache::of finds or makes one cache per driver. shape() rewrites each
 * distinct text once into $n form, with LIKE turned into ILIKE, and notes the table it writes.
 * prepared() prepares preparable texts under generated names. PgStatement binds values as texts,
 * runs the text prepared or plain, and turns a failure into DomainError or DbError. value() turns
 * the server's printed results back into the types the SQLite path gives.
 */
#include "core/db/pg_statement.h"

#include "core/date_time.h"
#include "core/db/pg_dialect.h"
#include "core/db/schema.h"
#include "core/errors.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <libpq-fe.h>

#include <cmath>
#include <optional>

namespace {

// Type numbers of the server's built-in types.
enum : Oid { BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
             Float4Oid = 700, Float8Oid = 701, DateOid = 1082, TimestampOid = 1114,
             TimestampTzOid = 1184, NumericOid = 1700 };

// Only ASCII letters, digits and underscore make a name, and a digit cannot start one, so ':1' or
// a Cyrillic letter after a colon is copied as it stands and is not taken as a parameter.
bool isNameChar(QChar c, bool first)
{
    return c == QLatin1Char('_') || (c.unicode() < 128 && (first ? c.isLetter() : c.isLetterOrNumber()));
}

// :name -> $n, the same number for every use of one name, and LIKE ->
// ILIKE; quoted texts, quoted names, comments and :: casts are left as they
// are.
QString positional(const QString &sql, QList<QString> &names)
{
    QString out;
    out.reserve(sql.size() + 8);
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A quoted text or name is copied up to its closing quote without being scanned, so a ':x'
        // or 'like' inside it stays. An unclosed quote copies the rest of the text. A doubled
        // quote ends the span and reopens it, which gives the same output.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            out += QStringLiteral("::");
            ++i;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameChar(sql[i + 1], true)) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql[end], false))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            qsizetype index = names.indexOf(name);
            if (index < 0) {
                names.append(name);
                index = names.size() - 1;
            }
            out += QLatin1Char('$') + QString::number(index + 1);
            i = end - 1;
        } else if (isNameChar(c, true) && (i == 0 || !isNameChar(sql[i - 1], false))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql[end], false))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            // The file's LIKE ignores letter case in every alphabet; the
            // server's ILIKE is that.
            if (word.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
                out += QStringLiteral("ILIKE");
            else
                out += word;
            i = end - 1;
        } else
            out += c;
    }
    return out;
}

// Only a statement that begins with INSERT INTO, UPDATE or DELETE FROM gives a table, and the name
// is upper-cased: 'update clients set ...' gives 'CLIENTS'. A WITH ... INSERT or a quoted table
// name gives an empty string.
QString writtenTableOf(const QString &sql)
{
    static const QRegularExpression write(
        QStringLiteral(R"(^\s*(?:insert\s+into|update|delete\s+from)\s+([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = write.match(sql);
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

// Values go in the server's text input forms: booleans as 1 and 0, and doubles with 17 significant
// digits so they read back unchanged. Dates, moments and times take DateTime's forms, byte arrays
// the bytea hex form ('\x' then two digits a byte), Money its integer units, and anything else its
// toString.
QByteArray textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return DateTime::dateValue(value.toDate()).toString().toUtf8();
    case QMetaType::QDateTime:
        return DateTime::momentValue(value.toDateTime()).toString().toUtf8();
    case QMetaType::QTime:
        return DateTime::timeValue(value.toTime()).toString().toUtf8();
    case QMetaType::QByteArray:
        return "\\x" + value.toByteArray().toHex();
    default:
        if (value.metaType() == QMetaType::fromType<Money>())
            return QByteArray::number(qint64(value.value<Money>().units()));
        return value.toString().toUtf8();
    }
}

// The server folds unquoted names to lower case; the program looks its
// columns up ignoring case but shows and prints them as the file gives
// them: an alias as the SQL writes it, a column as its table declares it.
QString spelledAs(const QString &folded, const QString &sql)
{
    // Tries, in this order, an 'AS name' alias returned as the SQL writes it, then a column of
    // that name in a table named after FROM, JOIN, INTO or UPDATE, then any schema column matching
    // without case. After that it tries the word as the SQL spells it, and last the folded name.
    // For example 'select count(*) as Total' gives 'Total', not 'total'.
    const QString name = QRegularExpression::escape(folded);
    const QRegularExpression alias(QStringLiteral("\\bas\\s+(%1)\\b").arg(name), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = alias.match(sql); match.hasMatch())
        return match.captured(1);
    static const QRegularExpression tableNamed(QStringLiteral("\\b(?:from|join|into|update)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (auto it = tableNamed.globalMatch(sql); it.hasNext();)
        if (const ColumnDef *c = Schema::column(it.next().captured(1), folded))
            return c->name;
    for (const TableDef &t : Schema::tables())
        for (const ColumnDef &c : t.columns)
            if (c.name.compare(folded, Qt::CaseInsensitive) == 0)
                return c.name;
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(name), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = word.match(sql);
    return match.hasMatch() ? match.captured(0) : folded;
}

// The server prepares queries and writes, not commands such as BEGIN or CREATE.
bool isPreparable(const QByteArray &sql)
{
    // Only the first seven characters after trimming are looked at, in lower case. A leading
    // comment or parenthesis therefore makes a text unpreparable, and it runs through PQexecParams
    // instead.
    const QByteArray head = sql.trimmed().left(7).toLower();
    return head.startsWith("select") || head.startsWith("insert") || head.startsWith("update")
           || head.startsWith("delete") || head.startsWith("with");
}

bool changesSchema(const QByteArray &sql)
{
    // exec() asks this only after a successful run, so shapes and prepared plans made against the
    // old tables are dropped.
    const QByteArray head = sql.trimmed().left(6).toLower();
    return head.startsWith("create") || head.startsWith("alter") || head.startsWith("drop");
}

// The number of names prepared on one session before prepared() forgets them all and starts
// filling again.
constexpr int MaxPrepared = 500;

} // namespace

namespace {

// Kept on the driver, which the connection owns, so the cache lives and dies
// with the server session whose prepared statements it names.
class CacheHolder : public QObject
{
public:
    // With the driver as Qt parent, the holder and its cache are deleted when the driver is
    // destroyed.
    CacheHolder(PGconn *conn, QObject *driver) : QObject(driver), cache(conn) {}
    PgStatementCache cache;
};

} // namespace

// The holder is found by its object name among the driver's direct children. The first call for a
// connection creates it and takes the libpq handle, which throws DbError if the driver has closed
// the connection.
PgStatementCache &PgStatementCache::of(const QSqlDatabase &db)
{
    QSqlDriver *driver = db.driver();
    auto *holder = static_cast<CacheHolder *>(
        driver->findChild<QObject *>(QStringLiteral("tavrenixStatements"), Qt::FindDirectChildrenOnly));
    if (!holder) {
        holder = new CacheHolder(PgDialect::handleOf(db), driver);
        holder->setObjectName(QStringLiteral("tavrenixStatements"));
    }
    return holder->cache;
}

std::shared_ptr<PgShape> PgStatementCache::shape(const QString &sql)
{
    // operator[] inserts an empty pointer for a new text, so the reference is filled in place. The
    // shared_ptr lets a statement that is already running keep its shape after forgetAll clears
    // the map.
    std::shared_ptr<PgShape> &known = m_shapes[sql];
    if (!known) {
        known = std::make_shared<PgShape>();
        // positional fills names in first-use order, so names[i] is the parameter $(i+1).
        known->sql = positional(sql, known->names).toUtf8();
        known->writtenTable = writtenTableOf(sql);
    }
    return known;
}

const QByteArray *PgStatementCache::prepared(const QByteArray &sql, int parameters, const QString &shown)
{
    // The key is the final text with any suffix, so one statement run with and without RETURNING
    // is prepared under two names.
    if (const auto found = m_prepared.constFind(sql); found != m_prepared.cend())
        return &found.value();
    if (!isPreparable(sql))
        return nullptr;
    // Texts built with values in them would otherwise pile up on the server.
    if (m_prepared.size() >= MaxPrepared)
        forgetAll();
    // The counter is not reset by forgetAll, so a new name does not repeat one already used on
    // this session.
    const QByteArray name = "tavrenix_" + QByteArray::number(++m_named);
    // The null type array leaves every $n's type for the server to infer from where it is used.
    PGresult *result = PQprepare(m_conn, name.constData(), sql.constData(), parameters, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        // When libpq returns no result object, the connection's own error message is reported
        // instead.
        const QString error = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn));
        PQclear(result);
        throw DbError(QStringLiteral("Ошибка базы данных: %1\n%2").arg(error.trimmed(), shown.simplified()));
    }
    PQclear(result);
    return &m_prepared.insert(sql, name).value();
}

void PgStatementCache::forgetAll()
{
    // DEALLOCATE ALL is sent only if something was prepared. Its result is discarded, and the maps
    // are cleared whatever it returned.
    if (!m_prepared.isEmpty())
        PQclear(PQexec(m_conn, "DEALLOCATE ALL"));
    m_prepared.clear();
    m_shapes.clear();
}

PgStatement::PgStatement(PGconn *conn, PgStatementCache &cache, const QString &sql)
    : m_conn(conn)
    , m_cache(cache)
    , m_shape(cache.shape(sql))
    , m_original(sql)
{
    // There is one text slot and one null flag per distinct name, and every parameter stays SQL
    // NULL until bind() sets it.
    m_values.resize(m_shape->names.size());
    m_nulls.fill(true, m_shape->names.size());
}

PgStatement::~PgStatement()
{
    PQclear(m_result);
}

bool PgStatement::bind(const QString &name, const QVariant &value)
{
    // Both ':x' and 'x' are accepted. A name the SQL never uses returns false and binds nothing.
    const qsizetype index = m_shape->names.indexOf(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name);
    if (index < 0)
        return false;
    // A null value becomes a null pointer in exec(), so the server receives SQL NULL, not an empty
    // text.
    m_nulls[index] = value.isNull();
    m_values[index] = value.isNull() ? QByteArray() : textOf(value);
    return true;
}

void PgStatement::exec(const QString &suffix)
{
    // The previous run's result and cursor are cleared first, so after a failing run next()
    // returns false and value() is empty.
    PQclear(m_result);
    m_result = nullptr;
    m_rows = 0;
    m_row = -1;
    m_suffixed = !suffix.isEmpty();
    QList<const char *> values(m_values.size());
    for (qsizetype i = 0; i < m_values.size(); ++i)
        values[i] = m_nulls[i] ? nullptr : m_values[i].constData();
    // The suffix is appended after the rewrite and is not scanned by positional, so a :name inside
    // it does not become a parameter.
    const QByteArray sql = m_suffixed ? m_shape->sql + suffix.toUtf8() : m_shape->sql;
    const int count = int(values.size());
    const QByteArray *prepared = m_cache.prepared(sql, count, m_original);
    // Preparable texts run by name and others as a one-off parameterised call. Both send values as
    // text and ask for text results.
    m_result = prepared ? PQexecPrepared(m_conn, prepared->constData(), count, values.constData(), nullptr, nullptr, 0)
                        : PQexecParams(m_conn, sql.constData(), count, nullptr, values.constData(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(m_result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const QString error = QString::fromUtf8(m_result ? PQresultErrorMessage(m_result) : PQerrorMessage(m_conn));
        std::optional<QString> refusal;
        // Only the primary message is kept for the refusal, so the user sees the rule's own words
        // without the server's severity, detail or context.
        if (m_result && qstrcmp(PQresultErrorField(m_result, PG_DIAG_SQLSTATE), "TV001") == 0)
            refusal = QString::fromUtf8(PQresultErrorField(m_result, PG_DIAG_MESSAGE_PRIMARY));
        PQclear(m_result);
        m_result = nullptr;
        // A failed prepared text leaves the name map, so its next run prepares it again under a
        // fresh name.
        if (prepared)
            m_cache.drop(sql);
        // The program's own rules kept by the server (a closed cash day)
        // raise their refusal under the program's own error code.
        if (refusal)
            throw DomainError(*refusal);
        throw DbError(QStringLiteral("Ошибка базы данных: %1\n%2").arg(error.trimmed(), m_original.simplified()));
    }
    // The row count is zero for commands that return no rows, so next() then yields nothing.
    m_rows = PQntuples(m_result);
    // This runs only after success, so a failed CREATE leaves the cache as it was.
    if (changesSchema(sql))
        m_cache.forgetAll();
}

qint64 PgStatement::rowsChanged() const
{
    // PQcmdTuples gives the count as text and leaves it empty for commands without one, which
    // toLongLong reads as 0.
    return m_result ? QByteArray(PQcmdTuples(m_result)).toLongLong() : 0;
}

bool PgStatement::next()
{
    // m_row starts at -1 and stops at m_rows. With two rows the calls go -1→0 true, 0→1 true, 1→2
    // false, and every later call is false.
    if (!m_result || m_row >= m_rows)
        return false;
    ++m_row;
    return m_row < m_rows;
}

int PgStatement::columnCount() const
{
    return m_result ? PQnfields(m_result) : 0;
}

QString PgStatement::columnName(int index) const
{
    // The server reports each column name folded to lower case, and spelledAs recovers the
    // spelling the SQL or the schema uses.
    const auto spelled = [&](int i) { return spelledAs(QString::fromUtf8(PQfname(m_result, i)), m_original); };
    // A run with RETURNING has columns of its own.
    if (m_suffixed)
        return index >= 0 && index < columnCount() ? spelled(index) : QString();
    // For a plain run the names are worked out once per shape and shared by every statement of
    // that text. Suffixed runs never store theirs here, so RETURNING columns do not overwrite
    // them.
    QList<QString> &names = m_shape->columnNames;
    if (names.isEmpty())
        for (int i = 0; i < columnCount(); ++i)
            names.append(spelled(i));
    // An index out of range gives an empty string.
    return names.value(index);
}

bool PgStatement::isNull(int index) const
{
    // With no current row every column reads as null, so value() gives an empty QVariant before
    // the first next() or after the last row.
    return !hasRow() || PQgetisnull(m_result, m_row, index);
}

const char *PgStatement::text(int index) const
{
    // There is no bounds check here: the caller needs a current row and a valid index. A null
    // reads as an empty string.
    return PQgetvalue(m_result, m_row, index);
}

int PgStatement::textLength(int index) const
{
    return PQgetlength(m_result, m_row, index);
}

QVariant PgStatement::value(int index) const
{
    if (index < 0 || index >= columnCount() || isNull(index))
        return {};
    // fromRawData wraps the result's own bytes without copying them, so they are valid only while
    // m_result lives. Each branch below makes an owned value from them.
    const QByteArray raw = QByteArray::fromRawData(text(index), textLength(index));
    switch (PQftype(m_result, index)) {
    case BoolOid:
        // Booleans arrive as 't' or 'f' and become 1 or 0 as qint64, the integers the file gives
        // for a comparison.
        return qint64(raw == "t" ? 1 : 0);
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return raw.toLongLong();
    case Float4Oid:
    case Float8Oid:
        return raw.toDouble();
    case NumericOid:
        // A sum of whole numbers is whole, as in the file; an average is not.
        if (!raw.contains('.'))
            return raw.toLongLong();
        return raw.toDouble();
    case TimestampOid:
    case TimestampTzOid:
        // Only the first 19 characters, 'YYYY-MM-DD HH:MM:SS' under the ISO DateStyle, are kept,
        // which drops fractional seconds and any zone offset.
        return QString::fromLatin1(raw.left(19));
    case ByteaOid:
        // bytea arrives in hex output form, '\x' followed by two hex digits a byte, and the
        // two-character prefix is skipped before decoding.
        return QByteArray::fromHex(raw.mid(2));
    default:
        return QString::fromUtf8(raw);
    }
}
