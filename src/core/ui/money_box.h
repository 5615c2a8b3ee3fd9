#pragma once

#include "core/money.h"

#include <QDoubleSpinBox>

// A box for an amount of roubles: thousands grouped, right aligned. It
// holds the four decimals the database keeps (the price of one visit of a
// subscription has them), so opening and saving a card never rounds a stored
// amount; it shows two decimals unless the amount has more.
class MoneyBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit MoneyBox(QWidget *parent = nullptr);

    Money money() const;
    void setMoney(const Money &amount);

protected:
    QString textFromValue(double value) const override;
};
