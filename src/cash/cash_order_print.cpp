/*
 * Prints cash orders and their yearly register by reading KO and filling Word templates through
 * CashPrintout. KO1Print and KO2Print each read one order and the organisation details, cut long
 * texts with splitLines into the fixed-width lines of the form, and replace the template's
 * markers; print() picks between them by kotype. printRegister gathers the year's orders into an
 * incoming and an outgoing column. It then finds the marker cells in the template's table and
 * grows that table one row per line.
 */
#include "cash/cash_order_print.h"

#include "cash/cash_orders.h"
#include "cash/cash_printout.h"
#include "core/date_time.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/directories/organisation_details.h"
#include "core/errors.h"
#include "core/reports/amount_in_words.h"

#include <utility>
#include <vector>

namespace {

// "1234 руб. 50 коп.".
QString roublesAndKopecks(const Money &amount)
{
    // Replaces the dot in the amount's text, so 1234.50 becomes 1234 руб. 50 коп.; this relies on
    // toString separating the fraction with a dot.
    return amount.toString().replace(QLatin1Char('.'), QStringLiteral(" руб. ")) + QStringLiteral(" коп.");
}

// The VAT contained in the amount at the order's own percent: "НДС 152 руб.
// 54 коп." for 1 000,00 at 18 %.
QString vatText(const CashOrder &order)
{
    // A zero or negative rate prints the no-VAT text instead of a zero amount.
    if (order.koprnds.units() <= 0)
        return QStringLiteral("Без налога (НДС)");
    return QStringLiteral("НДС ") + roublesAndKopecks(CashOrders::vatIncluded(order.kosumma, order.koprnds));
}

QString subjectOf(const CashOrder &order)
{
    return QStringLiteral("№ %1").arg(order.konomer);
}

} // namespace

