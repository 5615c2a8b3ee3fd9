/*
 * Lists the next day's pre-booked orders for reminding their clients. It also keeps one REMINDER
 * row per order, holding whether the client was told by hand and what the gateway answered.
 * dbReminders reads the orders with client, master, reminder state and online flag, then adds
 * computed columns: one phone, the services, told and sent flags, and the message made by text.
 * setTold and recordAnswer each run in their own transaction and create the REMINDER row on first
 * use. The dataset is registered for the report engine, and exportList puts it into
 * "Напоминания.xlsx".
 */
#include "orders/reminders.h"

#include "core/datasets/dataset_query.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/organisation_details.h"
#include "core/errors.h"
#include "core/order_state.h"
#include "core/reports/a7rep.h"
#include "core/reports/dataset_bands.h"
#include "core/reports/salon_document.h"

#include <QHash>
#include <QUrl>

namespace Reminders {

namespace {

// The gateway's answer as kept: the status and the first line of the body,
// cut to the column.
QString answerText(int status, const QString &body)
{
    // simplified turns runs of whitespace, newlines included, into single spaces and trims the
    // ends.
    QString first = body.simplified();
    // A status of 0 or less is kept as "нет ответа".
    const QString head = status > 0 ? QStringLiteral("%1").arg(status) : QStringLiteral("нет ответа");
    QString answer = first.isEmpty() ? head : head + QStringLiteral(": ") + first;
    // Longer answers keep 249 characters plus one ellipsis character, 250 in all.
    if (answer.size() > 250)
        answer = answer.left(249) + QChar(0x2026);
    return answer;
}

// The order's reminder row, made on first use.
qint64 reminderRow(Database &db, qint64 kod_zplan)
{
    // Refuses an order that is gone before touching REMINDER, so no row is made for a deleted
    // order.
    if (SqlQuery::scalar(db, "select count(*) from ZPLAN where kod = :k", {{"k", kod_zplan}}).toLongLong() == 0)
        throw DomainError(QStringLiteral("Заказ не найден: возможно, его уже удалили на другом рабочем месте."));
    const QVariant kod = SqlQuery::scalar(db, "select kod from REMINDER where kod_zplan = :k", {{"k", kod_zplan}});
    if (!kod.isNull())
        return kod.toLongLong();
    // With no row yet, inserts one holding only kod_zplan and returns its new key.
    return Record<"REMINDER">().set("kod_zplan", kod_zplan).insert(db);
}

// Only 2xx statuses count as sent.
bool sentOk(int status) { return status >= 200 && status < 300; }

} // namespace

QString text(const Visit &v)
{
    // A blank master name reads "салона".
    QString line = QStringLiteral("Здравствуйте! Напоминаем о записи %1 в %2 к мастеру %3")
                       .arg(v.day.toString(QStringLiteral("dd.MM.yyyy")), v.time.toString(QStringLiteral("HH:mm")),
                            v.master.trimmed().isEmpty() ? QStringLiteral("салона") : v.master.trimmed());
    // The services are joined with ", " after a colon, and the sentence is closed with a full stop
    // either way.
    if (!v.services.isEmpty())
        line += QStringLiteral(": ") + v.services.join(QStringLiteral(", "));
    line += QLatin1Char('.');
    if (!v.salon.trimmed().isEmpty())
        line += QLatin1Char(' ') + v.salon.trimmed() + QLatin1Char('.');
    // The closing sentence asks for a call only when a salon phone is known.
    line += v.salonPhone.trimmed().isEmpty()
        ? QStringLiteral(" Если планы изменились, сообщите нам, пожалуйста.")
        : QStringLiteral(" Если планы изменились, позвоните нам, пожалуйста: %1.").arg(v.salonPhone.trimmed());
    return line;
}

QString gatewayPhone(const QString &phone)
{
    QString digits;
    // Keeps ASCII digits only: "8 (900) 000-00-00" gives "89000000000".
    for (const QChar c : phone)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    // Fewer than five digits gives an empty string.
    return digits.size() < 5 ? QString() : digits;
}

QString gatewayAddress(const QString &pattern, const QString &phone, const QString &text)
{
    QString address = pattern.trimmed();
    // Both placeholders are put in at once: a text that itself holds
    // "{phone}" stays as the client wrote it.
    const QString phonePart = QString::fromLatin1(QUrl::toPercentEncoding(phone));
    // The phone and the text are percent-encoded, which yields ASCII, so fromLatin1 reads it
    // exactly.
    const QString textPart = QString::fromLatin1(QUrl::toPercentEncoding(text));
    QString result;
    // A single left-to-right scan: text already substituted is never scanned again.
    for (qsizetype i = 0; i < address.size();) {
        if (address.mid(i, 7) == QLatin1String("{phone}")) {
            result += phonePart;
            i += 7;
        } else if (address.mid(i, 6) == QLatin1String("{text}")) {
            result += textPart;
            i += 6;
        } else {
            result += address[i++];
        }
    }
    return result;
}

void setTold(Database &db, qint64 kod_zplan, bool told, const QString &user, const QDateTime &at)
{
    Transaction transaction(db);
    const qint64 kod = reminderRow(db, kod_zplan);
    Record<"REMINDER">()
        .set("ToldAt", told ? at : QDateTime())
        .set("ToldBy", told ? user.left(50) : QString())
        .update(db, kod);
    transaction.commit();
}

void recordAnswer(Database &db, qint64 kod_zplan, const QDateTime &at, int status, const QString &body)
{
    Transaction transaction(db);
    const qint64 kod = reminderRow(db, kod_zplan);
    Record<"REMINDER"> row;
    row.set("Answer", answerText(status, body));
    // SentAt is set only on 2xx, while Answer is overwritten on every call, so a failed retry
    // keeps the earlier SentAt.
    if (sentOk(status))
        row.set("SentAt", at);
    row.update(db, kod);
    transaction.commit();
}

// Orders with no online booking pass the CancelledAt test through the null of the left join.
Dataset dbReminders(const Database &db, const QDate &day)
{
    // Tomorrow's book: orders still pre-booked, a booking cancelled on the
    // page left out (its order may stay behind for the salon to see).
    Dataset rows = readDataset(
        db,
        QStringLiteral("select p.kod, p.zakaznomer, p.zakaztimebegin, p.kod_sclient, c.CLIENTFIO, c.CLIENTTEL, c.CLIENTTEL2,"
                       " w.WORKNAME, r.ToldAt, r.ToldBy, r.SentAt, r.Answer,"
                       " case when o.kod is null then 0 else 1 end as online"
                       " from ZPLAN p"
                       " left join SCLIENT c on c.kod = p.kod_sclient"
                       " left join SWORK w on w.ID = p.kod_swork"
                       " left join REMINDER r on r.kod_zplan = p.kod"
                       " left join ONLINEBOOKING o on o.kod_zplan = p.kod"
                       " where p.dt = :dt and %1 and o.CancelledAt is null"
                       " order by p.zakaztimebegin, w.WORKNAME, p.kod")
            .arg(orderIs("p", OrderState::Booked)),
        {"ZPLAN", "SCLIENT", "SWORK", "REMINDER"}, {{"online", ColumnKind::YesNo}}, {{"dt", DateTime::dateValue(day)}});

    // The services of all the day's orders in one reading.
    QHash<qint64, QStringList> services;
    // Same day and state filter as the main query, so the services match the listed orders.
    SqlQuery lines(db, QStringLiteral("select s.kod_zplan, s.zakazname from ZSERVICE s"
                                      " inner join ZPLAN p on p.kod = s.kod_zplan"
                                      " where p.dt = :dt and %1 order by s.kod")
                           .arg(orderIs("p", OrderState::Booked)));
    lines.bind(QStringLiteral("dt"), DateTime::dateValue(day));
    lines.exec();
    // The column indexes are looked up once, before the rows are read.
    const int lineOrder = lines.indexOf("kod_zplan"), lineName = lines.indexOf("zakazname");
    while (lines.next())
        services[lines.value(lineOrder).toLongLong()] << lines.value(lineName).toString().trimmed();

    const OrganisationDetails::Values salon = OrganisationDetails::read(db);
    const int phone = rows.addColumn("phone", ColumnKind::Text);
    const int serviceList = rows.addColumn("services", ColumnKind::Text);
    const int told = rows.addColumn("told", ColumnKind::YesNo);
    const int sent = rows.addColumn("sent", ColumnKind::YesNo);
    const int message = rows.addColumn("text", ColumnKind::Text);
    const int kod = rows.requireIndex(u"kod");
    const int begin = rows.requireIndex(u"zakaztimebegin");
    const int tel = rows.requireIndex(u"CLIENTTEL");
    const int tel2 = rows.requireIndex(u"CLIENTTEL2");
    const int master = rows.requireIndex(u"WORKNAME");
    const int toldAt = rows.requireIndex(u"ToldAt");
    const int sentAt = rows.requireIndex(u"SentAt");
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList &row = rows.rows[r];
        const QString first = rows.text(r, tel).trimmed();
        // Falls back to CLIENTTEL2 when CLIENTTEL is blank.
        row[phone] = first.isEmpty() ? rows.text(r, tel2).trimmed() : first;
        const QStringList names = services.value(rows.integer(r, kod));
        row[serviceList] = names.join(QStringLiteral(", "));
        // Told and sent are derived from whether their timestamps are set.
        row[told] = !row[toldAt].isNull();
        row[sent] = !row[sentAt].isNull();
        const QDateTime start = rows.moment(r, begin);
        // The message takes the queried day as its date, which is each row's dt.
        row[message] = text({day, start.time(), rows.text(r, master), names,
                             salon.value(QStringLiteral("NAME")), salon.value(QStringLiteral("TEL"))});
    }
    return rows;
}

