#pragma once

#include "core/ui/journal_window.h"

class QLineEdit;
class TfmOplataZarplata;
class TfmRashetSotr;

// "Журнал начисления заработной платы": the payroll sheets dated in a
// period, one per month, red while not paid in full. A sheet is added or
// changed through the payroll calculation and paid from the cash desk.
class TfmZurnalNashPerson : public JournalWindow
{
    Q_OBJECT
public:
    explicit TfmZurnalNashPerson(TDM &dm, QWidget *parent = nullptr);

    TfmRashetSotr *fmRashetSotr() const { return m_rashet; }
    TfmOplataZarplata *fmOplataZarplata() const { return m_payment; }
    QLineEdit *numberBox() const { return m_number; }
    QLineEdit *nameBox() const { return m_name; }

public Q_SLOTS:
    void addSheet();
    void changeSheet();
    void removeSheet();
    void paySheet();

protected:
    QString datasetName() const override { return QStringLiteral("dbSalary"); }
    DatasetParams params() const override;
    void printJournal() override;

private:
    void saveSheet(qint64 changing);
    void pay(qint64 kod);
    qint64 currentKod() const;
    void showSheet(qint64 kod);

    QLineEdit *m_number;
    QLineEdit *m_name;
    TfmRashetSotr *m_rashet;
    TfmOplataZarplata *m_payment;
};
