/*
 * Books, edits, loads and deletes orders. An order is a ZPLAN row with ZSERVICE service lines and
 * ZMATERIAL goods lines. Each goods line is paired with a UMATERIAL write-off row that takes its
 * pieces from a delivery. book and edit run inside one transaction in the same order: checkDraft,
 * then checkStock, then checkBusy, and only then the writes, so a DomainError stops before the
 * commit. An edit matches draft lines to stored lines by key: key 0 is inserted, a known key is
 * updated, and a stored key absent from the draft is deleted.
 */
#include "orders/order_book.h"

#include "clients/client_directory.h"
#include "core/counters.h"
#include "core/date_time.h"
#include "core/db/engine.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "orders/order_editor_data.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The message shown when an edit targets an order that is already executed.
const QString Executed = QStringLiteral("Невозможно сохранить! Этот заказ уже выполнен!");

QDateTime beginOf(const OrderDraft &d) { return QDateTime(d.date, d.start); }
// checkDraft refuses an end before the start, so this length is never negative, though it can be
// 0.
qint64 lengthOf(const OrderDraft &d) { return d.start.secsTo(d.end); }

void checkDraft(const Database &db, const OrderDraft &d)
{
    // A client must be given either as an existing key or as a typed name. A name alone makes
    // clientOf create a new client.
    if (d.clientName.trimmed().isEmpty() && d.kod_sclient == 0)
        throw DomainError(QStringLiteral("Укажите Ф.И.О клиента!"));
    if (d.kod_swork == 0)
        throw DomainError(QStringLiteral("Укажите мастера!"));
    if (d.services.isEmpty())
        throw DomainError(QStringLiteral("Заказ пустой! Добавьте услуги и материалы"));
    if (!d.date.isValid() || !d.start.isValid() || !d.end.isValid())
        throw DomainError(QStringLiteral("Укажите дату и время заказа!"));
    if (d.end < d.start)
        throw DomainError(QStringLiteral("Время окончания заказа раньше времени начала!"));
    if (d.zakaztype != OrderState::Booked && d.zakaztype != OrderState::InWork && d.zakaztype != OrderState::Executed)
        throw DomainError(QStringLiteral("Неизвестное состояние заказа!"));
    // The master must exist in SWORK. A client key, when given, must exist in SCLIENT.
    if (SqlQuery::scalar(db, "select 1 from SWORK where ID = :w", {{"w", d.kod_swork}}).isNull())
        throw DomainError(QStringLiteral("Мастер не найден!"));
    if (d.kod_sclient != 0 && SqlQuery::scalar(db, "select 1 from SCLIENT where kod = :c", {{"c", d.kod_sclient}}).isNull())
        throw DomainError(QStringLiteral("Клиент не найден!"));
    // A goods line with a count of 0 or less is refused by its name.
    for (const OrderGoodsLine &g : d.goods)
        if (g.materialcount <= 0)
            throw DomainError(QStringLiteral("Укажите количество товара \"%1\"!").arg(g.materialname));
}

// Each delivery must hold the pieces the order takes from it, counting as
// available what this order has already written off from it.
void checkStock(const Database &db, qint64 order, const QList<OrderGoodsLine> &goods)
{
    QHash<qint64, qint64> wanted;
    QHash<qint64, QString> names;
    // Lines from the same delivery are summed first. Two lines of 3 and 4 pieces from one delivery
    // are checked as a single 7.
    for (const OrderGoodsLine &g : goods) {
        wanted[g.kod_umaterial] += g.materialcount;
        names.insert(g.kod_umaterial, g.materialname);
    }
    for (auto i = wanted.cbegin(); i != wanted.cend(); ++i) {
        // The key must belong to a receipt row (spisanie = 0). A write-off key or an unknown key
        // is refused as out of stock.
        if (SqlQuery::scalar(db, "select 1 from UMATERIAL where kod = :b and spisanie = 0", {{"b", i.key()}}).isNull())
            throw DomainError(QStringLiteral("Отсутствует на складе товар \"%1\"").arg(names.value(i.key())));
        // A new order has written nothing off yet; write-offs made outside
        // any order carry the order key 0 too.
        const qint64 own = order == 0 ? 0 : SqlQuery::scalar(db, "select coalesce(sum(materialcount), 0) from UMATERIAL"
                                                " where kod_umaterial = :b and kod_zplan = :z and spisanie = 1",
                                            {{"b", i.key()}, {"z", order}})
                               .toLongLong();
        // For example, 2 left in the delivery and 5 already taken by this order allow up to 7. A
        // draft wanting 6 passes, while one wanting 8 is refused.
        if (i.value() > OrderEditorData::stockLeft(db, i.key()) + own)
            throw DomainError(QStringLiteral("Превышено количества! Товара \"%1\" на складе меньше.").arg(names.value(i.key())));
    }
}

