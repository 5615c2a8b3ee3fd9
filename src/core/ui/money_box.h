#pragma once

#include "core/money.h"

#include <QDoubleSpinBox>

// A box for an amount of roubles: two decimals, thousands grouped, right aligned.
class MoneyBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit MoneyBox(QWidget *parent = nullptr);

    Money money() const;
    void setMoney(const Money &amount);
};
