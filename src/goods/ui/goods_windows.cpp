/*
 * Creates the receipt dialog, the write-off dialog and the stock window once, with the main window
 * as parent. It then sets the choosers these need and registers the window factory for the goods
 * journal menu command. Every journal window made by that factory borrows these same two dialogs
 * by reference. The write-off dialog's batch chooser goes through the one stock window.
 */
#include "goods/ui/goods_windows.h"

#include "catalogues/ui/goods_directory_window.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/main_window.h"
#include "goods/goods_movement.h"
#include "goods/ui/goods_journal_window.h"
#include "goods/ui/person_field.h"
#include "goods/ui/receipt_dialog.h"
#include "goods/ui/stock_window.h"
#include "goods/ui/write_off_dialog.h"

namespace Goods {

void registerWindows(TfmMain &main)
{
    TDM &dm = main.dm();
    auto *receipt = new TfmAddEditZurnalMaterial(&main);
    auto *writeOff = new TfmAddEditZurnalMAterialSpisanie(dm.db(), &main);
    auto *stock = new TfmSkladMaterial(dm, &main);

    // Runs the shared client and employee chooser modally and turns its client and employee keys
    // into a single name. An empty name counts as no choice, so the field keeps its text.
    const PersonField::Chooser person = [&main](QWidget *) -> std::optional<QString> {
        TfmViborSpravka *chooser = main.fmViborSpravka();
        chooser->exec();
        const QString name = GoodsMovement::personName(main.dm().db(), chooser->kod_sclient, chooser->kod_swork);
        return name.isEmpty() ? std::nullopt : std::optional(name);
    };
    receipt->person()->setChooser(person);
    writeOff->person()->setChooser(person);

    receipt->setGoodChooser([&main](QWidget *) -> std::optional<TfmAddEditZurnalMaterial::Good> {
        // When the goods catalogue window is unavailable, or the user chooses nothing, the receipt
        // keeps its current good. Only the first row of the chosen dataset is read.
        auto *goods = main.longLived<TfmSpravkaMaterial>();
        if (!goods || !goods->chooseGood())
            return std::nullopt;
        const Dataset good = goods->chosenGood();
        if (good.rowCount() == 0)
            return std::nullopt;
        return TfmAddEditZurnalMaterial::Good{good.integer(0, u"KOD"), good.text(0, u"MATERIALNAME")};
    });
    // The stock window is captured by pointer. Its current row supplies both the batch key and the
    // good's name.
    writeOff->setBatchChooser([stock](QWidget *) -> std::optional<TfmAddEditZurnalMAterialSpisanie::Batch> {
        if (!stock->choose())
            return std::nullopt;
        return TfmAddEditZurnalMAterialSpisanie::Batch{stock->batch(), stock->goodName()};
    });

    // The factory captures both dialogs by pointer and builds a new journal over them on each
    // call. The factory's second element is left empty.
    main.setWindowFactory(MenuCommand::ZurnalMaterial, {[receipt, writeOff](TfmMain &main) -> QWidget * {
                                                            return new TfmZurnalMaterial(main.dm(), *receipt, *writeOff);
                                                        },
                                                        {}});
}

} // namespace Goods
