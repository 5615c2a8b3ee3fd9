/*
 * A dialog that joins a MonthChoice, a date, a read-only number field, a grid over a DatasetModel
 * and a totals footer. calculate() runs PayrollCalculation for the chosen month, keeps the rows in
 * m_rows, shows them as a dataset and sums the footer; it runs on each MonthChoice::changed and
 * from setMonth. The caller primes the dialog with prepareNew or prepareChange before exec and
 * reads sheet() afterwards, which packs the shown number, date and month with m_rows. The grid's
 * context menu holds three info actions, disabled until a command is set, and a print action.
 */
#include "staff/ui/payroll_dialog.h"

#include "core/counters.h"
#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/ui/date_box.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/run_command.h"
#include "staff/payroll_documents.h"
#include "staff/ui/month_choice.h"
#include "staff/ui/totals_footer.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The box is parented to content's parent, and adding content to the box's layout then moves
// content into the box; the Maximum horizontal policy keeps the box no wider than its contents.
QGroupBox *boxed(const QString &caption, QWidget *content, QWidget *second = nullptr)
{
    auto *box = new QGroupBox(caption, content->parentWidget());
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(content);
    if (second)
        layout->addWidget(second);
    return box;
}

} // namespace

TfmRashetSotr::TfmRashetSotr(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_period(new MonthChoice(this))
    , m_date(new DateBox(this))
    , m_number(new QLineEdit(this))
    , m_model(new DatasetModel(this))
    , m_grid(new FlatListView(m_model, this))
    , m_footer(new TotalsFooter({{"oklad", QStringLiteral("По окладу:")},
                                 {"sdelnoe", QStringLiteral("Сдельно:")},
                                 {"Premiistrafi", QStringLiteral("Премии/штрафы:")},
                                 {"Otpusknie", QStringLiteral("Отпускные:")},
                                 {"Bolnichnie", QStringLiteral("Врем. нетруд.:")},
                                 {"ItogNachislenie", QStringLiteral("Всего начислено:")}},
                                this))
    , m_menu(new QMenu(this))
{
    setObjectName("fmRashetSotr");
    setWindowTitle(QStringLiteral("Расчет начисления выплаты сотрудникам"));
    plainTitleBar(this);
    resize(1160, 600);
    m_date->setObjectName("edDateStart");
    m_date->setFixedWidth(130);
    m_number->setObjectName("number");
    m_number->setReadOnly(true);
    m_number->setFixedWidth(100);

    m_model->setColumns({{"numtabclient", QStringLiteral("Таб. №:")},
                         {"name", QStringLiteral("Ф.И.О. сотрудника:")},
                         {"otrabotano", QStringLiteral("Отработано ч.:")},
                         {"oklad", QStringLiteral("По окладу руб.:")},
                         {"sdelnoe", QStringLiteral("Сдельно.:")},
                         {"Premiistrafi", QStringLiteral("Премии/штрафы руб.:")},
                         {"Otpusknie", QStringLiteral("Отпускные.")},
                         {"Bolnichnie", QStringLiteral("Временная нетруд.")},
                         {"ItogNachislenie", QStringLiteral("Всего начислено:")}});
    m_grid->setObjectName("grid");
    // The key field lets findKey find an employee's row again after runInfo recalculates.
    m_grid->setKeyField("kod_swork");
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    const std::pair<Info, const char *> infos[] = {
        {Info::VipRabota, "Сведения о выполненных работах"},
        {Info::BonusWork, "Сведения о премиях и штрафах"},
        {Info::WorkPaySalary, "Сведения о начислениях"},
    };
    for (const auto &[which, caption] : infos) {
        // The init-capture copies the structured binding into the lambda, since a structured
        // binding cannot be captured directly before C++20.
        QAction *action = m_menu->addAction(QString::fromUtf8(caption), this, [this, which = which] { runInfo(which); });
        // Enabled only by setInfoCommand, once a non-empty command is given.
        action->setEnabled(false);
        m_infoActions.insert(which, action);
    }
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Печать"), this, &TfmRashetSotr::print)->setObjectName("print");

    auto *bar = new QHBoxLayout;
    bar->addWidget(boxed(QStringLiteral("Расчет за:"), m_period->monthBox(), m_period->yearBox()));
    bar->addWidget(boxed(QStringLiteral("Дата:"), m_date));
    bar->addWidget(boxed(QStringLiteral("№ п/п"), m_number));
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_footer);
    layout->addWidget(dialogButtons(this, QStringLiteral("ОК"), QStringLiteral("Отмена")));
    // set() blocks the boxes' signals, so setMonth calls calculate itself and the payroll is
    // worked out once per programmatic change.
    connect(m_period, &MonthChoice::changed, this, &TfmRashetSotr::calculate);
}

