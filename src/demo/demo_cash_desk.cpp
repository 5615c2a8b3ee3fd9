/*
 * Reads the live cash articles, then for every month from firstDay's month up to now places one
 * operation per article at a random day and time. Each operation is written through
 * CashOperations::add inside one transaction. Before each write, recordDay decides whether the
 * change log keeps it and under which moment.
 */
#include "demo/demo_cash_desk.h"

#include "cash/cash_operations.h"
#include "core/db/audit_log.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "demo/demo_data.h"

#include <QList>

#include <algorithm>
#include <random>

namespace DemoData {

void monthlyCashDesk(Database &db, const QDate &firstDay, const QDateTime &now, int seed)
{
    struct Article {
        qint64 kod;
        QString name;
        bool income;
    };
    QList<Article> articles;
    SqlQuery query(db, "select Kod, ArticleName, ArticleType from SARTICLE where ArticleDelete = 0 order by Kod");
    query.exec();
    const Row<"SARTICLE"> article(query);
    while (query.next())
        articles.append({article.integer("Kod"), article.text("ArticleName"), article.yesNo("ArticleType")});

    std::mt19937 random(std::uint32_t(seed) * 7919u + 17u);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Transaction transaction(db);
    for (QDate month(firstDay.year(), firstDay.month(), 1); month <= now.date(); month = month.addMonths(1)) {
        for (const Article &article : articles) {
            QDate day = month.addDays(pick(0, month.daysInMonth() - 1));
            while (isPublicHoliday(day))
                day = day.addDays(1);
            const QDateTime moment(day, QTime(pick(9, 20), pick(0, 59)));
            // A day before firstDay or a moment after now is dropped rather than moved. The first
            // and the current month can therefore lack some articles.
            if (day < firstDay || moment > now)
                continue;
            CashOperation op;
            op.KassaData = moment;
            op.pr_rash = article.income;
            op.KassaMoney = pick(0, 1) == 1;
            // Amounts run from 500 to 15,000 roubles in steps of 100.
            op.amount = Money::fromRoubles(100 * pick(5, 150));
            op.kod_sarticle = article.kod;
            op.KassaPrim = QStringLiteral("%1 за %2").arg(article.name, day.toString(QStringLiteral("MM.yyyy")));
            op.person = article.income ? QStringLiteral("Касса салона") : QStringLiteral("Администратор");
            recordDay(db, day, now.date());
            CashOperations::add(db, op, true);
        }
    }
    recordDay(db, {}, now.date());
    transaction.commit();
}

void recordDay(Database &db, const QDate &date, const QDate &today)
{
    // Ten years in the log would dwarf the salon; a month shows what it is for.
    const bool recorded = !date.isValid() || date > today.addDays(-RecordedDays);
    AuditLog::setRecording(db, recorded);
    // A booking of the days ahead was made today.
    AuditLog::setMoment(db, date.isValid() ? QDateTime(std::min(date, today), QTime(9, 0)) : QDateTime());
}

} // namespace DemoData
