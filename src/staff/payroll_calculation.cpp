/*
 * Turns the month's dbRashetSalary rows into PayrollRow values and back into a Dataset for
 * display. It also sums the rows and picks the month a new sheet starts with. asDataset and total
 * only read rows that calculate has built, and both use each row's ItogNachislenie, so the list
 * and the total agree.
 */
#include "staff/payroll_calculation.h"

#include "core/data_module.h"

namespace PayrollCalculation {

QList<PayrollRow> calculate(const TDM &dm, const PayrollMonth &month)
{
    // Any day of the month would do; dbRashetSalary brings the date back to the month's first day
    // itself.
    const Dataset rows = dm.open(QStringLiteral("dbRashetSalary"), {{"dat", month.first()}});
    // Each column is looked up by name once, so the loop below reads the rows by position.
    const int id = rows.requireIndex(u"id"), tabnomer = rows.requireIndex(u"tabnomer");
    const int workname = rows.requireIndex(u"workname"), hours = rows.requireIndex(u"otrabotano");
    const int oklad = rows.requireIndex(u"oklad"), sdelnoe = rows.requireIndex(u"sdelnoe");
    const int premia = rows.requireIndex(u"itogpremia"), otpusk = rows.requireIndex(u"Otpusknie");
    const int bolnich = rows.requireIndex(u"Bolnichn");
    QList<PayrollRow> result;
    result.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        // An empty part (no calendar hours, nothing done) is money(), 0.
        result.append({rows.integer(r, id), rows.text(r, tabnomer), rows.text(r, workname), rows.integer(r, hours),
                       rows.money(r, oklad).toKopecks(), rows.money(r, sdelnoe).toKopecks(),
                       rows.money(r, premia).toKopecks(), rows.money(r, otpusk).toKopecks(),
                       rows.money(r, bolnich).toKopecks()});
    return result;
}

Dataset asDataset(const QList<PayrollRow> &rows)
{
    using K = ColumnKind;
    Dataset list;
    list.name = QStringLiteral("Расчет начисления");
    // The order of these columns must match the order of the values appended for each row below.
    list.columns = {{"kod_swork", K::Link},   {"numtabclient", K::Text}, {"name", K::Text},
                    {"otrabotano", K::Integer}, {"oklad", K::Money},      {"sdelnoe", K::Money},
                    {"Premiistrafi", K::Money}, {"Otpusknie", K::Money},  {"Bolnichnie", K::Money},
                    {"ItogNachislenie", K::Money}};
    for (const PayrollRow &r : rows) {
        // Each Money is wrapped as a QVariant so that a Money column holds a Money value.
        const auto money = [](const Money &m) { return QVariant::fromValue(m); };
        list.rows.append({r.kod_swork, r.numtabclient, r.name, r.otrabotano, money(r.oklad), money(r.sdelnoe),
                          money(r.Premiistrafi), money(r.Otpusknie), money(r.Bolnichnie),
                          money(r.ItogNachislenie())});
    }
    return list;
}

Money total(const QList<PayrollRow> &rows)
{
    // The sum starts from a default Money, so an empty list totals that value.
    Money sum;
    for (const PayrollRow &row : rows)
        sum += row.ItogNachislenie();
    return sum;
}

PayrollMonth proposedMonth(const QDate &today)
{
    // addMonths handles both the year change and short months. A day in January of year Y gives
    // December of Y-1. The 31st of March is clamped to the end of February, which is still month
    // 2.
    const QDate before = today.addMonths(-1);
    return {before.year(), before.month()};
}

} // namespace PayrollCalculation