QMenu *TfmRashetSotr::menu() const { return m_menu; }

void TfmRashetSotr::setInfoCommand(Info which, InfoCommand command)
{
    // The constructor inserts an action for every Info, so value() finds one here; an empty
    // std::function disables it again.
    m_infoActions.value(which)->setEnabled(bool(command));
    m_info.insert(which, std::move(command));
}

void TfmRashetSotr::prepareNew(const QDate &today)
{
    // Kept for sheet(); prepareChange sets it to 0, so a changed sheet passes no proposed number.
    m_proposed = Counters::propose(m_dm.db(), Counter::PayrollSheet);
    m_number->setText(QString::number(m_proposed));
    m_date->setDate(today);
    // setMonth also recalculates, so the grid already holds the payroll when exec shows the
    // dialog.
    setMonth(PayrollCalculation::proposedMonth(today));
}

void TfmRashetSotr::prepareChange(const QString &salarynomer, const QDate &salarydata, const PayrollMonth &month)
{
    m_number->setText(salarynomer);
    m_proposed = 0;
    m_date->setDate(salarydata);
    setMonth(month);
}

PayrollMonth TfmRashetSotr::month() const
{
    return {m_period->year(), m_period->month()};
}

void TfmRashetSotr::setMonth(const PayrollMonth &month)
{
    m_period->set(month.year, month.month);
    calculate();
}

void TfmRashetSotr::calculate()
{
    runCommand(this, [&] {
        // m_rows is assigned first, and the model and footer are built from it, so grid, totals,
        // print() and sheet() all show the same rows.
        m_rows = PayrollCalculation::calculate(m_dm, month());
        m_model->setDataset(PayrollCalculation::asDataset(m_rows));
        m_footer->sum(m_model->dataset());
    });
}

PayrollSheet TfmRashetSotr::sheet() const
{
    return {m_number->text(), m_date->date(), month(), m_rows, m_proposed};
}

qint64 TfmRashetSotr::currentEmployee() const
{
    const int row = m_grid->currentRow();
    // With no current row this gives 0, which runInfo treats as no employee.
    return row < 0 ? 0 : m_model->value(row, u"kod_swork").toLongLong();
}

void TfmRashetSotr::runInfo(Info which)
{
    const qint64 employee = currentEmployee();
    // Does nothing when no employee is current or no command has been set for this kind.
    if (employee == 0 || !m_info.value(which))
        return;
    m_info.value(which)(employee, month());
    // Bonuses and fines may have changed: the payroll follows them.
    if (which == Info::BonusWork) {
        calculate();
        // Recalculating replaces the model's rows, so the employee's row is found again by key; if
        // it is gone, the current row is not moved.
        if (const int row = m_grid->findKey(employee); row >= 0)
            m_grid->setCurrentRow(row);
    }
}

void TfmRashetSotr::print()
{
    // Prints the rows of the last calculation, not a fresh one.
    runCommand(this, [&] { PayrollDocuments::calculation(m_rows, month()); });
}
