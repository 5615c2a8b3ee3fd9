#pragma once

#include "core/period.h"

#include <QDate>
#include <QWidget>

class DateBox;
class QComboBox;
class QPushButton;
class TDM;

// The bar on top of the windows about one employee's month: "За период:"
// with "C:" and "ПО:", "Сотрудник:" with the employees not deleted, and the
// buttons "Поиск" (searchButton) and "Печать" (printButton). A new choice
// takes effect at the next search.
class EmployeePeriodBar : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeePeriodBar(TDM &dm, QWidget *parent = nullptr);

    // Reads the employees again and sets the employee and the whole month.
    void open(qint64 kod_swork, int year, int month);

    qint64 kod_swork() const;
    void setEmployee(qint64 kod_swork);
    QDate from() const;
    QDate to() const;
    Period period() const { return {from(), to()}; }
    QComboBox *employees() const { return m_employee; }

Q_SIGNALS:
    void searchRequested();
    void printRequested();

private:
    TDM &m_dm;
    DateBox *m_from;
    DateBox *m_to;
    QComboBox *m_employee;
};
