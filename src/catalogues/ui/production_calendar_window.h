#pragma once

#include "core/ui/directory_window.h"

class DatasetModel;
class FlatListView;
class QComboBox;
class TDM;
class TfmAddEditCalendar;

// "Производственный календарь": the working hours of each month of the
// year chosen on top, which the payroll counts with. A year holds
// at most one row per month. Double-clicking a row edits it.
class TfmSpravkaCalendar : public DirectoryWindow
{
    Q_OBJECT
public:
    explicit TfmSpravkaCalendar(TDM &dm, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }

    // The year listed; 2022 at first.
    int year() const;
    // The Kod of the current month, 0 when the list is empty.
    qint64 currentKod() const;

    QComboBox *yearBox() const { return m_year; }
    FlatListView *grid() const { return m_grid; }
    TfmAddEditCalendar *fmAddEditCalendar() const { return m_dialog; }

protected:
    void addRow() override;
    void editRow() override;
    void removeRow() override;
    void reload() override;

private:
    // Lists `year` and makes the row `kod` current.
    void showAt(int year, qint64 kod);

    TDM &m_dm;
    QComboBox *m_year;
    DatasetModel *m_rows;
    FlatListView *m_grid;
    TfmAddEditCalendar *m_dialog;
};

// The tab of the production calendar opened from the main menu.
class TfmMDICalendar : public TfmSpravkaCalendar
{
    Q_OBJECT
public:
    explicit TfmMDICalendar(TfmSpravkaCalendar &fmSpravkaCalendar);
};
