// Work marks move an order forward only, charge what was really done and
// give unused goods back to stock; masters go on shift once a day.
#include "catalogues/goods_catalogue.h"
#include "core/db/sql_query.h"
#include "goods/goods_movement.h"
#include "orders/masters_on_shift.h"
#include "orders/order_book.h"
#include "orders/work_marks.h"
#include "support/gtest_qt.h"
#include "support/refusal.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using WorkMarks::Mode;

const QDate Day(2026, 3, 2);

class WorkMarksTest : public ::testing::Test
{
protected:
    Database &db() { return base.db(); }

    // An order of the master from `start` for `minutes`, in state `state`.
    qint64 order(QTime start, int minutes, int state = 0, qint64 who = 0)
    {
        return SqlQuery(db(), "insert into ZPLAN (zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork)"
                              " values (:n, :dt, :begin, :length, :state, :master)")
            .bind("n", ++numbers).bind("dt", Day).bind("begin", QDateTime(Day, start)).bind("length", minutes * 60)
            .bind("state", state).bind("master", who ? who : master)
            .insert();
    }
    WorkMarks::Mark at(QTime time, QList<qint64> services = {}, QList<qint64> goods = {})
    {
        return {Day, time, master, services, goods};
    }
    QVariant value(const QString &sql, qint64 key) { return SqlQuery::scalar(db(), sql, {{"kod", key}}); }
    int state(qint64 kod) { return value("select zakaztype from ZPLAN where kod = :kod", kod).toInt(); }

    TestDatabase base;
    qint64 master = SalonRows::employee(db(), QStringLiteral("Анна"));
    int numbers = 0;
};

TEST_F(WorkMarksTest, OrderMovesForwardOnly)
{
    const qint64 kod = order(QTime(11, 0), 60);
    EXPECT_EQ(refusal([&] { WorkMarks::mark(db(), kod, Mode::Completion, at(QTime(12, 0))); }),
              QStringLiteral("Сначала отметьте начало работы по заказу!"));
    EXPECT_EQ(refusal([&] { WorkMarks::mark(db(), kod, Mode::Start, {Day, QTime(11, 0), 0, {}, {}}); }),
              QStringLiteral("Укажите мастера!"));
    EXPECT_EQ(state(kod), 0);

    // Started late: the start moves, the planned length stays.
    WorkMarks::mark(db(), kod, Mode::Start, at(QTime(11, 20)));
    EXPECT_EQ(state(kod), 1);
    EXPECT_EQ(value("select zakaztimebegin from ZPLAN where kod = :kod", kod).toString(), "2026-03-02 11:20:00");
    EXPECT_EQ(value("select zakaztimeitog from ZPLAN where kod = :kod", kod).toLongLong(), 3600);
    EXPECT_EQ(refusal([&] { WorkMarks::mark(db(), kod, Mode::Start, at(QTime(11, 30))); }),
              QStringLiteral("Работа по заказу уже начата!"));

    WorkMarks::mark(db(), kod, Mode::Completion, at(QTime(13, 0)));
    EXPECT_EQ(state(kod), 2);
    // Completion may be repeated to correct it; a start may not follow.
    WorkMarks::mark(db(), kod, Mode::Completion, at(QTime(13, 0)));
    EXPECT_EQ(state(kod), 2);
    EXPECT_EQ(refusal([&] { WorkMarks::mark(db(), kod, Mode::Start, at(QTime(11, 0))); }),
              QStringLiteral("Заказ уже выполнен!"));
    EXPECT_EQ(state(kod), 2);
}

TEST_F(WorkMarksTest, DurationRunsFromTheStartToTheEnteredEnd)
{
    struct Case {
        QTime start, end;
        qint64 seconds;
    } cases[] = {
        {QTime(11, 0), QTime(12, 40), 6000},
        {QTime(23, 30), QTime(0, 30), 3600},    // across midnight
        {QTime(10, 0), QTime(10, 0), 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WorkMarks::durationUntil(QDateTime(Day, c.start), c.end), c.seconds) << c.start.toString().toStdString();
        const qint64 kod = order(c.start, 30, 1);
        WorkMarks::mark(db(), kod, Mode::Completion, at(c.end));
        EXPECT_EQ(value("select zakaztimeitog from ZPLAN where kod = :kod", kod).toLongLong(), c.seconds);
    }
}

TEST_F(WorkMarksTest, OverlapQuestions)
{
    order(QTime(11, 0), 60);   // 11:00-12:00 of the same master
    const qint64 other = SalonRows::employee(db(), QStringLiteral("Ольга"));
    order(QTime(9, 0), 600, 0, other);   // another master's day does not count
    const qint64 kod = order(QTime(14, 0), 30);
    const QString start = QStringLiteral("Время начала занято другим заказом!\n"
                                         "Вы, по-прежнему, хотите забронировать этот период времени?");
    const QString end = QStringLiteral("Время окончания занято другим заказом!\n"
                                       "Вы, по-прежнему, хотите забронировать этот период времени?");
    struct Case {
        QTime time;
        QString question;
    } cases[] = {
        {QTime(11, 30), start},
        {QTime(10, 59, 59), start},   // a second in already counts
        {QTime(10, 45), end},
        {QTime(12, 0), {}},           // right after it
        {QTime(10, 31), end},         // a minute into it at the end
        {QTime(10, 30), {}},          // ends as it begins
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkMarks::overlapQuestion(db(), kod, at(c.time)), c.question) << c.time.toString().toStdString();
    // A longer order that holds the other one inside it.
    const qint64 longOne = order(QTime(15, 0), 180);
    EXPECT_EQ(WorkMarks::overlapQuestion(db(), longOne, at(QTime(10, 0))), end);
}

