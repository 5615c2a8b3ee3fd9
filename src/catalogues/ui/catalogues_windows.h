#pragma once

class TfmMain;

namespace Catalogues {

// Makes the long-lived directories of the catalogues and gives their menu
// items the tabbed copies.
void registerWindows(TfmMain &main);

} // namespace Catalogues
