/*
 * Checks that the first-run dialog accepts only a non-blank administrator name with two matching
 * passwords. Each data row fills the three fields and clicks "create". The row then expects either
 * the one message shown through ScriptedPrompt, or acceptance with the values the dialog hands
 * back.
 */
#include "core/ui/first_run_dialog.h"
#include "support/scripted_prompt.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestFirstRunDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusesUntilNameAndMatchingPasswords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        // A name made only of spaces counts as none; an accepted name comes back trimmed.
        QTest::newRow("no name") << "  " << "1" << "1" << "Введите имя администратора.";
        QTest::newRow("passwords differ") << "Анна" << "1" << "2" << "Пароли не совпадают. Введите пароль ещё раз.";
        QTest::newRow("accepted") << "Анна" << "секрет" << "секрет" << "";
        // An empty password passes as long as both fields match.
        QTest::newRow("empty password accepted") << "Анна" << "" << "" << "";
    }

    void refusesUntilNameAndMatchingPasswords()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        ScriptedPrompt prompt;
        FirstRunDialog dialog;
        dialog.findChild<QLineEdit *>("adminName")->setText(name);
        dialog.findChild<QLineEdit *>("password")->setText(password);
        dialog.findChild<QLineEdit *>("passwordRepeat")->setText(repeat);
        dialog.show();
        dialog.findChild<QPushButton *>("create")->click();
        // value(0) gives an empty string when nothing was shown, so accepted rows expect "".
        QCOMPARE(prompt.messages.value(0), message);
        // The dialog is accepted exactly when no message was shown.
        QCOMPARE(dialog.result() == QDialog::Accepted, message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(dialog.adminName(), name.trimmed());
            QCOMPARE(dialog.password(), password);
        }
        // Only the "accepted" case saves a picture of the dialog to the temporary folder.
        if (QTest::currentDataTag() == QByteArray("accepted"))
            dialog.grab().save(QDir::temp().filePath("first_run_dialog.png"));
    }
};

QTEST_MAIN(TestFirstRunDialog)
#include "tst_first_run_dialog.moc"
