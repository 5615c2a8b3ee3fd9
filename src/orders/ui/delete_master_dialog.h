#pragma once

#include <QDialog>

class DatasetModel;
class FlatListView;
class TDM;
struct MainRights;

// "Мастера в смене": the masters on a working shift on the day; "Удалить"
// takes the chosen one off it once the user confirms, told first how many
// of the master's orders leave the book's page.
class TfmDeleteMaster : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDeleteMaster(TDM &dm, QWidget *parent = nullptr);

    void load(const QDate &day);
    FlatListView *grid() const { return m_grid; }
    // What is asked before a master with orders that day is taken off shift.
    static QString ordersLeaveQuestion(int orders);

public Q_SLOTS:
    // "Удалить"
    void accept() override;

private:
    TDM &m_dm;
    DatasetModel *m_rows;
    FlatListView *m_grid;
};

// "Удалить мастера" of the order journal for its day. The master's orders of
// that day stay. True when a master was taken off.
bool takeMasterOffShift(QWidget *parent, TDM &dm, const MainRights &rights, const QDate &day);
