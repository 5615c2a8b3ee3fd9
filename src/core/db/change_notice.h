#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// Tells every window which tables a write changed, so all that show those
// rows read them again: paying an order moves a client's balance, the cash
// journal and the appointment book at once, and a directory's tab and its
// chooser never disagree. The connection reports each row written; the
// notice goes out once the write has landed (the outermost transaction
// committed, or a statement run outside one) and never for a write rolled
// back.
class ChangeNotice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // From the connection: a row of `table` was inserted, updated or deleted.
    void rowWritten(const QString &table) { m_pending.insert(table.toUpper()); }
    // The writes so far are in the file: announce them.
    void landed();
    // The writes so far were rolled back: forget them.
    void discarded() { m_pending.clear(); }

Q_SIGNALS:
    // Table names in upper case, as the schema writes them.
    void tablesChanged(const QSet<QString> &tables);

private:
    QSet<QString> m_pending;
};
