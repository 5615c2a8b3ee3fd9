#pragma once

#include "core/data_module.h"

#include <optional>

class Database;

// How the salon classifies money and time: discount card types, the
// production calendar and the cash articles.
Dataset dbDiscountCard(const Database &db);
// The working hours of each month of one year, January first; no year, no rows.
Dataset dbCalendar(const Database &db, std::optional<qint64> syear);
// Cash articles of one kind (true income, false expense) not deleted; no kind, no rows.
Dataset dbArticle(const Database &db, std::optional<bool> articletype);
Dataset dbLookupTypeOplata(const Database &db, std::optional<bool> articletype);

QList<DatasetDef> moneyAndTimeDatasets();
