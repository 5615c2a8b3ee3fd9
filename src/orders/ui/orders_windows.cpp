#include "orders/ui/orders_windows.h"

#include "catalogues/ui/goods_directory_window.h"
#include "catalogues/ui/service_directory_window.h"
#include "clients/ui/client_directory_window.h"
#include "clients/ui/subscription_chooser_dialog.h"
#include "core/ui/main_window.h"
#include "orders/ui/order_editor.h"
#include "orders/ui/order_journal_window.h"

namespace Orders {

void registerWindows(TfmMain &main)
{
    auto *fmNewZakaz = new TfmNewZakaz(main.dm(), main.longLived<TfmSpravkaUslug>(),
                                       main.longLived<TfmSpravkaMaterial>(), main.longLived<TfmComboAbonement>());
    if (TfmSpravkaClients *clients = main.longLived<TfmSpravkaClients>())
        fmNewZakaz->setClientChooser([clients](QWidget *) -> std::optional<qint64> {
            if (const std::optional<ClientChoice> chosen = clients->chooseClient())
                return chosen->kod;
            return std::nullopt;
        });
    main.addLongLived(fmNewZakaz);
    main.setWindowFactory(MenuCommand::ZurnalZakazov,
                          {[fmNewZakaz](TfmMain &main) -> QWidget * {
                               return new TfmZurnalZakazov(main.dm(), main.rights().fmMain, *fmNewZakaz);
                           },
                           [](QWidget *journal) { static_cast<TfmZurnalZakazov *>(journal)->PlannerShow(); }});
}

} // namespace Orders
