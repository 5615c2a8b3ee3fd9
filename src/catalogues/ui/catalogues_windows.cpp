#include "catalogues/ui/catalogues_windows.h"

#include "catalogues/ui/goods_directory_window.h"
#include "catalogues/ui/service_directory_window.h"
#include "core/ui/main_window.h"

namespace Catalogues {

void registerWindows(TfmMain &main)
{
    auto *services = new TfmSpravkaUslug(main.dm());
    services->prava = main.rights().fmSpravkaUslug;
    main.addLongLived(services);
    main.setWindowFactory(MenuCommand::MDIUslugi, {[services](TfmMain &) -> QWidget * {
                                                       return new TfmMDIUslugi(*services);
                                                   }, {}});

    auto *goods = new TfmSpravkaMaterial(main.dm());
    goods->prava = main.rights().fmSpravkaMaterial;
    main.addLongLived(goods);
    main.setWindowFactory(MenuCommand::MDIMaterial, {[goods](TfmMain &) -> QWidget * {
                                                         return new TfmMDIMaterial(*goods);
                                                     }, {}});
}

} // namespace Catalogues
