/*
 * Feeds the rows of a Dataset into a TA7Rep report, one band per row. Field positions are resolved
 * up front, then for each row a band is pasted and its placeholders filled, which is the order
 * SetValue needs, as it writes into the band just pasted.
 */
#include "core/reports/dataset_bands.h"

#include "core/reports/a7rep.h"

BandOfRow groupOrLine(const Dataset &rows, QStringView groupField)
{
    // The field is looked up once, when the chooser is built, not on every row.
    const int group = rows.requireIndex(groupField);
    return [group](const QVariantList &row) {
        return row[group].toInt() == 1 ? QStringLiteral("Group") : QStringLiteral("Line");
    };
}

void pasteDatasetBands(TA7Rep &rep, const BandOfRow &bandOf, const Dataset &rows, const QList<BandField> &fields)
{
    QList<int> columns;
    columns.reserve(fields.size());
    // All fields are resolved before the first paste, so a missing one fails with the report
    // untouched.
    for (const BandField &f : fields)
        columns.append(rows.requireIndex(f.field));
    for (const QVariantList &row : rows.rows) {
        rep.PasteBand(bandOf(row));
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant &value = row.at(columns[i]);
            rep.SetValue(fields[i].marker, fields[i].format ? fields[i].format(value, row) : value);
        }
    }
}

// The lambda holds band by reference; it is used only while this call runs.
void pasteDatasetBands(TA7Rep &rep, const QString &band, const Dataset &rows, const QList<BandField> &fields)
{
    pasteDatasetBands(rep, [&band](const QVariantList &) { return band; }, rows, fields);
}
