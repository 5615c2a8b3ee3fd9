#pragma once

#include "core/rights.h"

#include <QString>
#include <QtTest>

Q_DECLARE_METATYPE(DirectoryRights)

// The rows of a directory window's rights test: each command ("add", "edit",
// "delete" — the objectName of its button) with only its own right missing.
inline void addDirectoryRightsRows()
{
    QTest::addColumn<DirectoryRights>("rights");
    QTest::addColumn<QString>("command");
    QTest::newRow("add") << DirectoryRights{false, true, true} << "add";
    QTest::newRow("edit") << DirectoryRights{true, false, true} << "edit";
    QTest::newRow("delete") << DirectoryRights{true, true, false} << "delete";
}
