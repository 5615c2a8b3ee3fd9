/*
 * Holds the lines of the subscription-type dialog: load and append price each service for all the
 * visits, setData lets a line's price and percent be typed, and setVisits reprices every line when
 * the count changes. services() turns each line back into a price of one visit for saving. Every
 * change emits totalsChanged, so the dialog's footer, read through totalVisits, totalCost and
 * totalPrice, stays current. The number of visits is shared by all lines and is set only by load
 * and setVisits.
 */
#include "catalogues/ui/subscription_lines_model.h"

#include "catalogues/subscription_types.h"

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

SubscriptionLinesModel::SubscriptionLinesModel(QObject *parent) : QAbstractTableModel(parent) {}

void SubscriptionLinesModel::load(const SubscriptionTypeData &type)
{
    // A full reset, because both the count and every line are replaced: 10 visits of a service at
    // 500 a visit gives a line price of 5000.
    beginResetModel();
    m_count = type.abonementcount;
    m_lines.clear();
    for (const SubscriptionTypeService &service : type.services)
        m_lines.append({service, service.aserviceprice * m_count});
    endResetModel();
    Q_EMIT totalsChanged();
}

void SubscriptionLinesModel::append(const SubscriptionTypeService &service)
{
    beginInsertRows({}, int(m_lines.size()), int(m_lines.size()));
    m_lines.append({service, service.aserviceprice * m_count});
    endInsertRows();
    Q_EMIT totalsChanged();
}

void SubscriptionLinesModel::removeLine(int row)
{
    // A row outside the list, such as -1 when nothing is current, is ignored and no signal is
    // sent.
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    Q_EMIT totalsChanged();
}

void SubscriptionLinesModel::setVisits(qint64 count)
{
    // Counts below one and an unchanged count are ignored, so the typed prices survive a spin box
    // that reports the same value again.
    if (count < 1 || count == m_count)
        return;
    m_count = count;
    // Typed prices are lost here: a line at 500 a visit with 4500 typed for 10 visits becomes 6000
    // at 12 visits.
    for (Line &line : m_lines)
        line.linePrice = line.service.aserviceprice * m_count;
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_lines.size()) - 1, ColumnCount - 1));
    Q_EMIT totalsChanged();
}

QList<SubscriptionTypeService> SubscriptionLinesModel::services() const
{
    QList<SubscriptionTypeService> services;
    for (const Line &line : m_lines) {
        SubscriptionTypeService service = line.service;
        // The line price for all the visits is turned back into a price of one visit through
        // visitPrice, since that is what the stored type keeps.
        service.aserviceprice = SubscriptionTypes::visitPrice(line.linePrice, m_count);
        services.append(service);
    }
    return services;
}

Money SubscriptionLinesModel::totalCost() const
{
    Money sum;
    for (const Line &line : m_lines)
        sum += cost(line);
    return sum;
}

Money SubscriptionLinesModel::totalPrice() const
{
    Money sum;
    for (const Line &line : m_lines)
        sum += line.linePrice;
    return sum;
}

int SubscriptionLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int SubscriptionLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SubscriptionLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Line &line = m_lines.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name ? QVariant() : QVariant(Right);
    if (role == Qt::EditRole) {
        if (index.column() == Price)
            return line.linePrice.toDouble();
        if (index.column() == Share)
            return int(line.service.aserviceprsalary);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Name: return line.service.aservicename;
    case Count: return m_count;
    case Cost: return cost(line).toDisplayString();
    case Price: return line.linePrice.toDisplayString();
    // Profit is the line's price minus its cost, which is the cost of one visit times the count.
    case Profit: return (line.linePrice - cost(line)).toDisplayString();
    case Share: return QString::number(line.service.aserviceprsalary);
    default: return {};
    }
}

bool SubscriptionLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    Line &line = m_lines[index.row()];
    if (index.column() == Price)
        line.linePrice = value.metaType() == QMetaType::fromType<Money>() ? value.value<Money>()
                                                                         : Money::fromDouble(value.toDouble());
    else if (index.column() == Share)
        line.service.aserviceprsalary = value.toDouble();
    else
        return false;
    // The whole row is refreshed because a new price also changes the Profit column.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    Q_EMIT totalsChanged();
    return true;
}

QVariant SubscriptionLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == Name ? QVariant() : QVariant(Right);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList captions = {QStringLiteral("Название"),      QStringLiteral("Кол-во"),
                                         QStringLiteral("Себестоимость"), QStringLiteral("Цена"),
                                         QStringLiteral("Прибыль"),       QStringLiteral("% сотруднику")};
    // A section with no caption yields an empty value rather than failing.
    return captions.value(section);
}

Qt::ItemFlags SubscriptionLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the price and the employee's percent can be typed; the other columns are derived from
    // them.
    if (index.column() == Price || index.column() == Share)
        flags |= Qt::ItemIsEditable;
    return flags;
}
