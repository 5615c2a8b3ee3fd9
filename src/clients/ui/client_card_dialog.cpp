/*
 * Runs the client card: tabs for details, subscriptions, account and visits, with the balance and
 * a print button above them. open settles the key first: the client's own, or a ClientAccount
 * draft key for a new card. fill loads the fields, and refreshPages loads the three lists and the
 * balance for that key, so subscriptions and payments can be entered before the client is saved.
 * Saving adds or edits through ClientDirectory, and a new card that is not saved has its draft
 * sales and payments dropped. Each list command writes through its module and then reloads every
 * page.
 */
#include "clients/ui/client_card_dialog.h"

#include "clients/client_account.h"
#include "clients/client_balance.h"
#include "clients/client_statement.h"
#include "clients/client_subscriptions.h"
#include "clients/ui/subscription_sale_dialog.h"
#include "core/counters.h"
#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/ui/action_table.h"
#include "core/ui/column_limit.h"
#include "core/ui/command_panel.h"
#include "core/ui/date_box.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/named.h"
#include "core/ui/number_notice.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Each text field is tied to its SCLIENT column by name, through columnTextBox.
QLineEdit *textBox(const char *name, const char *column, QWidget *parent)
{
    return columnTextBox(name, QStringLiteral("SCLIENT"), column, parent);
}

// The visits tree's colours: a booked order sky blue, one in work lime, a
// completed one red while the client owes anything.
class VisitColours : public QIdentityProxyModel
{
public:
    // The balance is held by reference to the dialog's own field, so each refreshPages changes the
    // colours without rebuilding this model.
    VisitColours(DirectoryTreeModel *rows, const Money &balance, QObject *parent)
        : QIdentityProxyModel(parent), m_rows(rows), m_balance(balance)
    {
        setSourceModel(rows);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
            // Tree rows that map to no dataset row get no colours of their own.
            const int row = m_rows->datasetRow(mapToSource(index));
            const qint64 kind = row < 0 ? -1 : m_rows->dataset().integer(row, u"zakaztype");
            if (kind < 0)
                return {};
            // Every coloured row uses black text, so it stays readable on all four backgrounds.
            if (role == Qt::ForegroundRole)
                return QColor(Qt::black);
            if (kind == 0)
                return QColor(0xA6, 0xCA, 0xF0);
            if (kind == 1)
                return QColor(0, 255, 0);
            // Any type other than 0 and 1 is coloured here as completed. It is red only while the
            // balance is below zero, and white otherwise.
            return m_balance.isNegative() ? QColor(255, 0, 0) : QColor(Qt::white);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    DirectoryTreeModel *m_rows;
    const Money &m_balance;
};

} // namespace

TfmAddEditClient::TfmAddEditClient(TDM &dm, QWidget *parent)
    : EditDialog(QStringLiteral("Сведения о клиенте"), parent)
    , m_dm(dm)
    , m_number(named(new QSpinBox(this), "number"))
    , m_name(textBox("name", "CLIENTFIO", this))
    , m_birthday(named(new DateBox(this), "birthday"))
    , m_tel(textBox("telephone", "CLIENTTEL", this))
    , m_address(textBox("address", "CLIENTADRES", this))
    , m_tel2(textBox("telephone2", "CLIENTTEL2", this))
    , m_note(textBox("note", "CLIENTPRIM", this))
    , m_cardNumber(textBox("cardNumber", "CLIENTKARTA", this))
    , m_cardDate(named(new DateBox(this), "cardDate"))
    , m_cardType(named(new QComboBox(this), "cardType"))
    , m_balanceBox(named(new QLineEdit(this), "balance"))
    , m_black(named(new QCheckBox(QStringLiteral("В черном списке"), this), "black"))
    , m_pages(named(new QTabWidget(this), "pages"))
    , m_subscriptionRows(new DatasetModel(this))
    , m_subscriptionGrid(named(new FlatListView(m_subscriptionRows, this), "subscriptions"))
    , m_accountRows(new DatasetModel(this))
    , m_accountGrid(named(new FlatListView(m_accountRows, this), "account"))
    , m_visitRows(new DirectoryTreeModel(QStringLiteral("kod"), QStringLiteral("kod_top"), this))
    , m_visits(named(new QTreeView(this), "visits"))
    , m_sale(new TfmAddEditAbonementClient(dm, this))
{
    setObjectName("fmAddEditClient");
    using Command = CommandPanel::Command;
    // The tabs come in a fixed order: details, subscriptions, account, visits. open returns to
    // index 0 each time.
    m_pages->addTab(detailsPage(), QStringLiteral("Сведения"));
    addListPage(QStringLiteral("Абонементы"), m_subscriptionGrid,
                {Command{QStringLiteral("Добавить"), "addSubscription", nullptr, [this] { addSubscription(); }},
                 Command{QStringLiteral("Редактировать"), "editSubscription", nullptr, [this] { editSubscription(); }},
                 Command{QStringLiteral("Удалить"), "deleteSubscription", nullptr, [this] { removeSubscription(); }}});
    addListPage(QStringLiteral("Лицевой счет"), m_accountGrid,
                {Command{QStringLiteral("Добавить"), "addPayment", nullptr, [this] { addPayment(); }},
                 Command{QStringLiteral("Редактировать"), "editPayment", nullptr, [this] { editPayment(); }},
                 Command{QStringLiteral("Удалить"), "deletePayment", nullptr, [this] { removePayment(); }}});
    m_pages->addTab(visitsPage(), QStringLiteral("Заказы/посещения"));
    // Printing is a single button outside the tabs, next to the balance, with the standard print
    // shortcut.
    QPushButton *print = actionButton({"printStatement", QStringLiteral("Печать"), QKeySequence::Print, nullptr,
                                       [this] { printStatement(); }, QStringLiteral("Сведения о клиенте")},
                                      this);

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Баланс"), this));
    head->addWidget(m_balanceBox);
    head->addStretch();
    head->addWidget(print);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(m_pages, 1);

    // Double-clicking a row opens it for editing, the same as the Редактировать command.
    connect(m_subscriptionGrid, &QAbstractItemView::doubleClicked, this, &TfmAddEditClient::editSubscription);
    connect(m_accountGrid, &QAbstractItemView::doubleClicked, this, &TfmAddEditClient::editPayment);
    resize(900, 560);
}

