/*
 * Starts a spreadsheet report from a template, pasting its title band with the organisation's NAME
 * value filled in.
 */
#include "core/reports/salon_document.h"

#include "core/directories/organisation_details.h"
#include "core/reports/a7rep.h"

void openSalonDocument(TA7Rep &rep, const Database &db, const QString &templateName)
{
    rep.OpenTemplate(templateName);
    rep.PasteBand(QStringLiteral("Title"));
    rep.SetValue(QStringLiteral("#mainname#"), OrganisationDetails::read(db).value(QStringLiteral("NAME")));
}
