#include "app/subsystems.h"
#include "core/data_module.h"
#include "support/test_datasets.h"

#include <gtest/gtest.h>

#include <QStringList>

// A test of one subsystem reads that subsystem's datasets through the
// small files of tests/support/datasets/, not through the program's start;
// a dataset list a subsystem adds to the program must be added there too.
TEST(TestDatasets, TheSubsystemsFilesAddWhatTheProgramAdds)
{
    TestDatasets::addLinked();
    QStringList linked;
    for (const DatasetDef &d : TDM::definitions())
        linked << d.name;
    registerSubsystemDatasets();
    QStringList missing;
    for (const DatasetDef &d : TDM::definitions())
        if (!linked.contains(d.name))
            missing << d.name;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}
