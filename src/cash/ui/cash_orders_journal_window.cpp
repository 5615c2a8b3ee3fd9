/*
 * Lists the cash orders of the dataset dbKO for a period, narrowed by number and by kind, and
 * reloads whenever the KO table changes. Adding and editing share one TfmAddEditKO: each first
 * sets its offered numbers, clears its person keys and loads an order, then runs a save lambda;
 * after a save that went through the list is refreshed, the user is told if the number changed,
 * and the order is printed when "Печать" is ticked. "Печать" of the journal itself prints the
 * register of a year picked in the year dialog.
 */
#include "cash/ui/cash_orders_journal_window.h"

#include "cash/cash_order_print.h"
#include "cash/cash_orders.h"
#include "cash/ui/cash_order_dialog.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/prompt.h"
#include "core/ui/window_memory.h"
#include "core/ui/year_dialog.h"

#include <QCheckBox>
#include <QIntValidator>
#include <QLineEdit>

TfmZurnalUchetKO::TfmZurnalUchetKO(TDM &dm, const MainRights &rights, TfmAddEditKO &dialog, TfmYear *year,
                                   QWidget *parent)
    : JournalWindow(dm, Dates::Period, parent)
    , m_dialog(dialog)
    , m_year(year)
    , m_number(new QLineEdit(this))
    , m_ko1(new QCheckBox(QStringLiteral("КО-1"), this))
    , m_ko2(new QCheckBox(QStringLiteral("КО-2"), this))
{
    setObjectName("fmZurnalUchetKO");
    setWindowTitle(QStringLiteral("Журнал учета КО"));
    m_number->setObjectName("number");
    m_number->setPlaceholderText(QStringLiteral("№ п/п"));
    // The validator keeps the number filter to digits within the int range, which params() relies
    // on when it converts the text.
    m_number->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_number));
    m_number->setMaximumWidth(90);
    m_ko1->setObjectName("ko1");
    m_ko2->setObjectName("ko2");
    m_ko1->setChecked(true);
    m_ko2->setChecked(true);
    addToBar(m_number);
    addToBar(m_ko1);
    addToBar(m_ko2);
    // The number filter applies on Return, the kind ticks as soon as they change.
    connect(m_number, &QLineEdit::returnPressed, this, &TfmZurnalUchetKO::refresh);
    connect(m_ko1, &QCheckBox::toggled, this, &TfmZurnalUchetKO::refresh);
    connect(m_ko2, &QCheckBox::toggled, this, &TfmZurnalUchetKO::refresh);
    WindowMemory::keepFilter(m_number);
    WindowMemory::keepFilter(m_ko1);
    WindowMemory::keepFilter(m_ko2);

    const QDate today = QDate::currentDate();
    // The period opens on the current month, e.g. for a 30-day month the 1st to the 30th.
    setPeriod(QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth()));
    setColumns({{"calcType", QStringLiteral("Вид")},
                {"konomer", QStringLiteral("Номер")},
                {"kodata", QStringLiteral("Дата")},
                {"kosumma", QStringLiteral("Сумма")},
                {"kodeb", QStringLiteral("Дебет")},
                {"kokredit", QStringLiteral("Кредит")},
                {"koosn", QStringLiteral("Основание")},
                {"kofio", QStringLiteral("ФИО")}});
    setKeyField("kod");
    reloadOnChangesOf({"KO"});

    CommandPanel *panel = commands();
    panel->add({QStringLiteral("Добавить"), "add", &rights.ZurnalUchetKOPravaAdd, [this] { addOrder(); }}, "refresh");
    panel->add({QStringLiteral("Редактировать"), "edit", &rights.ZurnalUchetKOPravaEdit, [this] { editOrder(); }},
               "refresh");
    panel->add({QStringLiteral("Удалить"), "delete", &rights.ZurnalUchetKOPravaDelete, [this] { deleteOrder(); }},
               "refresh");
    panel->add({QStringLiteral("Печать КО"), "printOrder", nullptr, [this] { printOrder(); }});
}

QString TfmZurnalUchetKO::datasetName() const
{
    return QStringLiteral("dbKO");
}

