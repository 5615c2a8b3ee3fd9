/*
 * Edits one salon order. prepareNew sets up a pre-booking or an order in work, and prepareEdit
 * loads an existing order; both go through prepare, which lists the masters on shift that day and
 * rereads the offered clients when they are stale. run holds the single-order and series save
 * callbacks for one exec. accept builds an OrderDraft from the fields and hands it to one of those
 * callbacks. Typing in the number, card, name or phone field looks the client up and fills the
 * other fields, and a client found by name, picked or chosen is offered their subscriptions'
 * services. Changes to the service and goods models refresh the totals, and service changes also
 * refresh the end time.
 */
#include "orders/ui/order_editor.h"

#include "catalogues/ui/goods_directory_window.h"
#include "catalogues/ui/service_directory_window.h"
#include "clients/ui/subscription_chooser_dialog.h"
#include "core/data_module.h"
#include "core/date_time.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/db/change_notice.h"
#include "core/db/database.h"
#include "core/ui/action_table.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/named.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "orders/ui/order_lines_model.h"
#include "orders/ui/series_clash_dialog.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

using OrderEditorData::ClientSearch;

namespace {

QLineEdit *field(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QTimeEdit *timeEdit(const char *name, QWidget *parent)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

// The end of an order that lasts `seconds` from `start`; an order does not run past midnight.
QTime endAfter(const QTime &start, qint64 seconds)
{
    // Works in whole seconds since midnight and cuts any end at or past 24:00 to 23:59. Example:
    // 22:30 plus 7200 s gives 81000 + 7200 = 88200 ≥ 86400, so 23:59; 10:00 plus 5400 s gives
    // 41400, so 11:30.
    const qint64 end = start.msecsSinceStartOfDay() / 1000 + seconds;
    return end >= 24 * 3600 ? QTime(23, 59) : QTime::fromMSecsSinceStartOfDay(int(end * 1000));
}

} // namespace

// The clients the name box offers, each shown with its number and phone so
// that two of one name can be told apart; choosing one puts only the name
// into the box.
class OfferedClientsModel : public QAbstractListModel
{
public:
    // NameRole gives the bare name that the completer matches against. KodRole gives kod, the
    // record key pickClient loads, while the shown text uses clientkod, the client's number.
    enum Role { NameRole = Qt::UserRole + 1, KodRole };

    using QAbstractListModel::QAbstractListModel;

    // Read again before the editor opens once a client has changed.
    bool stale = true;

    void load(const Database &db)
    {
        // The reset brackets the swap of the list, so the combo box and its completer drop every
        // row they held before showing the new ones.
        beginResetModel();
        m_clients = OrderEditorData::offeredClients(db);
        endResetModel();
        stale = false;
    }

    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_clients.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_clients.size())
            return {};
        const OrderClient &c = m_clients[index.row()];
        switch (role) {
        case Qt::DisplayRole: {
            // Example: a client numbered 154 with a phone shows as the name, three spaces, then
            // «(№ 154, phone)»; without a phone it shows just «(№ 154)».
            const QString number = QStringLiteral("№ %1").arg(c.clientkod);
            return QStringLiteral("%1   (%2)").arg(c.clientfio, c.clienttel.isEmpty() ? number : number + ", " + c.clienttel);
        }
        case NameRole:
            return c.clientfio;
        case KodRole:
            return c.kod;
        default:
            return {};
        }
    }

private:
    QList<OrderClient> m_clients;
};

