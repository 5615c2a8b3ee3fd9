#include "core/ui/flat_list_view.h"

#include "core/db/dataset_model.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace {

// Sorts the rows and lays the window's colours over them.
class ColouredRows : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    FlatListView::Colours colours;
    FlatListView::RowFilter filter;

    void refilter() { invalidateFilter(); }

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

} // namespace

FlatListView::FlatListView(DatasetModel *model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_sorted(new ColouredRows(this))
{
    m_sorted->setSortRole(DatasetModel::SortRole);
    m_sorted->setSourceModel(model);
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
        resizeColumnsToContents();
        for (int column = 0; column < m_model->columnCount(); ++column)
            setColumnWidth(column, columnWidth(column) + 12);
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
