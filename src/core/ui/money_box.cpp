#include "core/ui/money_box.h"

#include <QLocale>

MoneyBox::MoneyBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // Amounts read as in the lists: "1 250,00".
    setLocale(QLocale(QLocale::Russian));
    setDecimals(2);
    setRange(0, 999'999'999.99);
    setGroupSeparatorShown(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

Money MoneyBox::money() const
{
    return Money::fromDouble(value());
}

void MoneyBox::setMoney(const Money &amount)
{
    setValue(amount.toDouble());
}
