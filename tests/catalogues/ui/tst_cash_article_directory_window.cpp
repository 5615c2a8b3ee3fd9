/*
 * Drives the cash article directory tab through a WindowFixture. Each test gets a fresh database
 * holding one income article, Чаевые, and a TfmSpravkaArticle with all three rights, from which
 * openTab opens a TfmMDIArticle. The tab has two kinds, income first and expense second, and lists
 * only the articles of the selected kind. Add and edit go through a modal dialog that an
 * onNextDialog callback fills in, and the stored SARTICLE row is then read back. Other tests check
 * that missing rights block add and edit without writing, and that a tab opened from the main menu
 * follows changes made through CashArticles.
 */
#include "catalogues/cash_articles.h"
#include "catalogues/ui/cash_article_directory_window.h"
#include "catalogues/ui/catalogues_windows.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "support/directory_rights_rows.h"
#include "support/modal_step.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

// The names the list shows, in its order.
QStringList names(const TfmSpravkaArticle &window)
{
    // Reads column 1 of each grid row, so the result is what the model holds for the selected
    // kind.
    QStringList shown;
    for (int row = 0; row < window.grid()->model()->rowCount(); ++row)
        shown << window.grid()->model()->index(row, 1).data().toString();
    return shown;
}

} // namespace

class TestCashArticleDirectoryWindow : public QObject
{
    Q_OBJECT

private:
    // Holds the database and data module the directory window is built on; it is created in init
    // and dropped in cleanup for every test.
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmSpravkaArticle> m_fmSpravkaArticle;
    // Key of the income article made in init, used to find and edit it.
    qint64 m_tips = 0;

    Database &db() { return m_f->db(); }
    QVariant stored(const char *column, qint64 kod)
    {
        // The column name is pasted into the SQL text and the key is bound as a parameter; used to
        // check what a dialog stored.
        return SqlQuery::scalar(db(), QStringLiteral("select %1 from SARTICLE where Kod = :kod").arg(column), {{"kod", kod}});
    }

    std::unique_ptr<TfmMDIArticle> openTab()
    {
        // Opens the tab at 800 by 450 over the shared directory window, so rights set on
        // m_fmSpravkaArticle apply to it.
        return m_f->open<TfmMDIArticle>({800, 450}, *m_fmSpravkaArticle);
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // true makes Чаевые an income article, stored with ArticleType 1 and shown on the first
        // tab.
        m_tips = CashArticles::add(db(), true, {"П-9", "Чаевые", "Оставленные клиентом"});
        m_fmSpravkaArticle = std::make_unique<TfmSpravkaArticle>(m_f->dm());
        // All rights are given here; commandsNeedTheirRightsAndNoneDeletes takes one away per data
        // row.
        m_fmSpravkaArticle->setRights({true, true, true});
    }

    void cleanup()
    {
        // The window is destroyed before the fixture whose data module it was built with.
        m_fmSpravkaArticle.reset();
        m_f.reset();
    }

