#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Database;

// What the promotion dialog saves: one promotion over a set of services.
struct PromotionData {
    QString ActionName;
    QDate ActionDataBegin;          // first day
    QDate ActionDataEnd;            // last day, included
    qint64 ActionTimeBegin = 0;     // each day from (seconds since midnight, included)
    qint64 ActionTimeEnd = 0;       // to (excluded)
    double ActionPr = 0;            // percent off the price; stored whole
    QList<qint64> services;         // KOD of SSERVICE, one row each
};

// The writes of the promotions (table SACTION: one row per service of a
// promotion, all sharing its number kod_action).
namespace Promotions {

// Saves a new promotion and returns its number.
qint64 add(Database &db, const PromotionData &promotion);
// Rewrites a promotion under the same number. Its rows get new keys, so
// where promotions overlap the one saved last gives the percent.
void edit(Database &db, qint64 kod_action, const PromotionData &promotion);
void remove(Database &db, qint64 kod_action);
// Takes one service out of a promotion; the last one out ends the promotion.
void removeService(Database &db, qint64 kod_action, qint64 kod_sservice);

} // namespace Promotions
