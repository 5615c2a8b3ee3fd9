#pragma once

class QComboBox;
class TDM;

// Fills a list with the employees not deleted (dbLookupWork1): the name
// shown, the ID as the item's data.
void fillEmployees(const TDM &dm, QComboBox &box);
