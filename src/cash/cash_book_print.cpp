#include "cash/cash_book_print.h"

#include "cash/cash_day.h"
#include "cash/cash_orders.h"
#include "cash/cash_printout.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/directories/organisation_details.h"
#include "core/errors.h"
#include "core/reports/amount_in_words.h"

#include <QList>
#include <QStringList>

namespace {

// The account on the other side of the cash desk's own: an income is
// credited to it, an expense debited.
QString counterAccount(const CashOrder &order)
{
    const QString account = order.kotype == CashOrderKind::Outgoing ? order.kodeb : order.kokredit;
    return account.startsWith(QStringLiteral("50")) ? QString() : account;
}

struct BookLine {
    QString number;
    QString person;
    QString account;
    QString income;
    QString expense;
};

// The cash orders of the day, then one line for the cash the desk took in or
// paid out that day without an order, so that the lines add up to the day's
// totals as a cash book must.
QList<BookLine> linesOf(const Database &db, const CashDay &cash)
{
    const QDate &day = cash.date;
    SqlQuery query(db, "select kod from KO where kodata = :day order by kotype, konomer, kod");
    query.bind("day", day);
    query.exec();
    QList<qint64> keys;
    while (query.next())
        keys << Row<"KO">(query).integer("kod");
    QList<BookLine> lines;
    Money withoutOrderIn = cash.income;
    Money withoutOrderOut = cash.expense;
    for (const qint64 kod : keys) {
        const CashOrder o = CashOrders::read(db, kod);
        const QString amount = CashPrintout::figures(o.kosumma);
        const bool income = o.kotype != CashOrderKind::Outgoing;
        (income ? withoutOrderIn : withoutOrderOut) -= o.kosumma;
        lines.append({QStringLiteral("%1%2").arg(income ? QStringLiteral("ПКО ") : QStringLiteral("РКО ")).arg(o.konomer),
                      o.kofio, counterAccount(o), income ? amount : QString(), income ? QString() : amount});
    }
    if (!withoutOrderIn.isZero() || !withoutOrderOut.isZero())
        lines.append({QString(), QStringLiteral("Без кассовых ордеров"), QString(),
                      withoutOrderIn.isZero() ? QString() : CashPrintout::figures(withoutOrderIn),
                      withoutOrderOut.isZero() ? QString() : CashPrintout::figures(withoutOrderOut)});
    return lines;
}

// The sheets of the cash book are numbered through the year, one per day
// the desk was closed; an open day takes the next number.
int sheetOf(const Database &db, const QDate &day)
{
    return SqlQuery::scalar(db, "select count(*) from KASSADAY where DayDate >= :first and DayDate < :day",
                            {{"first", QDate(day.year(), 1, 1)}, {"day", day}})
               .toInt()
           + 1;
}

} // namespace

namespace CashBookPrint {

QString print(const Database &db, const QDate &day, DocumentSink *sink, const QString &file)
{
    if (!day.isValid())
        throw DomainError(QStringLiteral("Укажите день кассовой книги!"));
    const CashDay cash = CashDays::of(db, day);
    const QList<BookLine> lines = linesOf(db, cash);
    const OrganisationDetails::Values salon = OrganisationDetails::read(db);
    CashPrintout printout(sink, QStringLiteral("ko-4.docx"));
    printout.fill({{"#MainName#", OrganisationDetails::fullName(salon)},
                   {"#OKPO#", salon.value(QStringLiteral("OKPO"))},
                   {"#Date#", CashPrintout::dateText(day)},
                   {"#Sheet#", QString::number(sheetOf(db, day))},
                   {"#Opening#", CashPrintout::figures(cash.opening)},
                   {"#Income#", CashPrintout::figures(cash.income)},
                   {"#Expense#", CashPrintout::figures(cash.expense)},
                   {"#Closing#", CashPrintout::figures(cash.closing)},
                   {"#Salary#", QString()},
                   {"#Cashier#", cash.closedBy},
                   {"#InWords#", countInWords(cash.ordersIn)},
                   {"#OutWords#", countInWords(cash.ordersOut)},
                   {"#Byx#", salon.value(QStringLiteral("BYX"))}});

    // The line of the template holds the markers of one order and says
    // which cell takes which value; a row is inserted above it per order.
    WordDocument &word = printout.word();
    constexpr int table = 2;
    const char *markers[] = {"#n#", "#who#", "#acc#", "#in#", "#out#"};
    int columns[5] = {};
    int row = 0;
    for (int i = 0; i < 5; ++i)
        if (!word.StartOfDoc() || !word.FindTextDoc(QString::fromLatin1(markers[i])) || !word.GetSelectionTable()
            || !word.GetColumnRowTable(table, columns[i], row))
            throw DomainError(QStringLiteral("В шаблоне «ko-4.docx» нет строки кассовой книги!"));
    if (lines.isEmpty()) {
        for (int c = 0; c < 5; ++c)
            word.SetTextToTable(table, row, columns[c], QString());
    }
    for (qsizetype i = lines.size(); i-- > 0;) {
        if (i + 1 < lines.size())
            word.InsertRowTableDoc(table, row);
        const BookLine &l = lines[i];
        const QString cells[] = {l.number, l.person, l.account, l.income, l.expense};
        for (int c = 0; c < 5; ++c)
            word.SetTextToTable(table, row, columns[c], cells[c]);
    }
    return printout.save(CashPrintout::dateText(day), file);
}

} // namespace CashBookPrint
