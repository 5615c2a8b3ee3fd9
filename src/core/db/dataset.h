#pragma once

#include "core/db/schema.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class Money;
class SqlQuery;

struct DatasetColumn {
    QString name;
    ColumnKind kind;
};

// The rows of one named dataset: columns (names as the program writes them,
// looked up ignoring case) and typed values. An empty value is a null
// QVariant; otherwise keys, links, integers, times and durations are qint64
// (times and durations in seconds), money is Money, numbers are double,
// yes/no is bool, dates are QDate, moments QDateTime, texts QString.
class Dataset
{
public:
    QList<DatasetColumn> columns;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    int indexOf(QStringView column) const;           // -1 when absent
    int requireIndex(QStringView column) const;      // throws DomainError when absent
    QVariant value(int row, QStringView column) const;

    // Adds a computed column, empty on every row; returns its index.
    int addColumn(const QString &name, ColumnKind kind);

    // Typed reads; an empty value reads as 0, false, an empty text or an invalid date.
    qint64 integer(int row, QStringView column) const;
    Money money(int row, QStringView column) const;
    double number(int row, QStringView column) const;
    bool yesNo(int row, QStringView column) const;
    QString text(int row, QStringView column) const;
    QDate date(int row, QStringView column) const;
    QDateTime moment(int row, QStringView column) const;
    bool isNull(int row, QStringView column) const { return value(row, column).isNull(); }

    // Reads every row of an executed query. A column's kind comes from
    // `kinds` when named there, else from the first of `tables` that has a
    // column of that name, else it is text.
    static Dataset read(SqlQuery &query, const QStringList &tables, const QList<DatasetColumn> &kinds = {});

    // A value of a dataset in the form it is stored in.
    static QVariant toStorage(const QVariant &value, ColumnKind kind);
};
