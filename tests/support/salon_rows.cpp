/*
 * Each helper writes fixture rows with one insert per row through SqlQuery on the caller's
 * Database, filling the given columns and fixed literals for the rest. The helpers share no state.
 * The keys that client, order, receipt and employee return are what later calls take as their
 * client, order, delivery or employee argument, so a test creates the parent rows first. Only
 * subscription writes more than one row: a head row, then its service rows.
 */
#include "support/salon_rows.h"

#include "core/db/sql_query.h"

namespace SalonRows {

// Dereferences the parse result without a check, so `amount` must be text Money::parse accepts,
// such as "1234.56".
Money rub(const char *amount)
{
    return *Money::parse(QString::fromLatin1(amount));
}

qint64 client(Database &db, const QString &name, qint64 number)
{
    // Only the number and the name are written; insert() gives back the new row's key.
    SqlQuery q(db, "insert into SCLIENT (CLIENTKOD, CLIENTFIO) values (:n, :fio)");
    return q.bind("n", number).bind("fio", name).insert();
}

qint64 order(Database &db, qint64 client, int zakaztype, const QDate &day)
{
    // The day goes in as ISO text, e.g. 2026-03-02, and kod_swork is always 1.
    SqlQuery q(db, "insert into ZPLAN (dt, zakaztype, kod_sclient, kod_swork) values (:dt, :t, :c, 1)");
    return q.bind("dt", day.toString(Qt::ISODate)).bind("t", zakaztype).bind("c", client).insert();
}

void serviceLine(Database &db, qint64 order, Money price, double skidka, double zaction, bool ch)
{
    SqlQuery q(db, "insert into ZSERVICE (kod_zplan, zakazname, price, skidka, zaction, ch)"
                   " values (:o, 'Услуга', :p, :s, :a, :ch)");
    // The flag is stored as 1 or 0, and the line's name is fixed.
    q.bind("o", order).bind("p", price).bind("s", skidka).bind("a", zaction).bind("ch", ch ? 1 : 0).exec();
}

void goodsLine(Database &db, qint64 order, Money price, int count, double skidka, bool ch)
{
    SqlQuery q(db, "insert into ZMATERIAL (kod_zplan, materialname, price, materialcount, skidka, ch)"
                   " values (:o, 'Товар', :p, :n, :s, :ch)");
    q.bind("o", order).bind("p", price).bind("n", count).bind("s", skidka).bind("ch", ch ? 1 : 0).exec();
}

// Date and kod_sarticle are fixed, so rows differ only in client and sum.
void cash(Database &db, qint64 client, Money summa)
{
    SqlQuery q(db, "insert into SKASSA (KassaData, pr_rash, KassaSumma, kod_sclient, kod_sarticle)"
                   " values ('2026-03-02 12:00:00', :in, :s, :c, 1)");
    // pr_rash comes from the sign: rub("-500.00") gives 0, while zero or a positive sum gives 1.
    q.bind("in", summa.isNegative() ? 0 : 1).bind("s", summa).bind("c", client).exec();
}

qint64 subscription(Database &db, qint64 client, int count, double discount, const QList<Money> &prices)
{
    SqlQuery q(db, "insert into ABONEMENTCLIENT (kod_sclient, abonementnomer, abonementname, abonementcount,"
                   " abonementdiscount, abonementdata) values (:c, 1, 'Абонемент', :n, :d, '2026-03-01')");
    // The head row goes in first because each service row needs its key; the discount is bound as
    // Money.
    const qint64 kod = q.bind("c", client).bind("n", count).bind("d", Money::fromDouble(discount)).insert();
    // One service row per price, each carrying the head key and the client; an empty list leaves
    // the head row alone.
    for (const Money &price : prices) {
        SqlQuery s(db, "insert into ABONEMENTCLIENTSERVICE (kod_abonementclient, kod_sclient, servicename, price)"
                       " values (:a, :c, 'Услуга', :p)");
        s.bind("a", kod).bind("c", client).bind("p", price).exec();
    }
    return kod;
}

qint64 receipt(Database &db, qint64 good, qint64 count, qint64 num, Money buy, Money sell)
{
    // Written with spisanie 0, where writeOff writes 1 and points kod_umaterial back at this row's
    // key.
    SqlQuery insert(db, "insert into UMATERIAL (spisanie, num, dt, kod_smaterial, materialcount, materialprice, price,"
                        " materialkod, MATERIALARTIC) values (0, :num, '2026-03-01', :good, :count, :buy, :sell, :kod, :artic)");
    insert.bind("num", num).bind("good", good).bind("count", count).bind("buy", buy).bind("sell", sell);
    // Code and article come from `num`: num 7 gives "ВК-7" and "А-7".
    insert.bind("kod", QStringLiteral("ВК-%1").arg(num)).bind("artic", QStringLiteral("А-%1").arg(num));
    return insert.insert();
}

void writeOff(Database &db, qint64 delivery, qint64 good, qint64 count)
{
    // Uses the one-shot run with a binding list, since no key is needed back.
    SqlQuery::run(db, "insert into UMATERIAL (spisanie, dt, kod_smaterial, materialcount, kod_umaterial)"
                      " values (1, '2026-03-02', :good, :count, :delivery)",
                  {{"good", good}, {"count", count}, {"delivery", delivery}});
}

qint64 employee(Database &db, const QString &name)
{
    // Every other column is a fixed literal.
    SqlQuery q(db, "insert into SWORK (WORKNAME, DATAIN, CANPR, PR, WRK) values (:n, '2025-01-01', 1, 40, 1)");
    return q.bind("n", name).insert();
}

qint64 shift(Database &db, qint64 employee, const QDate &day, int smenatype)
{
    SqlQuery q(db, "insert into SSMENA (kod_swork, smenaday, smenatype, smenabegin, smenaend)"
                   " values (:w, :d, :t, 32400, 72000)");
    // The begin and end values are fixed; only the employee, the day (as ISO text) and the type
    // vary.
    return q.bind("w", employee).bind("d", day.toString(Qt::ISODate)).bind("t", smenatype).insert();
}

} // namespace SalonRows
