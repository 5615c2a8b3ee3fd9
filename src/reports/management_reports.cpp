/*
 * Describes the six management reports (cash, completed orders, sold subscriptions, top services,
 * top goods and best clients) and serves them to the window, the command line and the printout.
 * managementReports builds the descriptions once, and managementReport finds one by its
 * command-line name. For a report, parseReportFilter turns typed text into a filter value,
 * reportParams turns filter values and the period into dataset parameters, and readReport opens
 * the report's dataset with them. The rows then go either to reportJson or to printReport. Both
 * use the report's columns and figures, and printReport also uses its chart. The chart builders
 * ranked, ordersPerMaster and takings only read the rows they are given.
 */
#include "reports/management_reports.h"

#include "core/db/dataset_json.h"
#include "core/errors.h"
#include "core/money.h"
#include "core/order_state.h"
#include "core/reports/a7rep.h"
#include "core/reports/dataset_bands.h"
#include "core/reports/salon_document.h"
#include "reports/xlsx_chart.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

using K = ColumnKind;

// Wraps a sum so that its QVariant keeps the Money type; ReportFigure::kind tells money from a
// count only by that type.
QVariant money(Money value)
{
    return QVariant::fromValue(value);
}

// The largest totals of `value` by bar, at most `limit` of them, the
// largest first (equal totals by label, so the chart is the same each time).
// `bar` gives a row's key and label: rows of one key add up to one bar.
ReportChart ranked(const Dataset &rows, const std::function<std::pair<QString, QString>(int row)> &bar,
                   QStringView value, int limit, const QString &title)
{
    // The value column is looked up once, before the loop, and each row then reads it by index.
    const int valueIndex = rows.requireIndex(value);
    // Rows of one key add into one entry. The label is taken from the last row seen for that key,
    // which for byName is the key itself.
    QHash<QString, std::pair<QString, Money>> totals;   // by key: label, total
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto [key, label] = bar(r);
        auto &total = totals[key];
        total.first = label;
        total.second += rows.money(r, valueIndex);
    }
    QList<std::pair<QString, Money>> bars;
    for (const auto &[label, total] : std::as_const(totals))
        bars.append({label, total});
    // Larger totals come first, and equal totals are ordered by label. For example A 500, B 500
    // and C 700 give C, A, B on every run, whatever order the hash produced.
    std::sort(bars.begin(), bars.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    ReportChart chart{title, QStringLiteral("Сумма, руб."), ReportChart::Bars::Horizontal, {}, {}};
    // mid(0, limit) keeps at most `limit` bars and simply fewer when there are fewer keys.
    for (const auto &[name, total] : bars.mid(0, limit)) {
        chart.labels << name;
        chart.values << total.toDouble();
    }
    return chart;
}

// Bars by the text of one field: rows of one name are one bar.
std::function<std::pair<QString, QString>(int)> byName(const Dataset &rows, QStringView field)
{
    const int index = rows.requireIndex(field);
    // The lambda keeps a reference to `rows`, so it must be used only while that dataset lives, as
    // ranked does within one call.
    return [&rows, index](int r) {
        const QString name = rows.text(r, index);
        return std::pair{name, name};
    };
}

