#pragma once

#include "core/money.h"

#include <QList>

#include <optional>

class Database;

// Which clients the writes since the last asking touched, and by how much
// each one's balance moved: a cash row, an order or one of its lines, a
// subscription or the client's own row, made by any window or command on
// this connection. The client directory asks after each landed write
// (ChangeNotice) and brings only those clients' rows up to date, adding
// the change to a balance it knows instead of adding up ten years of the
// client's orders again.
//
// The connection records each touched client in a table of its own
// (TEMP, never in the salon's file) from triggers that see the old and the
// new row, so a deleted cash row or an order moved to another client names
// both clients, and a rolled-back write names none. Each trigger values the
// row as the balance does (a cash row as its amount, a marked line of a
// completed order as its value owed) before and after the write; a
// subscription's value is not a sum of its rows, so its writes leave the
// change unknown.
class ClientChanges
{
public:
    explicit ClientChanges(const Database &db);

    struct Touch {
        qint64 kod = 0;
        // What the client's balance moved by; empty when it must be worked
        // out anew.
        std::optional<Money> balanceChange;
        bool operator==(const Touch &) const = default;
    };

    // The clients touched since the last call (or since this was made),
    // each once in the order first touched; 0 and draft keys included as
    // written.
    QList<Touch> take();
    // Where the record stands: a balance worked out now is brought up to
    // date only by the touches after it.
    qint64 position() const;
    // Where the last call left off.
    qint64 seen() const { return m_seen; }

private:
    const Database &m_db;
    qint64 m_seen = 0;
};
