#include "core/datasets/dataset_list.h"

#include "core/datasets/directory_datasets.h"
#include "core/datasets/journal_datasets.h"

QList<DatasetDef> allDatasets()
{
    QList<DatasetDef> all;
    all << directoryDatasets();
    all << journalDatasets();
    return all;
}
