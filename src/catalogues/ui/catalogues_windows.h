#pragma once

class TfmMain;

namespace Catalogues {

// Makes the long-lived service and goods directories and gives their menu
// items the tabbed copies.
void registerWindows(TfmMain &main);

} // namespace Catalogues
