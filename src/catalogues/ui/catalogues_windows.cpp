#include "catalogues/ui/catalogues_windows.h"

#include "catalogues/ui/cash_article_directory_window.h"
#include "catalogues/ui/discount_card_directory_window.h"
#include "catalogues/ui/goods_directory_window.h"
#include "catalogues/ui/production_calendar_window.h"
#include "catalogues/ui/service_directory_window.h"
#include "catalogues/ui/subscription_directory_window.h"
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

    auto *discountCards = new TfmSpravkaDiscountCard(main.dm());
    discountCards->prava = main.rights().fmSpravkaDiscountCard;
    main.addLongLived(discountCards);
    main.setWindowFactory(MenuCommand::MDIDiscountCard, {[discountCards](TfmMain &) -> QWidget * {
                                                             return new TfmMDIDiscountCard(*discountCards);
                                                         }, {}});

    auto *articles = new TfmSpravkaArticle(main.dm());
    articles->prava = main.rights().fmSpravkaArticle;
    main.addLongLived(articles);
    main.setWindowFactory(MenuCommand::MDIArticle, {[articles](TfmMain &) -> QWidget * {
                                                        return new TfmMDIArticle(*articles);
                                                    }, {}});

    auto *calendar = new TfmSpravkaCalendar(main.dm());
    calendar->prava = main.rights().fmSpravkaCalendar;
    main.addLongLived(calendar);
    main.setWindowFactory(MenuCommand::MDICalendar, {[calendar](TfmMain &) -> QWidget * {
                                                         return new TfmMDICalendar(*calendar);
                                                     }, {}});

    auto *subscriptions = new TfmSpravkaAbonenvent(main.dm(), *services);
    subscriptions->prava = main.rights().fmSpravkaAbonenvent;
    main.addLongLived(subscriptions);
    main.setWindowFactory(MenuCommand::MDIAbonement, {[subscriptions](TfmMain &) -> QWidget * {
                                                          return new TfmMDIAbonement(*subscriptions);
                                                      }, {}});
}

} // namespace Catalogues
