#include "support/field_warnings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Domain tests run with a QCoreApplication, as the program does: the SQL
// driver plugin and the standard paths need one.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrenix"));
    ::testing::InitGoogleTest(&argc, argv);
    FieldWarnings::failTests([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    return RUN_ALL_TESTS();
}