QList<DatasetDef> reminderDatasets()
{
    // Registers dbReminders under its own name, with one date parameter "dt".
    return {
        {"dbReminders", {{"dt", ColumnKind::Date}},
         [](const Database &db, const DatasetParams &p) { return dbReminders(db, p.get("dt").toDate()); }},
    };
}

QString exportList(const TDM &dm, const QDate &day)
{
    const Dataset rows = dbReminders(dm.db(), day);
    TA7Rep Rep;
    openSalonDocument(Rep, dm.db(), QStringLiteral("Напоминания.xlsx"));
    Rep.SetValue(QStringLiteral("#day#"), day.toString(QStringLiteral("dd.MM.yyyy")));
    const int toldColumn = rows.requireIndex(u"told");
    // Pastes a "Line" band per row, mapping each placeholder to a column; #m1# shows only the
    // HH:mm of the start.
    pasteDatasetBands(Rep, QStringLiteral("Line"), rows,
                      {{"#m1#", "zakaztimebegin",
                        [](const QVariant &value, const QVariantList &) {
                            return QVariant(value.toDateTime().time().toString(QStringLiteral("HH:mm")));
                        }},
                       {"#m2#", "CLIENTFIO"},
                       {"#m3#", "phone"},
                       {"#m4#", "WORKNAME"},
                       {"#m5#", "services"},
                       {"#m6#", "text"},
                       {"#m7#", "told", [toldColumn](const QVariant &, const QVariantList &row) {
                            // A told row shows "да", an untold one shows blank.
                            return QVariant(row[toldColumn].toBool() ? QStringLiteral("да") : QString());
                        }},
                       {"#m8#", "Answer"}});
    // The export is titled with the day as yyyy-MM-dd.
    return Rep.Show(day.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace Reminders
