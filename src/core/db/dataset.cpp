#include "core/db/dataset.h"

#include "core/date_time.h"
#include "core/db/pg_statement.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/money.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <vector>

Q_LOGGING_CATEGORY(lcDatasetFields, "tavrenix.dataset.fields")

int Dataset::indexOf(QStringView column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Dataset::requireIndex(QStringView column) const
{
    const int index = indexOf(column);
    if (index < 0) {
        const QString dataset = nameShown();
        qCWarning(lcDatasetFields).noquote() << "unknown field" << column.toString() << "in dataset" << dataset;
        throw DomainError(QStringLiteral("Нет поля %1 в наборе данных %2").arg(column, dataset));
    }
    return index;
}

QVariant Dataset::value(int row, QStringView column) const
{
    return rows.at(row).at(requireIndex(column));
}

int Dataset::rowOf(QStringView field, const QVariant &key) const
{
    if (key.isNull() || rows.isEmpty())
        return -1;
    const int index = requireIndex(field);
    for (int row = 0; row < rowCount(); ++row)
        if (rows[row][index] == key)
            return row;
    return -1;
}

int Dataset::addColumn(const QString &name, ColumnKind kind)
{
    columns.append({name, kind});
    for (QVariantList &row : rows)
        row.append(QVariant());
    return int(columns.size() - 1);
}

qint64 Dataset::integer(int row, QStringView column) const { return value(row, column).toLongLong(); }
double Dataset::number(int row, QStringView column) const { return value(row, column).toDouble(); }
bool Dataset::yesNo(int row, QStringView column) const { return value(row, column).toBool(); }
QString Dataset::text(int row, QStringView column) const { return value(row, column).toString(); }
QDate Dataset::date(int row, QStringView column) const { return value(row, column).toDate(); }
QDateTime Dataset::moment(int row, QStringView column) const { return value(row, column).toDateTime(); }

Money Dataset::money(int row, QStringView column) const
{
    return money(row, requireIndex(column));
}

Money Dataset::money(int row, int index) const
{
    const QVariant &v = value(row, index);
    return v.isNull() ? Money() : v.value<Money>();
}

Money Dataset::moneyTotal(QStringView column) const
{
    const int index = requireIndex(column);
    Money total;
    for (int r = 0; r < rowCount(); ++r)
        total += money(r, index);
    return total;
}

qint64 Dataset::integerTotal(QStringView column) const
{
    const int index = requireIndex(column);
    qint64 total = 0;
    for (int r = 0; r < rowCount(); ++r)
        total += integer(r, index);
    return total;
}

QVariant Dataset::toStorage(const QVariant &value, ColumnKind kind)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Money:
        return qint64(value.value<Money>().units());
    case ColumnKind::YesNo:
        return value.toBool() ? 1 : 0;
    case ColumnKind::Date:
        return DateTime::dateValue(value.toDate());
    case ColumnKind::Moment:
        return DateTime::momentValue(value.toDateTime());
    default:
        return value;
    }
}

