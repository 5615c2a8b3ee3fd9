/*
 * Tests how the planner day is laid out and filled from the database. It covers slot rows from the
 * salon hours, one column per master on shift, and order blocks with their caption, lines, colour
 * and display state. It also checks the debt rule shared with the client card and the payment
 * dialog, short service names, online-booking marks and putting a master on shift. Most tests
 * build an OrderSalon, write ZPLAN rows with orderAt or the fixture helpers, call Planner::load
 * for OrderSalon::Day and compare the returned PlannerDay.
 */
#include "clients/client_balance.h"
#include "core/db/sql_query.h"
#include "orders/order_payment.h"
#include "orders/masters_on_shift.h"
#include "orders/order_book.h"
#include "orders/planner_day.h"

#include "order_fixture.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace {

// One row of the slot table: the salon's opening and closing, the slot length as stored in
// seconds, and the slot minutes and first and last row starts that Planner::slotsFor must give.
struct SlotCase {
    const char *name;
    QTime opening, closing;
    qint64 slotSeconds;
    int slotMinutes;
    QTime first, last;
};

// Rows sit on a grid of whole slots, and the last row is the one ending at closing plus an hour.
// For 8:00–18:30 with 1 h 30 min 20 s, the slot reads as 90 minutes. The first grid start not
// before 8:00 is 9:00, and the row 18:00–19:30 ends at 18:30 + 1 h. For 23:30 the hour past
// closing would cross midnight, so the last row is 23:00.
const SlotCase SlotCases[] = {
    {"closing at 20:00 ends with the row 20:45-21:00", {9, 0}, {20, 0}, 900, 15, {9, 0}, {20, 45}},
    {"an opening between slots starts at the next slot", {9, 10}, {20, 0}, 1800, 30, {9, 30}, {20, 30}},
    {"hours and minutes of the slot count, seconds do not", {8, 0}, {18, 30}, 3600 + 30 * 60 + 20, 90, {9, 0}, {18, 0}},
    {"a zero slot is read as 15 minutes", {9, 0}, {20, 0}, 0, 15, {9, 0}, {20, 45}},
    {"a slot under a minute is read as 15 minutes", {9, 0}, {20, 0}, 59, 15, {9, 0}, {20, 45}},
    {"the day stops at midnight", {10, 0}, {23, 30}, 3600, 60, {10, 0}, {23, 0}},
};

// Seconds since midnight, the form slotsFor takes the hours in.
qint64 secondsOf(const QTime &t) { return QTime(0, 0).secsTo(t); }

// Writes a ZPLAN row with plain SQL, so a test can give any type, master, client, start and
// length. zakaztimeitog holds the length in seconds (90 minutes → 5400). Returns the new row's
// key.
qint64 orderAt(Database &db, qint64 master, qint64 client, int type, const QTime &start, int minutes,
               const QDate &day = OrderSalon::Day)
{
    SqlQuery q(db, "insert into ZPLAN (zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork, kod_sclient)"
                   " values (:n, :dt, :b, :len, :t, :w, :c)");
    // Static, so it is shared by every call in the test process and never reset between fixtures.
    // Each inserted order gets a different zakaznomer, starting at 101.
    static qint64 number = 100;
    return q.bind("n", ++number).bind("dt", day.toString(Qt::ISODate))
        .bind("b", QDateTime(day, start).toString("yyyy-MM-dd HH:mm:ss")).bind("len", minutes * 60)
        .bind("t", type).bind("w", master).bind("c", client).insert();
}

} // namespace

// Copies the slotsFor result into a bare PlannerDay, so firstSlotTime and lastSlotTime are checked
// as well, without a database.
TEST(PlannerDay, SlotsRunFromOpeningToAnHourPastClosing)
{
    for (const SlotCase &c : SlotCases) {
        SCOPED_TRACE(c.name);
        const Planner::Slots s = Planner::slotsFor(secondsOf(c.opening), secondsOf(c.closing), c.slotSeconds);
        PlannerDay day;
        day.slotMinutes = s.slotMinutes;
        day.firstSlot = s.firstSlot;
        day.lastSlot = s.lastSlot;
        EXPECT_EQ(day.slotMinutes, c.slotMinutes);
        EXPECT_EQ(day.firstSlotTime(), c.first);
        EXPECT_EQ(day.lastSlotTime(), c.last);
    }
}