// Completed orders per master: how many orders of each master were carried
// out in the period, the busiest first.
ReportChart ordersPerMaster(const Dataset &rows)
{
    const int master = rows.requireIndex(u"workname");
    // The order key is counted rather than the rows, because an order brings one row per line.
    const int order = rows.requireIndex(u"kod_zplan");
    const int state = rows.requireIndex(u"zakaztype");
    QHash<QString, QSet<qint64>> orders;
    // Only rows of executed orders count, and the set holds each order once. An executed order
    // with three lines adds 1 to its master, not 3.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.integer(r, state) == int(OrderState::Executed))
            orders[rows.text(r, master)].insert(rows.integer(r, order));
    QList<std::pair<QString, qint64>> bars;
    // Every master gets a bar: unlike ranked, the list is not cut to a limit.
    for (auto it = orders.cbegin(); it != orders.cend(); ++it)
        bars.append({it.key(), it.value().size()});
    std::sort(bars.begin(), bars.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    ReportChart chart{QStringLiteral("Выполненные заказы по мастерам"), QStringLiteral("Заказов"),
                      ReportChart::Bars::Horizontal, {}, {}};
    for (const auto &[name, n] : bars) {
        chart.labels << name;
        chart.values << double(n);
    }
    return chart;
}

// The takings (income) of each day of the period, days without any at 0; a
// period longer than two months goes by month, so the bars stay readable.
ReportChart takings(const Dataset &rows, const Period &period)
{
    const QDate &from = period.first;
    const QDate &to = period.last;
    // A span of up to 62 days stays by day and 63 days or more goes by month, so a two-month
    // period still shows each day.
    const bool byMonth = from.daysTo(to) > 62;
    // In month mode every day maps to the first of its month, which is the key of that month's
    // bar.
    const auto slot = [byMonth](const QDate &day) { return byMonth ? QDate(day.year(), day.month(), 1) : day; };
    QMap<QDate, Money> perSlot;
    // Every slot of the period is created up front at zero, so quiet days or months still get a
    // bar. In month mode the first slot is the first of the starting month, even when the period
    // starts later in it.
    for (QDate day = slot(from); day.isValid() && day <= to; day = byMonth ? day.addMonths(1) : day.addDays(1))
        perSlot.insert(day, Money());
    const int moment = rows.requireIndex(u"KassaData");
    const int income = rows.requireIndex(u"pr_rash");
    const int amount = rows.requireIndex(u"calcSumma");
    // Rows come in time order, so a slot is looked up only when a row falls
    // outside the one before, which ends before `until`.
    auto current = perSlot.end();
    QDate until;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Only income rows count as takings; expense rows are skipped.
        if (!rows.yesNo(r, income))
            continue;
        const QDate day = rows.moment(r, moment).date();
        // A new slot is looked up when the row's day is before the current slot's key or on or
        // after `until`, the start of the next slot. A day outside the prefilled range gets its
        // own zero slot.
        if (current == perSlot.end() || day < current.key() || day >= until) {
            const QDate key = slot(day);
            current = perSlot.find(key);
            if (current == perSlot.end())
                current = perSlot.insert(key, Money());
            // `until` is the exclusive end of the current slot: the next day, or the first of the
            // next month.
            until = byMonth ? key.addMonths(1) : key.addDays(1);
        }
        *current += rows.money(r, amount);
    }
    ReportChart chart{byMonth ? QStringLiteral("Выручка по месяцам") : QStringLiteral("Выручка по дням"),
                      QStringLiteral("Сумма, руб."), ReportChart::Bars::Vertical, {}, {}};
    for (auto it = perSlot.cbegin(); it != perSlot.cend(); ++it) {
        // QMap keeps the keys in date order, so the bars run left to right in time.
        chart.labels << it.key().toString(byMonth ? QStringLiteral("MM.yyyy") : QStringLiteral("dd.MM"));
        chart.values << it.value().toDouble();
    }
    return chart;
}

// The "Line" band of the printout: the shown columns in their markers.
QList<BandField> printedLine(const QList<ReportColumn> &columns)
{
    QList<BandField> fields;
    for (const ReportColumn &column : columns)
        if (!column.hidden)
            fields.append({column.marker.isEmpty() ? '#' + column.field + '#' : column.marker, column.field,
                           column.format});
    return fields;
}

// Prints a moment as its hours and minutes. A null stays null rather than turning into "00:00",
// and the extra arguments are not used.
QVariant timeOfDay(const QVariant &value, const QVariantList &)
{
    return value.isNull() ? QVariant() : QVariant(value.toDateTime().toString(QStringLiteral("hh:mm")));
}

