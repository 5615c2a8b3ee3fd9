/*
 * Checks the report datasets that the data module opens by name. Each test fills a fresh database
 * through the journal row helpers, then opens datasets through dm, which wraps that same database.
 * A dataset is opened with a Period, with a DatasetParams set, or with both. shown() reads a cell
 * as displayed text, and rowWhere() finds a row by a column's text. The expected sums also serve
 * as worked examples of how each dataset totals prices, costs, discounts and payments.
 */
#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "support/gtest_qt.h"
#include "support/journal_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace JournalRows;

namespace {

// Every test places its rows in one fixed month, so day(d) is simply that month's day d; dates
// outside the month are built directly where needed.
QDate day(int d) { return QDate(2026, 3, d); }

class Reports : public ::testing::Test
{
protected:
    // Declared before dm so the database is constructed first; dm is built on it, and swapping the
    // members would hand dm a database not yet constructed.
    TestDatabase t;
    TDM dm{t.db()};
    Database &db() { return t.db(); }
};

} // namespace

TEST_F(Reports, CompletedOrdersLinesAndShares)
{
    const qint64 anna = client(db(), "Анна");
    const qint64 olga = client(db(), "Ольга");
    const qint64 master = employee(db(), "Мастер", QDate(2025, 1, 1));
    // A completed order (state 2 in the fourth field) that starts at 9:30 and lasts 5400 seconds.
    const qint64 done = order(db(), {anna, master, day(2), 2, rub("10"), QTime(9, 30), 5400});
    goodsLine(db(), done, "Шампунь", rub("100"), rub("60"), 3, 10);
    serviceLine(db(), done, {.name = "Маникюр", .price = rub("1000"), .cost = rub("200"), .skidka = 10, .zaction = 5,
                             .prsalary = rub("5"), .abonement = 1, .abonementPrice = rub("500"),
                             .abonementCost = rub("100")});
    serviceLine(db(), done, {.name = "Не сделано", .price = rub("300"), .ch = false});
    // A booked order (state 0) on the last day of the period, and a completed one on day 4 just
    // outside it, which the period must drop.
    serviceLine(db(), order(db(), {olga, master, day(3), 0}), {.name = "Запись", .price = rub("700")});
    serviceLine(db(), order(db(), {olga, master, day(4), 2}), {.name = "Позже", .price = rub("700")});

    const Dataset rows = dm.open("dbVipZakaz", Period{day(2), day(3)});
    // Four lines: the three of the completed order and the booked one, while the day 4 order falls
    // outside.
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(shown(rows, 3, "zakazname"), "Шампунь") << "service lines come first";
    const int goods = 3;
    // Goods line traced: 3 units at 100 give price 300, less 10 percent gives summa 270, 3 × 60
    // gives price_seb 180, and the share of 12 equals 10 percent of the 120 margin.
    EXPECT_EQ(shown(rows, goods, "price"), "300");
    EXPECT_EQ(shown(rows, goods, "summa"), "270");
    EXPECT_EQ(shown(rows, goods, "price_seb"), "180");
    EXPECT_EQ(shown(rows, goods, "sotrudniku"), "12");
    // Goods lines carry no order number or start time of their own, so these cells are empty.
    EXPECT_EQ(shown(rows, goods, "zakaznomer"), "");
    EXPECT_EQ(shown(rows, goods, "zakaztimebegin"), "");
    const int service = rowWhere(rows, "zakazname", "Маникюр");
    // The service price includes its subscription price, 1000 + 500 = 1500, and cost is 200 + 100
    // = 300; summa is 1500 less 10 percent = 1350, so the zaction of 5 does not lower it here.
    EXPECT_EQ(shown(rows, service, "price"), "1500");
    EXPECT_EQ(shown(rows, service, "price_seb"), "300");
    EXPECT_EQ(shown(rows, service, "summa"), "1350");
    EXPECT_EQ(shown(rows, service, "sotrudniku"), "180");
    EXPECT_EQ(shown(rows, service, "zakaztimebegin"), "2026-03-02 09:30:00");
    // Completion is the start plus the duration: 9:30 plus 5400 seconds (90 minutes) gives 11:00.
    EXPECT_EQ(shown(rows, service, "vipolnen"), "02.03.2026 11:00");
    // A line not done (ch false), or a line of a merely booked order, shows no completion time.
    EXPECT_EQ(shown(rows, rowWhere(rows, "zakazname", "Не сделано"), "vipolnen"), "");
    EXPECT_EQ(shown(rows, rowWhere(rows, "zakazname", "Запись"), "vipolnen"), "");

    // Each filter is combined with the same period. completed keeps only done lines of completed
    // orders (2 of 4), the client filter leaves olga's booked line, and a master of 0 applies no
    // master filter.
    const struct { const char *name; DatasetParams filter; int lines; } filters[] = {
        {"completed only", {{"completed", true}}, 2},
        {"one client", {{"kod_sclient", olga}}, 1},
        {"one master", {{"kod_swork", master}}, 4},
        {"0 means every master", {{"kod_swork", 0}}, 4},
    };
    for (const auto &f : filters) {
        DatasetParams params = f.filter;
        // The period is added to a copy, so each case starts from its own filter alone.
        params.setPeriod({day(2), day(3)});
        EXPECT_EQ(dm.open("dbVipZakaz", params).rowCount(), f.lines) << f.name;
    }
}

