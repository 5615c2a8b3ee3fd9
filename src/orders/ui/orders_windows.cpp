/*
 * Connects the orders windows to the main window. It builds one long-lived order editor and, when
 * a client directory exists, links the editor and the directory in both directions. It then
 * registers a factory for the order journal that hands each journal its work-mark, payment and
 * shift commands. Those commands capture the data module and the rights by reference from main, so
 * both must outlive every journal, and after each saved change they redraw the journal.
 */
#include "orders/ui/orders_windows.h"

#include "catalogues/ui/goods_directory_window.h"
#include "catalogues/ui/service_directory_window.h"
#include "clients/ui/client_directory_window.h"
#include "clients/ui/subscription_chooser_dialog.h"
#include "core/ui/main_window.h"
#include "core/ui/prompt.h"
#include "orders/planner_day.h"
#include "orders/ui/add_master_dialog.h"
#include "orders/ui/delete_master_dialog.h"
#include "orders/ui/order_editor.h"
#include "orders/ui/order_journal_window.h"
#include "orders/ui/order_payment_dialog.h"
#include "orders/ui/planner_view.h"
#include "orders/ui/work_mark_dialog.h"

namespace Orders {

namespace {

const PlannerItem *itemOf(const TfmZurnalZakazov &journal, qint64 kod)
{
    // Searches the day currently loaded in the planner; the returned pointer points into that day
    // and is only good until the journal reloads, which is why the mark command looks the item up
    // again after PlannerShow.
    for (const PlannerItem &item : journal.planner()->day().items)
        if (item.kod == kod)
            return &item;
    return nullptr;
}

// The journal's work marks, shifts and payment. A completed order whose
// client owes is offered for payment at once, to a user who may take it.
TfmZurnalZakazov::ShiftAndPayment shiftsAndPayment(TfmMain &main)
{
    TDM &dm = main.dm();
    const MainRights &rights = main.rights().fmMain;
    TfmZurnalZakazov::ShiftAndPayment later;
    later.mark = [&dm, &rights](TfmZurnalZakazov &journal, qint64 kod, int mode) {
        const PlannerItem *item = itemOf(journal, kod);
        // Mode 1 means start; any other value is treated as completion.
        const auto how = mode == 1 ? WorkMarks::Mode::Start : WorkMarks::Mode::Completion;
        // If the order is not on the loaded day or no mark was saved, nothing changed and nothing
        // is redrawn.
        if (!item || !markWork(&journal, dm, rights, kod, how, journal.day(), item->kod_swork))
            return;
        journal.PlannerShow();
        const PlannerItem *marked = itemOf(journal, kod);
        // The payment offer needs every link in this chain: a completion, the payment right, the
        // order still present after the redraw and in state ExecutedOwed, the user's confirmation,
        // and a saved payment before the second redraw.
        if (how == WorkMarks::Mode::Completion && rights.ZurnalZakazovPravaOtmetkaOplata && marked
            && marked->state == BookState::ExecutedOwed && Prompt::confirm(&journal, QStringLiteral("Оплатить выполненный заказ?"))
            && payOrder(dm, kod, &journal))
            journal.PlannerShow();
    };
    later.pay = [&dm](TfmZurnalZakazov &journal, qint64 kod) {
        if (payOrder(dm, kod, &journal))
            journal.PlannerShow();
    };
    later.addMaster = [&dm, &rights](TfmZurnalZakazov &journal) {
        if (putMasterOnShift(&journal, dm, rights, journal.day()))
            journal.PlannerShow();
    };
    later.removeMaster = [&dm, &rights](TfmZurnalZakazov &journal) {
        if (takeMasterOffShift(&journal, dm, rights, journal.day()))
            journal.PlannerShow();
    };
    return later;
}

} // namespace

void registerWindows(TfmMain &main)
{
    auto *fmNewZakaz = new TfmNewZakaz(main.dm(), main.longLived<TfmSpravkaUslug>(),
                                       main.longLived<TfmSpravkaMaterial>(), main.longLived<TfmComboAbonement>());
    // When there is no client directory, neither the payment window nor the client chooser is set,
    // and the editor has no chooser.
    if (TfmSpravkaClients *clients = main.longLived<TfmSpravkaClients>()) {
        clients->setPaymentWindow([&dm = main.dm()](QWidget *parent, qint64 client, const QString &unsavedName,
                                                qint64 kod_skassa, const QDate &dt) {
            return payClient(dm, parent, client, unsavedName, kod_skassa, dt);
        });
        fmNewZakaz->setClientChooser([clients](QWidget *, const QString &name, const QString &phone) -> std::optional<qint64> {
            // The directory's choice is reduced to its key; no choice gives nullopt.
            if (const std::optional<ClientChoice> chosen = clients->chooseClient(name, phone))
                return chosen->kod;
            return std::nullopt;
        });
    }
    main.addLongLived(fmNewZakaz);
    // The first function builds a new journal on each opening, with its own command set; the
    // second redraws an existing one, and its static_cast assumes the widget was built by the
    // first.
    main.setWindowFactory(MenuCommand::ZurnalZakazov,
                          {[fmNewZakaz](TfmMain &main) -> QWidget * {
                               return new TfmZurnalZakazov(main.dm(), main.rights().fmMain, *fmNewZakaz,
                                                           shiftsAndPayment(main));
                           },
                           [](QWidget *journal) { static_cast<TfmZurnalZakazov *>(journal)->PlannerShow(); }});
}

} // namespace Orders
