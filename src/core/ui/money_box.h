#pragma once

#include "core/money.h"

#include <QDoubleSpinBox>

// A box for an amount of roubles: thousands grouped, right aligned. It
// holds the four decimals the database keeps (the price of one visit of a
// subscription has them), so opening and saving a card never rounds a stored
// amount; it shows two decimals unless the amount has more.
//
// Money that changes hands (a payment, a cash order, a bonus) is whole
// kopecks: a box in the Kopecks mode shows what it is given rounded to
// kopecks, and lets a third decimal or an amount past the largest payment
// through as typed, so that the saving command refuses it with a message
// naming the field instead of the box dropping the keystroke unexplained.
class MoneyBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    enum class Precision { FourDecimals, Kopecks };

    explicit MoneyBox(QWidget *parent = nullptr, Precision precision = Precision::FourDecimals);

    Money money() const;
    void setMoney(const Money &amount);

protected:
    QString textFromValue(double value) const override;

private:
    Precision m_precision;
};