TEST_F(Reports, TopServicesAndGoods)
{
    const qint64 c = client(db(), "Анна");
    const qint64 done = order(db(), {c, 0, day(2), 2});
    serviceLine(db(), done, {.name = "Стрижка", .price = rub("1000"), .skidka = 50});
    // The same service and goods typed in another letter case count as one.
    serviceLine(db(), order(db(), {c, 0, day(3), 0}), {.name = "стрижка", .price = rub("800"), .abonementPrice = rub("5")});
    serviceLine(db(), done, {.name = "Укладка", .price = rub("600"), .ch = false});
    goodsLine(db(), done, "Крем", rub("100"), {}, 3, 10);
    goodsLine(db(), order(db(), {c, 0, day(9), 2}), "КРЕМ", rub("100"), {}, 1);

    // Two groups: the two spellings of the cut merge, and the line not done still counts while no
    // completed filter is set.
    const Dataset services = dm.open("dbHitUslug", Period{day(1), day(3)});
    ASSERT_EQ(services.rowCount(), 2);
    const int cut = rowWhere(services, "zakazname", "Стрижка");   // the spelling that sorts first
    EXPECT_EQ(shown(services, cut, "cnt"), "2");
    // sumprice adds list prices, 1000 + 800 = 1800; neither the 50 percent discount nor the
    // subscription price of 5 is applied.
    EXPECT_EQ(shown(services, cut, "sumprice"), "1800");
    // With completed set, the booked day 3 order and the line not done drop out, leaving the 1000
    // of the completed cut.
    const Dataset completed = dm.open("dbHitUslug", {Period{day(1), day(3)}, {{"completed", true}}});
    ASSERT_EQ(completed.rowCount(), 1);
    EXPECT_EQ(shown(completed, 0, "sumprice"), "1000");

    // The period excludes the day 9 order, so only 3 units at 100 remain: cnt 3 and sumprice 300.
    const Dataset goods = dm.open("dbHitMaterial", Period{day(1), day(3)});
    ASSERT_EQ(goods.rowCount(), 1);
    EXPECT_EQ(shown(goods, 0, "cnt"), "3");
    EXPECT_EQ(shown(goods, 0, "sumprice"), "300");
    EXPECT_EQ(shown(goods, 0, "materialname"), "Крем");
    // Without parameters every order counts, so both spellings merge into 3 + 1 = 4 units. The
    // group shows the spelling that sorts first, the all-capital one.
    const Dataset everyOrder = dm.open("dbHitMaterial");
    ASSERT_EQ(everyOrder.rowCount(), 1);
    EXPECT_EQ(shown(everyOrder, 0, "cnt"), "4") << "no period: every order";
    EXPECT_EQ(shown(everyOrder, 0, "materialname"), "КРЕМ");
}

