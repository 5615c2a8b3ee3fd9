#pragma once

class TfmMain;

namespace Clients {

// Gives the main window's menu items their windows: the client directory and card, subscription sales.
void registerWindows(TfmMain &main);

} // namespace Clients
