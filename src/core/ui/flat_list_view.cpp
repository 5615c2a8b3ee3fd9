#include "core/ui/flat_list_view.h"

#include "core/db/dataset_model.h"
#include "core/money.h"
#include "core/ui/window_memory.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>
#include <QStyle>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <cstdlib>

namespace {

// Sorts the rows and lays the window's colours over them.
class ColouredRows : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    FlatListView::Colours colours;
    FlatListView::RowFilter filter;

    // The rows listed are worked out afresh, not compared with those listed
    // before: after a keystroke thousands of scattered rows come and go, and
    // removing and inserting them one stretch at a time moved the rest of a
    // fifty-thousand-row list along for each stretch.
    void refilter() { invalidate(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override { return !filter || filter(sourceRow); }

public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (colours && (role == Qt::ForegroundRole || role == Qt::BackgroundRole)) {
            const RowColours row = colours(mapToSource(index).row());
            const QColor &colour = role == Qt::ForegroundRole ? row.foreground : row.background;
            if (colour.isValid())
                return colour;
        }
        return QSortFilterProxyModel::data(index, role);
    }
};

// A stored number read where it lies: QVariant::toDouble goes through the
// meta-type system's conversion for each of fifty thousand rows.
double numberIn(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(value.constData()));
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::Double:
        return *static_cast<const double *>(value.constData());
    default:
        return value.toDouble();
    }
}

// A long caption goes onto two lines, broken at the space nearest its
// middle, rather than widen a column of short figures
// («Временная нетрудоспособность» over «0,00»). The model's caption stays
// as it is; only the header draws and measures it broken.
class WrappedCaptions : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

    static QString wrapped(QString text)
    {
        if (text.size() <= 14 || text.contains('\n'))
            return text;
        int best = -1;
        for (int at = text.indexOf(' '); at >= 0; at = text.indexOf(' ', at + 1))
            if (best < 0 || std::abs(at - text.size() / 2) < std::abs(best - text.size() / 2))
                best = at;
        if (best > 0)
            text[best] = '\n';
        return text;
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->text = wrapped(option->text);
    }

    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        if (!model())
            return size;
        const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const QString lines = wrapped(caption);
        if (lines == caption)
            return size;
        QFont bold = font();
        bold.setBold(true);   // a header may draw its captions bold; measure the wider
        const QFontMetrics metrics(bold);
        const QStringList parts = lines.split('\n');
        const int widest = std::max(metrics.horizontalAdvance(parts.first()), metrics.horizontalAdvance(parts.last()));
        size.setWidth(size.width() - metrics.horizontalAdvance(caption) + widest);
        size.setHeight(std::max(size.height(), 2 * metrics.lineSpacing() + 6));
        return size;
    }
};

} // namespace

FlatListView::FlatListView(DatasetModel *model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_sorted(new ColouredRows(this))
{
    m_sorted->setSortRole(DatasetModel::SortRole);
    m_sorted->setSourceModel(model);
    auto *header = new WrappedCaptions(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    setHorizontalHeader(header);
    setModel(m_sorted);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // One height for every row: the view then places rows by arithmetic
    // instead of asking each one for its size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    // Fitting a column measures a hundred rows around the top rather than
    // Qt's thousand: a screenful is what the user sees, and the first showing
    // of fifty thousand clients drops from 26 ms to 8 ms (bench_list_view).
    horizontalHeader()->setResizeContentsPrecision(100);
    // The rows keep the order they were read in until a header is clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);

    // The proxy hears of a reset first, so by the time these run the rows on screen are the new ones.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &FlatListView::rememberCurrent);
    connect(model, &QAbstractItemModel::modelReset, this, &FlatListView::restoreCurrent);
    // A column the user (or a footer too wide for it) resizes changes the
    // width the text columns share.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (m_sizing)
            return;
        Q_UNUSED(width);
        // A text column sized by hand keeps that width from then on; the
        // name column sized by hand ends the sharing altogether.
        if (column == m_nameColumn) {
            m_nameColumn = -1;
            m_ownWidths.clear();
        }
        m_ownWidths.remove(column);
        giveSpareWidth();
    });
}

void FlatListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    giveSpareWidth();
}

void FlatListView::fitColumns()
{
    const QScopedValueRollback sizing(m_sizing, true);
    resizeColumnsToContents();
    for (int column = 0; column < m_model->columnCount(); ++column)
        setColumnWidth(column, columnWidth(column) + 12);
    fitFigures();
    // The widest text column names the record: a client, a master, a service.
    const Dataset &rows = m_model->dataset();
    int widest = 0;
    m_ownWidths.clear();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int field = m_model->fieldIndex(column);
        if (field < 0 || rows.columns.at(field).kind != ColumnKind::Text || isColumnHidden(column))
            continue;
        m_ownWidths.insert(column, columnWidth(column));
        if (columnWidth(column) > widest) {
            widest = columnWidth(column);
            m_nameColumn = column;
        }
    }
}

