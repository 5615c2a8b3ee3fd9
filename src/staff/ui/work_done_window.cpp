/*
 * Shows the order lines credited to one employee in a period, read from the dbInfoVipRabota query,
 * with the sums of the price and share columns underneath. The period bar holds the employee and
 * period. Its search signal reruns the query, and its print signal prints the rows already shown.
 * open loads and then runs modally; load alone fills the window without showing it.
 */
#include "staff/ui/work_done_window.h"

#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/run_command.h"
#include "staff/payroll_documents.h"
#include "staff/ui/employee_period_bar.h"
#include "staff/ui/totals_footer.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

TfmInfoVipRabota::TfmInfoVipRabota(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_bar(new EmployeePeriodBar(dm, this))
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
    , m_footer(new TotalsFooter({{"pricesum", QStringLiteral("Цена:")}, {"Sotrudniku", QStringLiteral("Сотруднику:")}},
                                this))
{
    setObjectName("fmInfoVipRabota");
    setWindowTitle(QStringLiteral("Сведения о выполненных работах"));
    plainTitleBar(this);
    resize(1240, 640);
    m_rows->setColumns({{"WORKNAME", QStringLiteral("Сотрудник:")},
                        {"zakaznomer", QStringLiteral("№ заказа:")},
                        {"DT", QStringLiteral("Дата:")},
                        {"CLIENTFIO", QStringLiteral("Заказчик:")},
                        {"ZakazName", QStringLiteral("Услуга/материал:")},
                        {"IspTime", QStringLiteral("Исполнена:")},
                        {"pricesum", QStringLiteral("Цена:")},
                        {"Sotrudniku", QStringLiteral("Сотруднику:")}});
    m_grid->setObjectName("grid");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_footer);
    layout->addWidget(dialogButtons(this, QStringLiteral("Закрыть")));
    connect(m_bar, &EmployeePeriodBar::searchRequested, this, &TfmInfoVipRabota::search);
    connect(m_bar, &EmployeePeriodBar::printRequested, this, &TfmInfoVipRabota::print);
}

void TfmInfoVipRabota::load(qint64 kod_swork, int year, int month)
{
    // The bar is set first because search reads its period and employee.
    runCommand(this, [&] { m_bar->open(kod_swork, year, month); });
    search();
}

void TfmInfoVipRabota::open(qint64 kod_swork, int year, int month)
{
    load(kod_swork, year, month);
    exec();
}

void TfmInfoVipRabota::search()
{
    runCommand(this, [&] {
        m_rows->setDataset(
            m_dm.open(QStringLiteral("dbInfoVipRabota"), {m_bar->period(), {{"kod_swork", m_bar->kod_swork()}}}));
        // Summed inside the same command, so the footer always matches the rows just loaded.
        m_footer->sum(m_rows->dataset());
    });
}

void TfmInfoVipRabota::print()
{
    // Prints the rows held by the model, not a new query, so changes to the bar since the last
    // search don't reach the printout.
    runCommand(this, [&] { PayrollDocuments::workDone(m_rows->dataset(), m_bar->period()); });
}
