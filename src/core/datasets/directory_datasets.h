#pragma once

#include "core/data_module.h"

#include <optional>

class Database;

// The small directories: organisation details, parameters, users, day-mark
// kinds, discount card types, the production calendar and cash articles.
Dataset dbMain(const Database &db);
Dataset dbParam(const Database &db);
Dataset dbUsers(const Database &db);
Dataset dbLookupSmenaType(const Database &db);
Dataset dbDiscountCard(const Database &db);
// The working hours of each month of one year, January first; no year, no rows.
Dataset dbCalendar(const Database &db, std::optional<qint64> syear);
// Cash articles of one kind (true income, false expense) not deleted; no kind, no rows.
Dataset dbArticle(const Database &db, std::optional<bool> articletype);
Dataset dbLookupTypeOplata(const Database &db, std::optional<bool> articletype);

QList<DatasetDef> directoryDatasets();
