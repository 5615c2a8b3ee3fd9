#pragma once

#include "core/money.h"

#include <QLabel>
#include <QList>

class Dataset;

// The line under a list with the sums of its money columns:
// "Цена: 1 200,00    Сотруднику: 480,00".
class TotalsFooter : public QLabel
{
    Q_OBJECT
public:
    struct Total {
        QString field;
        QString caption;
    };
    TotalsFooter(QList<Total> totals, QWidget *parent = nullptr);

    void sum(const Dataset &rows);
    Money total(const QString &field) const;

private:
    QList<Total> m_totals;
    QList<Money> m_sums;
};
