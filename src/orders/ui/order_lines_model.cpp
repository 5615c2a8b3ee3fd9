/*
 * Holds the order editor's service lines and goods lines as two flat table models, each over a
 * QList, and works out each line's "Стоимость" from the client's percent kept in m_pr through
 * LineValue. Changes go through setLines, append and removeLine, which wrap the list change in
 * Qt's reset, insert or remove notifications so attached views stay in step. setDiscount announces
 * every cell, because every value depends on the percent. Totals are summed from the lines on each
 * call, with nothing cached. In the goods table only the count cell is editable, and setData
 * checks the new count against the stock before storing it.
 */
#include "orders/ui/order_lines_model.h"

#include "core/date_time.h"
#include "core/datasets/line_values.h"
#include "core/ui/prompt.h"

#include <QApplication>

#include <algorithm>

namespace {

// The 'g' format with 6 significant digits drops trailing zeros: 15 gives "15%" and 12.5 gives
// "12.5%".
QString percentText(Percent percent)
{
    return QString::number(percent.toNumber(), 'g', 6) + '%';
}

// Only the listed columns get right alignment; an empty QVariant leaves the view's default
// alignment for the rest.
QVariant alignedRight(int column, const QList<int> &numeric)
{
    return numeric.contains(column) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
}

} // namespace

