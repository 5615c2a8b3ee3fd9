/*
 * Builds a journal window: a date bar (one day with step buttons, or a from–to period), the grid
 * over a dataset model, a footer of totals and a command panel. reload() opens datasetName() with
 * params(), records the dates it read for and recomputes the totals through sum(), which hands
 * them to the Footer. The first reading happens on the first showing; after that each edited date
 * reaches datesEdited, which reads again only when both dates are whole and differ from those
 * read. The Footer paints each uncaptioned sum inside its grid column at paint time, so it
 * repaints on every header or scroll change.
 */
#include "core/ui/journal_window.h"

#include "core/money.h"
#include "core/ui/change_watch.h"
#include "core/ui/command_panel.h"
#include "core/ui/date_box.h"
#include "core/ui/day_step_button.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The totals under the grid: a sum with no caption stands right-aligned
// under its own column and follows it as the columns are resized or
// scrolled; the captioned ones share a line of their own below.
class JournalWindow::Footer : public QWidget
{
public:
    struct Item {
        int column;   // -1 when the sum has a caption or its field is not shown
        QString caption;
        QString text;
    };

    Footer(FlatListView *grid, QWidget *parent)
        : QWidget(parent)
        , m_grid(grid)
    {
        setObjectName("totals");
        QHeaderView *header = grid->horizontalHeader();
        // Positions come from the header when painting, so any resize, move, geometry change or
        // horizontal scroll only needs a repaint.
        connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }

    void setItems(QList<Item> items)
    {
        m_items = std::move(items);
        // At most two lines: one when any item has a column, one when any has none; two column
        // sums and one captioned sum give two lines.
        int lines = 0;
        for (const bool underColumns : {true, false})
            lines += std::any_of(m_items.begin(), m_items.end(),
                                 [&](const Item &i) { return (i.column >= 0) == underColumns; });
        setFixedHeight(lines * lineHeight());
        setVisible(lines > 0);
        // Columns are widened before the repaint so the sums painted next fit their cells.
        widenColumns();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(boldFont());
        const QWidget *viewport = m_grid->viewport();
        // The viewport's left edge in footer coordinates, found through the common window; the
        // grid's frame and vertical header put it right of zero.
        const int left = mapFrom(window(), viewport->mapTo(window(), QPoint(0, 0))).x();
        const QRect columnsArea(left, 0, viewport->width(), lineHeight());
        QString captioned;
        bool underColumns = false;
        for (const Item &item : m_items) {
            // Captioned items are joined into one string, "caption text", separated by four
            // spaces.
            if (item.column < 0) {
                captioned += (captioned.isEmpty() ? QString() : QStringLiteral("    ")) + item.caption + ' ' + item.text;
                continue;
            }
            // Set even for a hidden column, matching setItems, which counts that line whether or
            // not the column is shown.
            underColumns = true;
            if (m_grid->isColumnHidden(item.column))
                continue;
            const QHeaderView *header = m_grid->horizontalHeader();
            // sectionViewportPosition is negative for a column scrolled partly out to the left;
            // Padding keeps the text off the column's right border.
            const QRect cell(left + header->sectionViewportPosition(item.column), 0,
                             header->sectionSize(item.column) - Padding, lineHeight());
            // The sum moves with its column; a column scrolled half out of
            // view shows the same part of its sum as of its cells.
            painter.save();
            // Clipping to the viewport's span keeps a sum from being drawn over the vertical
            // header's area or past the grid's right edge.
            painter.setClipRect(columnsArea);
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, item.text);
            painter.restore();
        }
        if (!captioned.isEmpty()) {
            // The captioned line is the second line when a line under the columns exists, and is
            // right-aligned across the whole footer.
            const QRect line(0, underColumns ? lineHeight() : 0, width() - Padding, lineHeight());
            painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, captioned);
        }
    }

private:
    static constexpr int Padding = 4;
    static constexpr int Gap = 12;   // at least this much between a sum and the one to its left

    QFont boldFont() const
    {
        QFont bold = font();
        bold.setBold(true);
        return bold;
    }

    // A sum wider than its column makes the column wider: a large sum never
    // loses its leading digits to the column's edge.
    void widenColumns()
    {
        const QFontMetrics metrics(boldFont());
        QHeaderView *header = m_grid->horizontalHeader();
        for (const Item &item : m_items) {
            if (item.column < 0)
                continue;
            // For a sum 80 pixels wide the column needs 80 + 4 + 12 = 96 pixels.
            const int wanted = metrics.horizontalAdvance(item.text) + Padding + Gap;
            if (header->sectionSize(item.column) < wanted)
                header->resizeSection(item.column, wanted);
        }
    }

    // Eight pixels of room above and below the text together.
    int lineHeight() const { return fontMetrics().height() + 8; }

    FlatListView *m_grid;
    QList<Item> m_items;
};

