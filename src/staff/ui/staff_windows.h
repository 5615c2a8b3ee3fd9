#pragma once

class TfmMain;

namespace Staff {

// Makes the long-lived employee directory and the windows about one
// employee, gives the menu items their directory tab, the work schedule
// and the payroll journal, and the directory chooser its employee half.
void registerWindows(TfmMain &main);

} // namespace Staff
