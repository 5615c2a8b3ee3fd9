#pragma once

#include "core/ui/directory_window.h"

class Dataset;
class DirectoryTreeModel;
class DirectoryTreeView;
class TDM;
class TfmVibGroup;
class TreeItemDialog;

// "Справочник товаров": the tree of goods groups and goods, and under each
// good the deliveries that still hold stock, with what was received,
// written off and is left. Prices, codes and stock belong to the
// deliveries, which the goods movement journal records; this window only
// names and places groups and goods.
//
// The long-lived instance fmSpravkaMaterial chooses for other windows:
// chooseBatches() lets the user check deliveries (checking a good or a group
// checks every delivery below it) and chosenBatches() gives them; chooseGood()
// wants exactly one good, and chosenGood() gives it.
class TfmSpravkaMaterial : public DirectoryWindow
{
    Q_OBJECT
public:
    explicit TfmSpravkaMaterial(TDM &dm, QWidget *parent = nullptr);

    TDM &dm() const { return m_dm; }

    // What the chooser is for (the tag of its bottom button).
    enum class Choice { Batches = 0, OneGood = 1 };
    bool chooseBatches();
    bool chooseGood();
    // The checked deliveries in the tree's order, with kod_umaterial, mname,
    // mpricestr, matpricestr, KOD_TOP (the good) and ostatok.
    Dataset chosenBatches() const;
    // The current good (KOD, MATERIALNAME); no rows when it is not a good.
    Dataset chosenGood() const;

    DirectoryTreeView *tree() const { return m_tree; }
    TfmVibGroup *fmVibGroupMaterial() const { return m_fmVibGroupMaterial; }
    TreeItemDialog *fmAddEditGroupMaterial() const { return m_fmAddEditGroupMaterial; }
    TreeItemDialog *fmAddEditMaterial() const { return m_fmAddEditMaterial; }

protected:
    void addRow() override;
    void editRow() override;
    void removeRow() override;
    void reload() override;
    void printList() override;
    void chooserShown() override;
    bool choiceAllowed() override;

private:
    void reloadAt(qint64 kod, qint64 kod_umaterial);
    // The current group or good, or -1 after telling the user that a delivery is not edited here.
    int currentItem();
    Dataset groups() const;

    TDM &m_dm;
    Choice m_choice = Choice::Batches;
    DirectoryTreeModel *m_model;
    DirectoryTreeView *m_tree;
    TfmVibGroup *m_fmVibGroupMaterial;
    TreeItemDialog *m_fmAddEditGroupMaterial;
    TreeItemDialog *m_fmAddEditMaterial;
};

// The tab of the goods catalogue opened from the main menu.
class TfmMDIMaterial : public TfmSpravkaMaterial
{
    Q_OBJECT
public:
    explicit TfmMDIMaterial(TfmSpravkaMaterial &fmSpravkaMaterial);
};
