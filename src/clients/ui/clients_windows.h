#pragma once

class TfmMain;

namespace Clients {

// Makes the long-lived client directory fmSpravkaClients (with its card and
// the subscription dialog) and the subscription chooser fmComboAbonement,
// gives the menu item its tabbed copy and the directory chooser its client
// half. Other windows find them with TfmMain::longLived<...>().
void registerWindows(TfmMain &main);

} // namespace Clients
