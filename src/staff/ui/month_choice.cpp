/*
 * Creates two combo boxes as children of the given widget, which places them itself. Month items
 * carry 1..12 as data and year items the year. A change of index in either box is passed on as
 * changed(), while set() moves both boxes without emitting anything.
 */
#include "staff/ui/month_choice.h"

#include "core/data_module.h"

#include <QComboBox>
#include <QSignalBlocker>

MonthChoice::MonthChoice(QWidget *parent)
    : QObject(parent)
    , m_month(new QComboBox(parent))
    , m_year(new QComboBox(parent))
{
    m_month->setObjectName("cbMonth");
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(TDM::month(month), month);
    m_year->setObjectName("cbYear");
    for (int year = 2021; year <= 2040; ++year)
        m_year->addItem(QString::number(year), year);
    for (QComboBox *box : {m_month, m_year})
        connect(box, &QComboBox::currentIndexChanged, this, &MonthChoice::changed);
}

int MonthChoice::year() const { return m_year->currentData().toInt(); }

int MonthChoice::month() const { return m_month->currentIndex() + 1; }

void MonthChoice::set(int year, int month)
{
    // Without the blockers changed() would fire once per box, the first time with the new month
    // paired with the old year.
    const QSignalBlocker monthQuiet(m_month), yearQuiet(m_year);
    m_month->setCurrentIndex(month - 1);
    // A year outside the list (a database of an older salon) is added to it.
    if (m_year->findData(year) < 0)
        m_year->addItem(QString::number(year), year);
    // A year added above goes at the end, so the list is then no longer in order.
    m_year->setCurrentIndex(m_year->findData(year));
}
