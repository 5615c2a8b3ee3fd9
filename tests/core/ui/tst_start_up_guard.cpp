#include "core/app_settings.h"
#include "core/database_lock.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/ui/guarded_application.h"
#include "core/ui/run_command.h"
#include "core/ui/startup.h"
#include "support/scripted_prompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <new>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using Command = std::function<void()>;
Q_DECLARE_METATYPE(Command)

// Nothing thrown ends the program: neither a command of a window nor the
// start-up before the login.
class TestStartUpGuard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A salon in a folder of its own that the user's settings file names,
    // spoilt by `spoil`; returns the exit code of a start and its messages.
    std::pair<int, QStringList> startWith(const std::function<void(Database &)> &spoil,
                                          const std::function<void(Database &)> &tidy = {})
    {
        const QString folder = QDir(m_dir.path()).filePath(QString::number(++m_salons));
        const QString path = QDir(folder).filePath(DatabaseSetup::fileName());
        DatabaseSetup::create(path, "Администратор", "1");
        {
            Database db(path);
            spoil(db);
        }
        AppSettings::write(AppSettings::userFilePath(), folder);
        ScriptedPrompt prompt;
        const int code = Startup::run(*qApp, [](TfmMain &) {}, tidy);
        return {code, prompt.messages};
    }
    int m_salons = 0;

private Q_SLOTS:
    void commandErrorsOfEveryKindBecomeAMessage_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("rule") << Command([] { throw DomainError("Введите имя."); }) << "Введите имя.";
        QTest::newRow("memory") << Command([] { throw std::bad_alloc(); }) << "не хватило памяти";
        QTest::newRow("program") << Command([] { throw std::logic_error("index"); }) << "ошибки программы: index";
        QTest::newRow("anything") << Command([] { throw 42; }) << "неизвестной ошибки";
    }
    void commandErrorsOfEveryKindBecomeAMessage()
    {
        QFETCH(Command, command);
        QFETCH(QString, message);
        ScriptedPrompt prompt;
        QVERIFY(!runCommand(nullptr, command));
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.messages.first().contains(message), qPrintable(prompt.messages.first()));
    }

    // A salon that lost its last user would show an empty login and lock
    // everyone out: the start says how to get back in instead.
    void aSalonWithoutUsersIsRefusedWithTheWayBackIn()
    {
        const auto [code, messages] = startWith([](Database &db) { SqlQuery::run(db, "delete from SUSER"); });
        QCOMPARE(code, 1);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains("tavrenix-cli reset-password"), qPrintable(messages.first()));
    }

    void aDatabaseThatFailsAfterOpeningEndsWithAMessage()
    {
        const auto [code, messages] = startWith([](Database &db) { SqlQuery::run(db, "alter table SUSER rename to SUSER_LOST"); });
        QCOMPARE(code, 1);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains("SUSER", Qt::CaseInsensitive), qPrintable(messages.first()));
    }

    // Another program's file named as the salon's is refused as it is,
    // without a word about upgrading it.
    void anotherProgramsFileIsRefusedUntouched()
    {
        const QString folder = QDir(m_dir.path()).filePath("foreign");
        const QString path = QDir(folder).filePath(DatabaseSetup::fileName());
        QDir().mkpath(folder);
        {
            Database db(path);
            SqlQuery::run(db, "PRAGMA journal_mode=DELETE");
            SqlQuery::run(db, "create table notes (text)");
            SqlQuery::run(db, "insert into notes values ('купить цветы')");
        }
        const QByteArray before = bytesOf(path);
        AppSettings::write(AppSettings::userFilePath(), folder);
        ScriptedPrompt prompt;
        QCOMPARE(Startup::run(*qApp, [](TfmMain &) {}), 1);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.messages.first().contains("не является базой данных салона"), qPrintable(prompt.messages.first()));
        QVERIFY2(!prompt.messages.first().contains("обнов", Qt::CaseInsensitive), qPrintable(prompt.messages.first()));
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{DatabaseSetup::fileName()});
    }

    // A second program on the same salon is refused, named by the lock of
    // the first; nothing of the salon changes.
    void aSalonAnotherProgramHoldsIsRefused()
    {
        const QString folder = QDir(m_dir.path()).filePath("held");
        const QString path = QDir(folder).filePath(DatabaseSetup::fileName());
        DatabaseSetup::create(path, "Администратор", "1");
        const DatabaseLock first(path);
        QVERIFY(first.held());
        const QByteArray before = bytesOf(path);
        AppSettings::write(AppSettings::userFilePath(), folder);
        ScriptedPrompt prompt;
        QCOMPARE(Startup::run(*qApp, [](TfmMain &) {}), 1);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.messages.first().contains("используется другой программой"), qPrintable(prompt.messages.first()));
        QCOMPARE(bytesOf(path), before);
        QVERIFY(!QFileInfo::exists(path + "-wal"));
    }

    // What a run that ended without warning left half done is cleared as
    // soon as the database is open and up to date, before anyone logs in;
    // a failure there is told like any other.
    void theStartTidiesTheDatabaseBeforeTheLogin()
    {
        qint64 users = -1;
        const auto [code, messages] = startWith([](Database &) {}, [&](Database &db) {
            users = SqlQuery::scalar(db, "select count(*) from SUSER").toLongLong();
            throw DomainError("Прибрано");
        });
        QCOMPARE(users, 1);
        QCOMPARE(code, 1);
        QCOMPARE(messages, QStringList{"Прибрано"});
    }

    // An error no window caught is shown where the event was delivered.
    void anErrorEscapingAWindowIsShownNotFatal()
    {
        struct Faulty : QObject {
            bool event(QEvent *) override { throw DbError("Ошибка базы данных: database disk image is malformed"); }
        } faulty;
        ScriptedPrompt prompt;
        QEvent event(QEvent::User);
        QVERIFY(!QCoreApplication::sendEvent(&faulty, &event));
        QCOMPARE(prompt.messages, QStringList{"Ошибка базы данных: database disk image is malformed"});
    }

    void cleanupTestCase() { QFile::remove(AppSettings::userFilePath()); }
};

// The program's own application object, as gui_main makes it.
int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrenix"));
    TestStartUpGuard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_start_up_guard.moc"
