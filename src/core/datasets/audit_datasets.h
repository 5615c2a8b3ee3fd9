#pragma once

#include "core/data_module.h"

// dbAuditLog: the change log for the window «Журнал изменений», newest
// first, with Russian captions. Parameters: dtstart and dtend (the days),
// and optionally username, tablename (as the schema spells it) and recordkod.
QList<DatasetDef> auditDatasets();

namespace AuditLog {
struct Change;
// One change as a person reads it: «ФИО: Иванова → Петрова».
QString changeLine(const QString &table, const Change &change);
} // namespace AuditLog
