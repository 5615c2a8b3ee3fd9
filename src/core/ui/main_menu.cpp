#include "core/ui/main_menu.h"

namespace {

// The commands handled by the main window itself rather than by a tab.
bool opensOwnDialog(MenuCommand command)
{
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

bool MenuItem::isChild() const { return !opensOwnDialog(command); }

const QList<MenuItem> &mainMenu()
{
    static const QList<MenuItem> items = {
        {"Файл", "Выход", MenuCommand::Vihod, "", nullptr},

        {"Журналы", "Журнал заказов", MenuCommand::ZurnalZakazov, "fmZurnalZakazov",
         &MainRights::ZurnalZakazovPrava},
        {"Журналы", "График работы сотрудников", MenuCommand::GrafRabSotr, "fmGrafRabSotr",
         &MainRights::GrafRabSotrPrava},
        {"Журналы", "Журнал учета движения товаров", MenuCommand::ZurnalMaterial, "fmZurnalMaterial",
         &MainRights::ZurnalMaterial},
        {"Журналы", "Касса", MenuCommand::Kassa, "fmKassa", &MainRights::KassaPrava},
        {"Журналы", "Журнал начислений персоналу (ЗП)", MenuCommand::ZurnalNashPerson, "fmZurnalNashPerson",
         &MainRights::ZurnalNashPersonPrava},
        {"Журналы", "Журнал учета КО", MenuCommand::ZurnalUchetKO, "fmZurnalUchetKO",
         &MainRights::ZurnalUchetKOPrava},

        {"Отчеты", "Отчет об операциях по кассе", MenuCommand::OtchetOperKassa, "fmOtchetOperKassa",
         &MainRights::OtchetOperKassaPrava},
        {"Отчеты", "Отчет о выполненных заказах", MenuCommand::OtchetVipZakaz, "fmOtchetVipZakaz",
         &MainRights::OtchetVipZakazPrava},
        {"Отчеты", "Отчет о проданных абонементах", MenuCommand::OtchetProdAbonement, "fmOtchetProdAbonement",
         &MainRights::OtchetProdAbonementPrava},
        {"Отчеты", "Отчет о хитах услуг", MenuCommand::OtchetHitUslug, "fmOtchetHitUslug",
         &MainRights::OtchetHitUslugPrava},
        {"Отчеты", "Отчет о хитах материалов", MenuCommand::OtchetHitMaterial, "fmOtchetHitMaterial",
         &MainRights::OtchetHitMaterialPrava},
        {"Отчеты", "Отчет о лучших клиентах", MenuCommand::OtchetLushClient, "fmOtchetLushClient",
         &MainRights::OtchetLushClientPrava},

        {"Справочники", "Справочник основных сведений", MenuCommand::SpravkaOsnova, "fmSpravkaOsnova", nullptr},
        {"Справочники", "Справочник сотрудников", MenuCommand::MDIWork, "fmMDIWork", nullptr},
        {"Справочники", "Справочник услуг", MenuCommand::MDIUslugi, "fmMDIUslugi", nullptr},
        {"Справочники", "Справочник товаров", MenuCommand::MDIMaterial, "fmMDIMaterial", nullptr},
        {"Справочники", "Справочник дисконтных карт", MenuCommand::MDIDiscountCard, "fmMDIDiscountCard", nullptr},
        {"Справочники", "Справочник абонементов", MenuCommand::MDIAbonement, "fmMDIAbonement", nullptr},
        {"Справочники", "Справочник акций", MenuCommand::MDIAction, "fmMDIAction", nullptr},
        {"Справочники", "Справочник клиентов", MenuCommand::MDIClients, "fmMDIClients", nullptr},
        {"Справочники", "Справочник прихода/расхода операций по кассе", MenuCommand::MDIArticle, "fmMDIArticle",
         nullptr},
        {"Справочники", "Производственный календарь", MenuCommand::MDICalendar, "fmMDICalendar", nullptr},
        {"Справочники", "Справочник пользователей", MenuCommand::SpravkaUser, "fmSpravkaUser", nullptr},

        {"Сервис", "Настройка параметров", MenuCommand::Nastr, "fmNastr", nullptr},

        {"?", "О программе", MenuCommand::About, "fmAbout", nullptr},
    };
    return items;
}

const MenuItem &menuItem(MenuCommand command)
{
    for (const MenuItem &item : mainMenu())
        if (item.command == command)
            return item;
    Q_UNREACHABLE();
}
