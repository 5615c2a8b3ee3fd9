/*
 * Checks a typed password against SUSER and returns the user's rights on a match. After a
 * successful check, a password still stored in plain text is replaced by its hash.
 */
#include "core/login.h"

#include "core/db/database.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/password_hash.h"

namespace Login {

std::optional<QString> check(Database &db, qint64 kod, const QString &password)
{
    SqlQuery query(db, "select pass, prava from suser where kod=:kod");
    query.bind("kod", kod).exec();
    // A missing key gives nullopt, the same as a wrong password, so the caller cannot tell the two
    // apart.
    if (!query.next())
        return std::nullopt;
    const Row<"SUSER"> user(query);
    const QString stored = user.text("PASS");
    // Only the first 100 characters of the rights string count.
    const QString prava = user.text("PRAVA").left(100);
    if (!PasswordHash::verify(password, stored))
        return std::nullopt;
    // This runs only after verify succeeded, so the typed password equals the stored plain text.
    // Hashing it keeps the same password working.
    if (!PasswordHash::isHash(stored)) {
        Transaction transaction(db);
        SqlQuery::run(db, "update suser set pass=:pass where kod=:kod",
                      {{"pass", PasswordHash::hash(password)}, {"kod", kod}});
        transaction.commit();
    }
    return prava;
}

QString wrongPasswordMessage()
{
    return QStringLiteral("Пароль не верен!\nУкажите верный пароль пользователя!");
}

} // namespace Login
