#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class TDM;

// "Выберите абонемент": which of a client's subscriptions an order on a
// day draws its services from, among those valid that day with visits
// left. The order editor opens it when the client holds more than one.
class TfmComboAbonement : public QDialog
{
    Q_OBJECT
public:
    explicit TfmComboAbonement(TDM &dm, QWidget *parent = nullptr);

    // The subscription chosen (its kod), or nothing when cancelled or when
    // none has a visit left; the last of the list is offered first.
    std::optional<qint64> choose(qint64 kod_client, const QDate &dt);

    QComboBox *list() const { return m_list; }

private:
    TDM &m_dm;
    QComboBox *m_list;
};
