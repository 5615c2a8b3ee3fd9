#pragma once

#include "cash/cash_day.h"

#include <QDialog>

class Database;
class MoneyBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Закрытие кассы": the drawer's day — opening balance, the day's cash
// income and expense, the balance expected — and the cash counted typed in.
// "Закрыть кассу" stores the closing (a difference needs a note); a closed
// day shows who closed it, and a user with the right opens it again.
class CashDayDialog : public QDialog
{
    Q_OBJECT
public:
    CashDayDialog(Database &db, const QDate &day, const QString &user, bool mayReopen, QWidget *parent = nullptr);

    // "Закрыть кассу"
    void accept() override;
    // "Открыть день"
    void reopen();

    const CashDay &day() const { return m_day; }

private:
    void showDay(const CashDay &day);
    void showDifference();

    Database &m_db;
    QString m_user;
    bool m_mayReopen;
    CashDay m_day;
    QLabel *m_opening;
    QLabel *m_income;
    QLabel *m_expense;
    QLabel *m_expected;
    QLabel *m_orders;
    MoneyBox *m_counted;
    QLabel *m_difference;
    QLineEdit *m_note;
    QLabel *m_state;
    QPushButton *m_close;
    QPushButton *m_reopen;
};
