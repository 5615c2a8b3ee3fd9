/*
 * Makes the database itself refuse any insert, update or delete of a SKASSA or KO row dated on or
 * before the latest KASSADAY day, and turns that refusal into text for the user. lock picks the
 * engine. On PostgreSQL each table gets one plpgsql function and row trigger, which compose the
 * full message in SQL. On SQLite each table gets three triggers that can only raise the fixed Rule
 * text. isRefusal recognises either engine's error by that shared text, and refusal rebuilds the
 * full message from the latest KASSADAY row.
 */
#include "core/db/closed_cash_days.h"

#include "core/db/engine.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"

#include <utility>

namespace {

// The part of the refusal both engines raise unchanged.
constexpr char16_t Rule[] = u"операции и кассовые ордера этого дня и прежних дней не добавляются, не изменяются "
                            u"и не удаляются.";

// "Касса за 12.12.2026 закрыта (закрыл Иванова, 12.12.2026 21:05): …", from
// the three pieces given as they are (texts or SQL expressions).
QString composed(const QString &day, const QString &by, const QString &at)
{
    return QStringLiteral("Касса за ") + day + QStringLiteral(" закрыта (закрыл ") + by + QStringLiteral(", ") + at
           + QStringLiteral("): ") + QString::fromUtf16(Rule);
}

// Each locked table paired with the column holding its date; both lock functions walk this list.
constexpr std::pair<const char *, const char *> Locked[] = {{"SKASSA", "KassaData"}, {"KO", "kodata"}};

void lockOnServer(Database &db)
{
    // The message is put together in SQL from the same pieces as on a file.
    const QString message = QLatin1Char('\'')
                            + composed(QStringLiteral("' || to_char(closed, 'DD.MM.YYYY') || '"),
                                       QStringLiteral("' || who || '"),
                                       QStringLiteral("' || to_char(at_moment, 'DD.MM.YYYY HH24:MI') || '"))
                            + QLatin1Char('\'');
    for (const auto &[table, column] : Locked) {
        const QString function = QString::fromLatin1(table).toLower() + QStringLiteral("_closed_day_lock");
        // An update checks both OLD and NEW, so a row can be moved neither out of a closed day nor
        // into one; with no KASSADAY row, closed is null and nothing is refused.
        SqlQuery::run(db, QStringLiteral("create or replace function %1() returns trigger language plpgsql as $$\n"
                                         "declare closed date; who text; at_moment timestamp;\n"
                                         "begin\n"
                                         "  select DayDate, ClosedBy, ClosedAt into closed, who, at_moment\n"
                                         "    from KASSADAY order by DayDate desc limit 1;\n"
                                         "  if closed is not null and (\n"
                                         "      (TG_OP <> 'INSERT' and CAST(OLD.%2 AS date) <= closed)\n"
                                         "      or (TG_OP <> 'DELETE' and CAST(NEW.%2 AS date) <= closed)) then\n"
                                         "    raise exception using errcode = 'TV001', message = %3;\n"
                                         "  end if;\n"
                                         "  if TG_OP = 'DELETE' then return OLD; end if;\n"
                                         "  return NEW;\n"
                                         "end $$")
                                  .arg(function, QLatin1String(column), message));
        // The trigger takes the function's own name, e.g. skassa_closed_day_lock on SKASSA.
        SqlQuery::run(db, QStringLiteral("create trigger %1 before insert or update or delete on %2 "
                                         "for each row execute function %1()")
                              .arg(function, QLatin1String(table)));
    }
}

void lockOnFile(Database &db)
{
    const QString closed = QStringLiteral("(select max(DayDate) from KASSADAY)");
    const QString raise = QStringLiteral("begin select raise(abort, '%1'); end").arg(QString::fromUtf16(Rule));
    for (const auto &[table, column] : Locked) {
        // %1 is the column and %2 the row alias, so day.arg("KassaData", "NEW") gives
        // substr(NEW.KassaData, 1, 10) <= the latest day, a comparison of the text's first ten
        // characters; with KASSADAY empty, max is NULL, the condition is NULL and the trigger does
        // not fire.
        const QString day = QStringLiteral("substr(%2.%1, 1, 10) <= ") + closed;
        const std::pair<const char *, QString> events[] = {
            {"insert", day.arg(QLatin1String(column), QStringLiteral("NEW"))},
            {"update", day.arg(QLatin1String(column), QStringLiteral("OLD")) + QStringLiteral(" or ")
                           + day.arg(QLatin1String(column), QStringLiteral("NEW"))},
            {"delete", day.arg(QLatin1String(column), QStringLiteral("OLD"))},
        };
        // Three triggers per table, six in all, named like SKASSA_closed_day_update.
        for (const auto &[event, when] : events)
            SqlQuery::run(db, QStringLiteral("create trigger %1_closed_day_%2 before %2 on %1 when %3 %4")
                                  .arg(QLatin1String(table), QLatin1String(event), when, raise));
    }
}

} // namespace

namespace ClosedCashDays {

void lock(Database &db)
{
    if (Engine::onServer(db))
        lockOnServer(db);
    else
        lockOnFile(db);
}

bool isRefusal(const QString &engineText)
{
    // Matching a part, not the whole, recognises both the server's composed message and SQLite's
    // bare Rule inside whatever text the engine wraps around it.
    return engineText.contains(QString::fromUtf16(Rule));
}

QString refusal(const Database &db)
{
    SqlQuery query(db, "select DayDate, ClosedBy, ClosedAt from KASSADAY order by DayDate desc limit 1");
    query.exec();
    // No day has been closed yet, so there is no day or name to give, only the rule.
    if (!query.next())
        return QString::fromUtf16(Rule);
    // The dates are formatted as the server's to_char formats them, so both engines show the same
    // message.
    const Row<"KASSADAY"> row(query);
    return composed(row.date("DayDate").toString(QStringLiteral("dd.MM.yyyy")), row.text("ClosedBy"),
                    row.moment("ClosedAt").toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

} // namespace ClosedCashDays
