// Times the appointment book's day (Planner::load: shifts, orders and the
// balance of every client with an executed order that day) on the busiest
// day of a large salon, booking one order, and the clients the order
// editor's name box offers.
//
// bench_order_book [benchmark flags] [DATABASE], or TAVRENIX_BENCH_DB=DATABASE;
// make the database with bench/make-db.sh.

#include "bench_markdown.h"
#include "bench_salon.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sqlite_statements.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "orders/order_book.h"
#include "orders/order_editor_data.h"
#include "orders/order_series.h"
#include "orders/planner_day.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<Database> salon;

// The day with the most executed orders, each of which needs its client's
// balance; among equals the latest.
QDate busiestDay()
{
    return DateTime::dateFrom(SqlQuery::scalar(
        *salon, "select dt from ZPLAN where zakaztype = 2 group by dt order by count(*) desc, dt desc limit 1"));
}

void loadDay(benchmark::State &state)
{
    const QDate day = busiestDay();
    qint64 items = 0;
    for (auto _ : state) {
        const PlannerDay planner = Planner::load(*salon, day);
        items = planner.items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(items);
    state.SetLabel(day.toString(Qt::ISODate).toStdString());
}

// The busiest day's first order as a new order of its services, for
// its master, without goods.
OrderDraft busiestDaysFirstOrderAgain()
{
    const qint64 first = SqlQuery::scalar(*salon, "select min(kod) from ZPLAN where dt = :d",
                                          {{"d", DateTime::dateValue(busiestDay())}})
                             .toLongLong();
    OrderDraft draft = OrderBook::load(*salon, first);
    for (OrderServiceLine &l : draft.services)
        l.kod = 0;
    draft.goods.clear();
    return draft;
}

// One booking of the busiest day's first order again, for its master, rolled
// back each time so the salon stays as it was.
void bookOrder(benchmark::State &state)
{
    OrderDraft draft = busiestDaysFirstOrderAgain();
    draft.zakaztype = OrderState::Booked;
    for (auto _ : state) {
        Transaction outer(*salon);
        benchmark::DoNotOptimize(OrderBook::book(*salon, draft, [] { return true; }).kod);
    }
}

// The busiest day's first order repeated weekly, as the editor does it:
// the dates listed (state.range(0) of them), then the series booked, all
// dates taken or not, rolled back each time.
void bookSeries(benchmark::State &state)
{
    OrderDraft draft = busiestDaysFirstOrderAgain();
    const SeriesRepeat weekly{1, int(state.range(0)), {}};
    qint64 taken = 0;
    for (auto _ : state) {
        Transaction outer(*salon);
        taken = 0;
        for (const SeriesDate &d : OrderSeries::check(*salon, draft, weekly))
            taken += d.clash != SeriesDate::Clash::None ? 1 : 0;
        benchmark::DoNotOptimize(OrderSeries::book(*salon, draft, weekly, OrderSeries::Clashes::BookAnyway).orders.size());
    }
    state.counters["taken"] = double(taken);
}

// The clients the order editor's name box offers, read when the editor
// opens after a client was added or changed.
void offeredClients(benchmark::State &state)
{
    qint64 clients = 0;
    for (auto _ : state) {
        clients = OrderEditorData::offeredClients(*salon).size();
        benchmark::DoNotOptimize(clients);
    }
    state.counters["clients"] = double(clients);
}

} // namespace

int main(int argc, char **argv)
{
    Allocator::settle();
    DateTime::settleLocalZone();
    QCoreApplication app(argc, argv);
    const bool markdown = MarkdownTable::requested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = benchSalonPath(argc, argv, "bench_order_book");
    if (path.isEmpty())
        return 1;
    salon = std::make_unique<Database>(path);
    Schema::migrate(*salon);
    // TAVRENIX_BENCH_UNKEPT=1: every statement prepared afresh, as before
    // statements were kept, to measure what keeping them saves.
    if (qEnvironmentVariableIntValue("TAVRENIX_BENCH_UNKEPT") == 1)
        salon->statements().keepAtMost(0);
    benchmark::RegisterBenchmark("planner/busiest day", loadDay)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("orders/book one", bookOrder)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("orders/editor's clients", offeredClients)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("orders/book a weekly series", bookSeries)->Arg(10)->Arg(52)->Unit(benchmark::kMillisecond);
    runBenchmarks(markdown);
    benchmark::Shutdown();
    salon.reset();
    return 0;
}
