#include "support/test_database.h"

#include "core/database_setup.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"
#include "support/field_warnings.h"
#include "support/test_datasets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

// When TAVRENIX_TEST_PG names a server (postgres://USER@HOST:PORT/DB, DB
// one to connect to for making others), each fixture gets a database of its
// own there instead of a file: a copy of one salon made once per test
// program, which the server makes fast. The databases go when the program
// ends.
namespace {

std::optional<ServerAddress> testServer()
{
    return ServerAddress::parse(qEnvironmentVariable("TAVRENIX_TEST_PG"));
}

// Databases are made and dropped from the server's own database; names are
// ours, never input.
void onServerDatabase(const QString &sql)
{
    Database maintenance(testServer()->location());
    SqlQuery::run(maintenance, sql);
}

QString programPrefix()
{
    return QStringLiteral("tvx_%1_").arg(QCoreApplication::applicationPid());
}

QString templateName()
{
    return programPrefix() + QStringLiteral("salon");
}

QStringList &madeOnServer()
{
    static QStringList names;
    return names;
}

void dropAllMade()
{
    for (const QString &name : madeOnServer())
        onServerDatabase(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    madeOnServer().clear();
}

void makeTemplateOnce()
{
    if (!madeOnServer().isEmpty())
        return;
    onServerDatabase(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(templateName()));
    onServerDatabase(QStringLiteral("CREATE DATABASE %1").arg(templateName()));
    madeOnServer() << templateName();
    qAddPostRoutine(dropAllMade);
    DatabaseSetup::create(testServer()->withDatabase(templateName()).location(), QStringLiteral("admin"),
                          QStringLiteral("secret"));
}

// The fixture's database on the server, named after its temporary folder,
// which no other fixture has.
QString serverDatabaseOf(const QString &folder)
{
    return programPrefix() + QFileInfo(folder).fileName().toLower().remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
}

} // namespace

TestDatabase::TestDatabase()
{
    // Window tests make their database inside a running Qt Test, after it
    // took over the message handler: the check goes on top of it here.
    FieldWarnings::failTests();
    TestDatasets::addLinked();
    if (testServer()) {
        makeTemplateOnce();
        const QString name = serverDatabaseOf(m_dir.path());
        onServerDatabase(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName()));
        madeOnServer() << name;
    } else
        DatabaseSetup::create(path(), QStringLiteral("admin"), QStringLiteral("secret"));
    m_db = std::make_unique<Database>(path());
}

QString TestDatabase::path() const
{
    if (testServer())
        return testServer()->withDatabase(serverDatabaseOf(m_dir.path())).location();
    return QDir(m_dir.path()).filePath(QStringLiteral("Tavrenix.db"));
}
