#pragma once

class TfmMain;

namespace Reports {

// Gives the main window's menu items their windows: the management reports.
void registerWindows(TfmMain &main);

} // namespace Reports