QWidget *TfmAddEditClient::detailsPage()
{
    // The range stays below 10^9, which fits the int that QSpinBox holds.
    m_number->setRange(0, 999'999'999);
    m_number->setGroupSeparatorShown(true);
    m_number->setLocale(QLocale(QLocale::Russian));
    m_number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The balance is only displayed; refreshPages sets it, and it is never typed.
    m_balanceBox->setReadOnly(true);
    m_balanceBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_birthday->setCaption(QStringLiteral("День рождения"));
    m_cardDate->setCaption(QStringLiteral("Дата карты"));
    // The directory shows a black-listed client on red, and the order
    // editor no longer offers her name.
    m_black->setToolTip(QStringLiteral("Клиент в черном списке: в справочнике его строка красная, "
                                       "в заказе его имя не предлагается"));

    auto *details = new QWidget(m_pages);
    auto *grid = new QGridLayout(details);
    // Puts a caption in `column` and its field just to the right, spanning `span` columns. Each
    // grid row holds up to two caption/field pairs, at columns 0–1 and 2–3.
    const auto row = [&](int at, const QString &caption, QWidget *field, int column = 0, int span = 1) {
        grid->addWidget(new QLabel(caption, details), at, column);
        grid->addWidget(field, at, column + 1, 1, span);
    };
    row(0, QStringLiteral("№ п/п"), m_number);
    row(0, QStringLiteral("День рождения:"), m_birthday, 2);
    row(1, QStringLiteral("Ф.И.О.:"), m_name, 0, 3);
    row(2, QStringLiteral("Конт. тел:"), m_tel);
    row(2, QStringLiteral("Доп. тел:"), m_tel2, 2);
    row(3, QStringLiteral("Адрес"), m_address, 0, 3);
    row(4, QStringLiteral("№ карты"), m_cardNumber);
    row(4, QStringLiteral("Дата карты:"), m_cardDate, 2);
    row(5, QStringLiteral("Карта:"), m_cardType);
    grid->addWidget(m_black, 5, 3);
    row(6, QStringLiteral("Примечание"), m_note, 0, 3);
    // The two field columns share the extra width, and the empty row 7 takes the extra height so
    // the fields stay at the top.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(7, 1);

    // pricesumcount is the discounted value that dbAbonementClient works out; it is not a stored
    // column.
    m_subscriptionRows->setColumns({{"AbonementNomer", QStringLiteral("№")},
                                    {"AbonementName", QStringLiteral("Название")},
                                    {"AbonementCount", QStringLiteral("Кол-во")},
                                    {"AbonementDiscount", QStringLiteral("Скидка%")},
                                    {"pricesumcount", QStringLiteral("Цена со скидкой")},
                                    {"AbonementDateStart", QStringLiteral("С")},
                                    {"AbonementDateEnd", QStringLiteral("ПО")}});
    m_subscriptionGrid->setKeyField(QStringLiteral("kod"));
    m_subscriptionGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_accountRows->setColumns({{"KassaData", QStringLiteral("Дата")},
                               {"ArticleName", QStringLiteral("Статья")},
                               {"KassaPrim", QStringLiteral("Примечание")},
                               {"KassaSumma", QStringLiteral("Сумма")}});
    // Account rows are keyed by Kod, the same column that editPayment and removePayment read.
    m_accountGrid->setKeyField(QStringLiteral("Kod"));
    m_accountGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    return details;
}

