#pragma once

#include "core/order_state.h"
#include "orders/series_place.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class Database;
class Money;

// One master's column of the appointment book: a master on a working shift
// that day.
struct PlannerColumn {
    qint64 kod_swork = 0;
    QString name;          // WORKNAME, the column's caption
    int width = 200;       // POSWIDTH stored for that day; 200 when none is stored
    // The user dragged this column to its width for that day. An undragged
    // column (the stored default) shares the book's width with the others.
    bool sized = false;
};

// How the book shows an order: its state, an executed one told apart by
// whether its client still owes. The numbers are those `planner --json` prints.
enum class BookState { Booked = 0, InWork = 1, ExecutedOwed = 2, ExecutedSettled = 3 };

// One order as the appointment book draws it.
struct PlannerItem {
    qint64 kod = 0;            // ZPLAN.KOD
    qint64 zakaznomer = 0;
    qint64 kod_sclient = 0;
    qint64 kod_swork = 0;
    int column = 0;            // index into PlannerDay::columns
    QTime start;
    QTime end;
    BookState state = BookState::Booked;
    QString caption;           // the client's name
    QStringList lines;         // the block's text, top to bottom
    QStringList services;      // the names of the order's service lines, in the order entered
    quint32 colour = 0;        // 0xRRGGBB of the fill; every fill but the settled white fades to white
    SeriesPlace series;        // the order's place in a recurring booking
    bool online = false;       // booked by a client on the salon's booking page
};

// The day of the appointment book as data: the rows of time, the masters'
// columns left to right and the orders in them.
struct PlannerDay {
    QDate date;
    int slotMinutes = 15;
    int firstSlot = 0;     // index of the first row: its start is firstSlot × slotMinutes after midnight
    int lastSlot = 0;      // index of the last row
    QList<PlannerColumn> columns;
    QList<PlannerItem> items;

    QTime slotStart(int slot) const;
    QTime firstSlotTime() const { return slotStart(firstSlot); }
    QTime lastSlotTime() const { return slotStart(lastSlot); }
    // The column of a master, -1 when the master is not on shift that day.
    int columnOf(qint64 kod_swork) const;
    const PlannerItem *item(qint64 kod) const;
};

namespace Planner {

// The rows of the day from the salon's hours: from the opening time to one
// hour past the closing time, in slots of slotMinutes.
struct Slots {
    int slotMinutes = 15;
    int firstSlot = 0;
    int lastSlot = 0;
};
// opening and closing are seconds since midnight, slotLength the slot in
// seconds (only whole minutes count). A slot under one minute is read as 15.
Slots slotsFor(qint64 opening, qint64 closing, qint64 slotLength);

// The state an order is shown in: an executed order whose client owes
// nothing shows as settled. clientBalance is the card's
// (ClientBalance::onCard: each sum in kopecks, then combined).
BookState displayState(OrderState zakaztype, const Money &clientBalance);
quint32 stateColour(BookState state);
QString stateLine(BookState state);

// A service's name shortened for a narrow block: a remark in brackets goes,
// and every long word after the first is cut after its first syllable's
// consonant with a dot ("Стрижка женская" reads "Стрижка жен."), as names
// are shortened on paper.
QString shortServiceName(const QString &name);

// Everything the appointment book shows for a day. Masters on shift are the
// working shifts (SMENATYPE 0) of employees at work that day; the master
// whose shift was entered last stands leftmost. An order whose master is not
// on shift is left out.
PlannerDay load(const Database &db, const QDate &date);

// Keeps the width of a master's column for that day only.
void storeColumnWidth(Database &db, const QDate &date, qint64 kod_swork, int width);

} // namespace Planner
