#include "support/test_database.h"

#include "app/subsystems.h"
#include "core/database_setup.h"
#include "support/field_warnings.h"

#include <QDir>

TestDatabase::TestDatabase()
{
    // Window tests make their database inside a running Qt Test, after it
    // took over the message handler: the check goes on top of it here.
    FieldWarnings::failTests();
    registerSubsystemDatasets();
    DatabaseSetup::create(path(), QStringLiteral("admin"), QStringLiteral("secret"));
    m_db = std::make_unique<Database>(path());
}

QString TestDatabase::path() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("Tavrenix.db"));
}
