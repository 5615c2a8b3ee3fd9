/*
 * Journal of one cash day: a list of operations filtered by payment form, direction and article.
 * Its commands add, change and delete operations, print or issue their cash orders, close the day
 * and print the cash book. Each filter change calls refresh, and params turns the filters into
 * dataset parameters. The operation and cash order dialogs are passed in and reused for every
 * command, and currentKey links the grid's current row to them through its Kod.
 */
#include "cash/ui/cash_journal_window.h"

#include "cash/cash_book_print.h"
#include "cash/cash_journal_document.h"
#include "cash/cash_operations.h"
#include "cash/cash_order_print.h"
#include "cash/cash_orders.h"
#include "cash/ui/cash_day_dialog.h"
#include "cash/ui/cash_journal_operation_dialog.h"
#include "cash/ui/cash_order_dialog.h"
#include "cash/ui/cash_row_colours.h"
#include "core/db/dataset.h"
#include "core/directories/program_params.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// A pair of boxes filters only when exactly one of them is ticked.
QVariant oneOf(const QCheckBox *yes, const QCheckBox *no)
{
    // Both boxes ticked, or both clear, give a null QVariant, which params skips; with only
    // "Наличный расчет" ticked the result is true, and with only "Безналичный расчет" it is false.
    return yes->isChecked() == no->isChecked() ? QVariant() : QVariant(yes->isChecked());
}

} // namespace

TfmKassa::TfmKassa(TDM &dm, const MainRights &rights, TfmOplataKassa &operation, TfmAddEditKO &cashOrder,
                   const QString &user, QWidget *parent)
    : JournalWindow(dm, Dates::Day, parent)
    , m_rights(rights)
    , m_user(user)
    , m_operation(operation)
    , m_cashOrder(cashOrder)
    , m_cash(new QCheckBox(QStringLiteral("Наличный расчет"), this))
    , m_nonCash(new QCheckBox(QStringLiteral("Безналичный расчет"), this))
    , m_income(new QCheckBox(QStringLiteral("Приход"), this))
    , m_expense(new QCheckBox(QStringLiteral("Расход"), this))
    , m_article(new QComboBox(this))
{
    setObjectName("fmKassa");
    setWindowTitle(QStringLiteral("Журнал кассы"));
    m_cash->setObjectName("cashOnly");
    m_nonCash->setObjectName("nonCashOnly");
    m_income->setObjectName("incomeOnly");
    m_expense->setObjectName("expenseOnly");
    m_article->setObjectName("articleFilter");
    m_article->setMinimumWidth(220);
    for (QWidget *filter : {static_cast<QWidget *>(m_cash), static_cast<QWidget *>(m_nonCash),
                            static_cast<QWidget *>(m_income), static_cast<QWidget *>(m_expense),
                            static_cast<QWidget *>(m_article)})
        addToBar(filter);
    // The article list is filled before keepFilter and the connects, so adding its items triggers
    // no refresh.
    readArticles();
    // The filters come back as the user left them.
    for (QCheckBox *box : {m_cash, m_nonCash, m_income, m_expense}) {
        WindowMemory::keepFilter(box);
        connect(box, &QCheckBox::toggled, this, &TfmKassa::refresh);
    }
    WindowMemory::keepFilter(m_article);
    connect(m_article, &QComboBox::currentIndexChanged, this, &TfmKassa::refresh);

    setColumns({{"tm", QStringLiteral("Время")},
                {"ArticleName", QStringLiteral("Статья")},
                {"KassaPrim", QStringLiteral("Примечание")},
                {"prihod", QStringLiteral("Приход")},
                {"rashod", QStringLiteral("Расход")},
                {"KO", QStringLiteral("КО")}});
    // prihod and rashod are totalled with no caption; the four cash and non-cash totals carry
    // their own captions.
    setTotals({{"prihod", {}},
               {"rashod", {}},
               {"prihodNal", QStringLiteral("Итого приход нал:")},
               {"prihodBezNal", QStringLiteral("Итого приход безнал:")},
               {"rashodNal", QStringLiteral("Итого расход нал:")},
               {"rashodBezNal", QStringLiteral("Итого расход безнал:")}});
    setKeyField("Kod");
    // The list reloads when cash rows, articles or cash orders change.
    reloadOnChangesOf({"SKASSA", "SARTICLE", "KO"});

    grid()->setRowColours(cashRowColours(this->rows()->dataset()));

    CommandPanel *panel = commands();
    // Add, edit and delete are tied to their rights, while the printing, closing and cash book
    // commands pass no right.
    panel->add({QStringLiteral("Добавить"), "add", &rights.KassaPravaAdd, [this] { addOperation(); }}, "refresh");
    panel->add({QStringLiteral("Изменить"), "edit", &rights.KassaPravaEdit, [this] { editOperation(); }}, "refresh");
    panel->add({QStringLiteral("Удалить"), "delete", &rights.KassaPravaDelete, [this] { deleteOperation(); }},
               "refresh");
    panel->add({QStringLiteral("Печать КО"), "printOrder", nullptr, [this] { printCashOrder(); }});
    panel->addSeparator();
    panel->add({QStringLiteral("Закрытие кассы"), "closeDay", nullptr, [this] { closeDay(); }});
    panel->add({QStringLiteral("Кассовая книга"), "cashBook", nullptr, [this] { printCashBook(); }});
}

QString TfmKassa::datasetName() const
{
    return QStringLiteral("dbKassa");
}

