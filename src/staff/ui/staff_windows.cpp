#include "staff/ui/staff_windows.h"

#include "core/ui/directory_chooser.h"
#include "core/ui/main_window.h"
#include "staff/ui/employee_directory_window.h"

namespace Staff {

void registerWindows(TfmMain &main)
{
    auto *employees = new TfmSpravkaSotr(main.dm());
    employees->prava = main.rights().fmSpravkaSotr;
    main.addLongLived(employees);
    main.setWindowFactory(MenuCommand::MDIWork, {[employees](TfmMain &) -> QWidget * {
                                                     return new TfmMDIWork(*employees);
                                                 }, {}});
    main.fmViborSpravka()->setEmployeeChooser([employees](QWidget *) { return employees->chooseEmployee(); });
}

} // namespace Staff
