#pragma once

#include "catalogues/subscription_types.h"
#include "core/money.h"

#include <QAbstractTableModel>
#include <QList>

// The services of a subscription type while its dialog edits them. Every
// line holds the same number of visits; "Цена" is the price of the line for
// all of them and may be typed, as may the employee's percent. A change of
// the number of visits prices every line afresh at its price of one visit,
// replacing what was typed.
class SubscriptionLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Count, Cost, Price, Profit, Share, ColumnCount };

    explicit SubscriptionLinesModel(QObject *parent = nullptr);

    // The lines of a stored type: a line's price is its price of one visit times the count.
    void load(const SubscriptionTypeData &type);
    // A line with its price for all the visits.
    void append(const SubscriptionTypeService &service);
    void removeLine(int row);
    void setVisits(qint64 count);
    qint64 visits() const { return m_count; }
    // The services to save, each with the price of one visit to four decimals.
    QList<SubscriptionTypeService> services() const;

    // Footer sums: visits, cost, price and profit of all the lines.
    qint64 totalVisits() const { return m_count * m_lines.size(); }
    Money totalCost() const;
    Money totalPrice() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void totalsChanged();

private:
    struct Line {
        SubscriptionTypeService service;   // aserviceprice: the price of one visit
        Money linePrice;                   // c_price, for all the visits
    };
    Money cost(const Line &line) const { return line.service.aservicesumma * m_count; }

    QList<Line> m_lines;
    qint64 m_count = 1;
};
