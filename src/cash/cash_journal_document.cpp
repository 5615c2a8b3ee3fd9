/*
 * Fills the cash journal spreadsheet template for one day from the rows of a dataset. It pastes a
 * title band with the day and the print moment, one line band per row, and a foot band with the
 * income and expense totals accumulated along the way.
 */
#include "cash/cash_journal_document.h"

#include "core/db/dataset.h"
#include "core/money.h"
#include "core/reports/a7rep.h"

#include <QDateTime>
#include <QTime>

QString printCashJournal(const Dataset &rows, const QDate &day, DocumentSink *sink)
{
    TA7Rep rep(sink);
    rep.OpenTemplate(QStringLiteral("Журнал кассы.xlsx"));
    rep.PasteBand(QStringLiteral("Title"));
    rep.SetValue(QStringLiteral("#dt#"), QString(u' ' + day.toString(QStringLiteral("dd.MM.yyyy"))));
    rep.SetValue(QStringLiteral("#dttm#"),
                 QString(u' ' + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    // Each column's index is resolved once before the loop, and the loop then reads by index.
    const int tm = rows.requireIndex(u"tm");
    const int article = rows.requireIndex(u"ArticleName");
    const int note = rows.requireIndex(u"KassaPrim");
    const int income = rows.requireIndex(u"prihod");
    const int expense = rows.requireIndex(u"rashod");
    Money incomes, expenses;
    for (int r = 0; r < rows.rowCount(); ++r) {
        rep.PasteBand(QStringLiteral("Line"));
        // Column tm holds seconds since midnight; 34 200 becomes 09:30. Adding to 00:00 wraps
        // around past 24 hours.
        const QTime time = QTime(0, 0).addSecs(int(rows.integer(r, tm)));
        rep.SetValue(QStringLiteral("#dt#"), QString(u' ' + time.toString(QStringLiteral("hh:mm"))));
        rep.SetValue(QStringLiteral("#state#"), rows.value(r, article));
        rep.SetValue(QStringLiteral("#prim#"), rows.value(r, note));
        rep.SetValue(QStringLiteral("#prihod#"), rows.value(r, income));
        rep.SetValue(QStringLiteral("#rashod#"), rows.value(r, expense));
        // The totals are summed from the same columns the lines print, so the foot sums exactly
        // the rows shown.
        incomes += rows.money(r, income);
        expenses += rows.money(r, expense);
    }
    rep.PasteBand(QStringLiteral("Foot"));
    rep.SetValue(QStringLiteral("#prihodsumma#"), QVariant::fromValue(incomes));
    rep.SetValue(QStringLiteral("#rashodsumma#"), QVariant::fromValue(expenses));
    // The day, formatted with dots, is passed to Show, which returns the file written.
    return rep.Show(day.toString(QStringLiteral("dd.MM.yyyy")));
}
