/*
 * Tests the production calendar directory, which lists the working hours of each month for the
 * year picked in the tab's year box. init() seeds March and April 2022 and January 2023 and builds
 * a full-rights TfmSpravkaCalendar. openTab() then moves the box to 2022, because the tab opens on
 * the current year. Dialogs are answered by onNextDialog callbacks queued before add or edit.
 * Results are checked in the shown rows and by counting SCALENDAR rows per year and month.
 */
#include "catalogues/production_calendar.h"
#include "catalogues/ui/catalogues_windows.h"
#include "catalogues/ui/production_calendar_window.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "support/directory_rights_rows.h"
#include "support/modal_step.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// Each row of the list as "year month hours", as shown.
QStringList shown(const TfmSpravkaCalendar &window)
{
    QStringList rows;
    const QAbstractItemModel *model = window.grid()->model();
    // Reads every row the grid model holds, so the result reflects whichever year the box has
    // selected.
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringLiteral("%1 %2 %3").arg(model->index(row, 0).data().toString(), model->index(row, 1).data().toString(),
                                                model->index(row, 2).data().toString());
    return rows;
}

// Fills the add/edit dialog through its named widgets. Year and month are picked by the text shown
// in their combo boxes.
void fill(QWidget *dialog, const QString &year, const QString &month, int hours)
{
    dialog->findChild<QComboBox *>("year")->setCurrentText(year);
    dialog->findChild<QComboBox *>("month")->setCurrentText(month);
    dialog->findChild<QSpinBox *>("hours")->setValue(hours);
}

} // namespace

class TestProductionCalendarWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmSpravkaCalendar> m_fmSpravkaCalendar;
    // Keys returned by setMonth for March and April 2022. Replacing or editing a month is expected
    // to keep them.
    qint64 m_march = 0, m_april = 0;

    Database &db() { return m_f->db(); }
    // The tests expect 0 or 1 here, because a month saved again replaces its hours rather than
    // adding a row.
    qint64 rowsOf(int year, int month)
    {
        return SqlQuery::scalar(db(), "select count(*) from SCALENDAR where SYEAR = :y and SMONTH = :m", {{"y", year}, {"m", month}})
            .toLongLong();
    }

    // The tab on the year the rows of init() were written for.
    std::unique_ptr<TfmMDICalendar> openTab()
    {
        auto tab = m_f->open<TfmMDICalendar>({600, 450}, *m_fmSpravkaCalendar);
        tab->yearBox()->setCurrentText("2022");
        return tab;
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // setMonth returns the key of that month's row.
        m_march = ProductionCalendar::setMonth(db(), 2022, 3, 175);
        m_april = ProductionCalendar::setMonth(db(), 2022, 4, 168);
        ProductionCalendar::setMonth(db(), 2023, 1, 136);
        m_fmSpravkaCalendar = std::make_unique<TfmSpravkaCalendar>(m_f->dm());
        m_fmSpravkaCalendar->setRights({true, true, true});
    }

    void cleanup()
    {
        m_fmSpravkaCalendar.reset();
        m_f.reset();
    }

    void theYearBoxOpensOnTheCurrentYear()
    {
        auto tab = m_f->open<TfmMDICalendar>({600, 450}, *m_fmSpravkaCalendar);
        // This is compared with the real date, so the test opens the tab itself rather than
        // through openTab(), which would move the box to 2022.
        QCOMPARE(tab->yearBox()->currentText(), QString::number(QDate::currentDate().year()));
    }

    void theYearBoxChoosesTheMonthsListed()
    {
        auto tab = openTab();
        QCOMPARE(tab->windowTitle(), QStringLiteral("Производственный календарь"));
        QVERIFY(!tab->yearBox()->isEditable());
        // The box is not editable and runs from 2021 to 2050.
        QCOMPARE(tab->yearBox()->itemText(0), QStringLiteral("2021"));
        QCOMPARE(tab->yearBox()->itemText(tab->yearBox()->count() - 1), QStringLiteral("2050"));
        // Only the year in the box is listed: two months for 2022, then the single 2023 month once
        // the box changes.
        QCOMPARE(shown(*tab), QStringList({"2022 Март 175", "2022 Апрель 168"}));
        saveShot(tab.get(), "production_calendar");
        tab->yearBox()->setCurrentText("2023");
        QCOMPARE(shown(*tab), QStringList({"2023 Январь 136"}));
        // Nothing to print here: the menu offers no "Печать".
        QVERIFY(!tab->findChild<CommandPanel *>()->action("print")->isVisible());
    }

    void addingAMonthTheYearHasReplacesItsHours()
    {
        auto tab = openTab();
        // 2050 has nothing stored, so the dialog's preset year can only come from the box. Month
        // and hours start at January and 0.
        tab->yearBox()->setCurrentText("2050");
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Кол-во раб. часов в месяце"));
            // Preset from the directory's year.
            QCOMPARE(dialog->findChild<QComboBox *>("year")->currentText(), QStringLiteral("2050"));
            QCOMPARE(dialog->findChild<QComboBox *>("month")->currentText(), QStringLiteral("Январь"));
            QCOMPARE(dialog->findChild<QSpinBox *>("hours")->value(), 0);
            saveShot(dialog, "production_calendar_dialog");
            fill(dialog, "2022", "Апрель", 160);
            clickButton(dialog, "ok");
        });
        // April 2022 already holds 168. Saving 160 for it replaces those hours, keeps m_april's
        // key and leaves a single row.
        tab->add();
        // The list moves to the year saved, on the month saved.
        QCOMPARE(tab->yearBox()->currentText(), QStringLiteral("2022"));
        QCOMPARE(tab->currentKod(), m_april);
        QCOMPARE(shown(*tab), QStringList({"2022 Март 175", "2022 Апрель 160"}));
        QCOMPARE(rowsOf(2022, 4), 1);

        onNextDialog([](QWidget *dialog) {
            fill(dialog, "2022", "Май", 0);
            clickButton(dialog, "cancel");
        });
        // Cancel writes no row for May.
        tab->add();
        QCOMPARE(rowsOf(2022, 5), 0);
    }

    void editingMarchIntoAprilDropsTheOldApril()
    {
        auto tab = openTab();
        // findKey maps a key to its grid row, so the test does not depend on row order.
        tab->grid()->setCurrentRow(tab->grid()->findKey(m_march));
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QComboBox *>("year")->currentText(), QStringLiteral("2022"));
            QCOMPARE(dialog->findChild<QComboBox *>("month")->currentText(), QStringLiteral("Март"));
            QCOMPARE(dialog->findChild<QSpinBox *>("hours")->value(), 175);
            fill(dialog, "2022", "Апрель", 176);
            clickButton(dialog, "ok");
        });
        // March is rewritten as April with 176 hours. The existing April row goes, and the edited
        // row keeps m_march's key.
        tab->edit();
        QCOMPARE(shown(*tab), QStringList({"2022 Апрель 176"}));
        QCOMPARE(tab->currentKod(), m_march);
        QCOMPARE(rowsOf(2022, 3), 0);
        QCOMPARE(rowsOf(2022, 4), 1);

        // Moved to another year, the list follows it.
        onNextDialog([](QWidget *dialog) {
            fill(dialog, "2023", "Февраль", 151);
            clickButton(dialog, "ok");
        });
        // A double click on the current row opens the same edit dialog. Saving February 2023
        // switches the box to 2023, where the month is listed after January.
        Q_EMIT tab->grid()->doubleClicked(tab->grid()->currentIndex());
        QCOMPARE(tab->yearBox()->currentText(), QStringLiteral("2023"));
        QCOMPARE(shown(*tab), QStringList({"2023 Январь 136", "2023 Февраль 151"}));
        QCOMPARE(tab->currentKod(), m_march);
    }

    void deleteAsksFirst()
    {
        auto tab = openTab();
        tab->grid()->setCurrentRow(tab->grid()->findKey(m_march));
        // No to the first question keeps March. The second remove has no answer queued and is
        // expected to delete it.
        m_f->prompt().answers = {false};
        tab->remove();
        QCOMPARE(rowsOf(2022, 3), 1);
        tab->remove();
        QCOMPARE(rowsOf(2022, 3), 0);
        QCOMPARE(shown(*tab), QStringList({"2022 Апрель 168"}));
        QCOMPARE(m_f->prompt().messages, QStringList(2, QStringLiteral("Вы действительно хотите удалить запись?")));
    }

    void commandsNeedTheirRights_data() { addDirectoryRightsRows(); }

    void commandsNeedTheirRights()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        m_fmSpravkaCalendar->setRights(rights);
        auto tab = openTab();
        clickButton(tab.get(), command.toLatin1().constData());
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        // All three seeded rows must remain after a blocked command.
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SCALENDAR").toLongLong(), 3);
    }

    void theMenuTabShowsWhatOthersWrote()
    {
        const auto main = m_f->mainWindow({Catalogues::registerWindows});
        main->show();
        QVERIFY(main->action(MenuCommand::MDICalendar)->isEnabled());
        main->run(MenuCommand::MDICalendar);
        auto *tab = qobject_cast<TfmMDICalendar *>(main->openWindow(MenuCommand::MDICalendar));
        QVERIFY(tab);
        QVERIFY(tab->rights().PravaAdd && tab->rights().PravaEdit && tab->rights().PravaDelete);
        // The menu tab starts on the current year, so it is switched to 2022 to show the seeded
        // rows.
        tab->yearBox()->setCurrentText("2022");
        QCOMPARE(shown(*tab).size(), 2);
        // The payroll's own calendar entry shows in the open tab at once.
        ProductionCalendar::setMonth(db(), 2022, 1, 128);
        // The new January is shown first, ahead of March and April, even though it was written
        // after them.
        QCOMPARE(shown(*tab).first(), QStringLiteral("2022 Январь 128"));
    }
};

QTEST_MAIN(TestProductionCalendarWindow)
#include "tst_production_calendar_window.moc"
