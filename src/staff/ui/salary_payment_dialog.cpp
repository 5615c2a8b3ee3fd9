/*
 * A cash-desk expense dialog for paying a payroll sheet: the operation kind is fixed to expense,
 * the article to a single item and the amount is shown but cannot be edited. ask() fills date,
 * amount and note and runs the dialog modally; after it returns true, payment() reads the date,
 * cash or transfer, the print flag and the note. The print checkbox follows the cash button: it is
 * enabled while Cash is checked, and payment() drops it for a transfer.
 */
#include "staff/ui/salary_payment_dialog.h"

#include "core/ui/date_box.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/money_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfmOplataZarplata::TfmOplataZarplata(QWidget *parent)
    : QDialog(parent)
    , m_date(new DateBox(this))
    , m_cash(new QRadioButton(QStringLiteral("Наличными"), this))
    , m_transfer(new QRadioButton(QStringLiteral("Безналичный"), this))
    , m_printKo(new QCheckBox(QStringLiteral("Печать КО"), this))
    , m_amount(new MoneyBox(this, MoneyBox::Precision::Kopecks))
    , m_note(new QLineEdit(this))
{
    setObjectName("fmOplataZarplata");
    setWindowTitle(QStringLiteral("Операция по кассе"));
    plainTitleBar(this);
    auto *income = new QRadioButton(QStringLiteral("Приход"), this);
    // Income is disabled and expense checked, so the kind cannot be changed.
    income->setEnabled(false);
    auto *expense = new QRadioButton(QStringLiteral("Расход"), this);
    expense->setChecked(true);
    auto *kindGroup = new QWidget(this);
    auto *kindLayout = new QHBoxLayout(kindGroup);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    // Moving these two into kindGroup keeps them in a separate exclusive group from cash and
    // transfer, since Qt radio buttons exclude only buttons with the same parent.
    kindLayout->addWidget(income);
    kindLayout->addWidget(expense);
    auto *article = new QComboBox(this);
    article->addItem(QStringLiteral("Оплата труда"));
    article->setEnabled(false);
    m_date->setObjectName("date");
    m_cash->setObjectName("cash");
    m_transfer->setObjectName("transfer");
    m_printKo->setObjectName("printKo");
    m_amount->setObjectName("amount");
    // The amount cannot be edited, so a payment is always for the sum ask() was given.
    m_amount->setEnabled(false);
    m_note->setObjectName("note");
    // Set before the toggled connection exists, so the checkbox's enabled state is not updated
    // here; ask() sets it.
    m_cash->setChecked(true);
    auto *moneyGroup = new QWidget(this);
    auto *moneyLayout = new QHBoxLayout(moneyGroup);
    moneyLayout->setContentsMargins(0, 0, 0, 0);
    moneyLayout->addWidget(m_cash);
    moneyLayout->addWidget(m_transfer);
    moneyLayout->addWidget(m_printKo);
    connect(m_cash, &QRadioButton::toggled, m_printKo, &QCheckBox::setEnabled);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Вид операции:"), kindGroup);
    fields->addRow(QStringLiteral("Дата:"), m_date);
    fields->addRow(QStringLiteral("Статья прихода/расхода операции по кассе:"), article);
    fields->addRow(QStringLiteral("Оплата:"), moneyGroup);
    fields->addRow(QStringLiteral("К оплате:"), m_amount);
    fields->addRow(QStringLiteral("Примечание:"), m_note);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(dialogButtons(this, QStringLiteral("Сохранить"), QStringLiteral("Отмена")));
}

bool TfmOplataZarplata::ask(const QDate &day, const Money &amount, const QString &note)
{
    m_date->setDate(day);
    m_amount->setMoney(amount);
    m_note->setText(note);
    // Brings the checkbox in line with the cash button as left from the last use of the dialog.
    m_printKo->setEnabled(m_cash->isChecked());
    return exec() == QDialog::Accepted;
}

SalaryPayment TfmOplataZarplata::payment() const
{
    // The print flag counts only for a cash payment, even if the box was ticked before switching
    // to transfer.
    return {m_date->date(), m_cash->isChecked(), m_cash->isChecked() && m_printKo->isChecked(), m_note->text()};
}
