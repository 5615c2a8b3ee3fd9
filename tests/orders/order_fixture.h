#pragma once

#include "core/db/sql_query.h"
#include "orders/order_book.h"

#include "support/salon_rows.h"
#include "support/test_database.h"

#include <QDate>

// A salon open 9:00 to 20:00 in 15-minute slots, with two masters on shift
// on the working day, a client with a 5 % card, a service and a delivery of
// five pieces of shampoo.
struct OrderSalon {
    static inline const QDate Day{2026, 3, 2};

    TestDatabase t;
    Database &db = t.db();
    qint64 anna = SalonRows::employee(db, "Анна");
    qint64 bella = SalonRows::employee(db, "Белла");
    qint64 client = SalonRows::client(db, "Петрова Ольга", 7);
    qint64 shampoo = 0;
    qint64 delivery = 0;

    OrderSalon()
    {
        SqlQuery::run(db, "update SPARAM set TIMESTART = 32400, TIMEEND = 72000, TIMEIND = 900, ZAKAZNOMER = 41,"
                          " CLIENTNOMER = 7");
        SqlQuery::run(db, "update SCLIENT set CLIENTKARTAPR = 5, CLIENTTEL = '+7 900 1' where kod = :c", {{"c", client}});
        SalonRows::shift(db, anna, Day);
        SalonRows::shift(db, bella, Day);
        shampoo = SqlQuery(db, "insert into SMATERIAL (KOD_TOP, TTOP, MATERIALNAME) values (-1, 0, 'Шампунь')").insert();
        delivery = SalonRows::receipt(db, shampoo, 5, 1, SalonRows::rub("120"), SalonRows::rub("200"));
    }

    static OrderServiceLine haircut()
    {
        OrderServiceLine l;
        l.zakazname = "Стрижка";
        l.zakaztime = 3600;
        l.price = SalonRows::rub("1000");
        l.zaction = Percent::fromWhole(10);
        l.prsalary = Percent::fromWhole(40);
        l.price_seb = SalonRows::rub("300");
        return l;
    }

    OrderGoodsLine shampooLine(qint64 count) const
    {
        return {0, "Шампунь", count, SalonRows::rub("200"), SalonRows::rub("120"), shampoo, delivery};
    }

    // An order of Анна for the client from 10:00 to 11:00 with one haircut.
    OrderDraft draft(const QTime &start = {10, 0}, const QTime &end = {11, 0}) const
    {
        OrderDraft d;
        d.kod_sclient = client;
        d.clientName = "Петрова Ольга";
        d.kod_swork = anna;
        d.date = Day;
        d.start = start;
        d.end = end;
        d.zakaztype = OrderState::InWork;
        d.services = {haircut()};
        return d;
    }

    qint64 count(const char *sql) const { return SqlQuery::scalar(db, sql).toLongLong(); }
};
