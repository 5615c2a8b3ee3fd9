#include "core/directories/user_directory.h"

#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "core/password_hash.h"
#include "core/rights.h"

namespace UserDirectory {

namespace {

void checkInput(const UserData &user)
{
    if (user.username.trimmed().isEmpty())
        throw DomainError(QStringLiteral("Введите Ф.И.О. пользователя."));
    if (user.username.size() > 250)
        throw DomainError(QStringLiteral("Ф.И.О. пользователя не может быть длиннее 250 символов."));
    if (user.login.size() > 50)
        throw DomainError(QStringLiteral("Логин не может быть длиннее 50 символов."));
    if (user.prava.size() != RightsString::length)
        throw DomainError(QStringLiteral("Строка прав пользователя должна содержать %1 символ.").arg(RightsString::length));
}

} // namespace

qint64 add(Database &db, const UserData &user)
{
    checkInput(user);
    Transaction transaction(db);
    SqlQuery insert(db, "insert into suser (LOGIN, PASS, USERNAME, PRAVA, USERDELETE)"
                        " values (:login, :pass, :username, :prava, 0)");
    insert.bind("login", user.login).bind("pass", PasswordHash::hash(user.password))
        .bind("username", user.username.trimmed()).bind("prava", user.prava);
    const qint64 kod = insert.insert();
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const UserData &user)
{
    checkInput(user);
    Transaction transaction(db);
    if (SqlQuery::scalar(db, "select count(*) from suser where kod=:kod", {{"kod", kod}}).toLongLong() == 0)
        throw DomainError(QStringLiteral("Пользователь не найден: возможно, его уже удалили."));
    SqlQuery::run(db, "update suser set username=:username, login=:login, prava=:prava where kod=:kod",
                  {{"username", user.username.trimmed()}, {"login", user.login}, {"prava", user.prava}, {"kod", kod}});
    if (!user.password.isEmpty())
        SqlQuery::run(db, "update suser set pass=:pass where kod=:kod",
                      {{"pass", PasswordHash::hash(user.password)}, {"kod", kod}});
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    SqlQuery::run(db, "delete from suser where kod=:kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace UserDirectory
