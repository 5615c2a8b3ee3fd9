#pragma once

#include "core/rights.h"

#include <QList>

#include <functional>

class QWidget;
class TfmMain;

// Every command of the main menu.
enum class MenuCommand {
    Vihod,
    ZurnalZakazov,
    GrafRabSotr,
    ZurnalMaterial,
    Kassa,
    ZurnalNashPerson,
    ZurnalUchetKO,
    OtchetOperKassa,
    OtchetVipZakaz,
    OtchetProdAbonement,
    OtchetHitUslug,
    OtchetHitMaterial,
    OtchetLushClient,
    SpravkaOsnova,
    MDIWork,
    MDIUslugi,
    MDIMaterial,
    MDIDiscountCard,
    MDIAbonement,
    MDIAction,
    MDIClients,
    MDIArticle,
    MDICalendar,
    SpravkaUser,
    Nastr,
    About,
    ZurnalIzmeneniy,
    Napominaniya,
};

// How a journal, report or directory window comes to be: `create` makes a
// new window (its caption becomes the tab's caption) and `opened`, when
// given, runs each time the menu brings it up, new or not (the order
// journal rebuilds its planner there). A directory's `create` makes the
// tabbed copy of its long-lived window (see DirectoryWindow).
struct ChildWindowFactory {
    std::function<QWidget *(TfmMain &main)> create;
    std::function<void(QWidget *window)> opened;
};

// One item of the menu bar. A journal, report or directory opens as a tab
// through the factory its subsystem registers with the main window; until
// then its item stays disabled. The other items are the main window's own
// dialogs.
struct MenuItem {
    const char *menu;
    const char *caption;          // also the hint
    MenuCommand command;
    const char *instance;         // the window it opens
    bool MainRights::*right;      // the journal or report right; nullptr when none gates opening
    const char *icon;             // a picture of resources/icons/menu
    bool isChild() const;
};

// The menu bar, menus and items in order.
const QList<MenuItem> &mainMenu();
const MenuItem &menuItem(MenuCommand command);
