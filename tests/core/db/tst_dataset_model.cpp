/*
 * Runs DatasetModel under QAbstractItemModelTester while datasets and column lists are swapped in
 * and out, then checks how each ColumnKind is shown. The display, alignment, check-state and sort
 * roles are read cell by cell through a small lambda.
 */
#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/money.h"
#include "support/test_database.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Row 1 fills every kind and row 2 leaves all but the yes/no value null, so blanks are checked for
// each kind.
Dataset sample()
{
    Dataset d;
    d.columns = {{"kod", ColumnKind::Key},           {"CLIENTFIO", ColumnKind::Text}, {"calcbalance", ColumnKind::Money},
                 {"CLIENTDAY", ColumnKind::Date},    {"CLIENTBLACK", ColumnKind::YesNo},
                 {"zakaztime", ColumnKind::Duration}, {"skidka", ColumnKind::Number},
                 {"KassaData", ColumnKind::Moment}};
    // The money value -1234.5 is later expected under SortRole as -12345000, i.e. -1234.5 × 10000
    // units; 5400 seconds must show as 01:30:00.
    d.rows = {
        {qint64(1), QString("Иванова Анна"), QVariant::fromValue(*Money::parse(u"-1234.5")), QDate(1990, 3, 2), true,
         qint64(5400), 12.5, QDateTime(QDate(2026, 3, 2), QTime(9, 5))},
        {qint64(2), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant()},
    };
    return d;
}

} // namespace

class TestDatasetModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passesTheModelTester()
    {
        DatasetModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataset(sample());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 8);
        // Naming columns narrows the model to them in that order: 8 columns become 2.
        model.setColumns({{"CLIENTFIO", "Ф.И.О.:"}, {"calcbalance", "Баланс"}});
        QCOMPARE(model.columnCount(), 2);
        model.setDataset({});
        QCOMPARE(model.rowCount(), 0);

        // A real dataset read from the database, shown as it comes.
        TestDatabase t;
        // With no column list the model shows every field of the dataset, headers included, as it
        // is read.
        model.setColumns({});
        model.setDataset(TDM(t.db()).open("dbLookupSmenaType"));
        QVERIFY(model.rowCount() >= 5);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("TP"));
    }

    void showsEachKindAsTheSalonReadsIt()
    {
        DatasetModel model;
        model.setColumns({{"CLIENTFIO", "Ф.И.О.:"},
                          {"calcbalance", "Баланс"},
                          {"CLIENTDAY", "Дата рождения:"},
                          {"CLIENTBLACK", "Черный список"},
                          {"zakaztime", "Время"},
                          {"skidka", "Скидка"},
                          {"KassaData", "Дата"}});
        // Setting a dataset must reset the model exactly once.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setDataset(sample());
        QCOMPARE(reset.count(), 1);

        auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return model.index(row, column).data(role); };
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Баланс"));
        QCOMPARE(cell(0, 0).toString(), QString("Иванова Анна"));
        // Money shows with a space between thousands and a comma before two decimals,
        // right-aligned; text stays left-aligned.
        QCOMPARE(cell(0, 1).toString(), QString("-1 234,50"));
        QCOMPARE(cell(0, 1, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(cell(0, 0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(cell(0, 1, DatasetModel::SortRole).toLongLong(), qint64(-12345000));
        QCOMPARE(cell(0, 2).toString(), QString("02.03.1990"));
        QCOMPARE(cell(0, 3, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(cell(1, 3, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // A yes/no cell has no display text, only a check state.
        QVERIFY(cell(0, 3).isNull());
        QCOMPARE(cell(0, 4).toString(), QString("01:30:00"));
        QCOMPARE(cell(0, 5).toString(), QString("12,5"));
        QCOMPARE(cell(0, 6).toString(), QString("02.03.2026 09:05"));
        // Row 2's nulls show as empty text in every column except the yes/no one, skipped here
        // because it always has a check state.
        for (int column = 0; column < 7; ++column)
            if (column != 3)
                QCOMPARE(cell(1, column).toString(), QString());
        QCOMPARE(model.value(0, u"kod").toLongLong(), qint64(1));
        // Cells are read-only.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }
};

QTEST_MAIN(TestDatasetModel)
#include "tst_dataset_model.moc"
