/*
 * Tests the management reports along two paths: reading a report's dataset for a period and
 * optional filters as JSON, and printing it to an XLSX workbook that is then opened and inspected.
 * Each test fills a fresh database with clients, masters, orders, lines, subscriptions and cash
 * operations. It then checks rows, totals, order and period edges in the JSON, and band rows,
 * merges, wrapping, chart data and page layout in the printout. The helpers in the anonymous
 * namespace read the workbook's parts, and a last test checks how command-line filter values are
 * parsed or rejected.
 */
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/reports/cell_refs.h"
#include "core/reports/document_sink.h"
#include "reports/management_reports.h"
#include "support/gtest_qt.h"
#include "support/journal_rows.h"
#include "support/test_database.h"
#include "support/xlsx_cells.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

using namespace JournalRows;

namespace {

// All test dates fall in March 2026.
QDate day(int d) { return QDate(2026, 3, d); }

// Each test gets its own database, a data module over it and a temporary folder where printed
// workbooks are saved; members are built in declaration order, so dm and sink come after what they
// use.
class ManagementReports : public ::testing::Test
{
protected:
    TestDatabase t;
    TDM dm{t.db()};
    QTemporaryDir dir;
    SavingDocumentSink sink{dir.path()};
    Database &db() { return t.db(); }

    // Looks up the report by name, reads it for the period with the filters and converts the
    // result to JSON with rows and totals keys.
    QJsonObject json(const char *name, const QDate &from, const QDate &to, const DatasetParams &filters = {})
    {
        const ManagementReport &report = managementReport(QLatin1String(name));
        return reportJson(report, readReport(dm, report, {from, to}, filters));
    }
    // Prints without filters and opens the saved workbook for inspection.
    XlsxCells print(const char *name, const QDate &from, const QDate &to)
    {
        const ManagementReport &report = managementReport(QLatin1String(name));
        return XlsxCells(printReport(db(), report, readReport(dm, report, {from, to}), {from, to}, &sink));
    }
};

QJsonObject row(const QJsonObject &report, int index)
{
    return report["rows"].toArray().at(index).toObject();
}

qsizetype rowCount(const QJsonObject &report)
{
    return report["rows"].toArray().size();
}

double total(const QJsonObject &report, const char *key)
{
    // A missing key reads as 0.
    return report["totals"].toObject()[QLatin1String(key)].toDouble();
}

// The output rows copied from `band`.
QList<int> bandRows(const XlsxCells &out, const QString &band)
{
    // Band names are listed one per output row, so index i is sheet row i + 1.
    QList<int> found;
    const QStringList names = out.bands();
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == band)
            found << i + 1;
    return found;
}

// The chart's figures as the workbook carries them on its own sheet: "label=value" per bar.
QStringList chartFigures(const XlsxCells &out)
{
    // The chart's figures sit on a second sheet of the workbook.
    const QByteArray part = out.package.part(QStringLiteral("xl/worksheets/sheet2.xml"));
    pugi::xml_document sheet;
    sheet.load_buffer(part.constData(), size_t(part.size()));
    QStringList bars;
    for (pugi::xml_node r : sheet.child("worksheet").child("sheetData").children("row")) {
        if (r.attribute("r").as_int() == 1)
            continue;   // the heading
        QStringList cells;
        // A cell holds either an inline string or a plain value, so both are read; label and value
        // are joined with '=' for each row.
        for (pugi::xml_node c : r.children("c"))
            cells << QString::fromUtf8(c.child("is") ? c.child("is").child("t").text().get() : c.child("v").text().get());
        bars << cells.join('=');
    }
    return bars;
}

// The chart as its drawing places it on the report's sheet: the cell of its
// top left corner (from 1) and its size in points.
struct ChartPlace {
    int column = 0;
    int row = 0;
    double width = 0;
    double height = 0;
};

