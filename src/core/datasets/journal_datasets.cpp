#include "core/datasets/journal_datasets.h"

QList<DatasetDef> journalDatasets()
{
    return {};
}
