#pragma once

#include "core/rights.h"

#include <QDialog>

class QMenu;
class DatasetModel;
class QTableView;
class TDM;
class TfmAddEditUser;

// "Справочник пользователей": the program's users by name, with adding,
// editing and deleting gated by the user's own rights on this directory.
class TfmSpravkaUser : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSpravkaUser(TDM &dm, QWidget *parent = nullptr);

    DirectoryRights prava;
    // The user logged in, set at start-up: he may not delete himself.
    qint64 userKod = 0;

    // Lists the users again, keeping the one with key `kod` current when given.
    void reload(qint64 kod = 0);
    qint64 currentKod() const;
    TfmAddEditUser *fmAddEditUser() const { return m_dialog; }

public Q_SLOTS:
    void add();
    void edit();
    void remove();

private:
    TDM &m_dm;
    DatasetModel *m_users;
    QTableView *m_grid;
    TfmAddEditUser *m_dialog;
};
