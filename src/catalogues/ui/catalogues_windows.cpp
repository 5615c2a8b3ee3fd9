/*
 * Registers the catalogue directories with the main window. Each long-lived window is created
 * once, paired with its MDI window type and menu command, and gated by its field in Rights.
 */
#include "catalogues/ui/catalogues_windows.h"

#include "catalogues/ui/cash_article_directory_window.h"
#include "catalogues/ui/discount_card_directory_window.h"
#include "catalogues/ui/goods_directory_window.h"
#include "catalogues/ui/production_calendar_window.h"
#include "catalogues/ui/promotion_directory_window.h"
#include "catalogues/ui/service_directory_window.h"
#include "catalogues/ui/subscription_directory_window.h"
#include "core/ui/directory_registration.h"

namespace Catalogues {

void registerWindows(TfmMain &main)
{
    const Rights &rights = main.rights();
    TDM &dm = main.dm();
    // The service directory is kept because the promotion and subscription directories take it by
    // reference. It must therefore be registered before them.
    auto *services = registerDirectory<TfmMDIUslugi>(main, MenuCommand::MDIUslugi, new TfmSpravkaUslug(dm),
                                                     rights.fmSpravkaUslug);
    registerDirectory<TfmMDIMaterial>(main, MenuCommand::MDIMaterial, new TfmSpravkaMaterial(dm),
                                      rights.fmSpravkaMaterial);
    registerDirectory<TfmMDIDiscountCard>(main, MenuCommand::MDIDiscountCard, new TfmSpravkaDiscountCard(dm),
                                          rights.fmSpravkaDiscountCard);
    registerDirectory<TfmMDIArticle>(main, MenuCommand::MDIArticle, new TfmSpravkaArticle(dm), rights.fmSpravkaArticle);
    registerDirectory<TfmMDICalendar>(main, MenuCommand::MDICalendar, new TfmSpravkaCalendar(dm),
                                      rights.fmSpravkaCalendar);
    // Given *services, the same service directory registered above, not a new one.
    registerDirectory<TfmMDIAction>(main, MenuCommand::MDIAction, new TfmSpravkaAction(dm, *services),
                                    rights.fmSpravkaAction);
    registerDirectory<TfmMDIAbonement>(main, MenuCommand::MDIAbonement, new TfmSpravkaAbonenvent(dm, *services),
                                       rights.fmSpravkaAbonenvent);
}

} // namespace Catalogues
