#pragma once

#include "core/ui/directory_window.h"

class DatasetModel;
class FlatListView;
class TDM;
class TfmAddEditDiscountCard;

// "Справочник дисконтных карт": the card types with their percents.
// Clients keep a copy of a type's name and percent, so changing or
// deleting a type leaves the clients as they are. Double-clicking a row
// edits it.
class TfmSpravkaDiscountCard : public DirectoryWindow
{
    Q_OBJECT
public:
    explicit TfmSpravkaDiscountCard(TDM &dm, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }

    // The KOD of the current type, 0 when the list is empty.
    qint64 currentKod() const;

    FlatListView *grid() const { return m_grid; }
    TfmAddEditDiscountCard *fmAddEditDiscountCard() const { return m_dialog; }

protected:
    void addRow() override;
    void editRow() override;
    void removeRow() override;
    void reload() override;

private:
    void reloadAt(qint64 kod);

    TDM &m_dm;
    DatasetModel *m_rows;
    FlatListView *m_grid;
    TfmAddEditDiscountCard *m_dialog;
};

// The tab of the discount card directory opened from the main menu.
class TfmMDIDiscountCard : public TfmSpravkaDiscountCard
{
    Q_OBJECT
public:
    explicit TfmMDIDiscountCard(TfmSpravkaDiscountCard &fmSpravkaDiscountCard);
};
