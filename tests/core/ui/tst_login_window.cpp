/*
 * Exercises the login dialog over a test database that holds an admin and two added users. One
 * added user has a password and a chosen set of rights; the other has an empty password and no
 * rights. logIn drives the dialog as a user would: it picks a name, types the password and presses
 * Return. Each test then checks the dialog result, the messages gathered by ScriptedPrompt, the
 * logged-in user's key and the rights decoded from the stored string. Also checked: a plain-text
 * password is replaced by a hash on a successful login, and an empty user list lets nobody in.
 */
#include "core/db/sql_query.h"
#include "core/directories/user_directory.h"
#include "core/login.h"
#include "core/password_hash.h"
#include "core/rights.h"
#include "core/ui/login_window.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

class TestLoginWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    qint64 m_anna = 0;
    qint64 m_blank = 0;

    // Picks the user by name, types the password and presses "Вход".
    static void logIn(TfmVhod &window, const QString &user, const QString &password)
    {
        auto *users = window.findChild<QComboBox *>("user");
        // findText returns -1 for an unknown name, and that leaves no user selected.
        users->setCurrentIndex(users->findText(user));
        auto *box = window.findChild<QLineEdit *>("password");
        box->setText(password);
        QTest::keyClick(box, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // Anna may open the order journal and add employees, change the
        // settings and keep the goods journal; nothing else.
        QString prava(RightsString::length, '0');
        // The string is all '0' at the full rights length. Each listed position is 1-based, hence
        // the minus one.
        for (int position : {1, 18, 57, 62})
            prava[position - 1] = '1';
        m_anna = UserDirectory::add(m_f->db(), {"Анна", "", "Роза", prava});
        m_blank = UserDirectory::add(m_f->db(), {"Гость", "", "", QString(RightsString::length, '0')});
    }

    void listsUsersWithTheFirstSelected()
    {
        TfmVhod window(m_f->dm());
        auto *users = window.findChild<QComboBox *>("user");
        // There are three entries: the two added in init and admin, which comes first and is
        // selected.
        QCOMPARE(users->count(), 3);
        QCOMPARE(users->currentText(), QStringLiteral("admin"));
        QCOMPARE(window.findChild<QLineEdit *>("password")->echoMode(), QLineEdit::Password);
        QCOMPARE(window.windowTitle(), QStringLiteral("Вход в программу"));
        window.show();
        saveShot(&window, "login");
    }

    void rightPasswordSetsTheUsersFlags()
    {
        ScriptedPrompt prompt;
        TfmVhod window(m_f->dm());
        window.show();
        logIn(window, "Анна", "Роза");
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(window.userKod(), m_anna);
        const Rights &r = window.rights();
        QVERIFY(r.fmMain.ZurnalZakazovPrava);
        QVERIFY(r.fmSpravkaSotr.PravaAdd);
        QVERIFY(r.fmNastr.Prava);
        QVERIFY(r.fmMain.ZurnalMaterial);
        QVERIFY(!r.fmMain.KassaPrava);
        QVERIFY(!r.fmMain.ZurnalZakazovPravaAdd);
        QVERIFY(!r.fmSpravkaSotr.PravaEdit);
        QVERIFY(!r.fmSpravkaOsnova.Prava);
    }

    void wrongPasswordWarnsAndAllowsAnotherTry()
    {
        ScriptedPrompt prompt;
        TfmVhod window(m_f->dm());
        window.show();
        // Wrong letter case, an empty password and a trailing space are each refused, so the
        // comparison is exact.
        for (const QString &wrong : {QStringLiteral("роза"), QStringLiteral(""), QStringLiteral("Роза ")}) {
            logIn(window, "Анна", wrong);
            QVERIFY(window.isVisible());
            // The dialog stays open without an accepted result, so another try is allowed.
            QCOMPARE(window.result(), int(QDialog::Rejected));
        }
        QCOMPARE(prompt.messages, QStringList(3, Login::wrongPasswordMessage()));
        // After the failed tries, no rights are filled in.
        QVERIFY(!window.rights().fmMain.ZurnalZakazovPrava);
        logIn(window, "Анна", "Роза");
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void emptyPasswordLogsInAUserWithoutOne()
    {
        ScriptedPrompt prompt;
        TfmVhod window(m_f->dm());
        window.show();
        logIn(window, "Гость", "");
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.userKod(), m_blank);
        QVERIFY(prompt.messages.isEmpty());
    }

    void closeCancelsTheLogin()
    {
        TfmVhod window(m_f->dm());
        window.show();
        clickButton(&window, "cancel");
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void legacyPlainPasswordIsRehashed()
    {
        // Stores the password as plain text instead of a hash.
        SqlQuery::run(m_f->db(), "update suser set pass='старый' where kod=:kod", {{"kod", m_anna}});
        TfmVhod window(m_f->dm());
        window.show();
        logIn(window, "Анна", "старый");
        QCOMPARE(window.result(), int(QDialog::Accepted));
        const QString stored = SqlQuery::scalar(m_f->db(), "select pass from suser where kod=:kod", {{"kod", m_anna}}).toString();
        // The successful login wrote a hash in place of the plain text, and the same password
        // still verifies against it.
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::verify("старый", stored));
    }

    void noUsersMeansNoWayIn()
    {
        SqlQuery::run(m_f->db(), "delete from suser");
        ScriptedPrompt prompt;
        TfmVhod window(m_f->dm());
        window.show();
        QCOMPARE(window.findChild<QComboBox *>("user")->count(), 0);
        // With no user to choose, Return still checks the password, gives the wrong-password
        // message and leaves the dialog open.
        QTest::keyClick(window.findChild<QLineEdit *>("password"), Qt::Key_Return);
        QVERIFY(window.isVisible());
        QCOMPARE(prompt.messages, QStringList{Login::wrongPasswordMessage()});
    }
};

QTEST_MAIN(TestLoginWindow)
#include "tst_login_window.moc"
