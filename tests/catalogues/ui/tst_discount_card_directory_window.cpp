/*
 * Tests the discount card directory. Each test builds a fresh WindowFixture with two cards, Silver
 * at 5% and Gold at 10%, and a full-rights TfmSpravkaDiscountCard, then opens a TfmMDIDiscountCard
 * tab over it. Dialogs are answered by callbacks queued with onNextDialog before the call that
 * shows them, and the checks after that call expect the dialog already handled. The fixture's
 * prompt records the messages shown and supplies yes/no answers. Results are checked both in the
 * grid's shown text and in the SKARTA table.
 */
#include "catalogues/discount_cards.h"
#include "catalogues/ui/catalogues_windows.h"
#include "catalogues/ui/discount_card_directory_window.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "support/directory_rights_rows.h"
#include "support/modal_step.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// Reads the display text of one grid cell, so checks compare what the grid shows rather than what
// SKARTA holds.
QString cell(const TfmSpravkaDiscountCard &window, int row, int column)
{
    return window.grid()->model()->index(row, column).data().toString();
}

} // namespace

class TestDiscountCardDirectoryWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmSpravkaDiscountCard> m_fmSpravkaDiscountCard;
    // Keys returned by DiscountCards::add in init(), used to find the seeded cards in SKARTA and
    // to compare with currentKod().
    qint64 m_silver = 0, m_gold = 0;

    Database &db() { return m_f->db(); }
    // Reads one SKARTA column of the card with key kod. The column name is pasted into the query
    // text, so only the literal column names used here go through it. A null result means there is
    // no such card, which is how deleteAsksFirst sees a row gone.
    QVariant stored(const char *column, qint64 kod)
    {
        return SqlQuery::scalar(db(), QStringLiteral("select %1 from SKARTA where KOD = :kod").arg(column), {{"kod", kod}});
    }

    // Opens the tab at 700 by 400 over the directory built in init(), so init() must have run
    // first.
    std::unique_ptr<TfmMDIDiscountCard> openTab()
    {
        return m_f->open<TfmMDIDiscountCard>({700, 400}, *m_fmSpravkaDiscountCard);
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_silver = DiscountCards::add(db(), "Серебряная", 5);
        m_gold = DiscountCards::add(db(), "Золотая", 10);
        // Given full rights here; commandsNeedTheirRights replaces them with each data row's
        // rights before opening its tab.
        m_fmSpravkaDiscountCard = std::make_unique<TfmSpravkaDiscountCard>(m_f->dm());
        m_fmSpravkaDiscountCard->setRights({true, true, true});
    }

    void cleanup()
    {
        // The directory is dropped before the fixture, since it was built on the fixture's dm().
        m_fmSpravkaDiscountCard.reset();
        m_f.reset();
    }

    void addRoundsThePercentAndARefusalKeepsWhatWasTyped()
    {
        auto tab = openTab();
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник дисконтных карт"));
        QCOMPARE(tab->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Название"));
        QCOMPARE(tab->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("%"));
        // The first OK has no name and is refused: the dialog stays up, the warning is recorded,
        // and the 12.6 typed is kept. The second OK, with a name, saves. The percent is rounded,
        // so 12.6 is stored and shown as 13.
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Дисконтная карта"));
            auto *name = dialog->findChild<QLineEdit *>("name");
            auto *percent = dialog->findChild<QDoubleSpinBox *>("percent");
            QVERIFY(name->text().isEmpty());
            QCOMPARE(percent->value(), 0.0);
            percent->setValue(12.6);
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages, QStringList({"Укажите название дисконтной карты!"}));
            QCOMPARE(percent->value(), 12.6);
            name->setText("Платиновая");
            saveShot(dialog, "discount_card_dialog");
            clickButton(dialog, "ok");
        });
        tab->add();
        // The new card becomes current, and its key must differ from both seeded keys and from 0.
        const qint64 platinum = tab->currentKod();
        QVERIFY(platinum != m_silver && platinum != m_gold && platinum != 0);
        QCOMPARE(stored("KARTANAME", platinum).toString(), QStringLiteral("Платиновая"));
        QCOMPARE(stored("KARTAPR", platinum).toLongLong(), 13);
        // Row 2 follows Silver and Gold at rows 0 and 1, in the order the cards were added.
        QCOMPARE(cell(*tab, 2, 0), QStringLiteral("Платиновая"));
        QCOMPARE(cell(*tab, 2, 1), QStringLiteral("13"));

        // Closing the dialog adds nothing.
        onNextDialog([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("name")->setText("Бронзовая");
            clickButton(dialog, "cancel");
        });
        tab->add();
        // The count covers the whole table, so any row written by the cancelled dialog would show
        // up as a fourth.
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SKARTA").toLongLong(), 3);
        saveShot(tab.get(), "discount_card_directory");
    }

    void editByDoubleClickStaysOnTheRow()
    {
        auto tab = openTab();
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QLineEdit *>("name")->text(), QStringLiteral("Золотая"));
            QCOMPARE(dialog->findChild<QDoubleSpinBox *>("percent")->value(), 10.0);
            dialog->findChild<QLineEdit *>("name")->setText("Золотая VIP");
            dialog->findChild<QDoubleSpinBox *>("percent")->setValue(15);
            clickButton(dialog, "ok");
        });
        // The current row is set as well as the index that is double-clicked, and the tab is
        // expected to stay on Gold, row 1, after saving.
        tab->grid()->setCurrentRow(1);
        Q_EMIT tab->grid()->doubleClicked(tab->grid()->model()->index(1, 0));
        QCOMPARE(tab->currentKod(), m_gold);
        QCOMPARE(cell(*tab, 1, 0), QStringLiteral("Золотая VIP"));
        QCOMPARE(stored("KARTAPR", m_gold).toLongLong(), 15);

        // A refused change stores nothing and keeps the dialog open.
        onNextDialog([this](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("name")->clear();
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            // The count is 1 because the fixture is new for this test and nothing earlier in it
            // prompted.
            QCOMPARE(m_f->prompt().messages.size(), 1);
            clickButton(dialog, "cancel");
        });
        tab->edit();
        QCOMPARE(stored("KARTANAME", m_gold).toString(), QStringLiteral("Золотая VIP"));
    }

    void deleteAsksFirst()
    {
        auto tab = openTab();
        tab->grid()->setCurrentRow(0);
        // The one queued answer says No to the first question. The second remove has no answer
        // queued, and the checks below expect it to go ahead.
        m_f->prompt().answers = {false};
        tab->remove();
        QCOMPARE(tab->grid()->model()->rowCount(), 2);
        tab->remove();
        QCOMPARE(m_f->prompt().messages, QStringList(2, QStringLiteral("Вы действительно хотите удалить запись?")));
        QCOMPARE(tab->grid()->model()->rowCount(), 1);
        // With Silver, row 0, gone, Gold moves up and becomes current.
        QCOMPARE(tab->currentKod(), m_gold);
        QVERIFY(stored("KOD", m_silver).isNull());
    }

    // Each data row from addDirectoryRightsRows gives a DirectoryRights value and the object name
    // of the command button that those rights should block.
    void commandsNeedTheirRights_data() { addDirectoryRightsRows(); }

    void commandsNeedTheirRights()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        m_fmSpravkaDiscountCard->setRights(rights);
        auto tab = openTab();
        // The command name is passed to clickButton as a Latin-1 C string.
        clickButton(tab.get(), command.toLatin1().constData());
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        // Still two cards, because a blocked command must write nothing.
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SKARTA").toLongLong(), 2);
    }

    void theMenuTabAndTheChooserShowWhatOthersWrote()
    {
        // A main window with the catalogue windows registered. Running the menu command is
        // expected to build the tab with full rights, showing both seeded cards.
        const auto main = m_f->mainWindow({Catalogues::registerWindows});
        main->show();
        QVERIFY(main->action(MenuCommand::MDIDiscountCard)->isEnabled());
        main->run(MenuCommand::MDIDiscountCard);
        auto *tab = qobject_cast<TfmMDIDiscountCard *>(main->openWindow(MenuCommand::MDIDiscountCard));
        QVERIFY(tab);
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник дисконтных карт"));
        QVERIFY(tab->rights().PravaAdd && tab->rights().PravaEdit && tab->rights().PravaDelete);
        QCOMPARE(tab->grid()->model()->rowCount(), 2);
        // Nothing to print here: the menu offers no "Печать".
        QVERIFY(!tab->findChild<CommandPanel *>()->action("print")->isVisible());

        // Another window adds a type: the open tab shows it at once.
        const qint64 bronze = DiscountCards::add(db(), "Бронзовая", 3);
        QCOMPARE(tab->grid()->model()->rowCount(), 3);
        // The chooser is the long-lived directory looked up below as fmSpravkaDiscountCard. Row 2
        // is Bronze, added last.
        onNextDialog([](QWidget *directory) {
            QVERIFY(directory->findChild<QWidget *>("chooserBar")->isVisible());
            auto *grid = directory->findChild<FlatListView *>("grid");
            QCOMPARE(grid->model()->rowCount(), 3);
            grid->setCurrentRow(2);
            clickButton(directory, "choose");
        });
        auto *longLived = main->findChild<TfmSpravkaDiscountCard *>("fmSpravkaDiscountCard");
        QVERIFY(longLived);
        // Here choose() is expected to return true and leave Bronze as the directory's current
        // key.
        QVERIFY(longLived->choose());
        QCOMPARE(longLived->currentKod(), bronze);
    }
};

QTEST_MAIN(TestDiscountCardDirectoryWindow)
#include "tst_discount_card_directory_window.moc"
