/*
 * Registers the client directory window and the subscription chooser with the main window, and
 * gives the shared directory chooser a way to ask the client directory for a client's kod.
 */
#include "clients/ui/clients_windows.h"

#include "clients/ui/client_directory_window.h"
#include "clients/ui/subscription_chooser_dialog.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/directory_registration.h"
#include "core/ui/main_window.h"

namespace Clients {

void registerWindows(TfmMain &main)
{
    auto *clients = registerDirectory<TfmMDIClients>(main, MenuCommand::MDIClients, new TfmSpravkaClients(main.dm()),
                                                     main.rights().fmSpravkaClients);
    // The callback ignores its widget argument and returns nothing when the directory yields no
    // choice.
    main.fmViborSpravka()->setClientChooser([clients](QWidget *) -> std::optional<qint64> {
        if (const std::optional<ClientChoice> chosen = clients->chooseClient())
            return chosen->kod;
        return std::nullopt;
    });
    main.addLongLived(new TfmComboAbonement(main.dm()));
}

} // namespace Clients