// Another order of the master that day overlapping the time asks first.
void checkBusy(const Database &db, qint64 order, const OrderDraft &d, const ConfirmBusy &confirmBusy)
{
    // When the master is free, the booking proceeds. When the master is busy, confirmBusy is asked
    // if it exists; with no callback, or a "no" answer, the booking is refused.
    if (!OrderBook::masterBusy(db, order, d) || (confirmBusy && confirmBusy()))
        return;
    throw DomainError(QStringLiteral("Заказ не сохранен: мастер в это время занят."));
}

} // namespace

void OrderBook::validate(const Database &db, const OrderDraft &draft)
{
    checkDraft(db, draft);
}

bool OrderBook::masterBusy(const Database &db, qint64 order, const OrderDraft &d)
{
    const QDateTime begin = beginOf(d);
    // A zero-length order counts as one second long so it can still clash. For example,
    // 10:00–10:00 becomes 10:00:00–10:00:01.
    const QDateTime end = begin.addSecs(std::max<qint64>(lengthOf(d), 1));
    // Two workstations booking the master's day at once: the second checks
    // only after the first has committed its order.
    Engine::lockUntilCommit(db, d.kod_swork, d.date.toJulianDay());
    // busySpans leaves out the order being edited, so an order never clashes with itself.
    for (const BusySpan &other : OrderBook::busySpans(db, d.kod_swork, d.date, order))
        if (other.overlaps(begin, end))
            return true;
    return false;
}

