#pragma once

#include "core/ui/directory_tree_model.h"

#include <QDateTime>

#include <functional>

// The promotions tree as it is drawn: promotion rows coloured by their
// state at the present moment (blue: still to come or outside today's
// hours, green: in force, red: over), and every row of a service that takes
// no promotions struck out.
class PromotionTreeModel : public DirectoryTreeModel
{
    Q_OBJECT
public:
    // `now` gives the present moment each time a row is drawn.
    PromotionTreeModel(std::function<QDateTime()> now, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::function<QDateTime()> m_now;
};