QWidget *TfmAddEditClient::visitsPage()
{
    m_visitRows->setColumns({{"zakaznomer", QStringLiteral(" "), true, Qt::AlignRight | Qt::AlignVCenter},
                             {"dtstr", QStringLiteral("Дата")},
                             {"zakaztimebegin", QStringLiteral("С")},
                             {"zakaztimeend", QStringLiteral("ПО")},
                             {"suum", QStringLiteral("Сумма"), true, Qt::AlignRight | Qt::AlignVCenter},
                             {"strname", {}, false},
                             {"zakaztype", {}, false}});
    // The view shows the wrapped model, so every colour request passes through VisitColours.
    m_visits->setModel(new VisitColours(m_visitRows, m_balance, this));
    m_visits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns 5 and 6 are strname and zakaztype in the list above. zakaztype stays in the model
    // because VisitColours reads it. These indexes must move if that list changes.
    m_visits->setColumnHidden(5, true);
    m_visits->setColumnHidden(6, true);
    // The times and sums as wide as they need, the dates and names the rest.
    m_visits->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_visits->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_visits->header()->setStretchLastSection(false);
    return m_visits;
}

// The command panel sits to the right of its list, and attach is given that list.
void TfmAddEditClient::addListPage(const QString &caption, FlatListView *list, const QList<CommandPanel::Command> &commands)
{
    auto *page = new QWidget(m_pages);
    auto *panel = new CommandPanel(page);
    for (const CommandPanel::Command &command : commands)
        panel->add(command);
    panel->attach(list);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(list, 1);
    layout->addWidget(panel);
    m_pages->addTab(page, caption);
}

std::optional<qint64> TfmAddEditClient::open(qint64 kod)
{
    // Any kod other than 0 is taken to be an existing client.
    m_new = kod == 0;
    // Held while the card is open, so that another workstation starting
    // meanwhile does not take its sales for a dead card's.
    std::optional<ClientAccount::DraftHold> draft;
    // For a new card the draft hold is taken first. If that fails, the dialog is not shown and
    // open returns nothing.
    if (m_new && !runCommand(parentWidget(), [&] { draft.emplace(m_dm.db()); }))
        return std::nullopt;
    // From here on every list, sale and payment uses m_kod, which for a new card is the draft's
    // key.
    m_kod = m_new ? draft->key() : kod;
    // fill gets the original kod, 0 for a new card, so it reads no client row and proposes a
    // number.
    if (!runCommand(parentWidget(), [&] { fill(kod); }))
        return std::nullopt;
    m_pages->setCurrentIndex(0);
    m_name->setFocus();
    qint64 saved = 0;
    const bool ok = run([&] {
        // add receives the draft key, so what was sold on the card passes to the saved client.
        // edit sets saved to the existing key.
        if (m_new)
            saved = ClientDirectory::add(m_dm.db(), client(), m_kod);
        else
            ClientDirectory::edit(m_dm.db(), saved = m_kod, client());
    });
    if (!ok && m_new)
        // What was sold or paid on a card never saved goes with it.
        runCommand(parentWidget(), [&] { ClientAccount::dropDraft(m_dm.db(), m_kod); });
    // After a new client is saved, its stored number is read back and compared with the number on
    // the card, because the counter may have given another one.
    if (ok && m_new)
        runCommand(parentWidget(), [&] {
            const Dataset stored = m_dm.open(QStringLiteral("dbClients"), {{"kod", saved}});
            if (stored.rowCount() > 0)
                NumberNotice::tell(parentWidget(), m_number->value(), stored.integer(0, u"CLIENTKOD"),
                                   QStringLiteral("№ п/п %1 уже занят, клиент сохранён под номером %2."));
        });
    // A cancelled or failed dialog gives nullopt; otherwise open returns the client's key.
    return ok ? std::optional<qint64>(saved) : std::nullopt;
}