ChartPlace chartPlace(const XlsxCells &out)
{
    const QByteArray part = out.package.part(QStringLiteral("xl/drawings/drawing1.xml"));
    pugi::xml_document drawing;
    drawing.load_buffer(part.constData(), size_t(part.size()));
    // Reads only the first anchor of the drawing.
    const pugi::xml_node anchor = drawing.first_child().first_child();
    const pugi::xml_node from = anchor.child("xdr:from");
    const pugi::xml_node ext = anchor.child("xdr:ext");
    // Anchor cells count from 0, so 1 is added; extents are in EMU, 12700 to the point, so a cx of
    // 3810000 gives 300 points.
    return {from.child("xdr:col").text().as_int() + 1, from.child("xdr:row").text().as_int() + 1,
            ext.attribute("cx").as_double() / 12700, ext.attribute("cy").as_double() / 12700};
}

// The print area of the report's sheet: "'Отчет'!$B$1:$K$40" -> {2, 1, 11, 40}.
CellRefs::Range printArea(const XlsxCells &out)
{
    const QString area = out.definedName(QStringLiteral("_xlnm.Print_Area"));
    // Strips the sheet name and the $ signs before parsing; an area that will not parse yields an
    // empty Range.
    return CellRefs::parseRange(area.mid(area.lastIndexOf('!') + 1).remove('$')).value_or(CellRefs::Range{});
}

// The printed width of columns first..last in points: a column w characters
// wide takes w * 7 + 5 pixels of 0.75 point.
double columnsWidth(const XlsxCells &out, int first, int last)
{
    double width = 0;
    for (int c = first; c <= last; ++c) {
        double chars = 8.43;   // a column the sheet does not size
        // If several col entries cover c, the last one wins.
        for (pugi::xml_node col : out.sheet.child("worksheet").child("cols").children("col"))
            if (col.attribute("min").as_int() <= c && c <= col.attribute("max").as_int())
                chars = col.attribute("width").as_double();
        // A column 10 characters wide gives (10 * 7 + 5) * 0.75 = 56.25 points.
        width += (chars * 7 + 5) * 0.75;
    }
    return width;
}

// The sheets of the workbook that print (not hidden), by name.
QStringList printedSheets(const XlsxCells &out)
{
    QStringList names;
    // A sheet with no state attribute counts as printed.
    for (pugi::xml_node sheet : out.workbook.child("workbook").child("sheets").children("sheet"))
        if (std::string_view(sheet.attribute("state").value()) != "hidden")
            names << QString::fromUtf8(sheet.attribute("name").value());
    return names;
}

// The row ids of the sheet's manual page breaks, in file order.
QList<int> manualBreaks(const XlsxCells &out)
{
    QList<int> rows;
    for (pugi::xml_node brk : out.sheet.child("worksheet").child("rowBreaks").children("brk"))
        rows << brk.attribute("id").as_int();
    return rows;
}

} // namespace

