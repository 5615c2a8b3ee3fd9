// Times the client directory on a ten-year salon: showing it, answering a
// keystroke in a filter, and bringing one client's row up to date after a
// payment or an order changed it.
//
// bench_client_directory [benchmark flags] [DATABASE], or TAVRENIX_BENCH_DB=DATABASE.
// The payments are written into a copy of the file in a temporary folder.

#include "bench_markdown.h"
#include "bench_salon.h"
#include "app/subsystems.h"
#include "clients/client_account.h"
#include "clients/clients_datasets.h"
#include "clients/ui/client_directory_window.h"
#include "clients/ui/client_rows_model.h"
#include "core/data_module.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/ui/flat_list_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<Database> salon;
std::unique_ptr<TDM> dm;
qint64 regular = 0, typical = 0;

// The window made, shown and painted: every client listed, the balances
// of the first screen asked for.
std::unique_ptr<TfmSpravkaClients> listPainted()
{
    auto window = std::make_unique<TfmSpravkaClients>(*dm);
    window->resize(1100, 600);
    window->show();
    window->grid()->repaint();
    return window;
}

// Then the balances of the first screen worked out and painted.
std::unique_ptr<TfmSpravkaClients> shownDirectory()
{
    auto window = listPainted();
    QApplication::processEvents();
    window->grid()->repaint();
    return window;
}

// The client rows alone, for reference: what reading them costs.
void listRead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(clientList(*salon).rowCount());
}

void directoryListPainted(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = listPainted();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void directoryShown(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = shownDirectory();
        state.PauseTiming();
        benchmark::DoNotOptimize(window->grid()->model()->rowCount());
        window.reset();
        state.ResumeTiming();
    }
}

// A keystroke in the name filter, until the list is painted with the
// balances of the rows it brought into view (worked out a turn of the event
// loop after the rows, so the loop is run until it settles). Each keystroke
// types a prefix not typed before, so its rows' balances are not yet known.
void filterKeystroke(benchmark::State &state)
{
    auto window = shownDirectory();
    window->findChild<QCheckBox *>("nameFilterOn")->setChecked(true);
    auto *name = window->findChild<QLineEdit *>("nameFilter");
    QStringList typed;
    SqlQuery prefixes(*salon, "select substr(CLIENTFIO, 1, 3) as prefix from SCLIENT where CLIENTDELETE = 0"
                              " group by substr(CLIENTFIO, 1, 3) order by count(*) desc, 1");
    prefixes.exec();
    while (prefixes.next())
        typed << prefixes.value("prefix").toString();
    int next = 0;
    qint64 listed = 0;
    for (auto _ : state) {
        name->setText(typed[next++ % typed.size()]);
        settleEvents();
        window->grid()->repaint();
        listed += window->grid()->model()->rowCount();
    }
    state.counters["listed"] = double(listed) / double(std::max<qint64>(1, state.iterations()));
    state.counters["prefixes"] = double(typed.size());
}

// A payment recorded for a client: the write, the directory hearing of it,
// the client's row and balance read again, the list painted.
void rowAfterPayment(benchmark::State &state, qint64 client)
{
    auto window = shownDirectory();
    window->grid()->setCurrentRow(window->grid()->findKey(client));
    for (auto _ : state) {
        ClientAccount::add(*salon, client, {QDateTime::currentDateTime(), Money::fromRoubles(100), true, "Оплата", 1});
        window->grid()->repaint();
    }
}

// The same write with no window listening: what the row's update adds is
// the difference.
void paymentAlone(benchmark::State &state, qint64 client)
{
    for (auto _ : state)
        ClientAccount::add(*salon, client, {QDateTime::currentDateTime(), Money::fromRoubles(100), true, "Оплата", 1});
}

// An order of the client completed (its state written), as the work marks do.
void rowAfterOrderCompleted(benchmark::State &state, qint64 client)
{
    auto window = shownDirectory();
    const qint64 order =
        SqlQuery::scalar(*salon, "select max(kod) from ZPLAN where kod_sclient = :c", {{"c", client}}).toLongLong();
    int kind = 1;
    for (auto _ : state) {
        SqlQuery::run(*salon, "update ZPLAN set zakaztype = :t where kod = :k", {{"t", kind}, {"k", order}});
        kind = 3 - kind;
        window->grid()->repaint();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Allocator::settle();
    DateTime::settleLocalZone();
    QApplication app(argc, argv);
    registerSubsystemDatasets();
    const bool markdown = MarkdownTable::requested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = benchSalonPath(argc, argv, "bench_client_directory");
    if (path.isEmpty())
        return 1;
    QTemporaryDir folder;
    salon = openSalonCopy(path, folder);
    dm = std::make_unique<TDM>(*salon);
    regular = SqlQuery::scalar(*salon, "select kod_sclient from ZPLAN group by kod_sclient order by count(*) desc limit 1")
                  .toLongLong();
    typical = SqlQuery::scalar(*salon, "select kod from SCLIENT where CLIENTDELETE = 0 order by kod limit 1 offset 20000")
                  .toLongLong();

    benchmark::RegisterBenchmark("clients/list_read", listRead)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("clients/directory_list_painted", directoryListPainted)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("clients/directory_shown_with_balances", directoryShown)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("clients/filter_keystroke", filterKeystroke)->Unit(benchmark::kMillisecond);
    for (const auto &[name, client] : {std::pair{"regular", regular}, std::pair{"typical", typical}}) {
        const std::string who = name;
        benchmark::RegisterBenchmark(("clients/row_after_payment/" + who).c_str(), rowAfterPayment, client)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("clients/payment_alone/" + who).c_str(), paymentAlone, client)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("clients/row_after_order_completed/" + who).c_str(), rowAfterOrderCompleted, client)
            ->Unit(benchmark::kMillisecond);
    }
    runBenchmarks(markdown);
    benchmark::Shutdown();
    dm.reset();
    salon.reset();
    return 0;
}
