/*
 * Gives the main menu commands Kassa and ZurnalUchetKO factories that build the cash journal and
 * the cash orders journal. The operation dialog and the cash order dialog are made once, owned by
 * the main window, and handed by reference to every journal window the factories build.
 */
#include "cash/ui/cash_windows.h"

#include "cash/ui/cash_journal_operation_dialog.h"
#include "cash/ui/cash_journal_window.h"
#include "cash/ui/cash_order_dialog.h"
#include "cash/ui/cash_orders_journal_window.h"
#include "core/ui/main_window.h"

namespace Cash {

void registerWindows(TfmMain &main)
{
    // The two dialogs live as long as the program, as the journals' tabs come and go.
    auto *operation = new TfmOplataKassa(main.dm(), main.fmViborSpravka(), &main);
    auto *cashOrder = new TfmAddEditKO(main.dm(), main.fmViborSpravka(), &main);
    // The lambdas capture the dialog pointers, so each new tab works with the same instances;
    // values set on the shared cash order dialog by one journal are there for the other.
    main.setWindowFactory(MenuCommand::Kassa, {[operation, cashOrder](TfmMain &m) -> QWidget * {
                                                   return new TfmKassa(m.dm(), m.rights().fmMain, *operation,
                                                                       *cashOrder, m.userName());
                                               },
                                               {}});
    main.setWindowFactory(MenuCommand::ZurnalUchetKO, {[cashOrder](TfmMain &m) -> QWidget * {
                                                           return new TfmZurnalUchetKO(m.dm(), m.rights().fmMain,
                                                                                       *cashOrder, m.fmYear());
                                                       },
                                                       {}});
}

} // namespace Cash
