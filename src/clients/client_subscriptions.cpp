/*
 * Sells, changes and removes clients' subscriptions, and works out the amounts the sale dialog
 * proposes. Each write runs in one Transaction that is committed last. check validates the sale
 * and yields the type's name, and subscriptionRow builds the fields that a sale and a change
 * share. copyServices snapshots the type's services into ABONEMENTCLIENTSERVICE, and takePayment
 * records the cash taken through ClientAccount. visitPrices, typeCount and cardPercent read the
 * figures that quote combines, and quote itself touches no database.
 */
#include "clients/client_subscriptions.h"

#include "clients/client_account.h"
#include "core/counters.h"
#include "core/datasets/line_values.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

#include <algorithm>

namespace {

// Refuses a sale the salon cannot keep; gives the type's name.
QString check(const Database &db, const SubscriptionSale &sale)
{
    // The name is read before the kod test so that one query serves both: a zero key and a type no
    // longer in SABONEMENT both give a null name and the same refusal.
    const QVariant name = SqlQuery::scalar(db, "select abonementname from SABONEMENT where kod = :kod",
                                           {{"kod", sale.kod_abonement}});
    if (sale.kod_abonement == 0 || name.isNull())
        throw DomainError(QStringLiteral("Выберите абонемент!"));
    InputCheck("ABONEMENTCLIENT")
        .that(sale.abonementcount >= 1, QStringLiteral("Количество посещений должно быть не меньше 1!"))
        .that(sale.abonementdatestart.isValid() && sale.abonementdateend.isValid(),
              QStringLiteral("Укажите даты начала и окончания!"))
        .that(!(sale.abonementdatestart > sale.abonementdateend),
              QStringLiteral("Дата окончания не может быть раньше даты начала!"))
        .that(!(sale.toCash < Money()), QStringLiteral("Сумма \"В кассу\" не может быть меньше нуля!"))
        .payment(sale.toCash, QStringLiteral("В кассу"))
        .done();
    // The list of types shows the first 50 characters, and the sale keeps the name as shown.
    return name.toString().left(50);
}

// Copies every service of type `type`, in key order, as rows of subscription `subscription`, so
// that later price changes to the type leave what was sold as it was. The Row reads whichever
// record the query's next() has reached.
void copyServices(Database &db, qint64 subscription, qint64 kod_sclient, qint64 type)
{
    SqlQuery services(db, "select AServiceName, AServiceTime, AServiceSumma, AServicePrice, AServicePrSalary"
                          " from SASERVICE where kod_sabonement = :type order by kod");
    services.bind("type", type);
    services.exec();
    const Row<"SASERVICE"> service(services);
    while (services.next())
        Record<"ABONEMENTCLIENTSERVICE">()
            .set("kod_abonementclient", subscription)
            .set("kod_sclient", kod_sclient)
            .set("servicename", service.text("aservicename"))
            .set("tm", service.seconds("aservicetime"))
            .set("price_seb", service.money("aservicesumma"))
            .set("price", service.money("aserviceprice"))
            .set("pr_salary", service.percent("aserviceprsalary"))
            .insert(db);
}

void takePayment(Database &db, qint64 kod_sclient, const SubscriptionSale &sale)
{
    // A sale with nothing for the cash desk records no payment row at all.
    if (sale.toCash.isZero())
        return;
    // The payment's moment and the date in its note both come from this one value, so they cannot
    // fall on different days around midnight.
    const QDateTime now = sale.soldAt.isValid() ? sale.soldAt : QDateTime::currentDateTime();
    ClientPayment payment;
    payment.KassaData = now;
    payment.KassaSumma = sale.toCash;
    payment.KassaMoney = true;
    // The note shows the number as passed in; sell and change both pass the number actually
    // stored, not the one the dialog offered.
    payment.KassaPrim = QStringLiteral("Абонемент №:%1 от %2").arg(sale.abonementnomer).arg(now.date().toString("dd.MM.yyyy"));
    payment.kod_sarticle = ClientSubscriptions::SaleArticle;
    ClientAccount::add(db, kod_sclient, payment);
}

// Holds only the columns that a sale and a change both write. Client, number and sale day are left
// out: sell adds them, and change leaves them as stored. The discount is read from the card type
// at this moment.
Record<"ABONEMENTCLIENT"> subscriptionRow(const Database &db, const SubscriptionSale &sale, const QString &name)
{
    Record<"ABONEMENTCLIENT"> row;
    row.set("abonementname", name)
        .set("kod_abonement", sale.kod_abonement)
        .set("abonementdatestart", sale.abonementdatestart)
        .set("abonementdateend", sale.abonementdateend)
        .set("abonementcount", sale.abonementcount)
        .set("abonementdiscount", ClientSubscriptions::cardPercent(db, sale.kod_skarta))
        .set("kod_skarta", sale.kod_skarta);
    return row;
}

} // namespace

