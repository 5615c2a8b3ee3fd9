#pragma once

#include "core/ui/journal_window.h"

class QCheckBox;
class QLineEdit;
class TfmAddEditKO;
class TfmYear;
struct MainRights;

// "Журнал учета КО": the cash orders of a period, of one number or of one
// kind when asked; add, edit, delete and print them, and print the year's
// register (the panel's "Печать").
class TfmZurnalUchetKO : public JournalWindow
{
    Q_OBJECT
public:
    TfmZurnalUchetKO(TDM &dm, const MainRights &rights, TfmAddEditKO &dialog, TfmYear *year,
                     QWidget *parent = nullptr);

public Q_SLOTS:
    void addOrder();
    void editOrder();
    void deleteOrder();
    void printOrder();

protected:
    QString datasetName() const override;
    DatasetParams params() const override;
    void printJournal() override;

private:
    qint64 currentKey() const;

    TfmAddEditKO &m_dialog;
    TfmYear *m_year;
    QLineEdit *m_number;
    QCheckBox *m_ko1;
    QCheckBox *m_ko2;
};
