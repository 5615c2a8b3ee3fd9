/*
 * Builds small salon databases and checks the spreadsheet that XLSSvedClient writes for one
 * client. Each test inserts clients, orders with service and goods lines, subscriptions and cash
 * rows through the fixture's helpers. It then calls XLSSvedClient with a sink that saves into a
 * temporary directory and reads the file back with XlsxCells. Output rows are found by the band
 * name in column A, so the checks do not depend on how many rows a section takes. Money columns
 * are stored in ten-thousandths, so 15000000 is 1500, and an abonementdiscount of 100000 is 10 %.
 */
#include "clients/client_statement.h"

#include "core/db/sql_query.h"
#include "core/reports/document_sink.h"
#include "support/gtest_qt.h"
#include "support/test_database.h"
#include "support/xlsx_cells.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh database, a fresh temporary directory and a sink writing into it. The
// sink is declared after dir because it is built from dir.path(), and members are initialized in
// declaration order.
class ClientStatementTest : public ::testing::Test
{
protected:
    TestDatabase test;
    QTemporaryDir dir;
    SavingDocumentSink sink{dir.path()};

    // Binds each named value and returns what SqlQuery::insert gives back, which the tests use as
    // the new row's key to link child rows to it.
    qint64 insert(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> values)
    {
        SqlQuery q(test.db(), sql);
        for (const auto &[name, value] : values)
            q.bind(name, value);
        return q.insert();
    }

    qint64 client(const QString &fio, int number)
    {
        return insert("insert into SCLIENT (CLIENTKOD, CLIENTFIO) values (:n, :fio)", {{"n", number}, {"fio", fio}});
    }

    // The order starts at 10:00 on the given day, which is the time the statement shows for
    // completed lines. In these tests zakaztype 2 marks a completed order and 0 a booked one.
    qint64 order(qint64 client, int nomer, const QString &day, int zakaztype)
    {
        return insert("insert into ZPLAN (zakaznomer, dt, zakaztimebegin, zakaztype, kod_sclient) "
                      "values (:n, :dt, :begin, :type, :client)",
                      {{"n", nomer}, {"dt", day}, {"begin", QString(day + " 10:00:00")}, {"type", zakaztype}, {"client", client}});
    }

    // The rows of the output whose column A names the band.
    static QList<int> rows(const XlsxCells &out, const QString &band)
    {
        QList<int> found;
        const QStringList names = out.bands();
        // bands() gives column A of each sheet row from the top, so list index i is sheet row i +
        // 1.
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == band)
                found << i + 1;
        return found;
    }

    // Builds a cell reference such as "H12" from a column letter and a 1-based row.
    static QString at(const XlsxCells &out, const char *column, int row)
    {
        return out.text(QString::fromLatin1(column) + QString::number(row));
    }
};

