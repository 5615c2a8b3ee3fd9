#pragma once

#include <QString>

class Database;
class TA7Rep;

// Opens a spreadsheet template and pastes its "Title" band with the salon's
// short name in "#mainname#": every list and statement starts so.
void openSalonDocument(TA7Rep &rep, const Database &db, const QString &templateName);
