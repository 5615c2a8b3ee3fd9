#pragma once

#include <QString>
#include <QStringList>

class Database;
class Money;

// The checks of one save in a directory: every failing check adds its
// message, and done() refuses the save with all of them (one per line), so
// the user sees everything to correct at once and nothing is stored.
class InputCheck
{
public:
    // `table` gives the widths of its text columns.
    explicit InputCheck(QString table) : m_table(std::move(table)) {}

    InputCheck &that(bool ok, const QString &message);
    // A text that must not be blank.
    InputCheck &required(const QString &value, const QString &message);
    // A text its column can keep: no longer than the column allows and
    // without the character 0; caption names the field.
    InputCheck &fits(const QString &column, const QString &value, const QString &caption);
    InputCheck &percent(double value, const QString &caption);
    InputCheck &notNegative(const Money &value, const QString &caption);
    // An amount that changes hands: whole kopecks (two decimals at most)
    // and within what a cash order can print, either sign.
    InputCheck &payment(const Money &value, const QString &caption);
    // Throws DomainError when any check failed.
    void done() const;

private:
    QString m_table;
    QStringList m_messages;
};

namespace Directory {

// Refuses with `message` when the table holds no row with that key.
void requireRow(const Database &db, const QString &table, const QString &keyColumn, qint64 key, const QString &message);

// Checks the parent chosen for a row of a tree (services, goods): the top
// level (-1) or a group of the same tree that is not deleted and is neither
// the row itself nor one of its subgroups (kod 0 for a new row).
void checkTreeParent(const Database &db, const QString &table, const QString &deleteColumn, qint64 kod, qint64 kod_top);

} // namespace Directory
