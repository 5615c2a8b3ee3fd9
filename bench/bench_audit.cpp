// What the change log costs a write: one booking and one order's payment in
// cash with its cash order, each with the log recording and with it paused
// on the same connection. The difference is the log's price per command.
//
// bench_audit [benchmark flags] [DATABASE], or TAVRENIX_BENCH_DB=DATABASE;
// make the database with bench/make-db.sh.

#include "bench_salon.h"
#include "core/date_time.h"
#include "core/db/audit_log.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "orders/order_book.h"
#include "orders/order_payment.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<Database> salon;

// The last day's first order of a client: booked again, or paid.
qint64 anOrder()
{
    return SqlQuery::scalar(*salon, "select kod from ZPLAN where kod_sclient <> 0 and dt = (select max(dt) from ZPLAN)"
                                    " order by kod limit 1")
        .toLongLong();
}

// Each run is rolled back, so the salon stays as it was.
void bookOrder(benchmark::State &state)
{
    OrderDraft draft = OrderBook::load(*salon, anOrder());
    for (OrderServiceLine &l : draft.services)
        l.kod = 0;
    draft.goods.clear();
    draft.zakaztype = OrderState::Booked;
    AuditLog::setRecording(*salon, state.range(0) != 0);
    for (auto _ : state) {
        Transaction outer(*salon);
        benchmark::DoNotOptimize(OrderBook::book(*salon, draft, [] { return true; }).kod);
    }
    AuditLog::setRecording(*salon, true);
    state.SetLabel(state.range(0) ? "logged" : "unlogged");
}

void payOrder(benchmark::State &state)
{
    const qint64 order = anOrder();
    const OrderToPay toPay = OrderPayment::orderToPay(*salon, order);
    CashOperation payment;
    payment.KassaData = QDateTime(toPay.dt, QTime(13, 0));
    payment.KassaMoney = true;
    payment.amount = Money::fromRoubles(1500);
    payment.kod_sarticle = 1;
    payment.KassaPrim = toPay.note;
    AuditLog::setRecording(*salon, state.range(0) != 0);
    for (auto _ : state) {
        Transaction outer(*salon);
        benchmark::DoNotOptimize(OrderPayment::pay(*salon, toPay.kod_sclient, order, payment, true));
    }
    AuditLog::setRecording(*salon, true);
    state.SetLabel(state.range(0) ? "logged" : "unlogged");
}

} // namespace

int main(int argc, char **argv)
{
    DateTime::settleLocalZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = benchSalonPath(argc, argv, "bench_audit");
    if (path.isEmpty())
        return 1;
    salon = std::make_unique<Database>(path);
    Schema::migrate(*salon);
    benchmark::RegisterBenchmark("audit/book one", bookOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("audit/pay one in cash", payOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    salon.reset();
    return 0;
}
