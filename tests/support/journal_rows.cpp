/*
 * Writes fixture rows into the staff, journal, cash and subscription tables with plain inserts.
 * Each function that creates a row others point at returns its new key. Orders, lines, shifts,
 * bonuses and cash rows take those keys from client, employee, order and subscription. shown and
 * rowWhere read a Dataset back as text, so a test can compare values and find rows without caring
 * about stored types.
 */
#include "support/journal_rows.h"

#include "core/date_time.h"
#include "core/db/dataset_json.h"
#include "core/db/sql_query.h"

namespace JournalRows {

qint64 client(Database &db, const QString &name, bool deleted)
{
    return SqlQuery(db, "insert into SCLIENT (CLIENTFIO, CLIENTDELETE) values (:n, :d)")
        .bind("n", name).bind("d", deleted ? 1 : 0).insert();
}

qint64 employee(Database &db, const QString &name, const QDate &hired, const QDate &dismissed, Money salary,
                bool deleted)
{
    // The name fills both WORKNAME and tabnomer. OUTB is 1 exactly when a dismissal date is given,
    // and WRK is always 1.
    return SqlQuery(db, "insert into SWORK (WORKNAME, tabnomer, DATAIN, DATAOUT, OUTB, SALARY, WORKDELETE, WRK)"
                        " values (:n, :n, :in, :out, :outb, :salary, :del, 1)")
        .bind("n", name).bind("in", DateTime::dateValue(hired)).bind("out", DateTime::dateValue(dismissed))
        .bind("outb", dismissed.isValid() ? 1 : 0).bind("salary", salary).bind("del", deleted ? 1 : 0).insert();
}

qint64 order(Database &db, const Order &o)
{
    // One counter shared by every call in the process, so order numbers keep rising across tests
    // and databases: 1, then 2, and so on.
    static qint64 number = 0;
    // The start is the order's day joined with its start time, 10:00 by default. seconds is bound
    // as zakaztimeitog, 3600 by default.
    return SqlQuery(db, "insert into ZPLAN (zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork,"
                        " kod_sclient, pr_work) values (:nomer, :dt, :begin, :len, :type, :w, :c, :pr)")
        .bind("nomer", ++number).bind("dt", DateTime::dateValue(o.day))
        .bind("begin", DateTime::momentValue(QDateTime(o.day, o.start))).bind("len", o.seconds)
        .bind("type", o.zakaztype).bind("w", o.master).bind("c", o.client).bind("pr", o.prWork).insert();
}

void serviceLine(Database &db, qint64 order, const Line &l)
{
    // Booleans go in as 1 or 0. Since ch defaults to true, a line is written with ch = 1 unless
    // the test says otherwise.
    SqlQuery(db, "insert into ZSERVICE (kod_zplan, zakazname, price, price_seb, skidka, zaction, prsalary,"
                 " kod_abonement, abonement_price, abonement_priceseb, abonement_prsalary, ch)"
                 " values (:z, :name, :price, :cost, :skidka, :zaction, :pr, :ab, :abprice, :abcost, :abpr, :ch)")
        .bind("z", order).bind("name", l.name).bind("price", l.price).bind("cost", l.cost).bind("skidka", l.skidka)
        .bind("zaction", l.zaction).bind("pr", l.prsalary).bind("ab", l.abonement).bind("abprice", l.abonementPrice)
        .bind("abcost", l.abonementCost).bind("abpr", l.abonementPr).bind("ch", l.ch ? 1 : 0).exec();
}

void goodsLine(Database &db, qint64 order, const QString &name, Money price, Money cost, int count, double skidka,
               bool ch)
{
    SqlQuery(db, "insert into ZMATERIAL (kod_zplan, materialname, price, price_seb, materialcount, skidka, ch)"
                 " values (:z, :name, :price, :cost, :count, :skidka, :ch)")
        .bind("z", order).bind("name", name).bind("price", price).bind("cost", cost).bind("count", count)
        .bind("skidka", skidka).bind("ch", ch ? 1 : 0).exec();
}

void shift(Database &db, qint64 employee, const QDate &day, QTime from, QTime to)
{
    // Every shift is written with smenatype 0 and its begin and end times.
    SqlQuery::run(db, "insert into SSMENA (kod_swork, smenaday, smenatype, smenabegin, smenaend) values (:w, :d, 0, :b, :e)",
                  {{"w", employee}, {"d", DateTime::dateValue(day)}, {"b", DateTime::timeValue(from)},
                   {"e", DateTime::timeValue(to)}});
}

void mark(Database &db, qint64 employee, const QDate &day, const char *tp)
{
    // The kind is looked up by its code. If no SSMENATYPE row has that TP, the select yields
    // nothing and no row is written.
    SqlQuery::run(db, "insert into SSMENA (kod_swork, smenaday, smenatype) select :w, :d, Kod from SSMENATYPE where TP=:tp",
                  {{"w", employee}, {"d", DateTime::dateValue(day)}, {"tp", QString::fromUtf8(tp)}});
}

void bonus(Database &db, qint64 employee, const QDate &day, Money amount, bool fine)
{
    SqlQuery::run(db, "insert into BONUSWORK (kod_swork, BonusData, BonusSumma, Shtraf) values (:w, :d, :s, :f)",
                  {{"w", employee}, {"d", DateTime::dateValue(day)}, {"s", qint64(amount.units())}, {"f", fine ? 1 : 0}});
}

void calendar(Database &db, int year, int month, int hours)
{
    SqlQuery::run(db, "insert into SCALENDAR (SYEAR, SMONTH, SDAY) values (:y, :m, :h)",
                  {{"y", year}, {"m", month}, {"h", hours}});
}

qint64 cash(Database &db, const QDateTime &moment, Money amount, qint64 client, bool inCash, qint64 salary)
{
    // pr_rash is 0 for a negative amount and 1 for zero or more: -500 gives 0, and 500 gives 1.
    // kod_sarticle is always 1.
    return SqlQuery(db, "insert into SKASSA (KassaData, pr_rash, KassaMoney, KassaSumma, kod_sarticle, kod_sclient,"
                        " kod_salary) values (:dt, :in, :cash, :s, 1, :c, :salary)")
        .bind("dt", DateTime::momentValue(moment)).bind("in", amount.isNegative() ? 0 : 1).bind("cash", inCash ? 1 : 0)
        .bind("s", amount).bind("c", client).bind("salary", salary).insert();
}

qint64 subscription(Database &db, qint64 client, int visits, Money discount, const QDate &from, const QDate &to,
                    const QList<Money> &prices)
{
    // Both abonementdata and abonementdatestart take from.
    const qint64 kod = SqlQuery(db, "insert into ABONEMENTCLIENT (kod_sclient, abonementname, abonementcount,"
                                    " abonementdiscount, abonementdata, abonementdatestart, abonementdateend)"
                                    " values (:c, 'Маникюр', :n, :d, :from, :from, :to)")
                           .bind("c", client).bind("n", visits).bind("d", discount)
                           .bind("from", DateTime::dateValue(from)).bind("to", DateTime::dateValue(to)).insert();
    // Writes one service row per price, each tied to the new subscription and the same client,
    // with the amount as integer units. An empty list writes none.
    for (const Money &price : prices)
        SqlQuery::run(db, "insert into ABONEMENTCLIENTSERVICE (kod_abonementclient, kod_sclient, servicename, price)"
                          " values (:a, :c, 'Маникюр', :p)",
                      {{"a", kod}, {"c", client}, {"p", qint64(price.units())}});
    return kod;
}

QString shown(const Dataset &dataset, int row, const QString &column)
{
    const int index = dataset.requireIndex(column);
    const QVariant value = dataset.rows.at(row).at(index);
    if (value.isNull())
        return {};
    // Money and yes/no are formatted here. Any other kind goes through its JSON form and then to
    // text.
    if (dataset.columns[index].kind == ColumnKind::Money)
        return value.value<Money>().toPlainString();
    if (dataset.columns[index].kind == ColumnKind::YesNo)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return DatasetJson::value(value, dataset.columns[index].kind).toVariant().toString();
}

int rowWhere(const Dataset &dataset, const QString &column, const QString &value)
{
    // A linear scan over the shown text, so value must be written the way shown prints it (1234.5
    // for money, 1 for yes). The first match wins.
    for (int r = 0; r < dataset.rowCount(); ++r)
        if (shown(dataset, r, column) == value)
            return r;
    return -1;
}

} // namespace JournalRows
