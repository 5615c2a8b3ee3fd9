#pragma once

#include "core/data_module.h"
#include "core/db/dataset_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class CommandPanel;
class DateBox;
class FlatListView;
class QHBoxLayout;
class QVBoxLayout;

// A journal or report of the salon: the rows of one dataset for a day or a
// period, chosen in the bar on top; the grid with the totals of its chosen
// columns under it; the commands on the right ("Обновить", "Печать" and the
// window's own). Choosing another day or period reads the rows again, and
// every reading keeps the current record where it still is.
//
// A journal gives the dataset and its parameters (from day() or
// from()/to()), its columns, its totals and its printing.
class JournalWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Dates {
        Day,      // «<», the day with its calendar, «>»
        Period,   // "с" and "по"
    };

    // A sum of a money or number field over the rows shown: under its
    // column when the caption is empty, else on a line of its own after the caption.
    struct Total {
        QString field;
        QString caption;
    };

    JournalWindow(TDM &dm, Dates dates, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }
    CommandPanel *commands() const { return m_commands; }
    FlatListView *grid() const { return m_grid; }
    DatasetModel *rows() const { return m_rows; }

    QDate day() const;
    void setDay(const QDate &day);
    QDate from() const;
    QDate to() const;
    // The days chosen: one day, or the period.
    Period period() const { return {from(), to()}; }
    void setPeriod(const QDate &from, const QDate &to);

    // The sum shown for a field of the totals (Money, double or qint64 by
    // the field's kind); null when the field has no total.
    QVariant total(const QString &field) const;

public Q_SLOTS:
    void refresh();
    void print();

protected:
    virtual QString datasetName() const = 0;
    virtual DatasetParams params() const = 0;
    virtual void printJournal() = 0;

    void setColumns(const QList<DatasetModelColumn> &columns);
    void setTotals(const QList<Total> &totals);
    // The field that names a record, kept current across readings.
    void setKeyField(const QString &field);
    // A filter of the journal, placed in the bar after the dates.
    void addToBar(QWidget *widget);
    // A view of the same rows to the right of the grid (a report's chart).
    void addBesideGrid(QWidget *widget);
    // A panel under the grid and its totals.
    void addUnderGrid(QWidget *widget);
    // A panel across the whole window under the grid and what is beside it (a report's figures).
    void addAtFoot(QWidget *widget);
    // Reads the rows again whenever a write lands in one of `tables`: at
    // once when shown, else on the next showing.
    void reloadOnChangesOf(const QStringList &tables);

    void showEvent(QShowEvent *event) override;

private:
    class Footer;

    void reload();
    void datesEdited();
    void sum();
    int columnOf(int field) const;   // the grid column showing a dataset field, -1 when none

    TDM &m_dm;
    CommandPanel *m_commands;
    QHBoxLayout *m_bar;
    QVBoxLayout *m_centre;
    QHBoxLayout *m_middle;
    DateBox *m_first;            // the day, or the start of the period
    DateBox *m_last = nullptr;   // the end of the period
    DatasetModel *m_rows;
    FlatListView *m_grid;
    Footer *m_footer;
    QList<Total> m_totals;
    QList<QVariant> m_sums;      // one per total
    QDate m_readFirst, m_readLast;   // the dates the rows were read for
    bool m_loaded = false;
};
