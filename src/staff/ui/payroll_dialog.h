#pragma once

#include "staff/payroll_journal.h"

#include <QDialog>

#include <functional>

class DatasetModel;
class DateBox;
class FlatListView;
class MonthChoice;
class QLineEdit;
class QMenu;
class TDM;
class TotalsFooter;

// "Расчет начисления выплаты сотрудникам": the payroll of a month, worked
// out afresh whenever the month or the year changes, for the journal to
// keep as a payroll sheet. It writes nothing itself.
class TfmRashetSotr : public QDialog
{
    Q_OBJECT
public:
    explicit TfmRashetSotr(TDM &dm, QWidget *parent = nullptr);

    // The windows about one employee that its menu opens, each checking its
    // right; the month is the dialog's.
    enum class Info { VipRabota, BonusWork, WorkPaySalary };
    using InfoCommand = std::function<void(qint64 kod_swork, const PayrollMonth &month)>;
    void setInfoCommand(Info which, InfoCommand command);

    // A new sheet: the next number, today, the month before today.
    void prepareNew(const QDate &today);
    // The sheet being changed, as stored.
    void prepareChange(const QString &salarynomer, const QDate &salarydata, const PayrollMonth &month);

    PayrollMonth month() const;
    void setMonth(const PayrollMonth &month);
    // What the journal saves on OK.
    PayrollSheet sheet() const;

    FlatListView *grid() const { return m_grid; }
    TotalsFooter *footer() const { return m_footer; }
    QMenu *menu() const;

public Q_SLOTS:
    void calculate();
    void print();

private:
    qint64 currentEmployee() const;
    void runInfo(Info which);

    TDM &m_dm;
    MonthChoice *m_period;
    DateBox *m_date;
    QLineEdit *m_number;
    qint64 m_proposed = 0;   // the number offered to a new sheet
    DatasetModel *m_model;
    FlatListView *m_grid;
    TotalsFooter *m_footer;
    QList<PayrollRow> m_rows;
    QHash<Info, InfoCommand> m_info;
    QHash<Info, QAction *> m_infoActions;
    QMenu *m_menu;
};
