/*
 * Adds a person to the cash operation dialog: a read-only name with a button that opens the
 * reference chooser. kod_sclient and kod_swork hold the chosen client or employee. showPerson
 * turns them into the name shown, and the save lambdas put that name into the operation before
 * CashOperations::add or edit.
 */
#include "cash/ui/cash_journal_operation_dialog.h"

#include "cash/cash_orders.h"
#include "core/data_module.h"
#include "core/ui/directory_chooser.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TfmOplataKassa::TfmOplataKassa(TDM &dm, TfmViborSpravka *chooser, QWidget *parent)
    : CashOperationDialog(dm, QStringLiteral("Кассовая операция"), parent)
    , m_dm(dm)
    , m_chooser(chooser)
    , m_person(new QLineEdit(this))
{
    setObjectName("fmOplataKassa");
    m_person->setObjectName("person");
    m_person->setReadOnly(true);
    auto *choose = new QToolButton(this);
    choose->setObjectName("choosePerson");
    choose->setText(QStringLiteral("…"));
    // Without a chooser the button stays disabled, because choosePerson calls through m_chooser.
    choose->setEnabled(m_chooser != nullptr);
    connect(choose, &QToolButton::clicked, this, &TfmOplataKassa::choosePerson);
    auto *person = new QWidget(this);
    auto *line = new QHBoxLayout(person);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_person, 1);
    line->addWidget(choose);
    // Placed above the form's last row.
    form()->insertRow(form()->rowCount() - 1, QStringLiteral("Ф.И.О.:"), person);
}

qint64 TfmOplataKassa::addOperation(const QDate &day)
{
    // A new operation starts with no person, so the name box is emptied before loadNew.
    kod_sclient = 0;
    kod_swork = 0;
    showPerson();
    loadNew(day);
    const bool saved = runSave([this] {
        CashOperation op = operation();
        op.kod_sclient = kod_sclient;
        op.kod_swork = kod_swork;
        op.person = m_person->text();
        return CashOperations::add(m_dm.db(), op, cashOrder());
    });
    return saved ? savedKey() : 0;
}

bool TfmOplataKassa::editOperation(qint64 kod_skassa)
{
    const CashOperation stored = CashOperations::read(m_dm.db(), kod_skassa);
    kod_sclient = stored.kod_sclient;
    kod_swork = stored.kod_swork;
    showPerson();
    loadOperation(stored);
    // Unlike addOperation, this lambda does not write kod_sclient and kod_swork into op; only the
    // name is taken from the box.
    return runSave([this, kod_skassa] {
        CashOperation op = operation();
        op.person = m_person->text();
        return CashOperations::edit(m_dm.db(), kod_skassa, op, cashOrder());
    });
}

void TfmOplataKassa::choosePerson()
{
    if (m_chooser->exec() != QDialog::Accepted)
        return;
    kod_sclient = m_chooser->kod_sclient;
    kod_swork = m_chooser->kod_swork;
    showPerson();
}

void TfmOplataKassa::showPerson()
{
    m_person->setText(CashOrders::personName(m_dm.db(), kod_sclient, kod_swork));
}