DatasetParams TfmKassa::params() const
{
    // The day is always a parameter; each filter adds its own only when set, and article 0 is the
    // "Все" item.
    DatasetParams p{{"kassadata", day()}};
    if (const QVariant money = oneOf(m_cash, m_nonCash); !money.isNull())
        p.set("kassamoney", money);
    if (const QVariant kind = oneOf(m_income, m_expense); !kind.isNull())
        p.set("pr_rash", kind);
    if (const qint64 article = m_article->currentData().toLongLong(); article != 0)
        p.set("articlekod", article);
    return p;
}

void TfmKassa::printJournal()
{
    // An empty list prints nothing.
    if (rows()->rowCount() == 0)
        return;
    printCashJournal(rows()->dataset(), day());
}

void TfmKassa::addOperation()
{
    // 0 means the dialog was cancelled; a saved operation is selected after the reload.
    if (const qint64 kod = m_operation.addOperation(day()); kod != 0) {
        refresh();
        grid()->setCurrentRow(grid()->findKey(kod));
    }
}

void TfmKassa::editOperation()
{
    const qint64 kod = currentKey();
    if (kod == 0) {
        Prompt::info(this, QStringLiteral("Выберите кассовую операцию для редактирования!"));
        return;
    }
    if (m_operation.editOperation(kod))
        refresh();
}

void TfmKassa::deleteOperation()
{
    const qint64 kod = currentKey();
    if (kod == 0) {
        Prompt::info(this, QStringLiteral("Выберите кассовую операцию для удаления!"));
        return;
    }
    if (!Prompt::confirm(this, QStringLiteral("Удалить выбранную кассовую операцию?")))
        return;
    CashOperations::remove(dm().db(), kod);
    refresh();
}

void TfmKassa::printCashOrder()
{
    const qint64 kod = currentKey();
    if (kod == 0)
        return;
    const CashOperation op = CashOperations::read(dm().db(), kod);
    // A non-cash operation takes no cash order.
    if (!op.KassaMoney) {
        Prompt::info(this, QStringLiteral("Это безналичная кассовая операция!\rВыписка КО не требуется!"));
        return;
    }
    // If the operation is already linked to a cash order, that order is just printed.
    if (const qint64 kod_ko = CashOperations::cashOrderOf(dm().db(), kod); kod_ko != 0) {
        CashOrderPrint::print(dm().db(), kod_ko);
        return;
    }
    const Database &db = dm().db();
    // Both kinds get a proposed number, so the dialog has one ready for either kind.
    m_cashOrder.nomer_ko1 = CashOrders::proposeNumber(db, CashOrderKind::Incoming);
    m_cashOrder.nomer_ko2 = CashOrders::proposeNumber(db, CashOrderKind::Outgoing);
    m_cashOrder.kod_sclient = op.kod_sclient;
    m_cashOrder.kod_swork = op.kod_swork;
    // abs() makes the order's amount unsigned whatever sign op.amount carries; the kind comes from
    // pr_rash.
    CashOrder order = CashOrders::forOperation(db, op.pr_rash, op.KassaData.date(), op.amount.abs(),
                                               CashOrders::personName(db, op.kod_sclient, op.kod_swork), op.KassaPrim);
    // The credit account that forOperation fills for an expense is cleared before the order goes
    // into the dialog.
    order.kokredit.clear();
    m_cashOrder.load(order);
    qint64 kod_ko = 0;
    // When run returns false, nothing after it happens: no refresh, no message and no printing.
    if (!m_cashOrder.run([&] {
            const CashOrderPosting posting = m_cashOrder.posting();
            // With post() chosen, the cash row is rewritten from the order and linked to it;
            // otherwise only the order is issued.
            kod_ko = CashOrders::issueForOperation(dm().db(), kod, m_cashOrder.order(),
                                                   m_cashOrder.post() ? &posting : nullptr, QTime::currentTime());
        }))
        return;
    refresh();
    // The number is read back from the saved key, because issuing may move a proposed number on to
    // the next free one.
    m_cashOrder.tellSavedNumber(this, kod_ko);
    if (m_cashOrder.print())
        CashOrderPrint::print(dm().db(), kod_ko);
}

void TfmKassa::closeDay()
{
    // Reopening depends on the KassaPravaReopenDay right, and the journal reloads after the dialog
    // whatever its result.
    CashDayDialog dialog(dm().db(), day(), m_user, m_rights.KassaPravaReopenDay, this);
    dialog.exec();
    refresh();
}

void TfmKassa::printCashBook()
{
    CashBookPrint::print(dm().db(), day());
}

void TfmKassa::readArticles()
{
    // Item 0, "Все", means no article filter; income articles come first, then expense ones, and
    // each item holds the article's Kod.
    m_article->addItem(QStringLiteral("Все"), 0);
    for (const bool income : {true, false}) {
        const Dataset articles = dm().open(QStringLiteral("dbLookupTypeOplata"), {{"articletype", income}});
        const int kod = articles.requireIndex(u"Kod");
        const int name = articles.requireIndex(u"ArticleName");
        for (int r = 0; r < articles.rowCount(); ++r)
            m_article->addItem(articles.value(r, name).toString(), articles.integer(r, kod));
    }
}

qint64 TfmKassa::currentKey() const
{
    const int row = grid()->currentRow();
    // With no current row the key is 0, which the commands treat as nothing chosen.
    return row < 0 ? 0 : rows()->value(row, u"Kod").toLongLong();
}
