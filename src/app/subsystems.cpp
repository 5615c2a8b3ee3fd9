/*
 * Holds the two start-up hooks the programs share. One hands each subsystem's dataset definitions
 * to the data module; the other is the clean-up run after an interrupted run.
 */
#include "app/subsystems.h"

#include "cash/cash_datasets.h"
#include "catalogues/catalogue_datasets.h"
#include "catalogues/goods_datasets.h"
#include "catalogues/money_and_time_datasets.h"
#include "clients/client_account.h"
#include "clients/clients_datasets.h"
#include "core/data_module.h"
#include "goods/goods_movement_datasets.h"
#include "orders/reminders.h"
#include "reports/report_datasets.h"
#include "staff/staff_datasets.h"

void registerSubsystemDatasets()
{
    // Each list goes to TDM::addDefinitions in the order written, staff first and reminders last.
    for (const QList<DatasetDef> &datasets :
         {staffDatasets(), payrollDatasets(), catalogueDatasets(), goodsDatasets(), moneyAndTimeDatasets(),
          clientsDatasets(), subscriptionDatasets(), cashDatasets(), goodsMovementDatasets(), reportDatasets(),
          Reminders::reminderDatasets()})
        TDM::addDefinitions(datasets);
}

void tidyAfterUnfinishedRuns(Database &db)
{
    // Dropping orphaned client drafts is the whole of the tidy-up.
    ClientAccount::dropOrphanDrafts(db);
}
