#pragma once

class TfmMain;

namespace Cash {

// Gives the main window's menu items their windows: the cash journal and the cash orders journal.
void registerWindows(TfmMain &main);

} // namespace Cash
