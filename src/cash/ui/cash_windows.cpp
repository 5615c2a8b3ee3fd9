#include "cash/ui/cash_windows.h"

#include "core/ui/main_window.h"

namespace Cash {

void registerWindows(TfmMain &)
{
}

} // namespace Cash
