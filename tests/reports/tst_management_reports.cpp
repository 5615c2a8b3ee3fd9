#include "core/datasets/journal_rows.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/reports/document_sink.h"
#include "reports/management_reports.h"
#include "support/gtest_qt.h"
#include "support/test_database.h"
#include "support/xlsx_cells.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JournalRows;

namespace {

QDate day(int d) { return QDate(2026, 3, d); }

class ManagementReports : public ::testing::Test
{
protected:
    TestDatabase t;
    TDM dm{t.db()};
    QTemporaryDir dir;
    SavingDocumentSink sink{dir.path()};
    Database &db() { return t.db(); }

    QJsonObject json(const char *name, const QDate &from, const QDate &to, const DatasetParams &filters = {})
    {
        const ManagementReport &report = managementReport(QLatin1String(name));
        return reportJson(report, readReport(dm, report, from, to, filters));
    }
    XlsxCells print(const char *name, const QDate &from, const QDate &to)
    {
        const ManagementReport &report = managementReport(QLatin1String(name));
        return XlsxCells(printReport(db(), report, readReport(dm, report, from, to), from, to, &sink));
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
    return report["totals"].toObject()[QLatin1String(key)].toDouble();
}

// The output rows copied from `band`.
QList<int> bandRows(const XlsxCells &out, const QString &band)
{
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
    const QByteArray part = out.package.part(QStringLiteral("xl/worksheets/sheet2.xml"));
    pugi::xml_document sheet;
    sheet.load_buffer(part.constData(), size_t(part.size()));
    QStringList bars;
    for (pugi::xml_node r : sheet.child("worksheet").child("sheetData").children("row")) {
        if (r.attribute("r").as_int() == 1)
            continue;   // the heading
        QStringList cells;
        for (pugi::xml_node c : r.children("c"))
            cells << QString::fromUtf8(c.child("is") ? c.child("is").child("t").text().get() : c.child("v").text().get());
        bars << cells.join('=');
    }
    return bars;
}

} // namespace

TEST_F(ManagementReports, CompletedOrdersPricesSharesFiguresAndPrintout)
{
    const qint64 anna = client(db(), "Анна");
    const qint64 onlyGoods = client(db(), "Только товар");
    const qint64 master = employee(db(), "Мастер", QDate(2025, 1, 1));
    const qint64 second = employee(db(), "Второй", QDate(2025, 1, 1));
    const qint64 done = order(db(), {anna, master, day(2), 2, rub("10")});
    goodsLine(db(), done, "Шампунь", rub("100"), rub("60"), 3, 10);
    serviceLine(db(), done, {.name = "Маникюр", .price = rub("1000"), .cost = rub("200")});
    serviceLine(db(), order(db(), {anna, master, day(3), 2}), {.name = "Стрижка", .price = rub("500")});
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
    EXPECT_EQ(total(report, "summa"), 270 + 1000 + 500 + 700 + 50);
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
    EXPECT_TRUE(out.package.contains(QStringLiteral("xl/charts/chart1.xml")));
}

TEST_F(ManagementReports, CompletedOrdersNarrowedByTypedNamesAndPeriodEdges)
{
    const qint64 quoted = client(db(), "Д'Артаньян");
    const qint64 other = client(db(), "Портос");
    const qint64 master = employee(db(), "О'Нил", QDate(2025, 1, 1));
    serviceLine(db(), order(db(), {quoted, master, day(1), 2}), {.name = "Первый день"});
    serviceLine(db(), order(db(), {quoted, master, day(31), 2}), {.name = "Последний день", .ch = false});
    serviceLine(db(), order(db(), {other, master, day(15), 1}), {.name = "Другой клиент"});
    serviceLine(db(), order(db(), {quoted, master, QDate(2026, 2, 28), 2}), {.name = "День до"});
    serviceLine(db(), order(db(), {quoted, master, QDate(2026, 4, 1), 2}), {.name = "День после"});
    // An order that runs past midnight ends on the next day.
    serviceLine(db(), order(db(), {other, master, day(20), 2, {}, QTime(23, 0), 7200}), {.name = "Ночью"});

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
        services.sort();
        QStringList expected = c.services;
        expected.sort();
        EXPECT_EQ(services, expected) << c.name;
    }
    const QJsonObject night = json("completed-orders", day(20), day(20));
    ASSERT_EQ(rowCount(night), 1);
    EXPECT_EQ(row(night, 0)["zakaztimebegin"].toString(), "2026-03-20 23:00:00");
    EXPECT_EQ(row(night, 0)["zakaztimeend"].toString(), "2026-03-21 01:00:00");
    EXPECT_EQ(row(night, 0)["vipolnen"].toString(), "21.03.2026 01:00");
}

TEST_F(ManagementReports, CompletedOrderLinesGoByDayThenStartThenOrderAndLine)
{
    const qint64 anna = client(db(), "Анна");
    const qint64 master = employee(db(), "Мастер", QDate(2025, 1, 1));
    // Booked in this order: a noon order, then two at nine, then one the day before.
    const qint64 noon = order(db(), {anna, master, day(3), 2, {}, QTime(12, 0)});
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
    EXPECT_EQ(lines, QStringList({"Накануне", "Девять, первая", "Девять, вторая", "Тоже в девять", "Полдень",
                                  "Крем к девяти", "Крем к полудню"}));
}

TEST_F(ManagementReports, CashOperationsOfWholeDaysSplitByKindAndTakingsPerDay)
{
    cash(db(), QDateTime(day(1), QTime(0, 0)), rub("100"));
    cash(db(), QDateTime(day(3), QTime(23, 59, 59)), rub("40"), 0, false);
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
    EXPECT_EQ(rowCount(json("cash", day(1), day(3), {{"kassamoney", false}})), 1);
    const QJsonObject income = json("cash", day(1), day(3), {{"pr_rash", true}});
    EXPECT_EQ(rowCount(income), 2);
    EXPECT_EQ(total(income, "rashod"), 0);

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
    subscription(db(), anna, 2, rub("10"), day(5), day(30), {rub("600"), rub("400")});
    const qint64 done = order(db(), {anna, 0, day(2), 2});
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
    EXPECT_EQ(row(best, 0)["sumprice"].toDouble(), 850 + 660);
    EXPECT_EQ(row(best, 0)["sumcnt"].toDouble(), 12);
    EXPECT_EQ(row(best, 0)["platezi"].toDouble(), 20) << "a payment at midnight after the end day is the next day's";

    const QJsonObject hits = json("top-services", day(1), day(31));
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
