/*
 * Checks a flat list view over a DatasetModel. Row colours come from a callback that takes dataset
 * row numbers, and they must stay with their rows once the view is sorted. A figure column must be
 * sized to its widest value. Rows must share one fixed height and be selected whole. The current
 * row is set and read in dataset terms while the view shows a sorted order.
 */
#include "core/db/dataset_model.h"
#include "core/ui/flat_list_view.h"

#include "support/window_driver.h"

#include <QHeaderView>
#include <QTest>

namespace {

// Four clients: one dismissed, one on the black list, one both.
Dataset clients()
{
    Dataset rows;
    // Only CLIENTFIO is shown in the colour test; the two yes/no columns are read by name through
    // the model.
    rows.columns = {{"kod", ColumnKind::Key},
                    {"CLIENTFIO", ColumnKind::Text},
                    {"CLIENTBLACK", ColumnKind::YesNo},
                    {"CLIENTDELETE", ColumnKind::YesNo}};
    rows.rows = {{qint64(1), QStringLiteral("Алексеева"), false, false},
                 {qint64(2), QStringLiteral("Борисова"), false, true},
                 {qint64(3), QStringLiteral("Васильева"), true, false},
                 {qint64(4), QStringLiteral("Григорьева"), true, true}};
    return rows;
}

// A default QColor, used below for "no colour", is invalid and compares equal to an unset role's
// value.
const QColor Grey(128, 128, 128);
const QColor Red(Qt::red);
const QColor Pink(255, 220, 220);

} // namespace

class TestFlatListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coloursFollowTheirRows_data()
    {
        QTest::addColumn<Qt::SortOrder>("order");
        // -1 leaves the rows in the order they were read.
        QTest::addColumn<int>("sortColumn");   // -1: as read
        QTest::newRow("as read") << Qt::AscendingOrder << -1;
        QTest::newRow("names backwards") << Qt::DescendingOrder << 1;
    }

    void coloursFollowTheirRows()
    {
        QFETCH(Qt::SortOrder, order);
        QFETCH(int, sortColumn);
        DatasetModel model;
        model.setColumns({{"CLIENTFIO", QStringLiteral("Ф.И.О.")}});
        FlatListView view(&model);
        // A black-listed client is red on pink; a dismissed one grey, whatever else.
        view.setRowColours([&model](int row) {
            if (model.value(row, u"CLIENTDELETE").toBool())
                return RowColours{Grey, {}};
            if (model.value(row, u"CLIENTBLACK").toBool())
                return RowColours{Red, Pink};
            return RowColours{};
        });
        model.setDataset(clients());
        view.resize(400, 200);
        view.show();
        if (sortColumn >= 0)
            view.sortByColumn(0, order);
        saveShot(&view, QStringLiteral("flat_list_view_") + QTest::currentDataTag());

        struct Expected {
            QColor foreground, background;
        };
        // Keyed by name, so each check holds whatever order the rows are shown in.
        const QHash<QString, Expected> expected = {
            {QStringLiteral("Алексеева"), {}},
            {QStringLiteral("Борисова"), {Grey, {}}},
            {QStringLiteral("Васильева"), {Red, Pink}},
            {QStringLiteral("Григорьева"), {Grey, {}}},
        };
        // Read through view.model(), so the cells come in the order the view shows them.
        const QAbstractItemModel *shown = view.model();
        QStringList names;
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QModelIndex cell = shown->index(row, 0);
            const QString name = cell.data().toString();
            names << name;
            QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), expected[name].foreground);
            QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), expected[name].background);
        }
        QStringList read = {"Алексеева", "Борисова", "Васильева", "Григорьева"};
        if (sortColumn >= 0)
            std::reverse(read.begin(), read.end());
        QCOMPARE(names, read);
    }

    // A figure column is as wide as its widest figure, however far down the
    // list it stands and however it was stored; empty cells count as none.
    void figureColumnsFitTheirWidestFigure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("widest");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer") << int(ColumnKind::Integer) << QVariant(qint64(123456789)) << QStringLiteral("123456789");
        QTest::newRow("negative integer") << int(ColumnKind::Integer) << QVariant(qint64(-98765432))
                                          << QStringLiteral("-98765432");
        QTest::newRow("integer stored as int") << int(ColumnKind::Integer) << QVariant(int(55555555))
                                               << QStringLiteral("55555555");
        QTest::newRow("number") << int(ColumnKind::Number) << QVariant(7654321.5) << QString();
    }

    void figureColumnsFitTheirWidestFigure()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, widest);
        QFETCH(QString, shown);
        Dataset rows;
        rows.columns = {{"kod", ColumnKind::Key}, {"figure", ColumnKind(kind)}};
        for (int row = 0; row < 2000; ++row)
            rows.rows.append({qint64(row + 1), row % 7 == 0 ? QVariant() : QVariant(qint64(row % 10))});
        // Row 1500 is not a multiple of 7, so this replaces a one-digit figure.
        rows.rows[1500][1] = widest;
        DatasetModel model;
        model.setColumns({{"figure", QStringLiteral("Ч")}});
        FlatListView view(&model);
        view.resize(400, 200);
        view.show();
        model.setDataset(rows);
        // For "number" the expected text is the model's own formatting of 7654321.5; integers
        // expect their plain digits.
        const QString text = shown.isEmpty() ? DatasetModel::displayText(widest, ColumnKind(kind)) : shown;
        // At least as wide as the widest figure's text.
        QVERIFY(view.columnWidth(0) >= view.fontMetrics().horizontalAdvance(text));
        // But under three times that width, so a column sized to something else fails.
        QVERIFY(view.columnWidth(0) < 3 * view.fontMetrics().horizontalAdvance(text));
    }

    void rowsAreOfOneHeightAndChosenWhole()
    {
        DatasetModel model;
        FlatListView view(&model);
        model.setDataset(clients());
        // A fixed section mode keeps every row at one height.
        QCOMPARE(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
        // The first row is current once rows are read; choosing a row by the dataset finds it sorted.
        QCOMPARE(view.currentRow(), 0);
        // Column 1 here holds names, so the shown order becomes Григорьева, Васильева, Борисова,
        // Алексеева.
        view.sortByColumn(1, Qt::DescendingOrder);
        // Dataset row 2, "Васильева", is shown in row 1 after the sort.
        view.setCurrentRow(2);
        QCOMPARE(view.currentIndex().row(), 1);
        // currentRow() answers in dataset rows, not in shown ones.
        QCOMPARE(view.currentRow(), 2);
    }
};

QTEST_MAIN(TestFlatListView)
#include "tst_flat_list_view.moc"
