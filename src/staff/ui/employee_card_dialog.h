#pragma once

#include "core/ui/edit_dialog.h"
#include "staff/employee_directory.h"

class DateBox;
class MoneyBox;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// "Сведения о сотруднике": the card of one employee. Toggling "Работает на
// %:" or "Работает на окладе:" lets its figure be edited or not, but the
// figure is kept either way; the dismissal date counts only while "Уволен:"
// is ticked.
class TfmSvedeniaSotr : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmSvedeniaSotr(QWidget *parent = nullptr);

    // The positions offered by "Должность:"; any other may be typed.
    void setPositions(const QStringList &positions);
    // A new employee: the proposed personnel number, hired and (should it
    // be ticked) dismissed today, paid neither way yet, working with clients.
    void clearForNew(qint64 tabnomerint);
    void setEmployee(const EmployeeData &employee);
    // What the card holds; the dialog has refused dates that are not dates
    // before its save asks for this.
    EmployeeData employee() const;

private:
    qint64 m_proposed = 0;
    QSpinBox *m_tabNomer;
    QLineEdit *m_name;
    DateBox *m_day;
    QLineEdit *m_adress;
    QLineEdit *m_tel;
    QLineEdit *m_pasportNomer;
    QLineEdit *m_pasportSeria;
    DateBox *m_pasportData;
    QLineEdit *m_pasportVidan;
    QCheckBox *m_canPr;
    QDoubleSpinBox *m_pr;
    QCheckBox *m_canSalary;
    MoneyBox *m_salary;
    QPlainTextEdit *m_info;
    DateBox *m_dataIn;
    QComboBox *m_job;
    QGroupBox *m_outB;
    DateBox *m_dataOut;
    QCheckBox *m_work;
    QCheckBox *m_online;
};
