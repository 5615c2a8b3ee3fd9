/*
 * A dialog listing one employee's bonuses and fines for the period picked in the
 * EmployeePeriodBar. It adds, edits and removes them through one reused TfmAddEditWorkBonus and
 * prints the list through PayrollDocuments. Every change is written through WorkBonus and then
 * followed by searchAt, which re-reads dbBonusWork and puts the current row back on the entry
 * touched. The footer re-totals Summa on each read. Callers call load, or open, which loads and
 * then runs the dialog modally.
 */
#include "staff/ui/bonus_work_window.h"

#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/ui/command_panel.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "staff/payroll_documents.h"
#include "staff/ui/employee_period_bar.h"
#include "staff/ui/totals_footer.h"
#include "staff/ui/work_bonus_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfmBonusWork::TfmBonusWork(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_bar(new EmployeePeriodBar(dm, this))
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
    , m_footer(new TotalsFooter({{"Summa", QStringLiteral("Итого:")}}, this))
    , m_commands(new CommandPanel(this))
    , m_dialog(new TfmAddEditWorkBonus(dm, this))
{
    setObjectName("fmBonusWork");
    setWindowTitle(QStringLiteral("Сведения о поощрениях и взысканиях"));
    plainTitleBar(this);
    resize(860, 500);
    // Summa is the figure shown and totalled. edit takes the amount from BonusSumma and the fine
    // flag from Shtraf instead.
    m_rows->setColumns({{"WORKNAME", QStringLiteral("Сотрудник:")},
                        {"BonusData", QStringLiteral("Дата:")},
                        {"BonusPrim", QStringLiteral("Основание")},
                        {"Summa", QStringLiteral("Сумма:")}});
    m_grid->setObjectName("grid");
    // Kod is the key findKey looks up when searchAt restores the current row.
    m_grid->setKeyField("Kod");
    m_commands->add({QStringLiteral("Добавить"), "add", nullptr, [this] { add(); }});
    m_commands->add({QStringLiteral("Редактировать"), "edit", nullptr, [this] { edit(); }});
    m_commands->add({QStringLiteral("Удалить"), "remove", nullptr, [this] { remove(); }});
    m_commands->attach(m_grid);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfmBonusWork::edit);

    auto *centre = new QHBoxLayout;
    centre->addWidget(m_grid, 1);
    centre->addWidget(m_commands);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(centre, 1);
    layout->addWidget(m_footer);
    layout->addWidget(dialogButtons(this, QStringLiteral("Закрыть")));
    connect(m_bar, &EmployeePeriodBar::searchRequested, this, &TfmBonusWork::search);
    connect(m_bar, &EmployeePeriodBar::printRequested, this, &TfmBonusWork::print);
}

void TfmBonusWork::load(qint64 kod_swork, int year, int month)
{
    // search runs afterwards whether or not the bar's open reported an error, so the list is read
    // for whatever the bar holds.
    runCommand(this, [&] { m_bar->open(kod_swork, year, month); });
    search();
}

void TfmBonusWork::open(qint64 kod_swork, int year, int month)
{
    load(kod_swork, year, month);
    exec();
}

void TfmBonusWork::search()
{
    // Takes the current row's Kod before the re-read, so the same entry stays current if it is
    // still listed.
    searchAt(currentKod());
}

void TfmBonusWork::searchAt(qint64 kod)
{
    // The dataset and the footer total come from the same read inside one command.
    runCommand(this, [&] {
        m_rows->setDataset(
            m_dm.open(QStringLiteral("dbBonusWork"), {m_bar->period(), {{"kod_swork", m_bar->kod_swork()}}}));
        m_footer->sum(m_rows->dataset());
    });
    // When kod is not found (0, or a row just removed), the current row is left as the view set
    // it.
    if (const int row = m_grid->findKey(kod); row >= 0)
        m_grid->setCurrentRow(row);
}

qint64 TfmBonusWork::currentKod() const
{
    const int row = m_grid->currentRow();
    // 0 stands for no current row.
    return row < 0 ? 0 : m_rows->value(row, u"Kod").toLongLong();
}

void TfmBonusWork::print()
{
    // Prints the rows as last read, without reading them again.
    runCommand(this, [&] { PayrollDocuments::bonuses(m_rows->dataset(), m_bar->period()); });
}

void TfmBonusWork::add()
{
    // A new entry starts with the bar's employee and the period's first day, no amount, no note,
    // and not a fine.
    m_dialog->load({m_bar->kod_swork(), m_bar->from(), Money(), QString(), false});
    qint64 kod = 0;
    // The list is re-read only when the dialog's run reports success. The Kod returned by
    // WorkBonus::add then becomes the current row.
    if (m_dialog->run([&] { kod = WorkBonus::add(m_dm.db(), m_dialog->bonus()); }))
        searchAt(kod);
}

void TfmBonusWork::edit()
{
    const int row = m_grid->currentRow();
    if (row < 0) {
        Prompt::info(this, QStringLiteral("Выберите строчку для редактирования!"));
        return;
    }
    const Dataset &rows = m_rows->dataset();
    const qint64 kod = rows.integer(row, u"Kod");
    // The employee is taken from the bar, not from the row.
    m_dialog->load({m_bar->kod_swork(), rows.date(row, u"BonusData"), rows.money(row, u"BonusSumma"),
                    rows.text(row, u"BonusPrim"), rows.yesNo(row, u"Shtraf")});
    if (m_dialog->run([&] { WorkBonus::edit(m_dm.db(), kod, m_dialog->bonus()); }))
        searchAt(kod);
}

void TfmBonusWork::remove()
{
    const qint64 kod = currentKod();
    if (kod == 0) {
        Prompt::info(this, QStringLiteral("Выберите строчку для удаления!"));
        return;
    }
    if (!Prompt::confirm(this, QStringLiteral("Вы действительно хотите удалить?")))
        return;
    runCommand(this, [&] { WorkBonus::remove(m_dm.db(), kod); });
    // The removed kod is no longer found, so the re-read leaves the current row where the view
    // puts it.
    searchAt(kod);
}