void TfmAddEditClient::fill(qint64 kod)
{
    // Blocks the combo box's signals while its items are replaced and the current card is set.
    const QSignalBlocker quiet(m_cardType);
    m_cardType->clear();
    // Item 0 means no card. Its key is 0, matching kod_skarta 0 elsewhere.
    m_cardType->addItem(QString(), qint64(0));
    const Dataset cards = m_dm.open(QStringLiteral("dbDiscountCard"));
    for (int row = 0; row < cards.rowCount(); ++row)
        m_cardType->addItem(cards.text(row, u"KARTANAME"), cards.integer(row, u"KOD"));

    const Dataset found = kod == 0 ? Dataset() : m_dm.open(QStringLiteral("dbClients"), {{"kod", kod}});
    // The fields are blanked and a number is proposed whenever no row came back, whether kod was 0
    // or dbClients does not list it.
    if (found.rowCount() == 0) {
        // The proposed number is kept so that client() can pass it to ClientDirectory with the
        // card.
        m_proposed = Counters::propose(m_dm.db(), Counter::Client);
        m_number->setValue(int(m_proposed));
        for (QLineEdit *box : {m_name, m_tel, m_address, m_tel2, m_note, m_cardNumber})
            box->clear();
        m_birthday->setDate({});
        m_cardDate->setDate({});
        m_cardType->setCurrentIndex(0);
        m_black->setChecked(false);
    } else {
        // An existing client proposes no number.
        m_proposed = 0;
        m_number->setValue(int(found.integer(0, u"CLIENTKOD")));
        m_name->setText(found.text(0, u"CLIENTFIO"));
        m_tel->setText(found.text(0, u"CLIENTTEL"));
        m_address->setText(found.text(0, u"CLIENTADRES"));
        m_tel2->setText(found.text(0, u"CLIENTTEL2"));
        m_note->setText(found.text(0, u"CLIENTPRIM"));
        m_cardNumber->setText(found.text(0, u"CLIENTKARTA"));
        m_birthday->setDate(found.date(0, u"CLIENTDAY"));
        m_cardDate->setDate(found.date(0, u"CLIENTKARTADATA"));
        // The card type is matched by name. A name that is not in the list gives findText −1,
        // which max turns into item 0, no card.
        m_cardType->setCurrentIndex(std::max(0, m_cardType->findText(found.text(0, u"CLIENTKARTANAME"))));
        m_black->setChecked(found.yesNo(0, u"CLIENTBLACK"));
    }
    // Lists and balance are reloaded for m_kod, which open has already set.
    refreshPages();
}

ClientData TfmAddEditClient::client() const
{
    ClientData c;
    c.CLIENTKOD = m_number->value();
    c.CLIENTFIO = m_name->text();
    c.CLIENTDAY = m_birthday->date();
    c.CLIENTTEL = m_tel->text();
    c.CLIENTTEL2 = m_tel2->text();
    c.CLIENTADRES = m_address->text();
    c.CLIENTPRIM = m_note->text();
    c.CLIENTKARTA = m_cardNumber->text();
    c.CLIENTKARTADATA = m_cardDate->date();
    c.kod_skarta = m_cardType->currentData().toLongLong();
    c.CLIENTBLACK = m_black->isChecked();
    c.proposed = m_proposed;
    return c;
}

void TfmAddEditClient::refreshPages()
{
    const DatasetParams client = {{"kod_sclient", m_kod}};
    m_subscriptionRows->setDataset(m_dm.open(QStringLiteral("dbAbonementClient"), client));
    m_accountRows->setDataset(m_dm.open(QStringLiteral("dbKassaClient"), client));
    // m_balance is the field VisitColours reads by reference, so the visit colours follow this
    // value.
    m_balance = ClientBalance::parts(m_dm.db(), m_kod).onCard();
    m_balanceBox->setText(m_balance.toDisplayString());
    m_visitRows->setDataset(m_dm.open(QStringLiteral("dbKassaClientZakaz"), client));
    m_visits->expandAll();
}

