/*
 * Joins the five themed journal lists, from cash to goods movement, into one.
 */
#include "core/datasets/journal_datasets.h"

QList<DatasetDef> journalDatasets()
{
    QList<DatasetDef> all;
    all << cashDatasets() << payrollDatasets() << subscriptionDatasets() << reportDatasets() << goodsMovementDatasets();
    return all;
}
