#include "core/ui/money_box.h"

#include <QLocale>

#include <cmath>

MoneyBox::MoneyBox(QWidget *parent, Precision precision)
    : QDoubleSpinBox(parent)
    , m_precision(precision)
{
    // Amounts read as in the lists: "1 250,00".
    setLocale(QLocale(QLocale::Russian));
    setDecimals(4);
    // Ten digits before the point in the Kopecks mode: one more than a
    // payment may have, so the command, not the box, says what is too much.
    setRange(0, precision == Precision::Kopecks ? 9'999'999'999.9999 : 999'999'999.9999);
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
    setValue((m_precision == Precision::Kopecks ? amount.toKopecks() : amount).toDouble());
}

QString MoneyBox::textFromValue(double value) const
{
    const auto units = std::llround(value * Money::Scale);
    const int places = units % 10 != 0 ? 4 : units % 100 != 0 ? 3 : 2;
    QString text = locale().toString(value, 'f', places);
    if (!isGroupSeparatorShown())
        text.remove(locale().groupSeparator());
    return text;
}
