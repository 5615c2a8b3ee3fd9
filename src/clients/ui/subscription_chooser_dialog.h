#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class DatasetModel;
class FlatListView;
class TDM;

// "Выберите абонемент": which of a client's subscriptions an order on a
// day draws its services from, among those valid that day with visits
// left. The order editor opens it when the client holds more than one; each
// shows its number, day of sale, period and visits left, so that two of one
// type can be told apart.
class TfmComboAbonement : public QDialog
{
    Q_OBJECT
public:
    explicit TfmComboAbonement(TDM &dm, QWidget *parent = nullptr);

    // The subscription chosen (its kod), or nothing when cancelled or when
    // none has a visit left; the last of the list is offered first.
    std::optional<qint64> choose(qint64 kod_client, const QDate &dt);

    FlatListView *list() const { return m_list; }

private:
    TDM &m_dm;
    DatasetModel *m_rows;
    FlatListView *m_list;
};
