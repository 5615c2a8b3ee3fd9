#pragma once

#include "core/db/sql_query.h"

#include <QStringList>

// The first column of every row a query gives, in the query's order, joined
// by `separator`: group_concat() on either engine.
inline QString joinedColumn(const Database &db, const QString &sql, const QString &separator = QStringLiteral(","),
                            std::initializer_list<std::pair<QString, QVariant>> params = {})
{
    SqlQuery query(db, sql);
    for (const auto &[name, value] : params)
        query.bind(name, value);
    query.exec();
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values.join(separator);
}
