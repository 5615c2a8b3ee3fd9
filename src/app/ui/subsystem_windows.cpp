/*
 * Passes the same main window to each subsystem's registration in turn, then adds the change-log
 * and reminder windows. The calls reach the main window in the order they are written here.
 */
#include "app/ui/subsystem_windows.h"

#include "cash/ui/cash_windows.h"
#include "catalogues/ui/catalogues_windows.h"
#include "clients/ui/clients_windows.h"
#include "core/ui/audit_log_window.h"
#include "goods/ui/goods_windows.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/reminder_window.h"
#include "reports/ui/reports_windows.h"
#include "staff/ui/staff_windows.h"

void registerSubsystemWindows(TfmMain &main)
{
    Staff::registerWindows(main);
    Catalogues::registerWindows(main);
    Clients::registerWindows(main);
    Orders::registerWindows(main);
    Goods::registerWindows(main);
    Cash::registerWindows(main);
    Reports::registerWindows(main);
    registerAuditLogWindow(main);
    registerReminderWindow(main);
}