// The day as the salon's settings lay it out, with a zero slot length left
// in the database by an old version.
TEST(PlannerDay, ReadsTheSalonHoursAndTakesAZeroSlotAsFifteenMinutes)
{
    // The fixture's hours give 9:00 to 20:45 in 15-minute rows.
    OrderSalon s;
    PlannerDay day = Planner::load(s.db, OrderSalon::Day);
    EXPECT_EQ(day.slotMinutes, 15);
    EXPECT_EQ(day.firstSlotTime(), QTime(9, 0));
    EXPECT_EQ(day.lastSlotTime(), QTime(20, 45));
    // With TIMEIND zeroed the load must fall back to 15 minutes, as slotsFor does for a zero slot.
    SqlQuery::run(s.db, "update SPARAM set TIMEIND = 0");
    day = Planner::load(s.db, OrderSalon::Day);
    EXPECT_EQ(day.slotMinutes, 15);
    EXPECT_EQ(day.lastSlotTime(), QTime(20, 45));
}

// The master put on shift second stands left; a day mark, a master who left
// or is not at work has no column, and their orders are not shown.
TEST(PlannerDay, ColumnsOfTheMastersOnShiftAndTheirOrders)
{
    // Вера's shift row has type 2, which the test comment above calls a day mark. Галина left
    // before the day (DATAOUT), and Дарья is marked not at work (WRK 0). Each has a shift row and
    // an order at 12:00, and none of them may get a column or a block.
    OrderSalon s;
    const qint64 sick = SalonRows::employee(s.db, "Вера");
    SalonRows::shift(s.db, sick, OrderSalon::Day, 2);
    const qint64 left = SalonRows::employee(s.db, "Галина");
    SqlQuery::run(s.db, "update SWORK set DATAOUT = '2026-03-01' where ID = :w", {{"w", left}});
    SalonRows::shift(s.db, left, OrderSalon::Day);
    const qint64 idle = SalonRows::employee(s.db, "Дарья");
    SqlQuery::run(s.db, "update SWORK set WRK = 0 where ID = :w", {{"w", idle}});
    SalonRows::shift(s.db, idle, OrderSalon::Day);
    // A width stored for Анна on this day is reported with sized true; Белла keeps the default 200
    // with sized false.
    Planner::storeColumnWidth(s.db, OrderSalon::Day, s.anna, 350);

    const qint64 annas = orderAt(s.db, s.anna, s.client, 0, {10, 0}, 90);
    const qint64 bellas = orderAt(s.db, s.bella, s.client, 1, {9, 15}, 45);
    for (qint64 master : {sick, left, idle})
        orderAt(s.db, master, s.client, 0, {12, 0}, 60);

    const PlannerDay day = Planner::load(s.db, OrderSalon::Day);
    // Only Белла and Анна remain, and Белла, put on shift after Анна by the fixture, is the left
    // column 0.
    ASSERT_EQ(day.columns.size(), 2);
    EXPECT_EQ(day.columns[0].name, "Белла");
    EXPECT_EQ(day.columns[0].width, 200);
    EXPECT_FALSE(day.columns[0].sized);
    EXPECT_EQ(day.columns[1].name, "Анна");
    EXPECT_EQ(day.columns[1].width, 350);
    EXPECT_TRUE(day.columns[1].sized);
    // A week later no one has a shift row, so there are no columns.
    EXPECT_EQ(Planner::load(s.db, OrderSalon::Day.addDays(7)).columns.size(), 0);

    // Items come in start order: Белла's 9:15 block before Анна's 10:00.
    ASSERT_EQ(day.items.size(), 2);
    const PlannerItem &first = day.items[0];
    EXPECT_EQ(first.kod, bellas);
    EXPECT_EQ(first.column, 0);
    EXPECT_EQ(first.start, QTime(9, 15));
    // 9:15 plus 45 minutes gives the end 10:00, and type 1 reads as in work with a green colour.
    EXPECT_EQ(first.end, QTime(10, 0));
    EXPECT_EQ(first.caption, "Петрова Ольга");
    EXPECT_EQ(first.lines, QStringList({QStringLiteral("Номер заказа:%1 - Клиент: Петрова Ольга").arg(first.zakaznomer),
                                        "09:15 - 10:00", "Тип заказа: В работе"}));
    EXPECT_EQ(first.colour, 0x00FF00u);
    EXPECT_EQ(day.items[1].kod, annas);
    EXPECT_EQ(day.items[1].column, 1);
    // 10:00 plus 90 minutes is 11:30.
    EXPECT_EQ(day.items[1].end, QTime(11, 30));
    EXPECT_EQ(day.items[1].lines.last(), "Тип заказа: Предварительный");

    // Taken off shift, the master's orders go; put back, they return.
    SqlQuery::run(s.db, "delete from SSMENA where kod_swork = :w", {{"w", s.bella}});
    // With her shift rows deleted, Белла's order no longer shows; the row itself stays in ZPLAN.
    EXPECT_EQ(Planner::load(s.db, OrderSalon::Day).items.size(), 1);
    SalonRows::shift(s.db, s.bella, OrderSalon::Day);
    const PlannerDay back = Planner::load(s.db, OrderSalon::Day);
    EXPECT_EQ(back.items.size(), 2);
    EXPECT_EQ(back.columns[0].name, "Белла");
}

