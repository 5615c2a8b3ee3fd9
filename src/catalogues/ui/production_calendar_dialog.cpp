/*
 * Builds the dialog for one month's working hours: a year box, a month box and an hours spin box,
 * filled by load and read back by year, month and hours. offerCalendarYears fills any year box
 * with the same fixed span, so this dialog and the directory window offer the same years.
 */
#include "catalogues/ui/production_calendar_dialog.h"

#include "core/data_module.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLocale>
#include <QSpinBox>

void offerCalendarYears(QComboBox &box)
{
    // Each item carries its year as data, which findData and currentData use instead of the item's
    // text.
    for (int year = 2021; year <= 2050; ++year)
        box.addItem(QString::number(year), year);
}

TfmAddEditCalendar::TfmAddEditCalendar(QWidget *parent)
    : EditDialog(QStringLiteral("Кол-во раб. часов в месяце"), parent)
    , m_year(new QComboBox(this))
    , m_month(new QComboBox(this))
    , m_hours(new QSpinBox(this))
{
    setObjectName("fmAddEditCalendar");
    m_year->setObjectName("year");
    offerCalendarYears(*m_year);
    m_month->setObjectName("month");
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(TDM::month(month), month);
    m_hours->setObjectName("hours");
    m_hours->setLocale(QLocale(QLocale::Russian));
    m_hours->setGroupSeparatorShown(true);
    // No month has more hours than 31 days of 24.
    m_hours->setRange(0, 744);
    m_hours->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Год:"), m_year);
    fields->addRow(QStringLiteral("Месяц:"), m_month);
    fields->addRow(QStringLiteral("Часы:"), m_hours);
}

void TfmAddEditCalendar::load(int SYEAR, int SMONTH, int SDAY)
{
    // A year outside the offered span makes findData return -1, which leaves the box with no
    // current item, and year() then reads 0.
    m_year->setCurrentIndex(m_year->findData(SYEAR));
    // The months are added in order from 1 to 12, so month 1 sits at index 0 and month() adds the
    // one back.
    m_month->setCurrentIndex(SMONTH - 1);
    m_hours->setValue(SDAY);
    // Focusing and selecting the hours lets the user type the new number over the old one at once.
    m_hours->setFocus();
    m_hours->selectAll();
}

int TfmAddEditCalendar::year() const { return m_year->currentData().toInt(); }
int TfmAddEditCalendar::month() const { return m_month->currentIndex() + 1; }
int TfmAddEditCalendar::hours() const { return m_hours->value(); }
