#pragma once

#include "core/directories/program_params.h"

#include <QDialog>

class Database;
class QSpinBox;
class QTimeEdit;

// "Настройки параметров": the salon's hours, the planner slot, VAT, hours
// per day and the last document numbers (the row of SPARAM). "Сохранить"
// stores them and closes; a value the salon cannot work with is refused
// with its reason and the dialog stays open.
class TfmNastr : public QDialog
{
    Q_OBJECT
public:
    explicit TfmNastr(Database &db, QWidget *parent = nullptr);

    // Fills the dialog from the stored row.
    void load();
    ProgramParams params() const;

public Q_SLOTS:
    // "Сохранить"
    void accept() override;

private:
    QSpinBox *counter(const char *name);

    Database &m_db;
    ProgramParams m_loaded;   // keeps what the dialog does not show (LENGTHKOD)
    QTimeEdit *m_timeStart;
    QTimeEdit *m_timeEnd;
    QTimeEdit *m_timeInd;
    QSpinBox *m_clientNomer;
    QSpinBox *m_zakazNomer;
    QSpinBox *m_abonementNomer;
    QSpinBox *m_salaryNomer;
    QSpinBox *m_ko1;
    QSpinBox *m_ko2;
    QSpinBox *m_prNds;
    QSpinBox *m_hourOfDay;
    QSpinBox *m_workNomer;
    QSpinBox *m_umaterialNum;
};
