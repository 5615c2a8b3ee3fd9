// Times what waits on clients' balances: a keystroke in the client
// directory's name filter until the rows it brings into view are painted
// with their balances, the whole directory dataset (dbClients), and the
// appointment book's busiest day (Planner::load), each balance included.
//
// bench_client_balances [benchmark flags] [DATABASE], or TAVRENIX_BENCH_DB=DATABASE.
// An older salon is upgraded in a copy in a temporary folder first.

#include "bench_salon.h"
#include "app/subsystems.h"
#include "clients/clients_datasets.h"
#include "clients/ui/client_directory_window.h"
#include "core/data_module.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/ui/flat_list_view.h"
#include "orders/planner_day.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<Database> salon;
std::unique_ptr<TDM> dm;

// Typed and taken back letter by letter: each keystroke lists other clients,
// whose balances have not been asked for yet (the first time round).
void keystrokeWithBalances(benchmark::State &state)
{
    auto window = std::make_unique<TfmSpravkaClients>(*dm);
    window->resize(1100, 600);
    window->show();
    window->grid()->repaint();
    QApplication::processEvents();
    window->findChild<QCheckBox *>("nameFilterOn")->setChecked(true);
    auto *name = window->findChild<QLineEdit *>("nameFilter");
    const QStringList typed = {QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"), QStringLiteral("г"),
                               QStringLiteral("д"), QStringLiteral("е"), QStringLiteral("ж"), QStringLiteral("з"),
                               QStringLiteral("и"), QStringLiteral("к"), QStringLiteral("л"), QStringLiteral("м"),
                               QStringLiteral("н"), QStringLiteral("о"), QStringLiteral("п"), QStringLiteral("р"),
                               QStringLiteral("с"), QStringLiteral("т"), QStringLiteral("у"), QStringLiteral("ф")};
    int next = 0;
    for (auto _ : state) {
        name->setText(typed[next++ % typed.size()]);
        window->grid()->repaint();
        // The balances of the rows in view are worked out once the view has
        // drawn the rest, then painted.
        QApplication::processEvents();
        window->grid()->repaint();
    }
}

void clientsDataset(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dbClients(*salon).rowCount());
}

void plannerDay(benchmark::State &state)
{
    const QDate day = DateTime::dateFrom(SqlQuery::scalar(
        *salon, "select dt from ZPLAN where zakaztype = 2 group by dt order by count(*) desc, dt desc limit 1"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Planner::load(*salon, day).items.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DateTime::settleLocalZone();
    QApplication app(argc, argv);
    registerSubsystemDatasets();
    benchmark::Initialize(&argc, argv);
    const QString path = benchSalonPath(argc, argv, "bench_client_balances");
    if (path.isEmpty())
        return 1;
    QTemporaryDir folder;
    salon = openSalonCopy(path, folder);
    dm = std::make_unique<TDM>(*salon);
    // Each keystroke of a run lists clients not yet shown, as a user typing does.
    benchmark::RegisterBenchmark("balances/keystroke_with_balances", keystrokeWithBalances)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("balances/dbClients", clientsDataset)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("balances/planner_load", plannerDay)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed while the application still stands.
    dm.reset();
    salon.reset();
    return 0;
}
