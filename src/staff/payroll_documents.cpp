/*
 * Builds the payroll spreadsheets with TA7Rep. Each document opens a template and pastes its Title
 * band with two header values. It then adds one Line band per row and a Foot band with totals, and
 * returns what Show gives. The Dataset-based lists go through pasteDatasetBands with a map from
 * markers to columns. calculation fills its bands by hand from PayrollRow values. Every foot is
 * summed from the same rows its lines print.
 */
#include "staff/payroll_documents.h"

#include "core/data_module.h"
#include "core/reports/a7rep.h"
#include "core/reports/dataset_bands.h"

namespace PayrollDocuments {

namespace {

QString dateText(const QDate &date)
{
    // The value carries a leading space. For example, the 5th of March prints as " 05.03."
    // followed by the four-digit year.
    return ' ' + date.toString("dd.MM.yyyy");
}

void title(TA7Rep &rep, const QString &templateName, const QString &start, const QString &end)
{
    // The order matters: the template opens, Title is pasted and its two markers are set, and only
    // then does the caller add the Line and Foot bands.
    rep.OpenTemplate(templateName);
    rep.PasteBand(QStringLiteral("Title"));
    rep.SetValue("#dtstart#", start);
    rep.SetValue("#dtend#", end);
}


QVariant money(const Money &amount)
{
    // Hands the Money to SetValue as a QVariant, leaving its formatting to the report.
    return QVariant::fromValue(amount);
}

} // namespace

QString workDone(const Dataset &rows, const Period &period, DocumentSink *sink)
{
    TA7Rep Rep(sink);
    // The period's first and last days fill the header, each formatted by dateText.
    title(Rep, QStringLiteral("Сведения о выполненных работах.xlsx"), dateText(period.first), dateText(period.last));
    const int day = rows.requireIndex(u"DT");
    pasteDatasetBands(Rep, QStringLiteral("Line"), rows,
                      {{"#m1#", "WORKNAME"},
                       {"#m2#", "zakaznomer", [day](const QVariant &nomer, const QVariantList &row) {
                            return QVariant(nomer.toString() + QStringLiteral(" от ")
                                            + row[day].toDate().toString("dd.MM.yyyy"));
                        }},
                       {"#m3#", "CLIENTFIO"},
                       {"#m4#", "ZakazName"},
                       {"#m5#", "IspTime", [](const QVariant &seconds, const QVariantList &) {
                            // IspTime holds the seconds since midnight of the order's end; for
                            // example, 34200 becomes "09:30". An empty value stays blank instead
                            // of showing 00:00.
                            return seconds.isNull() ? QVariant()
                                                    : QVariant(QTime(0, 0).addSecs(seconds.toInt()).toString("hh:mm"));
                        }},
                       {"#m6#", "pricesum"},
                       {"#m7#", "Sotrudniku"}});
    Rep.PasteBand(QStringLiteral("Foot"));
    // Both foot sums come from the same columns the lines print, pricesum and Sotrudniku.
    Rep.SetValue("#summa#", money(rows.moneyTotal(u"pricesum")));
    Rep.SetValue("#summa1#", money(rows.moneyTotal(u"Sotrudniku")));
    return Rep.Show();
}

QString bonuses(const Dataset &rows, const Period &period, DocumentSink *sink)
{
    TA7Rep Rep(sink);
    title(Rep, QStringLiteral("Сведения о поощрениях и взысканиях.xlsx"), dateText(period.first), dateText(period.last));
    pasteDatasetBands(Rep, QStringLiteral("Line"), rows,
                      {{"#m1#", "WORKNAME"}, {"#m2#", "BonusData"}, {"#m3#", "BonusPrim"}, {"#m4#", "BonusSumma"}});
    Rep.PasteBand(QStringLiteral("Foot"));
    // Bonuses and fines are both stored positive, so this sum adds them together instead of
    // netting fines off.
    Rep.SetValue("#summa#", money(rows.moneyTotal(u"BonusSumma")));
    return Rep.Show();
}

QString calculation(const QList<PayrollRow> &rows, const PayrollMonth &month, DocumentSink *sink)
{
    TA7Rep Rep(sink);
    // Here the two header markers carry the month's name and the year instead of a date range. The
    // same pair also names the output through Show.
    title(Rep, QStringLiteral("Расчет начисления выплаты сотрудникам.xlsx"), ' ' + TDM::month(month.month),
          ' ' + QString::number(month.year));
    // The hours and the money totals grow in the same loop that prints each line, so the Foot band
    // sums exactly the printed rows. totals is a PayrollRow used only for its money parts.
    qint64 hours = 0;
    PayrollRow totals;
    for (const PayrollRow &row : rows) {
        Rep.PasteBand(QStringLiteral("Line"));
        Rep.SetValue("#m1#", row.numtabclient);
        Rep.SetValue("#m2#", row.name);
        Rep.SetValue("#m3#", row.otrabotano);
        Rep.SetValue("#m4#", money(row.oklad));
        Rep.SetValue("#m5#", money(row.sdelnoe));
        Rep.SetValue("#m6#", money(row.Premiistrafi));
        Rep.SetValue("#m7#", money(row.Otpusknie));
        Rep.SetValue("#m8#", money(row.Bolnichnie));
        Rep.SetValue("#m9#", money(row.ItogNachislenie()));
        hours += row.otrabotano;
        totals.oklad += row.oklad;
        totals.sdelnoe += row.sdelnoe;
        totals.Premiistrafi += row.Premiistrafi;
        totals.Otpusknie += row.Otpusknie;
        totals.Bolnichnie += row.Bolnichnie;
    }
    Rep.PasteBand(QStringLiteral("Foot"));
    Rep.SetValue("#summa#", hours);
    Rep.SetValue("#summa1#", money(totals.oklad));
    Rep.SetValue("#summa2#", money(totals.sdelnoe));
    Rep.SetValue("#summa3#", money(totals.Premiistrafi));
    Rep.SetValue("#summa4#", money(totals.Otpusknie));
    Rep.SetValue("#summa5#", money(totals.Bolnichnie));
    // ItogNachislenie of the summed parts equals the sum of the lines' own ItogNachislenie values.
    Rep.SetValue("#summa6#", money(totals.ItogNachislenie()));
    return Rep.Show(QStringLiteral("%1 %2").arg(TDM::month(month.month)).arg(month.year));
}

QString journal(const Dataset &rows, const Period &period, DocumentSink *sink)
{
    TA7Rep Rep(sink);
    title(Rep, QStringLiteral("Отчет о начислениях сотрудникам.xlsx"), dateText(period.first), dateText(period.last));
    // The journal prints salarysumma, the accrued amount, and not calcSum, what is still to pay.
    pasteDatasetBands(Rep, QStringLiteral("Line"), rows,
                      {{"#num#", "salarynomer"}, {"#dt#", "salarydata"}, {"#nazn#", "Naznashenie"},
                       {"#nsum#", "salarysumma"}});
    Rep.PasteBand(QStringLiteral("Foot"));
    Rep.SetValue("#summa#", money(rows.moneyTotal(u"salarysumma")));
    return Rep.Show();
}

QString payments(const Dataset &rows, const QString &workname, DocumentSink *sink)
{
    TA7Rep Rep(sink);
    // The employee's name fills #dtstart# and leaves #dtend# empty; the same name is passed to
    // Show.
    title(Rep, QStringLiteral("Сведения о выплатах сотруднику.xlsx"), ' ' + workname, QString());
    pasteDatasetBands(Rep, QStringLiteral("Line"), rows,
                      {{"#m1#", "MonthStr"}, {"#m2#", "WorkPayYear"}, {"#m3#", "WorkHour"}, {"#m4#", "WorkSalary"},
                       {"#m5#", "WorkService"}, {"#m6#", "WorkBonus"}, {"#m7#", "WorkFurLough"},
                       {"#m8#", "WorkHospital"}, {"#m9#", "WorkSalaryPay"}});
    Rep.PasteBand(QStringLiteral("Foot"));
    // The foot adds up WorkSalaryPay, each month's stored total.
    Rep.SetValue("#summa#", money(rows.moneyTotal(u"WorkSalaryPay")));
    return Rep.Show(workname);
}

} // namespace PayrollDocuments
