/*
 * Validates and writes goods receipts and write-offs, both kept as UMATERIAL rows. Rows with
 * spisanie = 0 are batches, and rows with spisanie = 1 draw pieces from a batch through
 * kod_umaterial. Each public command opens one Transaction and does every check against the stored
 * rows before it writes; a refusal throws DomainError before commit. Stock is worked out each time
 * as a batch's count less the sum of its write-offs. A write-off made by an order's goods line
 * (kod_zmaterial) keeps that ZMATERIAL line in step and is refused while its order is executed.
 */
#include "goods/goods_movement.h"

#include "core/counters.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"
#include "core/order_state.h"

#include <QStringList>

namespace {

// Shared by checkLeft and requireStock, so both refusals read alike.
const QString NoStock = QStringLiteral("Отсутствует товар на складе!");

// The good a batch holds and the pieces it received.
struct Batch {
    qint64 good = 0;
    qint64 received = 0;
};

const QString NoBatch = QStringLiteral("Выберите товар со склада!");
const QString NoReceipt = QStringLiteral("Поступление не найдено!");

// Matches only batch rows (spisanie = 0), so a write-off's key is refused as well. `missing`
// chooses the message thrown when nothing matches.
Batch batch(const Database &db, qint64 kod, const QString &missing = NoBatch)
{
    SqlQuery query(db, "select kod_smaterial, materialcount from UMATERIAL where kod = :kod and spisanie = 0");
    query.bind("kod", kod).exec();
    if (!query.next())
        throw DomainError(missing);
    const Row<"UMATERIAL"> row(query);
    return {row.integer("kod_smaterial"), row.integer("materialcount")};
}

// The pieces written off from `batch`, leaving out the row `except`; coalesce turns "none" into 0.
qint64 writtenOff(const Database &db, qint64 batch, qint64 except)
{
    return SqlQuery::scalar(db,
                            "select coalesce(sum(materialcount), 0) from UMATERIAL"
                            " where kod_umaterial = :kod and spisanie = 1 and kod <> :except",
                            {{"kod", batch}, {"except", except}})
        .toLongLong();
}

// `stored` is the good the receipt has now: a good since taken off the
// catalogue stays acceptable on a receipt that already names it.
void checkReceipt(const Database &db, const ReceiptData &r, qint64 stored)
{
    InputCheck("UMATERIAL")
        .that(r.kod_smaterial > 0, QStringLiteral("Выберите товар!"))
        .that(r.materialcount > 0, QStringLiteral("Укажите количество товара!"))
        .that(r.dt.isValid(), QStringLiteral("Укажите дату!"))
        .notNegative(r.materialprice, QStringLiteral("Цена закупки"))
        .notNegative(r.price, QStringLiteral("Цена продажи"))
        .fits("materialkod", r.materialkod, QStringLiteral("Вн. код"))
        .fits("MATERIALSHTR", r.MATERIALSHTR, QStringLiteral("Штрих. код"))
        .fits("MATERIALARTIC", r.MATERIALARTIC, QStringLiteral("Артикул"))
        .fits("fio", r.fio, QStringLiteral("Ф.И.О"))
        .fits("prim", r.prim, QStringLiteral("Примечание"))
        .done();
    // A good, not a group of the catalogue.
    if (r.kod_smaterial != stored
        && SqlQuery::scalar(db, "select 1 from SMATERIAL where KOD = :kod and TTOP = 0 and coalesce(MATERIALDELETE, 0) = 0",
                         {{"kod", r.kod_smaterial}})
            .isNull())
        throw DomainError(QStringLiteral("Выбранный товар не найден в справочнике!"));
}

void checkWriteOff(const WriteOffData &w)
{
    // Needs no database: the batch's existence and its stock are checked by the callers.
    InputCheck("UMATERIAL")
        .that(w.kod_umaterial > 0, NoBatch)
        .that(w.materialcount > 0, QStringLiteral("Укажите количество товара!"))
        .that(w.dt.isValid(), QStringLiteral("Укажите дату!"))
        .fits("fio", w.fio, QStringLiteral("Ф.И.О"))
        .fits("prim", w.prim, QStringLiteral("Примечание"))
        .done();
}

// Refuses more pieces than the batch has left besides the write-off `except`.
void checkLeft(const Database &db, qint64 batch, qint64 count, qint64 except)
{
    // With 10 received and 7 written off by other rows, left is 3: a count of 4 is refused naming
    // 3, while 3 passes.
    const qint64 left = GoodsMovement::remaining(db, batch, except);
    // An empty batch gets NoStock whatever the count asked.
    if (left <= 0)
        throw DomainError(NoStock);
    if (count > left)
        throw DomainError(QStringLiteral("На складе осталось %1 шт. этого товара: больше списать нельзя!").arg(left));
}

// spisanie is left unset here: addReceipt adds it on insert, and editReceipt's update leaves the
// stored value.
Record<"UMATERIAL"> receiptRow(const ReceiptData &r)
{
    Record<"UMATERIAL"> row;
    row.set("num", r.num)
        .set("kod_smaterial", r.kod_smaterial)
        .set("materialcount", r.materialcount)
        .set("materialprice", r.materialprice)
        .set("price", r.price)
        .set("dt", r.dt)
        .set("MATERIALARTIC", r.MATERIALARTIC)
        .set("MATERIALSHTR", r.MATERIALSHTR)
        .set("materialkod", r.materialkod)
        .set("fio", r.fio)
        .set("prim", r.prim);
    return row;
}

// The write-off copies its batch's good, so listings show the good without going through the
// batch.
Record<"UMATERIAL"> writeOffRow(const WriteOffData &w, qint64 good)
{
    Record<"UMATERIAL"> row;
    row.set("kod_smaterial", good)
        .set("kod_umaterial", w.kod_umaterial)
        .set("materialcount", w.materialcount)
        .set("dt", w.dt)
        .set("fio", w.fio)
        .set("prim", w.prim);
    return row;
}

// The numbers of the orders whose goods lines take pieces of a batch.
QStringList ordersHolding(const Database &db, qint64 batch)
{
    // Three sources are joined: order goods lines on the batch, write-offs stamped with an order,
    // and write-offs made by a goods line. An order with no zakaznomer is shown by its kod.
    SqlQuery query(db,
                   "select distinct coalesce(zakaznomer, kod) as zakaznomer from ZPLAN where kod in"
                   " (select kod_zplan from ZMATERIAL where kod_umaterial = :kod"
                   "  union select kod_zplan from UMATERIAL where kod_umaterial = :kod and spisanie = 1 and kod_zplan > 0"
                   "  union select m.kod_zplan from UMATERIAL u join ZMATERIAL m on m.kod = u.kod_zmaterial"
                   "   where u.kod_umaterial = :kod and u.spisanie = 1)"
                   " order by 1");
    query.bind("kod", batch).exec();
    QStringList numbers;
    while (query.next())
        numbers.append(QString::number(Row<"ZPLAN">(query).integer("zakaznomer")));
    return numbers;
}

// A write-off made for a goods line of an executed order is part of what the
// client was charged: changing it here would change a settled order and the
// client's balance behind the order's back, so it is refused naming the order.
void refuseExecutedOrder(const Database &db, qint64 writeOff)
{
    // Only write-offs linked through kod_zmaterial to an order in the executed state match; any
    // other write-off yields null.
    const QVariant number = SqlQuery::scalar(db,
                                             "select coalesce(p.zakaznomer, p.kod) from UMATERIAL u"
                                             " join ZMATERIAL m on m.kod = u.kod_zmaterial"
                                             " join ZPLAN p on p.kod = m.kod_zplan"
                                             " where u.kod = :kod and " + orderIs("p", OrderState::Executed),
                                             {{"kod", writeOff}});
    if (!number.isNull())
        throw DomainError(QStringLiteral("Это списание — товар выполненного заказа № %1. Измените заказ!")
                              .arg(number.toString()));
}

} // namespace

