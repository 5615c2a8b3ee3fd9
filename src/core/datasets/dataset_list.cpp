#include "core/datasets/dataset_list.h"

#include "core/datasets/directory_datasets.h"

QList<DatasetDef> allDatasets()
{
    QList<DatasetDef> all;
    all << directoryDatasets();
    return all;
}
