#pragma once

#include "core/db/schema.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QVariant>

// Warnings about a field asked for by a name the dataset does not have: a
// misspelt name would otherwise show as a blank column. Tests fail on them.
Q_DECLARE_LOGGING_CATEGORY(lcDatasetFields)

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
    // Named in warnings: the data module's name for it, or the tables it was read from.
    QString name;
    QString nameShown() const { return name.isEmpty() ? QStringLiteral("(без имени)") : name; }

    int rowCount() const { return int(rows.size()); }
    // -1 when absent, silently: for a field that only some datasets have.
    int indexOf(QStringView column) const;
    // Warns naming the field and the dataset, then throws DomainError, when absent.
    // A loop over rows resolves its columns with this once, before the loop.
    int requireIndex(QStringView column) const;
    QVariant value(int row, QStringView column) const;
    // A reference, so the typed reads below copy nothing: loops over a
    // year's rows read each value this way.
    const QVariant &value(int row, int index) const { return rows.at(row).at(index); }

    // The first row whose `field` holds `key`; -1 when none does or the key is null.
    int rowOf(QStringView field, const QVariant &key) const;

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

    // The same reads by a column index from requireIndex, for loops over rows.
    // value<T>() takes a value already of its kind's type inline, as every
    // value read from the database is; QVariant's to...() are calls that
    // look the types up, which the passes over a year's rows felt.
    qint64 integer(int row, int index) const { return value(row, index).value<qint64>(); }
    Money money(int row, int index) const;
    double number(int row, int index) const { return value(row, index).value<double>(); }
    bool yesNo(int row, int index) const { return value(row, index).value<bool>(); }
    QString text(int row, int index) const { return value(row, index).value<QString>(); }
    QDate date(int row, int index) const { return value(row, index).value<QDate>(); }
    QDateTime moment(int row, int index) const { return value(row, index).value<QDateTime>(); }
    bool isNull(int row, int index) const { return value(row, index).isNull(); }

    // A column added up over every row, for the totals under a list; an
    // empty value counts as 0.
    Money moneyTotal(QStringView column) const;
    qint64 integerTotal(QStringView column) const;

    // Reads every row of an executed query. A column's kind comes from
    // `kinds` when named there, else from the first of `tables` that has a
    // column of that name, else it is text.
    static Dataset read(SqlQuery &query, const QStringList &tables, const QList<DatasetColumn> &kinds = {});

    // A value of a dataset in the form it is stored in.
    static QVariant toStorage(const QVariant &value, ColumnKind kind);
};