TEST_F(Reports, BestClientsAndTheirPaymentsOfThePeriod)
{
    const qint64 anna = client(db(), "Анна");
    const qint64 payer = client(db(), "Только платила");
    // sumcnt counts units in the period: the service's 1, the 2 goods and the booked day 31 line
    // make 4, while the next month's order is left out.
    const qint64 done = order(db(), {anna, 0, day(2), 2});
    serviceLine(db(), done, {.price = rub("1000"), .skidka = 10, .zaction = 5});
    goodsLine(db(), done, "Крем", rub("100"), {}, 2, 10);
    serviceLine(db(), order(db(), {anna, 0, day(31), 0}), {.price = rub("500"), .ch = false});
    serviceLine(db(), order(db(), {anna, 0, QDate(2026, 4, 1), 2}), {.price = rub("9999")});
    // Payments at the period's first and last second count, but those just before it and at
    // midnight after it do not, so platezi is 100 + 20 = 120. A client with payments but no orders
    // gets no row.
    cash(db(), QDateTime(day(1), QTime(0, 0)), rub("100"), anna);
    cash(db(), QDateTime(day(31), QTime(23, 59, 59)), rub("20"), anna);
    cash(db(), QDateTime(QDate(2026, 4, 1), QTime(0, 0)), rub("4000"), anna);   // the next day's
    cash(db(), QDateTime(QDate(2026, 2, 28), QTime(23, 59)), rub("300"), anna);
    cash(db(), QDateTime(day(5), QTime(12, 0)), rub("777"), payer);

    const Dataset rows = dm.open("dbHighClient", Period{day(1), day(31)});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(shown(rows, 0, "fio"), "Анна");
    EXPECT_EQ(shown(rows, 0, "sumcnt"), "4");
    // 1530 traced: the service 1000 less 10 and 5 percent is 850, the goods 2 × 100 less 10
    // percent is 180, and the booked line adds 500.
    EXPECT_EQ(shown(rows, 0, "sumprice"), "1530");
    EXPECT_EQ(shown(rows, 0, "platezi"), "120");
    const Dataset done2 = dm.open("dbHighClient", {Period{day(1), day(31)}, {{"completed", true}}});
    // Completed only drops the booked day 31 line, leaving 1 + 2 = 3.
    EXPECT_EQ(shown(done2, 0, "sumcnt"), "3");
}

TEST_F(Reports, ClientOrdersTreeWithTheirValues)
{
    const qint64 anna = client(db(), "Анна");
    const qint64 done = order(db(), {anna, 0, day(2), 2, {}, QTime(10, 0), 5400});
    serviceLine(db(), done, {.name = "Маникюр", .price = rub("1000"), .skidka = 10, .zaction = 5});
    serviceLine(db(), done, {.name = "Не сделано", .price = rub("500"), .ch = false});
    goodsLine(db(), done, "Крем", rub("150.50"), {}, 3, 10);
    const qint64 empty = order(db(), {anna, 0, day(3), 0});
    serviceLine(db(), empty, {.price = rub("700"), .ch = false});

    // Only the client is given, with no period. The rows are both orders plus the first order's
    // two done lines, since lines with ch false do not appear.
    const Dataset rows = dm.open("dbKassaClientZakaz", {{"kod_sclient", anna}});
    ASSERT_EQ(rows.rowCount(), 4);
    const int first = rowWhere(rows, "kod", QString::number(done));
    // Order rows are roots with kod_top -1; line rows have kod 0 and point to their order through
    // kod_top.
    EXPECT_EQ(shown(rows, first, "kod_top"), "-1");
    EXPECT_EQ(shown(rows, first, "sumservice"), "850");
    EXPECT_EQ(shown(rows, first, "summaterial"), "406.35");
    // sumservice is 1000 less 10 and 5 percent = 850, without the line not done. summaterial is 3
    // × 150.50 = 451.50 less 10 percent = 406.35, and suum adds them to 1256.35.
    EXPECT_EQ(shown(rows, first, "suum"), "1256.35");
    // The end is the 10:00 start plus 5400 seconds.
    EXPECT_EQ(shown(rows, first, "zakaztimeend"), "2026-03-02 11:30:00");
    EXPECT_EQ(shown(rows, first, "dtstr"), "02.03.2026");
    const int second = rowWhere(rows, "kod", QString::number(empty));
    // An order with no done lines has an empty sumservice but a suum of 0.
    EXPECT_EQ(shown(rows, second, "sumservice"), "");
    EXPECT_EQ(shown(rows, second, "suum"), "0");
    const int line = rowWhere(rows, "strname", "Крем");
    EXPECT_EQ(shown(rows, line, "kod"), "0");
    EXPECT_EQ(shown(rows, line, "kod_top"), QString::number(done));
    EXPECT_EQ(shown(rows, line, "zakaztype"), "-1");
    // A line row shows its name in dtstr, the column where an order row shows its date.
    EXPECT_EQ(shown(rows, line, "dtstr"), "Крем");
    EXPECT_EQ(shown(rows, line, "suum"), "406.35");
}

