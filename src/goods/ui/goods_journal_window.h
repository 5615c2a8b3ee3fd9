#pragma once

#include "core/ui/journal_window.h"

#include <functional>

class QTabWidget;
class TfmAddEditZurnalMAterialSpisanie;
class TfmAddEditZurnalMaterial;

// One page of the goods journal: the receipts or the write-offs of the
// period chosen on it, with its add, edit and delete commands.
class GoodsMovementPage : public JournalWindow
{
    Q_OBJECT
public:
    GoodsMovementPage(TDM &dm, QString dataset, const QList<DatasetModelColumn> &columns, QWidget *parent = nullptr);

    // The key of the current row, 0 when there is none.
    qint64 currentKod() const;
    void moveTo(qint64 kod);

protected:
    QString datasetName() const override { return m_dataset; }
    DatasetParams params() const override;
    void printJournal() override {}

private:
    QString m_dataset;
};

// "Журнал учета движения товаров": the receipts and the write-offs of goods
// on two pages, each for a period, added, edited and deleted through their
// dialogs. The journal itself checks no right beyond the one that opens it.
class TfmZurnalMaterial : public QWidget
{
    Q_OBJECT
public:
    TfmZurnalMaterial(TDM &dm, TfmAddEditZurnalMaterial &receiptDialog, TfmAddEditZurnalMAterialSpisanie &writeOffDialog,
                      QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    GoodsMovementPage *receipts() const { return m_receipts; }
    GoodsMovementPage *writeOffs() const { return m_writeOffs; }

public Q_SLOTS:
    void addReceipt();
    void editReceipt();
    void removeReceipt();
    void addWriteOff();
    void editWriteOff();
    void removeWriteOff();

private:
    void addCommands(GoodsMovementPage *page, const std::function<void()> &add, const std::function<void()> &edit,
                     const std::function<void()> &remove);

    TDM &m_dm;
    TfmAddEditZurnalMaterial &m_receiptDialog;
    TfmAddEditZurnalMAterialSpisanie &m_writeOffDialog;
    QTabWidget *m_pages;
    GoodsMovementPage *m_receipts;
    GoodsMovementPage *m_writeOffs;
};
