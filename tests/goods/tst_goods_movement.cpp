// Receipts and write-offs keep every batch's stock at zero or above, and a
// batch that orders sold from stays.
#include "catalogues/goods_catalogue.h"
#include "core/counters.h"
#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "goods/goods_movement.h"
#include "support/gtest_qt.h"
#include "support/refusal.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own TestDatabase and one good, "Крем", added with the parent argument -1. The
// helpers below build receipts and write-offs of that good and read single values back with SQL.
class GoodsMovementTest : public ::testing::Test
{
protected:
    Database &db() { return base.db(); }

    // Builds a receipt of `count` pieces of the cream, dated 2026-03-01, with cost 100 and price
    // 250. `num` is the receipt number: the counter test passes 40, 12 and 50 to follow it, and
    // the other tests leave it at 7.
    ReceiptData receipt(qint64 count, qint64 num = 7)
    {
        ReceiptData r;
        r.num = num;
        r.dt = QDate(2026, 3, 1);
        r.kod_smaterial = cream;
        r.materialcount = count;
        r.materialprice = SalonRows::rub("100");
        r.price = SalonRows::rub("250");
        return r;
    }
    // A write-off dated the day after the receipt, of `count` pieces from the row `batch`. The
    // good is left out: the test at 383 checks that the journal takes it from the batch.
    WriteOffData writeOff(qint64 batch, qint64 count)
    {
        return {.dt = QDate(2026, 3, 2), .kod_umaterial = batch, .materialcount = count};
    }
    // Runs a one-value query with :kod bound to `key`, read as an integer. It serves for counts
    // and for plain columns such as kod_smaterial or materialcount.
    qint64 count(const QString &sql, qint64 key)
    {
        return SqlQuery::scalar(db(), sql, {{"kod", key}}).toLongLong();
    }
    // An order that sold 2 pieces of the batch: its goods line and the
    // write-off that took them from stock.
    struct Sold {
        // Keys of the three rows soldInOrder inserts.
        qint64 order = 0;
        qint64 line = 0;
        qint64 writeOff = 0;
    };
    // Inserts with raw SQL, past GoodsMovement's checks, as an order would leave them. The order
    // is written first, then its goods line, which needs the order's key, then the write-off,
    // which points at both. The tests pass zakaztype 0, ch 0 for a pre-booked order and 2, 1 for
    // an executed one.
    Sold soldInOrder(qint64 batch, int number, int zakaztype, int done)
    {
        const qint64 order = SqlQuery(db(), "insert into ZPLAN (zakaznomer, dt, zakaztype) values (:n, '2026-03-02', :t)")
                                 .bind("n", number).bind("t", zakaztype).insert();
        const qint64 line = SqlQuery(db(), "insert into ZMATERIAL (kod_zplan, materialname, materialcount, kod_smaterial,"
                                           " kod_umaterial, ch) values (:o, 'Крем', 2, :g, :b, :ch)")
                                .bind("o", order).bind("g", cream).bind("b", batch).bind("ch", done).insert();
        const qint64 sold = SqlQuery(db(), "insert into UMATERIAL (spisanie, dt, kod_smaterial, kod_umaterial,"
                                           " materialcount, kod_zmaterial, kod_zplan)"
                                           " values (1, '2026-03-02', :g, :b, 2, :l, :o)")
                                .bind("g", cream).bind("b", batch).bind("l", line).bind("o", order).insert();
        return {order, line, sold};
    }

    TestDatabase base;
    // Declared after `base`, so base is built before db() is called here; in the other order this
    // initializer would use a database that does not exist yet.
    qint64 cream = GoodsCatalogue::addGood(db(), -1, QStringLiteral("Крем"));
};

