/*
 * Lists the clients in a grid under four prefix filters and keeps the rows current without reading
 * them all again. filterChanged hands the checked texts to ClientRowsModel and sets a row filter
 * on the grid only when some text is typed. fitNames sizes the name column on each model reset and
 * viewport resize until the user drags a column. A write to a client table queues catchUp, which
 * falls back to reload. The add, edit, remove and print commands act on the current client's key.
 */
#include "clients/ui/client_directory_window.h"

#include "clients/client_directory.h"
#include "clients/client_statement.h"
#include "clients/ui/client_card_dialog.h"
#include "clients/ui/client_rows_model.h"
#include "core/data_module.h"
#include "core/db/change_notice.h"
#include "core/db/database.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>

#include <algorithm>

namespace {

// The tables whose writes may change a client's row or balance.
const QSet<QString> ClientTables = {"SCLIENT",   "SKASSA",          "ZPLAN",
                                    "ZSERVICE",  "ZMATERIAL",       "ABONEMENTCLIENT",
                                    "ABONEMENTCLIENTSERVICE"};

} // namespace

TfmSpravkaClients::TfmSpravkaClients(TDM &dm, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_rows(new ClientRowsModel(dm.db(), this))
    , m_grid(new FlatListView(m_rows, this))
    , m_card(new TfmAddEditClient(dm, this))
{
    setObjectName("fmSpravkaClients");
    setWindowTitle(QStringLiteral("Справочник клиентов"));

    auto *top = new QWidget(this);
    auto *filters = new QHBoxLayout(top);
    filters->setContentsMargins(0, 0, 0, 0);
    // Each pair is a caption and the editor's object name, and the checkbox takes that name plus
    // "On". The order must match the four fields filterChanged fills: number, name, card,
    // telephone.
    const std::pair<const char *, const char *> names[] = {
        {"№ п/п", "numberFilter"}, {"Ф.И.О.:", "nameFilter"}, {"№ карты:", "cardFilter"}, {"Телефон:", "phoneFilter"}};
    for (int i = 0; i < 4; ++i) {
        auto *box = new QGroupBox(top);
        auto *on = new QCheckBox(QString::fromUtf8(names[i].first), box);
        on->setObjectName(QStringLiteral("%1On").arg(QLatin1String(names[i].second)));
        auto *text = new QLineEdit(box);
        text->setObjectName(QLatin1String(names[i].second));
        // The text stays disabled until its box is checked, and filterChanged ignores an unchecked
        // filter's text even when it holds some.
        text->setEnabled(false);
        text->setClearButtonEnabled(true);
        auto *layout = new QHBoxLayout(box);
        layout->addWidget(on);
        layout->addWidget(text, 1);
        filters->addWidget(box, i == 1 ? 2 : 1);
        m_filters[i] = {on, text};
        connect(on, &QCheckBox::toggled, this, [this, text](bool checked) {
            text->setEnabled(checked);
            filterChanged();
        });
        connect(text, &QLineEdit::textChanged, this, &TfmSpravkaClients::filterChanged);
        WindowMemory::keepFilter(on);
        WindowMemory::keepFilter(text);
    }
    setTopPanel(top);

    m_grid->setObjectName("grid");
    m_grid->setKeyField(QStringLiteral("kod"));
    // The balances come just after the rows are first fitted: room for a large one.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        // The column is only ever widened: the sample text plus 16 pixels is a floor, and fitNames
        // then gives the names whatever room is left.
        m_grid->setColumnWidth(7, std::max(m_grid->columnWidth(7),
                                           m_grid->fontMetrics().horizontalAdvance(QStringLiteral("-0 000 000,00")) + 16));
        fitNames();
    });
    // A width dragged by the user stays; widths set here come without a button held.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (QApplication::mouseButtons() != Qt::NoButton)
            m_namesDragged = true;
    });
    m_grid->viewport()->installEventFilter(this);
    m_grid->setRowColours([this](int row) {
        // Black-listed clients on red, light enough for a debt's red figure to read.
        return m_rows->isBlack(row) ? RowColours{{}, QColor(255, 150, 150)} : RowColours{};
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfmSpravkaClients::edit);
    setView(m_grid);

    // Only the clients a write touched are read again; the other fifty
    // thousand rows and their balances stay as they are.
    connect(&dm.db().changes(), &ChangeNotice::tablesChanged, this, [this](const QSet<QString> &tables) {
        if (tables.intersects(ClientTables))
            runCommand(this, [this] { catchUp(); });
    });
}

TfmSpravkaClients::~TfmSpravkaClients() = default;

bool TfmSpravkaClients::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitNames();
    return DirectoryWindow::eventFilter(watched, event);
}

void TfmSpravkaClients::fitNames()
{
    // The names take the room the other columns leave: no grey space on a
    // wide screen, and on a small one the balance stays in sight while
    // names of three words still read whole.
    if (m_namesDragged || m_rows->columnCount() < 8)
        return;
    // The sum covers every visible column except the names (column 1). A 1200-pixel viewport with
    // 900 pixels of other columns leaves the names 300. If the sample three-word name needs more
    // than that, the rows grow wider than the viewport.
    int others = 0;
    for (int column = 0; column < m_rows->columnCount(); ++column)
        if (column != 1 && !m_grid->isColumnHidden(column))
            others += m_grid->columnWidth(column);
    const int least = m_grid->fontMetrics().horizontalAdvance(QStringLiteral("Константинопольская Екатерина В."));
    m_grid->setColumnWidth(1, std::max(least, m_grid->viewport()->width() - others));
}

