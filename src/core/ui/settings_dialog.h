#pragma once

#include "core/directories/online_booking_settings.h"
#include "core/directories/program_params.h"

#include <QDialog>

class Database;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTimeEdit;

// "Настройки параметров": the salon's hours, the planner slot, VAT, hours
// per day and the last document numbers (the row of SPARAM), and beside
// them what the online booking page offers (ONLINEPARAM). "Сохранить"
// stores both at once and closes; a value the salon cannot work with is
// refused with its reason, nothing is stored and the dialog stays open.
class TfmNastr : public QDialog
{
    Q_OBJECT
public:
    explicit TfmNastr(Database &db, QWidget *parent = nullptr);

    // Fills the dialog from the stored row.
    void load();
    ProgramParams params() const;
    OnlineBookingSettings onlineBooking() const;

public Q_SLOTS:
    // "Сохранить"
    void accept() override;

private:
    QSpinBox *counter(const char *name);
    QWidget *onlineBookingGroup();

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
    QSpinBox *m_daysAhead;
    QSpinBox *m_noticeHours;
    QLineEdit *m_pageTitle;
    QPlainTextEdit *m_pageIntro;
    QSpinBox *m_bookingsPerAddress;
    QSpinBox *m_bookingsPerPhone;
    QSpinBox *m_requestsPerMinute;
};