ManagementReport completedOrders()
{
    ManagementReport r;
    r.name = QStringLiteral("completed-orders");
    r.title = QStringLiteral("Отчет о выполненных заказах");
    r.dataset = QStringLiteral("dbVipZakaz");
    r.templateName = QStringLiteral("Отчет о выполненных заказах.xlsx");
    // These filter names are also what reportParams looks for when it passes values to the
    // dataset.
    r.filters = {{"workname", K::Text}, {"clientfio", K::Text}, {"completed", K::YesNo}};
    // The three sum columns put their totals into the foot markers #SUMMA1#, #SUMMA2# and
    // #SUMMA3#. The hidden columns are printed nowhere but still go out as keys in reportJson.
    r.columns = {{"dt", "Дата"},
                 {.field = "zakaztimebegin", .caption = "Время", .timeOfDay = true, .format = timeOfDay},
                 {"zakazname", "Услуга"},
                 {"clientfio", "Клиент"},
                 {"workname", "Сотрудник"},
                 {"vipolnen", "Выполнен"},
                 {"price", "Цена"},
                 {.field = "summa", .caption = "Сумма", .footerSum = true, .footMarker = "#SUMMA1#"},
                 {.field = "sotrudniku", .caption = "Сотруднику", .footerSum = true, .footMarker = "#SUMMA2#"},
                 {.field = "price_seb", .caption = "Затраты", .footerSum = true, .footMarker = "#SUMMA3#"},
                 {"zakaznomer", "", false, true},
                 {"zakaztimeend", "", false, true},
                 {"pr_work", "", false, true},
                 {"prsalary", "", false, true},
                 {"zakaztype", "", false, true},
                 {"ch", "", false, true},
                 {"goods", "", false, true}};
    r.figures = [](const Dataset &rows) {
        const int goods = rows.requireIndex(u"goods");
        const int client = rows.requireIndex(u"kod_sclient");
        qint64 services = 0, goodsLines = 0;
        QSet<qint64> clients;   // those with a service line: a client who only bought goods is not counted
        for (int r = 0; r < rows.rowCount(); ++r) {
            // Each row is either a goods line or a service line, so the two counts add up to the
            // row count.
            if (rows.yesNo(r, goods)) {
                ++goodsLines;
                continue;
            }
            ++services;
            clients.insert(rows.integer(r, client));
        }
        const Money turnover = rows.moneyTotal(u"summa");
        const Money staff = rows.moneyTotal(u"sotrudniku");
        const Money costs = rows.moneyTotal(u"price_seb");
        // Profit is turnover less staff pay less costs. For example 10000 - 4000 - 1500 gives
        // 4500.
        return QList<ReportFigure>{
            {"summa", "Заказано на сумму:", money(turnover)},
            {"services", "Кол-во услуг:", services},
            {"goods", "Кол-во материалов:", goodsLines},
            {"clients", "Кол-во клиентов:", qint64(clients.size())},
            {"sotrudniku", "Сумма сотрудникам:", money(staff)},
            {"price_seb", "Сумма затрат:", money(costs)},
            {"profit", "Сумма прибыли:", money(turnover - staff - costs)},
        };
    };
    r.figuresPanel = true;
    // The chart counts executed orders per master; the period plays no part in it.
    r.chart = [](const Dataset &rows, const Period &) { return ordersPerMaster(rows); };
    return r;
}