// The sum the client paid and the display state expected for the executed order: 3 settled, 2
// owed.
struct StateCase {
    const char *name;
    const char *cash;      // what the client paid
    int expected;          // display state of the executed order
};

// One executed order of 1000 with one line of goods 2 × 100 on another day,
// executed too: 1200 in all.
const StateCase StateCases[] = {
    {"paid in full", "1200", 3},
    {"paid in advance", "5000", 3},
    {"owes 0.004", "1199.996", 3},
    {"owes 0.005, rounded to even", "1199.995", 3},
    {"owes 0.006", "1199.994", 2},
    {"owes for the other day's order", "1000", 2},
    {"nothing paid", "0", 2},
};

// A fresh salon per case, because each case's cash would otherwise add to the last.
TEST(PlannerDay, AnExecutedOrderShowsSettledWhenTheClientOwesNothingAnywhere)
{
    for (const StateCase &c : StateCases) {
        SCOPED_TRACE(c.name);
        OrderSalon s;
        const qint64 today = orderAt(s.db, s.anna, s.client, 2, {10, 0}, 60);
        SalonRows::serviceLine(s.db, today, SalonRows::rub("1000"), 0, 0);
        const qint64 earlier = orderAt(s.db, s.anna, s.client, 2, {10, 0}, 60, OrderSalon::Day.addDays(-30));
        SalonRows::goodsLine(s.db, earlier, SalonRows::rub("100"), 2, 0);
        // The 700 for the booked order is not counted: 1200 paid covers 1000 + 2 × 100 and the
        // order shows settled.
        const qint64 booked = orderAt(s.db, s.bella, s.client, 0, {12, 0}, 60);
        SalonRows::serviceLine(s.db, booked, SalonRows::rub("700"), 0, 0);
        // Owing 0.005 must count as settled and 0.006 as owed, so the debt is rounded to kopecks,
        // half to even. Paying 1000 covers today's order but not the 200 of goods on the earlier
        // day, so it still shows owed.
        SalonRows::cash(s.db, s.client, SalonRows::rub(c.cash));

        const PlannerDay day = Planner::load(s.db, OrderSalon::Day);
        const PlannerItem *executed = day.item(today);
        ASSERT_TRUE(executed);
        EXPECT_EQ(int(executed->state), c.expected);
        // Settled is drawn white and owed red.
        EXPECT_EQ(executed->lines.last(), c.expected == 3 ? "Тип заказа: Исполнен" : "Тип заказа: Исполнено - не оплачен");
        EXPECT_EQ(executed->colour, c.expected == 3 ? 0xFFFFFFu : 0xFF0000u);
        EXPECT_EQ(day.item(booked)->state, BookState::Booked);
    }
}

