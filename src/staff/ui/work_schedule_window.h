#pragma once

#include "staff/work_schedule.h"

#include <QWidget>

#include <functional>

class MonthChoice;
class QLabel;
class QMenu;
class QStyledItemDelegate;
class QTableWidget;
class TDM;
class TfmAddEditGraficRab;

// "График работы сотрудников": a month as a grid, one row per employee
// employed in it and one column per day; a cell holds a shift's hours or a
// day mark's code on the mark's colour; weekends and holidays are shaded,
// today framed. The commands work on the chosen
// cells; a double click makes a day a working shift. The grid is read again
// from the database after every command and every change of a schedule or
// an employee, wherever it was made.
class TfmGrafRabSotr : public QWidget
{
    Q_OBJECT
public:
    explicit TfmGrafRabSotr(TDM &dm, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    QMenu *menu() const { return m_menu; }
    TfmAddEditGraficRab *fmAddEditGraficRab() const { return m_hours; }
    void setMonth(int year, int month);
    // The day the grid marks as today; tests set their own.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    QLabel *noEmployees() const { return m_empty; }

public Q_SLOTS:
    // PlanGrafRabShow
    void PlanGrafRabShow();
    void setWorkingHours();
    void setMark(int smenatype);
    void clearCells();
    void print();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<WorkSchedule::Cell> chosenCells() const;
    WorkSchedule::Cell cellAt(int row, int column) const;
    void run(const std::function<void()> &command);

    TDM &m_dm;
    MonthChoice *m_period;
    QTableWidget *m_grid;
    QMenu *m_menu;
    TfmAddEditGraficRab *m_hours;
    QStyledItemDelegate *m_days;
    QLabel *m_empty;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
    WorkSchedule::Month m_shown;
    bool m_stale = false;   // changed elsewhere while the tab was hidden
};