ManagementReport cash()
{
    ManagementReport r;
    r.name = QStringLiteral("cash");
    r.title = QStringLiteral("Отчет об операциях по кассе");
    r.dataset = QStringLiteral("dbOtshetKassa");
    r.templateName = QStringLiteral("Отчет об операциях по кассе.xlsx");
    // The article filter is sent to the dataset under the name articlekod, not under its own name.
    r.filters = {{"kassamoney", K::YesNo}, {"pr_rash", K::YesNo}, {"kod_sarticle", K::Link, "articlekod"}};
    // The template of this report names its markers in its own way.
    r.columns = {{.field = "KassaData", .caption = "Дата", .marker = "#DT#"},
                 {.field = "ArticleName", .caption = "Статья", .marker = "#STATE#"},
                 {.field = "KassaPrim", .caption = "Примечание", .marker = "#PRIM#"},
                 {.field = "calcSumma", .caption = "Сумма", .footerSum = true, .marker = "#SUMMA#", .footMarker = "#SUMMA#"},
                 {.field = "KO", .caption = "KO", .format = [](const QVariant &v, const QVariantList &) {
                      // A set flag prints "КО", and an unset one a single space.
                      return QVariant(v.toBool() ? QStringLiteral("КО") : QStringLiteral(" "));
                  }},
                 {"KassaMoney", "", false, true},
                 {"pr_rash", "", false, true}};
    r.figures = [](const Dataset &rows) {
        const int cashMoney = rows.requireIndex(u"KassaMoney");
        const int income = rows.requireIndex(u"pr_rash");
        const int amount = rows.requireIndex(u"calcSumma");
        Money in[2], out[2];   // [0] non-cash, [1] cash; expenses are stored negative
        for (int r = 0; r < rows.rowCount(); ++r)
            (rows.yesNo(r, income) ? in : out)[rows.yesNo(r, cashMoney) ? 1 : 0] += rows.money(r, amount);
        // Takings add up everything, and expenses come in negative. Cash income 3000, non-cash
        // income 2000 and a cash expense of -1000 give 4000.
        return QList<ReportFigure>{
            {"calcSumma", "Итого выручка:", money(in[0] + in[1] + out[0] + out[1])},
            {"prihod_nal", "Итого нал:", money(in[1]), "Итого приход:"},
            {"prihod_beznal", "Итого безнал:", money(in[0]), "Итого приход:"},
            {"prihod", "Итого:", money(in[0] + in[1]), "Итого приход:"},
            {"rashod_nal", "Итого нал:", money(out[1]), "Итого расход:"},
            {"rashod_beznal", "Итого безнал:", money(out[0]), "Итого расход:"},
            {"rashod", "Итого:", money(out[0] + out[1]), "Итого расход:"},
        };
    };
    r.figuresPanel = true;
    // The cash report's chart shows takings per day or per month over the report's period.
    r.chart = takings;
    return r;
}

ManagementReport subscriptions()
{
    ManagementReport r;
    r.name = QStringLiteral("subscriptions");
    r.title = QStringLiteral("Отчет о проданных абонементах");
    r.dataset = QStringLiteral("dbProdAbonent");
    r.templateName = QStringLiteral("Отчет о проданных абонементов.xlsx");
    r.columns = {{"AbonementName", "Абонемент"},
                 {"AbonementNomer", "№ п/п"},
                 {"AbonementData", "Дата"},
                 {"AbonementDateStart", "С"},
                 {"AbonementDateEnd", "ПО"},
                 {"CLIENTFIO", "Ф.И.О. клиента"},
                 {.field = "pricesumcount", .caption = "Сумма", .footerSum = true, .footMarker = "#summa#"}};
    // A subscription report opens on the current month, not on today.
    r.opensOnMonth = true;
    r.figures = [](const Dataset &rows) {
        return QList<ReportFigure>{{"pricesumcount", "Сумма:", money(rows.moneyTotal(u"pricesumcount"))}};
    };
    r.chart = [](const Dataset &rows, const Period &) {
        // At most ten bars, one per subscription name, ranked by the amount sold.
        return ranked(rows, byName(rows, u"AbonementName"), u"pricesumcount", 10,
                      QStringLiteral("Продажи по абонементам"));
    };
    return r;
}

