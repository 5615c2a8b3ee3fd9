/*
 * Caps the length of a line edit at its text column's width in the schema, using a default
 * QLineEdit's maxLength when the column has no width.
 */
#include "core/ui/column_limit.h"

#include "core/db/schema.h"

#include <QLineEdit>

int columnLimit(const QString &table, const QString &column)
{
    const ColumnDef *def = Schema::column(table, column);
    Q_ASSERT_X(def, "columnLimit", "a box limited to a column the schema lacks");
    // In a release build the assert does nothing, so an unknown column and a width of zero both
    // get the default box limit of 32767 characters.
    return def && def->width > 0 ? def->width : QLineEdit().maxLength();
}

void limitToColumn(QLineEdit *box, const QString &table, const QString &column)
{
    box->setMaxLength(columnLimit(table, column));
}

QLineEdit *columnTextBox(const char *name, const QString &table, const char *column, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    limitToColumn(box, table, QString::fromLatin1(column));
    return box;
}
