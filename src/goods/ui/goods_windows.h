#pragma once

class TfmMain;

namespace Goods {

// Makes the long-lived receipt and write-off dialogs and the stock window,
// and gives the main menu's "Журнал учета движения товаров" its window.
void registerWindows(TfmMain &main);

} // namespace Goods
