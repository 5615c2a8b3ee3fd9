/*
 * Collects the validation failures of one save and turns them into a single DomainError, plus two
 * directory checks that query the database directly. Each check method goes through that() and
 * returns the same object so checks chain, and done() throws only when at least one message was
 * gathered. The tree check walks KOD_TOP links upward from the chosen parent.
 */
#include "core/directories/input_check.h"

#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/money.h"

#include <cmath>

InputCheck &InputCheck::that(bool ok, const QString &message)
{
    // A failing check only records its message; nothing throws until done().
    if (!ok)
        m_messages << message;
    return *this;
}

InputCheck &InputCheck::required(const QString &value, const QString &message)
{
    // Whitespace-only text counts as blank.
    return that(!value.trimmed().isEmpty(), message);
}

InputCheck &InputCheck::fits(const QString &column, const QString &value, const QString &caption)
{
    // An empty problem text means the value fits its column of m_table.
    const QString problem = RecordWriter::textProblem(m_table, column, value, caption);
    return that(problem.isEmpty(), problem);
}

InputCheck &InputCheck::percent(double value, const QString &caption)
{
    // NaN and infinities fail, as do values outside 0 to 100.
    return that(std::isfinite(value) && value >= 0 && value <= 100,
                QStringLiteral("«%1»: процент должен быть от 0 до 100!").arg(caption));
}

InputCheck &InputCheck::notNegative(const Money &value, const QString &caption)
{
    return that(!value.isNegative(), QStringLiteral("«%1»: сумма не может быть отрицательной!").arg(caption));
}

InputCheck &InputCheck::payment(const Money &value, const QString &caption)
{
    // A value with fractions of a kopeck reports only this message and skips the limit check.
    if (!value.isWholeKopecks())
        return that(false, QStringLiteral("«%1»: сумма указывается в рублях и копейках,"
                                          " не больше двух знаков после запятой!").arg(caption));
    // The limit applies to the absolute value, so negative amounts are bounded too.
    return that(value.abs() <= Money::maxPayment(), QStringLiteral("«%1»: сумма не может быть больше %2!")
                                                        .arg(caption, Money::maxPayment().toDisplayString()));
}

void InputCheck::done() const
{
    // Messages are joined one per line, in the order the checks ran.
    if (!m_messages.isEmpty())
        throw DomainError(m_messages.join('\n'));
}

namespace Directory {

void requireRow(const Database &db, const QString &table, const QString &keyColumn, qint64 key, const QString &message)
{
    // Table and column names are spliced into the SQL text; a missing row gives a null scalar.
    if (SqlQuery::scalar(db, QStringLiteral("select 1 from %1 where %2 = :key").arg(table, keyColumn), {{"key", key}}).isNull())
        throw DomainError(message);
}

void checkTreeParent(const Database &db, const QString &table, const QString &deleteColumn, qint64 kod, qint64 kod_top)
{
    if (kod_top == -1)
        return;
    // Walk up from the chosen parent: reaching the row itself means a cycle.
    qint64 group = kod_top;
    // The walk stops when KOD_TOP reaches -1, the top level.
    for (int depth = 0; group != -1; ++depth) {
        // kod 0 is a new row, which cannot be an ancestor, so only existing rows are compared.
        if (kod != 0 && group == kod)
            throw DomainError(QStringLiteral("Группу нельзя перенести в саму себя или в свою подгруппу!"));
        SqlQuery query(db, QStringLiteral("select KOD_TOP, TTOP, %1 as deleted from %2 where KOD = :kod").arg(deleteColumn, table));
        query.bind("kod", group);
        query.exec();
        const bool found = query.next();
        // Only the chosen parent itself must exist, be a group (TTOP 1) and not be deleted;
        // ancestors above it are not checked this way.
        if (depth == 0 && (!found || query.value("TTOP").toInt() != 1 || query.value("deleted").toBool()))
            throw DomainError(QStringLiteral("Выбранная группа не найдена!"));
        // The depth cap ends the walk if a chain loops without passing through kod.
        if (!found || depth > 10000)
            return;   // a broken chain above the parent is shown at the top level
        group = query.value("KOD_TOP").toLongLong();
    }
}

} // namespace Directory
