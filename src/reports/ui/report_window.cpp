#include "reports/ui/report_window.h"

#include "cash/ui/cash_row_colours.h"
#include "clients/client_directory.h"
#include "core/db/dataset_model.h"
#include "core/order_state.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "reports/ui/bar_chart_view.h"
#include "reports/ui/report_figures_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStringListModel>

#include <algorithm>

namespace {

QCheckBox *checkBox(const char *name, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QStringList namesIn(const Dataset &rows, QStringView field)
{
    const int index = rows.requireIndex(field);
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.text(r, index);
    return names;
}

// A list of names, each once and sorted, the first entry empty for "any".
QComboBox *namesBox(const char *name, QStringList names, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Sized by the length set, not by measuring every name: a ten-year
    // salon lists fifty thousand clients, and measuring them all took longer
    // than reading the report's year.
    box->setMinimumContentsLength(22);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    names.removeDuplicates();
    // Each name folded once, then sorted by the folded texts: comparing
    // names case-blind folded both again at every comparison.
    QList<std::pair<QString, QString>> folded;
    folded.reserve(names.size());
    for (QString &name : names)
        folded.append({name.toCaseFolded(), std::move(name)});
    std::stable_sort(folded.begin(), folded.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList items;
    items.reserve(folded.size() + 1);
    items.append(QString());
    for (auto &[key, name] : folded)
        items.append(std::move(name));
    // One list behind the box rather than an item object per name.
    box->setModel(new QStringListModel(items, box));
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return box;
}

// The completed orders' lines: a booked order on light blue, one begun on
// lime, a completed one as it is; a line not done on grey-lilac in blue
// whatever its order.
FlatListView::Colours orderLineColours(const Dataset &shown)
{
    return [&shown](int row) {
        RowColours colours;
        colours.foreground = Qt::black;
        const qint64 state = shown.integer(row, shown.requireIndex(u"zakaztype"));
        if (state == int(OrderState::Booked))
            colours.background = QColor(0xa6, 0xca, 0xf0);
        else if (state == int(OrderState::InWork))
            colours.background = QColor(0x00, 0xff, 0x00);
        if (!shown.yesNo(row, shown.requireIndex(u"ch"))) {
            colours.background = QColor(0xdc, 0xdc, 0xf0);
            colours.foreground = QColor(0x0a, 0x0a, 0xc8);
        }
        return colours;
    };
}

// The reports whose rows are coloured; the others keep the grid's own colours.
FlatListView::Colours rowColours(const ManagementReport &report, const Dataset &shown)
{
    if (report.name == QLatin1String("cash"))
        return cashRowColours(shown);
    if (report.name == QLatin1String("completed-orders"))
        return orderLineColours(shown);
    return {};
}

QWidget *group(const QString &title, const QList<QWidget *> &widgets, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return box;
}

} // namespace

TfmOtchet::TfmOtchet(TDM &dm, const ManagementReport &report, QWidget *parent)
    : JournalWindow(dm, Dates::Period, parent)
    , m_report(report)
    , m_chart(new BarChartView(this))
{
    setWindowTitle(report.title);
    QList<DatasetModelColumn> columns;
    QList<Total> totals;
    for (const ReportColumn &column : report.columns) {
        if (column.hidden)
            continue;
        columns.append({column.field, column.caption, column.timeOfDay});
        if (column.footerSum)
            totals.append({column.field, {}});
    }
    setColumns(columns);
    setTotals(totals);
    for (const ReportFilter &filter : report.filters)
        addFilter(filter);
    if (report.figuresPanel) {
        m_figures = new ReportFiguresPanel(this);
        addAtFoot(m_figures);
    }
    // The chart tells the shape at a glance; a wider one only takes the
    // width the grid's figures need.
    m_chart->setMaximumWidth(280);
    addBesideGrid(m_chart);
    connect(rows(), &QAbstractItemModel::modelReset, this, &TfmOtchet::showSummary);
    if (FlatListView::Colours colours = rowColours(report, rows()->dataset()))
        grid()->setRowColours(std::move(colours));

    const QDate today = QDate::currentDate();
    if (report.opensOnMonth)
        setPeriod(QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth()));
    else
        setPeriod(today, today);
}

void TfmOtchet::addFilter(const ReportFilter &filter)
{
    // Yes/no filters of two check boxes: one checked narrows, both or neither lets everything through.
    auto eitherOr = [this](const char *yesName, const QString &yes, const char *noName, const QString &no) {
        QCheckBox *first = checkBox(yesName, yes, this);
        QCheckBox *second = checkBox(noName, no, this);
        for (QCheckBox *box : {first, second})
            connect(box, &QCheckBox::toggled, this, &TfmOtchet::refresh);
        addToBar(group({}, {first, second}, this));
        return [first, second]() -> QVariant {
            return first->isChecked() == second->isChecked() ? QVariant() : QVariant(first->isChecked());
        };
    };
    std::function<QVariant()> value;
    if (filter.name == QLatin1String("completed")) {
        QCheckBox *box = checkBox("completedOnly", QStringLiteral("Только исполненные"), this);
        connect(box, &QCheckBox::toggled, this, &TfmOtchet::refresh);
        addToBar(box);
        value = [box]() -> QVariant { return box->isChecked() ? QVariant(true) : QVariant(); };
    } else if (filter.name == QLatin1String("workname") || filter.name == QLatin1String("clientfio")) {
        const bool employee = filter.name == QLatin1String("workname");
        // The client list's dataset works out every client's balance; the box needs only the names.
        QComboBox *box = employee ? namesBox("employee", namesIn(dm().open(QStringLiteral("dbWork")), u"WORKNAME"), this)
                                  : namesBox("client", ClientDirectory::names(dm().db()), this);
        connect(box, &QComboBox::currentTextChanged, this, [this, box] {
            // A name half typed reads nothing; an empty one or a listed one does.
            if (box->currentText().isEmpty() || box->findText(box->currentText()) >= 0)
                refresh();
        });
        addToBar(group(employee ? QStringLiteral("Ф.И.О. сотрудника") : QStringLiteral("Ф.И.О. клиента"), {box}, this));
        value = [box]() -> QVariant {
            return box->currentText().isEmpty() ? QVariant() : QVariant(box->currentText());
        };
    } else if (filter.name == QLatin1String("kassamoney")) {
        value = eitherOr("cashOnly", QStringLiteral("Наличный расчет"), "nonCashOnly", QStringLiteral("Безналичный расчет"));
    } else if (filter.name == QLatin1String("pr_rash")) {
        value = eitherOr("incomeOnly", QStringLiteral("Приход"), "expenseOnly", QStringLiteral("Расход"));
    } else if (filter.name == QLatin1String("kod_sarticle")) {
        auto *box = new QComboBox(this);
        box->setObjectName("article");
        box->addItem(QStringLiteral("Все"), 0);
        const Dataset articles = dm().open(QStringLiteral("dbArticle"));
        const int kod = articles.requireIndex(u"Kod");
        const int name = articles.requireIndex(u"ArticleName");
        for (int r = 0; r < articles.rowCount(); ++r)
            box->addItem(articles.text(r, name), articles.integer(r, kod));
        connect(box, &QComboBox::currentIndexChanged, this, &TfmOtchet::refresh);
        addToBar(group(QStringLiteral("Статья"), {box}, this));
        value = [box]() -> QVariant {
            return box->currentData().toLongLong() == 0 ? QVariant() : box->currentData();
        };
    }
    m_filters.append({filter.name, value});
}

DatasetParams TfmOtchet::params() const
{
    DatasetParams filters;
    for (const auto &[name, value] : m_filters)
        filters.set(name, value());
    return reportParams(m_report, period(), filters);
}

QVariant TfmOtchet::filter(const QString &name) const
{
    for (const auto &[filterName, value] : m_filters)
        if (filterName == name)
            return value();
    return {};
}

void TfmOtchet::addRowCommand(const QString &caption, const char *name, std::function<void(int row)> action)
{
    commands()->add({caption, QLatin1String(name), nullptr,
                     [this, action = std::move(action)] {
                         const int row = grid()->currentRow();
                         if (row >= 0)
                             action(row);
                     },
                     CommandPanel::Menu});
}

void TfmOtchet::showSummary()
{
    const Dataset &rows = this->rows()->dataset();
    if (rows.columns.isEmpty())
        return;
    m_shown = m_report.figures(rows);
    if (m_figures)
        m_figures->setFigures(m_shown);
    m_chart->setChart(m_report.chart(rows, period()));
}

QString TfmOtchet::figure(const QString &key) const
{
    for (const ReportFigure &figure : m_shown)
        if (figure.key == key)
            return DatasetModel::displayText(figure.value, figure.kind());
    return {};
}

void TfmOtchet::printJournal()
{
    printReport(dm().db(), m_report, rows()->dataset(), period());
}
