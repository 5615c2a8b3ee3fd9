#pragma once

#include <QString>

class QLineEdit;

// The most characters a box editing a text column may take: the column's
// width in the schema, or the box's own limit for a column of any width. A
// box never accepts more than the save would then refuse.
int columnLimit(const QString &table, const QString &column);
void limitToColumn(QLineEdit *box, const QString &table, const QString &column);
