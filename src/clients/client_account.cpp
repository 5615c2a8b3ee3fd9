#include "clients/client_account.h"

#include "core/db/engine.h"
#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>

namespace {

Record<"SKASSA"> paymentRow(const ClientPayment &p)
{
    InputCheck("SKASSA")
        .that(p.KassaData.isValid(), QStringLiteral("Укажите дату операции!"))
        .payment(p.KassaSumma, QStringLiteral("Сумма"))
        .fits("KassaPrim", p.KassaPrim, "Примечание")
        .done();
    Record<"SKASSA"> row;
    row.set("KassaData", p.KassaData)
        .set("KassaSumma", p.KassaSumma)
        .set("pr_rash", !p.KassaSumma.isNegative())
        .set("KassaMoney", p.KassaMoney)
        .set("KassaPrim", p.KassaPrim)
        .set("kod_sarticle", p.kod_sarticle);
    return row;
}

// The drafts of the cards this program has open: the keys are drawn at
// random from 2^53, so one set serves every database it has open.
QMutex heldLock;
QSet<qint64> &held()
{
    static QSet<qint64> keys;
    return keys;
}

bool heldHere(qint64 draft)
{
    const QMutexLocker lock(&heldLock);
    return held().contains(draft);
}

// The server's own lock named by the draft key, held by this connection's
// session until let go or the connection ends. Other locks of the program
// are named by two numbers or by positive ones; a draft's key is below zero.
bool tryServerLock(const Database &db, qint64 draft)
{
    return SqlQuery::scalar(db, "SELECT pg_try_advisory_lock(CAST(:draft AS bigint))", {{"draft", draft}}).toBool();
}

void serverUnlock(const Database &db, qint64 draft)
{
    SqlQuery::scalar(db, "SELECT pg_advisory_unlock(CAST(:draft AS bigint))", {{"draft", draft}});
}

} // namespace

namespace ClientAccount {

qint64 add(Database &db, qint64 kod_sclient, const ClientPayment &payment)
{
    Transaction transaction(db);
    const qint64 kod = paymentRow(payment)
                           .set("kod_sclient", kod_sclient)
                           .set("kod_zplan", 0)
                           .set("kod_swork", 0)
                           .set("kod_salary", 0)
                           .set("KO", false)
                           .set("kod_ko", 0)
                           .insert(db);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod_skassa, const ClientPayment &payment)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SKASSA", "Kod", kod_skassa, QStringLiteral("Операция не найдена!"));
    paymentRow(payment).update(db, kod_skassa);
    transaction.commit();
}

void remove(Database &db, qint64 kod_skassa)
{
    Transaction transaction(db);
    // The payment's cash order goes with it, as from the cash journal: the
    // register keeps no paper for money the cash desk no longer holds.
    const qint64 kod_ko = SqlQuery::scalar(db, "select coalesce(kod_ko, 0) from SKASSA where Kod = :kod", {{"kod", kod_skassa}})
                              .toLongLong();
    SqlQuery::run(db, "delete from SKASSA where Kod = :kod", {{"kod", kod_skassa}});
    if (kod_ko != 0)
        SqlQuery::run(db, "delete from KO where kod = :kod", {{"kod", kod_ko}});
    transaction.commit();
}

qint64 newDraft()
{
    // Far below any key a row is given, and random so that two
    // workstations opening new cards at once do not share one.
    return -1 - qint64(QRandomGenerator::system()->bounded(quint64(1) << 53));
}

bool isDraft(qint64 kod_sclient)
{
    return kod_sclient < 0;
}

void dropDraft(Database &db, qint64 draft)
{
    if (!isDraft(draft))
        return;
    Transaction transaction(db);
    // A payment taken on the card may have had its cash order printed: the
    // order goes with its row, as when a payment is deleted.
    SqlQuery::run(db,
                  "delete from KO where kod in (select kod_ko from SKASSA where kod_sclient = :draft and kod_ko <> 0)",
                  {{"draft", draft}});
    SqlQuery::run(db,
                  "delete from ABONEMENTCLIENTSERVICE where kod_sclient = :draft"
                  " or kod_abonementclient in (select kod from ABONEMENTCLIENT where kod_sclient = :draft)",
                  {{"draft", draft}});
    SqlQuery::run(db, "delete from ABONEMENTCLIENT where kod_sclient = :draft", {{"draft", draft}});
    SqlQuery::run(db, "delete from SKASSA where kod_sclient = :draft", {{"draft", draft}});
    transaction.commit();
}

void moveDraft(Database &db, qint64 draft, qint64 kod_sclient)
{
    if (!isDraft(draft))
        return;
    Transaction transaction(db);
    for (const char *table : {"ABONEMENTCLIENT", "ABONEMENTCLIENTSERVICE", "SKASSA"})
        SqlQuery::run(db, QStringLiteral("update %1 set kod_sclient = :kod where kod_sclient = :draft").arg(table),
                      {{"kod", kod_sclient}, {"draft", draft}});
    transaction.commit();
}

DraftHold::DraftHold(Database &db)
    : m_db(db)
    , m_key(newDraft())
{
    {
        const QMutexLocker lock(&heldLock);
        held().insert(m_key);
    }
    // A fresh key nobody holds: the lock is had at once (a start-up's
    // cleanup may hold it for a moment, finding nothing under it).
    if (Engine::onServer(db)) {
        try {
            SqlQuery::scalar(db, "SELECT pg_advisory_lock(CAST(:draft AS bigint))", {{"draft", m_key}});
        } catch (...) {
            const QMutexLocker lock(&heldLock);
            held().remove(m_key);
            throw;
        }
    }
}

DraftHold::~DraftHold()
{
    if (Engine::onServer(m_db)) {
        try {
            serverUnlock(m_db, m_key);
        } catch (const std::exception &) {
            // A connection that is gone holds nothing any more.
        }
    }
    const QMutexLocker lock(&heldLock);
    held().remove(m_key);
}

int dropOrphanDrafts(Database &db)
{
    SqlQuery query(db, "select kod_sclient from SKASSA where kod_sclient < 0"
                       " union select kod_sclient from ABONEMENTCLIENT where kod_sclient < 0"
                       " union select kod_sclient from ABONEMENTCLIENTSERVICE where kod_sclient < 0");
    query.exec();
    QList<qint64> drafts;
    while (query.next())
        drafts << query.value(QStringLiteral("kod_sclient")).toLongLong();
    const bool onServer = Engine::onServer(db);
    int dropped = 0;
    for (const qint64 draft : std::as_const(drafts)) {
        // The session lock is this connection's own: taking it again would
        // succeed, so a card open here is told by the program's own list.
        if (heldHere(draft))
            continue;
        // Held by another workstation's open card: not an orphan.
        if (onServer && !tryServerLock(db, draft))
            continue;
        try {
            dropDraft(db, draft);
        } catch (...) {
            if (onServer)
                serverUnlock(db, draft);
            throw;
        }
        if (onServer)
            serverUnlock(db, draft);
        ++dropped;
    }
    return dropped;
}

} // namespace ClientAccount