void TfmAddEditClient::addSubscription()
{
    // The sale is offered the next counter number, the card type chosen on the card now (even if
    // not yet saved) and the balance shown, from which it proposes the cash.
    m_sale->prepareSale(Counters::propose(m_dm.db(), Counter::Subscription), m_cardType->currentData().toLongLong(),
                        m_balance);
    qint64 sold = 0;
    // run returns false when the sale dialog was cancelled or the sale failed; nothing is reloaded
    // then.
    if (!m_sale->run([&] { sold = ClientSubscriptions::sell(m_dm.db(), m_kod, m_sale->sale()); }))
        return;
    runCommand(this, [&] { refreshPages(); });
    // After the reload the new row is found by its key, and the number asked for is compared with
    // the number stored, because the counter may have moved on.
    if (const int row = m_subscriptionGrid->findKey(sold); row >= 0) {
        m_subscriptionGrid->setCurrentRow(row);
        NumberNotice::tell(this, m_sale->sale().abonementnomer,
                           m_subscriptionRows->dataset().integer(row, u"abonementnomer"),
                           QStringLiteral("Номер %1 уже занят, абонемент сохранён под номером %2."));
    }
}

void TfmAddEditClient::editSubscription()
{
    const int row = m_subscriptionGrid->currentRow();
    if (row < 0)
        return;
    const Dataset &d = m_subscriptionRows->dataset();
    const qint64 kod = d.integer(row, u"kod");
    // The values follow SubscriptionSale's field order. toCash starts at 0 and soldAt empty, so a
    // payment taken on a change is dated now, and proposed stays 0.
    SubscriptionSale sold{d.integer(row, u"abonementnomer"), d.integer(row, u"kod_abonement"),
                          d.date(row, u"abonementdatestart"), d.date(row, u"abonementdateend"),
                          d.integer(row, u"abonementcount"), d.integer(row, u"kod_skarta"), Money(), {}};
    // The subscription being changed does not count against the client.
    m_sale->prepareChange(sold, m_balance + d.money(row, u"pricesumcount").toKopecks());
    // Example: a balance of −5 000,00 that this subscription's 5 000,00 caused becomes 0, so an
    // unchanged subscription proposes nothing more for the cash desk.
    if (!m_sale->run([&] { ClientSubscriptions::change(m_dm.db(), kod, m_sale->sale()); }))
        return;
    runCommand(this, [&] { refreshPages(); });
    if (const int at = m_subscriptionGrid->findKey(kod); at >= 0)
        m_subscriptionGrid->setCurrentRow(at);
}

void TfmAddEditClient::removeSubscription()
{
    const int row = m_subscriptionGrid->currentRow();
    // Nothing happens without a selected row and the user's confirmation.
    if (row < 0 || !Prompt::confirm(this, QStringLiteral("Вы действительно хотите удалить абонемент?")))
        return;
    const qint64 kod = m_subscriptionRows->dataset().integer(row, u"kod");
    // The pages are reloaded only when the removal succeeded.
    if (runCommand(this, [&] { ClientSubscriptions::remove(m_dm.db(), kod); }))
        runCommand(this, [&] { refreshPages(); });
}

bool TfmAddEditClient::pay(qint64 kod_skassa, const QDate &dt)
{
    // A card not saved yet has no client row to take the name from: the cash
    // order is made out to the name typed on the card.
    const QString unsavedName = m_new ? m_name->text().trimmed() : QString();
    // With no payment window set, nothing happens and false is returned, so callers do not reload.
    return m_paymentWindow && m_paymentWindow(this, m_kod, unsavedName, kod_skassa, dt);
}

void TfmAddEditClient::addPayment()
{
    // Key 0 asks the window for a new payment, dated today.
    if (pay(0, QDate::currentDate()))
        runCommand(this, [&] { refreshPages(); });
}

void TfmAddEditClient::editPayment()
{
    const int row = m_accountGrid->currentRow();
    if (row < 0)
        return;
    const Dataset &d = m_accountRows->dataset();
    // The payment's own date is passed, taken from its stored moment.
    if (pay(d.integer(row, u"Kod"), d.moment(row, u"KassaData").date()))
        runCommand(this, [&] { refreshPages(); });
}

void TfmAddEditClient::removePayment()
{
    const int row = m_accountGrid->currentRow();
    if (row < 0 || !Prompt::confirmDelete(this))
        return;
    const qint64 kod = m_accountRows->dataset().integer(row, u"Kod");
    if (runCommand(this, [&] { ClientAccount::remove(m_dm.db(), kod); }))
        runCommand(this, [&] { refreshPages(); });
}

void TfmAddEditClient::printStatement()
{
    // A new card's key is a draft key with no client row, so nothing can be printed until the
    // client is saved.
    if (m_new) {
        Prompt::info(this, QStringLiteral("Сохраните клиента, чтобы напечатать сведения о нём."));
        return;
    }
    // Errors while making the statement, such as a missing template, go through runCommand.
    runCommand(this, [&] { XLSSvedClient(m_dm.db(), m_kod); });
}
