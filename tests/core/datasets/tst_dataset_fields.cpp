#include "core/db/dataset.h"
#include "core/db/dataset_model.h"
#include "core/errors.h"

#include <QStringList>

#include <gtest/gtest.h>

// A field asked for by a name the dataset lacks is reported naming both, so
// a misspelt name fails the tests instead of showing a blank column.
namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("tavrenix.dataset.fields"))
        captured.append(message);
}

// Collects the field warnings while it lives, in place of the handler that
// fails the test on them.
class FieldWarningCapture
{
public:
    FieldWarningCapture() : m_before(qInstallMessageHandler(capture)) { captured.clear(); }
    ~FieldWarningCapture() { qInstallMessageHandler(m_before); }

private:
    QtMessageHandler m_before;
};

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
    FieldWarningCapture warnings;
    EXPECT_EQ(rows.text(0, u"clientfio"), "Иванова Анна") << "names are found ignoring case";
    EXPECT_TRUE(captured.isEmpty());

    EXPECT_THROW(rows.text(0, u"CLIENTFOI"), DomainError);
    ASSERT_EQ(captured.size(), 1);
    EXPECT_TRUE(captured[0].contains("CLIENTFOI")) << captured[0].toStdString();
    EXPECT_TRUE(captured[0].contains("dbClients")) << captured[0].toStdString();

    captured.clear();
    EXPECT_EQ(rows.indexOf(u"CLIENTFOI"), -1);
    EXPECT_TRUE(captured.isEmpty()) << "indexOf asks whether a field is there and stays quiet";
}

TEST(DatasetFields, AModelColumnOfAnUnknownFieldIsWarnedAboutOnceRowsArrive)
{
    FieldWarningCapture warnings;
    DatasetModel model;
    model.setColumns({{"CLIENTFIO", "Ф.И.О."}, {"CLIENTTELL", "Телефон"}});
    EXPECT_TRUE(captured.isEmpty()) << "no rows yet, nothing to check against";

    model.setDataset(clients());
    ASSERT_EQ(captured.size(), 1);
    EXPECT_TRUE(captured[0].contains("CLIENTTELL")) << captured[0].toStdString();
    EXPECT_TRUE(captured[0].contains("dbClients")) << captured[0].toStdString();
    EXPECT_EQ(model.fieldIndex(1), -1);
    EXPECT_TRUE(model.index(0, 1).data().isNull()) << "the column itself stays blank";
}
