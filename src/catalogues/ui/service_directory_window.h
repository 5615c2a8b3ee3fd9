#pragma once

#include "core/ui/directory_window.h"

#include <QDateTime>

#include <functional>

class Dataset;
class DirectoryTreeModel;
class DirectoryTreeView;
class SearchBox;
class TDM;
class TfmAddEditService;
class TfmInfoAction;
class TfmVibGroup;
class TreeItemDialog;

// "Справочник услуг": the salon's price list as a tree of groups and
// services. Deleting only marks a row: orders, subscriptions and
// promotions keep naming it. The long-lived instance fmSpravkaUslug is the
// chooser of services for orders, subscription types and promotions.
//
// Chooser contract: the caller calls choose(), or chooseAt(moment) for an
// order whose promotions are those of its own moment, and on true reads
// chosenServices() (several
// checked ones, a checked group giving every service below it) or
// selectedService() (the current one). The tree's columns keep their
// positions: KOD, KOD_TOP, TTOP, SERVICENAME, C_SERVICECODE, C_SERVICETIME,
// C_SERVICESUMMA, C_SERVICEPRICE, C_SERVICEPRSALARY, strAction, pr,
// SERVICECANDISCOUNT.
class TfmSpravkaUslug : public DirectoryWindow
{
    Q_OBJECT
public:
    explicit TfmSpravkaUslug(TDM &dm, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }

    // Chooses with the column "Акция" showing the promotions of that moment;
    // choose() and a tab show those of the moment the rows are read, so a
    // tab left open shows the promotions of the hour it is refreshed in.
    bool chooseAt(const QDateTime &moment);
    // The present moment.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;

    // Every checked service, in the tree's order.
    Dataset chosenServices() const;
    // The current row when it is a service; no rows otherwise.
    Dataset selectedService() const;

    DirectoryTreeView *tree() const { return m_tree; }
    SearchBox *searchBox() const { return m_search; }
    TfmVibGroup *fmVibGroup() const { return m_fmVibGroup; }
    TreeItemDialog *fmAddEditGroup() const { return m_fmAddEditGroup; }
    TfmAddEditService *fmAddEditService() const { return m_fmAddEditService; }
    TfmInfoAction *fmInfoAction() const { return m_fmInfoAction; }

public Q_SLOTS:
    // "Поиск": the services and groups whose names begin with the text typed.
    void search();
    // The ellipsis of "Акция": the promotions in force for the current service.
    void showPromotions();

protected:
    void addRow() override;
    void editRow() override;
    void removeRow() override;
    void reload() override;
    void printList() override;
    void chooserShown() override;

private:
    QDateTime moment() const;
    QDateTime m_moment;   // while chooseAt runs
    void reloadAt(qint64 kod);
    Dataset groups() const;

    TDM &m_dm;
    SearchBox *m_search;
    DirectoryTreeModel *m_model;
    DirectoryTreeView *m_tree;
    TfmVibGroup *m_fmVibGroup;
    TreeItemDialog *m_fmAddEditGroup;
    TfmAddEditService *m_fmAddEditService;
    TfmInfoAction *m_fmInfoAction;
};

// The tab of the service catalogue opened from the main menu.
class TfmMDIUslugi : public TfmSpravkaUslug
{
    Q_OBJECT
public:
    explicit TfmMDIUslugi(TfmSpravkaUslug &fmSpravkaUslug);
};
