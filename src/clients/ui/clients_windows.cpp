#include "clients/ui/clients_windows.h"

#include "core/ui/main_window.h"

namespace Clients {

void registerWindows(TfmMain &)
{
}

} // namespace Clients
