#include "support/test_database.h"

#include "app/subsystems.h"
#include "core/database_setup.h"

#include <QDir>

TestDatabase::TestDatabase()
{
    registerSubsystemDatasets();
    DatabaseSetup::create(path(), QStringLiteral("admin"), QStringLiteral("secret"));
    m_db = std::make_unique<Database>(path());
}

QString TestDatabase::path() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("Tavrenix.db"));
}