// The top services and the top goods are the same report over another table.
ManagementReport hits(const char *name, const char *title, const char *dataset, const char *templateName,
                      const char *nameField, const char *nameCaption, const char *chartTitle)
{
    ManagementReport r;
    r.name = QLatin1String(name);
    r.title = QString::fromUtf8(title);
    r.dataset = QLatin1String(dataset);
    r.templateName = QString::fromUtf8(templateName);
    r.filters = {{"completed", K::YesNo}};
    // One helper serves both the services and the goods table. Only the name column, the dataset
    // and the texts differ, while "cnt" and "sumprice" are the same in both.
    const QString field = QLatin1String(nameField);
    r.columns = {{field, QString::fromUtf8(nameCaption)},
                 {"cnt", "Количество", true},
                 {.field = "sumprice", .caption = "На сумму", .footerSum = true, .footMarker = "#summa#"}};
    r.figures = [](const Dataset &rows) {
        return QList<ReportFigure>{{"cnt", "Количество:", rows.integerTotal(u"cnt")},
                                   {"sumprice", "На сумму:", money(rows.moneyTotal(u"sumprice"))}};
    };
    const QString chartName = QString::fromUtf8(chartTitle);
    // The field and the chart title are captured by value, because this function lives on in the
    // report description after hits returns.
    r.chart = [field, chartName](const Dataset &rows, const Period &) {
        return ranked(rows, byName(rows, field), u"sumprice", 10, chartName);
    };
    return r;
}

ManagementReport bestClients()
{
    ManagementReport r;
    r.name = QStringLiteral("best-clients");
    r.title = QStringLiteral("Отчет о лучших клиентах");
    r.dataset = QStringLiteral("dbHighClient");
    r.templateName = QStringLiteral("Отчет о лучших клиентах.xlsx");
    r.filters = {{"completed", K::YesNo}};
    r.columns = {{"fio", "Ф.И.О. Клиента"},
                 {"sumcnt", "Количество", true},
                 {.field = "sumprice", .caption = "На сумму", .footerSum = true, .footMarker = "#summa#"},
                 {"platezi", "Платежи", true},
                 {"cl", "", false, true}};
    r.opensOnMonth = true;
    r.figures = [](const Dataset &rows) {
        return QList<ReportFigure>{{"sumcnt", "Количество:", rows.integerTotal(u"sumcnt")},
                                   {"sumprice", "На сумму:", money(rows.moneyTotal(u"sumprice"))},
                                   {"platezi", "Платежи:", money(rows.moneyTotal(u"platezi"))}};
    };
    r.chart = [](const Dataset &rows, const Period &) {
        // A bar per client, not per name: namesakes are different clients, told
        // apart on the chart by their numbers.
        const int kod = rows.requireIndex(u"cl");
        const int name = rows.requireIndex(u"fio");
        const int number = rows.requireIndex(u"clientkod");
        // The bar key is the client's own key, so two clients with the same name stay two bars.
        const auto client = [&](int r) {
            const qint64 key = rows.integer(r, kod);
            const qint64 clientNumber = rows.integer(r, number);
            // A client without a running number is told by the key, as the card shows it.
            const QString label = clientNumber > 0 ? QStringLiteral("%1, № %2").arg(rows.text(r, name)).arg(clientNumber)
                                                   : QStringLiteral("%1, код %2").arg(rows.text(r, name)).arg(key);
            return std::pair{QString::number(key), label};
        };
        return ranked(rows, client, u"sumprice", 10, QStringLiteral("Клиенты с наибольшей суммой заказов"));
    };
    return r;
}

} // namespace

const QList<ManagementReport> &managementReports()
{
    // The list is built on the first call and shared by every later call. Its order is the order
    // of the menu.
    static const QList<ManagementReport> reports = {
        cash(),
        completedOrders(),
        subscriptions(),
        hits("top-services", "Отчет о хитах услуг", "dbHitUslug", "Отчет о хитах услуг.xlsx", "zakazname", "Услуга",
             "Услуги с наибольшей суммой продаж"),
        hits("top-goods", "Отчет о хитах материалов", "dbHitMaterial", "Отчет о хитах материалов.xlsx", "materialname",
             "Материал", "Товары с наибольшей суммой продаж"),
        bestClients(),
    };
    return reports;
}

const ManagementReport &managementReport(const QString &name)
{
    QStringList names;
    // The loop returns the first report with a matching name. When none matches it has gone
    // through every report, so the error lists all known names.
    for (const ManagementReport &report : managementReports()) {
        if (report.name == name)
            return report;
        names << report.name;
    }
    throw DomainError(QStringLiteral("Неизвестный отчет: %1 (есть %2)").arg(name, names.join(QStringLiteral(", "))));
}

