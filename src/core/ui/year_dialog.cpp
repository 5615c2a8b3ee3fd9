/*
 * Builds a fixed-size dialog holding a single combo box of years, each item carrying its year as
 * data. The constructor calls reset() to fill it, and year() reads the selected item's data back.
 */
#include "core/ui/year_dialog.h"

#include "core/ui/dialog_frame.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QVBoxLayout>

TfmYear::TfmYear(QWidget *parent)
    : QDialog(parent)
    , m_year(new QComboBox(this))
{
    setObjectName("fmYear");
    setWindowTitle(QStringLiteral("Выберите год"));
    plainTitleBar(this);
    m_year->setObjectName("year");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_year);
    layout->addWidget(dialogButtons(this, QStringLiteral("Ок"), QStringLiteral("Отмена")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    reset();
}

void TfmYear::reset()
{
    // The salon's records start in 2021; a few years ahead are offered too.
    const int current = QDate::currentDate().year();
    m_year->clear();
    // The list always spans at least 2021 to 2030, and it stretches to cover the current year and
    // the next one. With a current year of 2035 it would run from 2021 to 2036.
    for (int year = qMin(2021, current); year <= qMax(2030, current + 1); ++year)
        m_year->addItem(QString::number(year), year);
    m_year->setCurrentIndex(m_year->findData(current));
}

int TfmYear::year() const { return m_year->currentData().toInt(); }
