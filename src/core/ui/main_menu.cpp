/*
 * Holds the main menu as one static table: each entry names its menu, its caption, its command, a
 * window object name, a pointer to a member of MainRights or null, and an icon name. Entries
 * sharing a menu are listed together, journals, reports, directories, service and help in turn.
 * menuItem looks an entry up by its command, and isChild tells the commands opened as tabs from
 * the ones the main window handles itself.
 */
#include "core/ui/main_menu.h"

namespace {

// The commands handled by the main window itself rather than by a tab.
bool opensOwnDialog(MenuCommand command)
{
    // Exactly five commands, exit, the main-information directory, the user directory, settings
    // and about, give true; every other command falls to default.
    switch (command) {
    case MenuCommand::Vihod:
    case MenuCommand::SpravkaOsnova:
    case MenuCommand::SpravkaUser:
    case MenuCommand::Nastr:
    case MenuCommand::About:
        return true;
    default:
        return false;
    }
}

} // namespace

// True for every command outside those five, the journals, reports, the other directories and the
// change log among them.
bool MenuItem::isChild() const { return !opensOwnDialog(command); }

const QList<MenuItem> &mainMenu()
{
    // A function-local static, built once on the first call; the returned reference stays valid
    // for the rest of the program.
    static const QList<MenuItem> items = {
        {"Файл", "Выход", MenuCommand::Vihod, "", nullptr, "application-exit"},

        {"Журналы", "Журнал заказов", MenuCommand::ZurnalZakazov, "fmZurnalZakazov",
         &MainRights::ZurnalZakazovPrava, "view-calendar-day"},
        {"Журналы", "График работы сотрудников", MenuCommand::GrafRabSotr, "fmGrafRabSotr",
         &MainRights::GrafRabSotrPrava, "view-calendar-week"},
        {"Журналы", "Журнал учета движения товаров", MenuCommand::ZurnalMaterial, "fmZurnalMaterial",
         &MainRights::ZurnalMaterial, "package"},
        {"Журналы", "Касса", MenuCommand::Kassa, "fmKassa", &MainRights::KassaPrava, "view-financial-account-cash"},
        {"Журналы", "Журнал начислений персоналу (ЗП)", MenuCommand::ZurnalNashPerson, "fmZurnalNashPerson",
         &MainRights::ZurnalNashPersonPrava, "view-financial-budget"},
        {"Журналы", "Журнал учета КО", MenuCommand::ZurnalUchetKO, "fmZurnalUchetKO",
         &MainRights::ZurnalUchetKOPrava, "document-multiple"},
        // The day's clients and their phones: those who may see the appointment book.
        {"Журналы", "Напоминания", MenuCommand::Napominaniya, "fmNapominaniya",
         &MainRights::ZurnalZakazovPrava, "view-pim-contacts"},

        {"Отчеты", "Отчет об операциях по кассе", MenuCommand::OtchetOperKassa, "fmOtchetOperKassa",
         &MainRights::OtchetOperKassaPrava, "view-statistics"},
        {"Отчеты", "Отчет о выполненных заказах", MenuCommand::OtchetVipZakaz, "fmOtchetVipZakaz",
         &MainRights::OtchetVipZakazPrava, "office-chart-bar"},
        {"Отчеты", "Отчет о проданных абонементах", MenuCommand::OtchetProdAbonement, "fmOtchetProdAbonement",
         &MainRights::OtchetProdAbonementPrava, "view-certificate"},
        {"Отчеты", "Отчет о хитах услуг", MenuCommand::OtchetHitUslug, "fmOtchetHitUslug",
         &MainRights::OtchetHitUslugPrava, "games-highscores"},
        {"Отчеты", "Отчет о хитах материалов", MenuCommand::OtchetHitMaterial, "fmOtchetHitMaterial",
         &MainRights::OtchetHitMaterialPrava, "view-barcode"},
        {"Отчеты", "Отчет о лучших клиентах", MenuCommand::OtchetLushClient, "fmOtchetLushClient",
         &MainRights::OtchetLushClientPrava, "favorite"},

        {"Справочники", "Справочник основных сведений", MenuCommand::SpravkaOsnova, "fmSpravkaOsnova", nullptr, "view-process-own"},
        {"Справочники", "Справочник сотрудников", MenuCommand::MDIWork, "fmMDIWork", nullptr, "system-users"},
        {"Справочники", "Справочник услуг", MenuCommand::MDIUslugi, "fmMDIUslugi", nullptr, "view-list-details"},
        {"Справочники", "Справочник товаров", MenuCommand::MDIMaterial, "fmMDIMaterial", nullptr, "package"},
        {"Справочники", "Справочник дисконтных карт", MenuCommand::MDIDiscountCard, "fmMDIDiscountCard", nullptr, "tag"},
        {"Справочники", "Справочник абонементов", MenuCommand::MDIAbonement, "fmMDIAbonement", nullptr, "view-pim-tasks"},
        {"Справочники", "Справочник акций", MenuCommand::MDIAction, "fmMDIAction", nullptr, "favorite"},
        {"Справочники", "Справочник клиентов", MenuCommand::MDIClients, "fmMDIClients", nullptr, "view-pim-contacts"},
        {"Справочники", "Справочник прихода/расхода операций по кассе", MenuCommand::MDIArticle, "fmMDIArticle",
         nullptr, "view-financial-list"},
        {"Справочники", "Производственный календарь", MenuCommand::MDICalendar, "fmMDICalendar", nullptr, "view-calendar"},
        {"Справочники", "Справочник пользователей", MenuCommand::SpravkaUser, "fmSpravkaUser", nullptr, "system-users"},

        {"Сервис", "Настройка параметров", MenuCommand::Nastr, "fmNastr", nullptr, "configure"},
        {"Сервис", "Журнал изменений", MenuCommand::ZurnalIzmeneniy, "fmZurnalIzmeneniy",
         &MainRights::ZurnalIzmeneniyPrava, "view-list-details"},

        {"?", "О программе", MenuCommand::About, "fmAbout", nullptr, "help-about"},
    };
    return items;
}

const MenuItem &menuItem(MenuCommand command)
{
    // Linear search in table order; the first entry with the command is returned.
    for (const MenuItem &item : mainMenu())
        if (item.command == command)
            return item;
    // Every command passed must appear in the table; one that does not reaches Q_UNREACHABLE.
    Q_UNREACHABLE();
}