QVariant parseReportFilter(const ManagementReport &report, const QString &name, const QString &text)
{
    const auto filter = std::find_if(report.filters.begin(), report.filters.end(),
                                     [&](const ReportFilter &f) { return f.name == name; });
    if (filter == report.filters.end())
        throw DomainError(QStringLiteral("У отчета %1 нет фильтра %2").arg(report.name, name));
    // For a yes/no filter the digits 1 and 0 are accepted here. Any other text goes to
    // DatasetJson::parse, whose error names the filter.
    if (filter->kind == K::YesNo && (text == QLatin1String("1") || text == QLatin1String("0")))
        return text == QLatin1String("1");
    return DatasetJson::parse(name, text, filter->kind);
}

DatasetParams reportParams(const ManagementReport &report, const Period &period, const DatasetParams &filters)
{
    // The parameters start from the period, and each filter is then copied only when it has a
    // value.
    DatasetParams params(period);
    for (const ReportFilter &filter : report.filters) {
        const QVariant value = filters.get(filter.name);
        if (!value.isNull())
            params.set(filter.param.isEmpty() ? filter.name : filter.param, value);
    }
    return params;
}

Dataset readReport(const TDM &dm, const ManagementReport &report, const Period &period, const DatasetParams &filters)
{
    return dm.open(report.dataset, reportParams(report, period, filters));
}

QJsonObject reportJson(const ManagementReport &report, const Dataset &rows)
{
    QList<std::pair<QString, int>> fields;
    // Every column is resolved, hidden ones included, and each index is looked up once, before the
    // rows.
    for (const ReportColumn &column : report.columns)
        fields.append({column.field, rows.requireIndex(column.field)});
    QJsonArray list;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QJsonObject row;
        for (const auto &[name, index] : fields)
            row.insert(name, DatasetJson::value(rows.value(r, index), rows.columns[index].kind));
        list.append(row);
    }
    QJsonObject totals;
    // The figures are computed over every row passed in and go under their keys in "totals".
    for (const ReportFigure &figure : report.figures(rows))
        totals.insert(figure.key, DatasetJson::value(figure.value, figure.kind()));
    return {{"rows", list}, {"totals", totals}};
}

QString printReport(const Database &db, const ManagementReport &report, const Dataset &rows, const Period &period,
                    DocumentSink *sink)
{
    const QDate &from = period.first;
    const QDate &to = period.last;
    // The chart is built before the document is opened. It goes to the caller's sink or, when none
    // is given, to the current one.
    ChartDocumentSink charted(sink ? *sink : DocumentSink::current(), report.chart(rows, period));
    TA7Rep rep(&charted);
    openSalonDocument(rep, db, report.templateName);
    const QString format = QStringLiteral("dd.MM.yyyy");
    // Dates get a leading space before they go into their markers.
    const auto spaced = [](const QString &text) { return QVariant(QLatin1Char(' ') + text); };
    rep.SetValue(QStringLiteral("#dtstart#"), spaced(from.toString(format)));
    rep.SetValue(QStringLiteral("#dtend#"), spaced(to.toString(format)));
    rep.SetValue(QStringLiteral("#dtnow#"), spaced(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    // One "Line" band is pasted per row, then the "Foot". The foot markers are set only after the
    // Foot band has been pasted.
    pasteDatasetBands(rep, QStringLiteral("Line"), rows, printedLine(report.columns));
    rep.PasteBand(QStringLiteral("Foot"));
    for (const ReportColumn &column : report.columns)
        if (!column.footMarker.isEmpty())
            rep.SetValue(column.footMarker, money(rows.moneyTotal(column.field)));
    // The document is titled with the period as "dd.MM.yyyy-dd.MM.yyyy".
    return rep.Show(from.toString(format) + QLatin1Char('-') + to.toString(format));
}