namespace {

// The object name tells the boxes apart as "day", "from" or "to".
DateBox *dateBox(const char *name, QWidget *parent)
{
    auto *box = new DateBox(parent);
    box->setObjectName(name);
    box->setFixedWidth(130);
    return box;
}

} // namespace

JournalWindow::JournalWindow(TDM &dm, Dates dates, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_commands(new CommandPanel(this))
    , m_bar(new QHBoxLayout)
    , m_centre(new QVBoxLayout)
    , m_middle(new QHBoxLayout)
    , m_first(dateBox(dates == Dates::Day ? "day" : "from", this))
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
    , m_footer(new Footer(m_grid, this))
{
    using Command = CommandPanel::Command;
    // The public slots refresh() and print() run these commands by their names.
    m_commands->add(Command{QStringLiteral("Обновить"), "refresh", nullptr, [this] { reload(); }, CommandPanel::Button});
    m_commands->add(Command{QStringLiteral("Печать"), "print", nullptr, [this] { printJournal(); }, CommandPanel::Button});
    m_commands->attach(m_grid);
    m_grid->setObjectName("grid");

    // A day journal starts on today; a period journal on the first of this month through today,
    // until showEvent restores a remembered period.
    const QDate today = QDate::currentDate();
    if (dates == Dates::Day) {
        m_first->setDate(today);
        // setDay changes the date box's text, which reaches datesEdited like typing does.
        QToolButton *back = dayStepButton(this, -1, [this] { setDay(day().addDays(-1)); });
        QToolButton *next = dayStepButton(this, 1, [this] { setDay(day().addDays(1)); });
        m_bar->addWidget(new QLabel(QStringLiteral("Дата:"), this));
        m_bar->addWidget(back);
        m_bar->addWidget(m_first);
        m_bar->addWidget(next);
    } else {
        m_last = dateBox("to", this);
        m_first->setDate(QDate(today.year(), today.month(), 1));
        m_last->setDate(today);
        m_bar->addWidget(new QLabel(QStringLiteral("с"), this));
        m_bar->addWidget(m_first);
        m_bar->addWidget(new QLabel(QStringLiteral("по"), this));
        m_bar->addWidget(m_last);
        // The end of the period is connected here, the start below for both kinds.
        connect(m_last->edit(), &QLineEdit::textChanged, this, &JournalWindow::datesEdited);
    }
    connect(m_first->edit(), &QLineEdit::textChanged, this, &JournalWindow::datesEdited);
    m_bar->addStretch();

    m_centre->setSpacing(0);
    m_centre->addWidget(m_grid, 1);
    m_centre->addWidget(m_footer);
    m_middle->addLayout(m_centre, 1);
    m_middle->addWidget(m_commands);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_bar);
    layout->addLayout(m_middle, 1);
    // Hidden until setItems finds a line to show.
    m_footer->hide();   // until the journal names its totals
}

QDate JournalWindow::day() const
{
    return m_first->date();
}

void JournalWindow::setDay(const QDate &day)
{
    m_first->setDate(day);
}

QDate JournalWindow::from() const
{
    return m_first->date();
}

QDate JournalWindow::to() const
{
    // For a day journal to() equals from(), so the period is that one day.
    return m_last ? m_last->date() : m_first->date();
}

// Without the blockers the first setDate would reach datesEdited with the new start and the old
// end and read the rows for that pair.
void JournalWindow::setPeriod(const QDate &from, const QDate &to)
{
    // Both ends first, then one reading.
    {
        const QSignalBlocker first(m_first->edit());
        m_first->setDate(from);
        if (m_last) {
            const QSignalBlocker last(m_last->edit());
            m_last->setDate(to);
        }
    }
    datesEdited();
}

void JournalWindow::datesEdited()
{
    // A date half typed reads nothing; a whole one that differs from the
    // rows on screen reads them again.
    if (!m_loaded || !from().isValid() || !to().isValid())
        return;
    // The reading runs inside runCommand so a failing read is handled like a command's error.
    if (from() != m_readFirst || to() != m_readLast)
        runCommand(this, [this] { reload(); });
    // Only a period journal remembers its dates; showEvent reads them back.
    if (m_last) {
        WindowMemory::setValue(this, QStringLiteral("from"), from());
        WindowMemory::setValue(this, QStringLiteral("to"), to());
    }
}

void JournalWindow::setColumns(const QList<DatasetModelColumn> &columns)
{
    m_rows->setColumns(columns);
}

void JournalWindow::setTotals(const QList<Total> &totals)
{
    m_totals = totals;
    sum();
}

