// Times the data module's datasets on a large salon, each beside the time
// SQLite takes for one plain scan of the tables that dataset reads, and
// prints a table of the two and their ratio.
//
// bench_datasets [benchmark flags] [--markdown] [DATABASE], or
// TAVRENIX_BENCH_DB=DATABASE; make the database with bench/make-db.sh.
// DATABASE may be a server's postgres://USER@HOST:PORT/DB (moved there with
// tavrenix-cli migrate): its work is done in the server's process, whose CPU
// time is read from /proc when the server runs on this computer (counter
// server_ms) and added to the program's in the ratio table; the times are on
// the clock as well (as they are for a file with TAVRENIX_BENCH_REAL_TIME=1).

#include "bench_markdown.h"
#include "bench_salon.h"
#include "app/subsystems.h"
#include "core/data_module.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

std::unique_ptr<Database> salon;

QVariant scalar(const QString &sql)
{
    return SqlQuery::scalar(*salon, sql);
}

// The tables a dataset reads, each as one statement that reads every row.
const QHash<QString, QString> Scans = {
    {"SCLIENT", "select count(*), max(CLIENTFIO) from SCLIENT"},
    {"SKASSA", "select count(*), sum(KassaSumma) from SKASSA"},
    {"ZPLAN", "select count(*), sum(kod_sclient) from ZPLAN"},
    {"ZSERVICE", "select count(*), sum(price) from ZSERVICE"},
    {"ZMATERIAL", "select count(*), sum(price) from ZMATERIAL"},
    {"ABONEMENTCLIENT", "select count(*), sum(abonementcount) from ABONEMENTCLIENT"},
    {"ABONEMENTCLIENTSERVICE", "select count(*), sum(price) from ABONEMENTCLIENTSERVICE"},
    {"SMATERIAL", "select count(*), max(MATERIALNAME) from SMATERIAL"},
    {"UMATERIAL", "select count(*), sum(materialcount) from UMATERIAL"},
    {"SWORK", "select count(*), sum(SALARY) from SWORK"},
    {"SSMENA", "select count(*), sum(smenaend) from SSMENA"},
    {"SSMENATYPE", "select count(*), max(TP) from SSMENATYPE"},
    {"BONUSWORK", "select count(*), sum(BonusSumma) from BONUSWORK"},
    {"SCALENDAR", "select count(*), sum(SDAY) from SCALENDAR"},
    {"SARTICLE", "select count(*), max(ArticleName) from SARTICLE"},
};

struct Case {
    QString name;        // the benchmark's name
    QString dataset;
    DatasetParams params;
    QStringList tables;  // what the reference scan reads
};

// The CPU time the server's process for this connection has used, in
// nanoseconds (Linux: /proc/PID/schedstat, readable when the server runs on
// this computer under a user we may look at); -1 when it cannot be read.
// A server does its work in its own process, so the program's CPU time
// alone would hide it, and the clock is no measure on a shared machine.
qint64 serverPid = 0;

