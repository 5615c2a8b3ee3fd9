// Times the spreadsheet report engine: a report of 10,000 lines built from
// the client statement's template and saved, as a long journal prints.
// With a demo salon in TAVRENIX_BENCH_DB it also times each management
// report's data for the last year of the salon: the rows, the figures under
// them and the chart, as the window and the command line get them; and the
// completed-orders and cash reports' windows opened and a year shown in them,
// offscreen.
//
// bench_reports [benchmark flags]; the templates are looked for as the
// program does (TAVRENIX_TEMPLATES, else Templates beside the program).

#include "bench_markdown.h"
#include "bench_salon.h"
#include "app/subsystems.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/money.h"
#include "core/reports/a7rep.h"
#include "core/reports/document_sink.h"
#include "reports/management_reports.h"
#include "reports/ui/report_window.h"

#include <QApplication>
#include <QStandardPaths>
#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

void BuildLines(benchmark::State &state)
{
    QTemporaryDir dir;
    SavingDocumentSink sink(dir.path());
    const int lines = int(state.range(0));
    for (auto _ : state) {
        TA7Rep rep(&sink);
        rep.OpenTemplate(QStringLiteral("Сведения о клиенте.xlsx"));
        rep.PasteBand(QStringLiteral("Title"));
        rep.SetValue(QStringLiteral("#fio#"), QStringLiteral("Иванова Анна"));
        rep.PasteBand(QStringLiteral("ZakazTitle"));
        for (int i = 1; i <= lines; ++i) {
            rep.PasteBand(QStringLiteral("ZakazLine"));
            rep.SetValue(QStringLiteral("#usluginum#"), i);
            rep.SetValue(QStringLiteral("#uslugidt#"), QDate(2026, 1, 1).addDays(i % 365));
            rep.SetValue(QStringLiteral("#usluginame#"), QStringLiteral("Стрижка женская"));
            rep.SetValue(QStringLiteral("#uslugidtend#"), QStringLiteral("01.01.2026 10:00"));
            rep.SetValue(QStringLiteral("#uslugiprice#"), QVariant::fromValue(Money::fromUnits(15000000 + i)));
        }
        rep.PasteBand(QStringLiteral("ZakazFoot"));
        rep.SetValue(QStringLiteral("#uslugisumma#"), 0);
        benchmark::DoNotOptimize(rep.Show());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BuildLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

std::unique_ptr<Database> salon;

// The year up to the salon's last completed order.
Period lastYear()
{
    const QDate last = QDate::fromString(
        SqlQuery::scalar(*salon, QStringLiteral("select max(dt) from ZPLAN where zakaztype=2")).toString(), Qt::ISODate);
    return {last.addYears(-1).addDays(1), last};
}

void ReportYear(benchmark::State &state, const ManagementReport *report)
{
    const TDM dm(*salon);
    const Period year = lastYear();
    qint64 rows = 0;
    for (auto _ : state) {
        const Dataset d = readReport(dm, *report, year);
        benchmark::DoNotOptimize(report->figures(d));
        benchmark::DoNotOptimize(report->chart(d, year));
        rows = d.rowCount();
    }
    state.counters["rows"] = double(rows);
}

// What the user waits for: the report's window opened (its first reading,
// of the period it opens on), then the year chosen and shown, grid, sums,
// figures and chart painted, the event loop run until it settles. Closing
// the window and letting its rows go is not waited for and is left out.
void ReportWindowYear(benchmark::State &state, const ManagementReport *report)
{
    TDM dm(*salon);
    const auto [from, to] = lastYear();
    qint64 rows = 0;
    for (auto _ : state) {
        auto window = std::make_unique<TfmOtchet>(dm, *report);
        window->resize(1400, 800);
        window->show();
        settleEvents();
        window->setPeriod(from, to);
        settleEvents();
        rows = window->rows()->rowCount();
        state.PauseTiming();
        window->close();
        settleEvents();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char **argv)
{
    Allocator::settle();
    DateTime::settleLocalZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows remember their periods: in a folder of the benchmark's
    // own, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    registerSubsystemDatasets();
    const bool markdown = MarkdownTable::requested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = QString::fromLocal8Bit(std::getenv("TAVRENIX_BENCH_DB"));
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        salon = std::make_unique<Database>(path);
        Schema::migrate(*salon);
        for (const ManagementReport &report : managementReports())
            benchmark::RegisterBenchmark(QString("report/" + report.name + "/year").toStdString().c_str(), ReportYear, &report)
                ->Unit(benchmark::kMillisecond);
        for (const char *name : {"completed-orders", "cash"})
            benchmark::RegisterBenchmark(QString("window/%1/year").arg(name).toStdString().c_str(), ReportWindowYear,
                                         &managementReport(QLatin1String(name)))
                ->Unit(benchmark::kMillisecond);
    }
    runBenchmarks(markdown);
    benchmark::Shutdown();
    salon.reset();
    return 0;
}
