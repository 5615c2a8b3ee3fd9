#pragma once

class TfmMain;

namespace Orders {

// Gives the main window's menu items their windows: the appointment book, the order editor, work marks and payment.
void registerWindows(TfmMain &main);

} // namespace Orders
