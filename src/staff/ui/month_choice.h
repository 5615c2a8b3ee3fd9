#pragma once

#include <QObject>

class QComboBox;
class QWidget;

// A month of the payroll and the work schedule, chosen as a month
// ("cbMonth") and a year ("cbYear").
class MonthChoice : public QObject
{
    Q_OBJECT
public:
    explicit MonthChoice(QWidget *parent);

    QComboBox *monthBox() const { return m_month; }
    QComboBox *yearBox() const { return m_year; }
    int year() const;
    int month() const;   // 1..12
    // Shows a month without announcing it: the caller reads it itself.
    void set(int year, int month);

Q_SIGNALS:
    void changed();

private:
    QComboBox *m_month;
    QComboBox *m_year;
};
