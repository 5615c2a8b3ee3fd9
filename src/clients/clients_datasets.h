#pragma once

#include "core/data_module.h"

#include <optional>

class Database;

// Which clients dbClients lists: all not deleted, or one (kod), or those whose
// number, name, card number and telephone begin with the texts given (letter
// case ignored; an empty text does not filter).
struct ClientFilter {
    std::optional<qint64> kod;
    QString clientkod;
    QString clientfio;
    QString clientkarta;
    QString clienttel;
};

// The clients not deleted with their totals and balance:
// SumAbonement_all (subscriptions sold, less their discount), sumkassa (all
// cash rows), SumUslugi_all and SumMaterial_all (lines marked ch of completed
// orders, less discount and promotion), calcbalance = sumkassa − (the three),
// each empty sum counting as 0. A sum with nothing to add up stays empty.
Dataset dbClients(const Database &db, const ClientFilter &filter = {});

// The client directory's rows, without their sums: the clients not deleted,
// or only the client `kod` (no row when it is deleted or gone), in the
// order of dbClients. The window works out the balances of the rows it shows.
Dataset clientList(const Database &db, std::optional<qint64> kod = {});

QList<DatasetDef> clientsDatasets();
// The subscriptions sold: per client, per period, and the visits left.
QList<DatasetDef> subscriptionDatasets();