DatasetParams TfmZurnalUchetKO::params() const
{
    DatasetParams p(period());
    // An empty or blank number adds no filter.
    if (const QString number = m_number->text().trimmed(); !number.isEmpty())
        p.set("konomer", number.toLongLong());
    // Both kinds, or neither ticked, list both.
    if (m_ko1->isChecked() != m_ko2->isChecked())
        p.set("kotype", int(m_ko1->isChecked() ? CashOrderKind::Incoming : CashOrderKind::Outgoing));
    return p;
}

void TfmZurnalUchetKO::printJournal()
{
    // Without a year dialog the journal print does nothing.
    if (!m_year)
        return;
    m_year->reset();
    if (m_year->exec() != QDialog::Accepted)
        return;
    // An empty result from printRegister means the year had no cash orders, which is then told to
    // the user.
    if (CashOrderPrint::printRegister(dm().db(), m_year->year()).isEmpty())
        Prompt::info(this, QStringLiteral("За %1 год нет кассовых ордеров!").arg(m_year->year()));
}

void TfmZurnalUchetKO::addOrder()
{
    const Database &db = dm().db();
    // Both kinds get their next number so that switching the kind inside the dialog offers the
    // right one.
    m_dialog.nomer_ko1 = CashOrders::proposeNumber(db, CashOrderKind::Incoming);
    m_dialog.nomer_ko2 = CashOrders::proposeNumber(db, CashOrderKind::Outgoing);
    // Cleared so a client or employee picked for an earlier order is not posted with this one.
    m_dialog.kod_sclient = 0;
    m_dialog.kod_swork = 0;
    CashOrder order = CashOrders::forOperation(db, true, QDate::currentDate(), {}, {}, {});
    m_dialog.load(order);
    qint64 kod = 0;
    if (!m_dialog.run([&] {
            const CashOrder entered = m_dialog.order();
            // With "Провести по кассе" ticked the order is issued and posted with the chosen
            // person keys at the current time; otherwise it is only issued.
            kod = m_dialog.post() ? CashOrders::issueAndPost(dm().db(), entered, m_dialog.posting(), QTime::currentTime())
                                  : CashOrders::issue(dm().db(), entered);
        }))
        return;
    refresh();
    // The new order is looked up by its key after the refresh and made the current row.
    grid()->setCurrentRow(grid()->findKey(kod));
    m_dialog.tellSavedNumber(this, kod);
    if (m_dialog.print())
        CashOrderPrint::print(dm().db(), kod);
}

void TfmZurnalUchetKO::editOrder()
{
    const qint64 kod = currentKey();
    if (kod == 0)
        return;
    const CashOrder stored = CashOrders::read(dm().db(), kod);
    // The order keeps its own number; the other kind is offered its next one.
    m_dialog.nomer_ko1 = CashOrders::proposeNumber(dm().db(), CashOrderKind::Incoming);
    m_dialog.nomer_ko2 = CashOrders::proposeNumber(dm().db(), CashOrderKind::Outgoing);
    // Person keys start empty, so a posting carries a person only if one is chosen again in this
    // dialog.
    m_dialog.kod_sclient = 0;
    m_dialog.kod_swork = 0;
    m_dialog.load(stored);
    if (!m_dialog.run([&] {
            const CashOrderPosting posting = m_dialog.posting();
            // A null posting pointer means the edit does not post; `posting` lives until the call
            // returns.
            CashOrders::edit(dm().db(), kod, m_dialog.order(), m_dialog.post() ? &posting : nullptr,
                             QTime::currentTime());
        }))
        return;
    refresh();
    m_dialog.tellSavedNumber(this, kod);
    if (m_dialog.print())
        CashOrderPrint::print(dm().db(), kod);
}

void TfmZurnalUchetKO::deleteOrder()
{
    const qint64 kod = currentKey();
    // Nothing is removed without a current row and a confirmed prompt.
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    CashOrders::remove(dm().db(), kod);
    refresh();
}

void TfmZurnalUchetKO::printOrder()
{
    if (const qint64 kod = currentKey(); kod != 0)
        CashOrderPrint::print(dm().db(), kod);
}

qint64 TfmZurnalUchetKO::currentKey() const
{
    const int row = grid()->currentRow();
    // No current row gives key 0, which every caller treats as nothing to act on.
    return row < 0 ? 0 : rows()->value(row, u"kod").toLongLong();
}
