#include "staff/ui/staff_windows.h"

#include "core/ui/directory_chooser.h"
#include "core/ui/directory_registration.h"
#include "core/ui/main_window.h"
#include "staff/ui/employee_directory_window.h"

namespace Staff {

void registerWindows(TfmMain &main)
{
    auto *employees = registerDirectory<TfmMDIWork>(main, MenuCommand::MDIWork, new TfmSpravkaSotr(main.dm()),
                                                    main.rights().fmSpravkaSotr);
    main.fmViborSpravka()->setEmployeeChooser([employees](QWidget *) { return employees->chooseEmployee(); });
}

} // namespace Staff
