#pragma once

#include "core/ui/directory_window.h"

#include <QDateTime>

#include <functional>

class DirectoryTreeView;
class PromotionTreeModel;
class QCheckBox;
class TDM;
class TfmAddEditAction;
class TfmSpravkaUslug;

// "Справочник акций": each promotion with its services under it. A
// promotion is drawn blue while it is still to come (or outside its hours
// today), green while it is in force and red once over; a service that
// takes no promotions is struck out. The boxes on top choose which
// promotions are listed by their days; with none checked all are. Deleting
// a service row takes that service out of its promotion, deleting a
// promotion row removes the whole promotion.
class TfmSpravkaAction : public DirectoryWindow
{
    Q_OBJECT
public:
    // `services` is the long-lived service catalogue, the dialog's chooser.
    TfmSpravkaAction(TDM &dm, TfmSpravkaUslug &services, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }
    TfmSpravkaUslug &services() const { return m_services; }

    // The present moment: which promotions are planned, in force or over.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;

    // The promotion of the current row (its own or its service's); 0 when none.
    qint64 currentAction() const;

    DirectoryTreeView *tree() const { return m_tree; }
    TfmAddEditAction *fmAddEditAction() const { return m_dialog; }
    QCheckBox *plannedBox() const { return m_planned; }
    QCheckBox *activeBox() const { return m_active; }
    QCheckBox *endedBox() const { return m_ended; }

protected:
    void addRow() override;
    void editRow() override;
    void removeRow() override;
    void reload() override;

private:
    void reloadAt(qint64 kod_action);

    TDM &m_dm;
    TfmSpravkaUslug &m_services;
    QCheckBox *m_planned;
    QCheckBox *m_active;
    QCheckBox *m_ended;
    PromotionTreeModel *m_model;
    DirectoryTreeView *m_tree;
    TfmAddEditAction *m_dialog;
};

// The tab of the promotions directory opened from the main menu.
class TfmMDIAction : public TfmSpravkaAction
{
    Q_OBJECT
public:
    explicit TfmMDIAction(TfmSpravkaAction &fmSpravkaAction);
};
