/*
 * Tests logging in and the user directory against a test database. Login::check compares a typed
 * password with the stored one and, on success, returns the user's rights string. A password
 * stored as plain text is replaced by a hash on its first good login. UserDirectory adds, edits,
 * removes and resets users, and keeps at least one visible user who may edit users. Helpers read
 * single columns of suser by kod or by name.
 */
#include "core/db/sql_query.h"
#include "core/directories/user_directory.h"
#include "core/errors.h"
#include "core/login.h"
#include "core/password_hash.h"
#include "core/rights.h"

#include "support/gtest_qt.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

qint64 kodOf(Database &db, const QString &name)
{
    return SqlQuery::scalar(db, "select kod from suser where username=:n", {{"n", name}}).toLongLong();
}

QString storedPrava(Database &db, qint64 kod)
{
    return SqlQuery::scalar(db, "select prava from suser where kod=:kod", {{"kod", kod}}).toString();
}

// Every right but editing in the user directory.
QString allButEditingUsers()
{
    // Starts from all '1' and clears the one position that find reports for the user directory's
    // edit right; that position is 1-based, hence the - 1.
    QString prava(RightsString::length, '1');
    prava[RightsString::find("fmSpravkaUser", "PravaEdit")->position - 1] = '0';
    return prava;
}

QString storedPass(Database &db, qint64 kod)
{
    return SqlQuery::scalar(db, "select pass from suser where kod=:kod", {{"kod", kod}}).toString();
}

// Fills name, password and rights and leaves the second field empty. By default the rights are
// zeros of full length.
UserData user(const QString &name, const QString &password, const QString &prava = QString(RightsString::length, '0'))
{
    return {name, QString(), password, prava};
}

} // namespace

TEST(Login, ChecksThePasswordExactly)
{
    TestDatabase t;
    // "101" followed by zeros grants positions 1 and 3, and check must return that stored string
    // itself.
    const QString rights = QStringLiteral("101") + QString(RightsString::length - 3, '0');
    const qint64 anna = UserDirectory::add(t.db(), user("Анна", "Пароль", rights));
    const qint64 blank = UserDirectory::add(t.db(), user("Без пароля", ""));

    EXPECT_EQ(Login::check(t.db(), anna, "Пароль"), std::optional<QString>(rights));
    // Case matters, and an empty entry fails for a user who has a password.
    EXPECT_FALSE(Login::check(t.db(), anna, "пароль"));
    EXPECT_FALSE(Login::check(t.db(), anna, ""));
    // A user without a password gets in only with an empty entry; a single space fails.
    EXPECT_TRUE(Login::check(t.db(), blank, ""));
    EXPECT_FALSE(Login::check(t.db(), blank, " "));
    // kod 0 and a kod with no row both fail.
    EXPECT_FALSE(Login::check(t.db(), 0, ""));          // no users: nothing gets in
    EXPECT_FALSE(Login::check(t.db(), 999, "Пароль"));
}

TEST(Login, LegacyPlainPasswordIsHashedOnItsFirstLogin)
{
    TestDatabase t;
    // Inserted directly in SQL, so the password is stored as plain text.
    SqlQuery::run(t.db(), "insert into suser (LOGIN, PASS, USERNAME, PRAVA, USERDELETE)"
                          " values ('', 'старый', 'Ольга', '1', 0)");
    const qint64 olga = SqlQuery::scalar(t.db(), "select kod from suser where username='Ольга'").toLongLong();

    EXPECT_FALSE(Login::check(t.db(), olga, "Старый"));
    // The stored plain text also survives a wrong entry that differs only in case.
    EXPECT_EQ(storedPass(t.db(), olga), "старый");   // a failed try changes nothing

    EXPECT_EQ(Login::check(t.db(), olga, "старый"), std::optional<QString>("1"));
    const QString stored = storedPass(t.db(), olga);
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(Login::check(t.db(), olga, "старый"));
    // Once hashed, the stored text itself does not work as a password.
    EXPECT_FALSE(Login::check(t.db(), olga, stored));   // the hash itself is no password
}

TEST(UserDirectory, StoresHashesAndAnEmptyBoxKeepsThePassword)
{
    TestDatabase t;
    const qint64 kod = UserDirectory::add(t.db(), user("Мария", "первый"));
    EXPECT_TRUE(PasswordHash::isHash(storedPass(t.db(), kod)));

    // An empty password in an edit keeps the old hash while the name and rights change.
    UserData changed = user("Мария Петрова", "", QString(RightsString::length, '1'));
    UserDirectory::edit(t.db(), kod, changed);
    EXPECT_TRUE(Login::check(t.db(), kod, "первый"));
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select username from suser where kod=:kod", {{"kod", kod}}), "Мария Петрова");
    EXPECT_EQ(Login::check(t.db(), kod, "первый"), std::optional<QString>(QString(RightsString::length, '1')));

    changed.password = "второй";
    UserDirectory::edit(t.db(), kod, changed);
    EXPECT_FALSE(Login::check(t.db(), kod, "первый"));
    EXPECT_TRUE(Login::check(t.db(), kod, "второй"));

    // Removal deletes the row outright. The third argument is the kod of the user doing the
    // removal, 0 here.
    UserDirectory::remove(t.db(), kod, 0);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from suser where kod=:kod", {{"kod", kod}}), 0);
}

