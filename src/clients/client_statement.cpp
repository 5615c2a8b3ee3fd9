/*
 * Builds a client's statement document from a template: a title band with the client's card, then
 * up to four sections (subscriptions, services, goods, cash rows), then a totals band. Each
 * section runs one query whose conditions come from Scope, pastes its bands through Section and
 * returns its total. The totals give ordered against paid, and their difference is the balance.
 * Calls must run in the order used by statement, because bands are pasted one after another and
 * each SetValue fills markers of the band pasted last.
 */
#include "clients/client_statement.h"

#include "core/datasets/line_values.h"
#include "core/date_time.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/money.h"
#include "core/order_state.h"
#include "core/reports/a7rep.h"
#include "core/reports/salon_document.h"

#include <QVariant>

#include <utility>

namespace {

// An invalid date, such as a birthday never given, prints as an empty cell text.
QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A null QVariant leaves the cell empty instead of writing an invalid date.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// The conditions a statement's sections add for its period; none for the
// whole history, whose lines are those marked done.
struct Scope {
    // Null means the whole history; otherwise it points at the caller's period, which must outlive
    // the Scope.
    const StatementPeriod *period = nullptr;

    // Orders `b` and their lines `a`.
    QString lines() const
    {
        // For the whole history only lines marked done count; no condition on the order's state is
        // added.
        if (!period)
            return QStringLiteral(" and a.ch = 1");
        // Orders dated from the first to the last day inclusive; only with completedOnly are lines
        // limited to marked lines of completed orders, otherwise every line of those orders is
        // listed.
        return QStringLiteral(" and b.dt >= :from and b.dt <= :to")
               + (period->completedOnly ? " and " + orderIs("b", OrderState::Executed) + " and a.ch = 1" : QString());
    }
    QString subscriptions() const
    {
        // Subscriptions are picked by their sale date, both ends inclusive.
        return period ? QStringLiteral(" and a.abonementdata >= :from and a.abonementdata <= :to") : QString();
    }
    QString payments() const
    {
        // KassaData is read as a moment, so the upper bound is exclusive at days.after(); a cash
        // row made at any hour of the last day still counts.
        return period ? QStringLiteral(" and a.KassaData >= :from and a.KassaData < :after") : QString();
    }
    // Runs a section's statement for the client, narrowed by `conditions`,
    // one of the texts above, whose days it binds.
    void exec(SqlQuery &q, qint64 client, const QString &conditions) const
    {
        // The client and the days are bound after the statement is built from the same conditions
        // text, so both must use the same text.
        q.bind(QStringLiteral(":client"), client);
        bind(q, conditions);
        q.exec();
    }

private:
    void bind(SqlQuery &q, const QString &conditions) const
    {
        // Each day is bound only when its placeholder occurs in the conditions. The whole-history
        // texts carry none, so nothing is bound for them.
        const std::pair<QString, QDate> days[] = {{QStringLiteral(":from"), period ? period->days.first : QDate()},
                                                  {QStringLiteral(":to"), period ? period->days.last : QDate()},
                                                  {QStringLiteral(":after"), period ? period->days.after() : QDate()}};
        for (const auto &[name, day] : days)
            if (conditions.contains(name))
                q.bind(name, day);
    }
};

// One section of the statement: its title band goes in before the first
// line and its foot band with the section's total after the last, so a
// client with nothing of a kind gets no empty section.
class Section
{
public:
    // Takes the names of the title, line and foot bands and the marker in the foot that receives
    // the total.
    Section(TA7Rep &rep, QString title, QString line, QString foot, QString totalMarker)
        : m_rep(rep), m_title(std::move(title)), m_line(std::move(line)), m_foot(std::move(foot)),
          m_totalMarker(std::move(totalMarker))
    {
    }

