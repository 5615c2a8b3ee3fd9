#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

class Database;

// A receipt: one delivery (batch) of a good with its own prices and codes.
struct ReceiptData {
    qint64 num = 0;             // the waybill number
    QDate dt;
    qint64 kod_smaterial = 0;   // the good
    QString materialkod;        // internal code
    QString MATERIALSHTR;       // bar code
    QString MATERIALARTIC;      // article
    Money materialprice;        // purchase price of one piece
    Money price;                // sale price of one piece
    qint64 materialcount = 0;
    QString fio;
    QString prim;
    qint64 proposed = 0;        // the number the window offered, 0 for none (Counters::take)
};

// A write-off of pieces from one batch.
struct WriteOffData {
    QDate dt;
    qint64 kod_umaterial = 0;   // the batch (receipt) the pieces leave
    qint64 materialcount = 0;
    QString fio;
    QString prim;
};

// Receipts and write-offs of goods (UMATERIAL). Stock is never stored: a
// batch holds what it received less what was written off from it, and no
// command lets that fall below zero.
namespace GoodsMovement {

// Stores the waybill number as the receipt counter (a number left as
// proposed that another workstation took meanwhile moves on to the next
// free one); returns the receipt's key.
qint64 addReceipt(Database &db, const ReceiptData &receipt);
// The waybill number a receipt was saved under.
qint64 receiptNumber(const Database &db, qint64 kod);
// The counter stays as it is. Write-offs follow the batch's good.
void editReceipt(Database &db, qint64 kod, const ReceiptData &receipt);
// Takes the batch with the write-offs made in this journal; refused while
// orders hold pieces of it.
void removeReceipt(Database &db, qint64 kod);

// The pieces left in a batch, leaving out the write-off `except` (the one
// being edited).
qint64 remaining(const Database &db, qint64 batch, qint64 except = 0);
// Refuses a batch with nothing left ("Отсутствует товар на складе!").
void requireStock(const Database &db, qint64 batch);

qint64 addWriteOff(Database &db, const WriteOffData &writeOff);
// The batch of a write-off never changes; an order's goods line made the
// write-off gets the same quantity. One for a line of an executed order is
// refused with a message naming the order (removeWriteOff too).
void editWriteOff(Database &db, qint64 kod, const WriteOffData &writeOff);
// An order's goods line that made the write-off goes with it.
void removeWriteOff(Database &db, qint64 kod);

// The name of the person on the other side of a movement: the client's
// when one is given, else the employee's; only the name is stored.
QString personName(const Database &db, qint64 kod_sclient, qint64 kod_swork);

} // namespace GoodsMovement