TEST_F(ClientStatementTest, SectionsAndTotals)
{
    // The name in SMAIN becomes the title in B1.
    SqlQuery::run(test.db(), "insert into SMAIN (NAME) values ('Салон «Тавреникс»')");
    const qint64 anna = client("Иванова Анна", 15);
    SqlQuery::run(test.db(),
                  "update SCLIENT set CLIENTDAY = '1990-05-17', CLIENTTEL = '+7 900 000-00-00', CLIENTKARTA = '777', "
                  "CLIENTKARTADATA = '2025-02-01', CLIENTKARTANAME = 'Золотая' where kod = :kod",
                  {{"kod", anna}});

    // Two visits of services worth 1500 at 10 %: 2700. A subscription with
    // no services left counts 0.
    const qint64 sold = insert("insert into ABONEMENTCLIENT (kod_sclient, abonementname, abonementdata, abonementdatestart, "
                               "abonementdateend, abonementcount, abonementdiscount) "
                               "values (:c, 'Маникюр', '2026-03-01', '2026-03-01', '2026-06-01', 2, 100000)",
                               {{"c", anna}});
    // 10000000 and 5000000 are 1000 and 500, so one visit is 1500. The count of 2 makes 3000, and
    // the 10 % subscription discount leaves 2700 in column H.
    for (qint64 price : {10000000, 5000000})
        insert("insert into ABONEMENTCLIENTSERVICE (kod_abonementclient, kod_sclient, servicename, price) "
               "values (:a, :c, 'Услуга', :p)",
               {{"a", sold}, {"c", anna}, {"p", price}});
    // This subscription has no services, so its value is 0 whatever its count.
    insert("insert into ABONEMENTCLIENT (kod_sclient, abonementname, abonementdata, abonementcount) "
           "values (:c, 'Пустой', '2026-03-02', 1)",
           {{"c", anna}});

    // A completed order: 1500 less 10 % and 5 % = 1275, a line not done, and
    // goods 2 × 350 less 10 % = 630. An order still booked: 3000.
    const qint64 done = order(anna, 101, "2026-03-02", 2);
    // 15000000 is 1500; 10 % and 5 % off give 1500 − 150 − 75 = 1275.
    insert("insert into ZSERVICE (kod_zplan, zakazname, price, skidka, zaction, ch) values (:o, 'Стрижка', 15000000, 10, 5, 1)",
           {{"o", done}});
    // ch 0 marks a line not performed, and the full statement leaves it out of ZakazLine and its
    // total.
    insert("insert into ZSERVICE (kod_zplan, zakazname, price, skidka, zaction, ch) values (:o, 'Укладка', 8000000, 0, 0, 0)",
           {{"o", done}});
    // 2 × 3500000 is 700, and 10 % off gives 630.
    insert("insert into ZMATERIAL (kod_zplan, materialname, materialcount, price, skidka, ch) values (:o, 'Шампунь', 2, 3500000, 10, 1)",
           {{"o", done}});
    // A booked order's line of 3000 is still listed and totalled, but column G gets a single space
    // instead of a completion time.
    const qint64 booked = order(anna, 102, "2026-03-10", 0);
    insert("insert into ZSERVICE (kod_zplan, zakazname, price, skidka, zaction, ch) values (:o, 'Окрашивание', 30000000, 0, 0, 1)",
           {{"o", booked}});

    // A payment with an article prints the article's name in column C.
    const qint64 article = insert("insert into SARTICLE (ArticleName) values ('Оплата заказа')", {});
    insert("insert into SKASSA (KassaData, KassaSumma, KassaPrim, kod_sarticle, kod_sclient) "
           "values ('2026-03-02 11:00:00', 50000000, 'наличные', :a, :c)",
           {{"a", article}, {"c", anna}});
    // −2000000 is −200; with the 5000 paid above, the KassaFoot total is 4800.
    insert("insert into SKASSA (KassaData, KassaSumma, KassaPrim, kod_sclient) values ('2026-03-11 09:00:00', -2000000, 'возврат', :c)",
           {{"c", anna}});

    // The returned path names the saved file and carries the client's name.
    const QString file = XLSSvedClient(test.db(), anna, &sink);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.contains("Сведения о клиенте - Иванова Анна - "));
    const XlsxCells out(file);

    EXPECT_EQ(out.text("B1"), "Салон «Тавреникс»");
    EXPECT_EQ(out.text("D4"), "Иванова Анна");
    EXPECT_EQ(out.text("D5"), "15");
    EXPECT_EQ(out.text("D6"), "17.05.1990");
    // The card cell joins the card name, number and date.
    EXPECT_EQ(out.text("D9"), "Золотая (№ 777 от 01.02.2025)");

    const QList<int> subscriptions = rows(out, "AbonentLine");
    ASSERT_EQ(subscriptions.size(), 2);
    EXPECT_EQ(at(out, "B", subscriptions[0]), "Маникюр");
    EXPECT_EQ(at(out, "H", subscriptions[0]), "2700");
    EXPECT_EQ(at(out, "F", subscriptions[0]), "46082");   // 01.03.2026 as a date cell
    EXPECT_EQ(at(out, "H", subscriptions[1]), "0");
    EXPECT_EQ(at(out, "H", rows(out, "AbonentFoot").first()), "2700");

    const QList<int> services = rows(out, "ZakazLine");
    ASSERT_EQ(services.size(), 2);
    EXPECT_EQ(at(out, "B", services[0]), "101");
    EXPECT_EQ(at(out, "D", services[0]), "Стрижка");
    EXPECT_EQ(at(out, "G", services[0]), "02.03.2026 10:00");
    EXPECT_EQ(at(out, "H", services[0]), "1275");
    EXPECT_EQ(at(out, "D", services[1]), "Окрашивание");
    EXPECT_EQ(at(out, "G", services[1]), " ");               // not completed yet
    // 1275 + 3000 = 4275: the unperformed line is not counted, the booked order is.
    EXPECT_EQ(at(out, "H", rows(out, "ZakazFoot").first()), "4275");

    const QList<int> goods = rows(out, "MaterialLine");
    ASSERT_EQ(goods.size(), 1);
    EXPECT_EQ(at(out, "G", goods[0]), "2");
    EXPECT_EQ(at(out, "H", goods[0]), "630");

    const QList<int> payments = rows(out, "KassaLine");
    ASSERT_EQ(payments.size(), 2);
    EXPECT_EQ(at(out, "B", payments[0]), "02.03.2026");
    EXPECT_EQ(at(out, "C", payments[0]), "Оплата заказа");
    EXPECT_EQ(at(out, "H", payments[1]), "-200");
    EXPECT_EQ(at(out, "E", payments[1]), "возврат");
    EXPECT_EQ(at(out, "H", rows(out, "KassaFoot").first()), "4800");

    // Ordered 2700 + 4275 + 630, paid 4800.
    const QList<int> totals = rows(out, "ItogoLine");
    // Three totals in order: ordered, paid, and paid minus ordered.
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(at(out, "H", totals[0]), "7605");
    EXPECT_EQ(at(out, "H", totals[1]), "4800");
    // 4800 − 7605 = −2805, so a client who owes has a negative balance.
    EXPECT_EQ(at(out, "H", totals[2]), "-2805");
    // The balance is written as a numeric cell, not as text.
    EXPECT_EQ(out.cell(QStringLiteral("H%1").arg(totals[2]))->type, "n");
}

