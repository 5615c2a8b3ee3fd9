#pragma once

#include "core/rights.h"
#include "core/ui/main_menu.h"
#include "core/ui/main_window.h"

// Gives the main window a subsystem's long-lived directory, with the user's
// rights on it, and gives the directory's menu item its tabbed copy `Tab`.
// Returns the directory, for the windows that use it as a chooser.
template <class Tab, class Directory>
Directory *registerDirectory(TfmMain &main, MenuCommand command, Directory *directory, const DirectoryRights &rights)
{
    directory->setRights(rights);
    main.addLongLived(directory);
    main.setWindowFactory(command, {[directory](TfmMain &) -> QWidget * { return new Tab(*directory); }, {}});
    return directory;
}