    void anArticleAddedOnExpenseIsListedOnlyThere()
    {
        auto tab = openTab();
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник статей прихода/расхода операций по кассе"));
        QCOMPARE(tab->kinds()->tabText(tab->kinds()->currentIndex()), QStringLiteral("Приход"));
        QVERIFY(names(*tab).contains(QStringLiteral("Чаевые")));
        // Switching to the second kind, expense, hides the income article.
        tab->kinds()->setCurrentIndex(1);
        QVERIFY(!names(*tab).contains(QStringLiteral("Чаевые")));

        // Registered before tab->add(), which opens the dialog modally; the callback runs while
        // the dialog is open.
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Статья прихода на кассе"));
            dialog->findChild<QLineEdit *>("code")->setText("Р-12");
            dialog->findChild<QPlainTextEdit *>("note")->setPlainText("Ежемесячно\nдо 5-го числа");
            // No name: refused, and the dialog keeps what was typed.
            clickButton(dialog, "ok");
            // After a refused OK the dialog is still shown, and the only prompt is the one about
            // the missing name.
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages, QStringList({"Укажите название статьи!"}));
            QCOMPARE(dialog->findChild<QLineEdit *>("code")->text(), QStringLiteral("Р-12"));
            dialog->findChild<QLineEdit *>("name")->setText("Аренда помещения");
            saveShot(dialog, "cash_article_dialog");
            clickButton(dialog, "ok");
        });
        tab->add();
        // After saving, the tab's current row is the new article.
        const qint64 rent = tab->currentKod();
        QCOMPARE(stored("ArticleName", rent).toString(), QStringLiteral("Аренда помещения"));
        QCOMPARE(stored("ArticlePrim", rent).toString(), QStringLiteral("Ежемесячно\nдо 5-го числа"));
        // Added while the expense tab was selected, so the article is stored with ArticleType 0
        // and the tab stays on index 1.
        QCOMPARE(stored("ArticleType", rent).toInt(), 0);
        QCOMPARE(stored("ArticleDelete", rent).toInt(), 0);
        QCOMPARE(tab->kinds()->currentIndex(), 1);
        QVERIFY(names(*tab).contains(QStringLiteral("Аренда помещения")));
        saveShot(tab.get(), "cash_article_directory");

        tab->kinds()->setCurrentIndex(0);
        QVERIFY(!names(*tab).contains(QStringLiteral("Аренда помещения")));
        QVERIFY(names(*tab).contains(QStringLiteral("Чаевые")));
    }

    void editChangesTheTextsButNeverTheKind()
    {
        auto tab = openTab();
        // findKey maps the key to its grid row so the edit acts on Чаевые.
        tab->grid()->setCurrentRow(tab->grid()->findKey(m_tips));
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QLineEdit *>("code")->text(), QStringLiteral("П-9"));
            QCOMPARE(dialog->findChild<QLineEdit *>("name")->text(), QStringLiteral("Чаевые"));
            QCOMPARE(dialog->findChild<QPlainTextEdit *>("note")->toPlainText(), QStringLiteral("Оставленные клиентом"));
            dialog->findChild<QLineEdit *>("name")->setText("Чаевые мастерам");
            clickButton(dialog, "ok");
        });
        // Double-clicking the current row opens the edit dialog filled in above.
        Q_EMIT tab->grid()->doubleClicked(tab->grid()->currentIndex());
        QCOMPARE(tab->currentKod(), m_tips);
        QCOMPARE(stored("ArticleName", m_tips).toString(), QStringLiteral("Чаевые мастерам"));
        // ArticleType stays 1 after the edit: only the texts change.
        QCOMPARE(stored("ArticleType", m_tips).toInt(), 1);
        QVERIFY(names(*tab).contains(QStringLiteral("Чаевые мастерам")));
    }

    void commandsNeedTheirRightsAndNoneDeletes_data()
    {
        QTest::addColumn<DirectoryRights>("rights");
        QTest::addColumn<QString>("command");
        // Each row removes exactly the right its command needs: add lacks the first flag, edit the
        // second.
        QTest::newRow("add") << DirectoryRights{false, true, true} << "add";
        QTest::newRow("edit") << DirectoryRights{true, false, true} << "edit";
    }

    void commandsNeedTheirRightsAndNoneDeletes()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        m_fmSpravkaArticle->setRights(rights);
        auto tab = openTab();
        const qint64 before = SqlQuery::scalar(db(), "select count(*) from SARTICLE").toLongLong();
        // The command's button is clicked by name; the only message must be the no-rights one and
        // the row count must not change.
        clickButton(tab.get(), command.toLatin1().constData());
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SARTICLE").toLongLong(), before);
        // The cash rows keep naming an article: nothing offers to delete one, nor prints.
        auto *commands = tab->findChild<CommandPanel *>();
        QVERIFY(!commands->button("delete")->isVisible());
        QVERIFY(!commands->action("delete")->isVisible());
        QVERIFY(!commands->action("print")->isVisible());
    }

    void theMenuTabShowsWhatOthersWrote()
    {
        // The catalogue windows are registered so that the menu command can open the tab.
        const auto main = m_f->mainWindow({Catalogues::registerWindows});
        main->show();
        QVERIFY(main->action(MenuCommand::MDIArticle)->isEnabled());
        main->run(MenuCommand::MDIArticle);
        auto *tab = qobject_cast<TfmMDIArticle *>(main->openWindow(MenuCommand::MDIArticle));
        QVERIFY(tab);
        QVERIFY(tab->rights().PravaAdd && tab->rights().PravaEdit);
        // The tab opens on the income kind, which lists Чаевые.
        QVERIFY(tab->income());
        QVERIFY(names(*tab).contains(QStringLiteral("Чаевые")));

        // Another window adds an income article and drops one: the tab follows at once.
        CashArticles::add(db(), true, {"П-10", "Сертификаты", {}});
        CashArticles::remove(db(), m_tips);
        QVERIFY(names(*tab).contains(QStringLiteral("Сертификаты")));
        QVERIFY(!names(*tab).contains(QStringLiteral("Чаевые")));
    }
};

// Builds the application and runs each private slot, with init before and cleanup after every
// test.
QTEST_MAIN(TestCashArticleDirectoryWindow)
#include "tst_cash_article_directory_window.moc"
