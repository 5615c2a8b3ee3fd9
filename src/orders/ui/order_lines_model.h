#pragma once

#include "orders/order_book.h"

#include <QAbstractTableModel>

// The service lines of the order editor with what each is worth for the
// client's discount: "Название", "Время", "Цена", "Скидка", "Стоимость",
// "Акция".
class ServiceLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    const QList<OrderServiceLine> &lines() const { return m_lines; }
    void setLines(const QList<OrderServiceLine> &lines);
    void append(const OrderServiceLine &line);
    void removeLine(int row);
    // The client's card percent, applied to every line that takes discounts.
    void setDiscount(Percent pr);

    Money value(int row) const;   // "Стоимость"
    qint64 totalSeconds() const;
    Money totalPrice() const;
    Money totalValue() const;
    // "Акция": why the line costs what it does.
    QString remark(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<OrderServiceLine> m_lines;
    Percent m_pr;
};

// The goods lines: pieces of a delivery; the quantity is the one cell the
// user edits, and it may not pass what the delivery holds (the pieces this
// order already took from it count as held).
class GoodsLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Line {
        OrderGoodsLine goods;
        qint64 oldcount = 0;   // pieces this order took from the delivery when it was stored
        qint64 ostatok = 0;    // pieces the delivery held besides, when the line was read
    };

    using QAbstractTableModel::QAbstractTableModel;

    const QList<Line> &lines() const { return m_lines; }
    void setLines(const QList<Line> &lines);
    void append(const Line &line);
    void removeLine(int row);
    bool hasDelivery(qint64 kod_umaterial) const;
    void setDiscount(Percent pr);

    Money value(int row) const;
    Money totalPrice() const;
    Money totalValue() const;

    static constexpr int CountColumn = 2;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A quantity under one or over the stock is refused with a message and the old one stays.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QList<Line> m_lines;
    Percent m_pr;
};