// A batch of 10 with write-offs of 3 and 4: 3 are left.
TEST_F(GoodsMovementTest, StockNeverGoesBelowZero)
{
    const qint64 batch = GoodsMovement::addReceipt(db(), receipt(10));
    const qint64 three = GoodsMovement::addWriteOff(db(), writeOff(batch, 3));
    const qint64 four = GoodsMovement::addWriteOff(db(), writeOff(batch, 4));
    // 10 received, minus 3, minus 4, leaves 3.
    EXPECT_EQ(GoodsMovement::remaining(db(), batch), 3);
    EXPECT_EQ(count("select kod_smaterial from UMATERIAL where kod = :kod", four), cream) << "the batch's good";

    // %1 is what the command may still take. A new write-off may take the 3 left. The write-off of
    // 4, when edited, gets its own 4 back, so 10 - 3 = 7.
    const QString tooMany = QStringLiteral("На складе осталось %1 шт. этого товара: больше списать нельзя!");
    struct Case {
        const char *what;
        std::function<void()> command;
        QString message;
    } cases[] = {
        {"a new write-off beyond what is left", [&] { GoodsMovement::addWriteOff(db(), writeOff(batch, 4)); },
         tooMany.arg(3)},
        {"the write-off of 4 edited beyond 10 - 3", [&] { GoodsMovement::editWriteOff(db(), four, writeOff(batch, 8)); },
         tooMany.arg(7)},
        {"a write-off without a batch", [&] { GoodsMovement::addWriteOff(db(), writeOff(0, 1)); },
         QStringLiteral("Выберите товар со склада!")},
        {"a write-off from a write-off", [&] { GoodsMovement::addWriteOff(db(), writeOff(three, 1)); },
         QStringLiteral("Выберите товар со склада!")},
        {"a write-off of no pieces", [&] { GoodsMovement::addWriteOff(db(), writeOff(batch, 0)); },
         QStringLiteral("Укажите количество товара!")},
        {"a receipt edited below the 7 written off", [&] { GoodsMovement::editReceipt(db(), batch, receipt(6)); },
         QStringLiteral("Из этой поставки уже списано 7 шт.: количество не может быть меньше!")},
        {"a receipt without a good", [&] { ReceiptData r = receipt(5); r.kod_smaterial = 0;
                                           GoodsMovement::addReceipt(db(), r); },
         QStringLiteral("Выберите товар!")},
        {"a receipt of a group", [&] { ReceiptData r = receipt(5);
                                       r.kod_smaterial = GoodsCatalogue::addGroup(db(), -1, QStringLiteral("Уход"));
                                       GoodsMovement::addReceipt(db(), r); },
         QStringLiteral("Выбранный товар не найден в справочнике!")},
    };
    // Each refusal must carry its exact message and leave the stock at 3: a refused command
    // changes nothing.
    for (const Case &c : cases) {
        EXPECT_EQ(refusal(c.command), c.message) << c.what;
        EXPECT_EQ(GoodsMovement::remaining(db(), batch), 3) << c.what;
    }
    // The batch is still the only receipt row (spisanie = 0), so neither refused receipt added a
    // row.
    EXPECT_EQ(count("select count(*) from UMATERIAL where spisanie = 0 and kod <> :kod", batch), 0);

    // Up to the limits they go through: the edit counts its own 4 back in.
    GoodsMovement::editWriteOff(db(), four, writeOff(batch, 7));
    // 10 - 3 - 7 = 0: editing up to exactly what is left is accepted.
    EXPECT_EQ(GoodsMovement::remaining(db(), batch), 0);
    EXPECT_EQ(refusal([&] { GoodsMovement::requireStock(db(), batch); }), QStringLiteral("Отсутствует товар на складе!"));
    EXPECT_EQ(refusal([&] { GoodsMovement::addWriteOff(db(), writeOff(batch, 1)); }),
              QStringLiteral("Отсутствует товар на складе!"));
    // A receipt may equal what has left it: 10 received, 10 written off.
    GoodsMovement::editReceipt(db(), batch, receipt(10));
}

TEST_F(GoodsMovementTest, ReceiptNumberBecomesTheCounterEvenWhenLower)
{
    GoodsMovement::addReceipt(db(), receipt(1, 40));
    // The next number proposed follows the last receipt's number: 40 + 1.
    EXPECT_EQ(Counters::propose(db(), Counter::GoodsReceipt), 41);
    GoodsMovement::addReceipt(db(), receipt(1, 12));
    // The counter takes a lower number too; it does not keep the higher one.
    EXPECT_EQ(Counters::current(db(), Counter::GoodsReceipt), 12);
    EXPECT_EQ(refusal([&] { ReceiptData r = receipt(1, 50); r.kod_smaterial = 0; GoodsMovement::addReceipt(db(), r); }),
              QStringLiteral("Выберите товар!"));
    EXPECT_EQ(Counters::current(db(), Counter::GoodsReceipt), 12) << "a refused receipt takes no number";
}

TEST_F(GoodsMovementTest, OrdersKeepTheirBatchAndTheirLinesFollowTheJournal)
{
    const qint64 batch = GoodsMovement::addReceipt(db(), receipt(10));
    // The journal's own write-off of 1. The order below takes 2 more, which leaves 7.
    const qint64 own = GoodsMovement::addWriteOff(db(), writeOff(batch, 1));
    // A pre-booked order (number 31) sold 2 pieces of the batch.
    const Sold order = soldInOrder(batch, 31, 0, 0);

    EXPECT_EQ(refusal([&] { GoodsMovement::removeReceipt(db(), batch); }),
              QStringLiteral("Товар этой поставки продан в заказах № 31. Сначала уберите его из заказов!"));
    // Both write-offs of the batch survive the refused removal: its own 1 and the order's 2.
    EXPECT_EQ(count("select count(*) from UMATERIAL where kod_umaterial = :kod", batch), 2);

    // Editing the order's write-off gives its goods line the same quantity.
    GoodsMovement::editWriteOff(db(), order.writeOff, writeOff(batch, 5));
    EXPECT_EQ(count("select materialcount from ZMATERIAL where kod = :kod", order.line), 5);
    // Deleting it takes the order's line along.
    GoodsMovement::removeWriteOff(db(), order.writeOff);
    EXPECT_EQ(count("select count(*) from ZMATERIAL where kod = :kod", order.line), 0);
    // With the order's 2 returned, only the own write-off of 1 remains: 10 - 1 = 9.
    EXPECT_EQ(GoodsMovement::remaining(db(), batch), 9);

    // With no order holding it the batch goes, with the write-offs made here.
    GoodsMovement::removeReceipt(db(), batch);
    // count binds only :kod, so the own write-off's key is written into the SQL text.
    EXPECT_EQ(count("select count(*) from UMATERIAL where kod in (:kod, " + QString::number(own) + ")", batch), 0);
}

