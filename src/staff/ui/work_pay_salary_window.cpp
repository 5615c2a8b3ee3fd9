/*
 * Lists one employee's pay for every month the dbWorkPaySalary query returns, with six totals
 * underneath. The employee combo is the only filter. load fills it, selects the employee and
 * searches. The Search button reruns the query for whatever is chosen, and Print sends the rows
 * shown together with the chosen name. open is load followed by a modal run.
 */
#include "staff/ui/work_pay_salary_window.h"

#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/run_command.h"
#include "staff/payroll_documents.h"
#include "staff/ui/employee_choice.h"
#include "staff/ui/totals_footer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmWorkPaySalary::TfmWorkPaySalary(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_employee(new QComboBox(this))
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
    , m_footer(new TotalsFooter({{"WorkSalary", QStringLiteral("По окладу:")},
                                 {"WorkService", QStringLiteral("Сдельно:")},
                                 {"WorkBonus", QStringLiteral("Премии/штрафы:")},
                                 {"WorkFurLough", QStringLiteral("Отпускные:")},
                                 {"WorkHospital", QStringLiteral("Врем. нетруд.:")},
                                 {"WorkSalaryPay", QStringLiteral("Всего начислено:")}},
                                this))
{
    setObjectName("fmWorkPaySalary");
    setWindowTitle(QStringLiteral("Сведения о выплатах сотруднику"));
    plainTitleBar(this);
    resize(1100, 560);
    m_employee->setObjectName("employee");
    m_employee->setMinimumWidth(260);
    m_rows->setColumns({{"MonthStr", QStringLiteral("Месяц:")},
                        {"WorkPayYear", QStringLiteral("Год:")},
                        {"WorkHour", QStringLiteral("Отработано ч.:")},
                        {"WorkSalary", QStringLiteral("По окладу руб.:")},
                        {"WorkService", QStringLiteral("Сдельно руб.:")},
                        {"WorkBonus", QStringLiteral("Премии/штрафы руб.:")},
                        {"WorkFurLough", QStringLiteral("Отпускные.")},
                        {"WorkHospital", QStringLiteral("Временная нетрудоспособность")},
                        {"WorkSalaryPay", QStringLiteral("Всего начислено:")}});
    m_grid->setObjectName("grid");
    auto *search = new QPushButton(QStringLiteral("Поиск"), this);
    search->setObjectName("searchButton");
    auto *print = new QPushButton(QStringLiteral("Печать"), this);
    print->setObjectName("printButton");
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Сотрудник:"), this));
    bar->addWidget(m_employee);
    bar->addWidget(search);
    bar->addWidget(print);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_footer);
    layout->addWidget(dialogButtons(this, QStringLiteral("Закрыть")));
    connect(search, &QPushButton::clicked, this, &TfmWorkPaySalary::search);
    connect(print, &QPushButton::clicked, this, &TfmWorkPaySalary::print);
}

void TfmWorkPaySalary::load(qint64 kod_swork)
{
    // Refilled on each load so the list follows the directory.
    runCommand(this, [&] { fillEmployees(m_dm, *m_employee); });
    // An id missing from the list gives index -1 and no choice; search then asks for employee 0,
    // since toLongLong turns the empty value into 0.
    m_employee->setCurrentIndex(m_employee->findData(kod_swork));
    search();
}

void TfmWorkPaySalary::open(qint64 kod_swork)
{
    load(kod_swork);
    exec();
}

void TfmWorkPaySalary::search()
{
    runCommand(this, [&] {
        m_rows->setDataset(
            m_dm.open(QStringLiteral("dbWorkPaySalary"), {{"kod_swork", m_employee->currentData().toLongLong()}}));
        m_footer->sum(m_rows->dataset());
    });
}

void TfmWorkPaySalary::print()
{
    // Prints the rows held since the last search under the name the combo shows now.
    runCommand(this, [&] { PayrollDocuments::payments(m_rows->dataset(), m_employee->currentText()); });
}
