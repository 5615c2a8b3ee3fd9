#pragma once

#include "core/ui/directory_window.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

class DatasetModel;
class QTableView;
class TDM;
class TfmSvedeniaSotr;

// "Справочник сотрудников": the salon's staff, dismissed employees greyed
// but still listed. Double-clicking a row edits it. The long-lived
// instance fmSpravkaSotr also names a person for the directory chooser.
class TfmSpravkaSotr : public DirectoryWindow
{
    Q_OBJECT
public:
    explicit TfmSpravkaSotr(TDM &dm, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }

    // The windows about one employee that the context menu opens; a
    // command not given yet stays disabled.
    enum class Info { VipRabota, BonusWork, WorkPaySalary };
    using InfoCommand = std::function<void(qint64 kod_swork)>;
    void setInfoCommand(Info which, InfoCommand command);

    // The ID of the current employee, 0 when the list is empty.
    qint64 currentId() const;
    // Shows the directory as a chooser: the ID of the employee chosen, or
    // nothing when the choice was cancelled or the list is empty.
    std::optional<qint64> chooseEmployee();

    TfmSvedeniaSotr *fmSvedeniaSotr() const { return m_card; }
    QTableView *grid() const { return m_grid; }

protected:
    void addRow() override;
    void editRow() override;
    void removeRow() override;
    void reload() override;
    void printList() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();
    void reloadAt(qint64 id);
    void fillPositions();

    TDM &m_dm;
    DatasetModel *m_rows;
    QTableView *m_grid;
    QList<int> m_fitted;   // what each column needs, 0 for a hidden one
    TfmSvedeniaSotr *m_card;
    QHash<Info, QAction *> m_info;
    QHash<Info, InfoCommand> m_infoCommands;
};

// The tab of the employee directory opened from the main menu.
class TfmMDIWork : public TfmSpravkaSotr
{
    Q_OBJECT
public:
    explicit TfmMDIWork(TfmSpravkaSotr &fmSpravkaSotr);
};
