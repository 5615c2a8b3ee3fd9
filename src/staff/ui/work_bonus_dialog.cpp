/*
 * Edits one bonus or fine: load copies a WorkBonusData into the widgets, and bonus() reads them
 * back into a new one, taking the fine flag from the radio pair.
 */
#include "staff/ui/work_bonus_dialog.h"

#include "core/data_module.h"
#include "core/ui/date_box.h"
#include "core/ui/money_box.h"
#include "staff/ui/employee_choice.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>

TfmAddEditWorkBonus::TfmAddEditWorkBonus(TDM &dm, QWidget *parent)
    : EditDialog(QStringLiteral("Премии и штрафы"), parent)
    , m_dm(dm)
    , m_bonus(new QRadioButton(QStringLiteral("Премирование"), this))
    , m_fine(new QRadioButton(QStringLiteral("Штрафы"), this))
    , m_employee(new QComboBox(this))
    , m_date(new DateBox(this))
    , m_amount(new MoneyBox(this, MoneyBox::Precision::Kopecks))
    , m_reason(new QPlainTextEdit(this))
{
    setObjectName("fmAddEditWorkBonus");
    m_bonus->setObjectName("bonus");
    m_fine->setObjectName("fine");
    // Bonus is the default. The two buttons share a parent, so Qt keeps them mutually exclusive.
    m_bonus->setChecked(true);
    m_employee->setObjectName("employee");
    m_date->setObjectName("date");
    m_amount->setObjectName("amount");
    m_reason->setObjectName("reason");
    m_reason->setFixedHeight(80);
    auto *kind = new QHBoxLayout;
    kind->addWidget(m_bonus);
    kind->addWidget(m_fine);
    kind->addStretch();
    QFormLayout *fields = form();
    fields->addRow(kind);
    fields->addRow(QStringLiteral("Сотрудник:"), m_employee);
    fields->addRow(QStringLiteral("Дата:"), m_date);
    fields->addRow(QStringLiteral("Сумма:"), m_amount);
    fields->addRow(QStringLiteral("Основание:"), m_reason);
}

void TfmAddEditWorkBonus::load(const WorkBonusData &bonus)
{
    // The list is rebuilt before selecting, so employees added since the last opening are present.
    fillEmployees(m_dm, *m_employee);
    (bonus.Shtraf ? m_fine : m_bonus)->setChecked(true);
    // An id not in the list gives index -1 and leaves no employee chosen; bonus() then reads an
    // empty value, which toLongLong turns into 0.
    m_employee->setCurrentIndex(m_employee->findData(bonus.kod_swork));
    m_date->setDate(bonus.BonusData);
    m_amount->setMoney(bonus.BonusSumma);
    m_reason->setPlainText(bonus.BonusPrim);
    m_amount->setFocus();
}

WorkBonusData TfmAddEditWorkBonus::bonus() const
{
    // The braces fill WorkBonusData in its member order: employee, date, amount, reason, fine
    // flag.
    return {m_employee->currentData().toLongLong(), m_date->date(), m_amount->money(), m_reason->toPlainText(),
            m_fine->isChecked()};
}
