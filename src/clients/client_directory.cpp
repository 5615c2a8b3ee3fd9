#include "clients/client_directory.h"

#include "clients/client_account.h"
#include "core/counters.h"
#include "core/db/dataset.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace {

struct CardType {
    QString name;
    Percent percent;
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
    const Row<"SKARTA"> card(type);
    return {card.text("KARTANAME"), card.percent("KARTAPR")};
}

Record<"SCLIENT"> clientRow(const ClientData &c, const CardType &card)
{
    Record<"SCLIENT"> row;
    row.set("CLIENTKOD", c.CLIENTKOD)
        .set("CLIENTFIO", c.CLIENTFIO)
        .set("CLIENTTEL", c.CLIENTTEL)
        .set("CLIENTTEL2", c.CLIENTTEL2)
        .set("CLIENTADRES", c.CLIENTADRES)
        .set("CLIENTDAY", c.CLIENTDAY)
        .set("CLIENTKARTA", c.CLIENTKARTA)
        .set("CLIENTKARTADATA", c.CLIENTKARTADATA)
        .set("CLIENTKARTANAME", card.name)
        .set("CLIENTKARTAPR", card.percent)
        .set("CLIENTBLACK", c.CLIENTBLACK)
        .set("CLIENTPRIM", c.CLIENTPRIM);
    return row;
}

} // namespace

namespace ClientDirectory {

QStringList names(const Database &db)
{
    // Read as a dataset reads texts, from the UTF-8 the file stores: fifty
    // thousand names converted by SQLite one at a time cost more than the
    // rest of the report window that lists them.
    SqlQuery query(db, "select CLIENTFIO from SCLIENT where CLIENTDELETE = 0 order by kod");
    query.exec();
    const Dataset clients = Dataset::read(query, {"SCLIENT"});
    const int name = clients.requireIndex(u"CLIENTFIO");
    QStringList names;
    names.reserve(clients.rowCount());
    for (int row = 0; row < clients.rowCount(); ++row)
        names << clients.text(row, name);
    return names;
}

qint64 add(Database &db, const ClientData &client, qint64 draft)
{
    Transaction transaction(db);
    // Numbered first: the counter, locked until the end, makes another
    // workstation's check of the same number wait for this client.
    ClientData numbered = client;
    numbered.CLIENTKOD = Counters::take(db, Counter::Client, client.CLIENTKOD, client.proposed);
    const CardType card = check(db, 0, numbered);
    const qint64 kod = clientRow(numbered, card).set("CLIENTDELETE", false).set("CLIENTPRFIX", false).insert(db);
    ClientAccount::moveDraft(db, draft, kod);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const ClientData &client)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SCLIENT", "kod", kod, QStringLiteral("Клиент не найден!"));
    const CardType card = check(db, kod, client);
    clientRow(client, card).update(db, kod);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    if (SqlQuery::scalar(db, "select kod from SCLIENT where kod = :kod and CLIENTDELETE = 0", {{"kod", kod}}).isNull())
        throw DomainError(QStringLiteral("Клиент не найден!"));
    Record<"SCLIENT">().set("CLIENTDELETE", true).update(db, kod);
    transaction.commit();
}

} // namespace ClientDirectory
