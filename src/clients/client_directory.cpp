#include "clients/client_directory.h"

#include "core/counters.h"
#include "core/date_time.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace {

struct CardType {
    QString name;
    qint64 percent = 0;
};

// Refuses bad input; returns the card type whose name and percent the client takes.
CardType check(const Database &db, qint64 kod, const ClientData &c)
{
    InputCheck("SCLIENT")
        .required(c.CLIENTFIO, QStringLiteral("Укажите Ф.И.О. клиента!"))
        .that(c.CLIENTKOD > 0, QStringLiteral("Укажите № п/п клиента!"))
        .fits("CLIENTFIO", c.CLIENTFIO, "Ф.И.О.")
        .fits("CLIENTTEL", c.CLIENTTEL, "Конт. тел")
        .fits("CLIENTTEL2", c.CLIENTTEL2, "Доп. тел")
        .fits("CLIENTADRES", c.CLIENTADRES, "Адрес")
        .fits("CLIENTPRIM", c.CLIENTPRIM, "Примечание")
        .fits("CLIENTKARTA", c.CLIENTKARTA, "№ карты")
        .done();
    // The order editor finds a client by number, so two clients may not share one.
    const QVariant other = SqlQuery::scalar(
        db, "select CLIENTFIO from SCLIENT where CLIENTKOD = :n and kod <> :kod and CLIENTDELETE = 0",
        {{"n", c.CLIENTKOD}, {"kod", kod}});
    if (!other.isNull())
        throw DomainError(QStringLiteral("№ п/п %1 уже у клиента %2!").arg(c.CLIENTKOD).arg(other.toString()));

    if (c.kod_skarta == 0)
        return {};
    SqlQuery type(db, "select KARTANAME, KARTAPR from SKARTA where KOD = :kod");
    type.bind("kod", c.kod_skarta);
    type.exec();
    if (!type.next())
        throw DomainError(QStringLiteral("Выбранный вид дисконтной карты не найден!"));
    return {type.value(0).toString(), type.value(1).toLongLong()};
}

void bindClient(SqlQuery &q, const ClientData &c, const CardType &card)
{
    q.bind("CLIENTKOD", c.CLIENTKOD)
        .bind("CLIENTFIO", c.CLIENTFIO)
        .bind("CLIENTTEL", c.CLIENTTEL)
        .bind("CLIENTTEL2", c.CLIENTTEL2)
        .bind("CLIENTADRES", c.CLIENTADRES)
        .bind("CLIENTDAY", DateTime::dateValue(c.CLIENTDAY))
        .bind("CLIENTKARTA", c.CLIENTKARTA)
        .bind("CLIENTKARTADATA", DateTime::dateValue(c.CLIENTKARTADATA))
        .bind("CLIENTKARTANAME", card.name)
        .bind("CLIENTKARTAPR", card.percent)
        .bind("CLIENTBLACK", c.CLIENTBLACK ? 1 : 0)
        .bind("CLIENTPRIM", c.CLIENTPRIM);
}

} // namespace

namespace ClientDirectory {

qint64 add(Database &db, const ClientData &client)
{
    Transaction transaction(db);
    const CardType card = check(db, 0, client);
    Counters::take(db, Counter::Client, client.CLIENTKOD);
    SqlQuery insert(db,
                    "insert into SCLIENT (CLIENTDELETE, CLIENTKOD, CLIENTFIO, CLIENTTEL, CLIENTTEL2, CLIENTADRES,"
                    " CLIENTDAY, CLIENTKARTA, CLIENTKARTADATA, CLIENTKARTANAME, CLIENTKARTAPR, CLIENTBLACK, CLIENTPRIM,"
                    " CLIENTPRFIX)"
                    " values (0, :CLIENTKOD, :CLIENTFIO, :CLIENTTEL, :CLIENTTEL2, :CLIENTADRES, :CLIENTDAY, :CLIENTKARTA,"
                    " :CLIENTKARTADATA, :CLIENTKARTANAME, :CLIENTKARTAPR, :CLIENTBLACK, :CLIENTPRIM, 0)");
    bindClient(insert, client, card);
    const qint64 kod = insert.insert();
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const ClientData &client)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SCLIENT", "kod", kod, QStringLiteral("Клиент не найден!"));
    const CardType card = check(db, kod, client);
    SqlQuery update(db,
                    "update SCLIENT set CLIENTKOD = :CLIENTKOD, CLIENTFIO = :CLIENTFIO, CLIENTTEL = :CLIENTTEL,"
                    " CLIENTTEL2 = :CLIENTTEL2, CLIENTADRES = :CLIENTADRES, CLIENTDAY = :CLIENTDAY,"
                    " CLIENTKARTA = :CLIENTKARTA, CLIENTKARTADATA = :CLIENTKARTADATA,"
                    " CLIENTKARTANAME = :CLIENTKARTANAME, CLIENTKARTAPR = :CLIENTKARTAPR, CLIENTBLACK = :CLIENTBLACK,"
                    " CLIENTPRIM = :CLIENTPRIM where kod = :kod");
    bindClient(update, client, card);
    update.bind("kod", kod);
    update.exec();
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SCLIENT", "kod", kod, QStringLiteral("Клиент не найден!"));
    // The services of the client's subscriptions go with them, also those
    // whose own client link was never filled in.
    SqlQuery::run(db,
                  "delete from ABONEMENTCLIENTSERVICE where kod_sclient = :kod"
                  " or kod_abonementclient in (select kod from ABONEMENTCLIENT where kod_sclient = :kod)",
                  {{"kod", kod}});
    SqlQuery::run(db, "delete from ABONEMENTCLIENT where kod_sclient = :kod", {{"kod", kod}});
    SqlQuery::run(db, "delete from SKASSA where kod_sclient = :kod", {{"kod", kod}});
    SqlQuery::run(db, "delete from SCLIENT where kod = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace ClientDirectory
