#pragma once

class TfmMain;

namespace Staff {

// Makes the long-lived employee directory, gives its menu item the tabbed
// copy and the directory chooser its employee half.
void registerWindows(TfmMain &main);

} // namespace Staff
