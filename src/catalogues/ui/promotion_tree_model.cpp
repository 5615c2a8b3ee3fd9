/*
 * Colours promotion rows and strikes out rows that take no discounts, on top of
 * DirectoryTreeModel's ordinary display; every other role falls through to the base model. The
 * clock is called on each paint, so colours follow the present moment without a reload.
 */
#include "catalogues/ui/promotion_tree_model.h"

#include <QColor>
#include <QFont>
#include <QTime>

PromotionTreeModel::PromotionTreeModel(std::function<QDateTime()> now, QObject *parent)
    : DirectoryTreeModel(QStringLiteral("kod"), QStringLiteral("kod_top"), parent)
    , m_now(std::move(now))
{
}

QVariant PromotionTreeModel::data(const QModelIndex &index, int role) const
{
    const int row = datasetRow(index);
    if (row < 0 || (role != Qt::FontRole && role != Qt::ForegroundRole))
        return DirectoryTreeModel::data(index, role);
    const Dataset &rows = dataset();
    if (role == Qt::FontRole) {
        if (!rows.yesNo(row, u"candiscount"))
            return DirectoryTreeModel::data(index, role);
        QFont font = DirectoryTreeModel::data(index, role).value<QFont>();
        font.setStrikeOut(true);
        return font;
    }
    // Only promotion rows (kod_top -1) are coloured; service rows keep the base colour.
    if (rows.integer(row, u"kod_top") != -1)
        return DirectoryTreeModel::data(index, role);
    const QDateTime now = m_now();
    const QDate today = now.date();
    if (rows.date(row, u"actiondatabegin") > today)
        return QColor(Qt::blue);
    if (rows.date(row, u"actiondataend") < today)
        return QColor(Qt::red);
    // The time of day in seconds since midnight, the unit of actiontimebegin/end: with hours 32400
    // to 72000 (9:00 to 20:00), 21:00 gives 75600 and the row turns blue; both ends count as
    // within.
    const qint64 time = QTime(0, 0).secsTo(now.time());
    const bool withinHours = rows.integer(row, u"actiontimebegin") <= time && time <= rows.integer(row, u"actiontimeend");
    return withinHours ? QColor(Qt::darkGreen) : QColor(Qt::blue);
}