void JournalWindow::setKeyField(const QString &field)
{
    m_grid->setKeyField(field);
}

void JournalWindow::addToBar(QWidget *widget)
{
    // Inserted before the trailing stretch, which stays last and keeps the bar's widgets packed to
    // the left.
    m_bar->insertWidget(m_bar->count() - 1, widget);
}

void JournalWindow::addBesideGrid(QWidget *widget)
{
    // The grid keeps three quarters of the width: its figures are what the
    // window is for.
    m_middle->insertWidget(m_middle->indexOf(m_commands), widget, 1);
    // Stretch 3 against the added widget's 1 gives the grid three quarters.
    m_middle->setStretchFactor(m_centre, 3);
}

void JournalWindow::addUnderGrid(QWidget *widget)
{
    m_centre->addWidget(widget);
}

void JournalWindow::addAtFoot(QWidget *widget)
{
    // layout() is the window's top vertical layout, so this goes below the bar and the middle row.
    layout()->addWidget(widget);
}

void JournalWindow::refresh()
{
    m_commands->run("refresh");
}

void JournalWindow::print()
{
    m_commands->run("print");
}

void JournalWindow::reload()
{
    // The read dates are recorded after the new rows, and datesEdited compares against them to
    // skip rereading the same period.
    m_rows->setDataset(m_dm.open(datasetName(), params()));
    m_readFirst = from();
    m_readLast = to();
    sum();
}

void JournalWindow::sum()
{
    const Dataset &rows = m_rows->dataset();
    m_sums.clear();
    QList<Footer::Item> items;
    for (const Total &total : m_totals) {
        const int field = rows.indexOf(total.field);
        if (field < 0) {
            // Before the first reading there are no columns to sum yet.
            if (!rows.columns.isEmpty())
                qWarning("JournalWindow: %s has no field %s", qPrintable(datasetName()), qPrintable(total.field));
            m_sums.append(QVariant());
            items.append({-1, total.caption, {}});
            continue;
        }
        const ColumnKind kind = rows.columns[field].kind;
        QVariant sum;
        if (kind == ColumnKind::Money) {
            Money money;
            for (const QVariantList &row : rows.rows)
                if (!row[field].isNull())
                    money += row[field].value<Money>();
            sum = QVariant::fromValue(money);
        } else if (kind == ColumnKind::Number) {
            double number = 0;
            for (const QVariantList &row : rows.rows)
                number += row[field].toDouble();
            sum = number;
        } else {
            qint64 integer = 0;
            for (const QVariantList &row : rows.rows)
                integer += row[field].toLongLong();
            sum = integer;
        }
        m_sums.append(sum);
        // An uncaptioned sum goes under its column; when the field has no grid column columnOf
        // gives -1 and it joins the captioned line.
        items.append({total.caption.isEmpty() ? columnOf(field) : -1, total.caption, DatasetModel::displayText(sum, kind)});
    }
    m_footer->setItems(items);
}

int JournalWindow::columnOf(int field) const
{
    // Linear search over the grid's columns; the first one showing the field wins.
    for (int column = 0; column < m_rows->columnCount(); ++column)
        if (m_rows->fieldIndex(column) == field)
            return column;
    return -1;
}

QVariant JournalWindow::total(const QString &field) const
{
    // The first total whose field matches, ignoring case, gives its sum; m_sums stays
    // index-aligned with m_totals because setTotals calls sum().
    for (int i = 0; i < m_totals.size(); ++i)
        if (m_totals[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return m_sums.value(i);
    return {};
}

void JournalWindow::reloadOnChangesOf(const QStringList &tables)
{
    // The second callback clears m_loaded, so showEvent reads the rows again on the next showing.
    new ChangeWatch(this, m_dm.db(), tables, [this] { reload(); }, [this] { m_loaded = false; });
}

void JournalWindow::showEvent(QShowEvent *event)
{
    // The rows are read when the journal first shows and then whenever its dates change.
    if (!m_loaded) {
        // A period journal or report opens on the period last chosen in it;
        // a day journal always opens on today.
        const QDate from = WindowMemory::value(this, QStringLiteral("from")).toDate();
        // The saved dates are set with both edits blocked, so the single reload below is the only
        // reading.
        const QDate to = WindowMemory::value(this, QStringLiteral("to")).toDate();
        if (m_last && from.isValid() && to.isValid()) {
            const QSignalBlocker first(m_first->edit());
            const QSignalBlocker last(m_last->edit());
            m_first->setDate(from);
            m_last->setDate(to);
        }
        runCommand(this, [this] { reload(); });
    }
    // m_loaded stays false through construction, so the setDate calls there reach datesEdited
    // without reading anything.
    m_loaded = true;
    QWidget::showEvent(event);
}
