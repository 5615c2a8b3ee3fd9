/*
 * Checks a tree model built over a flat dataset from a key column and a parent column. Rows whose
 * parent is missing, or which sit in a loop, must still appear somewhere. When groups are
 * checkable, checking a group reaches every row below it, and a group's own box sums up what lies
 * under it. Each test attaches a QAbstractItemModelTester, which reports any breach of the
 * item-model contract as a test failure.
 */
#include "core/ui/directory_tree_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Rows of a catalogue: key, parent, group (1) or leaf (0), name.
Dataset catalogue(std::initializer_list<std::tuple<qint64, qint64, int, const char *>> rows)
{
    // Rows keep the order given, so the row numbers the tests use are positions in this list, not
    // keys.
    Dataset d;
    d.columns = {{"KOD", ColumnKind::Key}, {"KOD_TOP", ColumnKind::Integer}, {"TTOP", ColumnKind::Integer},
                 {"NAME", ColumnKind::Text}};
    for (const auto &[kod, top, ttop, name] : rows)
        d.rows.append({kod, top, ttop, QString::fromUtf8(name)});
    return d;
}

// Turns dataset row numbers into their NAME texts so order checks read as names.
QStringList names(const DirectoryTreeModel &model, const QList<int> &rows)
{
    QStringList result;
    for (int row : rows)
        result << model.dataset().text(row, u"NAME");
    return result;
}

} // namespace

class TestDirectoryTreeModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strayRowsShowAtTheTop()
    {
        DirectoryTreeModel model("KOD", "KOD_TOP");
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns({{"KOD", {}, false}, {"NAME", "Название"}});
        // 4 names a deleted group; 5 and 6 point at each other; 7 at itself.
        model.setDataset(catalogue({{1, -1, 1, "Волосы"}, {2, 1, 0, "Стрижка"}, {3, 1, 1, "Уход"}, {8, 3, 0, "Маска"},
                                    {4, 99, 0, "Сирота"}, {5, 6, 1, "Петля А"}, {6, 5, 1, "Петля Б"}, {7, 7, 0, "Сам себе"}}));
        // The tree is drawn in the second listed column, NAME, not in the key column.
        QCOMPARE(model.treeColumn(), 1);
        // The loop is cut where it is first met: "Петля А" goes to the top, "Петля Б" stays under it.
        QCOMPARE(model.rowCount(), 4);
        // Row 6 ("Петля Б") is under row 5 ("Петля А").
        QCOMPARE(model.parent(model.indexOfRow(6)), model.indexOfRow(5));
        // Tree order is depth first: each group is followed at once by everything below it.
        QCOMPARE(names(model, model.treeOrder()),
                 QStringList({"Волосы", "Стрижка", "Уход", "Маска", "Сирота", "Петля А", "Петля Б", "Сам себе"}));
        // "Маска" has key 8 but parent 3, found by key, so it sits under "Уход", which is row 2.
        QCOMPARE(model.parent(model.indexOfRow(3)), model.indexOfRow(2));
    }

    void checkGroupsActOnWhatIsBelow()
    {
        DirectoryTreeModel model("KOD", "KOD_TOP");
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns({{"KOD", {}, false}, {"NAME", "Название"}});
        model.setDataset(catalogue({{1, -1, 1, "Волосы"}, {2, 1, 0, "Стрижка"}, {3, 1, 1, "Уход"}, {4, 3, 0, "Маска"},
                                    {5, 3, 0, "Бальзам"}, {6, -1, 0, "Маникюр"}}));
        // Column 1, the tree column, has no box until groups are made checkable.
        QVERIFY(!(model.flags(model.indexOfRow(0, 1)) & Qt::ItemIsUserCheckable));
        model.setCheckGroups(true);
        QVERIFY(model.flags(model.indexOfRow(0, 1)) & Qt::ItemIsUserCheckable);

        // Checking "Уход" (row 2) also checks "Маска" and "Бальзам". checkedRows() then lists
        // "Волосы" too, although it is only partly checked.
        QVERIFY(model.setData(model.indexOfRow(2, 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(names(model, model.checkedRows()), QStringList({"Волосы", "Уход", "Маска", "Бальзам"}));
        QCOMPARE(model.checkState(0), Qt::PartiallyChecked);
        model.setCheckState(1, Qt::Checked);
        // With "Стрижка" checked, every row under "Волосы" is checked, so it becomes fully
        // checked.
        QCOMPARE(model.checkState(0), Qt::Checked);
        model.setCheckState(4, Qt::Unchecked);
        // Clearing "Бальзам" (row 4) makes both of its groups partial again.
        QCOMPARE(model.checkState(2), Qt::PartiallyChecked);
        QCOMPARE(model.checkState(0), Qt::PartiallyChecked);
        // A click on a mixed box checks all below it.
        model.setData(model.indexOfRow(0, 1), Qt::PartiallyChecked, Qt::CheckStateRole);
        QCOMPARE(model.checkState(4), Qt::Checked);
        // Five rows: "Волосы" and the four below it; "Маникюр" stands apart and stays clear.
        QCOMPARE(model.rows(model.checkedRows()).rowCount(), 5);
        // New rows come with every box clear.
        model.setDataset(model.dataset());
        // Loading the same rows again still clears every box.
        QCOMPARE(model.checkedRows(), QList<int>());
    }
};

QTEST_MAIN(TestDirectoryTreeModel)
#include "tst_directory_tree_model.moc"
