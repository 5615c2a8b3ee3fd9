#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The most characters a box editing a text column may take: the column's
// width in the schema, or the box's own limit for a column of any width. A
// box never accepts more than the save would then refuse.
int columnLimit(const QString &table, const QString &column);
void limitToColumn(QLineEdit *box, const QString &table, const QString &column);
// A new text box (objectName `name`) for `column` of `table`, limited as above.
QLineEdit *columnTextBox(const char *name, const QString &table, const char *column, QWidget *parent);
