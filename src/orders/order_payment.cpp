/*
 * Prepares and records the payment of a client's order as a cash desk operation. figures reads the
 * card balance and the value of the order's performed lines, and proposes the client's debt. pay
 * copies the payment, ties it to the client and order and hands it to CashOperations::add.
 * orderToPay reads the order's client and date to make up the note the payment starts with.
 */
#include "orders/order_payment.h"

#include "cash/cash_orders.h"
#include "clients/client_balance.h"
#include "core/datasets/line_values.h"
#include "core/date_time.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/order_state.h"

namespace {

// Sums the lines marked ch = 1 of the order, and only while the order is Executed. Otherwise the
// joins match nothing and coalesce turns both sums into 0.
Money orderValue(const Database &db, qint64 kod_zplan)
{
    const QString services = QStringLiteral("select coalesce(sum(%1), 0) from ZSERVICE z inner join ZPLAN p"
                                            " on p.kod = z.kod_zplan where z.kod_zplan = :order"
                                            " and z.ch = 1 and %2")
                                 .arg(LineValueSql::service("z"), orderIs("p", OrderState::Executed));
    const QString goods = QStringLiteral("select coalesce(sum(%1), 0) from ZMATERIAL z inner join ZPLAN p"
                                         " on p.kod = z.kod_zplan where z.kod_zplan = :order"
                                         " and z.ch = 1 and %2")
                              .arg(LineValueSql::goods("z"), orderIs("p", OrderState::Executed));
    // Each query yields one value, read as whole units, so the two sums are added as integers
    // before becoming Money.
    auto units = [&](const QString &sql) { return SqlQuery::scalar(db, sql, {{"order", kod_zplan}}).toLongLong(); };
    return Money::fromUnits(units(services) + units(goods));
}

} // namespace

namespace OrderPayment {

OrderPaymentFigures figures(const Database &db, qint64 kod_sclient, qint64 kod_zplan)
{
    OrderPaymentFigures f;
    f.balance = ClientBalance::onCard(db, kod_sclient);
    // kod_zplan 0 stands for a payment with no order, so no query is run for it.
    f.ordered = kod_zplan == 0 ? Money() : orderValue(db, kod_zplan).toKopecks();
    // A balance of -350 proposes 350; a balance of 0 or 200 proposes 0.
    f.proposed = f.balance.isNegative() ? -f.balance : Money();
    return f;
}

SavedCashOperation pay(Database &db, qint64 kod_sclient, qint64 kod_zplan, const CashOperation &payment,
                       bool cashOrder)
{
    CashOperation op = payment;
    op.kod_sclient = kod_sclient;
    op.kod_zplan = kod_zplan;
    // The master is cleared whatever the incoming payment held.
    op.kod_swork = 0;
    // Only an empty person is filled in: a name already given is kept.
    if (op.person.isEmpty())
        op.person = CashOrders::personName(db, kod_sclient, 0);
    return CashOperations::add(db, op, cashOrder);
}

} // namespace OrderPayment

namespace OrderPayment {

OrderToPay orderToPay(const Database &db, qint64 kod_zplan)
{
    SqlQuery query(db, "select kod_sclient, zakaznomer, dt from ZPLAN where kod = :kod");
    query.bind("kod", kod_zplan);
    query.exec();
    // A missing order is refused with a DomainError rather than an empty result.
    if (!query.next())
        throw DomainError(QStringLiteral("Заказ не найден!"));
    const Row<"ZPLAN"> plan(query);
    OrderToPay order;
    order.kod_sclient = plan.integer("kod_sclient");
    order.dt = plan.date("dt");
    // The note reads "Оплата заказа №" with the order number, then the order's date as dd.MM.yyyy.
    order.note = QStringLiteral("Оплата заказа №%1 %2")
                     .arg(plan.integer("zakaznomer"))
                     .arg(order.dt.toString(QStringLiteral("dd.MM.yyyy")));
    return order;
}

} // namespace OrderPayment
