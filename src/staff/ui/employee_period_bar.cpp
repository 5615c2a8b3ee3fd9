/*
 * Builds a bar of two DateBox fields under a period caption, an employee combo box and two buttons
 * whose clicks are passed on as the bar's own signals searchRequested and printRequested. open()
 * refills the combo through fillEmployees, selects the given employee and spans the whole month.
 * The getters read the widgets directly, so a handler of searchRequested sees whatever the user
 * has set since open(), not what open() set.
 */
#include "staff/ui/employee_period_bar.h"

#include "core/data_module.h"
#include "core/ui/date_box.h"
#include "staff/ui/employee_choice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

EmployeePeriodBar::EmployeePeriodBar(TDM &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_from(new DateBox(this))
    , m_to(new DateBox(this))
    , m_employee(new QComboBox(this))
{
    m_from->setObjectName("edDateStart");
    m_to->setObjectName("edDateEnd");
    m_employee->setObjectName("employee");
    m_employee->setMinimumWidth(260);
    auto *period = new QGroupBox(QStringLiteral("За период:"), this);
    auto *periodLayout = new QHBoxLayout(period);
    periodLayout->addWidget(new QLabel(QStringLiteral("C:"), period));
    periodLayout->addWidget(m_from);
    periodLayout->addWidget(new QLabel(QStringLiteral("ПО:"), period));
    periodLayout->addWidget(m_to);
    auto *who = new QGroupBox(QStringLiteral("Сотрудник:"), this);
    (new QHBoxLayout(who))->addWidget(m_employee);
    auto *search = new QPushButton(QStringLiteral("Поиск"), this);
    search->setObjectName("searchButton");
    auto *print = new QPushButton(QStringLiteral("Печать"), this);
    print->setObjectName("printButton");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(period);
    layout->addWidget(who);
    layout->addWidget(search, 0, Qt::AlignBottom);
    layout->addWidget(print, 0, Qt::AlignBottom);
    layout->addStretch();
    // The bar runs no search itself; whoever listens to these signals reads kod_swork(), from()
    // and to().
    connect(search, &QPushButton::clicked, this, &EmployeePeriodBar::searchRequested);
    connect(print, &QPushButton::clicked, this, &EmployeePeriodBar::printRequested);
}

void EmployeePeriodBar::open(qint64 kod_swork, int year, int month)
{
    // Filled before setEmployee, because findData can only find an ID that is already in the list.
    fillEmployees(m_dm, *m_employee);
    setEmployee(kod_swork);
    const QDate first(year, month, 1);
    m_from->setDate(first);
    // The last day is the first of the next month minus one day: year 2024, month 2 gives
    // 2024-02-01 to 2024-02-29.
    m_to->setDate(first.addMonths(1).addDays(-1));
}

qint64 EmployeePeriodBar::kod_swork() const { return m_employee->currentData().toLongLong(); }
// An ID not in the list makes findData return -1, which leaves no current item, so kod_swork()
// then gives 0 from the empty item data.
void EmployeePeriodBar::setEmployee(qint64 kod_swork) { m_employee->setCurrentIndex(m_employee->findData(kod_swork)); }
QDate EmployeePeriodBar::from() const { return m_from->date(); }
QDate EmployeePeriodBar::to() const { return m_to->date(); }
