/*
 * Registers a window factory on the main window for each of six menu commands, each backed by the
 * management report looked up by its name. Every factory builds a TfmOtchet for its report. Only
 * the "best-clients" report also gets row commands, which read the client code of the current row.
 * The factory holds a reference to the report returned by managementReport, so that report must
 * outlive the factory.
 */
#include "reports/ui/reports_windows.h"

#include "clients/client_statement.h"
#include "clients/ui/client_card_dialog.h"
#include "clients/ui/client_directory_window.h"
#include "core/ui/main_window.h"
#include "core/ui/run_command.h"
#include "reports/management_reports.h"
#include "reports/ui/report_window.h"

namespace Reports {

namespace {

// A best client's row: the client's card, and the client's statement for the
// report's period, of completed lines only when the report shows only those.
void addClientCommands(TfmOtchet &window, TfmSpravkaClients *clients)
{
    // Reads the "cl" column of the given dataset row, looking the column up again on each call.
    const auto client = [&window](int row) { return window.rows()->dataset().integer(row, window.rows()->dataset().requireIndex(u"cl")); };
    if (clients)
        window.addRowCommand(QStringLiteral("Карточка клиента"), "clientCard", [&window, clients, client](int row) {
            clients->fmAddEditClient()->open(client(row));
            window.refresh();
        });
    window.addRowCommand(QStringLiteral("Печать"), "printStatement", [&window, client](int row) {
        // A null "completed" filter converts to false, so the statement then covers all lines of
        // the period, not only completed ones.
        const StatementPeriod period{window.period(), window.filter(QStringLiteral("completed")).toBool()};
        const qint64 kod = client(row);
        runCommand(&window, [&] { XLSSvedClient(window.dm().db(), kod, period); });
    });
}

} // namespace

void registerWindows(TfmMain &main)
{
    // The second member of each pair is the key managementReport looks the report up by.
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
        main.setWindowFactory(command, {[&report](TfmMain &m) {
                                            auto *window = new TfmOtchet(m.dm(), report);
                                            // Matches the report by its name, not by its menu
                                            // command.
                                            if (report.name == QLatin1String("best-clients"))
                                                addClientCommands(*window, m.longLived<TfmSpravkaClients>());
                                            return window;
                                        },
                                        {}});
    }
}

} // namespace Reports
