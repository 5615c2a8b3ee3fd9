#pragma once

#include <QDateTime>
#include <QDialog>

class DatasetModel;
class TDM;

// The promotions in force for one service at one moment, every one of them
// and not only the one that gives the price.
class TfmInfoAction : public QDialog
{
    Q_OBJECT
public:
    explicit TfmInfoAction(TDM &dm, QWidget *parent = nullptr);

    // Lists the promotions of the service `kod_sservice` in force at `dt`
    // and shows them; a database error is shown instead.
    void showFor(qint64 kod_sservice, const QDateTime &dt);
    const DatasetModel *rows() const { return m_rows; }

private:
    TDM &m_dm;
    DatasetModel *m_rows;
};
