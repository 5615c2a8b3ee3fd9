#pragma once

#include <QDialog>

class DatasetModel;
class EmployeePeriodBar;
class FlatListView;
class TDM;
class TotalsFooter;

// "Сведения о выполненных работах": the order lines that earn an employee
// a share in a period, with the share of each: exactly what the payroll
// pays for. Opened for an employee and a month.
class TfmInfoVipRabota : public QDialog
{
    Q_OBJECT
public:
    explicit TfmInfoVipRabota(TDM &dm, QWidget *parent = nullptr);

    // Shows the window modally for the employee and the whole month.
    void open(qint64 kod_swork, int year, int month);
    // Loads without showing.
    void load(qint64 kod_swork, int year, int month);

    EmployeePeriodBar *bar() const { return m_bar; }
    FlatListView *grid() const { return m_grid; }
    TotalsFooter *footer() const { return m_footer; }

public Q_SLOTS:
    void search();
    void print();

private:
    TDM &m_dm;
    EmployeePeriodBar *m_bar;
    DatasetModel *m_rows;
    FlatListView *m_grid;
    TotalsFooter *m_footer;
};
