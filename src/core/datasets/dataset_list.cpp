/*
 * Concatenates the themed dataset lists into the single list that holds every named dataset.
 */
#include "core/datasets/dataset_list.h"

#include "core/datasets/catalogue_datasets.h"
#include "core/datasets/clients_datasets.h"
#include "core/datasets/directory_datasets.h"
#include "core/datasets/goods_datasets.h"
#include "core/datasets/journal_datasets.h"
#include "core/datasets/staff_datasets.h"

QList<DatasetDef> allDatasets()
{
    QList<DatasetDef> all;
    // The result keeps this order: directory datasets first, journal and report datasets last.
    all << directoryDatasets();
    all << staffDatasets();
    all << catalogueDatasets();
    all << goodsDatasets();
    all << clientsDatasets();
    all << journalDatasets();
    return all;
}
