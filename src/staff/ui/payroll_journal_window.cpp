/*
 * A journal window over the dbSalary dataset, filtered by period, number and name through
 * params(). Add and Change both go through saveSheet: they prime the TfmRashetSotr dialog, run it,
 * hand its sheet to PayrollJournal::save, then reselect the saved row, report a changed number and
 * offer payment. pay() asks TfmOplataZarplata for the payment, records it through
 * PayrollJournal::pay and prints the cash order that call returns. The list reloads when SALARY,
 * SKASSA or SWORK change.
 */
#include "staff/ui/payroll_journal_window.h"

#include "cash/cash_order_print.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/number_notice.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"
#include "staff/payroll_documents.h"
#include "staff/payroll_journal.h"
#include "staff/ui/payroll_dialog.h"
#include "staff/ui/salary_payment_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

// Returns the edit and hands the group back through box, so the caller can put the group on the
// bar.
QLineEdit *filterBox(const QString &caption, const char *name, QWidget *parent, QWidget **box)
{
    auto *group = new QGroupBox(caption, parent);
    auto *edit = new QLineEdit(group);
    edit->setObjectName(name);
    (new QHBoxLayout(group))->addWidget(edit);
    *box = group;
    return edit;
}

} // namespace

TfmZurnalNashPerson::TfmZurnalNashPerson(TDM &dm, QWidget *parent)
    : JournalWindow(dm, Dates::Period, parent)
    , m_rashet(new TfmRashetSotr(dm, this))
    , m_payment(new TfmOplataZarplata(this))
{
    setObjectName("fmZurnalNashPerson");
    setWindowTitle(QStringLiteral("Журнал начисления заработной платы"));
    QWidget *numberGroup = nullptr;
    QWidget *nameGroup = nullptr;
    m_number = filterBox(QStringLiteral("№ п/п"), "number", this, &numberGroup);
    m_name = filterBox(QStringLiteral("ФИО сотрудника"), "name", this, &nameGroup);
    addToBar(numberGroup);
    addToBar(nameGroup);
    for (QLineEdit *box : {m_number, m_name}) {
        // Pressing Enter in either filter box reloads the list with the new filter.
        connect(box, &QLineEdit::returnPressed, this, &JournalWindow::refresh);
        WindowMemory::keepFilter(box);
    }

    setColumns({{"salarynomer", QStringLiteral("№:")},
                {"salarydata", QStringLiteral("Дата:")},
                {"Naznashenie", QStringLiteral("Назначение:")},
                {"salarysumma", QStringLiteral("Сумма:")}});
    setKeyField("kod");
    // A sheet not paid in full stands out in red.
    grid()->setRowColours([this](int row) -> RowColours {
        // A row whose calcSum is above zero gets red as the first of its colours; the second is
        // left at its default.
        if (rows()->dataset().money(row, u"calcSum") > Money())
            return {Qt::red, {}};
        return {};
    });
    using Command = CommandPanel::Command;
    commands()->add(Command{QStringLiteral("Добавить"), "add", nullptr, [this] { addSheet(); }});
    commands()->add(Command{QStringLiteral("Изменить"), "edit", nullptr, [this] { changeSheet(); }});
    commands()->add(Command{QStringLiteral("Удалить"), "remove", nullptr, [this] { removeSheet(); }});
    commands()->add(Command{QStringLiteral("Оплатить"), "pay", nullptr, [this] { paySheet(); }});
    reloadOnChangesOf({"SALARY", "SKASSA", "SWORK"});

    // Five months back to the end of this one.
    const QDate today = QDate::currentDate();
    const QDate first = QDate(today.year(), today.month(), 1);
    // For a today of 2024-07-15, first is 2024-07-01 and the period runs from 2024-02-01 to
    // 2024-07-31.
    setPeriod(first.addMonths(-5), first.addMonths(1).addDays(-1));
}

DatasetParams TfmZurnalNashPerson::params() const
{
    DatasetParams p(period());
    if (const QString number = m_number->text().trimmed(); !number.isEmpty())
        p.set("salarynomer", number);
    // The name box finds the names beginning with what it holds.
    if (const QString name = m_name->text().trimmed(); !name.isEmpty())
        p.set("fio", QString(name + '%'));
    return p;
}

void TfmZurnalNashPerson::printJournal()
{
    // An empty list prints nothing.
    if (rows()->rowCount() == 0)
        return;
    PayrollDocuments::journal(rows()->dataset(), period());
}

