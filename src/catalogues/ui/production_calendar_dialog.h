#pragma once

#include "core/ui/edit_dialog.h"

class QComboBox;
class QSpinBox;

// The years the production calendar offers, in its directory and its dialog alike.
void offerCalendarYears(QComboBox &box);

// "Кол-во раб. часов в месяце": the working hours of one month of a year.
class TfmAddEditCalendar : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmAddEditCalendar(QWidget *parent = nullptr);

    void load(int SYEAR, int SMONTH, int SDAY);
    int year() const;
    int month() const;   // 1 to 12
    int hours() const;

private:
    QComboBox *m_year;
    QComboBox *m_month;
    QSpinBox *m_hours;
};