    // Pastes the band of a line worth `value`; its other values follow.
    void addLine(Money value)
    {
        // The title band goes in once, before the first line only.
        if (!m_any)
            m_rep.PasteBand(m_title);
        m_any = true;
        m_rep.PasteBand(m_line);
        // The total adds the value given, not what the line band later shows.
        m_total += value;
    }

    Money close()
    {
        // With no lines neither foot nor total is written, but the zero total is still returned
        // for the totals band.
        if (m_any) {
            m_rep.PasteBand(m_foot);
            m_rep.SetValue(m_totalMarker, QVariant::fromValue(m_total));
        }
        return m_total;
    }

private:
    TA7Rep &m_rep;
    QString m_title, m_line, m_foot, m_totalMarker;
    Money m_total;
    bool m_any = false;
};

// Opens the statement with its title: the salon and the client's card.
void fillTitle(TA7Rep &rep, const Database &db, const Row<"SCLIENT"> &client)
{
    // Opens the template; it must come before any band is pasted.
    openSalonDocument(rep, db, QStringLiteral("Сведения о клиенте.xlsx"));
    rep.SetValue(QStringLiteral("#fio#"), client.text("CLIENTFIO"));
    rep.SetValue(QStringLiteral("#numclient#"), QString::number(client.integer("CLIENTKOD")));
    rep.SetValue(QStringLiteral("#dr#"), dateText(client.date("CLIENTDAY")));
    rep.SetValue(QStringLiteral("#tel#"), client.text("CLIENTTEL"));
    rep.SetValue(QStringLiteral("#adress#"), client.text("CLIENTADRES"));
    rep.SetValue(QStringLiteral("#prim#"), client.text("CLIENTPRIM"));
    // With a card name "Gold" and number "123" the line reads "Gold (№ 123 от <card date>)". If
    // only one of them is filled, the rest of the brackets still appear, with the missing parts
    // empty.
    const QString cardName = client.text("CLIENTKARTANAME");
    const QString card = client.text("CLIENTKARTA");
    // A client without a card gets an empty line, not " (№  от )".
    const QString discount = cardName.isEmpty() && card.isEmpty()
                                 ? QString()
                                 : cardName + QStringLiteral(" (№ ") + card + QStringLiteral(" от ")
                                       + dateText(client.date("CLIENTKARTADATA")) + QLatin1Char(')');
    rep.SetValue(QStringLiteral("#discount#"), discount);
}

// The subscriptions sold to the client: each is worth its count times the
// price of its services less its discount.
Money fillSubscriptions(TA7Rep &rep, const Database &db, qint64 client, const Scope &scope)
{
    // The same text is appended to the statement and handed to exec, which binds the days it
    // names.
    const QString conditions = scope.subscriptions();
    // The sum of each subscription's service prices is joined in; coalesce makes a subscription
    // without services count with a price sum of 0.
    SqlQuery q(db, QStringLiteral(
                       "select a.abonementname, a.abonementcount, a.abonementdatestart, a.abonementdateend, "
                       "a.abonementdiscount, coalesce(s.pricesum, 0) as pricesum "
                       "from ABONEMENTCLIENT a "
                       "left join (select kod_abonementclient, sum(price) as pricesum from ABONEMENTCLIENTSERVICE "
                       "group by kod_abonementclient) s on s.kod_abonementclient = a.kod "
                       "where a.kod_sclient = :client") + conditions + " order by a.abonementdata, a.kod");
    scope.exec(q, client, conditions);
    Section section(rep, QStringLiteral("Abonent"), QStringLiteral("AbonentLine"), QStringLiteral("AbonentFoot"),
                    QStringLiteral("#abonementsumma#"));
    // Built once over the query and read after each next(), so it always sees the current row.
    const Row<"ABONEMENTCLIENT"> subscription(q);
    while (q.next()) {
        // The discount is taken once off the whole subscription, as the balance and the sale take it.
        const Money price = LineValue::subscription(subscription.integer("abonementcount"),
                                                    Money::fromUnits(q.value("pricesum").toLongLong()),
                                                    subscription.percent("abonementdiscount"));
        // The line band is pasted first, so the values set next land in that band.
        section.addLine(price);
        rep.SetValue(QStringLiteral("#abonementname#"), subscription.text("abonementname"));
        rep.SetValue(QStringLiteral("#abonementcount#"), subscription.integer("abonementcount"));
        rep.SetValue(QStringLiteral("#abonementprice#"), QVariant::fromValue(price));
        rep.SetValue(QStringLiteral("#abonementstart#"), dateValue(subscription.date("abonementdatestart")));
        rep.SetValue(QStringLiteral("#abonementend#"), dateValue(subscription.date("abonementdateend")));
    }
    return section.close();
}

// The services of the client's orders in the scope, at their price less
// the discount and the promotion, as the balance counts them.
Money fillServices(TA7Rep &rep, const Database &db, qint64 client, const Scope &scope)
{
    const QString conditions = scope.lines();
    SqlQuery q(db, QStringLiteral(
                       "select b.zakaznomer, b.dt, b.zakaztype, b.zakaztimebegin, a.zakazname, a.price, a.skidka, a.zaction, a.candiscount "
                       "from ZSERVICE a inner join ZPLAN b on b.kod = a.kod_zplan "
                       "where b.kod_sclient = :client") + conditions + " order by b.dt, b.zakaztimebegin, b.kod, a.kod");
    scope.exec(q, client, conditions);
    Section section(rep, QStringLiteral("ZakazTitle"), QStringLiteral("ZakazLine"), QStringLiteral("ZakazFoot"),
                    QStringLiteral("#uslugisumma#"));
    const Row<"ZSERVICE"> line(q);
    const Row<"ZPLAN"> order(q);
    while (q.next()) {
        // The line's value from its price, discount, promotion and whether a discount applies, as
        // LineValue works it out.
        const Money price = LineValue::service(line.money("price"), line.percent("skidka"), line.percent("zaction"),
                                               line.yesNo("candiscount"));
        section.addLine(price);
        rep.SetValue(QStringLiteral("#usluginum#"), order.integer("zakaznomer"));
        rep.SetValue(QStringLiteral("#uslugidt#"), dateValue(order.date("dt")));
        rep.SetValue(QStringLiteral("#usluginame#"), line.text("zakazname"));
        // Only a completed order shows when it was done.
        const QDateTime start = order.moment("zakaztimebegin");
        // A single space, not an empty text, fills the cell for orders not completed or without a
        // start moment.
        rep.SetValue(QStringLiteral("#uslugidtend#"), order.integer("zakaztype") == int(OrderState::Executed) && start.isValid()
                                                          ? start.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                                                          : QStringLiteral(" "));
        rep.SetValue(QStringLiteral("#uslugiprice#"), QVariant::fromValue(price));
    }
    return section.close();
}

// The goods of the client's orders in the scope: price times count less the discount.
Money fillGoods(TA7Rep &rep, const Database &db, qint64 client, const Scope &scope)
{
    const QString conditions = scope.lines();
    SqlQuery q(db, QStringLiteral(
                       "select a.materialname, a.materialcount, a.price, a.skidka "
                       "from ZMATERIAL a inner join ZPLAN b on b.kod = a.kod_zplan "
                       "where b.kod_sclient = :client") + conditions + " order by b.dt, b.zakaztimebegin, b.kod, a.kod");
    scope.exec(q, client, conditions);
    Section section(rep, QStringLiteral("MaterialTitle"), QStringLiteral("MaterialLine"), QStringLiteral("MaterialFoot"),
                    QStringLiteral("#materialsumma#"));
    const Row<"ZMATERIAL"> line(q);
    while (q.next()) {
        // Price times count less the discount, worked out by LineValue::goods.
        const Money price = LineValue::goods(line.money("price"), line.integer("materialcount"), line.percent("skidka"));
        section.addLine(price);
        rep.SetValue(QStringLiteral("#materialname#"), line.text("materialname"));
        rep.SetValue(QStringLiteral("#materialcount#"), line.integer("materialcount"));
        rep.SetValue(QStringLiteral("#materialprice#"), QVariant::fromValue(price));
    }
    return section.close();
}

// The client's cash rows in the scope, with their article when they have one.
Money fillPayments(TA7Rep &rep, const Database &db, qint64 client, const Scope &scope)
{
    const QString conditions = scope.payments();
    SqlQuery q(db, QStringLiteral(
                       "select a.KassaData, a.KassaSumma, a.KassaPrim, b.ArticleName "
                       "from SKASSA a left outer join SARTICLE b on b.Kod = a.kod_sarticle "
                       "where a.kod_sclient = :client") + conditions + " order by a.KassaData, a.Kod");
    scope.exec(q, client, conditions);
    Section section(rep, QStringLiteral("KassaTitle"), QStringLiteral("KassaLine"), QStringLiteral("KassaFoot"),
                    QStringLiteral("#kassasumma#"));
    const Row<"SKASSA"> payment(q);
    const Row<"SARTICLE"> article(q);
    while (q.next()) {
        // The cash row's amount is added to the section total exactly as stored.
        const Money sum = payment.money("KassaSumma");
        section.addLine(sum);
        const QDateTime moment = payment.moment("KassaData");
        // Only the day of the moment is shown; a missing moment leaves the cell empty.
        rep.SetValue(QStringLiteral("#kassadt#"), moment.isValid() ? moment.toString(QStringLiteral("dd.MM.yyyy")) : QString());
        rep.SetValue(QStringLiteral("#kassaname#"), article.text("ArticleName"));
        rep.SetValue(QStringLiteral("#kassaprice#"), QVariant::fromValue(sum));
        rep.SetValue(QStringLiteral("#kassaprim#"), payment.text("KassaPrim"));
    }
    return section.close();
}

QString statement(const Database &db, qint64 kod, const Scope &scope, DocumentSink *sink)
{
    // An unknown key returns an empty string and produces no document.
    SqlQuery client(db, QStringLiteral("select * from SCLIENT where kod = :kod"));
    client.bind(QStringLiteral(":kod"), kod);
    client.exec();
    if (!client.next())
        return {};

    const Row<"SCLIENT"> card(client);
    TA7Rep rep(sink);
    fillTitle(rep, db, card);
    // Subscriptions, services and goods add up to what was ordered; cash rows alone make up what
    // was paid.
    Money ordered = fillSubscriptions(rep, db, kod, scope);
    ordered += fillServices(rep, db, kod, scope);
    ordered += fillGoods(rep, db, kod, scope);
    const Money paid = fillPayments(rep, db, kod, scope);

    // The totals band always goes in, even for a client with no sections at all.
    rep.PasteBand(QStringLiteral("ItogoTitle"));
    rep.PasteBand(QStringLiteral("ItogoLine"));
    rep.SetValue(QStringLiteral("#itogozakazano#"), QVariant::fromValue(ordered));
    rep.SetValue(QStringLiteral("#itogooplacheno#"), QVariant::fromValue(paid));
    // Negative when the client owes. For example, 1000 paid against 1200 ordered gives -200.
    rep.SetValue(QStringLiteral("#itogobalance#"), QVariant::fromValue(paid - ordered));
    // Shows the document under the client's name and returns what Show returns.
    return rep.Show(card.text("CLIENTFIO"));
}

} // namespace

QString XLSSvedClient(const Database &db, qint64 kod, DocumentSink *sink)
{
    // A Scope with no period covers the whole history, counting only lines marked done.
    return statement(db, kod, Scope{}, sink);
}

QString XLSSvedClient(const Database &db, qint64 kod, const StatementPeriod &period, DocumentSink *sink)
{
    // Scope keeps only a pointer to period, which stays alive for the whole call.
    return statement(db, kod, Scope{&period}, sink);
}
