/*
 * The employee card editor. It builds its widgets, most tied to an SWORK column or given an object
 * name, and lays them out in a grid inside EditDialog's body. setEmployee copies an EmployeeData
 * into the widgets and employee() reads them back into a fresh one. clearForNew starts a blank
 * card with a proposed personnel number. The proposed number is kept in m_proposed, not shown, and
 * is handed back by employee(), so the save gets both the number proposed and the number typed.
 */
#include "staff/ui/employee_card_dialog.h"

#include "core/ui/column_limit.h"
#include "core/ui/date_box.h"
#include "core/ui/money_box.h"
#include "core/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A line edit with an object name, bound through columnTextBox to one SWORK column.
QLineEdit *textBox(const char *name, const char *column, QWidget *parent)
{
    return columnTextBox(name, QStringLiteral("SWORK"), column, parent);
}

// A captioned frame around one field.
QGroupBox *framed(const QString &caption, QWidget *field, QWidget *parent)
{
    // The group box's caption serves as the field's label, and the layout reparents the field into
    // the box.
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(field);
    return box;
}

} // namespace

// The dismissal date is a child of the checkable "Уволен:" group box. Qt disables a checkable
// group box's children while it is unchecked.
TfmSvedeniaSotr::TfmSvedeniaSotr(QWidget *parent)
    : EditDialog(QStringLiteral("Сведения о сотруднике"), parent)
    , m_tabNomer(named(new QSpinBox(this), "personnelNumber"))
    , m_name(textBox("name", "WORKNAME", this))
    , m_day(named(new DateBox(this), "birthday"))
    , m_adress(textBox("address", "ADRESS", this))
    , m_tel(textBox("telephone", "TEL", this))
    , m_pasportNomer(textBox("passportNumber", "PASPORTNOMER", this))
    , m_pasportSeria(textBox("passportSeries", "PASPORTSERIA", this))
    , m_pasportData(named(new DateBox(this), "passportDate"))
    , m_pasportVidan(textBox("passportIssuedBy", "PASPORTVIDAN", this))
    , m_canPr(named(new QCheckBox(QStringLiteral("Работает на %:"), this), "paidPercent"))
    , m_pr(named(new QDoubleSpinBox(this), "percent"))
    , m_canSalary(named(new QCheckBox(QStringLiteral("Работает на окладе:"), this), "paidSalary"))
    , m_salary(named(new MoneyBox(this), "salary"))
    , m_info(named(new QPlainTextEdit(this), "notes"))
    , m_dataIn(named(new DateBox(this), "hiredOn"))
    , m_job(named(new QComboBox(this), "position"))
    , m_outB(named(new QGroupBox(QStringLiteral("Уволен:"), this), "dismissed"))
    , m_dataOut(named(new DateBox(m_outB), "dismissedOn"))
    , m_work(named(new QCheckBox(QStringLiteral("Работает с клиентами:"), this), "worksWithClients"))
    , m_online(named(new QCheckBox(QStringLiteral("Онлайн-запись"), this), "online"))
{
    setObjectName("fmSvedeniaSotr");
    // The range stays within int, as setEmployee narrows the number to int. With the Russian
    // locale the separator shows 1234567 as "1 234 567".
    m_tabNomer->setRange(0, 999'999'999);
    m_tabNomer->setGroupSeparatorShown(true);
    m_tabNomer->setLocale(QLocale(QLocale::Russian));
    m_tabNomer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pr->setLocale(QLocale(QLocale::Russian));
    // The percent is held to 0..100 with two decimals. The spin box clamps any value outside that
    // range.
    m_pr->setRange(0, 100);
    m_pr->setDecimals(2);
    m_pr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Editable, so a position not in the list can be typed. limitToColumn bounds the typed text by
    // the JOB column.
    m_job->setEditable(true);
    limitToColumn(m_job->lineEdit(), QStringLiteral("SWORK"), QStringLiteral("JOB"));
    m_info->setFixedHeight(64);
    m_outB->setCheckable(true);
    (new QVBoxLayout(m_outB))->addWidget(m_dataOut);
    m_day->setCaption(QStringLiteral("Дата рождения"));
    m_pasportData->setCaption(QStringLiteral("Дата выдачи паспорта"));
    m_dataIn->setCaption(QStringLiteral("Дата принятия"));
    m_dataOut->setCaption(QStringLiteral("Дата увольнения"));
    // The checkboxes only enable or disable their figure; the figure's value is never cleared.
    connect(m_canPr, &QCheckBox::toggled, m_pr, &QWidget::setEnabled);
    connect(m_canSalary, &QCheckBox::toggled, m_salary, &QWidget::setEnabled);

    auto *pasport = new QGroupBox(QStringLiteral("Паспортные данные:"), this);
    auto *pasportFields = new QGridLayout(pasport);
    pasportFields->addWidget(new QLabel(QStringLiteral("№:"), pasport), 0, 0);
    pasportFields->addWidget(m_pasportNomer, 0, 1);
    pasportFields->addWidget(new QLabel(QStringLiteral("Серия:"), pasport), 0, 2);
    pasportFields->addWidget(m_pasportSeria, 0, 3);
    pasportFields->addWidget(new QLabel(QStringLiteral("Дата:"), pasport), 0, 4);
    pasportFields->addWidget(m_pasportData, 0, 5);
    pasportFields->addWidget(new QLabel(QStringLiteral("Выдан:"), pasport), 1, 0);
    pasportFields->addWidget(m_pasportVidan, 1, 1, 1, 5);

    auto *pay = new QGroupBox(QStringLiteral("Взаиморасчеты:"), this);
    auto *payFields = new QGridLayout(pay);
    payFields->addWidget(m_canPr, 0, 0);
    payFields->addWidget(m_pr, 0, 1);
    payFields->addWidget(m_canSalary, 1, 0);
    payFields->addWidget(m_salary, 1, 1);

    // Grid rows are: 0 number and name; 1 birthday, phone and address; 2 passport; 3 hired,
    // position and dismissal; 4 pay and the client options; 5 notes. Columns 1 and 2 share the
    // spare width.
    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(framed(QStringLiteral("Таб. №:"), m_tabNomer, this), 0, 0);
    grid->addWidget(framed(QStringLiteral("Ф.И.О.:"), m_name, this), 0, 1, 1, 2);
    grid->addWidget(framed(QStringLiteral("Дата рождения:"), m_day, this), 1, 0);
    grid->addWidget(framed(QStringLiteral("Телефон:"), m_tel, this), 1, 1);
    grid->addWidget(framed(QStringLiteral("Адрес:"), m_adress, this), 1, 2);
    grid->addWidget(pasport, 2, 0, 1, 3);
    grid->addWidget(framed(QStringLiteral("Принят:"), m_dataIn, this), 3, 0);
    grid->addWidget(framed(QStringLiteral("Должность:"), m_job, this), 3, 1);
    grid->addWidget(m_outB, 3, 2);
    grid->addWidget(pay, 4, 0, 1, 2);
    auto *master = new QVBoxLayout;
    master->addWidget(m_work);
    master->addWidget(m_online);
    grid->addLayout(master, 4, 2, Qt::AlignCenter);
    grid->addWidget(framed(QStringLiteral("Доп. информация:"), m_info, this), 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    setMinimumWidth(680);
}

void TfmSvedeniaSotr::setPositions(const QStringList &positions)
{
    // Replaces every earlier item; the current text is set later by setEmployee.
    m_job->clear();
    m_job->addItems(positions);
}

void TfmSvedeniaSotr::clearForNew(qint64 tabnomerint)
{
    EmployeeData fresh;
    // Both numbers start the same, so an untouched number reaches the save equal to the proposed
    // one.
    fresh.tabnomerint = fresh.proposed = tabnomerint;
    fresh.DATAIN = QDate::currentDate();
    // Should "Уволен:" be ticked, the date is there to correct, not to type.
    fresh.DATAOUT = QDate::currentDate();
    setEmployee(fresh);
    // The cursor starts on the name, since the number is already filled.
    m_name->setFocus();
}

void TfmSvedeniaSotr::setEmployee(const EmployeeData &e)
{
    // Narrowed to int and then clamped by the spin box's 0..999,999,999 range.
    m_tabNomer->setValue(int(e.tabnomerint));
    m_proposed = e.proposed;
    m_name->setText(e.WORKNAME);
    m_day->setDate(e.MDAY);
    m_adress->setText(e.ADRESS);
    m_tel->setText(e.TEL);
    m_pasportNomer->setText(e.PASPORTNOMER);
    m_pasportSeria->setText(e.PASPORTSERIA);
    m_pasportData->setDate(e.PASPORTDATA);
    m_pasportVidan->setText(e.PASPORTVIDAN);
    m_canPr->setChecked(e.CANPR);
    // The enabled state is set here as well, because toggled fires only on a change. A card loaded
    // with the same tick as the last one would otherwise keep a stale enabled state.
    m_pr->setEnabled(e.CANPR);
    // Both figures are shown as stored whatever the boxes say: payroll reads
    // SALARY as it is, so opening and saving a card changes nobody's pay.
    m_pr->setValue(e.PR);
    m_canSalary->setChecked(e.CANSALARY);
    m_salary->setEnabled(e.CANSALARY);
    m_salary->setMoney(e.SALARY);
    m_info->setPlainText(e.INFO);
    m_dataIn->setDate(e.DATAIN);
    m_job->setCurrentText(e.JOB);
    m_outB->setChecked(e.OUTB);
    // An empty stored date is shown as today, so the box always holds a date to correct.
    m_dataOut->setDate(e.DATAOUT.isValid() ? e.DATAOUT : QDate::currentDate());
    m_work->setChecked(e.WRK);
    m_online->setChecked(e.ONLINE);
}

EmployeeData TfmSvedeniaSotr::employee() const
{
    EmployeeData e;
    e.tabnomerint = m_tabNomer->value();
    e.proposed = m_proposed;
    e.WORKNAME = m_name->text();
    e.MDAY = m_day->date();
    e.ADRESS = m_adress->text();
    e.TEL = m_tel->text();
    e.JOB = m_job->currentText();
    e.PASPORTNOMER = m_pasportNomer->text();
    e.PASPORTSERIA = m_pasportSeria->text();
    e.PASPORTDATA = m_pasportData->date();
    e.PASPORTVIDAN = m_pasportVidan->text();
    e.INFO = m_info->toPlainText();
    e.DATAIN = m_dataIn->date();
    e.OUTB = m_outB->isChecked();
    // The date is read whether or not "Уволен:" is ticked; OUTB travels with it.
    e.DATAOUT = m_dataOut->date();
    e.CANPR = m_canPr->isChecked();
    e.PR = m_pr->value();
    e.CANSALARY = m_canSalary->isChecked();
    e.SALARY = m_salary->money();
    e.WRK = m_work->isChecked();
    e.ONLINE = m_online->isChecked();
    return e;
}
