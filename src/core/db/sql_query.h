#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>

class Database;
class Money;

// A prepared statement on the salon's connection that throws DbError on any
// failure, so a command never goes on after a statement it depended on failed.
// Values are always bound, never pasted into the text.
class SqlQuery
{
public:
    SqlQuery(const Database &db, const QString &sql);

    SqlQuery &bind(const QString &name, const QVariant &value);
    SqlQuery &bind(const QString &name, const Money &value);
    void exec();
    // Runs an insert and returns the key the database gave the new row.
    qint64 insert();

    bool next() { return m_query.next(); }
    QVariant value(int index) const { return m_query.value(index); }
    QVariant value(const QString &name) const { return m_query.value(name); }
    QSqlQuery &raw() { return m_query; }

    // Runs a statement and returns the first column of its first row
    // (a null QVariant when there is no row).
    static QVariant scalar(const Database &db, const QString &sql,
                           std::initializer_list<std::pair<QString, QVariant>> params = {});
    // Runs a statement that returns no rows.
    static void run(const Database &db, const QString &sql,
                    std::initializer_list<std::pair<QString, QVariant>> params = {});

private:
    QSqlQuery m_query;
    QString m_sql;
};