qint64 serverCpuNs()
{
    if (serverPid <= 0)
        return -1;
    QFile stat(QStringLiteral("/proc/%1/schedstat").arg(serverPid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 ns = stat.readAll().split(' ').value(0).toLongLong(&ok);
    return ok ? ns : -1;
}

// Counts the server's CPU time over the benchmark's iterations, in
// milliseconds per iteration, as the counter "server_ms".
class ServerCpu
{
public:
    explicit ServerCpu(benchmark::State &state) : m_state(state), m_start(serverCpuNs()) {}
    ~ServerCpu()
    {
        const qint64 end = serverCpuNs();
        if (m_start >= 0 && end >= 0 && m_state.iterations() > 0)
            m_state.counters["server_ms"] = double(end - m_start) / 1e6 / double(m_state.iterations());
    }

private:
    benchmark::State &m_state;
    qint64 m_start;
};

void runDataset(benchmark::State &state, const Case &c)
{
    const TDM dm(*salon);
    qint64 rows = 0;
    {
        const ServerCpu server(state);
        for (auto _ : state) {
            const Dataset d = dm.open(c.dataset, c.params);
            rows = d.rowCount();
            benchmark::DoNotOptimize(rows);
        }
    }
    state.counters["rows"] = double(rows);
}

void runScan(benchmark::State &state, const Case &c)
{
    const ServerCpu server(state);
    for (auto _ : state)
        for (const QString &table : c.tables) {
            const QVariant v = scalar(Scans.value(table));
            benchmark::DoNotOptimize(v);
        }
}

// Parameters taken from the data itself: the last whole month and year, the
// busiest day, the client with the most orders and one with a subscription.
QList<Case> cases()
{
    const QDate last = QDate::fromString(scalar("select max(dt) from ZPLAN where zakaztype=2").toString(), Qt::ISODate);
    const QDate month = QDate(last.year(), last.month(), 1).addMonths(-1);
    const QDate yearStart(last.year() - 1, 1, 1), yearEnd(last.year() - 1, 12, 31);
    const QDate busiest = QDate::fromString(
        scalar("select date(KassaData) from SKASSA group by date(KassaData) order by count(*) desc limit 1").toString(),
        Qt::ISODate);
    const qint64 regular = scalar("select kod_sclient from ZPLAN group by kod_sclient order by count(*) desc limit 1").toLongLong();
    const qint64 typical = scalar("select kod_sclient from ZPLAN where kod_sclient>1000 limit 1").toLongLong();
    const qint64 subscriber = scalar("select kod_sclient from ABONEMENTCLIENT group by kod_sclient"
                                     " order by count(*) desc limit 1").toLongLong();
    const QDate subscribed = QDate::fromString(
        scalar(QStringLiteral("select abonementdatestart from ABONEMENTCLIENT where kod_sclient=%1 order by kod desc limit 1")
                   .arg(subscriber)).toString(), Qt::ISODate).addDays(10);
    const qint64 master = scalar("select kod_swork from ZPLAN group by kod_swork order by count(*) desc limit 1").toLongLong();

    const QStringList orders = {"ZPLAN", "ZSERVICE", "ZMATERIAL"};
    const QStringList clientOrders = {"SCLIENT", "ZPLAN", "ZSERVICE", "ZMATERIAL", "SWORK"};
    return {
        {"dbClients", "dbClients", {},
         {"SCLIENT", "SKASSA", "ZPLAN", "ZSERVICE", "ZMATERIAL", "ABONEMENTCLIENT", "ABONEMENTCLIENTSERVICE"}},
        {"dbMaterial", "dbMaterial", {}, {"SMATERIAL", "UMATERIAL"}},
        {"dbUMaterial", "dbUMaterial", {}, {"SMATERIAL", "UMATERIAL"}},
        {"dbSMaterial", "dbSMaterial", {}, {"SMATERIAL", "UMATERIAL"}},
        {"dbUMaterial/month", "dbUMaterial", Period{month, month.addMonths(1).addDays(-1)},
         {"SMATERIAL", "UMATERIAL"}},
        {"dbSMaterial/month", "dbSMaterial", Period{month, month.addMonths(1).addDays(-1)},
         {"SMATERIAL", "UMATERIAL"}},
        {"dbRashetSalary/month", "dbRashetSalary", {{"dat", month}},
         {"SWORK", "SSMENA", "SSMENATYPE", "ZPLAN", "ZSERVICE", "ZMATERIAL", "BONUSWORK", "SCALENDAR"}},
        {"dbInfoVipRabota/month", "dbInfoVipRabota",
         {Period{month, month.addMonths(1).addDays(-1)}, {{"kod_swork", master}}},
         {"SWORK", "SSMENA", "SCLIENT", "ZPLAN", "ZSERVICE", "ZMATERIAL"}},
        {"dbVipZakaz/year", "dbVipZakaz", Period{yearStart, yearEnd}, clientOrders},
        {"dbHighClient/year", "dbHighClient", Period{yearStart, yearEnd},
         {"SCLIENT", "ZPLAN", "ZSERVICE", "ZMATERIAL", "SKASSA"}},
        {"dbHitUslug/year", "dbHitUslug", Period{yearStart, yearEnd}, {"ZPLAN", "ZSERVICE"}},
        {"dbOtshetKassa/month", "dbOtshetKassa", Period{month, month.addMonths(1).addDays(-1)},
         {"SKASSA", "SARTICLE"}},
        {"dbSalary", "dbSalary", {}, {"SKASSA", "SWORK"}},
        {"dbKassa/busiest-day", "dbKassa", {{"kassadata", busiest}}, {"SKASSA", "SARTICLE"}},
        {"dbAbonementCount/client", "dbAbonementCount", {{"dt", subscribed}, {"kod_sclient", subscriber}},
         {"ABONEMENTCLIENT", "ZPLAN", "ZSERVICE"}},
        {"dbAbonementClient/client", "dbAbonementClient", {{"kod_sclient", subscriber}},
         {"ABONEMENTCLIENT", "ABONEMENTCLIENTSERVICE"}},
        {"dbKassaClient/regular-client", "dbKassaClient", {{"kod_sclient", regular}}, {"SKASSA", "SARTICLE"}},
        {"dbKassaClient/typical-client", "dbKassaClient", {{"kod_sclient", typical}}, {"SKASSA", "SARTICLE"}},
        {"dbKassaClientZakaz/regular-client", "dbKassaClientZakaz", {{"kod_sclient", regular}}, orders},
        {"dbKassaClientZakaz/typical-client", "dbKassaClientZakaz", {{"kod_sclient", typical}}, orders},
    };
}

// Each dataset beside its scan, as a table to paste: the ratio is what the
// goals are set on. CPU time; on a server the program's and the server's
// together, when the server's could be read.
void printRatios(const std::vector<MarkdownTable::Row> &rows, bool realTime)
{
    const auto cost = [realTime](const MarkdownTable::Row &row) {
        const auto server = row.values.find("server_ms");
        return server != row.values.end() ? row.cpu + server->second : realTime ? row.wall : row.cpu;
    };
    const auto shortName = [](std::string name) {
        const std::string suffix = "/real_time";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.resize(name.size() - suffix.size());
        return name;
    };
    std::printf("\n| Dataset | Rows | Dataset | Scan | Ratio |\n|---|---:|---:|---:|---:|\n");
    for (const MarkdownTable::Row &dataset : rows) {
        if (dataset.name.rfind("dataset/", 0) != 0)
            continue;
        const std::string name = shortName(dataset.name.substr(8));
        for (const MarkdownTable::Row &scan : rows)
            if (shortName(scan.name) == "scan/" + name) {
                const double a = cost(dataset), b = cost(scan);
                const auto found = dataset.values.find("rows");
                std::printf("| %s | %.0f | %s ms | %s ms | %s |\n", name.c_str(),
                            found == dataset.values.end() ? 0.0 : found->second, MarkdownTable::number(a).c_str(),
                            MarkdownTable::number(b).c_str(), MarkdownTable::number(a / b).c_str());
            }
    }
}

} // namespace

int main(int argc, char **argv)
{
    Allocator::settle();
    DateTime::settleLocalZone();
    QCoreApplication app(argc, argv);
    registerSubsystemDatasets();
    const bool markdown = MarkdownTable::requested(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = benchSalonPath(argc, argv, "bench_datasets");
    if (path.isEmpty())
        return 1;
    const bool server = ServerAddress::isServer(path);
    const bool realTime = server || qEnvironmentVariableIsSet("TAVRENIX_BENCH_REAL_TIME");
    salon = std::make_unique<Database>(path);
    Schema::migrate(*salon);
    if (server)
        serverPid = scalar("select pg_backend_pid()").toLongLong();
    for (const Case &c : cases()) {
        const std::string name = c.name.toStdString();
        for (auto *b : {benchmark::RegisterBenchmark(("dataset/" + name).c_str(), runDataset, c),
                        benchmark::RegisterBenchmark(("scan/" + name).c_str(), runScan, c)}) {
            b->Unit(benchmark::kMillisecond);
            if (realTime)
                b->UseRealTime();
        }
    }
    MarkdownTable table(markdown);
    benchmark::RunSpecifiedBenchmarks(&table);
    printRatios(table.rows(), realTime);
    benchmark::Shutdown();
    salon.reset();
    return 0;
}
