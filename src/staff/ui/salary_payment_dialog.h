#pragma once

#include "core/money.h"
#include "staff/payroll_journal.h"

#include <QDialog>

class DateBox;
class MoneyBox;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Операция по кассе" for a salary: always an expense under "Оплата
// труда", for the sheet's whole total. The dialog lives as long as the
// journal and keeps the payment kind and "Печать КО" from one payment to
// the next; "Печать КО" only counts for cash.
class TfmOplataZarplata : public QDialog
{
    Q_OBJECT
public:
    explicit TfmOplataZarplata(QWidget *parent = nullptr);

    // Shows the dialog for a payment of `amount` on `day`; true on "Сохранить".
    bool ask(const QDate &day, const Money &amount, const QString &note);
    SalaryPayment payment() const;

private:
    DateBox *m_date;
    QRadioButton *m_cash;
    QRadioButton *m_transfer;
    QCheckBox *m_printKo;
    MoneyBox *m_amount;
    QLineEdit *m_note;
};
