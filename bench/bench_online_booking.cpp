// Times what the salon's booking page asks of the appointment book on a
// large salon: the free times of a day (one master and any master) and one
// booking, with the client found by phone among all the salon's cards.
//
// bench_online_booking [benchmark flags] [DATABASE], or
// TAVRENIX_BENCH_DB=DATABASE; make the database with bench/make-db.sh. The
// salon is copied first: the copy has every service and master ticked for
// the page.

#include "bench_markdown.h"
#include "bench_salon.h"
#include "booking/online_booking.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<Database> salon;
QDate day;            // the last day of the salon with the most masters on shift
QDateTime now;        // the day before, at noon
qint64 service = 0;   // the service booked most that day
QString phone;        // a client's phone, as stored

void slotsOfADay(benchmark::State &state)
{
    const qint64 master = state.range(0) == 0
                              ? 0
                              : SqlQuery::scalar(*salon, "select kod_swork from SSMENA where smenaday = :d and smenatype = 0"
                                                         " order by Kod limit 1",
                                                 {{"d", DateTime::dateValue(day)}})
                                    .toLongLong();
    qint64 times = 0;
    for (auto _ : state) {
        times = OnlineBooking::slots(*salon, service, master, day, now).size();
        benchmark::DoNotOptimize(times);
    }
    state.counters["times"] = double(times);
    state.SetLabel(day.toString(Qt::ISODate).toStdString());
}

// One booking of the day's first free time for any master, rolled back each
// time so the salon stays as it was.
void bookOne(benchmark::State &state)
{
    const QList<QTime> free = OnlineBooking::slots(*salon, service, 0, day, now);
    if (free.isEmpty()) {
        state.SkipWithError("no free time that day");
        return;
    }
    OnlineBooking::Request request;
    request.service = service;
    request.date = day;
    request.time = free.first();
    request.name = QStringLiteral("Иванова Мария");
    request.phone = state.range(0) == 0 ? phone : QStringLiteral("+7 999 000-00-01");
    request.address = QStringLiteral("192.0.2.1");
    for (auto _ : state) {
        Transaction outer(*salon);
        benchmark::DoNotOptimize(OnlineBooking::book(*salon, request, now).number);
    }
    state.SetLabel(state.range(0) == 0 ? "a client of the salon" : "a new client");
}

} // namespace

int main(int argc, char **argv)
{
    Allocator::settle();
    DateTime::settleLocalZone();
    QCoreApplication app(argc, argv);
    const bool markdown = MarkdownTable::requested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = benchSalonPath(argc, argv, "bench_online_booking");
    if (path.isEmpty())
        return 1;
    const QTemporaryDir folder;
    salon = openSalonCopy(path, folder);
    {
        Transaction tick(*salon);
        SqlQuery::run(*salon, "update SSERVICE set ONLINE = 1 where TTOP = 0");
        SqlQuery::run(*salon, "update SWORK set ONLINE = 1 where WRK = 1");
        tick.commit();
    }
    day = DateTime::dateFrom(SqlQuery::scalar(*salon, "select smenaday from SSMENA where smenatype = 0 group by smenaday"
                                                      " order by count(*) desc, smenaday desc limit 1"));
    now = QDateTime(day.addDays(-1), QTime(12, 0));
    service = SqlQuery::scalar(*salon, "select s.KOD from SSERVICE s where s.TTOP = 0 order by s.SERVICETIME, s.KOD limit 1")
                  .toLongLong();
    phone = SqlQuery::scalar(*salon, "select CLIENTTEL from SCLIENT where CLIENTTEL <> '' order by kod desc limit 1").toString();
    benchmark::RegisterBenchmark("online/slots of a day, one master", slotsOfADay)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("online/slots of a day, any master", slotsOfADay)->Arg(0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("online/book one", bookOne)->Arg(0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("online/book one", bookOne)->Arg(1)->Unit(benchmark::kMillisecond);
    runBenchmarks(markdown);
    benchmark::Shutdown();
    salon.reset();
    return 0;
}