// Fitting to contents measures the rows around the top only; a figure's
// width grows with its size, so the largest and the smallest of all rows
// are the widest.
void FlatListView::fitFigures()
{
    const Dataset &rows = m_model->dataset();
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 16;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int field = m_model->fieldIndex(column);
        if (field < 0)
            continue;
        const ColumnKind kind = rows.columns.at(field).kind;
        QVariant least, most;
        if (kind == ColumnKind::Money) {
            Money low, high;
            for (const QVariantList &row : rows.rows) {
                const Money m = row.at(field).value<Money>();
                low = std::min(low, m);
                high = std::max(high, m);
            }
            least = QVariant::fromValue(low);
            most = QVariant::fromValue(high);
        } else if (kind == ColumnKind::Integer || kind == ColumnKind::Number || kind == ColumnKind::Duration) {
            double low = 0, high = 0;
            for (const QVariantList &row : rows.rows) {
                const double v = numberIn(row.at(field));
                low = std::min(low, v);
                high = std::max(high, v);
            }
            least = kind == ColumnKind::Number ? QVariant(low) : QVariant(qint64(low));
            most = kind == ColumnKind::Number ? QVariant(high) : QVariant(qint64(high));
        } else {
            continue;
        }
        const QFontMetrics metrics(font());
        const int figures = std::max(metrics.horizontalAdvance(DatasetModel::displayText(least, kind)),
                                     metrics.horizontalAdvance(DatasetModel::displayText(most, kind)));
        // The caption, broken onto its lines, sets the least width; room the
        // header keeps for a sort mark on every column is not width the
        // figures need.
        QFont bold = horizontalHeader()->font();
        bold.setBold(true);
        const QFontMetrics captionMetrics(bold);
        int caption = 0;
        for (const QString &line : WrappedCaptions::wrapped(m_model->headerData(column, Qt::Horizontal).toString()).split('\n'))
            caption = std::max(caption, captionMetrics.horizontalAdvance(line));
        setColumnWidth(column, std::max(figures + padding, caption + padding));
    }
}

void FlatListView::giveSpareWidth()
{
    if (m_nameColumn < 0 || m_nameColumn >= m_model->columnCount() || m_sizing)
        return;
    // Less than this and a name no longer reads, even elided.
    const int floor = fontMetrics().averageCharWidth() * 11;
    int figures = 0, ownText = 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        if (m_ownWidths.contains(column))
            ownText += m_ownWidths.value(column);
        else
            figures += columnWidth(column);
    }
    const int room = viewport()->width() - figures;
    const QScopedValueRollback sizing(m_sizing, true);
    for (auto own = m_ownWidths.cbegin(); own != m_ownWidths.cend(); ++own) {
        if (own.key() >= m_model->columnCount() || isColumnHidden(own.key()))
            continue;
        int width = own.value();
        if (room >= ownText) {
            if (own.key() == m_nameColumn)
                width += room - ownText;
        } else if (ownText > 0) {
            width = std::max(std::min(floor, own.value()), int(qint64(own.value()) * room / ownText));
        }
        if (width != columnWidth(own.key()))
            setColumnWidth(own.key(), width);
    }
}

void FlatListView::setRowColours(Colours colours)
{
    static_cast<ColouredRows *>(m_sorted)->colours = std::move(colours);
    viewport()->update();
}

void FlatListView::setRowFilter(RowFilter filter)
{
    static_cast<ColouredRows *>(m_sorted)->filter = std::move(filter);
    refilter();
}

void FlatListView::refilter()
{
    // The current record stays current while it is still listed; otherwise
    // the first row listed becomes current, as after reading the rows anew.
    const int kept = currentRow();
    static_cast<ColouredRows *>(m_sorted)->refilter();
    const QModelIndex index = m_sorted->mapFromSource(m_model->index(std::max(kept, 0), 0));
    if (kept >= 0 && index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    } else if (m_sorted->rowCount() > 0) {
        setCurrentIndex(m_sorted->index(0, 0));
    }
}

int FlatListView::currentRow() const
{
    const QModelIndex index = m_sorted->mapToSource(currentIndex());
    return index.isValid() ? index.row() : -1;
}

void FlatListView::setCurrentRow(int datasetRow)
{
    const QModelIndex index = m_sorted->mapFromSource(m_model->index(datasetRow, 0));
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

int FlatListView::findKey(const QVariant &key) const
{
    const Dataset &rows = m_model->dataset();
    return rows.indexOf(m_keyField) < 0 ? -1 : rows.rowOf(m_keyField, key);
}

void FlatListView::rememberCurrent()
{
    const int row = currentRow();
    m_keptKey = row < 0 || m_keyField.isEmpty() ? QVariant() : m_model->value(row, m_keyField);
    m_keptPlace = currentIndex().row();
}

void FlatListView::restoreCurrent()
{
    // Columns fit what the first rows read need; later readings keep the
    // widths the user may have set.
    if (!m_fitted && m_model->rowCount() > 0) {
        m_fitted = true;
        // The columns the user left last time, or else fitted to the rows.
        if (!WindowMemory::keepColumns(horizontalHeader()))
            fitColumns();
        giveSpareWidth();
    }
    const int row = findKey(m_keptKey);
    if (row >= 0) {
        setCurrentRow(row);
    } else if (m_sorted->rowCount() > 0) {
        // The record is gone (deleted, or filtered out): its neighbour takes its place.
        const int place = std::clamp(m_keptPlace, 0, m_sorted->rowCount() - 1);
        setCurrentIndex(m_sorted->index(place, 0));
    }
}
