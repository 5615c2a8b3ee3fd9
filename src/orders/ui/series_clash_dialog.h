#pragma once

#include "orders/order_series.h"

#include <QDialog>

#include <optional>

// Asked once before a recurring booking is saved when some of its dates
// are taken: the dates whose master is busy or off shift are listed, and
// the administrator books the others («Записать остальные»), books every
// date all the same («Записать все») or goes back to the editor.
class SeriesClashDialog : public QDialog
{
    Q_OBJECT
public:
    // `clashes` are the taken dates among the `total` of the series.
    SeriesClashDialog(const QList<SeriesDate> &clashes, int total, QWidget *parent = nullptr);

    // What the administrator chose; nothing when the dialog was cancelled.
    std::optional<OrderSeries::Clashes> choice() const { return m_choice; }

    static std::optional<OrderSeries::Clashes> ask(QWidget *parent, const QList<SeriesDate> &clashes, int total);

private:
    std::optional<OrderSeries::Clashes> m_choice;
};
