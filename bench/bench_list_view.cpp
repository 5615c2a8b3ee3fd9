// Times showing fifty thousand clients in the flat list view: from handing
// the rows to the model until the view has laid them out and painted once,
// offscreen. Beside it, the same rows in a plain table view that measures
// each row's height, as a list with wrapped text would.
//
// bench_list_view [benchmark flags]; the rows are made in memory.

#include "bench_markdown.h"
#include "core/db/dataset_model.h"
#include "core/money.h"
#include "core/ui/flat_list_view.h"

#include <QApplication>
#include <QDate>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Clients = 50000;

// Rows shaped like the client directory's, with a card on every third
// client, one in fifty dismissed and one in two hundred black-listed.
Dataset clients()
{
    Dataset rows;
    rows.columns = {{"kod", ColumnKind::Key},          {"CLIENTKOD", ColumnKind::Integer},
                    {"CLIENTFIO", ColumnKind::Text},   {"CLIENTDAY", ColumnKind::Date},
                    {"CLIENTTEL", ColumnKind::Text},   {"CLIENTKARTA", ColumnKind::Text},
                    {"balance", ColumnKind::Money},    {"CLIENTBLACK", ColumnKind::YesNo},
                    {"CLIENTDELETE", ColumnKind::YesNo}};
    rows.rows.reserve(Clients);
    const QStringList surnames = {"Иванова", "Смирнова", "Кузнецова", "Попова", "Васильева", "Петрова", "Соколова"};
    const QStringList names = {"Анна", "Мария", "Елена", "Ольга", "Татьяна", "Наталья", "Ирина"};
    for (int i = 0; i < Clients; ++i) {
        rows.rows.append({qint64(i + 1), qint64(i + 1),
                          QStringLiteral("%1 %2 %3").arg(surnames[i % 7], names[(i / 7) % 7]).arg(i),
                          QDate(1960 + i % 45, 1 + i % 12, 1 + i % 28),
                          QStringLiteral("+7 9%1").arg(100000000 + i * 37, 9, 10, QLatin1Char('0')),
                          i % 3 == 0 ? QVariant(QStringLiteral("К-%1").arg(i)) : QVariant(),
                          QVariant::fromValue(Money::fromUnits((i % 997) * 12345 - 500000)),
                          i % 200 == 0, i % 50 == 0});
    }
    return rows;
}

const Dataset &rows()
{
    static const Dataset made = clients();
    return made;
}

const QList<DatasetModelColumn> Columns = {
    {"CLIENTKOD", QStringLiteral("Номер")},  {"CLIENTFIO", QStringLiteral("Ф.И.О.")},
    {"CLIENTDAY", QStringLiteral("Дата рождения")}, {"CLIENTTEL", QStringLiteral("Телефон")},
    {"CLIENTKARTA", QStringLiteral("Карта")}, {"balance", QStringLiteral("Баланс")},
};

void settle(QWidget &view)
{
    view.resize(1000, 600);
    view.show();
    QApplication::processEvents();
}

void flatListView(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DatasetModel model;
        model.setColumns(Columns);
        FlatListView view(&model);
        view.setKeyField("kod");
        view.setRowColours([&model](int row) {
            if (model.value(row, u"CLIENTDELETE").toBool())
                return RowColours{Qt::gray, {}};
            if (model.value(row, u"CLIENTBLACK").toBool())
                return RowColours{Qt::red, {}};
            return RowColours{};
        });
        settle(view);
        state.ResumeTiming();

        model.setDataset(rows());
        QApplication::processEvents();
        view.repaint();

        state.PauseTiming();
        benchmark::DoNotOptimize(view.model()->rowCount());
        state.ResumeTiming();
    }
}

// The cost the fixed row height avoids: every row asked for its height.
void tableMeasuringRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DatasetModel model;
        model.setColumns(Columns);
        QTableView view;
        view.setModel(&model);
        view.setWordWrap(true);
        settle(view);
        state.ResumeTiming();

        model.setDataset(rows());
        view.resizeRowsToContents();
        QApplication::processEvents();
        view.repaint();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool markdown = MarkdownTable::requested(argc, argv);
    benchmark::Initialize(&argc, argv);
    rows();
    benchmark::RegisterBenchmark("list/flat_list_view_50000", flatListView)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list/table_measuring_rows_50000", tableMeasuringRows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    runBenchmarks(markdown);
    benchmark::Shutdown();
    return 0;
}