namespace {

qint64 clientOf(Database &db, const OrderDraft &d)
{
    // An existing client key is used as given. Otherwise a client is created from the trimmed name
    // and phone under a proposed number, inside the caller's transaction.
    if (d.kod_sclient != 0)
        return d.kod_sclient;
    ClientData client;
    client.CLIENTKOD = client.proposed = Counters::propose(db, Counter::Client);
    client.CLIENTFIO = d.clientName.trimmed();
    client.CLIENTTEL = d.clientTel.trimmed();
    return ClientDirectory::add(db, client);
}

QString masterName(const Database &db, qint64 kod_swork)
{
    // This name is written into the "fio" field of each goods write-off row.
    return SqlQuery::scalar(db, "select WORKNAME from SWORK where ID = :w", {{"w", kod_swork}}).toString();
}

// A service that takes no discounts gets no card percent either.
Percent skidkaOf(const OrderServiceLine &line, Percent card) { return line.candiscount ? Percent() : card; }

// What an edit of the order still changes on a service line: the card's
// discount, the master with his share and the cost, and the subscription
// that pays for it. The name, time, price and promotion stay as booked.
Record<"ZSERVICE"> serviceTerms(const OrderDraft &d, const OrderServiceLine &l, Percent card)
{
    Record<"ZSERVICE"> row;
    // Each of these fields is also rewritten on every edit, so a change of master or client card
    // reaches lines that already exist.
    row.set("skidka", skidkaOf(l, card))
        .set("prsalary", l.prsalary)
        .set("kod_swork", d.kod_swork)
        .set("price_seb", l.price_seb)
        .set("kod_abonement", l.kod_abonement)
        .set("abonementnomer", l.abonementnomer)
        .set("abonement_priceseb", l.abonement_priceseb)
        .set("abonement_price", l.abonement_price);
    return row;
}

void insertService(Database &db, qint64 order, const OrderDraft &d, const OrderServiceLine &l, Percent card)
{
    // Adds the fields that are set only once, when a service line is inserted, to the editable
    // terms.
    serviceTerms(d, l, card)
        .set("kod_zplan", order)
        .set("zakazname", l.zakazname)
        .set("zakaztime", Seconds{l.zakaztime})
        .set("price", l.price)
        .set("zaction", l.candiscount ? Percent() : l.zaction)
        .set("candiscount", l.candiscount)
        .set("abonement_prsalary", l.abonement_prsalary)
        .insert(db);
}

void insertGoods(Database &db, qint64 order, const OrderDraft &d, const OrderGoodsLine &l, Percent card,
                 const QString &master)
{
    // The new ZMATERIAL key links the UMATERIAL write-off row to its line. Edits and deletes then
    // reach the write-off through kod_zmaterial.
    const qint64 line = Record<"ZMATERIAL">()
                            .set("kod_zplan", order)
                            .set("materialname", l.materialname)
                            .set("materialcount", l.materialcount)
                            .set("price", l.price)
                            .set("skidka", card)
                            .set("kod_swork", d.kod_swork)
                            .set("price_seb", l.price_seb)
                            .set("kod_smaterial", l.kod_smaterial)
                            .set("kod_umaterial", l.kod_umaterial)
                            .insert(db);
    // spisanie true marks the row as a write-off from the delivery. It takes the order's date, its
    // key and the master's name.
    Record<"UMATERIAL">()
        .set("kod_zmaterial", line)
        .set("kod_smaterial", l.kod_smaterial)
        .set("kod_umaterial", l.kod_umaterial)
        .set("spisanie", true)
        .set("materialcount", l.materialcount)
        .set("dt", d.date)
        .set("kod_zplan", order)
        .set("fio", master)
        .insert(db);
}

QSet<qint64> storedKeys(const Database &db, const char *table, qint64 order)
{
    QSet<qint64> keys;
    // The table name is placed into the SQL text. The callers here pass only the literals ZSERVICE
    // and ZMATERIAL.
    SqlQuery q(db, QStringLiteral("select kod from %1 where kod_zplan = :z").arg(QLatin1String(table)));
    q.bind("z", order).exec();
    while (q.next())
        keys.insert(q.value("kod").toLongLong());
    return keys;
}

void updateServices(Database &db, qint64 order, const OrderDraft &d, Percent card)
{
    QSet<qint64> gone = storedKeys(db, "ZSERVICE", order);
    for (const OrderServiceLine &l : d.services) {
        if (l.kod == 0) {
            insertService(db, order, d, l, card);
            continue;
        }
        // A key missing from the set is refused. This covers a line from another order and a key
        // repeated in the draft, whose first occurrence already removed it.
        if (!gone.remove(l.kod))
            throw DomainError(QStringLiteral("Услуга \"%1\" не относится к этому заказу!").arg(l.zakazname));
        serviceTerms(d, l, card).update(db, l.kod);
    }
    for (qint64 kod : gone)
        SqlQuery::run(db, "delete from ZSERVICE where kod = :k", {{"k", kod}});
}

void updateGoods(Database &db, qint64 order, const OrderDraft &d, Percent card)
{
    QSet<qint64> gone = storedKeys(db, "ZMATERIAL", order);
    // The master's name is looked up once for every new line in the loop.
    const QString master = masterName(db, d.kod_swork);
    for (const OrderGoodsLine &l : d.goods) {
        if (l.kod == 0) {
            insertGoods(db, order, d, l, card, master);
            continue;
        }
        if (!gone.remove(l.kod))
            throw DomainError(QStringLiteral("Товар \"%1\" не относится к этому заказу!").arg(l.materialname));
        // An edit changes only the count, discount, cost and master of a goods line. Its name,
        // price and delivery stay as booked.
        Record<"ZMATERIAL">()
            .set("materialcount", l.materialcount)
            .set("skidka", card)
            .set("price_seb", l.price_seb)
            .set("kod_swork", d.kod_swork)
            .update(db, l.kod);
        // The write-off row's count follows the line's count. checkStock has already allowed for
        // the pieces this order held.
        SqlQuery::run(db, "update UMATERIAL set materialcount = :n where kod_zmaterial = :k",
                      {{"n", l.materialcount}, {"k", l.kod}});
    }
    for (qint64 kod : gone) {
        // The write-off row is deleted before its goods line.
        SqlQuery::run(db, "delete from UMATERIAL where kod_zmaterial = :k", {{"k", kod}});
        SqlQuery::run(db, "delete from ZMATERIAL where kod = :k", {{"k", kod}});
    }
}

} // namespace

