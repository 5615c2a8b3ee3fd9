#include "fault/salon_invariants.h"

#include "core/db/client_ledger.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/directories/user_directory.h"

namespace {

struct Rule {
    const char *what;
    const char *countSql;   // rows that break it
};

// Counters hold the last number given out: a number in use above its
// counter would be given out twice.
const Rule rules[] = {
    {"строки услуг без заказа",
     "select count(*) from ZSERVICE s where not exists (select 1 from ZPLAN p where p.kod = s.kod_zplan)"},
    {"строки товаров без заказа",
     "select count(*) from ZMATERIAL m where not exists (select 1 from ZPLAN p where p.kod = m.kod_zplan)"},
    {"списания заказа без строки товара",
     "select count(*) from UMATERIAL u where u.spisanie = 1 and u.kod_zmaterial <> 0"
     " and not exists (select 1 from ZMATERIAL m where m.kod = u.kod_zmaterial)"},
    {"партии с остатком ниже нуля",
     "select count(*) from UMATERIAL r where r.spisanie = 0 and r.materialcount <"
     " coalesce((select sum(w.materialcount) from UMATERIAL w where w.spisanie = 1 and w.kod_umaterial = r.kod), 0)"},
    {"номер клиента выше счётчика",
     "select count(*) from SCLIENT where CLIENTKOD > (select CLIENTNOMER from SPARAM)"},
    {"табельный номер выше счётчика",
     "select count(*) from SWORK where tabnomerint > (select worknomer from SPARAM)"},
    {"номер заказа выше счётчика",
     "select count(*) from ZPLAN where zakaznomer > (select ZAKAZNOMER from SPARAM)"},
    {"номер накладной выше счётчика",
     "select count(*) from UMATERIAL where spisanie = 0 and num > (select umaterialnum from SPARAM)"},
    {"номер абонемента выше счётчика",
     "select count(*) from ABONEMENTCLIENT where abonementnomer > (select ABONEMENTNOMER from SPARAM)"},
    {"номер кассового ордера выше счётчиков",
     "select count(*) from KO where konomer > (select max(KO1, KO2) from SPARAM)"},
    {"кассовые строки без своего кассового ордера",
     "select count(*) from SKASSA k where k.kod_ko <> 0 and not exists (select 1 from KO o where o.kod = k.kod_ko)"},
    // The cash orders journal issues a cash order alone too; a cash row
    // marked as having one must have it.
    {"кассовые строки с отметкой ордера без ордера",
     "select count(*) from SKASSA k where k.KO <> 0 and not exists (select 1 from KO o where o.kod = k.kod_ko)"},
    // An order is booked with a service and loses lines only by an edit
    // that keeps one, or with itself.
    {"заказы без строк",
     "select count(*) from ZPLAN p where not exists (select 1 from ZSERVICE s where s.kod_zplan = p.kod)"
     " and not exists (select 1 from ZMATERIAL m where m.kod_zplan = p.kod)"},
    {"списания без своей партии",
     "select count(*) from UMATERIAL w where w.spisanie = 1 and not exists"
     " (select 1 from UMATERIAL b where b.kod = w.kod_umaterial and b.spisanie = 0)"},
    // A client is only ever marked deleted; rows of a new card not yet
    // saved carry a draft key below zero.
    {"платежи клиента, которого нет",
     "select count(*) from SKASSA k where k.kod_sclient > 0 and not exists (select 1 from SCLIENT c where c.kod = k.kod_sclient)"},
    {"товары заказа, отмеченные как использованные, без списания",
     "select count(*) from ZMATERIAL m where m.ch <> 0 and not exists (select 1 from UMATERIAL u where u.kod_zmaterial = m.kod)"},
    {"услуги абонемента без абонемента",
     "select count(*) from ABONEMENTCLIENTSERVICE s where not exists (select 1 from ABONEMENTCLIENT a where a.kod = s.kod_abonementclient)"},
    {"номер листа начисления выше счётчика",
     "select count(*) from SALARY where cast(salarynomer as integer) > (select SALARYNOMER from SPARAM)"},
    {"строки начисления без листа своего месяца",
     "select count(*) from WORKPAYSALARY w where not exists"
     " (select 1 from SALARY s where s.salarymonth = w.WorkPayMonth and s.salaryyear = w.WorkPayYear)"},
    {"листы начисления, чей итог не равен сумме строк",
     "select count(*) from SALARY s where s.salarysumma <> (select coalesce(sum(w.WorkSalaryPay), 0) from WORKPAYSALARY w"
     " where w.WorkPayMonth = s.salarymonth and w.WorkPayYear = s.salaryyear)"},
    {"выплаты по листу начисления, которого нет",
     "select count(*) from SKASSA k where k.kod_salary <> 0 and not exists (select 1 from SALARY s where s.kod = k.kod_salary)"},
    // Money that changed hands is whole kopecks, whatever the command.
    {"суммы кассы, ордеров, премий и начислений не в целых копейках",
     "select (select count(*) from SKASSA where KassaSumma % 100 <> 0) + (select count(*) from KO where kosumma % 100 <> 0)"
     " + (select count(*) from BONUSWORK where BonusSumma % 100 <> 0)"
     " + (select count(*) from SALARY where salarysumma % 100 <> 0)"},
    {"строк SPARAM не одна", "select abs(count(*) - 1) from SPARAM"},
    // Checked after the start's tidying: a new client card that was never
    // saved leaves nothing under its draft key.
    {"строки несохранённой карточки нового клиента",
     "select (select count(*) from SKASSA where kod_sclient < 0) + (select count(*) from ABONEMENTCLIENT where kod_sclient < 0)"
     " + (select count(*) from ABONEMENTCLIENTSERVICE where kod_sclient < 0)"},
};

} // namespace

QStringList salonInvariantViolations(const Database &db)
{
    QStringList found;
    const QString integrity = SqlQuery::scalar(db, "PRAGMA integrity_check").toString();
    if (integrity != QLatin1String("ok"))
        found << QStringLiteral("integrity_check: %1").arg(integrity);
    if (const int version = SqlQuery::scalar(db, "PRAGMA user_version").toInt(); version != Schema::currentVersion())
        found << QStringLiteral("версия схемы %1").arg(version);
    for (const Rule &rule : rules)
        if (const qint64 n = SqlQuery::scalar(db, QString::fromUtf8(rule.countSql)).toLongLong(); n != 0)
            found << QStringLiteral("%1: %2").arg(QString::fromUtf8(rule.what)).arg(n);
    // Each client's kept balance is what the client's history adds up to,
    // whatever write was cut short.
    if (const QList<ClientLedger::Difference> differ = ClientLedger::differences(db); !differ.isEmpty())
        found << QStringLiteral("хранимый баланс клиента не равен истории: %1 (первый — код %2: %3 против %4)")
                     .arg(differ.size())
                     .arg(differ.first().kod)
                     .arg(differ.first().stored.toString(), differ.first().history.toString());
    SqlQuery users(db, "select prava from SUSER where userdelete = 0");
    users.exec();
    bool manager = false;
    while (users.next())
        manager = manager || UserDirectory::managesUsers(users.value(0).toString());
    if (!manager)
        found << QStringLiteral("нет пользователя с правами справочника пользователей");
    return found;
}
