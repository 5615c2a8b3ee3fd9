#pragma once

#include "cash/ui/cash_operation_dialog.h"

class QLineEdit;
class TfmViborSpravka;

// "Кассовая операция": an operation of the cash journal, for a client, an
// employee or nobody, chosen through "Выбрать справочник".
class TfmOplataKassa : public CashOperationDialog
{
    Q_OBJECT
public:
    TfmOplataKassa(TDM &dm, TfmViborSpravka *chooser, QWidget *parent = nullptr);

    // Enter a new operation of the day; returns the key saved, 0 when cancelled.
    qint64 addOperation(const QDate &day);
    // Edit an operation; its person stays. Returns whether it was saved.
    bool editOperation(qint64 kod_skassa);

    qint64 kod_sclient = 0;
    qint64 kod_swork = 0;

private:
    void choosePerson();
    void showPerson();

    TDM &m_dm;
    TfmViborSpravka *m_chooser;
    QLineEdit *m_person;
};
