#include "reports/ui/reports_windows.h"

#include "core/ui/main_window.h"
#include "reports/management_reports.h"
#include "reports/ui/report_window.h"

namespace Reports {

void registerWindows(TfmMain &main)
{
    const std::pair<MenuCommand, const char *> windows[] = {
        {MenuCommand::OtchetOperKassa, "cash"},
        {MenuCommand::OtchetVipZakaz, "completed-orders"},
        {MenuCommand::OtchetProdAbonement, "subscriptions"},
        {MenuCommand::OtchetHitUslug, "top-services"},
        {MenuCommand::OtchetHitMaterial, "top-goods"},
        {MenuCommand::OtchetLushClient, "best-clients"},
    };
    for (const auto &[command, name] : windows) {
        const ManagementReport &report = managementReport(QLatin1String(name));
        main.setWindowFactory(command, {[&report](TfmMain &m) { return new TfmOtchet(m.dm(), report); }, {}});
    }
}

} // namespace Reports
