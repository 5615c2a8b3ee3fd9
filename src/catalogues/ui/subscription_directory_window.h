#pragma once

#include "core/ui/directory_window.h"

class DirectoryTreeModel;
class DirectoryTreeView;
class TDM;
class TfmAddEditAbonement;
class TfmSpravkaUslug;

// "Справочник абонементов": the subscription types, each with its services
// below it. A type is edited and deleted as a whole; its services are
// copies made when it was saved, so the service catalogue may change
// without touching it. Double-clicking a type edits it.
class TfmSpravkaAbonenvent : public DirectoryWindow
{
    Q_OBJECT
public:
    // `fmSpravkaUslug` is the chooser the dialog picks services from.
    TfmSpravkaAbonenvent(TDM &dm, TfmSpravkaUslug &fmSpravkaUslug, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }
    TfmSpravkaUslug &fmSpravkaUslug() const { return m_fmSpravkaUslug; }

    // The key of the current type; 0 on a service or an empty list.
    qint64 currentKod() const;

    DirectoryTreeView *tree() const { return m_tree; }
    TfmAddEditAbonement *fmAddEditAbonement() const { return m_dialog; }

protected:
    void addRow() override;
    void editRow() override;
    void removeRow() override;
    void reload() override;
    void printList() override;

private:
    void reloadAt(qint64 kod);
    // The current row's type, or the refusal `whatToChoose` / `wholeOnly` on a service; 0 when there is none.
    qint64 chosenType(const QString &whatToChoose, const QString &wholeOnly);

    TDM &m_dm;
    TfmSpravkaUslug &m_fmSpravkaUslug;
    DirectoryTreeModel *m_model;
    DirectoryTreeView *m_tree;
    TfmAddEditAbonement *m_dialog;
};

// The tab of the subscription types opened from the main menu.
class TfmMDIAbonement : public TfmSpravkaAbonenvent
{
    Q_OBJECT
public:
    explicit TfmMDIAbonement(TfmSpravkaAbonenvent &fmSpravkaAbonenvent);
};
