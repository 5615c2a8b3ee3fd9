#include "app/ui/subsystem_windows.h"

#include "catalogues/ui/catalogues_windows.h"
#include "staff/ui/staff_windows.h"

void registerSubsystemWindows(TfmMain &main)
{
    Staff::registerWindows(main);
    Catalogues::registerWindows(main);
}