namespace OrderBook {

QString busyQuestion()
{
    return QStringLiteral("Мастер в это время занят. Записать всё равно?");
}

BookedOrder book(Database &db, const OrderDraft &draft, const ConfirmBusy &confirmBusy)
{
    Transaction transaction(db);
    checkDraft(db, draft);
    // A new order has no write-offs of its own, so 0 is passed and nothing extra counts as
    // available.
    checkStock(db, 0, draft.goods);
    checkBusy(db, 0, draft, confirmBusy);

    BookedOrder booked;
    booked.kod_sclient = clientOf(db, draft);
    // The order number is taken with next, not propose, so it is used up inside this transaction.
    booked.zakaznomer = Counters::next(db, Counter::Order);
    // The master's share is fixed when the order is booked.
    const qint64 share = SqlQuery::scalar(db, "select PR from SWORK where ID = :w and CANPR = 1", {{"w", draft.kod_swork}})
                             .toLongLong();
    booked.kod = Record<"ZPLAN">()
                     .set("zakaztimebegin", beginOf(draft))
                     .set("zakaztype", draft.zakaztype)
                     .set("kod_swork", draft.kod_swork)
                     .set("kod_sclient", booked.kod_sclient)
                     .set("dt", draft.date)
                     .set("zakaznomer", booked.zakaznomer)
                     .set("pr_work", Percent::fromWhole(share))
                     .set("zakaztimeitog", Seconds{lengthOf(draft)})
                     .set("dtadd", draft.dtadd.isValid() ? draft.dtadd : QDateTime::currentDateTime())
                     .set("prim", draft.prim)
                     .set("kod_seria", draft.series.key)
                     .set("serianomer", draft.series.index)
                     .set("seriacount", draft.series.count)
                     .insert(db);

    // The card percent is read for the order's final client, which may have been created just
    // above.
    const Percent card = OrderEditorData::cardPercent(db, booked.kod_sclient);
    for (const OrderServiceLine &l : draft.services)
        insertService(db, booked.kod, draft, l, card);
    const QString master = masterName(db, draft.kod_swork);
    for (const OrderGoodsLine &l : draft.goods)
        insertGoods(db, booked.kod, draft, l, card, master);
    transaction.commit();
    return booked;
}

BookedOrder edit(Database &db, qint64 kod, const OrderDraft &draft, const ConfirmBusy &confirmBusy)
{
    Transaction transaction(db);
    SqlQuery stored(db, "select zakaztype, zakaznomer from ZPLAN where kod = :k");
    stored.bind("k", kod).exec();
    if (!stored.next())
        throw DomainError(QStringLiteral("Заказ не найден!"));
    const Row<"ZPLAN"> order(stored);
    // An executed order can no longer be edited at all.
    if (order.as<OrderState>("zakaztype") == OrderState::Executed)
        throw DomainError(Executed);
    OrderDraft d = draft;
    // The state is taken from the stored order, so an edit never changes zakaztype. checkDraft
    // validates the stored state.
    d.zakaztype = order.as<OrderState>("zakaztype");
    checkDraft(db, d);
    // The order's key is passed so the pieces it already wrote off count as available again.
    checkStock(db, kod, d.goods);
    checkBusy(db, kod, d, confirmBusy);

    // The order keeps its key and number. The client may still be new if the draft has no client
    // key.
    BookedOrder saved{kod, order.integer("zakaznomer"), clientOf(db, d)};
    // The number, state, master's share, add date and series fields are not rewritten by an edit.
    Record<"ZPLAN">()
        .set("zakaztimebegin", beginOf(d))
        .set("zakaztimeitog", Seconds{lengthOf(d)})
        .set("kod_swork", d.kod_swork)
        .set("kod_sclient", saved.kod_sclient)
        .set("dt", d.date)
        .set("prim", d.prim)
        .update(db, kod);
    const Percent card = OrderEditorData::cardPercent(db, saved.kod_sclient);
    updateServices(db, kod, d, card);
    updateGoods(db, kod, d, card);
    transaction.commit();
    return saved;
}

QList<BusySpan> busySpans(const Database &db, qint64 kod_swork, const QDate &date, qint64 exceptOrder)
{
    // The day's orders are few; the master's are years of them, so the day's
    // index must be the one taken (the unary + keeps the master's out).
    SqlQuery others(db, "select zakaztimebegin, zakaztimeitog from ZPLAN where dt = :dt and +kod_swork = :w and kod <> :kod");
    // The date is bound through DateTime::dateValue, matching how "dt" is stored.
    others.bind("dt", DateTime::dateValue(date)).bind("w", kod_swork).bind("kod", exceptOrder).exec();
    // The Row is bound to the query once and reads whichever record each next() lands on.
    const Row<"ZPLAN"> other(others);
    QList<BusySpan> spans;
    while (others.next()) {
        const QDateTime otherBegin = other.moment("zakaztimebegin");
        // Stored zero-length orders also count as one second, matching masterBusy.
        spans.append({otherBegin, otherBegin.addSecs(std::max<qint64>(other.seconds("zakaztimeitog").value, 1))});
    }
    return spans;
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    if (SqlQuery::scalar(db, "select 1 from ZPLAN where kod = :k", {{"k", kod}}).isNull())
        throw DomainError(QStringLiteral("Заказ не найден!"));
    // Child rows go before ZPLAN in a fixed order. Write-off rows are deleted before their
    // ZMATERIAL lines, as in updateGoods, and reminders go too.
    for (const char *sql : {"delete from ZSERVICE where kod_zplan = :k", "delete from UMATERIAL where kod_zplan = :k",
                            "delete from ZMATERIAL where kod_zplan = :k", "delete from REMINDER where kod_zplan = :k",
                            "delete from ZPLAN where kod = :k"})
        SqlQuery::run(db, sql, {{"k", kod}});
    transaction.commit();
}

OrderDraft load(const Database &db, qint64 kod)
{
    OrderDraft d;
    SqlQuery order(db, "select p.kod_sclient, c.CLIENTFIO, c.CLIENTTEL, p.kod_swork, p.dt, p.zakaztimebegin,"
                       " p.zakaztimeitog, p.zakaztype, p.prim from ZPLAN p left join SCLIENT c on c.kod = p.kod_sclient"
                       " where p.kod = :k");
    order.bind("k", kod).exec();
    if (!order.next())
        throw DomainError(QStringLiteral("Заказ не найден!"));
    const Row<"ZPLAN"> plan(order);
    const Row<"SCLIENT"> client(order);
    d.kod_sclient = plan.integer("kod_sclient");
    d.clientName = client.text("CLIENTFIO");
    d.clientTel = client.text("CLIENTTEL");
    d.kod_swork = plan.integer("kod_swork");
    d.date = plan.date("dt");
    const QDateTime begin = plan.moment("zakaztimebegin");
    d.start = begin.time();
    // The end is rebuilt from the start plus the stored length. For example, 10:30 and 5400 s give
    // 12:00.
    d.end = begin.addSecs(plan.seconds("zakaztimeitog").value).time();
    d.zakaztype = plan.as<OrderState>("zakaztype");
    d.prim = plan.text("prim");

    d.services = serviceLines(db, kod);
    d.goods = goodsLines(db, kod);
    return d;
}

} // namespace OrderBook