// Only ticked lines stay charged; an unticked goods line leaves the order
// and its pieces return to stock; ticking a line again takes them anew.
TEST_F(WorkMarksTest, PerformedLinesAndStock)
{
    const qint64 good = GoodsCatalogue::addGood(db(), -1, QStringLiteral("Шампунь"));
    ReceiptData r;
    r.num = 1;
    r.dt = Day;
    r.kod_smaterial = good;
    r.materialcount = 5;
    const qint64 batch = GoodsMovement::addReceipt(db(), r);
    const qint64 kod = order(QTime(11, 0), 60, 1);
    auto goodsLine = [&](int count, bool ch) {
        const qint64 line = SqlQuery(db(), "insert into ZMATERIAL (kod_zplan, materialname, materialcount, price,"
                                           " kod_smaterial, kod_umaterial, ch) values (:o, 'Шампунь', :n, 1000000, :g, :b, :ch)")
                                .bind("o", kod).bind("n", count).bind("g", good).bind("b", batch).bind("ch", ch).insert();
        if (ch)
            SqlQuery::run(db(), "insert into UMATERIAL (spisanie, dt, kod_smaterial, kod_umaterial, materialcount,"
                                " kod_zmaterial, kod_zplan) values (1, :dt, :g, :b, :n, :l, :o)",
                          {{"dt", Day}, {"g", good}, {"b", batch}, {"n", count}, {"l", line}, {"o", kod}});
        return line;
    };
    const qint64 used = goodsLine(2, true);
    const qint64 unused = goodsLine(1, true);
    const qint64 later = goodsLine(4, false);   // stored unticked: holds no stock
    SalonRows::serviceLine(db(), kod, SalonRows::rub("1000"), 0, 0);
    SalonRows::serviceLine(db(), kod, SalonRows::rub("500"), 0, 0);
    const QList<OrderServiceLine> services = OrderBook::serviceLines(db(), kod);
    ASSERT_EQ(services.size(), 2);
    EXPECT_EQ(GoodsMovement::remaining(db(), batch), 2);

    // Ticking 4 pieces the batch does not hold (2, and the 1 unticked here
    // coming back) is refused, and nothing changes.
    EXPECT_EQ(refusal([&] { WorkMarks::mark(db(), kod, Mode::Completion, at(QTime(12, 0), {}, {used, later})); }),
              QStringLiteral("На складе осталось 3 шт. этого товара: больше списать нельзя!"));
    EXPECT_EQ(state(kod), 1);
    EXPECT_EQ(value("select count(*) from ZMATERIAL where kod = :kod", unused).toInt(), 1);

    WorkMarks::mark(db(), kod, Mode::Completion, at(QTime(12, 0), {services[0].kod}, {used}));
    EXPECT_EQ(value("select count(*) from ZMATERIAL where kod = :kod", unused).toInt(), 0);
    EXPECT_EQ(value("select count(*) from UMATERIAL where kod_zmaterial = :kod", unused).toInt(), 0);
    EXPECT_EQ(GoodsMovement::remaining(db(), batch), 3) << "the unused piece is back";
    EXPECT_EQ(value("select sum(ch) from ZSERVICE where kod_zplan = :kod", kod).toInt(), 1);
    EXPECT_FALSE(OrderBook::serviceLines(db(), kod)[1].ch);

    // With the batch raised to 6 pieces the line stored unticked is ticked
    // at a correction: its write-off takes its 4 pieces.
    r.materialcount = 6;
    GoodsMovement::editReceipt(db(), batch, r);
    WorkMarks::mark(db(), kod, Mode::Completion, at(QTime(12, 0), {services[0].kod}, {used, later}));
    EXPECT_EQ(value("select materialcount from UMATERIAL where kod_zmaterial = :kod", later).toInt(), 4);
    EXPECT_EQ(value("select ch from ZMATERIAL where kod = :kod", later).toInt(), 1);
    EXPECT_EQ(GoodsMovement::remaining(db(), batch), 0);
}

TEST_F(WorkMarksTest, MasterGoesOnShiftOnce)
{
    const QTime nine(9, 0), six(18, 0);
    MastersOnShift::add(db(), Day, master, nine, six);
    EXPECT_EQ(refusal([&] { MastersOnShift::add(db(), Day, master, nine, six); }),
              QStringLiteral("Невозможно повторно добавить сотрудника в смену!"));
    EXPECT_EQ(refusal([&] { MastersOnShift::add(db(), Day, 0, nine, six); }),
              QStringLiteral("Выберите сотрудника заступающего на смену!"));
    EXPECT_EQ(refusal([&] { MastersOnShift::add(db(), Day.addDays(1), master, six, nine); }),
              QStringLiteral("Время окончания смены должно быть позже времени начала!"));

    // A day mark of another kind becomes the working shift with the hours entered.
    const qint64 other = SalonRows::employee(db(), QStringLiteral("Ольга"));
    const qint64 mark = SalonRows::shift(db(), other, Day, 3);
    MastersOnShift::add(db(), Day, other, QTime(10, 0), QTime(14, 0));
    EXPECT_EQ(value("select smenatype from SSMENA where Kod = :kod", mark).toInt(), 0);
    EXPECT_EQ(value("select smenaend from SSMENA where Kod = :kod", mark).toInt(), 14 * 3600);
    EXPECT_EQ(value("select count(*) from SSMENA where kod_swork = :kod", other).toInt(), 1);

    MastersOnShift::remove(db(), mark);
    EXPECT_EQ(value("select count(*) from SSMENA where kod_swork = :kod", other).toInt(), 0);
}

} // namespace
