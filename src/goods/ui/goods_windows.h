#pragma once

class TfmMain;

namespace Goods {

// Gives the main window's menu items their windows: the goods movement journal and the stock.
void registerWindows(TfmMain &main);

} // namespace Goods
