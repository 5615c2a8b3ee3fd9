#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QTableView>

#include <functional>

class DatasetModel;
class QSortFilterProxyModel;

// The colours of one row; an invalid colour leaves the view's own.
struct RowColours {
    QColor foreground;
    QColor background;
};

// The list of a directory without a tree (clients, discount cards, cash
// articles, the production calendar) and the grid of a journal: read-only,
// one whole row selected at a time, sorted by a click on a header (money by
// amount, dates by date), rows coloured by the window. Every row has the
// same height, so a list of fifty thousand clients shows without measuring
// each of them. With a key field the current row stays on the same record
// whenever the rows are read again.
//
// Columns are fitted once, to the first rows read: a money or number column
// to the widest figure among all of them (a million further down is not
// cut), the others to the rows on screen. Width the grid has to spare goes
// to the widest text column, the one naming the record, not to grey space
// at the right; when the grid is too narrow the text columns give up width
// (down to a floor, their text elided) before any figure goes out of sight.
// A text column the user sizes keeps that width; sizing the name column
// ends the sharing.
class FlatListView : public QTableView
{
    Q_OBJECT
public:
    explicit FlatListView(DatasetModel *model, QWidget *parent = nullptr);

    DatasetModel *datasetModel() const { return m_model; }

    // The colours of a dataset row, asked for each row as it is drawn.
    using Colours = std::function<RowColours(int datasetRow)>;
    void setRowColours(Colours colours);

    // Which dataset rows are listed; every row when none is given. When
    // what the filter accepts changes without a new filter, refilter()
    // lists the rows anew.
    using RowFilter = std::function<bool(int datasetRow)>;
    void setRowFilter(RowFilter filter);
    void refilter();

    // The field that names a record; while set, a reload keeps the current
    // record, or the row where it stood when it is gone.
    void setKeyField(const QString &field) { m_keyField = field; }

    // The dataset row of the current row, -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int datasetRow);
    // The dataset row whose key field holds `key`, -1 when none does.
    int findKey(const QVariant &key) const;

    // The column that takes the spare width, -1 while none does.
    int nameColumn() const { return m_nameColumn; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rememberCurrent();
    void restoreCurrent();
    void fitColumns();
    void fitFigures();
    void giveSpareWidth();

    DatasetModel *m_model;
    QSortFilterProxyModel *m_sorted;
    QString m_keyField;
    QVariant m_keptKey;
    int m_keptPlace = -1;   // the row on screen the current record had
    bool m_fitted = false;  // whether the columns were fitted to the rows
    int m_nameColumn = -1;  // the text column that takes the spare width
    QHash<int, int> m_ownWidths;   // each text column's fitted width, while it shares
    bool m_sizing = false;  // the widths change by the grid's own hand
};
