#pragma once

#include <QList>

class Database;

// Which clients the writes since the last asking touched: a cash row, an
// order or one of its lines, a subscription or the client's own row, made
// by any window or command on this connection. The client directory asks
// after each landed write (ChangeNotice) and brings only those clients'
// rows up to date, instead of working out fifty thousand balances again.
//
// The connection records each touched client in a table of its own
// (TEMP, never in the salon's file) from triggers that see the old and the
// new row, so a deleted cash row or an order moved to another client names
// both clients, and a rolled-back write names none.
class ClientChanges
{
public:
    explicit ClientChanges(const Database &db);

    // The clients touched since the last call (or since this was made),
    // each once; 0 and draft keys included as written.
    QList<qint64> take();

private:
    const Database &m_db;
    qint64 m_seen = 0;
};