TEST_F(ManagementReports, EveryChartPrintsUnderItsTableInsideThePrintArea)
{
    const qint64 anna = client(db(), "Анна");
    const qint64 master = employee(db(), "Мастер", QDate(2025, 1, 1));
    // The subscription, the cash payment and the goods line give the subscriptions, cash,
    // top-goods and best-clients reports data to chart.
    subscription(db(), anna, 1, {}, day(2), day(30), {rub("900")});
    cash(db(), QDateTime(day(2), QTime(12, 0)), rub("1500"), anna);
    const qint64 one = order(db(), {anna, master, day(2), 2});
    serviceLine(db(), one, {.name = "Маникюр", .price = rub("1000")});
    goodsLine(db(), one, "Шампунь", rub("250"), {}, 2);
    // A month of orders whose table ends low on its second page, under
    // which the chart has no room: it starts a page of its own.
    for (int i = 0; i < 70; ++i)
        serviceLine(db(), order(db(), {anna, master, day(3 + i % 26), 2}), {.name = "Стрижка", .price = rub("700")});

    // The 70 extra orders are spread by i % 26 over days 3 to 28. Each report prints for one day,
    // or to day 31, and only the month-long completed-orders case expects its chart on a page of
    // its own.
    const struct {
        const char *report;
        QDate to;
        bool ownPage;   // the chart begins a page after the table
    } cases[] = {
        {"completed-orders", day(2), false}, {"completed-orders", day(31), true}, {"cash", day(2), false},
        {"subscriptions", day(31), false},   {"top-services", day(2), false},     {"top-goods", day(2), false},
        {"best-clients", day(2), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        const XlsxCells out = print(c.report, day(1), c.to);
        // The chart's data sheet is hidden, so only the report sheet prints.
        EXPECT_EQ(printedSheets(out), QStringList({"Отчет"})) << "the chart's figures never print as a page";
        const ChartPlace chart = chartPlace(out);
        const CellRefs::Range area = printArea(out);
        const int tableEnd = bandRows(out, "Foot").last();
        // The chart starts below the Foot band and inside the print area's columns. It fits the
        // columns from its own to the last printed one, with half a point of slack for rounding.
        EXPECT_GT(chart.row, tableEnd);
        EXPECT_GE(chart.column, area.firstColumn);
        EXPECT_GE(chart.width, 300) << "wide enough to read";
        EXPECT_LE(chart.width, columnsWidth(out, chart.column, area.lastColumn) + 0.5);
        // Rows are taken as 13.2 points each: a 264-point chart spans 20 rows, which the print
        // area must still reach below the chart's first row.
        EXPECT_GE(area.lastRow, chart.row + int(std::ceil(chart.height / 13.2))) << "every row under the chart prints";
        // A manual break appears only at the table's last row, and only when the chart gets a page
        // of its own.
        EXPECT_EQ(manualBreaks(out), c.ownPage ? QList<int>{tableEnd} : QList<int>{});
    }
}

TEST_F(ManagementReports, BestClientsChartHasABarForEachClientByNumber)
{
    // Three clients of one name are three clients, each on a bar of its own.
    const qint64 master = employee(db(), "Мастер", QDate(2025, 1, 1));
    const struct {
        int number;
        const char *price;
    } namesakes[] = {{17, "3000"}, {4, "2000"}, {0, "1000"}};
    QList<qint64> keys;
    // Each namesake gets its own key, client number and one order at a different price, so the
    // bars run by sum from 3000 down.
    for (const auto &n : namesakes) {
        const qint64 kod = client(db(), "Волкова Екатерина Павловна");
        keys << kod;
        SqlQuery(db(), "update SCLIENT set CLIENTKOD = :n where kod = :k").bind("n", n.number).bind("k", kod).exec();
        serviceLine(db(), order(db(), {kod, master, day(2), 2}), {.name = "Стрижка", .price = rub(n.price)});
    }
    // A client with a number shows it after №; the one with number 0 is shown by its key instead.
    EXPECT_EQ(chartFigures(print("best-clients", day(1), day(31))),
              QStringList({"Волкова Екатерина Павловна, № 17=3000", "Волкова Екатерина Павловна, № 4=2000",
                           QStringLiteral("Волкова Екатерина Павловна, код %1=1000").arg(keys[2])}));
}

TEST_F(ManagementReports, LongNamesWrapInsideTallerRows)
{
    const QString longName =
        QStringLiteral("Комплексный уход за волосами: стрижка, окрашивание в три тона и восстанавливающая маска");
    const QString clientName = QStringLiteral("Константинопольская-Задунайская Елизавета Вячеславовна");
    // Both names are far wider than their columns.
    const qint64 client = JournalRows::client(db(), clientName);
    serviceLine(db(), order(db(), {client, employee(db(), "Мастер", QDate(2025, 1, 1)), day(2), 2}),
                {.name = longName, .price = rub("5000")});
    subscription(db(), client, 1, {}, day(2), day(30), {rub("900")});
    // The subscription gets the same long name, so the subscriptions report has to wrap as well.
    SqlQuery(db(), "update ABONEMENTCLIENT set ABONEMENTNAME = :n").bind("n", longName).exec();

    // For each report, the columns of the first Line row that hold the item name and the client.
    const struct {
        const char *report;
        const char *nameColumn, *clientColumn;
    } cases[] = {{"completed-orders", "D", "E"}, {"subscriptions", "B", "G"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        const XlsxCells out = print(c.report, day(1), day(31));
        const int line = bandRows(out, "Line").first();
        const QString name = QLatin1String(c.nameColumn) + QString::number(line);
        const QString person = QLatin1String(c.clientColumn) + QString::number(line);
        EXPECT_EQ(out.text(name), longName);
        EXPECT_EQ(out.text(person), clientName);
        EXPECT_TRUE(out.wraps(name));
        EXPECT_TRUE(out.wraps(person));
        // The row is at least three default lines of 12.75 points tall.
        EXPECT_GE(out.rowHeight(line), 3 * 12.75) << "three lines at least";
        // The title's lines stay one line each: «Сформирован:» over the table's width.
        const int stamp = bandRows(out, "Title")[3];
        EXPECT_TRUE(out.text(QStringLiteral("B%1").arg(stamp)).startsWith("Сформирован:"));
        const QString across =
            QStringLiteral("B%1:%2%1").arg(QString::number(stamp), CellRefs::columnName(printArea(out).lastColumn));
        EXPECT_TRUE(out.merges().contains(across)) << qPrintable(across + " in " + out.merges().join(' '));
        EXPECT_EQ(out.rowHeight(stamp), 0) << "no taller than one line";
    }
}

TEST_F(ManagementReports, CompletedOrdersPricesSharesFiguresAndPrintout)
{
    const qint64 anna = client(db(), "Анна");
    const qint64 onlyGoods = client(db(), "Только товар");
    const qint64 master = employee(db(), "Мастер", QDate(2025, 1, 1));
    const qint64 second = employee(db(), "Второй", QDate(2025, 1, 1));
    const qint64 done = order(db(), {anna, master, day(2), 2, rub("10")});
    // Three units at 100 with cost 60 and 10 % off: price 300, summa 270, cost 180.
    goodsLine(db(), done, "Шампунь", rub("100"), rub("60"), 3, 10);
    serviceLine(db(), done, {.name = "Маникюр", .price = rub("1000"), .cost = rub("200")});
    serviceLine(db(), order(db(), {anna, master, day(3), 2}), {.name = "Стрижка", .price = rub("500")});
    // State 0 is a pre-booked order: its line still appears among the rows but not in the chart.
    serviceLine(db(), order(db(), {anna, second, day(3), 0}), {.name = "Запись", .price = rub("700")});
    goodsLine(db(), order(db(), {onlyGoods, second, day(3), 2}), "Крем", rub("50"), {}, 1);

    const QJsonObject report = json("completed-orders", day(2), day(3));
    ASSERT_EQ(rowCount(report), 5);
    const QJsonObject goods = row(report, 3);   // services first, then goods
    EXPECT_EQ(goods["zakazname"].toString(), "Шампунь");
    EXPECT_EQ(goods["price"].toDouble(), 300);
    EXPECT_EQ(goods["summa"].toDouble(), 270);
    EXPECT_EQ(goods["price_seb"].toDouble(), 180);
    EXPECT_EQ(goods["sotrudniku"].toDouble(), 12);
    EXPECT_EQ(goods["dt"].toString(), "2026-03-02");
    EXPECT_EQ(row(report, 0)["zakaztimebegin"].toString(), "2026-03-02 10:00:00");
    // Summa totals every line, the pre-booked one included: 2520.
    EXPECT_EQ(total(report, "summa"), 270 + 1000 + 500 + 700 + 50);
    // Three service lines and two goods lines.
    EXPECT_EQ(total(report, "services"), 3);
    EXPECT_EQ(total(report, "goods"), 2);
    EXPECT_EQ(total(report, "clients"), 1) << "a client who only bought goods is not counted";
    EXPECT_EQ(total(report, "profit"), total(report, "summa") - total(report, "sotrudniku") - total(report, "price_seb"));

    const XlsxCells out = print("completed-orders", day(2), day(3));
    const QList<int> lines = bandRows(out, "Line");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(out.text(QStringLiteral("D%1").arg(lines[3])), "Шампунь");
    EXPECT_EQ(out.text(QStringLiteral("I%1").arg(lines[3])), "270");
    EXPECT_EQ(out.text(QStringLiteral("J%1").arg(lines[3])), "12");
    const QList<int> foot = bandRows(out, "Foot");
    ASSERT_EQ(foot.size(), 1);
    EXPECT_EQ(out.text(QStringLiteral("I%1").arg(foot[0])), "2520");
    EXPECT_EQ(out.text(QStringLiteral("K%1").arg(foot[0])), "380");
    // Completed orders per master: the pre-booked one does not count.
    EXPECT_EQ(chartFigures(out), QStringList({"Мастер=2", "Второй=1"}));
    // The empty-period test checks that this part is absent when there is no data.
    EXPECT_TRUE(out.package.contains(QStringLiteral("xl/charts/chart1.xml")));
}

TEST_F(ManagementReports, CompletedOrdersNarrowedByTypedNamesAndPeriodEdges)
{
    // Names with an apostrophe check that typed filter values match as written.
    const qint64 quoted = client(db(), "Д'Артаньян");
    const qint64 other = client(db(), "Портос");
    const qint64 master = employee(db(), "О'Нил", QDate(2025, 1, 1));
    // Orders on the first and last day of the month are in; the day before and the day after are
    // out.
    serviceLine(db(), order(db(), {quoted, master, day(1), 2}), {.name = "Первый день"});
    // With .ch = false, the last-day line is left out of the completed-only case although its
    // order is in state 2.
    serviceLine(db(), order(db(), {quoted, master, day(31), 2}), {.name = "Последний день", .ch = false});
    // State 1 counts for the whole month but not for completed only.
    serviceLine(db(), order(db(), {other, master, day(15), 1}), {.name = "Другой клиент"});
    serviceLine(db(), order(db(), {quoted, master, QDate(2026, 2, 28), 2}), {.name = "День до"});
    serviceLine(db(), order(db(), {quoted, master, QDate(2026, 4, 1), 2}), {.name = "День после"});
    // An order that runs past midnight ends on the next day.
    serviceLine(db(), order(db(), {other, master, day(20), 2, {}, QTime(23, 0), 7200}), {.name = "Ночью"});

    // A value made of a quote and SQL words matches no name and returns no rows.
    const struct {
        const char *name;
        DatasetParams filters;
        QStringList services;
    } cases[] = {
        {"whole month", {}, {"Первый день", "Другой клиент", "Ночью", "Последний день"}},
        {"client with a quote", {{"clientfio", "Д'Артаньян"}}, {"Первый день", "Последний день"}},
        {"master with a quote", {{"workname", "О'Нил"}, {"clientfio", "Портос"}}, {"Другой клиент", "Ночью"}},
        {"a name that is not there", {{"clientfio", "' or 1=1 --"}}, {}},
        {"completed only", {{"completed", true}}, {"Первый день", "Ночью"}},
    };
    for (const auto &c : cases) {
        const QJsonObject report = json("completed-orders", day(1), day(31), c.filters);
        QStringList services;
        for (const QJsonValue &line : report["rows"].toArray())
            services << line.toObject()["zakazname"].toString();
        // Both lists are sorted, so only the set of lines is compared, not their order.
        services.sort();
        QStringList expected = c.services;
        expected.sort();
        EXPECT_EQ(services, expected) << c.name;
    }
    const QJsonObject night = json("completed-orders", day(20), day(20));
    ASSERT_EQ(rowCount(night), 1);
    EXPECT_EQ(row(night, 0)["zakaztimebegin"].toString(), "2026-03-20 23:00:00");
    // The end runs into 21 March; vipolnen gives it as dd.MM.yyyy hh:mm.
    EXPECT_EQ(row(night, 0)["zakaztimeend"].toString(), "2026-03-21 01:00:00");
    EXPECT_EQ(row(night, 0)["vipolnen"].toString(), "21.03.2026 01:00");
}

TEST_F(ManagementReports, CompletedOrderLinesGoByDayThenStartThenOrderAndLine)
{
    const qint64 anna = client(db(), "Анна");
    const qint64 master = employee(db(), "Мастер", QDate(2025, 1, 1));
    // Booked in this order: a noon order, then two at nine, then one the day before.
    const qint64 noon = order(db(), {anna, master, day(3), 2, {}, QTime(12, 0)});
    // Keys rise in booking order, so the two nine o'clock orders are told apart by key.
    const qint64 nine = order(db(), {anna, master, day(3), 2, {}, QTime(9, 0)});
    const qint64 alsoNine = order(db(), {anna, master, day(3), 2, {}, QTime(9, 0)});
    const qint64 dayBefore = order(db(), {anna, master, day(2), 2, {}, QTime(18, 0)});
    serviceLine(db(), noon, {.name = "Полдень"});
    goodsLine(db(), noon, "Крем к полудню", rub("10"), {}, 1);
    serviceLine(db(), nine, {.name = "Девять, первая"});
    serviceLine(db(), nine, {.name = "Девять, вторая"});
    goodsLine(db(), nine, "Крем к девяти", rub("10"), {}, 1);
    serviceLine(db(), alsoNine, {.name = "Тоже в девять"});
    serviceLine(db(), dayBefore, {.name = "Накануне"});

    QStringList lines;
    for (const QJsonValue &line : json("completed-orders", day(2), day(3))["rows"].toArray())
        lines << line.toObject()["zakazname"].toString();
    // All service lines come first, by day, start, order key and line; the goods lines follow in
    // the same order.
    EXPECT_EQ(lines, QStringList({"Накануне", "Девять, первая", "Девять, вторая", "Тоже в девять", "Полдень",
                                  "Крем к девяти", "Крем к полудню"}));
}

TEST_F(ManagementReports, CashOperationsOfWholeDaysSplitByKindAndTakingsPerDay)
{
    // Income at the first instant of day 1 and non-cash income at the last second of day 3 both
    // fall inside the period.
    cash(db(), QDateTime(day(1), QTime(0, 0)), rub("100"));
    cash(db(), QDateTime(day(3), QTime(23, 59, 59)), rub("40"), 0, false);
    // The expense goes into rashod and reduces calcSumma: 100 + 40 - 30 = 110.
    cash(db(), QDateTime(day(3), QTime(12, 0)), rub("-30"));
    cash(db(), QDateTime(day(4), QTime(0, 0)), rub("999"));   // the day after the period
    cash(db(), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), rub("999"));

    const QJsonObject report = json("cash", day(1), day(3));
    ASSERT_EQ(rowCount(report), 3);
    EXPECT_EQ(row(report, 0)["KassaData"].toString(), "2026-03-01 00:00:00");
    EXPECT_EQ(total(report, "calcSumma"), 110);
    EXPECT_EQ(total(report, "prihod_nal"), 100);
    EXPECT_EQ(total(report, "prihod_beznal"), 40);
    EXPECT_EQ(total(report, "rashod_nal"), -30);
    EXPECT_EQ(total(report, "rashod"), -30);
    // kassamoney false keeps only the non-cash operation; pr_rash true keeps only income, leaving
    // nothing in rashod.
    EXPECT_EQ(rowCount(json("cash", day(1), day(3), {{"kassamoney", false}})), 1);
    const QJsonObject income = json("cash", day(1), day(3), {{"pr_rash", true}});
    EXPECT_EQ(rowCount(income), 2);
    EXPECT_EQ(total(income, "rashod"), 0);

    // Over two months or less the chart has a bar per day, empty days at 0. By month, January has
    // none, and March adds 100, 40 and the day-4 999 to 1139, leaving the expense out.
    const XlsxCells out = print("cash", day(1), day(3));
    ASSERT_EQ(bandRows(out, "Line").size(), 3);
    EXPECT_EQ(out.text(QStringLiteral("E%1").arg(bandRows(out, "Foot").first())), "110");
    // Takings are income only, every day of the period shown.
    EXPECT_EQ(chartFigures(out), QStringList({"01.03=100", "02.03=0", "03.03=40"}));
    // Over more than two months they go by month, each month whole.
    EXPECT_EQ(chartFigures(print("cash", QDate(2026, 1, 1), QDate(2026, 3, 31))),
              QStringList({"01.2026=0", "02.2026=999", "03.2026=1139"}));
}

TEST_F(ManagementReports, SoldSubscriptionsBestClientsAndTopSales)
{
    const qint64 anna = client(db(), "Анна");
    // A two-part subscription starting on 5 March; its row's pricesumcount is checked as 1800.
    subscription(db(), anna, 2, rub("10"), day(5), day(30), {rub("600"), rub("400")});
    const qint64 done = order(db(), {anna, 0, day(2), 2});
    // 1000 less 10 % discount and 5 % promotion is 850. Eleven more lines priced 10 to 110 add 660
    // and bring the count to 12.
    serviceLine(db(), done, {.name = "Маникюр", .price = rub("1000"), .skidka = 10, .zaction = 5});
    for (int i = 1; i <= 11; ++i)
        serviceLine(db(), done, {.name = QStringLiteral("Услуга %1").arg(i, 2, 10, QLatin1Char('0')), .price = rub("10") * i});
    cash(db(), QDateTime(day(31), QTime(23, 59, 59)), rub("20"), anna);
    cash(db(), QDateTime(QDate(2026, 4, 1), QTime(0, 0)), rub("4000"), anna);   // midnight after the period

    const QJsonObject sold = json("subscriptions", day(1), day(31));
    ASSERT_EQ(rowCount(sold), 1);
    EXPECT_EQ(row(sold, 0)["pricesumcount"].toDouble(), 1800);
    const XlsxCells soldOut = print("subscriptions", day(1), day(31));
    EXPECT_EQ(soldOut.text(QStringLiteral("H%1").arg(bandRows(soldOut, "Foot").first())), "1800");

    const QJsonObject best = json("best-clients", day(1), day(31));
    ASSERT_EQ(rowCount(best), 1);
    // sumprice is 850 + 660, sumcnt counts the 12 lines, and only the 20 paid inside the period
    // counts as a payment.
    EXPECT_EQ(row(best, 0)["sumprice"].toDouble(), 850 + 660);
    EXPECT_EQ(row(best, 0)["sumcnt"].toDouble(), 12);
    EXPECT_EQ(row(best, 0)["platezi"].toDouble(), 20) << "a payment at midnight after the end day is the next day's";

    const QJsonObject hits = json("top-services", day(1), day(31));
    // Every service is listed, but the chart keeps the ten largest: Маникюр at 1000, then 110 down
    // to 30.
    EXPECT_EQ(rowCount(hits), 12);
    EXPECT_EQ(total(hits, "cnt"), 12);
    const XlsxCells hitsOut = print("top-services", day(1), day(31));
    EXPECT_EQ(bandRows(hitsOut, "Line").size(), 12);
    const QStringList bars = chartFigures(hitsOut);
    ASSERT_EQ(bars.size(), 10) << "the chart shows the ten best";
    EXPECT_EQ(bars.first(), "Маникюр=1000");
    EXPECT_EQ(bars.last(), "Услуга 03=30");
}

TEST_F(ManagementReports, AnEmptyPeriodPrintsTitleAndFootWithoutChart)
{
    // With no data at all the Foot band still prints with a zero sum, and no chart part is
    // written.
    const XlsxCells out = print("top-goods", day(1), day(31));
    EXPECT_TRUE(bandRows(out, "Line").isEmpty());
    EXPECT_EQ(out.text(QStringLiteral("D%1").arg(bandRows(out, "Foot").first())), "0");
    EXPECT_FALSE(out.package.contains(QStringLiteral("xl/charts/chart1.xml")));
}

TEST(ReportFilters, CommandLineValues)
{
    const ManagementReport &report = managementReport("completed-orders");
    EXPECT_EQ(parseReportFilter(report, "completed", "true"), QVariant(true));
    EXPECT_EQ(parseReportFilter(report, "completed", "1"), QVariant(true));
    EXPECT_EQ(parseReportFilter(report, "completed", "0"), QVariant(false));
    EXPECT_EQ(parseReportFilter(report, "clientfio", "Д'Артаньян"), QVariant("Д'Артаньян"));
    EXPECT_THROW(parseReportFilter(report, "kassamoney", "true"), DomainError);
    EXPECT_THROW(parseReportFilter(report, "completed", "может быть"), DomainError);
    EXPECT_THROW(managementReport("profit"), DomainError);
}
