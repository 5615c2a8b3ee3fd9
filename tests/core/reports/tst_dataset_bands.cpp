#include "core/reports/dataset_bands.h"
#include "support/field_warnings.h"

#include "core/db/dataset_tree.h"
#include "core/errors.h"
#include "core/reports/a7rep.h"
#include "core/reports/document_sink.h"
#include "support/gtest_qt.h"
#include "support/xlsx_cells.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// bands.xlsx: "Line" holds #name#, #count#, #price#; "Foot" holds
// "Итого: #sum# шт." in B and #total# in D.
const QString bands = QStringLiteral(TAVRENIX_FIXTURES "/bands.xlsx");

Dataset goods()
{
    Dataset rows;
    rows.columns = {{"name", ColumnKind::Text}, {"count", ColumnKind::Integer}, {"total", ColumnKind::Integer}};
    rows.rows = {{"Шампунь", qint64(2), QVariant()},
                 {"Бальзам", QVariant(), QVariant()},
                 {"Всего", qint64(3), qint64(7)}};
    return rows;
}

class DatasetBandsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SavingDocumentSink sink{dir.path()};
    TA7Rep rep{&sink};
};

} // namespace

TEST_F(DatasetBandsTest, EveryRowGoesIntoItsBandWithItsValues)
{
    const Dataset rows = goods();
    const int total = rows.requireIndex(u"total");
    rep.OpenTemplate(bands);
    const BandOfRow lineOrFoot = [total](const QVariantList &row) {
        return row[total].isNull() ? QStringLiteral("Line") : QStringLiteral("Foot");
    };
    const auto zeroWhenEmpty = [](const QVariant &value, const QVariantList &) {
        return value.isNull() ? QVariant(0) : value;
    };
    pasteDatasetBands(rep, lineOrFoot, rows,
                      {{"#name#", "NAME"},   // fields are found whatever their case
                       {"#count#", "count", zeroWhenEmpty},
                       {"#sum#", "count"},
                       {"#total#", "total"}});
    const XlsxCells out(rep.Show());
    EXPECT_EQ(out.bands(), QStringList({"Line", "Line", "Foot"}));
    EXPECT_EQ(out.text("B1"), "Шампунь");
    EXPECT_EQ(out.text("C1"), "2");
    EXPECT_EQ(out.text("C2"), "0");
    EXPECT_EQ(out.text("B3"), "Итого: 3 шт.");
    EXPECT_EQ(out.text("D3"), "7");
}

TEST_F(DatasetBandsTest, UnknownFieldIsRefusedBeforeAnythingIsPasted)
{
    rep.OpenTemplate(bands);
    FieldWarnings::Expected warnings;
    try {
        pasteDatasetBands(rep, QStringLiteral("Line"), goods(), {{"#name#", "name"}, {"#price#", "MATERIALPRICE"}});
        FAIL() << "an unknown field was printed";
    } catch (const DomainError &e) {
        EXPECT_TRUE(e.message().contains("MATERIALPRICE")) << e.message().toStdString();
    }
    EXPECT_EQ(rep.CurrentLine(), 1);
}

TEST(DatasetTreeOrder, GroupsThenWhatIsBelowThemDepthFirst)
{
    struct Case {
        const char *what;
        QList<std::pair<qint64, QVariant>> rows;   // key, parent
        QList<qint64> order;
    };
    const QList<Case> cases = {
        {"siblings keep their order, each followed by its subtree",
         {{1, -1}, {2, -1}, {3, 1}, {4, 3}, {5, 1}, {6, 2}},
         {1, 3, 4, 5, 2, 6}},
        {"a child listed before its group still goes under it", {{7, 8}, {8, -1}}, {8, 7}},
        {"an empty, unknown or own parent is the top", {{1, QVariant()}, {2, 99}, {3, 3}, {4, 2}}, {1, 2, 4, 3}},
        {"a ring of parents is cut at its first row", {{1, 2}, {2, 1}, {3, -1}}, {1, 2, 3}},
        {"nothing to order", {}, {}},
    };
    for (const Case &c : cases) {
        Dataset rows;
        rows.columns = {{"KOD", ColumnKind::Key}, {"KOD_TOP", ColumnKind::Integer}, {"name", ColumnKind::Text}};
        for (const auto &[key, parent] : c.rows)
            rows.rows.append({key, parent, QStringLiteral("row %1").arg(key)});
        const Dataset ordered = inTreeOrder(rows, u"kod", u"kod_top");
        QList<qint64> keys;
        for (int r = 0; r < ordered.rowCount(); ++r) {
            keys << ordered.integer(r, u"KOD");
            EXPECT_EQ(ordered.text(r, u"name"), QStringLiteral("row %1").arg(keys.last())) << c.what;
        }
        EXPECT_EQ(keys, c.order) << c.what;
    }
}