TEST_F(Reports, CashDayAndPeriodWithFilters)
{
    // Three rows fall on day 2, at its first second, its last second and midday, plus one on day
    // 3. The fifth argument false puts the late one under the other way of payment, and the
    // negative sum is an expense.
    cash(db(), QDateTime(day(2), QTime(0, 0)), rub("100"));
    const qint64 late = cash(db(), QDateTime(day(2), QTime(23, 59, 59)), rub("200"), 0, false);
    const qint64 expenseRow = cash(db(), QDateTime(day(2), QTime(12, 0)), -rub("300"));
    cash(db(), QDateTime(day(3), QTime(0, 0)), rub("400"));

    // kassadata picks one day, and rows come back in time order, which the filter cases below rely
    // on.
    const Dataset today = dm.open("dbKassa", {{"kassadata", day(2)}});
    ASSERT_EQ(today.rowCount(), 3);
    const int expense = rowWhere(today, "KassaSumma", "-300");
    EXPECT_EQ(shown(today, expense, "rashod"), "-300");
    // An expense fills rashod and leaves prihod empty; tm holds only the time of day.
    EXPECT_EQ(shown(today, expense, "prihod"), "");
    EXPECT_EQ(shown(today, expense, "tm"), "12:00:00");
    EXPECT_EQ(shown(today, expense, "ArticleName"), "Оплата услуг и товаров");

    // kassamoney true keeps cash rows and pr_rash true keeps income, while both false together
    // match nothing here. The helper's rows all fall under article 1, and an article of 0 means
    // every article.
    const struct { const char *name; DatasetParams params; QStringList sums; } filters[] = {
        {"cash only", {{"kassamoney", true}}, {"100", "-300"}},
        {"income only", {{"pr_rash", true}}, {"100", "200"}},
        {"non-cash expense", {{"kassamoney", false}, {"pr_rash", false}}, {}},
        {"an article", {{"articlekod", 1}}, {"100", "-300", "200"}},
        {"another article", {{"articlekod", 2}}, {}},
        {"all articles", {{"articlekod", 0}}, {"100", "-300", "200"}},
    };
    for (const auto &f : filters) {
        DatasetParams params = f.params;
        params.set("kassadata", day(2));
        const Dataset rows = dm.open("dbKassa", params);
        QStringList sums;
        for (int r = 0; r < rows.rowCount(); ++r)
            sums << shown(rows, r, "KassaSumma");
        EXPECT_EQ(sums, f.sums) << f.name;
    }
    // Without kassadata there is no day to show, so the dataset returns nothing rather than every
    // row.
    EXPECT_EQ(dm.open("dbKassa").rowCount(), 0) << "no day, no rows";

    // The period report holds the same three day 2 rows, with the expense second; unlike dbKassa,
    // it returns every row when no period is given.
    const Dataset period = dm.open("dbOtshetKassa", Period{day(1), day(2)});
    ASSERT_EQ(period.rowCount(), 3);
    EXPECT_EQ(shown(period, 1, "calcSumma"), "-300");
    EXPECT_EQ(dm.open("dbOtshetKassa").rowCount(), 4) << "no period: every row";

    // Each row shows its own article's fields; a row without an article shows none.
    SqlQuery::run(db(), "update SKASSA set kod_sarticle=3 where Kod=:k", {{"k", expenseRow}});
    // Article 0 matches no article, which is how a row without an article is made.
    SqlQuery::run(db(), "update SKASSA set kod_sarticle=0 where Kod=:k", {{"k", late}});
    // Both datasets are read for the same single day and must agree on the article fields.
    const struct { const char *dataset; DatasetParams day; } readings[] = {
        {"dbKassa", {{"kassadata", day(2)}}},
        {"dbOtshetKassa", Period{day(2), day(2)}},
    };
    for (const auto &[dataset, dayParams] : readings) {
        const Dataset rows = dm.open(dataset, dayParams);
        QStringList articles;
        for (int r = 0; r < rows.rowCount(); ++r)
            articles << shown(rows, r, "ArticleName") + "/" + shown(rows, r, "ArticleType");
        // In time order: the first row keeps article 1 of type 1, the expense now shows article 3
        // of type 0, and the article 0 row shows empty name and type.
        EXPECT_EQ(articles, QStringList({"Оплата услуг и товаров/1", "Оплата труда/0", "/"})) << dataset;
        DatasetParams expenseParams = dayParams;
        // articletype false keeps only rows whose article has type 0, so the row with no article
        // is dropped too.
        expenseParams.set("articletype", false);
        const Dataset expenses = dm.open(dataset, expenseParams);
        ASSERT_EQ(expenses.rowCount(), 1) << dataset;
        EXPECT_EQ(shown(expenses, 0, "ArticleName"), "Оплата труда") << dataset;
    }
}