namespace {

// The texts a column held lately, by their UTF-8. A column repeats a few
// texts over thousands of rows (a service's name, a master's, "Продажа
// сопутствующих товаров" on most of a year's cash rows); those rows share one
// QString instead of each converting and allocating its own.
class RecentTexts
{
public:
    QString text(const char *utf8, qsizetype size)
    {
        if (size == 0)
            return QString::fromUtf8(utf8, size);
        if (m_slots.empty())
            m_slots.resize(Slots);
        const QByteArrayView bytes(utf8, size);
        Slot &slot = m_slots[slotOf(bytes)];
        if (slot.bytes != bytes) {
            // Resizing keeps the slot's buffer, so a text seen once costs no allocation here.
            slot.bytes.resize(size);
            std::copy(utf8, utf8 + size, slot.bytes.data());
            slot.text = QString::fromUtf8(utf8, size);
        }
        return slot.text;
    }

private:
    static constexpr int Slots = 64;
    // A slot from the length and the first and last bytes: a clash only
    // costs a conversion, and a full hash of every text cost more than the
    // sharing saved on a year's notes.
    static int slotOf(QByteArrayView bytes)
    {
        const auto byte = [&bytes](qsizetype i) { return uint(uchar(bytes[i])); };
        const qsizetype size = bytes.size();
        const uint mix = uint(size) * 31 + byte(0) * 7 + byte(size / 2) * 3 + byte(size - 1)
                         + (size > 3 ? byte(size - 3) * 11 : 0);
        return int(mix % Slots);
    }
    struct Slot {
        QByteArray bytes;
        QString text;
    };
    std::vector<Slot> m_slots;
};

// One value of SQLite's current row, as it stores it. The value is taken
// once and read through sqlite3_value_*: each sqlite3_column_* call locks,
// checks and unlocks the statement again, three or four times per value
// over a year's rows. SQLite calls such a value unprotected, which matters
// only to a connection shared between threads; each thread here has its own.
struct FileValue {
    FileValue(sqlite3_stmt *statement, int index)
        : value(sqlite3_column_value(statement, index)), type(sqlite3_value_type(value))
    {
    }
    sqlite3_value *value;
    int type;
    bool isNull() const { return type == SQLITE_NULL; }
    qint64 integer() const
    {
        // Sums of money columns come back as REAL when a percent took part.
        return type == SQLITE_FLOAT ? qint64(std::llround(sqlite3_value_double(value)))
                                    : qint64(sqlite3_value_int64(value));
    }
    double number() const { return sqlite3_value_double(value); }
    // The stored UTF-8 as it is: asking SQLite for UTF-16 made it convert
    // into a buffer of its own that was then copied again.
    QByteArrayView utf8() const
    {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return {text, sqlite3_value_bytes(value)};
    }
};

// One value of a server's current row, where every value comes as text.
struct ServerValue {
    const PgStatement &statement;
    int index;
    bool isNull() const { return statement.isNull(index); }
    QByteArrayView utf8() const { return {statement.text(index), statement.textLength(index)}; }
    qint64 integer() const
    {
        const QByteArray raw = QByteArray::fromRawData(statement.text(index), statement.textLength(index));
        bool whole = false;
        const qint64 value = raw.toLongLong(&whole);
        // "t"/"f" of a comparison, or a decimal where a percent took part.
        if (whole)
            return value;
        if (raw == "t" || raw == "f")
            return qint64(raw == "t" ? 1 : 0);
        return qint64(std::llround(raw.toDouble()));
    }
    double number() const { return QByteArray::fromRawData(statement.text(index), statement.textLength(index)).toDouble(); }
};

// A value of the current row in the form its kind takes in a dataset, read
// straight from the engine's own row. Dates and moments are parsed from the
// UTF-8 itself: a year's cash rows made a text and a QVariant of each only
// to unwrap them again.
template <class Value>
QVariant typedValue(const Value &value, ColumnKind kind, RecentTexts &texts)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Key:
    case ColumnKind::Link:
    case ColumnKind::Integer:
    case ColumnKind::TimeOfDay:
    case ColumnKind::Duration:
        return value.integer();
    case ColumnKind::Money:
        return QVariant::fromValue(Money::fromUnits(value.integer()));
    case ColumnKind::Number:
        return value.number();
    case ColumnKind::YesNo:
        return value.integer() != 0;
    case ColumnKind::Text: {
        const QByteArrayView text = value.utf8();
        return texts.text(text.data(), text.size());
    }
    case ColumnKind::Date: {
        const QByteArrayView text = value.utf8();
        return DateTime::dateFromText(text.data(), text.size());
    }
    case ColumnKind::Moment: {
        const QByteArrayView text = value.utf8();
        return DateTime::momentFromText(text.data(), text.size());
    }
    }
    return {};
}

} // namespace

Dataset Dataset::read(SqlQuery &query, const QStringList &tables, const QList<DatasetColumn> &kinds)
{
    Dataset result;
    result.name = tables.join(QLatin1Char('+'));
    const int count = query.columnCount();
    for (int i = 0; i < count; ++i) {
        const QString name = query.columnName(i);
        ColumnKind kind = ColumnKind::Text;
        bool found = false;
        for (const DatasetColumn &k : kinds)
            if (k.name.compare(name, Qt::CaseInsensitive) == 0) {
                kind = k.kind;
                found = true;
                break;
            }
        for (int t = 0; !found && t < tables.size(); ++t)
            if (const ColumnDef *c = Schema::column(tables[t], name)) {
                kind = c->kind;
                found = true;
            }
        result.columns.append({name, kind});
    }
    std::vector<RecentTexts> texts(count);
    if (const PgStatement *server = query.serverStatement()) {
        while (query.next()) {
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row.append(typedValue(ServerValue{*server, i}, result.columns[i].kind, texts[i]));
            result.rows.append(std::move(row));
        }
        return result;
    }
    sqlite3_stmt *statement = query.statement();
    while (query.next()) {
        QVariantList row(count);
        QVariant *cell = row.data();
        for (int i = 0; i < count; ++i)
            cell[i] = typedValue(FileValue(statement, i), result.columns[i].kind, texts[i]);
        result.rows.append(std::move(row));
    }
    return result;
}
