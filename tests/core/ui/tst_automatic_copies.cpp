#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/ui/automatic_copies.h"
#include "support/scripted_prompt.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The day's copies are made on a thread of their own while the salon works.
class TestAutomaticCopies : public QObject
{
    Q_OBJECT

    static qint64 cards(const QString &path)
    {
        Database copy(path, Database::Access::Read);
        return SqlQuery::scalar(copy, "select count(*) from SKARTA").toLongLong();
    }
    static void addCard(Database &db, const QString &name)
    {
        SqlQuery::run(db, "insert into SKARTA (KARTANAME, KARTAPR) values (:n, 5)", {{"n", name}});
    }

private Q_SLOTS:
    // The morning's copy runs while the administrator works; the evening's
    // holds all of the day, written while the morning's was still being made.
    void theEveningCopyHoldsTheWorkDoneWhileTheMorningsWasMade()
    {
        TestDatabase salon;
        QTemporaryDir folder;
        ScriptedPrompt prompt;
        const QString today = QDir(folder.path()).filePath(
            QStringLiteral("day-%1.db").arg(QDate::currentDate().toString(Qt::ISODate)));
        {
            AutomaticCopies copies(salon.path(), folder.path());
            copies.startOfDay();
            for (int i = 0; i < 50; ++i)
                addCard(salon.db(), QStringLiteral("Карта %1").arg(i));
            copies.endOfDay();
            QCOMPARE(cards(today), 50);
            addCard(salon.db(), QStringLiteral("После закрытия"));
        }
        QCOMPARE(cards(today), 50);
        const QStringList week = QDir(folder.path()).entryList({QStringLiteral("week-*.db")}, QDir::Files);
        QCOMPARE(week.size(), 1);
        QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.messages.join('\n')));
    }

    // A copy that cannot be made is told once, while the program goes on;
    // the database is untouched by it.
    void aCopyThatFailsIsToldAsSoonAsItEnds()
    {
        TestDatabase salon;
        QTemporaryDir scratch;
        const QString notAFolder = QDir(scratch.path()).filePath("file");
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ScriptedPrompt prompt;
        AutomaticCopies copies(salon.path(), QDir(notAFolder).filePath("copies"));
        copies.startOfDay();
        QTRY_COMPARE(prompt.messages.size(), 1);
        addCard(salon.db(), QStringLiteral("Работа идёт"));
        copies.endOfDay();
        QCOMPARE(prompt.messages.size(), 2);
        QVERIFY2(prompt.messages.last().contains(QStringLiteral("папку")), qPrintable(prompt.messages.last()));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestAutomaticCopies test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_automatic_copies.moc"