namespace {

// The lines of one order (bound as :k), in the order they were added, each
// made from its row by `line`.
template <RecordColumns::TableName Table, class Line>
QList<Line> linesOf(const Database &db, const char *sql, qint64 order, Line (*line)(const Row<Table> &row))
{
    SqlQuery query(db, sql);
    query.bind("k", order).exec();
    // The Row reads whichever record the query is on, so each call to line sees the row just
    // fetched.
    const Row<Table> row(query);
    QList<Line> lines;
    while (query.next())
        lines.append(line(row));
    return lines;
}

OrderServiceLine serviceLine(const Row<"ZSERVICE"> &service)
{
    OrderServiceLine l;
    l.kod = service.integer("kod");
    l.zakazname = service.text("zakazname");
    l.zakaztime = service.seconds("zakaztime").value;
    l.price = service.money("price");
    l.zaction = service.percent("zaction");
    l.candiscount = service.yesNo("candiscount");
    l.prsalary = service.percent("prsalary");
    l.price_seb = service.money("price_seb");
    l.kod_abonement = service.integer("kod_abonement");
    l.abonementnomer = service.integer("abonementnomer");
    l.abonement_price = service.money("abonement_price");
    l.abonement_priceseb = service.money("abonement_priceseb");
    l.abonement_prsalary = service.percent("abonement_prsalary");
    l.skidka = service.percent("skidka");
    l.ch = service.yesNo("ch");
    return l;
}

OrderGoodsLine goodsLine(const Row<"ZMATERIAL"> &line)
{
    OrderGoodsLine l;
    l.kod = line.integer("kod");
    l.materialname = line.text("materialname");
    l.materialcount = line.integer("materialcount");
    l.price = line.money("price");
    l.price_seb = line.money("price_seb");
    l.kod_smaterial = line.integer("kod_smaterial");
    l.kod_umaterial = line.integer("kod_umaterial");
    l.skidka = line.percent("skidka");
    l.ch = line.yesNo("ch");
    return l;
}

} // namespace

namespace OrderBook {

QList<OrderServiceLine> serviceLines(const Database &db, qint64 order)
{
    // The line keys returned here are what updateServices later matches against the stored keys.
    return linesOf(db,
                   "select kod, zakazname, zakaztime, price, zaction, candiscount, prsalary, price_seb,"
                   " kod_abonement, abonementnomer, abonement_price, abonement_priceseb, abonement_prsalary,"
                   " skidka, ch from ZSERVICE where kod_zplan = :k order by kod",
                   order, serviceLine);
}

QList<OrderGoodsLine> goodsLines(const Database &db, qint64 order)
{
    // The goods lines carry their delivery key, which checkStock and the UMATERIAL write-off rows
    // rely on.
    return linesOf(db,
                   "select kod, materialname, materialcount, price, price_seb, kod_smaterial, kod_umaterial,"
                   " skidka, ch from ZMATERIAL where kod_zplan = :k order by kod",
                   order, goodsLine);
}

} // namespace OrderBook