TEST(UserDirectory, RefusesANamelessUserAndStoresNothing)
{
    TestDatabase t;
    const QVariant before = SqlQuery::scalar(t.db(), "select count(*) from suser");
    // A blank name and a rights string of three characters instead of full length are both
    // refused, and neither leaves a row.
    EXPECT_THROW(UserDirectory::add(t.db(), user("   ", "x")), DomainError);
    EXPECT_THROW(UserDirectory::add(t.db(), user("Лена", "x", "111")), DomainError);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from suser"), before);
}

TEST(UserDirectory, KeepsOneUserWhoManagesUsersAndNobodyDeletesHimself)
{
    TestDatabase t;
    const qint64 admin = kodOf(t.db(), "admin");
    const QString all(RightsString::length, '1');
    // A hidden user cannot log in, so his rights save nobody.
    SqlQuery::run(t.db(), "insert into suser (LOGIN, PASS, USERNAME, PRAVA, USERDELETE) values ('', '', 'Скрытый', :p, 1)",
                  {{"p", all}});

    // admin is the only visible user holding the right to edit users, so removing him or taking
    // that right away is refused, and his rights stay as they were.
    EXPECT_THROW(UserDirectory::remove(t.db(), admin, 0), DomainError);
    EXPECT_THROW(UserDirectory::edit(t.db(), admin, user("admin", "", allButEditingUsers())), DomainError);
    EXPECT_EQ(storedPrava(t.db(), admin), all);

    const qint64 vera = UserDirectory::add(t.db(), user("Вера", "", all));
    // Removing oneself is refused even while another user could manage users.
    EXPECT_THROW(UserDirectory::remove(t.db(), vera, vera), DomainError);
    // admin may now lose the right because the new user keeps it. She is then the last one holding
    // it, so editing it away from her and her removal by admin are both refused, while she may
    // remove admin, leaving one visible user.
    UserDirectory::edit(t.db(), admin, user("admin", "", allButEditingUsers()));
    EXPECT_THROW(UserDirectory::edit(t.db(), vera, user("Вера", "", allButEditingUsers())), DomainError);
    EXPECT_THROW(UserDirectory::remove(t.db(), vera, admin), DomainError);
    UserDirectory::remove(t.db(), admin, vera);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from suser where userdelete=0"), 1);
    EXPECT_EQ(storedPrava(t.db(), vera), all);
}

TEST(UserDirectory, ResetPasswordLetsALockedOutSalonBackIn)
{
    TestDatabase t;
    const qint64 admin = kodOf(t.db(), "admin");
    // For an existing user, while someone manages users, the reset only sets a new hashed
    // password.
    EXPECT_EQ(UserDirectory::resetPassword(t.db(), "admin", "новый"), UserDirectory::PasswordReset::PasswordSet);
    EXPECT_TRUE(PasswordHash::isHash(storedPass(t.db(), admin)));
    EXPECT_TRUE(Login::check(t.db(), admin, "новый"));
    // While someone manages users, the command makes no new user.
    EXPECT_THROW(UserDirectory::resetPassword(t.db(), "Никто", "x"), DomainError);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from suser"), 1);

    // Nobody manages users any more: the named user gets every right back ...
    const QString none(RightsString::length, '0');
    SqlQuery::run(t.db(), "update suser set prava=:p", {{"p", none}});
    // Spaces around the name are trimmed. With nobody managing users, the named user gets every
    // right back together with the new password.
    EXPECT_EQ(UserDirectory::resetPassword(t.db(), " admin ", "третий"), UserDirectory::PasswordReset::RightsRestored);
    EXPECT_EQ(Login::check(t.db(), admin, "третий"), std::optional<QString>(QString(RightsString::length, '1')));

    // ... or, when there is no such user, is made with every right.
    SqlQuery::run(t.db(), "update suser set prava=:p", {{"p", none}});
    // An unknown name now creates a new user with every right, while admin keeps his zero rights.
    EXPECT_EQ(UserDirectory::resetPassword(t.db(), "Спасатель", "ключ"), UserDirectory::PasswordReset::UserCreated);
    const qint64 rescuer = kodOf(t.db(), "Спасатель");
    EXPECT_EQ(Login::check(t.db(), rescuer, "ключ"), std::optional<QString>(QString(RightsString::length, '1')));
    EXPECT_EQ(storedPrava(t.db(), admin), none);

    // A blank name is refused in any state.
    EXPECT_THROW(UserDirectory::resetPassword(t.db(), "  ", "x"), DomainError);
}
