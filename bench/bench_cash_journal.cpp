// Times the cash journal window (Журнал кассы) on a large salon, offscreen:
// the busiest day from choosing it until the grid and its totals are
// painted, a whole year stepped through day by day as a cashier leafing
// back would, and the busiest day printed to its workbook.
//
// bench_cash_journal [benchmark flags] DATABASE, or TAVRENIX_BENCH_DB=DATABASE;
// make the database with bench/make-db.sh. Work on a copy: the schema is
// brought up to date first.

#include "bench_markdown.h"
#include "bench_salon.h"
#include "app/subsystems.h"
#include "cash/cash_journal_document.h"
#include "cash/ui/cash_journal_operation_dialog.h"
#include "cash/ui/cash_journal_window.h"
#include "cash/ui/cash_order_dialog.h"
#include "core/data_module.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/reports/document_sink.h"
#include "core/rights.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Opened in main before any benchmark runs; Journal's data module and printBusiestDay both read
// through it, so neither may be built earlier.
std::unique_ptr<Database> salon;
QDate busiest;
// The year before the latest cash entry's year: a latest entry in 2024 gives 2023, a full year of
// data.
int lastYear = 0;

// Members are built in declaration order, so the data module and both dialogs exist before the
// window that is handed them; reordering them would pass unbuilt objects.
struct Journal {
    TDM dm{*salon};
    MainRights rights;
    TfmOplataKassa operation{dm, nullptr};
    TfmAddEditKO cashOrder{dm, nullptr};
    TfmKassa window{dm, rights, operation, cashOrder, QStringLiteral("Кассир")};

    // Sized, shown and settled once, so the first timed day does not also pay for the window's
    // first layout.
    Journal()
    {
        window.resize(1000, 600);
        window.show();
        QApplication::processEvents();
    }
    // Events are run before the repaint so that work the day change queued is done and counted,
    // then painting is forced at once.
    void showDay(const QDate &day)
    {
        window.setDay(day);
        QApplication::processEvents();
        window.repaint();
    }
};

void busiestDay(benchmark::State &state)
{
    Journal journal;
    for (auto _ : state) {
        // The day before is shown untimed so that each timed call switches to a new day instead of
        // repeating the one already on screen.
        state.PauseTiming();
        journal.showDay(busiest.addDays(-1));
        state.ResumeTiming();
        journal.showDay(busiest);
    }
    // Whatever the last iteration left: the busiest day's rows.
    state.counters["rows"] = journal.window.rows()->rowCount();
}

void wholeYear(benchmark::State &state)
{
    Journal journal;
    qint64 rows = 0;
    for (auto _ : state) {
        // Reset each run, so the counter is one year's total summed over its 365 or 366 days.
        rows = 0;
        for (QDate day(lastYear, 1, 1); day.year() == lastYear; day = day.addDays(1)) {
            journal.showDay(day);
            rows += journal.window.rows()->rowCount();
        }
    }
    state.counters["rows"] = double(rows);
}

void printBusiestDay(benchmark::State &state)
{
    const TDM dm(*salon);
    // Read once outside the loop, so the timing covers only printing into the temporary folder.
    const Dataset rows = dm.open(QStringLiteral("dbKassa"), {{"kassadata", busiest}});
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(printCashJournal(rows, busiest, &sink));
    state.counters["rows"] = rows.rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    Allocator::settle();
    DateTime::settleLocalZone();
    // Offscreen unless a platform was already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerSubsystemDatasets();
    const bool markdown = MarkdownTable::requested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = benchSalonPath(argc, argv, "bench_cash_journal");
    if (path.isEmpty())
        return 1;
    salon = std::make_unique<Database>(path);
    Schema::migrate(*salon);
    busiest = QDate::fromString(
        SqlQuery::scalar(*salon, "select date(KassaData) from SKASSA group by date(KassaData) order by count(*) desc limit 1")
            .toString(),
        Qt::ISODate);
    lastYear = QDate::fromString(SqlQuery::scalar(*salon, "select max(date(KassaData)) from SKASSA").toString(),
                                 Qt::ISODate).year() - 1;
    benchmark::RegisterBenchmark("cash_journal/busiest_day", busiestDay)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cash_journal/whole_year_day_by_day", wholeYear)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("cash_journal/print_busiest_day", printBusiestDay)->Unit(benchmark::kMillisecond);
    runBenchmarks(markdown);
    benchmark::Shutdown();
    // Closed before the application object is destroyed on return.
    salon.reset();
    return 0;
}
