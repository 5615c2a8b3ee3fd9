#pragma once

#include "core/ui/edit_dialog.h"

class DateBox;
class QComboBox;
class QTimeEdit;
class TDM;
struct MainRights;

// "Добавление мастера в смену": a master employed and working on the day
// chosen, with the hours of the shift (the salon's hours to begin with).
class TfmAddMaster : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmAddMaster(TDM &dm, QWidget *parent = nullptr);

    void load(const QDate &day);
    QDate day() const;
    qint64 master() const;
    QTime begin() const;
    QTime end() const;

private:
    // The masters who may work on the day in the box.
    void fillMasters();

    TDM &m_dm;
    DateBox *m_date;
    QTimeEdit *m_begin;
    QTimeEdit *m_end;
    QComboBox *m_master;
};

// "Добавить мастера" of the order journal: puts a master on shift for the
// journal's day or another the user picks. True when one was put on shift.
bool putMasterOnShift(QWidget *parent, TDM &dm, const MainRights &rights, const QDate &day);
