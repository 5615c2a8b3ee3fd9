/*
 * Qt Test case for the audit log window. Before each test, init fills a fresh WindowFixture with
 * logged changes made under set user names and moments: a client is added, then edited an hour
 * later by another user, and a user is added and then given a new password. open builds a main
 * window with every right, registers the window, runs its menu command and returns the widget in
 * the active sub-window; column reads one grid column as text. The tests check the filters, the
 * wording of the details and that the controls fit at two screen sizes, and they save a screenshot
 * of each.
 */
#include "clients/client_directory.h"
#include "core/db/audit_log.h"
#include "core/db/dataset_model.h"
#include "core/directories/user_directory.h"
#include "core/rights.h"
#include "core/ui/audit_log_window.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestAuditLogWindow : public QObject
{
    Q_OBJECT

private:
    // The fixture and the main window are rebuilt for each test.
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmMain> m_main;
    qint64 m_client = 0;

    Database &db() { return m_f->db(); }

    // The window as the menu opens it, in a main window of the given size.
    TfmZurnalIzmeneniy *open(int width, int height)
    {
        // Every position is '1', so the menu command is permitted.
        m_main = std::make_unique<TfmMain>(m_f->dm(), Rights::fromString(QString(RightsString::length, '1')));
        registerAuditLogWindow(*m_main);
        m_main->resize(width, height);
        m_main->show();
        // Waits until the window is shown so the layout has real sizes; the result itself is not
        // checked.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_main.get());
        m_main->run(MenuCommand::ZurnalIzmeneniy);
        QMdiSubWindow *tab = m_main->mdiArea()->currentSubWindow();
        // Null when no sub-window opened or it holds a different widget, which the tests QVERIFY
        // against.
        return tab ? qobject_cast<TfmZurnalIzmeneniy *>(tab->widget()) : nullptr;
    }

    static QStringList column(TfmZurnalIzmeneniy *window, int column)
    {
        QStringList values;
        QAbstractItemModel *model = window->grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, column).data().toString();
        return values;
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // Fixed moments, today at 9:30 and one hour later, make the order of the entries known in
        // advance.
        const QDateTime today(QDate::currentDate(), QTime(9, 30));
        AuditLog::setUser(db(), QStringLiteral("Анна Петрова"));
        AuditLog::setMoment(db(), today);
        ClientData client;
        client.CLIENTKOD = 1;
        client.CLIENTFIO = QStringLiteral("Иванова Мария Сергеевна");
        client.CLIENTTEL = QStringLiteral("+7 912 345-67-89");
        client.CLIENTDAY = QDate(1990, 5, 17);
        m_client = ClientDirectory::add(db(), client);
        // The edit is logged under a second user one hour later, so it sorts above the addition.
        AuditLog::setUser(db(), QStringLiteral("Борис Администратор"));
        AuditLog::setMoment(db(), today.addSecs(3600));
        client.CLIENTFIO = QStringLiteral("Иванова-Смирнова Мария Сергеевна");
        client.CLIENTBLACK = true;
        ClientDirectory::edit(db(), m_client, client);
        // The user is added and edited after the client edit, at the same moment; the test expects
        // the users table in the first row.
        const qint64 user = UserDirectory::add(db(), {QStringLiteral("Ольга"), QStringLiteral("olga"), QStringLiteral("старый"),
                                                      QString(RightsString::length, '0')});
        UserDirectory::edit(db(), user, {QStringLiteral("Ольга"), QStringLiteral("olga"), QStringLiteral("новый"),
                                         QString(RightsString::length, '0')});
        AuditLog::setMoment(db(), {});
    }

    // The main window is destroyed before the fixture it was built on.
    void cleanup()
    {
        m_main.reset();
        m_f.reset();
    }

    // Newest first; narrowed by user, table and record; each change in words.
    void listsTheChangesAndNarrowsThem()
    {
        TfmZurnalIzmeneniy *window = open(1366, 768);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Журнал изменений"));
        // Nothing here may change the log: refreshing is the only command.
        QVERIFY(window->commands()->button("refresh"));
        QVERIFY(!window->commands()->button("print") || !window->commands()->button("print")->isVisible());
        const QStringList tables = column(window, 3);
        QVERIFY2(tables.size() >= 4, qPrintable(tables.join(',')));
        // Column 3 holds the table name, column 1 the user and column 5 the kind of change.
        QCOMPARE(tables.first(), QStringLiteral("Пользователи"));

        auto *table = window->findChild<QComboBox *>("table");
        table->setCurrentIndex(table->findData(QStringLiteral("SCLIENT")));
        // Setting the index in code does not emit activated, so the test emits it to apply the
        // filter.
        Q_EMIT table->activated(table->currentIndex());
        QCOMPARE(column(window, 5), (QStringList{"Изменение", "Добавление"}));
        QCOMPARE(column(window, 1), (QStringList{"Борис Администратор", "Анна Петрова"}));
        window->grid()->setCurrentRow(0);
        const QString details = window->details();
        // Details show each changed field as its old value, an arrow and its new value, with
        // booleans in words.
        QVERIFY2(details.contains("ФИО: Иванова Мария Сергеевна → Иванова-Смирнова Мария Сергеевна"), qPrintable(details));
        QVERIFY2(details.contains("В чёрном списке: нет → да"), qPrintable(details));
        saveShot(m_main.get(), "audit_log_clients_1366x768");

        auto *user = window->findChild<QComboBox *>("user");
        user->setCurrentIndex(user->findData(QStringLiteral("Анна Петрова")));
        Q_EMIT user->activated(user->currentIndex());
        QCOMPARE(column(window, 5), QStringList{"Добавление"});
        window->grid()->setCurrentRow(0);
        // A field that was empty before the addition shows a dash as its old value.
        QVERIFY2(window->details().contains("Дата рождения: — → 17.05.1990"), qPrintable(window->details()));

        user->setCurrentIndex(user->findData(QStringLiteral("Борис Администратор")));
        table->setCurrentIndex(table->findData(QStringLiteral("SUSER")));
        Q_EMIT table->activated(table->currentIndex());
        // A record number with no entries empties the grid. Clearing it and refreshing brings rows
        // back.
        window->findChild<QLineEdit *>("record")->setText("999999");
        window->refresh();
        QCOMPARE(window->grid()->model()->rowCount(), 0);
        window->findChild<QLineEdit *>("record")->clear();
        window->refresh();
        window->grid()->setCurrentRow(0);
        // A password change is shown only as changed, without any value.
        QCOMPARE(window->details(), QStringLiteral("Пароль: изменён"));
    }

    void looksRightOnSmallAndLargeScreens_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1024x600") << QSize(1024, 600);
    }

    void looksRightOnSmallAndLargeScreens()
    {
        QFETCH(QSize, size);
        TfmZurnalIzmeneniy *window = open(size.width(), size.height());
        QVERIFY(window);
        window->grid()->setCurrentRow(0);
        // The filters and the commands stay inside the window.
        for (const char *name : {"user", "table", "record", "refresh"}) {
            QWidget *widget = window->findChild<QWidget *>(name);
            QVERIFY2(widget && widget->isVisible(), name);
            const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
            QVERIFY2(window->rect().contains(inWindow), name);
        }
        saveShot(m_main.get(), QStringLiteral("audit_log_%1x%2").arg(size.width()).arg(size.height()));
    }
};

// QTEST_MAIN provides main() with an application object. The moc include is needed because this
// source file declares a Q_OBJECT class.
QTEST_MAIN(TestAuditLogWindow)
#include "tst_audit_log_window.moc"