TfmNewZakaz::TfmNewZakaz(TDM &dm, TfmSpravkaUslug *services, TfmSpravkaMaterial *goods,
                         TfmComboAbonement *subscriptions, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_servicesDirectory(services)
    , m_goodsDirectory(goods)
    , m_fmComboAbonement(subscriptions)
    , m_number(field("clientNumber", this))
    , m_card(field("cardNumber", this))
    , m_offered(new OfferedClientsModel(this))
    , m_names(named(new QComboBox(this), "clientName"))
    , m_name(nullptr)
    , m_phone(field("clientPhone", this))
    , m_services(new ServiceLinesModel(this))
    , m_goods(new GoodsLinesModel(this))
    , m_servicesView(linesView(m_services, "services"))
    , m_goodsView(linesView(m_goods, "goods"))
    , m_servicesTotals(named(new QLabel(this), "servicesTotals"))
    , m_goodsTotals(named(new QLabel(this), "goodsTotals"))
    , m_note(field("note", this))
    , m_dateShown(field("date", this))
    , m_master(named(new QComboBox(this), "master"))
    , m_start(timeEdit("startTime", this))
    , m_end(timeEdit("endTime", this))
    , m_total(field("total", this))
    , m_ok(nullptr)
    , m_repeatRow(nullptr)
    , m_repeat(named(new QCheckBox(QStringLiteral("Повторять каждые"), this), "repeat"))
    , m_repeatWeeks(named(new QSpinBox(this), "repeatWeeks"))
    , m_repeatByCount(named(new QRadioButton(QStringLiteral("всего"), this), "repeatByCount"))
    , m_repeatTimes(named(new QSpinBox(this), "repeatTimes"))
    , m_repeatByDate(named(new QRadioButton(QStringLiteral("до"), this), "repeatByDate"))
    , m_repeatUntil(named(new QDateEdit(this), "repeatUntil"))
{
    setObjectName("fmNewZakaz");
    plainTitleBar(this);

    // layOut depends on the order of this list: b[0] chooses a client, b[1] and b[2] add and
    // remove services, and b[3] and b[4] add and remove goods.
    const QList<QPushButton *> b = actionButtons(
        {{"chooseClient", QStringLiteral("Выбрать из справочника…"), Qt::Key_F3, nullptr, [this] { chooseClient(); },
          QStringLiteral("Открыть справочник клиентов для выбора клиента из него")},
         {"addService", QStringLiteral("Добавить"), Qt::Key_Insert, nullptr, [this] { addServices(); },
          QStringLiteral("Добавить услуги в заказ")},
         {"removeService", QStringLiteral("Удалить"), {}, nullptr, [this] { removeService(); },
          QStringLiteral("Удалить услугу из заказа")},
         {"addGoods", QStringLiteral("Добавить"), Qt::Key_F7, nullptr, [this] { addGoods(); },
          QStringLiteral("Добавить товары в заказ")},
         {"removeGoods", QStringLiteral("Удалить"), {}, nullptr, [this] { removeGoods(); },
          QStringLiteral("Удалить товар из заказа")}},
        this);

    layOut(b);
    // wireSignals connects m_name, which stays null until clientGroup sets it during layOut, so
    // layOut must run first.
    wireSignals();
    // As large as the lists want, within the screen it opens on.
    const QRect room = screen()->availableGeometry();
    // Example: a screen with 1366×728 available gives 900×680; one with 800×560 available gives
    // 784×520.
    resize(std::min(900, room.width() - 16), std::min(680, room.height() - 40));
}

void TfmNewZakaz::layOut(const QList<QPushButton *> &b)
{
    // Everything but the buttons scrolls, so that on a small screen OK and
    // «Отмена» stay in sight below the lists.
    auto *page = new QWidget;
    auto *content = new QVBoxLayout(page);
    content->addWidget(clientGroup(b[0]));
    // The stretch factors 3 and 2 give the services list more of any spare height than the goods
    // list.
    content->addWidget(linesGroup(QStringLiteral("Список услуг"), m_servicesView, m_servicesTotals, b[1], b[2]), 3);
    content->addWidget(linesGroup(QStringLiteral("Список товаров"), m_goodsView, m_goodsTotals, b[3], b[4]), 2);
    content->addWidget(orderFields());
    auto *scroll = named(new QScrollArea(this), "scroll");
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    QDialogButtonBox *buttons = dialogButtons(this, QStringLiteral("Запись"), QStringLiteral("Отмена"));
    // Kept so that prepareNew and prepareEdit can relabel the accept button for each mode.
    m_ok = buttons->findChild<QPushButton *>("ok");
    // The total stays in sight beside them.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Итого:"), this));
    bottom->addWidget(m_total);
    bottom->addWidget(buttons, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    // The repeat stays in sight with the buttons: on a small screen it
    // would otherwise sit below the lists, out of view.
    layout->addWidget(repeatFields());
    layout->addLayout(bottom);
}

QWidget *TfmNewZakaz::clientGroup(QPushButton *choose)
{
    m_names->setEditable(true);
    // NoInsert keeps typed names out of the model, so a name matching no client remains plain text
    // in the line edit.
    m_names->setInsertPolicy(QComboBox::NoInsert);
    // Thousands of clients: the box is not sized to the longest of them.
    m_names->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_names->setMinimumContentsLength(24);
    m_names->setMaxVisibleItems(15);
    m_names->setModel(m_offered);
    if (auto *list = qobject_cast<QListView *>(m_names->view()))
        list->setUniformItemSizes(true);
    // Completes from the names as the user types, case ignored, and shows
    // the number and phone of each client offered.
    auto *completer = new QCompleter(m_offered, m_names);
    // Matching is done on the bare name, not the shown text with its number and phone, so typing
    // the start of a name finds that client.
    completer->setCompletionRole(OfferedClientsModel::NameRole);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    m_names->setCompleter(completer);
    // The combo box's own line edit is the name field that searches, showClient, completeName and
    // draft all use.
    m_name = m_names->lineEdit();
    m_names->installEventFilter(this);
    // Client numbers take digits only, up to 999999999, which fits in an int.
    m_number->setValidator(new QIntValidator(0, 999999999, m_number));

    auto *client = new QGroupBox(QStringLiteral("Сведения о клиенте:"), this);
    auto *grid = new QGridLayout(client);
    grid->addWidget(new QLabel(QStringLiteral("№ п.п:"), client), 0, 0);
    grid->addWidget(m_number, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("№ карты:"), client), 0, 2);
    grid->addWidget(m_card, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ф.И.О:"), client), 1, 0);
    grid->addWidget(m_names, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Конт. тел:"), client), 2, 0);
    grid->addWidget(m_phone, 2, 1);
    grid->addWidget(choose, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return client;
}

bool TfmNewZakaz::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls the editor: turned over the name box it would pick
    // another client without a word.
    if (watched == m_names && event->type() == QEvent::Wheel) {
        // The wheel event goes to the box's parent instead, and returning true keeps the box from
        // acting on it.
        QCoreApplication::sendEvent(m_names->parentWidget(), event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QWidget *TfmNewZakaz::linesGroup(const QString &title, QTableView *view, QLabel *totals, QPushButton *add,
                                 QPushButton *remove)
{
    auto *group = new QGroupBox(title, this);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto *list = new QVBoxLayout;
    list->addWidget(view, 1);
    totals->setAlignment(Qt::AlignRight);
    list->addWidget(totals);
    auto *row = new QHBoxLayout(group);
    row->addLayout(list, 1);
    row->addLayout(buttons);
    return group;
}

QWidget *TfmNewZakaz::orderFields()
{
    // The date is shown only. The order's day is m_date, which prepare sets, and editing this
    // field cannot change it.
    m_dateShown->setEnabled(false);
    m_total->setReadOnly(true);
    m_total->setAlignment(Qt::AlignRight);
    // Wide enough for a seven-digit total with kopecks, plus room for the frame.
    m_total->setMinimumWidth(m_total->fontMetrics().horizontalAdvance(QStringLiteral("0 000 000,00")) + 16);
    auto *fields = new QWidget(this);
    auto *order = new QFormLayout(fields);
    order->setContentsMargins(0, 0, 0, 0);
    order->addRow(QStringLiteral("Примечание"), m_note);
    auto *when = new QHBoxLayout;
    when->addWidget(new QLabel(QStringLiteral("Дата:"), fields));
    when->addWidget(m_dateShown);
    when->addWidget(new QLabel(QStringLiteral("Время начала:"), fields));
    when->addWidget(m_start);
    when->addWidget(new QLabel(QStringLiteral("Время окончания:"), fields));
    when->addWidget(m_end);
    when->addWidget(new QLabel(QStringLiteral("Мастер:"), fields));
    when->addWidget(m_master, 1);
    order->addRow(when);
    return fields;
}

QWidget *TfmNewZakaz::repeatFields()
{
    // Repeats run every 1 to 8 weeks; counted series have 2 to 52 orders.
    m_repeatWeeks->setRange(1, 8);
    m_repeatWeeks->setSuffix(QStringLiteral(" нед."));
    m_repeatTimes->setRange(2, 52);
    m_repeatTimes->setSuffix(QStringLiteral(" раз"));
    m_repeatUntil->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_repeatUntil->setCalendarPopup(true);
    m_repeatRow = named(new QWidget(this), "repeatRow");
    auto *line = new QHBoxLayout(m_repeatRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_repeat);
    line->addWidget(m_repeatWeeks);
    line->addSpacing(12);
    line->addWidget(m_repeatByCount);
    line->addWidget(m_repeatTimes);
    line->addWidget(m_repeatByDate);
    line->addWidget(m_repeatUntil);
    line->addStretch();
    // Only what the chosen way of repeating reads can be changed.
    const auto enable = [this] {
        const bool on = m_repeat->isChecked();
        m_repeatWeeks->setEnabled(on);
        m_repeatByCount->setEnabled(on);
        m_repeatByDate->setEnabled(on);
        // The two radio buttons exclude each other, so the toggled signal of m_repeatByCount also
        // fires when m_repeatByDate is chosen, and one connection covers both.
        m_repeatTimes->setEnabled(on && m_repeatByCount->isChecked());
        m_repeatUntil->setEnabled(on && m_repeatByDate->isChecked());
    };
    connect(m_repeat, &QCheckBox::toggled, this, enable);
    connect(m_repeatByCount, &QRadioButton::toggled, this, enable);
    // Count mode is checked before the first enable, so the until-date starts disabled.
    m_repeatByCount->setChecked(true);
    enable();
    // Shown by run() when the journal can book a series.
    m_repeatRow->hide();
    return m_repeatRow;
}

void TfmNewZakaz::wireSignals()
{
    // Typing in a field searches by it; what a search fills in searches nothing.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &t) { search(ClientSearch::Name, t); });
    connect(m_phone, &QLineEdit::textEdited, this, [this](const QString &t) { search(ClientSearch::Phone, t); });
    connect(m_card, &QLineEdit::textEdited, this, [this](const QString &t) { search(ClientSearch::Card, t); });
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString &t) { search(ClientSearch::Number, t); });
    // activated reports the row the user chose from the list; the row maps to a client in
    // pickClient.
    connect(m_names, &QComboBox::activated, this, &TfmNewZakaz::pickClient);
    // editingFinished also fires when focus leaves the field, so an unfinished name is expanded at
    // that point as well as in accept.
    connect(m_name, &QLineEdit::editingFinished, this, &TfmNewZakaz::completeName);
    // A change to SCLIENT only marks the offered list stale; the list is reread at the next
    // prepare, not while the editor is open.
    connect(&m_dm.db().changes(), &ChangeNotice::tablesChanged, this, [this](const QSet<QString> &tables) {
        if (tables.contains(QStringLiteral("SCLIENT")))
            m_offered->stale = true;
    });
    // Goods lines open an editor on a double click, the edit key or any key, replacing the
    // NoEditTriggers that linesView set on both lists.
    m_goodsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    // Moving the start keeps the services' length, and the end moves with it. With no services the
    // end stays where it was.
    connect(m_start, &QTimeEdit::timeChanged, this, [this](const QTime &start) {
        if (m_services->rowCount() > 0)
            m_end->setTime(endAfter(start, m_services->totalSeconds()));
    });
    // Every kind of change in either model recomputes all totals.
    for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(m_services), static_cast<QAbstractItemModel *>(m_goods)}) {
        connect(model, &QAbstractItemModel::dataChanged, this, &TfmNewZakaz::updateTotals);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TfmNewZakaz::updateTotals);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TfmNewZakaz::updateTotals);
        connect(model, &QAbstractItemModel::modelReset, this, &TfmNewZakaz::updateTotals);
    }
}

