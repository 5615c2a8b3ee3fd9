/*
 * Tests the user dialog TfmAddEditUser and the user directory window TfmSpravkaUser. Rights are a
 * fixed-length string of '0' and '1' characters. The dialog maps group1 and group2 to positions 1
 * and 2 and each boxN to position N+3; prava() reads the ticks into that string and getprava()
 * sets the ticks from one. The directory tests open the dialog through onNextModal, then check the
 * suser row, the password hash and Login::check. Each directory command needs its flag in the
 * directory's prava, and deletion refuses both the logged-in user and the last user with rights
 * over the user directory.
 */
#include "core/db/sql_query.h"
#include "core/directories/user_directory.h"
#include "core/login.h"
#include "core/password_hash.h"
#include "core/rights.h"
#include "core/ui/user_dialog.h"
#include "core/ui/user_directory_window.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Builds an expected rights string from 1-based positions with every other position '0': {1, 3}
// gives "101" followed by zeros.
QString rightsWith(std::initializer_list<int> positions)
{
    QString prava(RightsString::length, '0');
    for (int position : positions)
        prava[position - 1] = '1';
    return prava;
}

} // namespace

class TestUserWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;

    // Looks a user's code up by username, with the name bound as a parameter.
    qint64 kodOf(const QString &name)
    {
        return SqlQuery::scalar(m_f->db(), "select kod from suser where username=:n", {{"n", name}}).toLongLong();
    }
    // The column name is pasted into the query text while the code is bound, because only values
    // can be bound.
    QString stored(const char *column, qint64 kod)
    {
        return SqlQuery::scalar(m_f->db(), QStringLiteral("select %1 from suser where kod=:kod").arg(column),
                                {{"kod", kod}}).toString();
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
    }

    void boxInsideAnUntickedGroupKeepsItsOwnTick()
    {
        TfmAddEditUser dialog;
        dialog.clearForNew();
        // A new user starts with positions 1, 2 and 3 ticked.
        QCOMPARE(dialog.prava(), rightsWith({1, 2, 3}));

        auto *orders = dialog.findChild<QGroupBox *>("group1");
        QCOMPARE(orders->title(), QStringLiteral("Журнал заказов"));
        // Unticking a group disables its boxes, but a box can still be ticked from code and keeps
        // its own bit.
        orders->setChecked(false);
        auto *addOrder = dialog.findChild<QCheckBox *>("box1");
        QCOMPARE(addOrder->text(), QStringLiteral("Добавление заказа"));
        QVERIFY(!addOrder->isEnabled());
        addOrder->setChecked(true);
        const QString prava = dialog.prava();
        QCOMPARE(prava.size(), RightsString::length);
        // Index 0 is position 1, the unticked group; index 3 is position 4, which belongs to box1.
        QCOMPARE(prava.at(0), QLatin1Char('0'));
        QCOMPARE(prava.at(3), QLatin1Char('1'));

        // The order journal stays shut, so adding orders is of no use.
        const Rights rights = Rights::fromString(prava);
        // Rights keeps each bit as stored, so the add right stays set even though its journal is
        // shut.
        QVERIFY(!rights.fmMain.ZurnalZakazovPrava);
        QVERIFY(rights.fmMain.ZurnalZakazovPravaAdd);
    }

    void boxesCarryTheirNumbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caption");
        // Each row pairs a box number with its caption; the box's bit is expected at position
        // number + 3.
        QTest::newRow("57") << 57 << "Добавить мастера";
        QTest::newRow("58") << 58 << "Удалить мастера";
        QTest::newRow("13") << 13 << "Журнал графика работы сотрудников";
        QTest::newRow("20") << 20 << "Свед. о начислениях";
        QTest::newRow("47") << 47 << "Удаление";
        QTest::newRow("53") << 53 << "Отчет о лучш. клиентах";
        QTest::newRow("54") << 54 << "Настройка параметров программы";
        QTest::newRow("56") << 56 << "Справочник основных сведений";
        QTest::newRow("59") << 59 << "Журнал учета движения товаров";
    }

    void boxesCarryTheirNumbers()
    {
        QFETCH(int, number);
        QFETCH(QString, caption);
        TfmAddEditUser dialog;
        // An empty string clears every tick, because a short string is padded with '0'.
        dialog.getprava(QString());
        auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("box%1").arg(number));
        QVERIFY(box);
        QCOMPARE(box->text(), caption);
        box->setChecked(true);
        // For example, box57 sets only position 60.
        QCOMPARE(dialog.prava(), rightsWith({number + 3}));
    }

    void pravaAndGetpravaRoundTrip()
    {
        TfmAddEditUser dialog;
        // The fixed seed gives the same 20 strings on every run.
        QRandomGenerator random(20240501);
        for (int round = 0; round < 20; ++round) {
            // Any mix of "0" and "1" over the used positions, the unused one included.
            QString prava(RightsString::length, '0');
            for (int position = 1; position <= 62; ++position)
                prava[position - 1] = random.bounded(2) ? '1' : '0';
            dialog.getprava(prava);
            QCOMPARE(dialog.prava(), prava);
        }
        // A short string from an old database fills up with "0".
        dialog.getprava(QStringLiteral("1101"));
        // "1101" sets positions 1, 2 and 4 and pads the rest with '0'.
        QCOMPARE(dialog.prava(), rightsWith({1, 2, 4}));
    }

    void addingAUserStoresTheDialogsRightsAndAHash()
    {
        ScriptedPrompt prompt;
        TfmSpravkaUser directory(m_f->dm());
        directory.prava.PravaAdd = true;
        directory.reload();
        // add() opens the dialog modally and blocks, so the dialog is filled in by this callback,
        // which runs once the dialog appears and ends it with ok.
        onNextModal([](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("fmAddEditUser"));
            dialog->findChild<QLineEdit *>("USERNAME")->setText("Вера");
            dialog->findChild<QLineEdit *>("PASS")->setText("тюльпан");
            dialog->findChild<QGroupBox *>("group2")->setChecked(false);
            dialog->findChild<QCheckBox *>("box54")->setChecked(true);
            dialog->show();
            saveShot(dialog, "user_dialog");
            clickButton(dialog, "ok");
        });
        directory.add();
        const qint64 vera = kodOf("Вера");
        QVERIFY(vera > 0);
        // The default {1, 2, 3}, with group2 unticked and box54 ticked, gives {1, 3, 57}.
        QCOMPARE(stored("prava", vera), rightsWith({1, 3, 57}));
        // The password is stored as a hash; Login::check accepts the plain password and returns
        // the user's rights string.
        QVERIFY(PasswordHash::isHash(stored("pass", vera)));
        // After the insert the directory's current row is the new user.
        QCOMPARE(directory.currentKod(), vera);
        QCOMPARE(Login::check(m_f->db(), vera, "тюльпан"), std::optional<QString>(rightsWith({1, 3, 57})));
        QVERIFY(prompt.messages.isEmpty());
    }

    void editingWithAnEmptyPasswordKeepsIt()
    {
        TfmSpravkaUser directory(m_f->dm());
        directory.prava.PravaEdit = true;
        UserDirectory::add(m_f->db(), {"Вера", "", "", rightsWith({})});
        const qint64 admin = kodOf("admin");
        directory.reload(admin);
        directory.show();
        saveShot(&directory, "user_directory");
        onNextModal([](QWidget *dialog) {
            // The edit dialog shows the stored name and ticks but leaves the password field empty.
            QCOMPARE(dialog->findChild<QLineEdit *>("USERNAME")->text(), QStringLiteral("admin"));
            QVERIFY(dialog->findChild<QLineEdit *>("PASS")->text().isEmpty());
            QVERIFY(dialog->findChild<QCheckBox *>("box59")->isChecked());
            dialog->findChild<QLineEdit *>("USERNAME")->setText("Администратор");
            dialog->findChild<QCheckBox *>("box59")->setChecked(false);
            clickButton(dialog, "ok");
        });
        directory.edit();
        QCOMPARE(stored("username", admin), QStringLiteral("Администратор"));
        // Index 61 is position 62, the bit of box59.
        QCOMPARE(stored("prava", admin).at(61), QLatin1Char('0'));
        // The admin's original password still logs in, so an empty password field keeps the stored
        // hash.
        QVERIFY(Login::check(m_f->db(), admin, "secret"));
    }

    void eachCommandNeedsItsRight()
    {
        ScriptedPrompt prompt;
        // The refused commands ask nothing, so this single "yes" is used by the confirmation in
        // the second half of the test.
        prompt.answers = {true};
        TfmSpravkaUser directory(m_f->dm());
        directory.reload();
        directory.add();
        directory.edit();
        directory.remove();
        // Each of the three commands gives the same no-rights message and nothing is deleted.
        QCOMPARE(prompt.messages, QStringList(3, noRightsMessage()));
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select count(*) from suser").toInt(), 1);

        const qint64 vera = UserDirectory::add(m_f->db(), {"Вера", "", "", rightsWith({})});
        directory.prava.PravaDelete = true;
        directory.reload(vera);
        prompt.messages.clear();
        directory.remove();
        // Once the delete right is granted, removal asks for confirmation first; with "yes" the
        // added user is gone, leaving one row in both the table and the view's model.
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Вы действительно хотите удалить запись?")});
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select count(*) from suser").toInt(), 1);
        QCOMPARE(directory.findChild<QTableView *>("users")->model()->rowCount(), 1);
    }

    void theLastUserManagerAndOneselfStay_data()
    {
        QTest::addColumn<bool>("adminLoggedIn");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("oneself") << true << "Нельзя удалить пользователя, под которым вы вошли в программу.";
        QTest::newRow("last manager") << false << "Нельзя удалить последнего пользователя с правами на справочник "
                                                  "пользователей: без него никто не сможет управлять пользователями.";
    }

    void theLastUserManagerAndOneselfStay()
    {
        QFETCH(bool, adminLoggedIn);
        QFETCH(QString, refusal);
        ScriptedPrompt prompt;
        const qint64 admin = kodOf("admin");
        const qint64 vera = UserDirectory::add(m_f->db(), {"Вера", "", "", rightsWith({})});
        TfmSpravkaUser directory(m_f->dm());
        directory.prava.PravaDelete = true;
        // userKod is the logged-in user; when it is the added user, who has no rights, the admin
        // is the only one left who can manage users.
        directory.userKod = adminLoggedIn ? admin : vera;
        directory.reload(admin);
        directory.remove();
        // Confirmation is asked before the refusal; both rows remain and the current row stays on
        // the admin.
        QCOMPARE(prompt.messages, (QStringList{QStringLiteral("Вы действительно хотите удалить запись?"), refusal}));
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select count(*) from suser").toInt(), 2);
        QCOMPARE(directory.currentKod(), admin);
    }
};

QTEST_MAIN(TestUserWindows)
#include "tst_user_windows.moc"
