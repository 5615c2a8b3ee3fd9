// Times the spreadsheet report engine: a report of 10,000 lines built from
// the client statement's template and saved, as a long journal prints.
//
// bench_reports [benchmark flags]; the templates are looked for as the
// program does (TAVRENIX_TEMPLATES, else Templates beside the program).

#include "core/money.h"
#include "core/reports/a7rep.h"
#include "core/reports/document_sink.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
