#pragma once

#include <QDialog>

class CommandPanel;
class DatasetModel;
class EmployeePeriodBar;
class FlatListView;
class TDM;
class TfmAddEditWorkBonus;
class TotalsFooter;

// "Сведения о поощрениях и взысканиях": an employee's bonuses and fines of
// a period, fines shown negative, with their commands.
class TfmBonusWork : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBonusWork(TDM &dm, QWidget *parent = nullptr);

    void open(qint64 kod_swork, int year, int month);
    void load(qint64 kod_swork, int year, int month);

    EmployeePeriodBar *bar() const { return m_bar; }
    FlatListView *grid() const { return m_grid; }
    TotalsFooter *footer() const { return m_footer; }
    CommandPanel *commands() const { return m_commands; }
    TfmAddEditWorkBonus *fmAddEditWorkBonus() const { return m_dialog; }

public Q_SLOTS:
    void search();
    void print();
    void add();
    void edit();
    void remove();

private:
    // Reads the list again and puts the current row on `kod`.
    void searchAt(qint64 kod);
    qint64 currentKod() const;

    TDM &m_dm;
    EmployeePeriodBar *m_bar;
    DatasetModel *m_rows;
    FlatListView *m_grid;
    TotalsFooter *m_footer;
    CommandPanel *m_commands;
    TfmAddEditWorkBonus *m_dialog;
};
