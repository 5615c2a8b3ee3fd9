/*
 * Maps the upper-case names of the salon's tables and columns, and the change log's action words,
 * to captions. Two static arrays hold the name and caption pairs. byName turns each array into a
 * hash the first time its lookup function runs, and after that the lookups only read it. A column
 * is looked up under its table first and then under its bare name, so one entry serves a key
 * column that many tables share. A name with no entry is returned exactly as given, so the log
 * still shows an unknown table or column.
 */
#include "core/db/audit_log.h"

#include <QHash>

// The names the change log shows a salon's tables and columns by: the
// captions their own windows give the same fields.
namespace AuditLog {

namespace {

// One pair of a name and its caption. Both members point at string literals in the arrays below,
// which last for the whole program, so nothing owns or frees them.
struct Caption {
    // A table name, or a column key written as "TABLE.COLUMN" or ".COLUMN". Every entry is written
    // in upper case because the lookups upper-case what they are asked for before searching.
    const char *name;
    // The text the log shows in place of the name, held as UTF-8 bytes.
    const char *caption;
};

// Table names, each paired with the caption that tableCaption returns for it. A table missing here
// keeps its own name in the log. The order of entries does not affect lookup, but if a name were
// listed twice, the later caption would win because byName inserts the pairs in turn.
const Caption tableCaptions[] = {
    {"SPARAM", "Параметры программы"},
    {"SMAIN", "Основные сведения"},
    {"SUSER", "Пользователи"},
    {"SWORK", "Сотрудники"},
    {"SSERVICE", "Услуги"},
    {"SMATERIAL", "Товары"},
    {"SKARTA", "Дисконтные карты"},
    {"SACTION", "Акции"},
    {"SABONEMENT", "Абонементы"},
    {"SASERVICE", "Услуги абонементов"},
    {"SCLIENT", "Клиенты"},
    {"ZPLAN", "Заказы"},
    {"ZSERVICE", "Услуги заказов"},
    {"ZMATERIAL", "Товары заказов"},
    {"UMATERIAL", "Движение товаров"},
    {"SARTICLE", "Операции по кассе"},
    {"SKASSA", "Касса"},
    {"KO", "Кассовые ордера"},
    {"ABONEMENTCLIENT", "Абонементы клиентов"},
    {"ABONEMENTCLIENTSERVICE", "Услуги абонементов клиентов"},
    {"SSMENA", "График работы"},
    {"SSMENATYPE", "Виды отметок табеля"},
    {"SCALENDAR", "Производственный календарь"},
    {"BONUSWORK", "Премии и штрафы"},
    {"SALARY", "Ведомости зарплаты"},
    {"WORKPAYSALARY", "Начисления сотрудникам"},
};

// Columns by "TABLE.COLUMN"; a name that means the same everywhere by ".COLUMN".
const Caption columnCaptions[] = {
    {".KOD_SWORK", "Сотрудник"},
    {".KOD_SCLIENT", "Клиент"},
    {".KOD_ZPLAN", "Заказ"},
    {".KOD_SMATERIAL", "Товар"},
    {".KOD_UMATERIAL", "Поставка"},
    {".KOD_SARTICLE", "Операция"},
    {".KOD_SALARY", "Ведомость"},
    {".KOD_KO", "Кассовый ордер"},
    {".KOD_ABONEMENT", "Абонемент"},
    {".KOD_SABONEMENT", "Абонемент"},
    {".KOD_SSERVICE", "Услуга"},
    {".KOD_SKARTA", "Дисконтная карта"},
    {".KOD_ABONEMENTCLIENT", "Абонемент клиента"},
    {".KOD_ZMATERIAL", "Товар заказа"},
    {".KOD_TOP", "Группа"},
    {".TTOP", "Группа (да/нет)"},
    {".CH", "Отмечено"},
    {".PRICE", "Цена"},
    {".PRICE_SEB", "Себестоимость"},
    {".SKIDKA", "Скидка, %"},
    {".PRIM", "Примечание"},
    {".DT", "Дата"},
    {".FIO", "ФИО"},
    {".MATERIALCOUNT", "Количество"},
    {".ABONEMENTNOMER", "Номер абонемента"},
    {".ABONEMENTNAME", "Абонемент"},
    {".ABONEMENTCOUNT", "Количество посещений"},
    {"SPARAM.TIMESTART", "Начало рабочего дня"},
    {"SPARAM.TIMEEND", "Конец рабочего дня"},
    {"SPARAM.TIMEIND", "Шаг журнала заказов"},
    {"SPARAM.CLIENTNOMER", "Последний номер клиента"},
    {"SPARAM.ZAKAZNOMER", "Последний номер заказа"},
    {"SPARAM.ABONEMENTNOMER", "Последний номер абонемента"},
    {"SPARAM.SALARYNOMER", "Последний номер ведомости"},
    {"SPARAM.KO1", "Последний номер ПКО"},
    {"SPARAM.KO2", "Последний номер РКО"},
    {"SPARAM.PRNDS", "НДС, %"},
    {"SPARAM.HOUROFDAY", "Часов в рабочем дне"},
    {"SPARAM.LENGTHKOD", "Длина номера клиента"},
    {"SPARAM.WORKNOMER", "Последний табельный номер"},
    {"SPARAM.UMATERIALNUM", "Последний номер поставки"},
    {"SMAIN.NAME", "Название"},
    {"SMAIN.FULLNAME", "Полное название"},
    {"SMAIN.INN", "ИНН"},
    {"SMAIN.ADRESS", "Юридический адрес"},
    {"SMAIN.ADRESF", "Фактический адрес"},
    {"SMAIN.TEL", "Телефон"},
    {"SMAIN.FAKS", "Факс"},
    {"SMAIN.EMAIL", "Эл. почта"},
    {"SMAIN.OKNX", "ОКОНХ"},
    {"SMAIN.OKPO", "ОКПО"},
    {"SMAIN.BANK", "Банк"},
    {"SMAIN.CHET", "Расчётный счёт"},
    {"SMAIN.KORCHET", "Корр. счёт"},
    {"SMAIN.BIK", "БИК"},
    {"SMAIN.DIRECTOR", "Руководитель"},
    {"SMAIN.BYX", "Главный бухгалтер"},
    {"SMAIN.CONTACT", "Контактное лицо"},
    {"SUSER.LOGIN", "Имя для входа"},
    {"SUSER.PASS", "Пароль"},
    {"SUSER.USERNAME", "Пользователь"},
    {"SUSER.PRAVA", "Права"},
    {"SUSER.USERDELETE", "Удалён"},
    {"SWORK.TABNOMERINT", "Табельный номер (число)"},
    {"SWORK.TABNOMER", "Табельный номер"},
    {"SWORK.WORKNAME", "ФИО"},
    {"SWORK.MDAY", "Дата рождения"},
    {"SWORK.ADRESS", "Адрес"},
    {"SWORK.TEL", "Телефон"},
    {"SWORK.JOB", "Должность"},
    {"SWORK.PASPORTNOMER", "Номер паспорта"},
    {"SWORK.PASPORTSERIA", "Серия паспорта"},
    {"SWORK.PASPORTDATA", "Дата выдачи паспорта"},
    {"SWORK.PASPORTVIDAN", "Паспорт выдан"},
    {"SWORK.INFO", "Сведения"},
    {"SWORK.DATAIN", "Дата приёма"},
    {"SWORK.OUTB", "Уволен"},
    {"SWORK.DATAOUT", "Дата увольнения"},
    {"SWORK.CANPR", "Сдельная оплата"},
    {"SWORK.PR", "Процент от услуг"},
    {"SWORK.CANSALARY", "Оклад"},
    {"SWORK.SALARY", "Сумма оклада"},
    {"SWORK.WRK", "Мастер"},
    {"SWORK.WORKDELETE", "Удалён"},
    {"SSERVICE.SERVICENAME", "Услуга"},
    {"SSERVICE.SERVICECODE", "Код услуги"},
    {"SSERVICE.SERVICETIME", "Длительность"},
    {"SSERVICE.SERVICESUMMA", "Себестоимость"},
    {"SSERVICE.SERVICEPRICE", "Цена"},
    {"SSERVICE.SERVICEPRSALARY", "Процент мастеру"},
    {"SSERVICE.SERVICECANDISCOUNT", "Скидка допускается"},
    {"SSERVICE.SERVICEDELETE", "Удалена"},
    {"SMATERIAL.MATERIALNAME", "Товар"},
    {"SMATERIAL.MATERIALKOD", "Код товара"},
    {"SMATERIAL.MATERIALARTIC", "Артикул"},
    {"SMATERIAL.MATERIALSUMMA", "Себестоимость"},
    {"SMATERIAL.MATERIALPRICE", "Цена"},
    {"SMATERIAL.MATERIALDELETE", "Удалён"},
    {"SKARTA.KARTANAME", "Карта"},
    {"SKARTA.KARTAPR", "Скидка, %"},
    {"SACTION.KOD_ACTION", "Номер акции"},
    {"SACTION.ACTIONNAME", "Акция"},
    {"SACTION.ACTIONDATABEGIN", "Дата начала"},
    {"SACTION.ACTIONDATAEND", "Дата окончания"},
    {"SACTION.ACTIONTIMEBEGIN", "Время начала"},
    {"SACTION.ACTIONTIMEEND", "Время окончания"},
    {"SACTION.ACTIONPR", "Скидка, %"},
    {"SACTION.ACTIONDELETE", "Удалена"},
    {"SABONEMENT.ABONEMENTDELETE", "Удалён"},
    {"SASERVICE.ASERVICENAME", "Услуга"},
    {"SASERVICE.ASERVICETIME", "Длительность"},
    {"SASERVICE.ASERVICESUMMA", "Себестоимость"},
    {"SASERVICE.ASERVICEPRICE", "Цена"},
    {"SASERVICE.ASERVICEPRSALARY", "Процент мастеру"},
    {"SASERVICE.ASERVICEDELETE", "Удалена"},
    {"SCLIENT.CLIENTKOD", "Номер клиента"},
    {"SCLIENT.CLIENTFIO", "ФИО"},
    {"SCLIENT.CLIENTDAY", "Дата рождения"},
    {"SCLIENT.CLIENTTEL", "Телефон"},
    {"SCLIENT.CLIENTTEL2", "Телефон 2"},
    {"SCLIENT.CLIENTADRES", "Адрес"},
    {"SCLIENT.CLIENTPRIM", "Примечание"},
    {"SCLIENT.CLIENTKARTA", "Номер карты"},
    {"SCLIENT.CLIENTKARTADATA", "Дата выдачи карты"},
    {"SCLIENT.CLIENTKARTANAME", "Карта"},
    {"SCLIENT.CLIENTKARTAPR", "Скидка по карте, %"},
    {"SCLIENT.CLIENTBLACK", "В чёрном списке"},
    {"SCLIENT.CLIENTPRFIX", "Скидка закреплена"},
    {"SCLIENT.CLIENTDELETE", "Удалён"},
    {"ZPLAN.ZAKAZNOMER", "Номер заказа"},
    {"ZPLAN.ZAKAZTIMEBEGIN", "Начало"},
    {"ZPLAN.ZAKAZTIMEITOG", "Длительность"},
    {"ZPLAN.ZAKAZTYPE", "Состояние"},
    {"ZPLAN.PR_WORK", "Скидка, %"},
    {"ZPLAN.DTADD", "Записан"},
    {"ZPLAN.KOD_SERIA", "Серия"},
    {"ZPLAN.SERIANOMER", "Номер в серии"},
    {"ZPLAN.SERIACOUNT", "Заказов в серии"},
    {"ZSERVICE.ZAKAZNAME", "Услуга"},
    {"ZSERVICE.ZAKAZTIME", "Длительность"},
    {"ZSERVICE.ZACTION", "Скидка по акции, %"},
    {"ZSERVICE.CANDISCOUNT", "Скидка допускается"},
    {"ZSERVICE.PRSALARY", "Процент мастеру"},
    {"ZSERVICE.ABONEMENT_PRICE", "Цена по абонементу"},
    {"ZSERVICE.ABONEMENT_PRICESEB", "Себестоимость по абонементу"},
    {"ZSERVICE.ABONEMENT_PRSALARY", "Процент мастеру по абонементу"},
    {"ZMATERIAL.MATERIALNAME", "Товар"},
    {"UMATERIAL.SPISANIE", "Списание"},
    {"UMATERIAL.NUM", "Номер"},
    {"UMATERIAL.MATERIALPRICE", "Цена закупки"},
    {"UMATERIAL.MATERIALKOD", "Код товара"},
    {"UMATERIAL.MATERIALARTIC", "Артикул"},
    {"UMATERIAL.MATERIALSHTR", "Штрихкод"},
    {"SARTICLE.ARTICLENAME", "Операция"},
    {"SARTICLE.ARTICLEKOD", "Код"},
    {"SARTICLE.ARTICLEPRIM", "Примечание"},
    {"SARTICLE.ARTICLETYPE", "Приход"},
    {"SARTICLE.ARTICLEDELETE", "Удалена"},
    {"SKASSA.KASSADATA", "Дата"},
    {"SKASSA.PR_RASH", "Приход"},
    {"SKASSA.KASSAMONEY", "Наличные"},
    {"SKASSA.KASSASUMMA", "Сумма"},
    {"SKASSA.KASSAPRIM", "Примечание"},
    {"SKASSA.KO", "Кассовый ордер"},
    {"KO.KOTYPE", "Вид ордера"},
    {"KO.KONOMER", "Номер ордера"},
    {"KO.KODATA", "Дата"},
    {"KO.KODEB", "Дебет"},
    {"KO.KOKREDIT", "Кредит"},
    {"KO.KOSUMMA", "Сумма"},
    {"KO.KOPRNDS", "НДС, %"},
    {"KO.KOFIO", "Кому / от кого"},
    {"KO.KOOSN", "Основание"},
    {"KO.KOMAINNAME", "Организация"},
    {"ABONEMENTCLIENT.ABONEMENTDATA", "Дата продажи"},
    {"ABONEMENTCLIENT.ABONEMENTDATESTART", "Действует с"},
    {"ABONEMENTCLIENT.ABONEMENTDATEEND", "Действует по"},
    {"ABONEMENTCLIENT.ABONEMENTDISCOUNT", "Скидка, %"},
    {"ABONEMENTCLIENTSERVICE.SERVICENAME", "Услуга"},
    {"ABONEMENTCLIENTSERVICE.TM", "Длительность"},
    {"ABONEMENTCLIENTSERVICE.PR_SALARY", "Процент мастеру"},
    {"SSMENA.SMENADAY", "День"},
    {"SSMENA.SMENATYPE", "Отметка"},
    {"SSMENA.SMENABEGIN", "Начало смены"},
    {"SSMENA.SMENAEND", "Конец смены"},
    {"SSMENA.POSWIDTH", "Ширина колонки"},
    {"SSMENATYPE.TP", "Код"},
    {"SSMENATYPE.SMENANAME", "Отметка"},
    {"SSMENATYPE.N", "Порядок"},
    {"SCALENDAR.SYEAR", "Год"},
    {"SCALENDAR.SMONTH", "Месяц"},
    {"SCALENDAR.SDAY", "День"},
    {"BONUSWORK.BONUSDATA", "Дата"},
    {"BONUSWORK.BONUSSUMMA", "Сумма"},
    {"BONUSWORK.BONUSPRIM", "Примечание"},
    {"BONUSWORK.SHTRAF", "Штраф"},
    {"SALARY.SALARYNOMER", "Номер ведомости"},
    {"SALARY.SALARYDATA", "Дата"},
    {"SALARY.SALARYMONTH", "Месяц"},
    {"SALARY.SALARYYEAR", "Год"},
    {"SALARY.SALARYSUMMA", "Сумма"},
    {"WORKPAYSALARY.WORKPAYMONTH", "Месяц"},
    {"WORKPAYSALARY.WORKPAYYEAR", "Год"},
    {"WORKPAYSALARY.WORKHOUR", "Часы"},
    {"WORKPAYSALARY.WORKSALARY", "Оклад"},
    {"WORKPAYSALARY.WORKSERVICE", "За услуги"},
    {"WORKPAYSALARY.WORKBONUS", "Премии"},
    {"WORKPAYSALARY.WORKFURLOUGH", "Отпускные"},
    {"WORKPAYSALARY.WORKHOSPITAL", "Больничные"},
    {"WORKPAYSALARY.WORKSALARYPAY", "К выплате"},
};

// Builds a hash from the half-open range [begin, end) of pairs. QHash::insert replaces an existing
// key, so of two entries with the same name, the later one is kept. An empty range gives an empty
// hash, and every lookup then falls back to its default.
QHash<QString, QString> byName(const Caption *begin, const Caption *end)
{
    QHash<QString, QString> all;
    // Names are plain ASCII, so decoding them as Latin-1 keeps them as written. Captions hold
    // non-ASCII letters and must be decoded as UTF-8 to come out as the right characters.
    for (const Caption *c = begin; c != end; ++c)
        all.insert(QString::fromLatin1(c->name), QString::fromUtf8(c->caption));
    return all;
}

} // namespace

// Finds a table's caption regardless of case: "skassa", "SKassa" and "SKASSA" all reach the SKASSA
// entry.
QString tableCaption(const QString &table)
{
    // Built once, on the first call. C++ runs this initialisation exactly once even when two
    // threads call at the same moment, and every later call only reads the hash.
    static const QHash<QString, QString> all = byName(std::begin(tableCaptions), std::end(tableCaptions));
    // The second argument of value is the fallback, so a table with no caption, including an empty
    // name, is shown by its own name in its original case.
    return all.value(table.toUpper(), table);
}

// Tries two keys in turn: the table's own "TABLE.COLUMN" entry, then the shared ".COLUMN" one. For
// example, ("ssmena", "smenatype") finds SSMENA.SMENATYPE, while ("zplan", "kod_swork") finds no
// ZPLAN.KOD_SWORK and falls back to .KOD_SWORK.
QString columnCaption(const QString &table, const QString &column)
{
    // Built once on the first call, like the table hash, from every column entry, both per-table
    // and shared.
    static const QHash<QString, QString> all = byName(std::begin(columnCaptions), std::end(columnCaptions));
    // Upper-casing once serves both keys, because every stored key is upper-case.
    const QString name = column.toUpper();
    // The table's own entry comes first, so it overrides a shared one. SPARAM.ABONEMENTNOMER and
    // .ABONEMENTNOMER both exist: SPARAM gets its own caption, while ABONEMENTCLIENT gets the
    // shared caption.
    const auto own = all.constFind(table.toUpper() + QLatin1Char('.') + name);
    if (own != all.constEnd())
        return *own;
    // When neither key is present, the column name comes back as given, not upper-cased.
    return all.value(QLatin1Char('.') + name, column);
}

// Matches "insert", "update" and "delete" exactly and with case, so "INSERT" or " insert" is not
// recognised.
QString actionCaption(const QString &action)
{
    if (action == QLatin1String("insert"))
        return QStringLiteral("Добавление");
    if (action == QLatin1String("update"))
        return QStringLiteral("Изменение");
    if (action == QLatin1String("delete"))
        return QStringLiteral("Удаление");
    // Any other action, including an empty one, is shown as it was passed in.
    return action;
}

} // namespace AuditLog
