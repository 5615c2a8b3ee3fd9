#pragma once

#include "core/ui/journal_window.h"

class QCheckBox;
class QComboBox;
class TfmAddEditKO;
class TfmMain;
class TfmOplataKassa;
struct MainRights;

// "Журнал кассы": the cash desk operations of one day, filtered by way of
// payment, kind and article, with the day's income and expense, each split
// into cash and non-cash, under the grid. Cash rows are green, non-cash
// lavender, expenses red.
class TfmKassa : public JournalWindow
{
    Q_OBJECT
public:
    // `user` is who closes the cash desk's day from here.
    TfmKassa(TDM &dm, const MainRights &rights, TfmOplataKassa &operation, TfmAddEditKO &cashOrder,
             const QString &user, QWidget *parent = nullptr);

public Q_SLOTS:
    void addOperation();
    void editOperation();
    void deleteOperation();
    // The cash order of the current row: printed again when it has one,
    // else issued through "Кассовый ордер".
    void printCashOrder();
    // "Закрытие кассы" of the day shown.
    void closeDay();
    // "Кассовая книга": the day's sheet (КО-4).
    void printCashBook();

protected:
    QString datasetName() const override;
    DatasetParams params() const override;
    void printJournal() override;

private:
    void readArticles();
    qint64 currentKey() const;

    const MainRights &m_rights;
    QString m_user;
    TfmOplataKassa &m_operation;
    TfmAddEditKO &m_cashOrder;
    QCheckBox *m_cash;
    QCheckBox *m_nonCash;
    QCheckBox *m_income;
    QCheckBox *m_expense;
    QComboBox *m_article;
};
