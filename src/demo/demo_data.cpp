#include "demo/demo_data.h"

#include "core/db/audit_log.h"
#include "core/db/client_ledger.h"
#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/sqlite_dialect.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "demo/demo_cash_days.h"
#include "demo/demo_cash_desk.h"
#include "demo/demo_generator.h"

#include <QScopeGuard>

namespace DemoData {

void Generator::run(const std::function<void(int)> &progress)
{
    const QDate firstDay = m_today.addYears(-m_size.years);
    const QDate lastDay = m_today.addDays(7);

    // Ten years of a busy salon outgrow SQLite's small default page cache.
    // A server keeps its own.
    const QVariant cache = Engine::onServer(m_db) ? QVariant() : SqlQuery::scalar(m_db, SqliteDialect::cacheSizeQuery());
    if (!Engine::onServer(m_db))
        SqlQuery::run(m_db, SqliteDialect::cacheSizeStatement(-512 * 1024));
    const auto restoreCache = qScopeGuard([&] {
        if (!Engine::onServer(m_db))
            SqlQuery::run(m_db, SqliteDialect::cacheSizeStatement(cache.toLongLong()));
    });

    Transaction transaction(m_db);
    // Asked under the write lock: two runs at once would both see an empty
    // book and make two salons in one file.
    if (SqlQuery::scalar(m_db, "select count(*) from ZPLAN").toLongLong() > 0)
        throw DomainError(QStringLiteral("В базе уже есть заказы: демонстрационные данные добавляются только в новую базу."));
    // Years of history are written here at once: the clients' balances are
    // worked out once at the end rather than again with every row.
    ClientLedger::suspend(m_db);
    // The salon's setting up and its years before the last month stay out of the log.
    AuditLog::setRecording(m_db, false);
    const auto recordAgain = qScopeGuard([&] {
        try {
            recordDay(m_db, {}, m_today);
        } catch (const DbError &) {
            // The connection went with the failure that ended the run.
        }
    });
    prepareDays();
    organisation();
    cashArticles();
    staff(firstDay);
    services();
    offerOnline();
    goods();
    cardsAndClients(firstDay);
    subscriptions(firstDay);
    calendar(firstDay.year(), lastDay.year());
    m_orderNumber = param("ZAKAZNOMER");
    m_receiptNumber = param("umaterialnum");

    const qint64 days = firstDay.daysTo(lastDay);
    int shown = -1;
    for (QDate date = firstDay; date <= lastDay; date = date.addDays(1)) {
        const QDate lastMonth = date.addMonths(-1);
        if (date.day() == 1 && lastMonth >= QDate(firstDay.year(), firstDay.month(), 1) && date <= m_today)
            payroll(QDate(lastMonth.year(), lastMonth.month(), 1));
        recordDay(m_db, date, m_today);
        day(date);
        const int percent = int(firstDay.daysTo(date) * 100 / std::max<qint64>(1, days));
        if (progress && percent != shown)
            progress(shown = percent);
    }
    recordDay(m_db, {}, m_today);
    setParam("ZAKAZNOMER", m_orderNumber);
    setParam("umaterialnum", m_receiptNumber);
    ClientLedger::resume(m_db);
    transaction.commit();
}

QDateTime nowOf(const Size &size)
{
    if (!size.today.isValid())
        return size.now.isValid() ? QDateTime(QDate::currentDate(), size.now) : QDateTime::currentDateTime();
    return QDateTime(size.today, size.now.isValid() ? size.now : QTime(12, 0));
}

void fill(Database &db, const Size &size, const std::function<void(int)> &progress)
{
    Generator(db, size).run(progress);
    const QDateTime now = nowOf(size);
    monthlyCashDesk(db, now.date().addYears(-size.years), now, size.seed);
    closedCashDays(db, now.date().addYears(-size.years), now.date(), size.seed);
}

} // namespace DemoData
