#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

enum class OrderState;
namespace OrderSeries {
enum class Scope;
}

class ChangeWatch;
class DateBox;
class PlannerView;
class QLabel;
class QMenu;
class QPushButton;
class TDM;
class TfmNewZakaz;
struct MainRights;
struct PopupCommand;

// "Журнал заказов", the salon's appointment book and its main window: one
// day as a planner of the masters on shift, and every command on an order.
// Choosing free time in a master's column offers "Предварительная запись"
// and "Новый заказ"; an order's own menu edits, deletes, marks, takes
// payment, prints the order and the client's statement, and cancels the rest
// of a recurring booking. It opens on today
// and keeps up with every change of the orders, shifts, clients and cash.
class TfmZurnalZakazov : public QWidget
{
    Q_OBJECT
public:
    // The commands built with other dialogs of the orders: work marks (mode
    // 1 start, 2 completion), payment and the masters' shifts. A command
    // without its handler stays disabled.
    struct ShiftAndPayment {
        std::function<void(TfmZurnalZakazov &journal, qint64 kod, int mode)> mark;
        std::function<void(TfmZurnalZakazov &journal, qint64 kod)> pay;
        std::function<void(TfmZurnalZakazov &journal)> addMaster;
        std::function<void(TfmZurnalZakazov &journal)> removeMaster;
    };

    TfmZurnalZakazov(TDM &dm, const MainRights &rights, TfmNewZakaz &fmNewZakaz, ShiftAndPayment later = {},
                     QWidget *parent = nullptr);

    QDate day() const;
    void setDay(const QDate &day);
    PlannerView *planner() const { return m_planner; }
    QMenu *bookingMenu() const { return m_bookingMenu; }
    QMenu *orderMenu() const { return m_orderMenu; }
    // The selected order's key, 0 when none.
    qint64 ItemSelectKod() const;

public Q_SLOTS:
    // Reads the day again and draws it.
    void PlannerShow();
    // "Предварительная запись" (0) and "Новый заказ" (1) on the chosen time.
    void book(OrderState zakaztype);
    // "Изменить заказ", "Удалить заказ", "Печать заказа", "Сведения о клиенте"
    // on the selected order, as their menu items run them.
    void editOrder();
    void deleteOrder();
    void printOrder();
    void clientInfo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void layOut();
    // The tables of the two menus' commands: the free time's and the order's.
    QList<PopupCommand> bookingCommands();
    QList<PopupCommand> orderCommands();
    void connectSignals();
    // The journal's right and the command's own, asked when the command runs.
    std::function<bool()> right(bool MainRights::*command) const;
    // What the commands do once they may.
    void bookChosen(OrderState zakaztype);
    void editSelected();
    void deleteSelected();
    // The pre-booked orders of the selected order's series, from it on or all.
    void cancelSeries(OrderSeries::Scope scope);

    void openOrderMenu(qint64 kod, const QPoint &at);
    void storeWidth(int column, int width);
    // After a command of this window (the watch held off meanwhile): the day read once, `kod` selected.
    void showChanged(qint64 kod);
    // What another workstation or the booking page wrote: the change notice
    // hears only this program's own writes.
    void checkOutsideWrites();

    TDM &m_dm;
    const MainRights &m_rights;
    TfmNewZakaz &m_fmNewZakaz;
    ShiftAndPayment m_later;
    DateBox *m_date;
    PlannerView *m_planner;
    QLabel *m_noMasters;
    QPushButton *m_addMaster;
    QPushButton *m_removeMaster;
    QMenu *m_bookingMenu;
    QMenu *m_orderMenu;
    ChangeWatch *m_watch;
    bool m_stale = true;
    qint64 m_outsideMark = 0;
};