namespace CashOrderPrint {

QStringList splitLines(const QString &text, std::initializer_list<int> widths)
{
    // An empty text yields no words at all.
    QStringList words = text.isEmpty() ? QStringList() : text.split(QLatin1Char(' '));
    // Every word but the first carries its separating space, so a line's length counts the spaces
    // between words. The leading space of a line's first word is trimmed away when the line is
    // stored.
    for (qsizetype i = 1; i < words.size(); ++i)
        words[i].prepend(QLatin1Char(' '));
    QStringList lines;
    qsizetype next = 0;
    // One line comes out for each width even after the words run out, so callers can index the
    // result by position; "a b" with {40, 40} gives "a b" and an empty line.
    for (int width : widths) {
        QString line;
        // A word that does not fit ends the line and is never split. With widths {5, 5} on "ab cd
        // ef", "ab" (2) plus " cd" (3) makes 5, while " ef" would make 8, so the lines are "ab cd"
        // and "ef".
        while (next < words.size() && line.size() + words[next].size() <= width)
            line += words[next++];
        lines << line.trimmed();
    }
    return lines;
}

QString KO1Print(const Database &db, qint64 kod, DocumentSink *sink, const QString &file)
{
    const CashOrder o = CashOrders::read(db, kod);
    const OrganisationDetails::Values salon = OrganisationDetails::read(db);
    const QString accountant = salon.value(QStringLiteral("BYX"));
    // The amount in words is computed once and cut twice, for the order and for its receipt, whose
    // lines have different widths.
    const QString words = SumNumToFull(o.kosumma);
    // Each width list sets how many lines the form has for that text and how many characters fit
    // on each; the markers below index exactly that many lines.
    const QStringList mainName = splitLines(o.komainname, {40, 40});
    const QStringList basis = splitLines(o.koosn, {70, 70});
    const QStringList amount = splitLines(words, {70, 70});
    const QStringList person = splitLines(o.kofio, {35, 50});
    const QStringList receiptBasis = splitLines(o.koosn, {35, 50, 50, 50});
    const QStringList receiptAmount = splitLines(words, {40, 40, 40});
    CashPrintout printout(sink, QStringLiteral("ko-1.docx"));
    // The VAT text, the accountant and the date each fill a marker on the order and another on its
    // receipt.
    printout.fill({
        {"#MainNameO1#", mainName[0]}, {"#MainNameO2#", mainName[1]},
        {"#ON#", QString::number(o.konomer)}, {"#Odata#", CashPrintout::dateText(o.kodata)}, {"#deb#", o.kodeb},
        {"#Osumma#", CashPrintout::figures(o.kosumma)}, {"#Opipl#", o.kofio},
        {"#Oosn#", basis[0]}, {"#Oosn1#", basis[1]},
        {"#OsummT1#", amount[0]}, {"#OsummT2#", amount[1]},
        {"#OKPO#", salon.value(QStringLiteral("OKPO"))},
        {"#Onds#", vatText(o)}, {"#Knds#", vatText(o)},
        {"#Obux#", accountant}, {"#Kbux#", accountant},
        {"#MainName1#", o.komainname}, {"#KN#", QString::number(o.konomer)},
        {"#Kdata#", CashPrintout::dateText(o.kodata)}, {"#Kdata2#", CashPrintout::dateText(o.kodata)},
        {"#Kpipl1#", person[0]}, {"#Kpipl2#", person[1]},
        {"#Kosn1#", receiptBasis[0]}, {"#Kosn2#", receiptBasis[1]},
        {"#Kosn3#", receiptBasis[2]}, {"#Kosn4#", receiptBasis[3]},
        {"#Ksumma#", roublesAndKopecks(o.kosumma)},
        {"#KsummaT1#", receiptAmount[0]}, {"#KsummaT2#", receiptAmount[1]}, {"#KsummaT3#", receiptAmount[2]},
    });
    // subjectOf supplies the readable part of the saved name when no `file` is given.
    return printout.save(subjectOf(o), file);
}

QString KO2Print(const Database &db, qint64 kod, DocumentSink *sink, const QString &file)
{
    const CashOrder o = CashOrders::read(db, kod);
    const OrganisationDetails::Values salon = OrganisationDetails::read(db);
    // KO-2 has two lines for the amount in words, and each line fills two markers.
    const QStringList amount = splitLines(SumNumToFull(o.kosumma), {80, 85});
    CashPrintout printout(sink, QStringLiteral("ko-2.docx"));
    printout.fill({
        {"#MainName1#", o.komainname}, {"#OKPO#", salon.value(QStringLiteral("OKPO"))},
        {"#KN#", QString::number(o.konomer)},
        {"#Kdata#", CashPrintout::dateText(o.kodata)}, {"#Kdata2#", CashPrintout::dateText(o.kodata)},
        {"#deb#", o.kodeb}, {"#kredit#", o.kokredit}, {"#summa#", CashPrintout::figures(o.kosumma)},
        {"#Opipl#", o.kofio}, {"#Oosn#", o.koosn},
        {"#OsummT1#", amount[0]}, {"#KsummT1#", amount[0]},
        {"#OsummT2#", amount[1]}, {"#KsummT2#", amount[1]},
        {"#chif#", salon.value(QStringLiteral("DIRECTOR"))}, {"#bux#", salon.value(QStringLiteral("BYX"))},
    });
    return printout.save(subjectOf(o), file);
}

QString print(const Database &db, qint64 kod, DocumentSink *sink, const QString &file)
{
    // Any kind other than Outgoing prints as KO-1.
    return CashOrders::read(db, kod).kotype == CashOrderKind::Outgoing ? KO2Print(db, kod, sink, file)
                                                                     : KO1Print(db, kod, sink, file);
}

QString printRegister(const Database &db, int year, DocumentSink *sink, const QString &file)
{
    // The four cells of one order on a register line: date, number, amount,
    // basis; an order of no amount leaves them empty.
    using Cells = std::vector<QStringList>;
    // Index 0 collects incoming orders and index 1 outgoing ones, each in date then kod order, so
    // line i pairs the i-th order of each kind.
    Cells kinds[2];
    SqlQuery query(db, "select kotype, kodata, konomer, kosumma, koosn from KO "
                       "where kodata >= :from and kodata < :before order by kodata, kod");
    // The year runs from its first day up to, but not including, the next year's first day.
    query.bind("from", DateTime::dateValue(QDate(year, 1, 1)));
    query.bind("before", DateTime::dateValue(QDate(year + 1, 1, 1)));
    query.exec();
    const Row<"KO"> order(query);
    while (query.next()) {
        const auto kotype = order.as<CashOrderKind>("kotype");
        // Orders of any other kotype are left off the register.
        if (kotype != CashOrderKind::Incoming && kotype != CashOrderKind::Outgoing)
            continue;
        const Money amount = order.money("kosumma");
        // A zero-amount order still takes its position, with four empty cells, so the pairing by
        // position stays intact.
        kinds[kotype == CashOrderKind::Incoming ? 0 : 1].push_back(amount.isZero() ? QStringList{{}, {}, {}, {}}
                                                    : QStringList{CashPrintout::dateText(order.date("kodata")),
                                                                  QString::number(order.integer("konomer")),
                                                                  CashPrintout::figures(amount), order.text("koosn")});
    }
    const size_t lines = std::max(kinds[0].size(), kinds[1].size());
    // No lines means no order of either kind that year: nothing is printed and an empty name is
    // returned.
    if (lines == 0)
        return {};

    const OrganisationDetails::Values salon = OrganisationDetails::read(db);
    CashPrintout printout(sink, QStringLiteral("forma-ko-3.docx"));
    printout.fill({{"#MainName#", OrganisationDetails::fullName(salon)},
                   {"#OKPO#", salon.value(QStringLiteral("OKPO"))},
                   {"#Year#", QString::number(year)},
                   {"#ByxName#", salon.value(QStringLiteral("BYX"))}});

    // The eight column markers stand in the data row of the register table
    // and say which cell holds which value.
    WordDocument &word = printout.word();
    constexpr int registerTable = 5;
    int columns[8] = {};
    int dataRow = 0;
    // Markers #a1# to #a8# are searched from the start of the document. The first four give the
    // incoming columns (date, number, amount, basis) and the next four the outgoing ones. Each
    // lookup also yields the row the marker stands in, so dataRow ends as the row of the last
    // marker.
    for (int i = 0; i < 8; ++i) {
        int row = 0;
        // Any marker that cannot be found or located in the table refuses the whole printout.
        if (!word.StartOfDoc() || !word.FindTextDoc(QStringLiteral("#a%1#").arg(i + 1)) || !word.GetSelectionTable()
            || !word.GetColumnRowTable(registerTable, columns[i], row))
            throw DomainError(QStringLiteral("В шаблоне «forma-ko-3.docx» нет строки журнала!"));
        dataRow = row;
    }
    // The last line goes into the data row, each earlier one into a row
    // inserted above, so line 1 ends on top.
    for (size_t line = lines; line-- > 0;) {
        if (line + 1 < lines)
            word.InsertRowTableDoc(registerTable, dataRow);
        for (int kind = 0; kind < 2; ++kind) {
            // A kind with fewer orders than there are lines gets empty cells on its remaining
            // lines.
            const QStringList cells = line < kinds[kind].size() ? kinds[kind][line] : QStringList{{}, {}, {}, {}};
            for (int c = 0; c < 4; ++c)
                word.SetTextToTable(registerTable, dataRow, columns[kind * 4 + c], cells[c]);
        }
    }
    // A row holding #d1#, when the template has one, is deleted before saving.
    if (word.StartOfDoc() && word.FindTextDoc(QStringLiteral("#d1#")))
        word.DeleteRow();
    // The year supplies the readable part of the saved name when no `file` is given.
    return printout.save(QString::number(year), file);
}

} // namespace CashOrderPrint
