/*
 * Turns the stored rights string into Rights flags through one table of RightDef rows, one per
 * position. Each row comes from the RIGHT macro, which turns the holder and flag names into the
 * row's text and into a function reaching that member of Rights; table() builds the list once on
 * first use, find searches it by names, and fromString walks it to set every flag. Position 58 has
 * no row.
 */
#include "core/rights.h"

namespace {

// Takes two pointers to members as template arguments, the holder struct inside Rights and the
// flag inside it, so each instantiation is a plain function that fits RightDef::member.
template <auto Holder, auto Flag>
bool &flagOf(Rights &rights)
{
    return (rights.*Holder).*Flag;
}

} // namespace

// Names the flag once: the holder and flag become both the text of the row
// and the member it sets, so the two cannot drift apart.
#define RIGHT(position, holder, flag, group, box) \
    RightDef { position, #holder, #flag, &flagOf<&Rights::holder, &decltype(Rights::holder)::flag>, group, box }
// Three consecutive positions for a directory's add, edit and delete flags: DIRECTORY(18, ...)
// fills 18, 19 and 20, so the next row starts at 21.
#define DIRECTORY(first, holder, group)                     \
    RIGHT(first, holder, PravaAdd, group, "Добавление"),     \
    RIGHT(first + 1, holder, PravaEdit, group, "Изменение"), \
    RIGHT(first + 2, holder, PravaDelete, group, "Удаление")

namespace RightsString {

const QList<RightDef> &table()
{
    // Captions shared by several rows, so every row of a group shows the same text.
    static const char *const orders = "Журнал заказов";
    static const char *const cash = "Журнал кассы";
    static const char *const cashOrders = "Журнал приходных и расходных кассовых ордеров";
    static const char *const staff = "Справочник сотрудников";
    // Rows are in position order; an empty box marks the group's own tick, and an empty group
    // marks a box that stands alone.
    static const QList<RightDef> rows = {
        RIGHT(1, fmMain, ZurnalZakazovPrava, orders, ""),
        RIGHT(2, fmMain, KassaPrava, cash, ""),
        RIGHT(3, fmMain, ZurnalUchetKOPrava, cashOrders, ""),
        RIGHT(4, fmMain, ZurnalZakazovPravaAdd, orders, "Добавление заказа"),
        RIGHT(5, fmMain, ZurnalZakazovPravaEdit, orders, "Изменить заказ"),
        RIGHT(6, fmMain, ZurnalZakazovPravaDelete, orders, "Удалить заказ"),
        RIGHT(7, fmMain, ZurnalZakazovPravaOtmetkaStart, orders, "Отметка о начала работ"),
        RIGHT(8, fmMain, ZurnalZakazovPravaOtmetkaEnd, orders, "Отметка окончания работ"),
        RIGHT(9, fmMain, ZurnalZakazovPravaOtmetkaOplata, orders, "Оплата заказа"),
        RIGHT(10, fmMain, KassaPravaAdd, cash, "Добавление операции по кассе"),
        RIGHT(11, fmMain, KassaPravaEdit, cash, "Изменение операции по кассе"),
        RIGHT(12, fmMain, KassaPravaDelete, cash, "Удаление операции по кассе"),
        RIGHT(13, fmMain, ZurnalUchetKOPravaAdd, cashOrders, "Добавление КО"),
        RIGHT(14, fmMain, ZurnalUchetKOPravaEdit, cashOrders, "Изменение КО"),
        RIGHT(15, fmMain, ZurnalUchetKOPravaDelete, cashOrders, "Удаление КО"),
        RIGHT(16, fmMain, GrafRabSotrPrava, "", "Журнал графика работы сотрудников"),
        RIGHT(17, fmMain, ZurnalNashPersonPrava, "", "Журнал расчетов с сотрудниками"),
        DIRECTORY(18, fmSpravkaSotr, staff),
        RIGHT(21, fmInfoVipRabota, Prava, staff, "Свед. о выполненных работ"),
        RIGHT(22, fmBonusWork, Prava, staff, "Свед. о премиях и штрафах"),
        RIGHT(23, fmWorkPaySalary, Prava, staff, "Свед. о начислениях"),
        DIRECTORY(24, fmSpravkaMaterial, "Справочник товаров"),
        DIRECTORY(27, fmSpravkaDiscountCard, "Справочник дисконтных карт"),
        DIRECTORY(30, fmSpravkaAbonenvent, "Справочник абонементов"),
        DIRECTORY(33, fmSpravkaAction, "Справочник акций"),
        DIRECTORY(36, fmSpravkaClients, "Справочник клиентов"),
        DIRECTORY(39, fmSpravkaArticle, "Справочник опер. по кассе"),
        DIRECTORY(42, fmSpravkaCalendar, "Производ. календарь"),
        DIRECTORY(45, fmSpravkaUser, "Справочник пользователей"),
        DIRECTORY(48, fmSpravkaUslug, "Справочник услуг"),
        RIGHT(51, fmMain, OtchetOperKassaPrava, "", "Отчет об операциях по кассе"),
        RIGHT(52, fmMain, OtchetVipZakazPrava, "", "Отчет о выполненных работах"),
        RIGHT(53, fmMain, OtchetProdAbonementPrava, "", "Отчет о проданных абонементах"),
        RIGHT(54, fmMain, OtchetHitUslugPrava, "", "Отчет о хитах услуг"),
        RIGHT(55, fmMain, OtchetHitMaterialPrava, "", "Отчет о хитах материалов"),
        RIGHT(56, fmMain, OtchetLushClientPrava, "", "Отчет о лучш. клиентах"),
        RIGHT(57, fmNastr, Prava, "", "Настройка параметров программы"),
        RIGHT(59, fmSpravkaOsnova, Prava, "", "Справочник основных сведений"),
        RIGHT(60, fmMain, ZurnalZakazovPravaAddMaster, orders, "Добавить мастера"),
        RIGHT(61, fmMain, ZurnalZakazovPravaDeleteMaster, orders, "Удалить мастера"),
        RIGHT(62, fmMain, ZurnalMaterial, "", "Журнал учета движения товаров"),
        RIGHT(63, fmMain, ZurnalIzmeneniyPrava, "", "Журнал изменений"),
        RIGHT(64, fmMain, KassaPravaReopenDay, "", "Открытие закрытого дня кассы"),
    };
    // A function-local static: built once, on the first call, and the returned reference and the
    // pointers find gives stay valid until the program ends.
    return rows;
}

const RightDef *find(const QString &holder, const QString &flag)
{
    // A linear search over both names; an unknown pair gives nullptr.
    for (const RightDef &right : table())
        if (holder == QLatin1String(right.holder) && flag == QLatin1String(right.flag))
            return &right;
    return nullptr;
}

} // namespace RightsString

#undef DIRECTORY
#undef RIGHT

Rights Rights::fromString(const QString &prava)
{
    Rights rights;
    for (const RightDef &right : RightsString::table())
        right.member(rights) = right.position <= prava.size() && prava.at(right.position - 1) == QLatin1Char('1');
    return rights;
}

QString noRightsMessage()
{
    return QStringLiteral("Вы не имеете прав на данное действие!\n"
                          "Если вам необходимо выполнять данную работу,\n"
                          "измените права пользователя в справочнике пользователей!");
}