TEST_F(Reports, GoodsReceiptsWithWhatIsLeftAndWriteOffs)
{
    // A root goods entry (KOD_TOP -1) that the receipts and write-offs refer to.
    const qint64 good = SqlQuery(db(), "insert into SMATERIAL (KOD_TOP, TTOP, MATERIALNAME) values (-1, 0, 'Крем')").insert();
    auto receipt = [&](int num, int count) {
        return SqlQuery(db(), "insert into UMATERIAL (spisanie, num, dt, kod_smaterial, materialcount, MATERIALSHTR)"
                              " values (0, :num, '2026-03-01', :g, :n, '460123')")
            .bind("num", num).bind("g", good).bind("n", count).insert();
    };
    // The receipt numbered 2 is inserted first, so ordering by number differs from ordering by
    // insertion.
    const qint64 second = receipt(2, 5);
    const qint64 first = receipt(1, 10);
    // Two write-offs (spisanie 1) of 3 and 4 units, both against the receipt numbered 1.
    for (int count : {3, 4})
        SqlQuery::run(db(), "insert into UMATERIAL (spisanie, dt, kod_smaterial, materialcount, kod_umaterial)"
                            " values (1, '2026-03-02', :g, :n, :r)",
                      {{"g", good}, {"n", count}, {"r", first}});

    const Dataset receipts = dm.open("dbUMaterial");
    ASSERT_EQ(receipts.rowCount(), 2);
    EXPECT_EQ(receipts.integer(0, u"kod"), first) << "ordered by number";
    // 3 + 4 = 7 written off, leaving 10 − 7 = 3.
    EXPECT_EQ(shown(receipts, 0, "cntspisanie"), "7");
    EXPECT_EQ(shown(receipts, 0, "ostatok"), "3");
    EXPECT_EQ(shown(receipts, 0, "materialname"), "Крем");
    EXPECT_EQ(shown(receipts, 0, "matrialshtr"), "460123");
    EXPECT_EQ(receipts.integer(1, u"kod"), second);
    // With nothing written off the count is empty, yet ostatok still shows the whole 5.
    EXPECT_EQ(shown(receipts, 1, "cntspisanie"), "");
    EXPECT_EQ(shown(receipts, 1, "ostatok"), "5");

    const Dataset writeOffs = dm.open("dbSMaterial");
    ASSERT_EQ(writeOffs.rowCount(), 2);
    // The write-off rows were inserted without a num, so the 1 shown matches the receipt they
    // write off.
    EXPECT_EQ(shown(writeOffs, 0, "num"), "1");
    EXPECT_EQ(shown(writeOffs, 0, "MATERIALNAME"), "Крем");
    EXPECT_EQ(shown(writeOffs, 0, "MATERIALSHTR"), "460123");
}