// The write-off of an executed order's goods line is what the client was
// charged for: the journal refuses to edit or delete it, naming the order,
// and leaves the line, the write-off and the stock as they were. Before the
// order is executed the journal may still change it.
TEST_F(GoodsMovementTest, WriteOffOfAnExecutedOrderIsRefused)
{
    const qint64 batch = GoodsMovement::addReceipt(db(), receipt(10));
    // An executed order (number 32) sold 2 pieces of the batch.
    const Sold order = soldInOrder(batch, 32, 2, 1);

    const QString refused = QStringLiteral("Это списание — товар выполненного заказа № 32. Измените заказ!");
    EXPECT_EQ(refusal([&] { GoodsMovement::editWriteOff(db(), order.writeOff, writeOff(batch, 1)); }), refused);
    EXPECT_EQ(refusal([&] { GoodsMovement::removeWriteOff(db(), order.writeOff); }), refused);
    EXPECT_EQ(count("select materialcount from ZMATERIAL where kod = :kod", order.line), 2);
    EXPECT_EQ(count("select materialcount from UMATERIAL where kod = :kod", order.writeOff), 2);
    // 10 - 2 = 8: the refused edit and removal left the stock as it was.
    EXPECT_EQ(GoodsMovement::remaining(db(), batch), 8);

    // The line keeps ch = 1. Changing only zakaztype from 2 to 1 lifts the refusal, so the refusal
    // depends on the order's type.
    SqlQuery::run(db(), "update ZPLAN set zakaztype = 1 where kod = :kod", {{"kod", order.order}});
    GoodsMovement::editWriteOff(db(), order.writeOff, writeOff(batch, 1));
    EXPECT_EQ(count("select materialcount from ZMATERIAL where kod = :kod", order.line), 1);
}

// The journal shows a period of whole days.
TEST_F(GoodsMovementTest, PeriodTakesWholeDays)
{
    const qint64 batch = GoodsMovement::addReceipt(db(), receipt(10));
    // On a one-day period of 2026-03-01, only the 23:59:00 moment and the bare date fall inside.
    // Midnight of March 2 and 23:59:59 of February 28 fall outside, which tests both edges.
    const char *moments[] = {"2026-03-01 23:59:00", "2026-03-02 00:00:00", "2026-02-28 23:59:59", "2026-03-01"};
    for (const char *moment : moments)
        SqlQuery::run(db(), "insert into UMATERIAL (spisanie, dt, kod_smaterial, kod_umaterial, materialcount)"
                            " values (1, :dt, :g, :b, 1)",
                      {{"dt", QString::fromLatin1(moment)}, {"g", cream}, {"b", batch}});
    const TDM dm(db());
    const Dataset day = dm.open("dbSMaterial", Period{QDate(2026, 3, 1), QDate(2026, 3, 1)});
    QStringList shown;
    for (int r = 0; r < day.rowCount(); ++r)
        shown << day.value(r, u"dt").toString();
    // On failure, the message lists the dt values shown, so a boundary off by a day can be seen.
    EXPECT_EQ(day.rowCount(), 2) << shown.join(", ").toStdString();
    EXPECT_EQ(dm.open("dbSMaterial").rowCount(), 4);

    const Dataset receipts = dm.open("dbUMaterial", Period{QDate(2026, 3, 1), QDate(2026, 3, 1)});
    ASSERT_EQ(receipts.rowCount(), 1);
    // 10 minus the four write-offs of 1 is 6. This includes those dated outside the period shown.
    EXPECT_EQ(receipts.integer(0, u"ostatok"), 6) << "every write-off of the batch counts, whatever its day";
    // The receipt is dated 2026-03-01, so a period starting March 2 holds no receipt rows.
    EXPECT_EQ(dm.open("dbUMaterial", Period{QDate(2026, 3, 2), QDate(2026, 3, 31)}).rowCount(), 0);
}

} // namespace
