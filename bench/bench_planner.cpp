// Times the planner on the busiest day of a large salon: the day read, laid
// out and painted as the user waits for it, and, apart, laying the day out
// (columns, rows and every block in its lane) and painting it once,
// offscreen. Reading the day alone is bench_order_book's.
//
// bench_planner [benchmark flags] [DATABASE], or TAVRENIX_BENCH_DB=DATABASE;
// make the database with bench/make-db.sh. The file is only read.

#include "bench_markdown.h"
#include "bench_salon.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "orders/planner_day.h"
#include "orders/ui/planner_view.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<Database> salon;
QDate busiest;

void layOut(benchmark::State &state)
{
    const PlannerDay day = Planner::load(*salon, busiest);
    PlannerView view;
    view.resize(1600, 900);
    for (auto _ : state) {
        view.setDay(day);
        benchmark::DoNotOptimize(view.plannerLayout().blocks().size());
    }
    state.counters["masters"] = double(day.columns.size());
    state.counters["orders"] = double(day.items.size());
}

void paint(benchmark::State &state)
{
    const PlannerDay day = Planner::load(*salon, busiest);
    PlannerView view;
    view.resize(1600, 900);
    view.setDay(day);
    view.show();
    QApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grab());
}

// What the user waits for on turning to the day: the day read (shifts,
// orders, the balances of clients with an executed order), laid out,
// painted, and the event loop run until nothing more is pending.
void shown(benchmark::State &state)
{
    PlannerView view;
    view.resize(1600, 900);
    view.show();
    settleEvents();
    for (auto _ : state) {
        view.setDay(Planner::load(*salon, busiest));
        // Painted once, on the screen's backing store, as the window is;
        // grab() would paint the day a second time into a picture.
        view.repaint();
        settleEvents();
    }
}

} // namespace

int main(int argc, char **argv)
{
    Allocator::settle();
    DateTime::settleLocalZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool markdown = MarkdownTable::requested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = benchSalonPath(argc, argv, "bench_planner");
    if (path.isEmpty())
        return 1;
    const QTemporaryDir folder;
    salon = openSalonCopy(path, folder);
    busiest = DateTime::dateFrom(SqlQuery::scalar(*salon, "select dt from ZPLAN group by dt order by count(*) desc limit 1"));
    std::fprintf(stderr, "Самый загруженный день: %s\n", qPrintable(busiest.toString(Qt::ISODate)));
    if (const QString shots = qEnvironmentVariable("TAVRENIX_SHOTS"); !shots.isEmpty()) {
        // For review: the busiest day (all of it done and paid long ago) and
        // the busiest day with orders in every state, showing each state's colour.
        const QDate current = DateTime::dateFrom(SqlQuery::scalar(
            *salon, "select dt from ZPLAN group by dt order by count(distinct zakaztype) desc, count(*) desc limit 1"));
        for (const auto &[day, name] : {std::pair{busiest, "busiest"}, std::pair{current, "in-progress"}}) {
            PlannerView view;
            view.resize(1600, 900);
            view.setDay(Planner::load(*salon, day));
            view.show();
            QApplication::processEvents();
            QDir().mkpath(shots);
            view.grab().save(QDir(shots).filePath(
                QStringLiteral("planner-%1-%2.png").arg(QLatin1String(name), QFileInfo(path).baseName())));
        }
    }
    benchmark::RegisterBenchmark("planner/day read, laid out and painted", shown)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("planner/lay out", layOut)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("planner/paint 1600x900", paint)->Unit(benchmark::kMillisecond);
    runBenchmarks(markdown);
    benchmark::Shutdown();
    salon.reset();
    return 0;
}
