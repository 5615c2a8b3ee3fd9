#pragma once

#include <QDialog>

class DatasetModel;
class FlatListView;
class QComboBox;
class TDM;
class TotalsFooter;

// "Сведения о выплатах сотруднику": one employee's pay of every month kept
// in the payroll sheets.
class TfmWorkPaySalary : public QDialog
{
    Q_OBJECT
public:
    explicit TfmWorkPaySalary(TDM &dm, QWidget *parent = nullptr);

    void open(qint64 kod_swork);
    void load(qint64 kod_swork);

    QComboBox *employees() const { return m_employee; }
    FlatListView *grid() const { return m_grid; }
    TotalsFooter *footer() const { return m_footer; }

public Q_SLOTS:
    void search();
    void print();

private:
    TDM &m_dm;
    QComboBox *m_employee;
    DatasetModel *m_rows;
    FlatListView *m_grid;
    TotalsFooter *m_footer;
};
