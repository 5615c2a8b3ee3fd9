/*
 * Keeps the SUSER table consistent while users are added, edited, removed and have their passwords
 * reset, with each write inside a transaction. managesUsers reads the user-directory rights out of
 * a rights string. managersBesides and isLastManager use it to refuse an edit or removal that
 * would leave no live user (userdelete=0) able to manage users. resetPassword uses the same count
 * to decide whether the salon is locked out, and then either restores rights or creates an
 * administrator.
 */
#include "core/directories/user_directory.h"

#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"
#include "core/password_hash.h"
#include "core/rights.h"

namespace UserDirectory {

namespace {

// The name is checked trimmed, as it is stored; the login is checked and stored as typed. The
// rights string must be exactly RightsString::length characters long.
void checkInput(const UserData &user)
{
    if (user.username.trimmed().isEmpty())
        throw DomainError(QStringLiteral("Введите Ф.И.О. пользователя."));
    InputCheck("SUSER").fits("USERNAME", user.username.trimmed(), "Ф.И.О.").fits("LOGIN", user.login, "Логин").done();
    if (user.prava.size() != RightsString::length)
        throw DomainError(QStringLiteral("Строка прав пользователя должна содержать %1 символ.").arg(RightsString::length));
}

// Holds the columns shared by add and edit. The password is left to the caller, because edit may
// keep the old one.
Record<"SUSER"> userRow(const UserData &user)
{
    Record<"SUSER"> row;
    row.set("LOGIN", user.login).set("USERNAME", user.username.trimmed()).set("PRAVA", user.prava);
    return row;
}

// Users who could still manage users, besides the one with key `except`.
int managersBesides(Database &db, qint64 except)
{
    // Only live users count, and kod<>:kod leaves out the user being changed. With except 0 every
    // live user is counted.
    SqlQuery users(db, "select prava from suser where userdelete=0 and kod<>:kod");
    users.bind("kod", except).exec();
    int count = 0;
    // The Row wraps the query, so each text() reads the row that next() has moved to.
    const Row<"SUSER"> user(users);
    while (users.next())
        count += managesUsers(user.text("PRAVA")) ? 1 : 0;
    return count;
}

bool isLastManager(Database &db, qint64 kod)
{
    // An unknown or deleted key gives an invalid QVariant, so such a user is never the last
    // manager.
    const QVariant prava = SqlQuery::scalar(db, "select prava from suser where userdelete=0 and kod=:kod", {{"kod", kod}});
    return prava.isValid() && managesUsers(prava.toString()) && managersBesides(db, kod) == 0;
}

} // namespace

bool managesUsers(const QString &prava)
{
    // All three rights are needed: add and edit without delete do not count as managing users.
    const DirectoryRights users = Rights::fromString(prava).fmSpravkaUser;
    return users.PravaAdd && users.PravaEdit && users.PravaDelete;
}

// Adding can only raise the number of managers, so no last-manager check is needed.
qint64 add(Database &db, const UserData &user)
{
    checkInput(user);
    Transaction transaction(db);
    const qint64 kod = userRow(user).set("PASS", PasswordHash::hash(user.password)).set("USERDELETE", false).insert(db);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const UserData &user)
{
    checkInput(user);
    Transaction transaction(db);
    // The existence test runs inside the transaction, together with the update it guards.
    if (SqlQuery::scalar(db, "select count(*) from suser where kod=:kod", {{"kod", kod}}).toLongLong() == 0)
        throw DomainError(QStringLiteral("Пользователь не найден: возможно, его уже удалили."));
    // Only an edit that takes the rights away is checked. A user who keeps them, or never had
    // them, passes without the others being counted.
    if (!managesUsers(user.prava) && isLastManager(db, kod))
        throw DomainError(QStringLiteral("Это последний пользователь с правами на справочник пользователей "
                                         "(добавление, изменение и удаление). Без них никто не сможет "
                                         "управлять пользователями: сначала дайте эти права другому."));
    Record<"SUSER"> row = userRow(user);
    // An empty password keeps the one the user has.
    if (!user.password.isEmpty())
        row.set("PASS", PasswordHash::hash(user.password));
    row.update(db, kod);
    transaction.commit();
}

// The self-removal test needs no database, so it comes before the transaction.
void remove(Database &db, qint64 kod, qint64 byUser)
{
    if (kod == byUser)
        throw DomainError(QStringLiteral("Нельзя удалить пользователя, под которым вы вошли в программу."));
    Transaction transaction(db);
    if (isLastManager(db, kod))
        throw DomainError(QStringLiteral("Нельзя удалить последнего пользователя с правами на справочник "
                                         "пользователей: без него никто не сможет управлять пользователями."));
    // The row is deleted outright, not marked with userdelete.
    SqlQuery::run(db, "delete from suser where kod=:kod", {{"kod", kod}});
    transaction.commit();
}

PasswordReset resetPassword(Database &db, const QString &username, const QString &password)
{
    // Only the typed name is trimmed; it must equal the stored USERNAME exactly.
    const QString name = username.trimmed();
    if (name.isEmpty())
        throw DomainError(QStringLiteral("Укажите имя пользователя."));
    Transaction transaction(db);
    SqlQuery find(db, "select kod from suser where userdelete=0 and username=:name");
    find.bind("name", name).exec();
    QList<qint64> kods;
    while (find.next())
        kods << Row<"SUSER">(find).integer("Kod");
    // Several live users with one name are refused rather than picking one of them.
    if (kods.size() > 1)
        throw DomainError(QStringLiteral("Пользователей с именем «%1» несколько; укажите другое имя.").arg(name));
    // No key is 0: every user counts.
    const bool lockedOut = managersBesides(db, 0) == 0;
    // Four cases. Found while some manager exists: new password only (PasswordSet). Found during a
    // lockout: also every right (RightsRestored). Not found during a lockout: created
    // (UserCreated). Not found otherwise: refused.
    PasswordReset done = PasswordReset::PasswordSet;
    if (kods.isEmpty()) {
        if (!lockedOut)
            throw DomainError(QStringLiteral("Нет пользователя с именем «%1».").arg(name));
        // The administrator is added inside this same transaction.
        DatabaseSetup::addAdministrator(db, name, password);
        done = PasswordReset::UserCreated;
    } else {
        SqlQuery::run(db, "update suser set pass=:pass where kod=:kod",
                      {{"pass", PasswordHash::hash(password)}, {"kod", kods.first()}});
        if (lockedOut) {
            SqlQuery::run(db, "update suser set prava=:prava where kod=:kod",
                          {{"prava", DatabaseSetup::allRights()}, {"kod", kods.first()}});
            done = PasswordReset::RightsRestored;
        }
    }
    transaction.commit();
    return done;
}

} // namespace UserDirectory