namespace GoodsMovement {

qint64 addReceipt(Database &db, const ReceiptData &receipt)
{
    Transaction transaction(db);
    // A stored good of 0 makes the catalogue check apply to any good chosen.
    checkReceipt(db, receipt, 0);
    ReceiptData numbered = receipt;
    // The number stored is the one Counters::take settles on, which may differ from receipt.num.
    numbered.num = Counters::take(db, Counter::GoodsReceipt, receipt.num, receipt.proposed);
    const qint64 kod = receiptRow(numbered).set("spisanie", false).insert(db);
    transaction.commit();
    return kod;
}

void editReceipt(Database &db, qint64 kod, const ReceiptData &receipt)
{
    Transaction transaction(db);
    // batch() both confirms the receipt exists and supplies its current good, so a good since
    // removed from the catalogue can stay.
    checkReceipt(db, receipt, batch(db, kod, NoReceipt).good);
    // A batch may not end with fewer pieces than already left it.
    const qint64 gone = writtenOff(db, kod, 0);
    if (receipt.materialcount < gone)
        throw DomainError(QStringLiteral("Из этой поставки уже списано %1 шт.: количество не может быть меньше!").arg(gone));
    receiptRow(receipt).update(db, kod);
    // Moves the batch's write-offs to the new good so they keep matching the batch.
    SqlQuery::run(db, "update UMATERIAL set kod_smaterial = :good where kod_umaterial = :kod and spisanie = 1",
                  {{"good", receipt.kod_smaterial}, {"kod", kod}});
    transaction.commit();
}

void removeReceipt(Database &db, qint64 kod)
{
    Transaction transaction(db);
    // Only confirms that the receipt exists.
    batch(db, kod, NoReceipt);
    // Taking the batch would leave those orders selling goods that never came in.
    const QStringList orders = ordersHolding(db, kod);
    if (!orders.isEmpty())
        throw DomainError(QStringLiteral("Товар этой поставки продан в заказах № %1. Сначала уберите его из заказов!")
                              .arg(orders.join(QStringLiteral(", "))));
    // The write-offs go before their batch, so no write-off is left pointing at a missing row.
    SqlQuery::run(db, "delete from UMATERIAL where kod_umaterial = :kod and spisanie = 1", {{"kod", kod}});
    SqlQuery::run(db, "delete from UMATERIAL where kod = :kod", {{"kod", kod}});
    transaction.commit();
}

qint64 receiptNumber(const Database &db, qint64 kod)
{
    // An unknown key yields 0, since a null QVariant converts to 0.
    return SqlQuery::scalar(db, "select num from UMATERIAL where kod = :kod", {{"kod", kod}}).toLongLong();
}

qint64 remaining(const Database &db, qint64 kod, qint64 except)
{
    // Throws NoBatch for an unknown key or a write-off's key, through batch().
    return batch(db, kod).received - writtenOff(db, kod, except);
}

void requireStock(const Database &db, qint64 kod)
{
    if (remaining(db, kod) <= 0)
        throw DomainError(NoStock);
}

qint64 addWriteOff(Database &db, const WriteOffData &writeOff)
{
    Transaction transaction(db);
    checkWriteOff(writeOff);
    const Batch from = batch(db, writeOff.kod_umaterial);
    // The caller's own count is checked against the stock, with no write-off excepted.
    checkLeft(db, writeOff.kod_umaterial, writeOff.materialcount, 0);
    const qint64 kod = writeOffRow(writeOff, from.good).set("spisanie", true).insert(db);
    transaction.commit();
    return kod;
}

void editWriteOff(Database &db, qint64 kod, const WriteOffData &writeOff)
{
    Transaction transaction(db);
    SqlQuery stored(db, "select kod_umaterial, kod_zmaterial from UMATERIAL where kod = :kod and spisanie = 1");
    stored.bind("kod", kod).exec();
    if (!stored.next())
        throw DomainError(QStringLiteral("Списание не найдено!"));
    WriteOffData row = writeOff;
    const Row<"UMATERIAL"> old(stored);
    // The batch always comes from the stored row; any kod_umaterial the caller passed is ignored.
    row.kod_umaterial = old.integer("kod_umaterial");
    const qint64 line = old.integer("kod_zmaterial");
    // Runs before the input checks, so the executed-order message takes precedence over any other
    // refusal.
    refuseExecutedOrder(db, kod);
    checkWriteOff(row);
    const Batch from = batch(db, row.kod_umaterial);
    // Excepting this write-off means its old quantity is freed before the new one is checked.
    checkLeft(db, row.kod_umaterial, row.materialcount, kod);
    // The order's goods line is given the same quantity, so the order and the journal agree.
    if (line > 0)
        SqlQuery::run(db, "update ZMATERIAL set materialcount = :count where kod = :kod",
                      {{"count", row.materialcount}, {"kod", line}});
    writeOffRow(row, from.good).update(db, kod);
    transaction.commit();
}

void removeWriteOff(Database &db, qint64 kod)
{
    Transaction transaction(db);
    const QVariant line = SqlQuery::scalar(db, "select kod_zmaterial from UMATERIAL where kod = :kod and spisanie = 1",
                                           {{"kod", kod}});
    if (line.isNull())
        throw DomainError(QStringLiteral("Списание не найдено!"));
    // Checked before anything is deleted, so a refused call removes nothing.
    refuseExecutedOrder(db, kod);
    // A positive kod_zmaterial means an order's goods line made this write-off; that line is
    // deleted with it.
    if (line.toLongLong() > 0)
        SqlQuery::run(db, "delete from ZMATERIAL where kod = :kod", {{"kod", line}});
    SqlQuery::run(db, "delete from UMATERIAL where kod = :kod", {{"kod", kod}});
    transaction.commit();
}

QString personName(const Database &db, qint64 kod_sclient, qint64 kod_swork)
{
    // A client takes precedence over an employee; with neither key positive the name is empty.
    if (kod_sclient > 0)
        return SqlQuery::scalar(db, "select CLIENTFIO from SCLIENT where kod = :kod", {{"kod", kod_sclient}}).toString();
    if (kod_swork > 0)
        return SqlQuery::scalar(db, "select WORKNAME from SWORK where ID = :kod", {{"kod", kod_swork}}).toString();
    return {};
}

} // namespace GoodsMovement
