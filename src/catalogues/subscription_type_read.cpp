/*
 * Reads one subscription type back into the shape its dialog edits. It first reads the SABONEMENT
 * head, then the live SASERVICE lines ordered by kod.
 */
#include "catalogues/subscription_type_read.h"

#include "core/datasets/dataset_query.h"

namespace SubscriptionTypes {

SubscriptionTypeData read(const Database &db, qint64 kod)
{
    SubscriptionTypeData type;
    const Dataset head = readDataset(db, "select abonementname, abonementcount from SABONEMENT where kod = :kod",
                                     {"SABONEMENT"}, {}, {{"kod", kod}});
    // With no head row, the default SubscriptionTypeData comes back: no name, the default count
    // and no services. The lines are then never queried.
    if (head.rowCount() == 0)
        return type;
    type.abonementname = head.text(0, u"abonementname");
    type.abonementcount = head.integer(0, u"abonementcount");
    const Dataset lines = readDataset(db,
                                      "select aservicename, aservicetime, aservicesumma, aserviceprice, aserviceprsalary"
                                      " from SASERVICE where kod_sabonement = :kod and aservicedelete = 0 order by kod",
                                      {"SASERVICE"}, {}, {{"kod", kod}});
    // The column indexes are resolved once, so the loop reads by position and a missing column
    // fails before any row is read.
    const int name = lines.requireIndex(u"aservicename");
    const int time = lines.requireIndex(u"aservicetime");
    const int cost = lines.requireIndex(u"aservicesumma");
    const int price = lines.requireIndex(u"aserviceprice");
    const int share = lines.requireIndex(u"aserviceprsalary");
    // Rows are appended in the query's kod order. Lines marked deleted (aservicedelete not 0) were
    // already left out by the query.
    for (int r = 0; r < lines.rowCount(); ++r)
        type.services.append({lines.text(r, name), lines.integer(r, time), lines.money(r, cost), lines.money(r, price),
                              lines.number(r, share)});
    return type;
}

} // namespace SubscriptionTypes
