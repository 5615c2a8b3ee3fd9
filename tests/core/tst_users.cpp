#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/login.h"
#include "core/password_hash.h"
#include "core/rights.h"
#include "core/directories/user_directory.h"

#include "support/gtest_qt.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

QString storedPass(Database &db, qint64 kod)
{
    return SqlQuery::scalar(db, "select pass from suser where kod=:kod", {{"kod", kod}}).toString();
}

UserData user(const QString &name, const QString &password, const QString &prava = QString(RightsString::length, '0'))
{
    return {name, QString(), password, prava};
}

} // namespace

TEST(Login, ChecksThePasswordExactly)
{
    TestDatabase t;
    const QString rights = QStringLiteral("101") + QString(RightsString::length - 3, '0');
    const qint64 anna = UserDirectory::add(t.db(), user("Анна", "Пароль", rights));
    const qint64 blank = UserDirectory::add(t.db(), user("Без пароля", ""));

    EXPECT_EQ(Login::check(t.db(), anna, "Пароль"), std::optional<QString>(rights));
    EXPECT_FALSE(Login::check(t.db(), anna, "пароль"));
    EXPECT_FALSE(Login::check(t.db(), anna, ""));
    EXPECT_TRUE(Login::check(t.db(), blank, ""));
    EXPECT_FALSE(Login::check(t.db(), blank, " "));
    EXPECT_FALSE(Login::check(t.db(), 0, ""));          // no users: nothing gets in
    EXPECT_FALSE(Login::check(t.db(), 999, "Пароль"));
}

TEST(Login, LegacyPlainPasswordIsHashedOnItsFirstLogin)
{
    TestDatabase t;
    SqlQuery::run(t.db(), "insert into suser (LOGIN, PASS, USERNAME, PRAVA, USERDELETE)"
                          " values ('', 'старый', 'Ольга', '1', 0)");
    const qint64 olga = SqlQuery::scalar(t.db(), "select kod from suser where username='Ольга'").toLongLong();

    EXPECT_FALSE(Login::check(t.db(), olga, "Старый"));
    EXPECT_EQ(storedPass(t.db(), olga), "старый");   // a failed try changes nothing

    EXPECT_EQ(Login::check(t.db(), olga, "старый"), std::optional<QString>("1"));
    const QString stored = storedPass(t.db(), olga);
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(Login::check(t.db(), olga, "старый"));
    EXPECT_FALSE(Login::check(t.db(), olga, stored));   // the hash itself is no password
}

TEST(UserDirectory, StoresHashesAndAnEmptyBoxKeepsThePassword)
{
    TestDatabase t;
    const qint64 kod = UserDirectory::add(t.db(), user("Мария", "первый"));
    EXPECT_TRUE(PasswordHash::isHash(storedPass(t.db(), kod)));

    UserData changed = user("Мария Петрова", "", QString(RightsString::length, '1'));
    UserDirectory::edit(t.db(), kod, changed);
    EXPECT_TRUE(Login::check(t.db(), kod, "первый"));
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select username from suser where kod=:kod", {{"kod", kod}}), "Мария Петрова");
    EXPECT_EQ(Login::check(t.db(), kod, "первый"), std::optional<QString>(QString(RightsString::length, '1')));

    changed.password = "второй";
    UserDirectory::edit(t.db(), kod, changed);
    EXPECT_FALSE(Login::check(t.db(), kod, "первый"));
    EXPECT_TRUE(Login::check(t.db(), kod, "второй"));

    UserDirectory::remove(t.db(), kod);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from suser where kod=:kod", {{"kod", kod}}), 0);
}

TEST(UserDirectory, RefusesANamelessUserAndStoresNothing)
{
    TestDatabase t;
    const QVariant before = SqlQuery::scalar(t.db(), "select count(*) from suser");
    EXPECT_THROW(UserDirectory::add(t.db(), user("   ", "x")), DomainError);
    EXPECT_THROW(UserDirectory::add(t.db(), user("Лена", "x", "111")), DomainError);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from suser"), before);
}