namespace ClientSubscriptions {

Money visitPrices(const Database &db, qint64 kod_abonement)
{
    // coalesce turns a type with no services, or no such type, into 0 instead of null.
    return Money::fromUnits(SqlQuery::scalar(db, "select coalesce(sum(aserviceprice), 0) from SASERVICE"
                                                 " where kod_sabonement = :kod",
                                             {{"kod", kod_abonement}})
                                .toLongLong());
}

qint64 typeCount(const Database &db, qint64 kod_abonement)
{
    const QVariant count =
        SqlQuery::scalar(db, "select abonementcount from SABONEMENT where kod = :kod", {{"kod", kod_abonement}});
    // Null covers both a missing type and a type row with an empty count.
    return count.isNull() ? 1 : count.toLongLong();
}

Percent cardPercent(const Database &db, qint64 kod_skarta)
{
    const QVariant percent = SqlQuery::scalar(db, "select KARTAPR from SKARTA where KOD = :kod", {{"kod", kod_skarta}});
    // Card key 0, or a card no longer in SKARTA, gives no discount.
    return percent.isNull() ? Percent() : Percent::fromWhole(percent.toLongLong());
}

SubscriptionQuote quote(Money visitPrices, qint64 count, Percent cardPercent, Money balance)
{
    SubscriptionQuote q;
    q.cost = visitPrices * count;
    // Because the balance is subtracted, a debt adds to the sum: discounted 5 000,00 with a
    // balance of −200,00 proposes 5 200,00 for the cash desk.
    q.discounted = LineValue::subscription(count, visitPrices, cardPercent);
    // A credit larger than the price leaves nothing to take, not money to hand
    // back; what goes to the cash desk is whole kopecks (1 666,6667 a visit
    // three times is 5 000,00, not 5 000,0001).
    q.toCash = std::max(Money(), (q.discounted - balance).toKopecks());
    return q;
}

qint64 sell(Database &db, qint64 kod_sclient, const SubscriptionSale &sale)
{
    // The number is taken only after check passes, so a refused sale uses up no counter value. The
    // commit comes after the payment, so the subscription, its service copies and the payment are
    // committed together.
    Transaction transaction(db);
    const QString name = check(db, sale);
    SubscriptionSale numbered = sale;
    // numbered carries the number the counter gave onward, to both the row and the payment note.
    numbered.abonementnomer = Counters::take(db, Counter::Subscription, sale.abonementnomer, sale.proposed);
    const qint64 kod = subscriptionRow(db, numbered, name)
                           .set("kod_sclient", kod_sclient)
                           .set("abonementnomer", numbered.abonementnomer)
                           .set("abonementdata", sale.soldAt.isValid() ? sale.soldAt.date() : QDate::currentDate())
                           .insert(db);
    copyServices(db, kod, kod_sclient, sale.kod_abonement);
    takePayment(db, kod_sclient, numbered);
    transaction.commit();
    return kod;
}

void change(Database &db, qint64 kod, const SubscriptionSale &sale)
{
    Transaction transaction(db);
    // The client is needed for the service copies and the payment. The old type tells whether the
    // services must be renewed.
    SqlQuery stored(db, "select kod_sclient, kod_abonement, abonementnomer from ABONEMENTCLIENT where kod = :kod");
    stored.bind("kod", kod);
    stored.exec();
    if (!stored.next())
        throw DomainError(QStringLiteral("Абонемент не найден!"));
    const Row<"ABONEMENTCLIENT"> old(stored);
    const qint64 kod_sclient = old.integer("kod_sclient");
    const qint64 oldType = old.integer("kod_abonement");
    SubscriptionSale kept = sale;
    // The dialog's number is ignored; the stored one is kept, and the payment note shows it.
    kept.abonementnomer = old.integer("abonementnomer");
    const QString name = check(db, kept);
    subscriptionRow(db, kept, name).update(db, kod);
    // With the same type, the existing copies keep the prices they were sold at. A new type
    // replaces them all with the type's current services.
    if (kept.kod_abonement != oldType) {
        SqlQuery::run(db, "delete from ABONEMENTCLIENTSERVICE where kod_abonementclient = :kod", {{"kod", kod}});
        copyServices(db, kod, kod_sclient, kept.kod_abonement);
    }
    // A change can take a further payment; any earlier payment for the subscription is left as it
    // was.
    takePayment(db, kod_sclient, kept);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    // The service copies are deleted before the subscription they belong to, both inside one
    // transaction.
    SqlQuery::run(db, "delete from ABONEMENTCLIENTSERVICE where kod_abonementclient = :kod", {{"kod", kod}});
    SqlQuery::run(db, "delete from ABONEMENTCLIENT where kod = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace ClientSubscriptions
