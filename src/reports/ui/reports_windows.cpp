#include "reports/ui/reports_windows.h"

#include "core/ui/main_window.h"

namespace Reports {

void registerWindows(TfmMain &)
{
}

} // namespace Reports