QTableView *TfmNewZakaz::linesView(QAbstractItemModel *model, const char *name)
{
    auto *view = new QTableView(this);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->setWordWrap(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first column takes the spare width, and the others fit their contents.
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Lines as tall as their text, and three of them in sight however small
    // the screen; the rest scrolls.
    const int line = view->fontMetrics().height() + 8;
    view->verticalHeader()->setMinimumSectionSize(line);
    view->verticalHeader()->setDefaultSectionSize(line);
    // Example: a 16 px font gives lines of 24 px, so 72 px for three rows plus the header and both
    // frame edges.
    view->setMinimumHeight(line * 3 + view->horizontalHeader()->sizeHint().height() + 2 * view->frameWidth());
    return view;
}

void TfmNewZakaz::prepare(const QDate &date, qint64 kod_swork)
{
    m_date = date;
    m_dateShown->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
    m_master->clear();
    // Only the masters on shift that day are offered. A kod_swork not among them makes findData
    // return -1, and no master is selected.
    const Dataset masters = m_dm.open(QStringLiteral("dbSmena"), {{"smenaday", date}});
    const int id = masters.requireIndex(u"ID"), name = masters.requireIndex(u"WORKNAME");
    for (int row = 0; row < masters.rowCount(); ++row)
        m_master->addItem(masters.value(row, name).toString(), masters.value(row, id));
    m_master->setCurrentIndex(m_master->findData(kod_swork));
    // The clients are reread only after a client change, so opening the editor again and again
    // does not reload the whole list each time.
    if (m_offered->stale)
        m_offered->load(m_dm.db());
    m_names->setCurrentIndex(-1);
    // Reset to 0 so that the first client found gets the subscription question; prepareEdit then
    // sets it to the order's own client.
    m_offeredClient = 0;
    m_servicesView->setFocus();
}

void TfmNewZakaz::prepareNew(OrderState zakaztype, const QDate &date, const QTime &start, const QTime &end, qint64 kod_swork)
{
    // Both arrays are indexed by zakaztype == InWork: 0 for a pre-booking, 1 for an order in work.
    static const QString captions[] = {QStringLiteral("Предварительная запись"), QStringLiteral("Новый заказ")};
    static const QString okCaptions[] = {QStringLiteral("Запись"), QStringLiteral("Создать новый заказ")};
    m_kod = 0;
    m_zakaztype = zakaztype;
    m_zakazisp = false;
    setWindowTitle(captions[zakaztype == OrderState::InWork]);
    m_ok->setText(okCaptions[zakaztype == OrderState::InWork]);
    prepare(date, kod_swork);
    showClient({});
    m_note->clear();
    m_services->setLines({});
    m_goods->setLines({});
    // Each booking starts single; a series is asked for each time.
    m_repeat->setChecked(false);
    m_repeatWeeks->setValue(1);
    m_repeatTimes->setValue(10);
    m_repeatByCount->setChecked(true);
    // The until-date starts nine weeks (63 days) after the order's day.
    m_repeatUntil->setDate(date.addDays(7 * 9));
    // The blocker silences m_start until this function returns, so setting the start does not move
    // the end and the caller's end time is kept.
    const QSignalBlocker blockStart(m_start);
    m_start->setTime(start);
    m_end->setTime(end);
    m_name->setFocus();
}

void TfmNewZakaz::prepareEdit(qint64 kod, const OrderDraft &order, bool zakazisp)
{
    m_kod = kod;
    m_zakaztype = order.zakaztype;
    m_zakazisp = zakazisp;
    setWindowTitle(QStringLiteral("Редактирование заказа"));
    m_ok->setText(QStringLiteral("Сохранить"));
    prepare(order.date, order.kod_swork);
    showClient(OrderEditorData::client(m_dm.db(), order.kod_sclient));
    if (!m_client.kod) {   // the client has left the directory since: the order still names them
        m_name->setText(order.clientName);
        m_phone->setText(order.clientTel);
    }
    m_offeredClient = order.kod_sclient;   // the subscriptions were offered when the order was made
    m_note->setText(order.prim);
    m_services->setLines(order.services);
    QList<GoodsLinesModel::Line> goods;
    for (const OrderGoodsLine &g : order.goods)
        goods.append({g, g.materialcount, OrderEditorData::stockLeft(m_dm.db(), g.kod_umaterial)});
    m_goods->setLines(goods);
    const QSignalBlocker blockStart(m_start);
    m_start->setTime(order.start);
    m_end->setTime(order.end);
}

bool TfmNewZakaz::run(const Save &save, const SaveSeries &saveSeries)
{
    m_save = save;
    m_saveSeries = saveSeries;
    // Only a new pre-booking repeats: an order in work is a visit today.
    m_repeatRow->setVisible(m_saveSeries && m_kod == 0 && m_zakaztype == OrderState::Booked);
    const bool saved = exec() == QDialog::Accepted;
    // The callbacks live only for this exec; once they are cleared, accept returns at once if the
    // dialog is shown again without run.
    m_save = {};
    m_saveSeries = {};
    return saved;
}

bool TfmNewZakaz::repeating() const
{
    // A row that run hid means a single order even when the box is ticked; isHidden reads the
    // row's own flag, whether or not the dialog is showing.
    return m_saveSeries && !m_repeatRow->isHidden() && m_repeat->isChecked();
}

SeriesRepeat TfmNewZakaz::repeat() const
{
    // The until-date is passed only in date mode; in count mode it is an invalid QDate, and the
    // times value is passed in either mode.
    return {m_repeatWeeks->value(), m_repeatTimes->value(),
            m_repeatByDate->isChecked() ? m_repeatUntil->date() : QDate()};
}

OrderDraft TfmNewZakaz::draft() const
{
    OrderDraft d;
    d.kod_sclient = m_client.kod;
    d.clientName = m_name->text().trimmed();
    d.clientTel = m_phone->text().trimmed();
    // 0 when no master is selected.
    d.kod_swork = m_master->currentIndex() >= 0 ? m_master->currentData().toLongLong() : 0;
    d.date = m_date;
    d.start = m_start->time();
    d.end = m_end->time();
    d.zakaztype = m_zakaztype;
    d.prim = m_note->text();
    d.services = m_services->lines();
    for (const GoodsLinesModel::Line &l : m_goods->lines())
        d.goods.append(l.goods);
    return d;
}

void TfmNewZakaz::accept()
{
    if (m_zakazisp) {
        // Nothing of an executed order changes here: its lines are what was paid for.
        Prompt::info(this, QStringLiteral("Невозможно сохранить! Этот заказ уже выполнен!"));
        return;
    }
    if (!m_save)
        return;
    // A typed beginning of a name is expanded first, so the draft carries the client's full name.
    completeName();
    if (repeating()) {
        saveSeries();
        return;
    }
    // The save callback receives this question and may call it to ask whether to book a busy time;
    // a no is the user's answer.
    const ConfirmBusy confirmBusy = [this] { return Prompt::confirm(this, OrderBook::busyQuestion()); };
    if (runCommand(this, [&] { m_save(draft(), confirmBusy); }))
        QDialog::accept();
}

void TfmNewZakaz::saveSeries()
{
    const OrderDraft d = draft();
    const SeriesRepeat r = repeat();
    QList<SeriesDate> dates;
    // Dates whose clash is not None are gathered below, and the question receives them along with
    // the total number of dates.
    if (!runCommand(this, [&] { dates = OrderSeries::check(m_dm.db(), d, r); }))
        return;
    QList<SeriesDate> clashes;
    for (const SeriesDate &date : dates)
        if (date.clash != SeriesDate::Clash::None)
            clashes << date;
    // The busy question once for the whole series, with the dates it concerns.
    OrderSeries::Clashes choice = OrderSeries::Clashes::Skip;
    if (!clashes.isEmpty()) {
        // The question appears only when there are clashes; cancelling it returns nullopt and
        // leaves the editor open with nothing saved.
        const std::optional<OrderSeries::Clashes> chosen = SeriesClashDialog::ask(this, clashes, int(dates.size()));
        if (!chosen)
            return;
        choice = *chosen;
    }
    if (runCommand(this, [&] { m_saveSeries(d, r, choice); }))
        QDialog::accept();
}

void TfmNewZakaz::search(ClientSearch field, const QString &text)
{
    OrderClient found;
    // Blank text searches nothing: found stays empty, so showClient clears the other fields.
    if (!text.trimmed().isEmpty())
        runCommand(this, [&] { found = OrderEditorData::findClient(m_dm.db(), field, text.trimmed()); });
    showClient(found, field);
    // Only a name search offers subscriptions; searches by number, card or phone never do.
    if (field == ClientSearch::Name && found.kod)
        offerSubscriptions();
}

void TfmNewZakaz::showClient(const OrderClient &client, std::optional<ClientSearch> typedIn)
{
    // The field typed in keeps what the user typed; the others show the
    // client found, or nothing when the text finds nobody.
    m_client = client;
    const auto show = [&](QLineEdit *edit, ClientSearch field, const QString &value) {
        if (field != typedIn)
            edit->setText(value);
    };
    show(m_number, ClientSearch::Number, client.kod ? QString::number(client.clientkod) : QString());
    show(m_card, ClientSearch::Card, client.clientkarta);
    show(m_name, ClientSearch::Name, client.clientfio);
    show(m_phone, ClientSearch::Phone, client.clienttel);
    // The client's card percent becomes the discount of both lists, so the totals follow the
    // client.
    m_services->setDiscount(client.cardPercent);
    m_goods->setDiscount(client.cardPercent);
}

void TfmNewZakaz::offerSubscriptions()
{
    // Asked once for a client found, not again with every letter typed after.
    if (!isVisible() || m_client.kod == m_offeredClient)
        return;
    m_offeredClient = m_client.kod;
    QList<UsableSubscription> usable;
    if (!runCommand(this, [&] { usable = OrderEditorData::usableSubscriptions(m_dm.db(), m_client.kod, m_date); })
        || usable.isEmpty() || !Prompt::confirm(this, QStringLiteral("Заполнить услуги из абонемента?")))
        return;
    // A single usable subscription is taken without a choice; with several, the chooser decides,
    // and if there is no chooser nothing is filled.
    std::optional<qint64> chosen = usable.first().kod;
    if (usable.size() > 1)
        chosen = m_fmComboAbonement ? m_fmComboAbonement->choose(m_client.kod, m_date) : std::nullopt;
    if (chosen)
        addSubscription(*chosen);
}

void TfmNewZakaz::addSubscription(qint64 kod_abonementclient)
{
    runCommand(this, [&] {
        const QList<OrderServiceLine> present = m_services->lines();
        for (const OrderServiceLine &line : OrderEditorData::subscriptionLines(m_dm.db(), kod_abonementclient)) {
            // The same subscription filled twice gives its services once.
            const bool there = std::any_of(present.begin(), present.end(), [&](const OrderServiceLine &p) {
                // A line counts as present only when both its subscription and its name match.
                return p.kod_abonement == line.kod_abonement && p.zakazname == line.zakazname;
            });
            if (!there)
                m_services->append(line);
        }
        fitEndToServices();
    });
}

void TfmNewZakaz::pickClient(int row)
{
    // The very client picked, not the first of the name: two clients may share it.
    const qint64 kod = m_offered->index(row).data(OfferedClientsModel::KodRole).toLongLong();
    // A row without a client key is ignored.
    if (!kod)
        return;
    runCommand(this, [&] { showClient(OrderEditorData::client(m_dm.db(), kod)); });
    offerSubscriptions();
}

void TfmNewZakaz::completeName()
{
    // The beginning typed found a client: the whole name shows before the
    // order is saved for her.
    const QString typed = m_name->text().trimmed();
    // The name is replaced only when the typed text is a case-ignoring beginning of the found
    // client's full name, for example the first letters of it typed in lower case.
    if (m_client.kod && !typed.isEmpty() && typed != m_client.clientfio
        && m_client.clientfio.startsWith(typed, Qt::CaseInsensitive))
        m_name->setText(m_client.clientfio);
}

void TfmNewZakaz::chooseClient()
{
    // With no chooser set, the button does nothing.
    if (!m_chooseClient)
        return;
    const std::optional<qint64> chosen = m_chooseClient(this, m_name->text().trimmed(), m_phone->text().trimmed());
    if (!chosen)
        return;
    runCommand(this, [&] { showClient(OrderEditorData::client(m_dm.db(), *chosen)); });
    offerSubscriptions();
}

void TfmNewZakaz::addServices()
{
    if (!m_servicesDirectory)
        return;
    // Services are priced as of the order's day and start time.
    const QDateTime moment(m_date, m_start->time());
    runCommand(this, [&] {
        if (!m_servicesDirectory->chooseAt(moment))
            return;
        const Dataset chosen = m_servicesDirectory->chosenServices();
        const int kod = chosen.requireIndex(u"KOD");
        for (int row = 0; row < chosen.rowCount(); ++row)
            m_services->append(OrderEditorData::serviceLine(m_dm.db(), chosen.integer(row, kod), moment));
        fitEndToServices();
    });
}

void TfmNewZakaz::removeService()
{
    const int row = m_servicesView->currentIndex().row();
    if (row < 0 || !Prompt::confirmDelete(this))
        return;
    m_services->removeLine(row);
    fitEndToServices();
}

void TfmNewZakaz::addGoods()
{
    if (!m_goodsDirectory)
        return;
    runCommand(this, [&] {
        if (!m_goodsDirectory->chooseBatches())
            return;
        const Dataset chosen = m_goodsDirectory->chosenBatches();
        // An empty choice means nothing is in stock, and the user is told so.
        if (chosen.rowCount() == 0) {
            Prompt::info(this, QStringLiteral("Отсутствует на складе товар!"));
            return;
        }
        const int delivery = chosen.requireIndex(u"kod_umaterial"), left = chosen.requireIndex(u"ostatok"),
                  name = chosen.requireIndex(u"mname");
        for (int row = 0; row < chosen.rowCount(); ++row) {
            const qint64 kod_umaterial = chosen.integer(row, delivery);
            const qint64 ostatok = chosen.integer(row, left);
            if (ostatok <= 0) {
                Prompt::info(this, QStringLiteral("Отсутствует на складе товар \"%1\"").arg(chosen.text(row, name)));
                continue;
            }
            // Batches with no stock left are reported one by one and skipped; a delivery already
            // in the list is not added again. New lines start with a count of 0.
            if (!m_goods->hasDelivery(kod_umaterial))
                m_goods->append({OrderEditorData::goodsLine(m_dm.db(), kod_umaterial), 0, ostatok});
        }
    });
}

void TfmNewZakaz::removeGoods()
{
    const int row = m_goodsView->currentIndex().row();
    if (row < 0 || !Prompt::confirmDelete(this))
        return;
    m_goods->removeLine(row);
}

void TfmNewZakaz::fitEndToServices()
{
    // With no services the end time is left as the user set it.
    if (m_services->rowCount() > 0)
        m_end->setTime(endAfter(m_start->time(), m_services->totalSeconds()));
}

void TfmNewZakaz::updateTotals()
{
    // Each list's discount is shown as its price minus its value, and the grand total below adds
    // the two values.
    m_servicesTotals->setText(QStringLiteral("Время: %1    Цена: %2    Скидка: %3    Стоимость: %4")
                                  .arg(DateTime::secondsText(m_services->totalSeconds()).left(5),
                                       m_services->totalPrice().toDisplayString(),
                                       (m_services->totalPrice() - m_services->totalValue()).toDisplayString(),
                                       m_services->totalValue().toDisplayString()));
    m_goodsTotals->setText(QStringLiteral("Цена: %1    Скидка: %2    Стоимость: %3")
                               .arg(m_goods->totalPrice().toDisplayString(),
                                    (m_goods->totalPrice() - m_goods->totalValue()).toDisplayString(),
                                    m_goods->totalValue().toDisplayString()));
    m_total->setText((m_services->totalValue() + m_goods->totalValue()).toDisplayString());
}
