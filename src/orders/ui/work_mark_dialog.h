#pragma once

#include "core/ui/edit_dialog.h"
#include "orders/order_book.h"
#include "orders/work_marks.h"

class DateBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimeEdit;
class TDM;
struct MainRights;

// The work mark of an order: "Отметка начала работ по выполнению заказа"
// or "Отметка об исполнении работы". The user ticks the service and goods
// lines really performed or used, checks the time and the master and saves;
// a period that meets another order of the master is saved only when the
// user says so.
class TfmOtmetkaVipolZakaz : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmOtmetkaVipolZakaz(TDM &dm, QWidget *parent = nullptr);

    // Fills the dialog for an order on the journal's day; the master is the
    // one of the order's column.
    void load(qint64 order, WorkMarks::Mode mode, const QDate &day, qint64 master);
    WorkMarks::Mark mark() const;
    // "Итого:": the value of the ticked lines.
    Money total() const { return m_total; }

    QTableWidget *services() const { return m_services; }
    QTableWidget *goods() const { return m_goods; }

public Q_SLOTS:
    void accept() override;

private:
    void fillMasters(const QDate &day, qint64 master);
    void recalculate();

    TDM &m_dm;
    qint64 m_order = 0;
    QList<OrderServiceLine> m_serviceLines;
    QList<OrderGoodsLine> m_goodsLines;
    Money m_total;
    QGroupBox *m_timeGroup;
    QTimeEdit *m_time;
    DateBox *m_date;
    QComboBox *m_master;
    QTableWidget *m_services;
    QLabel *m_serviceTotals;
    QTableWidget *m_goods;
    QLabel *m_goodsTotals;
    QLineEdit *m_totalBox;
};

// "Отметка о начале работы" (Start) and "Отметка о выполнении" (Completion)
// of the order journal on an order of its day: checks the right, shows the
// dialog and writes the mark. True when the mark was saved: the journal then
// redraws, and after a completion offers payment when the client owes.
bool markWork(QWidget *parent, TDM &dm, const MainRights &rights, qint64 order, WorkMarks::Mode mode, const QDate &day,
              qint64 columnMaster);
