/*
 * Drives the employee directory window through its UI against a fixture database. It covers live
 * refresh when other code writes, adding and editing through the employee card, dismissal and its
 * grey rows, and pay fields kept as stored. It also covers the online booking tick, rights,
 * deletion with confirmation, the info commands, the directory chooser and printing. Each test
 * starts from init's two employees, Maria with personnel number 7 and Irina with 8, and a
 * long-lived directory window holding full rights, from which tabs are opened. Modal dialogs are
 * answered by handlers queued with onNextDialog before the call that opens them, and prompts are
 * read back from the fixture.
 */
#include "core/db/sql_query.h"
#include "core/directories/program_params.h"
#include "core/errors.h"
#include "core/rights.h"
#include "core/ui/date_box.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/main_window.h"
#include "core/ui/money_box.h"
#include "staff/employee_directory.h"
#include "staff/ui/employee_card_dialog.h"
#include "staff/ui/employee_directory_window.h"
#include "staff/ui/staff_windows.h"
#include "support/window_fixture.h"

#include "support/directory_rights_rows.h"
#include "support/modal_step.h"
#include "support/xlsx_cells.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <memory>


namespace {

// A card with name, personnel number and position, hired on 1 September 2025, working with clients
// at 40 percent.
EmployeeData card(const QString &name, qint64 number, const QString &job)
{
    EmployeeData e;
    e.WORKNAME = name;
    e.tabnomerint = number;
    e.JOB = job;
    e.DATAIN = QDate(2025, 9, 1);
    e.CANPR = true;
    e.PR = 40;
    return e;
}

void setDate(QWidget *dialog, const char *box, const QString &text)
{
    // Types into the box's line edit rather than setting a date, so the card parses the text the
    // way it would a user's typing.
    dialog->findChild<DateBox *>(box)->edit()->setText(text);
}

// The text of a cell of the list, as shown.
QString cell(const TfmSpravkaSotr &window, int row, int column)
{
    // Uses the model's display role, so dates and numbers come back in the form the grid shows.
    return window.grid()->model()->index(row, column).data().toString();
}

} // namespace

class TestEmployeeDirectoryWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    // The long-lived directory window; tabs and the employee chooser are opened from it.
    std::unique_ptr<TfmSpravkaSotr> m_fmSpravkaSotr;
    qint64 m_maria = 0, m_irina = 0;

    Database &db() { return m_f->db(); }
    // The personnel-number counter; the card proposes the number one above it.
    qint64 worknomer() { return ProgramParamsStore::read(db()).worknomer; }

    std::unique_ptr<TfmMDIWork> openTab()
    {
        // A tab shown at 1280×500, made from the long-lived window, so it takes that window's
        // rights.
        return m_f->open<TfmMDIWork>({1280, 500}, *m_fmSpravkaSotr);
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        EmployeeData maria = card("Смирнова Мария", 7, "Парикмахер");
        maria.TEL = "+7 912 345-67-89";
        maria.ADRESS = "ул. Ленина, 12, кв. 5";
        maria.MDAY = QDate(1990, 3, 5);
        m_maria = EmployeeDirectory::add(db(), maria);
        m_irina = EmployeeDirectory::add(db(), card("Козлова Ирина", 8, "Мастер маникюра"));
        m_fmSpravkaSotr = std::make_unique<TfmSpravkaSotr>(m_f->dm());
        // Add, edit and delete are all allowed; commandsNeedTheirRights narrows them before
        // opening its tab.
        m_fmSpravkaSotr->setRights({true, true, true});
    }

    void cleanup()
    {
        // The window goes first, as it was built on the fixture's data module.
        m_fmSpravkaSotr.reset();
        m_f.reset();
    }

    void everyCopyShowsWhatAnotherWindowWrote()
    {
        auto tab = openTab();
        QCOMPARE(cell(*tab, 0, 1), QStringLiteral("Смирнова Мария"));
        // Another window (the payroll, a second tab) renames an employee:
        // the open tab shows it at once, the hidden chooser when it shows.
        EmployeeData renamed = card("Смирнова-Орлова Мария", 7, "Парикмахер");
        // The write goes straight through EmployeeDirectory, not through any window, yet the open
        // tab already shows the new name.
        EmployeeDirectory::edit(db(), m_maria, renamed);
        QCOMPARE(cell(*tab, 0, 1), QStringLiteral("Смирнова-Орлова Мария"));
        onNextDialog([](QWidget *directory) {
            auto *grid = directory->findChild<QTableView *>("grid");
            QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Смирнова-Орлова Мария"));
            directory->close();
        });
        // Opens the directory as a chooser; the queued handler checks that it too shows the new
        // name, then closes it.
        m_fmSpravkaSotr->chooseEmployee();

        // A refused command announces nothing and leaves the rows as read.
        renamed.WORKNAME.clear();
        QVERIFY_THROWS_EXCEPTION(DomainError, EmployeeDirectory::edit(db(), m_maria, renamed));
        QCOMPARE(cell(*tab, 0, 1), QStringLiteral("Смирнова-Орлова Мария"));
    }

    void addProposesTheNextNumberAndSavesOnlyOnSave()
    {
        auto tab = openTab();
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник сотрудников"));
        // Closing the card gives nothing and leaves the counter.
        onNextDialog([](QWidget *dialog) {
            // Maria and Irina took 7 and 8, so the card proposes 9.
            QCOMPARE(dialog->findChild<QSpinBox *>("personnelNumber")->value(), 9);
            clickButton(dialog, "cancel");
        });
        tab->add();
        // Cancelled, so the counter still holds Irina's 8.
        QCOMPARE(worknomer(), 8);

        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Сведения о сотруднике"));
            // The positions in use are offered, each once.
            auto *job = dialog->findChild<QComboBox *>("position");
            // Two positions, from the two saved employees.
            QCOMPARE(job->count(), 2);
            QVERIFY(dialog->findChild<QCheckBox *>("worksWithClients")->isChecked());
            QVERIFY(!dialog->findChild<QDoubleSpinBox *>("percent")->isEnabled());
            dialog->findChild<QLineEdit *>("name")->setText("Петрова Анна");
            dialog->findChild<QSpinBox *>("personnelNumber")->setValue(3);
            job->setCurrentText("Администратор");
            setDate(dialog, "hiredOn", "01.03.2026");
            dialog->findChild<QGroupBox *>("dismissed")->setChecked(true);
            setDate(dialog, "dismissedOn", "28.02.2026");
            // Every reason at once, and the card stays open with what was typed.
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            // Both reasons arrive in one message, joined by a newline: hiring after dismissal, and
            // no way of paying chosen.
            QCOMPARE(m_f->prompt().messages,
                     QStringList({"Дата принятия не может быть больше даты увольнения!\nУкажите взаиморасчеты!"}));
            setDate(dialog, "birthday", "31.02.1990");
            dialog->findChild<QGroupBox *>("dismissed")->setChecked(false);
            // Unticking the dismissal and choosing a salary clears the first two reasons, leaving
            // only the impossible 31 February.
            dialog->findChild<QCheckBox *>("paidSalary")->setChecked(true);
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QVERIFY(m_f->prompt().messages.last().startsWith(QStringLiteral("Поле «Дата рождения»: неверная дата «31.02.1990»")));
            // A blank birthday is allowed and is stored as NULL.
            setDate(dialog, "birthday", "");
            clickButton(dialog, "ok");
        });
        tab->add();
        QCOMPARE(worknomer(), 3);   // the number entered, though lower
        const qint64 anna = tab->currentId();
        QCOMPARE(SqlQuery::scalar(db(), "select WORKNAME from SWORK where ID = :id", {{"id", anna}}).toString(),
                 QStringLiteral("Петрова Анна"));
        QVERIFY(SqlQuery::scalar(db(), "select MDAY from SWORK where ID = :id", {{"id", anna}}).isNull());
        // The dismissal date typed earlier is not saved once its group is unchecked.
        QVERIFY(SqlQuery::scalar(db(), "select DATAOUT from SWORK where ID = :id", {{"id", anna}}).isNull());
        // The new employee lands in the third row, after Maria and Irina.
        QCOMPARE(cell(*tab, 2, 1), QStringLiteral("Петрова Анна"));
        QCOMPARE(cell(*tab, 2, 2), QStringLiteral("Администратор"));
    }

    void editDismissesAndTakesBack()
    {
        auto tab = openTab();
        tab->grid()->selectRow(0);
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QLineEdit *>("name")->text(), QStringLiteral("Смирнова Мария"));
            QCOMPARE(dialog->findChild<QDoubleSpinBox *>("percent")->value(), 40.0);
            dialog->findChild<QGroupBox *>("dismissed")->setChecked(true);
            setDate(dialog, "dismissedOn", "01.09.2025");   // the hiring day itself
            clickButton(dialog, "ok");
        });
        // A double click on the name opens the same card as the edit command for that row.
        Q_EMIT tab->grid()->doubleClicked(tab->grid()->model()->index(0, 1));
        QCOMPARE(tab->currentId(), m_maria);
        // Column 7 shows the dismissal date; the dismissed row turns grey (150, 150, 150), while
        // the other keeps the default colour.
        QCOMPARE(cell(*tab, 0, 7), QStringLiteral("01.09.2025"));
        QCOMPARE(tab->grid()->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(150, 150, 150));
        QVERIFY(!tab->grid()->model()->index(1, 1).data(Qt::ForegroundRole).isValid());
        saveShot(tab.get(), "employee_directory");
        // The list and its commands fit a netbook's 1024×600 screen.
        QVERIFY(tab->minimumSizeHint().width() <= 1000 && tab->minimumSizeHint().height() <= 540);

        onNextDialog([](QWidget *dialog) {
            dialog->findChild<QGroupBox *>("dismissed")->setChecked(false);
            clickButton(dialog, "ok");
        });
        tab->edit();
        QCOMPARE(cell(*tab, 0, 7), QString());
        QVERIFY(!tab->grid()->model()->index(0, 1).data(Qt::ForegroundRole).isValid());
        QVERIFY(SqlQuery::scalar(db(), "select DATAOUT from SWORK where ID = :id", {{"id", m_maria}}).isNull());
        QCOMPARE(worknomer(), 8);   // editing gives no number
    }

    void openingAndSavingKeepsThePayWhateverTheBoxesSay()
    {
        // Payroll reads SALARY as stored, also with "на окладе" off.
        EmployeeData percent = card("Орлова Вера", 9, "Визажист");
        percent.PR = 7;
        percent.SALARY = Money::fromUnits(150'005'000);
        EmployeeData salary = card("Лебедева Ольга", 10, "Администратор");
        salary.CANPR = false;
        salary.PR = 12;
        salary.CANSALARY = true;
        salary.SALARY = Money::fromRoubles(20'000);
        const qint64 vera = EmployeeDirectory::add(db(), percent);
        const qint64 olga = EmployeeDirectory::add(db(), salary);
        auto tab = openTab();
        for (const qint64 id : {vera, olga}) {
            tab->refresh();
            // Column 0 holds the personnel number, 9 for Vera and 10 for Olga, which finds each
            // row without relying on its position.
            for (int row = 0; row < tab->grid()->model()->rowCount(); ++row)
                if (tab->grid()->model()->index(row, 0).data().toLongLong() == (id == vera ? 9 : 10))
                    tab->grid()->selectRow(row);
            QCOMPARE(tab->currentId(), id);
            onNextDialog([&](QWidget *dialog) {
                auto *salaryBox = dialog->findChild<MoneyBox *>("salary");
                auto *percentBox = dialog->findChild<QDoubleSpinBox *>("percent");
                QCOMPARE(salaryBox->money(), id == vera ? percent.SALARY : salary.SALARY);
                // The box of the unused pay method is disabled but still shows the stored value.
                QCOMPARE(salaryBox->isEnabled(), id == olga);
                QCOMPARE(percentBox->value(), id == vera ? 7.0 : 12.0);
                QCOMPARE(percentBox->isEnabled(), id == vera);
                if (id == vera)
                    saveShot(dialog, "employee_card");
                QVERIFY(dialog->sizeHint().width() <= 1000 && dialog->sizeHint().height() <= 570);
                clickButton(dialog, "ok");
            });
            tab->edit();
            // OK on an unchanged card raises no message.
            QVERIFY(m_f->prompt().messages.isEmpty());
        }
        // The dataset behind the list is read back, showing that SALARY, PR and the flags were
        // saved as they were.
        const Dataset rows = m_f->dm().open(QStringLiteral("dbWork"));
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.integer(row, u"ID") == vera) {
                QCOMPARE(rows.money(row, u"SALARY"), Money::fromUnits(150'005'000));
                QCOMPARE(rows.integer(row, u"PR"), 7);
                QVERIFY(!rows.yesNo(row, u"CANSALARY"));
            } else if (rows.integer(row, u"ID") == olga) {
                QCOMPARE(rows.money(row, u"SALARY"), Money::fromRoubles(20'000));
                QCOMPARE(rows.integer(row, u"PR"), 12);
                QVERIFY(!rows.yesNo(row, u"CANPR"));
            }
        }
    }

    // A master is offered on the online booking page once the card's tick is on.
    void onlineBookingTickIsSavedAndShown()
    {
        auto tab = openTab();
        // Row 1 is Irina, whose card starts unticked.
        tab->grid()->selectRow(1);
        onNextDialog([](QWidget *dialog) {
            auto *online = dialog->findChild<QCheckBox *>("online");
            QVERIFY(!online->isChecked());
            online->setChecked(true);
            saveShot(dialog, "employee_card_online");
            clickButton(dialog, "ok");
        });
        tab->edit();
        const auto offered = [this](qint64 id) {
            return SqlQuery::scalar(db(), "select ONLINE from SWORK where ID = :id", {{"id", id}}).toInt();
        };
        QCOMPARE(offered(m_irina), 1);
        QCOMPARE(offered(m_maria), 0);
        QAbstractItemModel *model = tab->grid()->model();
        // Column 9 shows the tick as a check state, not as text.
        QCOMPARE(model->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Онлайн-запись"));
        QCOMPARE(model->index(1, 9).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->index(0, 9).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        onNextDialog([](QWidget *dialog) {
            QVERIFY(dialog->findChild<QCheckBox *>("online")->isChecked());
            dialog->findChild<QCheckBox *>("online")->setChecked(false);
            clickButton(dialog, "ok");
        });
        tab->edit();
        QCOMPARE(offered(m_irina), 0);
    }

    // Rows of rights and the name of the command button to click, supplied by the shared support
    // code.
    void commandsNeedTheirRights_data() { addDirectoryRightsRows(); }

    void commandsNeedTheirRights()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        m_fmSpravkaSotr->setRights(rights);
        auto tab = openTab();
        clickButton(tab.get(), command.toLatin1().constData());
        // A denied command shows only the no-rights message and leaves both employees in SWORK.
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SWORK").toLongLong(), 2);
    }

    void deleteAsksFirst()
    {
        auto tab = openTab();
        tab->grid()->selectRow(1);
        // The first remove is answered no and keeps both rows; the second removes Irina, and the
        // current row falls back to Maria.
        m_f->prompt().answers = {false};
        tab->remove();
        QCOMPARE(tab->grid()->model()->rowCount(), 2);
        tab->remove();
        QCOMPARE(tab->grid()->model()->rowCount(), 1);
        QCOMPARE(tab->currentId(), m_maria);
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SWORK where ID = :id", {{"id", m_irina}}).toLongLong(), 0);
    }

    void infoCommandsWaitForTheirWindows()
    {
        auto tab = openTab();
        QList<QAction *> infos;
        for (QAction *action : tab->findChildren<QAction *>())
            if (action->text().startsWith(QStringLiteral("Сведения о")))
                infos << action;
        // A bare tab has three info commands, each disabled before any handler is set.
        QCOMPARE(infos.size(), 3);
        for (QAction *action : infos)
            QVERIFY(!action->isEnabled());
        qint64 shown = 0;
        // The handler receives the selected employee's id, here Irina's from row 1; infos[1] is
        // the bonus command.
        tab->setInfoCommand(TfmSpravkaSotr::Info::BonusWork, [&shown](qint64 kod_swork) { shown = kod_swork; });
        tab->grid()->selectRow(1);
        infos[1]->trigger();
        QCOMPARE(shown, m_irina);
    }

    void chooserNamesAnEmployeeForTheDirectoryChooser()
    {
        const auto main = m_f->mainWindow({Staff::registerWindows});
        TfmViborSpravka &chooser = *main->fmViborSpravka();
        onNextDialog([](QWidget *vibor) {
            // The chooser opens on employees; its OK opens the directory itself, which the inner
            // handler answers.
            QVERIFY(vibor->findChild<QRadioButton *>("employees")->isChecked());
            onNextDialog([](QWidget *directory) {
                QVERIFY(directory->findChild<QWidget *>("chooserBar")->isVisible());
                auto *grid = directory->findChild<QTableView *>("grid");
                QCOMPARE(grid->model()->rowCount(), 2);
                grid->selectRow(1);
                clickButton(directory, "choose");
            });
            clickButton(vibor, "ok");
        });
        // A client code left from an earlier choice is cleared when an employee is chosen.
        chooser.kod_sclient = 5;
        chooser.exec();
        QCOMPARE(chooser.kod_swork, m_irina);
        QCOMPARE(chooser.kod_sclient, 0);

        // A cancelled directory leaves the last choice.
        onNextDialog([](QWidget *vibor) {
            onNextDialog([](QWidget *directory) { directory->close(); });
            clickButton(vibor, "ok");
        });
        chooser.exec();
        QCOMPARE(chooser.kod_swork, m_irina);

        // The menu opens the tab with the rights of the long-lived window.
        main->show();
        // The main window opens the directory tab from its menu, and the tab gets add, edit and
        // delete like the long-lived window.
        main->run(MenuCommand::MDIWork);
        auto *tab = qobject_cast<TfmMDIWork *>(main->openWindow(MenuCommand::MDIWork));
        QVERIFY(tab);
        QVERIFY(tab->rights().PravaAdd && tab->rights().PravaEdit && tab->rights().PravaDelete);
        QCOMPARE(tab->grid()->model()->rowCount(), 2);
    }

    void printListsEveryone()
    {
        auto tab = openTab();
        tab->print();
        const QStringList files = m_f->printed("Сведения об сотрудниках*.xlsx");
        QCOMPARE(files.size(), 1);
        const XlsxCells sheet(files.first());
        // Four title bands and one line per employee; the second line, row 6, is Irina.
        QCOMPARE(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Line", "Line"}));
        QCOMPARE(sheet.text("C6"), QStringLiteral("Козлова Ирина"));
    }
};

QTEST_MAIN(TestEmployeeDirectoryWindow)
#include "tst_employee_directory_window.moc"
