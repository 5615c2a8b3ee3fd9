#include "orders/ui/orders_windows.h"

#include "core/ui/main_window.h"

namespace Orders {

void registerWindows(TfmMain &)
{
}

} // namespace Orders