void TfmSpravkaClients::filterChanged()
{
    ClientFilterTexts texts;
    QString *fields[] = {&texts.clientkod, &texts.clientfio, &texts.clientkarta, &texts.clienttel};
    for (int i = 0; i < 4; ++i)
        if (m_filters[i].on->isChecked())
            *fields[i] = m_filters[i].text->text();
    const bool any = !QString(texts.clientkod + texts.clientfio + texts.clientkarta + texts.clienttel).isEmpty();
    // The model gets the texts before the grid gets its filter, because setFilter marks the
    // accepted rows stale and a filtering view asks accepted() at once.
    m_rows->setFilter(texts);
    // With every text empty no row filter is set, so the grid lists all rows without asking the
    // model row by row.
    m_grid->setRowFilter(any ? FlatListView::RowFilter([this](int row) { return m_rows->accepted(row); })
                             : FlatListView::RowFilter());
}

void TfmSpravkaClients::catchUp()
{
    // ClientRowsModel::catchUp reports false when a touched client has appeared or vanished, which
    // it cannot patch in place; then every row is read again.
    if (!m_rows->catchUp())
        reload();
}

qint64 TfmSpravkaClients::currentKod() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? 0 : m_rows->kod(row);
}

std::optional<ClientChoice> TfmSpravkaClients::currentClient() const
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return std::nullopt;
    const Dataset &d = m_rows->dataset();
    return ClientChoice{m_rows->kod(row), d.integer(row, u"CLIENTKOD"), d.text(row, u"CLIENTFIO"),
                        d.text(row, u"CLIENTTEL"), d.text(row, u"CLIENTKARTA")};
}

std::optional<ClientChoice> TfmSpravkaClients::chooseClient(const QString &name, const QString &phone)
{
    // The name and phone are held only while choose() runs. They are cleared afterwards, so a
    // chooser shown any other way opens on the first row.
    m_openOn[0] = name;
    m_openOn[1] = phone;
    const bool chosen = choose();
    m_openOn[0].clear();
    m_openOn[1].clear();
    if (!chosen)
        return std::nullopt;
    return currentClient();
}

void TfmSpravkaClients::chooserShown()
{
    // If the list was never loaded, the chooser reads it whole. Otherwise it only catches up on
    // the writes heard since the last refresh.
    if (m_rows->dataset().columns.isEmpty())
        reload();
    else
        catchUp();
    if (m_grid->model()->rowCount() > 0)
        m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
    if (m_openOn[0].isEmpty() && m_openOn[1].isEmpty())
        return;
    ClientFilterTexts wanted;
    wanted.clientfio = m_openOn[0];
    wanted.clienttel = m_openOn[1];
    // Clients the filters in force hide are passed over; with none left the
    // list stays on its first row.
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->matches(row, wanted)) {
            // The grid leaves its current row elsewhere when asked for a row the filters hide. The
            // check right after setCurrentRow is how such a row is detected.
            m_grid->setCurrentRow(row);
            if (m_grid->currentRow() == row)
                break;
        }
}

void TfmSpravkaClients::reload()
{
    m_rows->load();
}

void TfmSpravkaClients::goTo(qint64 kod)
{
    if (const int row = m_grid->findKey(kod); row >= 0)
        m_grid->setCurrentRow(row);
}

void TfmSpravkaClients::addRow()
{
    // Only a saved new card returns a key; a closed one leaves the selection as it was.
    if (const std::optional<qint64> kod = m_card->open(0))
        goTo(*kod);
}

void TfmSpravkaClients::editRow()
{
    const qint64 kod = currentKod();
    if (kod == 0)
        return;
    // goTo finds the row by key, so the selection returns to this client even if the rows were
    // read anew while the card was open.
    m_card->open(kod);
    goTo(kod);
}

void TfmSpravkaClients::removeRow()
{
    const qint64 kod = currentKod();
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    // No row is taken out here. The list relies on the change notice wired in the constructor to
    // learn of the deletion.
    runCommand(this, [&] { ClientDirectory::remove(m_dm.db(), kod); });
}

void TfmSpravkaClients::setPaymentWindow(const TfmAddEditClient::PaymentWindow &window)
{
    // The window is kept as well as handed to this card, so that TfmMDIClients tabs created later
    // can copy it.
    m_paymentWindow = window;
    m_card->setPaymentWindow(window);
}

void TfmSpravkaClients::printList()
{
    if (const qint64 kod = currentKod())
        XLSSvedClient(m_dm.db(), kod);
}

TfmMDIClients::TfmMDIClients(TfmSpravkaClients &fmSpravkaClients)
    : TfmSpravkaClients(fmSpravkaClients.dm())
{
    setObjectName("fmMDIClients");
    // The tab copies the payment window once, at construction. A window set on the directory
    // afterwards does not reach this tab.
    setPaymentWindow(fmSpravkaClients.paymentWindow());
    wrap(&fmSpravkaClients);
}
