#pragma once

#include "core/data_module.h"

#include <QDate>

#include <optional>

class Database;

// The service catalogue, promotions and subscription types.

// Services and groups not deleted, with `pr`: the percent of the promotion in
// force for the service on day dt at time of day tm (seconds), empty when none
// or when dt or tm is empty. servicename, when given, keeps the rows whose
// name begins with it (letter case ignored).
Dataset dbService(const Database &db, const QDate &dt, std::optional<qint64> tm, const QString &servicename = {});
Dataset dbLookupGroup(const Database &db);
// Promotions as a tree: one row per promotion, one per service under it.
Dataset dbAction(const Database &db);
// Every promotion row of one service in force on day dt at time tm.
Dataset dbInfoAction(const Database &db, qint64 kod_sservice, const QDate &dt, std::optional<qint64> tm);
// Subscription types with their services as a tree keyed by fm.
Dataset dbAbonement(const Database &db);

QList<DatasetDef> catalogueDatasets();