qint64 TfmZurnalNashPerson::currentKod() const
{
    const int row = grid()->currentRow();
    return row < 0 ? 0 : rows()->value(row, u"kod").toLongLong();
}

void TfmZurnalNashPerson::showSheet(qint64 kod)
{
    // Refreshing first puts a newly saved sheet in the rows before its key is looked up.
    refresh();
    if (const int row = grid()->findKey(kod); row >= 0)
        grid()->setCurrentRow(row);
}

void TfmZurnalNashPerson::addSheet()
{
    m_rashet->prepareNew(QDate::currentDate());
    // A changing ID of 0 saves a new sheet.
    saveSheet(0);
}

void TfmZurnalNashPerson::changeSheet()
{
    const int row = grid()->currentRow();
    if (row < 0)
        return;
    const Dataset &sheets = rows()->dataset();
    m_rashet->prepareChange(sheets.text(row, u"salarynomer"), sheets.date(row, u"salarydata"),
                            {int(sheets.integer(row, u"salaryyear")), int(sheets.integer(row, u"salarymonth"))});
    // The sheet's own ID tells saveSheet which sheet is being saved over.
    saveSheet(sheets.integer(row, u"kod"));
}

void TfmZurnalNashPerson::saveSheet(qint64 changing)
{
    if (m_rashet->exec() != QDialog::Accepted)
        return;
    const PayrollSheet sheet = m_rashet->sheet();
    // Nobody to pay that month: nothing is kept.
    if (sheet.rows.isEmpty())
        return;
    qint64 kod = 0;
    qint64 target = 0;
    const bool saved = runCommand(this, [&] {
        // A target of 0 marks a new sheet, which the number notice below depends on.
        target = PayrollJournal::sheetToSave(dm().db(), changing, sheet.month);
        // The && stops the prompt from appearing when the target has no payments; drop is then
        // false.
        const bool drop = PayrollJournal::hasPayments(dm().db(), target)
            && Prompt::confirm(this, QStringLiteral("За данный период уже есть начисление!\nЗаменить?"));
        kod = PayrollJournal::save(dm().db(), changing, sheet, drop);
    });
    // When runCommand reports a failure the list is not refreshed and no payment is offered.
    if (!saved)
        return;
    showSheet(kod);
    // Only a new sheet takes a number; one saved over keeps its own.
    if (const int row = grid()->findKey(kod); row >= 0 && target == 0)
        NumberNotice::tell(this, sheet.salarynomer.trimmed().toLongLong(),
                           rows()->dataset().text(row, u"salarynomer").toLongLong(),
                           QStringLiteral("Номер %1 уже занят, начисление сохранено под номером %2."));
    // Offered only while unpaid: a second payment would pay the month twice.
    if (grid()->findKey(kod) >= 0 && !PayrollJournal::hasPayments(dm().db(), kod)
        && Prompt::confirm(this, QStringLiteral("Провести платеж по кассе?")))
        pay(kod);
}

void TfmZurnalNashPerson::removeSheet()
{
    const qint64 kod = currentKod();
    // An ID of 0 means no current row.
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    runCommand(this, [&] { PayrollJournal::remove(dm().db(), kod); });
    refresh();
}

void TfmZurnalNashPerson::paySheet()
{
    if (const qint64 kod = currentKod())
        pay(kod);
}

void TfmZurnalNashPerson::pay(qint64 kod)
{
    // Checked here as well because paySheet reaches pay without the check in saveSheet.
    if (PayrollJournal::hasPayments(dm().db(), kod)) {
        Prompt::info(this, QStringLiteral("По выбранному начислению уже произведена выплата!\nПлатеж не требуется!"));
        return;
    }
    const int row = grid()->findKey(kod);
    // The row supplies the sum to pay; a sheet not in the filtered list cannot be paid from here.
    if (row < 0)
        return;
    if (!m_payment->ask(QDate::currentDate(), rows()->dataset().money(row, u"salarysumma"),
                        PayrollJournal::paymentNote(dm().db(), kod)))
        return;
    qint64 cashOrder = 0;
    runCommand(this, [&] {
        cashOrder = PayrollJournal::pay(dm().db(), kod, m_payment->payment(), QTime::currentTime());
    });
    showSheet(kod);
    if (cashOrder)
        runCommand(this, [&] { CashOrderPrint::KO2Print(dm().db(), cashOrder); });
}
