#pragma once

#include "orders/order_editor_data.h"

#include <QDialog>

#include <optional>

class QComboBox;

// "Выберите абонемент": which of the client's subscriptions the order's
// services come from, when the client holds more than one with visits left.
class TfmComboAbonement : public QDialog
{
    Q_OBJECT
public:
    explicit TfmComboAbonement(QWidget *parent = nullptr);

    // The subscription chosen (the last one listed at first), or nothing when cancelled.
    std::optional<qint64> choose(const QList<UsableSubscription> &subscriptions);

private:
    QComboBox *m_list;
};
