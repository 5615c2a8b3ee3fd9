/*
 * Registers the planner command, which prints one day of the order journal as a single JSON object
 * built by hand as bytes. Planner::load supplies the day, and dayJson writes its date, slot
 * length, first and last slot times, master columns and order items in a fixed key order. The
 * quoted helper takes its string escaping from Qt's JSON writer. Only JSON output exists: a call
 * without --json is refused after the date is read but before the database is opened.
 */
#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/db/database.h"
#include "core/errors.h"
#include "orders/planner_day.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

// Keys are written in the order a reader of the day expects them (Qt's
// JSON objects would sort them).
QByteArray quoted(const QString &text)
{
    // Writing the text as a one-element compact array gives ["..."]. Cutting the first and last
    // bytes leaves the escaped string with its quotes, so a"b becomes "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Times are written on the 24-hour clock without seconds, for example 09:30.
QByteArray time(const QTime &t) { return quoted(t.toString(u"HH:mm")); }

// An order of a recurring booking names its series and place; others null.
QByteArray seriesJson(const SeriesPlace &series)
{
    // A series key of 0 marks an order that belongs to no series, and it is written as JSON null.
    if (series.key == 0)
        return "null";
    return "{\"key\": " + QByteArray::number(series.key) + ", \"index\": " + QByteArray::number(series.index)
           + ", \"count\": " + QByteArray::number(series.count) + "}";
}

QByteArray dayJson(const PlannerDay &day)
{
    QByteArray out = "{\"date\": " + quoted(day.date.toString(Qt::ISODate))
                     + ", \"slot_minutes\": " + QByteArray::number(day.slotMinutes)
                     + ", \"first_slot\": " + time(day.firstSlotTime())
                     + ", \"last_slot\": " + time(day.lastSlotTime()) + ", \"columns\": [";
    // The comma goes before every element except the first, so an empty list gives [] and a single
    // column leaves no trailing comma.
    for (qsizetype i = 0; i < day.columns.size(); ++i) {
        const PlannerColumn &c = day.columns[i];
        out += (i ? ", " : "") + QByteArray("{\"kod_swork\": ") + QByteArray::number(c.kod_swork)
               + ", \"name\": " + quoted(c.name) + ", \"width\": " + QByteArray::number(c.width) + "}";
    }
    out += "], \"items\": [";
    for (qsizetype i = 0; i < day.items.size(); ++i) {
        const PlannerItem &item = day.items[i];
        QByteArray lines;
        for (qsizetype l = 0; l < item.lines.size(); ++l)
            lines += (l ? ", " : "") + quoted(item.lines[l]);
        // The state is written as its integer value, not as a name.
        out += (i ? ", " : "") + QByteArray("{\"kod\": ") + QByteArray::number(item.kod)
               + ", \"zakaznomer\": " + QByteArray::number(item.zakaznomer)
               + ", \"column\": " + QByteArray::number(item.column) + ", \"start\": " + time(item.start)
               + ", \"end\": " + time(item.end) + ", \"state\": " + QByteArray::number(int(item.state))
               + ", \"caption\": " + quoted(item.caption) + ", \"lines\": [" + lines + "]"
               + ", \"series\": " + seriesJson(item.series) + "}";
    }
    // The closing brackets end both the items array and the day object, and the trailing newline
    // ends the output line.
    return out + "]}\n";
}

// The appointment book of one day, as the order journal shows it.
int planner(const CliArgs &args)
{
    const QDate date = args.date(QStringLiteral("date"));
    if (!args.has("json"))
        throw DomainError(QStringLiteral("День журнала заказов выводится только в JSON: --json"));
    const auto db = args.openCurrent();
    const QByteArray text = dayJson(Planner::load(*db, date));
    // The bytes already hold the finished UTF-8 text and go to standard output exactly as built.
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}

} // namespace

CliCommand plannerCommand()
{
    return {QStringLiteral("planner"), QStringLiteral("день журнала заказов: мастера на смене и заказы"),
            {{QStringLiteral("date"), QStringLiteral("день"), QStringLiteral("YYYY-MM-DD")},
             {QStringLiteral("json"), QStringLiteral("вывод в JSON (другого нет)")}},
            {}, {}, planner};
}
