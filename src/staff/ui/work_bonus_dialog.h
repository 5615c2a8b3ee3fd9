#pragma once

#include "core/ui/edit_dialog.h"
#include "staff/work_bonus.h"

class DateBox;
class MoneyBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class TDM;

// "Премии и штрафы": one bonus or fine of an employee.
class TfmAddEditWorkBonus : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmAddEditWorkBonus(TDM &dm, QWidget *parent = nullptr);

    // Fills the dialog, the employees read again.
    void load(const WorkBonusData &bonus);
    WorkBonusData bonus() const;

private:
    TDM &m_dm;
    QRadioButton *m_bonus;
    QRadioButton *m_fine;
    QComboBox *m_employee;
    DateBox *m_date;
    MoneyBox *m_amount;
    QPlainTextEdit *m_reason;
};
