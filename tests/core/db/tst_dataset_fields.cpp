/*
 * Tests how a Dataset and a DatasetModel find fields by name: lookups ignore case, a read of a
 * missing field throws DomainError and leaves exactly one warning naming the field and the
 * dataset, and indexOf answers -1 without a warning. The model checks its configured column names
 * only once a dataset is set, and leaves an unmatched column blank. The assertions read what the
 * FieldWarnings::Expected object collects in its messages list.
 */
#include "core/db/dataset.h"
#include "core/db/dataset_model.h"
#include "core/errors.h"
#include "support/field_warnings.h"

#include <QStringList>

#include <gtest/gtest.h>

// A field asked for by a name the dataset lacks is reported naming both, so
// a misspelt name fails the tests instead of showing a blank column.
namespace {

// One row, a key and a text column; the name "dbClients" is what every warning must contain.
Dataset clients()
{
    Dataset rows;
    rows.name = QStringLiteral("dbClients");
    rows.columns = {{"kod", ColumnKind::Key}, {"CLIENTFIO", ColumnKind::Text}};
    rows.rows = {{qint64(1), QStringLiteral("Иванова Анна")}};
    return rows;
}

} // namespace

TEST(DatasetFields, AnUnknownFieldIsWarnedAboutNamingTheDataset)
{
    const Dataset rows = clients();
    FieldWarnings::Expected warnings;
    EXPECT_EQ(rows.text(0, u"clientfio"), "Иванова Анна") << "names are found ignoring case";
    EXPECT_TRUE(warnings.messages.isEmpty());

    // "CLIENTFOI" swaps two letters of "CLIENTFIO", so no case-insensitive match exists.
    EXPECT_THROW(rows.text(0, u"CLIENTFOI"), DomainError);
    ASSERT_EQ(warnings.messages.size(), 1);
    EXPECT_TRUE(warnings.messages[0].contains("CLIENTFOI")) << warnings.messages[0].toStdString();
    EXPECT_TRUE(warnings.messages[0].contains("dbClients")) << warnings.messages[0].toStdString();

    // Emptied so the next check sees only what indexOf itself reports.
    warnings.messages.clear();
    EXPECT_EQ(rows.indexOf(u"CLIENTFOI"), -1);
    EXPECT_TRUE(warnings.messages.isEmpty()) << "indexOf asks whether a field is there and stays quiet";
}

TEST(DatasetFields, AModelColumnOfAnUnknownFieldIsWarnedAboutOnceRowsArrive)
{
    FieldWarnings::Expected warnings;
    DatasetModel model;
    model.setColumns({{"CLIENTFIO", "Ф.И.О."}, {"CLIENTTELL", "Телефон"}});
    EXPECT_TRUE(warnings.messages.isEmpty()) << "no rows yet, nothing to check against";

    model.setDataset(clients());
    ASSERT_EQ(warnings.messages.size(), 1);
    EXPECT_TRUE(warnings.messages[0].contains("CLIENTTELL")) << warnings.messages[0].toStdString();
    EXPECT_TRUE(warnings.messages[0].contains("dbClients")) << warnings.messages[0].toStdString();
    // The model's second column, CLIENTTELL, maps to no dataset field.
    EXPECT_EQ(model.fieldIndex(1), -1);
    EXPECT_TRUE(model.index(0, 1).data().isNull()) << "the column itself stays blank";
}