void ServiceLinesModel::setLines(const QList<OrderServiceLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void ServiceLinesModel::append(const OrderServiceLine &line)
{
    // The new row's index is rowCount() taken before the append, so the begin/end pair announces
    // exactly one row at the end; the append must sit between them.
    beginInsertRows({}, rowCount(), rowCount());
    m_lines.append(line);
    endInsertRows();
}

void ServiceLinesModel::removeLine(int row)
{
    // Precondition: row is an existing row, 0 to rowCount() - 1; removeAt and the notification
    // both rely on it.
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

void ServiceLinesModel::setDiscount(Percent pr)
{
    m_pr = pr;
    // Every column can change with the percent through value(), so the whole table is announced;
    // with no lines index(0, 0) would be invalid, hence the check.
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

Money ServiceLinesModel::value(int row) const
{
    const OrderServiceLine &l = m_lines[row];
    // Combines the line's list price, the card percent, the line's own zaction percent and its
    // candiscount flag, as LineValue::service defines.
    return LineValue::service(l.price, m_pr, l.zaction, l.candiscount);
}

qint64 ServiceLinesModel::totalSeconds() const
{
    qint64 seconds = 0;
    for (const OrderServiceLine &l : m_lines)
        seconds += l.zakaztime;
    return seconds;
}

// Sums list prices with no discount; totalValue sums value() per row, so totalPrice minus
// totalValue equals the sum of the "Скидка" column.
Money ServiceLinesModel::totalPrice() const
{
    Money sum;
    for (const OrderServiceLine &l : m_lines)
        sum += l.price;
    return sum;
}

Money ServiceLinesModel::totalValue() const
{
    Money sum;
    for (int row = 0; row < rowCount(); ++row)
        sum += value(row);
    return sum;
}

QString ServiceLinesModel::remark(int row) const
{
    const OrderServiceLine &l = m_lines[row];
    // The order of the checks picks one text: a subscription number wins, then the candiscount
    // flag, then a positive zaction; otherwise the cell is empty. With abonementnomer 0,
    // candiscount false and zaction 10 the text is "Акция 10%".
    if (l.abonementnomer != 0)
        return QStringLiteral("Абонемент №%1").arg(l.abonementnomer);
    if (l.candiscount)
        return QStringLiteral("Скидки и акции не распространяются");
    return l.zaction > Percent() ? QStringLiteral("Акция ") + percentText(l.zaction) : QString();
}

int ServiceLinesModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invalid root parent has rows, so views never look for children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ServiceLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant ServiceLinesModel::data(const QModelIndex &index, int role) const
{
    // Alignment is answered before any row lookup; columns 1 to 4 (time and money) are
    // right-aligned.
    if (role == Qt::TextAlignmentRole)
        return alignedRight(index.column(), {1, 2, 3, 4});
    if (role != Qt::DisplayRole)
        return {};
    const OrderServiceLine &l = m_lines[index.row()];
    switch (index.column()) {
    case 0: return l.zakazname;
    case 1: return DateTime::secondsText(l.zakaztime).left(5);
    case 2: return l.price.toDisplayString();
    // The discount is derived per row as list price minus value(), not stored on the line.
    case 3: return (l.price - value(index.row())).toDisplayString();
    case 4: return value(index.row()).toDisplayString();
    default: return remark(index.row());
    }
}

QVariant ServiceLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // captions.value returns an empty string for a section out of range instead of failing.
    static const QStringList captions = {"Название", "Время", "Цена", "Скидка", "Стоимость", "Акция"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void GoodsLinesModel::setLines(const QList<Line> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void GoodsLinesModel::append(const Line &line)
{
    beginInsertRows({}, rowCount(), rowCount());
    m_lines.append(line);
    endInsertRows();
}

void GoodsLinesModel::removeLine(int row)
{
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

bool GoodsLinesModel::hasDelivery(qint64 kod_umaterial) const
{
    // A linear search that reports whether some line already draws from the delivery
    // kod_umaterial.
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const Line &l) { return l.goods.kod_umaterial == kod_umaterial; });
}

void GoodsLinesModel::setDiscount(Percent pr)
{
    m_pr = pr;
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

Money GoodsLinesModel::value(int row) const
{
    const OrderGoodsLine &g = m_lines[row].goods;
    // Unlike services, the goods value takes only unit price, count and the card percent, with no
    // promotion term.
    return LineValue::goods(g.price, g.materialcount, m_pr);
}

Money GoodsLinesModel::totalPrice() const
{
    Money sum;
    // The undiscounted total, unit price times count for each line.
    for (const Line &l : m_lines)
        sum += l.goods.price * l.goods.materialcount;
    return sum;
}

Money GoodsLinesModel::totalValue() const
{
    Money sum;
    for (int row = 0; row < rowCount(); ++row)
        sum += value(row);
    return sum;
}

int GoodsLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int GoodsLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant GoodsLinesModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return alignedRight(index.column(), {1, 2, 3, 4});
    const OrderGoodsLine &g = m_lines[index.row()].goods;
    // The edit role of the count gives a plain integer, so the default delegate edits it as a
    // number.
    if (role == Qt::EditRole && index.column() == CountColumn)
        return int(g.materialcount);
    if (role != Qt::DisplayRole)
        return {};
    // The undiscounted line amount: a price of 200 and 3 pieces give 600, and the "Скидка" cell
    // shows 600 minus value().
    const Money full = g.price * g.materialcount;
    switch (index.column()) {
    case 0: return g.materialname;
    case 1: return g.price.toDisplayString();
    case CountColumn: return g.materialcount;
    case 3: return (full - value(index.row())).toDisplayString();
    default: return value(index.row()).toDisplayString();
    }
}

QVariant GoodsLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions = {"Название", "Цена", "Кол-во", "Скидка", "Стоимость"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GoodsLinesModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the count column gains ItemIsEditable; every other cell keeps the base flags.
    return index.column() == CountColumn ? flags | Qt::ItemIsEditable : flags;
}

bool GoodsLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != CountColumn)
        return false;
    Line &line = m_lines[index.row()];
    // A value that cannot be converted becomes 0 and is then refused by the check below.
    const qint64 count = value.toLongLong();
    if (count < 1) {
        Prompt::info(QApplication::activeWindow(), QStringLiteral("Количество должно быть не меньше одной штуки!"));
        return false;
    }
    // What is available is ostatok plus oldcount, since the pieces this order already took return
    // to the pool: ostatok 2 and oldcount 3 allow up to 5, while 6 gives -1 and is refused.
    if (line.ostatok + line.oldcount - count < 0) {
        Prompt::info(QApplication::activeWindow(), QStringLiteral("Превышено количества!"));
        return false;
    }
    line.goods.materialcount = count;
    // The whole row is announced, because the discount and value cells follow the count;
    // this->index is needed because the parameter named index hides the member function.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}