TEST_F(ClientStatementTest, ClientWithNothingGetsTitleAndZeroTotals)
{
    // With nothing recorded, only the eleven title rows and the totals block are expected; every
    // other section, with its header and footer, is left out.
    const qint64 petrov = client("Петров Пётр", 16);
    const XlsxCells out(XLSSvedClient(test.db(), petrov, &sink));
    QStringList expected;
    for (int i = 0; i < 11; ++i)
        expected << "Title";
    expected << "ItogoTitle" << "ItogoLine" << "ItogoLine" << "ItogoLine";
    EXPECT_EQ(out.bands(), expected);
    for (int row : rows(out, "ItogoLine"))
        EXPECT_EQ(at(out, "H", row), "0");
    EXPECT_EQ(out.text("D9"), "");   // no card
    // The print area ends at row 15: 11 title rows, one ItogoTitle and three ItogoLine.
    EXPECT_EQ(out.definedName("_xlnm.Print_Area"), "'Сведения о клиенте'!$B$1:$H$15");
}

// The statement printed from the best clients report covers the report's
// days: orders dated in them, every line or only the completed ones as the
// report counts, subscriptions sold and payments made in them (a payment at
// midnight after the last day belongs to the next day).
TEST_F(ClientStatementTest, StatementOfAPeriodTakesTheReportsLines)
{
    const qint64 anna = client("Иванова Анна", 15);
    // Each service gets its own order numbered 1 on the given day, at 10 % and 5 % off, so a price
    // of 10000000 (1000) shows as 850.
    const auto service = [&](const QString &day, int zakaztype, const char *name, qint64 price, bool done) {
        insert("insert into ZSERVICE (kod_zplan, zakazname, price, skidka, zaction, ch) values (:o, :n, :p, 10, 5, :ch)",
               {{"o", order(anna, 1, day, zakaztype)}, {"n", QString::fromUtf8(name)}, {"p", price}, {"ch", done}});
    };
    // Dated the day before the period, so neither case lists it.
    service("2026-02-28", 2, "День до", 10000000, true);
    service("2026-03-01", 2, "Первый день", 10000000, true);          // 850
    service("2026-03-15", 2, "Не сделана", 2000000, false);            // 170
    // Booked, so it is listed when every line counts and dropped when only completed orders do.
    service("2026-03-31", 0, "Записана", 4000000, true);               // 340
    service("2026-04-01", 2, "День после", 10000000, true);
    const qint64 goodsOrder = order(anna, 2, "2026-03-20", 2);
    insert("insert into ZMATERIAL (kod_zplan, materialname, materialcount, price, skidka, ch) values (:o, 'Крем', 2, 1000000, 0, 1)",
           {{"o", goodsOrder}});                                        // 200
    // One subscription is sold before the period and one inside it; only the 2026-03-05 one is
    // listed, adding 500.
    for (const char *sold : {"2026-02-28", "2026-03-05"}) {
        const qint64 kod = insert("insert into ABONEMENTCLIENT (kod_sclient, abonementname, abonementdata, abonementcount) "
                                  "values (:c, 'Абонемент', :d, 1)",
                                  {{"c", anna}, {"d", QString::fromLatin1(sold)}});
        insert("insert into ABONEMENTCLIENTSERVICE (kod_abonementclient, kod_sclient, servicename, price) "
               "values (:a, :c, 'Услуга', 5000000)",
               {{"a", kod}, {"c", anna}});                               // 500 each
    }
    // Each payment is 100. Only the ones at 2026-03-01 00:00:00 and 2026-03-31 23:59:59 fall in
    // the period, so the paid total is 200.
    for (const char *paid : {"2026-02-28 23:59:59", "2026-03-01 00:00:00", "2026-03-31 23:59:59", "2026-04-01 00:00:00"})
        insert("insert into SKASSA (KassaData, KassaSumma, kod_sclient) values (:d, 1000000, :c)",
               {{"d", QString::fromLatin1(paid)}, {"c", anna}});

    // ordered is the expected first total, which changes with completedOnly.
    const struct {
        bool completedOnly;
        QStringList services;
        QString ordered;
    } cases[] = {
        {false, {"Первый день", "Не сделана", "Записана"}, "2060"},   // 500 + 850 + 170 + 340 + 200
        {true, {"Первый день"}, "1550"},                               // 500 + 850 + 200
    };
    for (const auto &c : cases) {
        // The period runs from 1 to 31 March inclusive; only completedOnly differs between the
        // cases.
        const XlsxCells out(XLSSvedClient(test.db(), anna, StatementPeriod{QDate(2026, 3, 1), QDate(2026, 3, 31), c.completedOnly}, &sink));
        QStringList services;
        for (int row : rows(out, "ZakazLine"))
            services << at(out, "D", row);
        EXPECT_EQ(services, c.services) << c.completedOnly;
        // Subscriptions, goods and payments are filtered by date alone, so their counts are the
        // same in both cases.
        EXPECT_EQ(rows(out, "AbonentLine").size(), 1) << c.completedOnly;
        EXPECT_EQ(rows(out, "MaterialLine").size(), 1) << c.completedOnly;
        EXPECT_EQ(rows(out, "KassaLine").size(), 2) << c.completedOnly;
        const QList<int> totals = rows(out, "ItogoLine");
        ASSERT_EQ(totals.size(), 3);
        EXPECT_EQ(at(out, "H", totals[0]), c.ordered) << c.completedOnly;
        EXPECT_EQ(at(out, "H", totals[1]), "200") << c.completedOnly;
    }
}

TEST_F(ClientStatementTest, UnknownClientWritesNothing)
{
    // No client has kod 999, so an empty path comes back and nothing is written into the
    // directory.
    EXPECT_EQ(XLSSvedClient(test.db(), 999, &sink), "");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