// Whether the client owes is one rule for the book, the payment dialog and
// the card: each sum in kopecks first, then combined. A service and a good
// of 95,095 each are 95,10 + 95,10 = 190,20 owed, so 190,19 paid leaves
// 0,01, although the exact total (190,19) is covered.
TEST(PlannerDay, OneDebtRuleForTheBookThePaymentAndTheCard)
{
    // A service and a goods line on one executed order, the cash paid and the debt all three views
    // must show.
    struct Case {
        const char *name;
        const char *service, *goods, *cash;
        const char *owes;
    };
    // Each sum is rounded to kopecks half to even before adding. 95.095 → 95.10, twice 190.20, so
    // 190.19 paid owes 0.01. 10.005 → 10.00, twice 20.00, so nothing is owed. 100.125 → 100.12
    // plus 0.004 → 0.00 makes 100.12, so 100.11 paid owes 0.01.
    const Case cases[] = {
        {"95,095 twice, 190,19 paid", "95.095", "95.095", "190.19", "0.01"},
        {"95,095 twice, 190,20 paid", "95.095", "95.095", "190.20", "0"},
        {"10,005 twice, 20,00 paid", "10.005", "10.005", "20.00", "0"},
        {"100,125 and 0,004, 100,11 paid", "100.125", "0.004", "100.11", "0.01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderSalon s;
        const qint64 order = orderAt(s.db, s.anna, s.client, 2, {10, 0}, 60);
        SalonRows::serviceLine(s.db, order, SalonRows::rub(c.service), 0, 0);
        SalonRows::goodsLine(s.db, order, SalonRows::rub(c.goods), 1, 0);
        SalonRows::cash(s.db, s.client, SalonRows::rub(c.cash));
        const Money owes = SalonRows::rub(c.owes);

        // The card and the dialog's balance show the debt as a negative sum; the dialog proposes
        // paying it as a positive one.
        EXPECT_EQ(ClientBalance::parts(s.db, s.client).onCard(), -owes);                     // the card
        const OrderPaymentFigures f = OrderPayment::figures(s.db, s.client, order);          // the payment dialog
        EXPECT_EQ(f.balance, -owes);
        EXPECT_EQ(f.proposed, owes);
        // The book shows settled only when the debt is zero.
        EXPECT_EQ(Planner::load(s.db, OrderSalon::Day).item(order)->state, owes.isZero() ? BookState::ExecutedSettled : BookState::ExecutedOwed);   // the book
    }
}

// A block lists the order's services by name; a narrow one by their short names.
TEST(PlannerDay, BlocksListTheServicesAndTheirShortNames)
{
    OrderSalon s;
    const qint64 order = orderAt(s.db, s.anna, s.client, 0, {10, 0}, 60);
    // Service lines go straight into ZSERVICE, and the block lists them in the order inserted.
    for (const char *name : {"Маникюр с покрытием гель-лак", "Стрижка женская"})
        SqlQuery::run(s.db, "insert into ZSERVICE (kod_zplan, zakazname) values (:o, :n)",
                      {{"o", order}, {"n", QString::fromUtf8(name)}});
    // An order without any service line gives an empty list, not a placeholder.
    const qint64 bare = orderAt(s.db, s.bella, s.client, 0, {12, 0}, 30);
    const PlannerDay day = Planner::load(s.db, OrderSalon::Day);
    EXPECT_EQ(day.item(order)->services, QStringList({"Маникюр с покрытием гель-лак", "Стрижка женская"}));
    EXPECT_TRUE(day.item(bare)->services.isEmpty());

    // Pairs of full and expected short names. A single word stays as it is, and the part in
    // parentheses is dropped.
    const std::pair<const char *, const char *> names[] = {
        {"Стрижка женская", "Стрижка жен."},
        {"Маникюр с покрытием гель-лак", "Маникюр с пок. гель-лак"},
        {"Коррекция бровей", "Коррекция бров."},
        {"Окрашивание волос (длинные)", "Окрашивание волос"},
        {"Педикюр", "Педикюр"},
        {"Маникюр классический", "Маникюр клас."},
    };
    for (const auto &[name, shortName] : names)
        EXPECT_EQ(Planner::shortServiceName(QString::fromUtf8(name)), QString::fromUtf8(shortName)) << name;
}

// The booking page's orders are told apart by their booking row, whatever
// their note says.
TEST(PlannerDay, OrdersOfTheBookingPageAreMarked)
{
    OrderSalon s;
    // Only the order with an ONLINEBOOKING row is marked; the other has the same note text but no
    // row and must stay unmarked.
    const qint64 online = orderAt(s.db, s.anna, s.client, 0, {10, 0}, 60);
    const qint64 phoned = orderAt(s.db, s.bella, s.client, 0, {10, 0}, 60);
    SqlQuery::run(s.db, "update ZPLAN set prim = 'Онлайн-запись' where kod = :k", {{"k", phoned}});
    SqlQuery::run(s.db, "insert into ONLINEBOOKING (kod_zplan, BookedAt, Phone, TokenHash) values (:k, '2026-03-01 10:00:00',"
                        " '9001112233', 'x')",
                  {{"k", online}});
    const PlannerDay day = Planner::load(s.db, OrderSalon::Day);
    EXPECT_TRUE(day.item(online)->online);
    EXPECT_FALSE(day.item(phoned)->online);
}

// A negative sum means the client owes. The balance splits Executed into owed and settled, while
// InWork stays InWork even when the client owes.
TEST(PlannerDay, DisplayStateOfTheStoredStates)
{
    const Money owes = -SalonRows::rub("0.01");
    EXPECT_EQ(Planner::displayState(OrderState::Booked, Money()), BookState::Booked);
    EXPECT_EQ(Planner::displayState(OrderState::InWork, Money()), BookState::InWork);
    EXPECT_EQ(Planner::displayState(OrderState::Executed, owes), BookState::ExecutedOwed);
    EXPECT_EQ(Planner::displayState(OrderState::Executed, Money()), BookState::ExecutedSettled);
    EXPECT_EQ(Planner::displayState(OrderState::InWork, owes), BookState::InWork);
}

// Put on shift from the journal: a day mark becomes the working shift with
// the hours given, a second time is refused, and the master comes in at the
// left.
TEST(PlannerDay, PuttingAMasterOnShift)
{
    OrderSalon s;
    const qint64 vera = SalonRows::employee(s.db, "Вера");
    // Вера starts with a type-2 shift row, and add turns that row into a working shift.
    SalonRows::shift(s.db, vera, OrderSalon::Day, 2);
    MastersOnShift::add(s.db, OrderSalon::Day, vera, {12, 0}, {18, 0});
    SqlQuery shift(s.db, "select smenatype, smenabegin, smenaend from SSMENA where kod_swork = :w");
    shift.bind("w", vera).exec();
    ASSERT_TRUE(shift.next());
    // Type 0, with begin and end in seconds from midnight: 12:00 → 43200 and 18:00 → 64800.
    EXPECT_EQ(shift.value(0).toInt(), 0);
    EXPECT_EQ(shift.value(1).toInt(), 12 * 3600);
    EXPECT_EQ(shift.value(2).toInt(), 18 * 3600);
    EXPECT_EQ(refusal([&] { MastersOnShift::add(s.db, OrderSalon::Day, vera, {9, 0}, {18, 0}); }),
              "Невозможно повторно добавить сотрудника в смену!");
    // A zero employee key is refused before any write.
    EXPECT_EQ(refusal([&] { MastersOnShift::add(s.db, OrderSalon::Day, 0, {9, 0}, {18, 0}); }),
              "Выберите сотрудника заступающего на смену!");

    const qint64 galina = SalonRows::employee(s.db, "Галина");
    MastersOnShift::add(s.db, OrderSalon::Day, galina, {9, 0}, {21, 0});
    const PlannerDay day = Planner::load(s.db, OrderSalon::Day);
    QStringList names;
    for (const PlannerColumn &c : day.columns)
        names << c.name;
    // Each master added later stands further left: Галина, added last, comes first and Анна last.
    EXPECT_EQ(names, QStringList({"Галина", "Вера", "Белла", "Анна"}));
}
