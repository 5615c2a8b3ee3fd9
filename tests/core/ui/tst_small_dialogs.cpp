/*
 * Runs the program's small dialogs against a fresh database from WindowFixture, finding each
 * widget by object name, setting it as a user would, confirming with a key or a button, then
 * checking the dialog's result and the stored rows. The settings dialog TfmNastr saves the single
 * SPARAM row and the online booking settings in one confirmation. A refusal appears as a message
 * captured by ScriptedPrompt, leaves the dialog visible and writes none of the fields. The
 * organisation dialog inserts one SMAIN row and updates that same row afterwards. The year
 * chooser, directory chooser and about dialog are checked without any database writes.
 */
#include "core/db/sql_query.h"
#include "core/directories/online_booking_settings.h"
#include "core/directories/program_params.h"
#include "core/ui/about_dialog.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/organisation_dialog.h"
#include "core/ui/settings_dialog.h"
#include "core/ui/year_dialog.h"
#include "support/modal_step.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <memory>

class TestSmallDialogs : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() before every test slot, so each test starts from the fixture's own
    // database and the previous fixture is destroyed on reassignment.
    std::unique_ptr<WindowFixture> m_f;

    // Reads one column of the parameter row; the column name is pasted into the query text because
    // identifiers cannot be bound, and the result is meaningful only while SPARAM holds one row.
    QVariant param(const char *column)
    {
        return SqlQuery::scalar(m_f->db(), QStringLiteral("select %1 from SPARAM").arg(column));
    }

private Q_SLOTS:
    void init() { m_f = std::make_unique<WindowFixture>(); }

    void settingsAreWrittenToTheParameterRow()
    {
        // Collects every message the dialog would show, so a save with no complaint is checked as
        // an empty list.
        ScriptedPrompt prompt;
        TfmNastr dialog(m_f->db());
        dialog.load();
        // load() fills the fields from the stored row: opening at 9:00 and HOUROFDAY 8 are the
        // fixture's values before any save.
        QCOMPARE(dialog.findChild<QTimeEdit *>("TIMESTART")->time(), QTime(9, 0));
        QCOMPARE(dialog.findChild<QSpinBox *>("HOUROFDAY")->value(), 8);
        dialog.show();
        dialog.findChild<QTimeEdit *>("TIMESTART")->setTime(QTime(8, 30));
        dialog.findChild<QTimeEdit *>("TIMEEND")->setTime(QTime(21, 0));
        dialog.findChild<QTimeEdit *>("TIMEIND")->setTime(QTime(0, 30));
        dialog.findChild<QSpinBox *>("PRNDS")->setValue(20);
        dialog.findChild<QSpinBox *>("HOUROFDAY")->setValue(10);
        dialog.findChild<QSpinBox *>("KO2")->setValue(41);
        dialog.findChild<QSpinBox *>("umaterialnum")->setValue(7);
        saveShot(&dialog, "settings_dialog");
        // Return is pressed with the focus inside a spin box, so it checks that Enter confirms the
        // dialog even when no button has focus.
        QTest::keyClick(dialog.findChild<QSpinBox *>("KO2"), Qt::Key_Return);
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Times are stored as seconds since midnight: 8:30 gives 8*3600 + 1800 = 30600.
        QCOMPARE(param("TIMESTART").toInt(), 8 * 3600 + 1800);
        QCOMPARE(param("TIMEEND").toInt(), 21 * 3600);
        // The grid slot is stored the same way: 0:30 gives 1800 seconds.
        QCOMPARE(param("TIMEIND").toInt(), 1800);
        QCOMPARE(param("PRNDS").toInt(), 20);
        QCOMPARE(param("HOUROFDAY").toInt(), 10);
        QCOMPARE(param("KO2").toInt(), 41);
        QCOMPARE(param("umaterialnum").toInt(), 7);
        QCOMPARE(param("LENGTHKOD").toInt(), 6);       // not shown, kept as it was
        // Saving updates the existing parameter row rather than appending a second one.
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select count(*) from SPARAM").toInt(), 1);
    }

    // Four invalid grids, each with its expected message: a zero slot, a 30-second slot, a closing
    // time before the opening time, and a closing time equal to the opening time.
    void settingsTheSalonCannotWorkWithAreRefused_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QTime>("slot");
        QTest::addColumn<QString>("message");
        QTest::newRow("no slot") << QTime(9, 0) << QTime(21, 0) << QTime(0, 0)
                                 << "Временной интервал сетки не может быть нулевым.";
        QTest::newRow("slot under a minute") << QTime(9, 0) << QTime(21, 0) << QTime(0, 0, 30)
                                             << "Временной интервал сетки должен быть не меньше минуты.";
        QTest::newRow("closes before opening") << QTime(18, 0) << QTime(9, 0) << QTime(0, 15)
                                               << "Время окончания работы должно быть позже времени начала.";
        QTest::newRow("closes as it opens") << QTime(9, 0) << QTime(9, 0) << QTime(0, 15)
                                            << "Время окончания работы должно быть позже времени начала.";
    }

    void settingsTheSalonCannotWorkWithAreRefused()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QTime, slot);
        QFETCH(QString, message);
        ScriptedPrompt prompt;
        TfmNastr dialog(m_f->db());
        dialog.load();
        dialog.show();
        dialog.findChild<QTimeEdit *>("TIMESTART")->setTime(start);
        dialog.findChild<QTimeEdit *>("TIMEEND")->setTime(end);
        dialog.findChild<QTimeEdit *>("TIMEIND")->setTime(slot);
        // An unrelated field is changed next to the invalid times, which shows that a refusal
        // stores none of the fields and not just the times.
        dialog.findChild<QSpinBox *>("KO1")->setValue(99);
        clickButton(&dialog, "ok");
        QCOMPARE(prompt.messages, QStringList{message});
        QVERIFY(dialog.isVisible());
        // The slot keeps its stored 900 seconds (15 minutes), whatever the refused slot was.
        QCOMPARE(param("TIMEIND").toInt(), 900);
        QCOMPARE(param("KO1").toInt(), 0);
    }

    // The booking page's settings are read into the dialog (defaults before
    // any save), saved with the salon's parameters and read back the same.
    void onlineBookingSettingsRoundTrip()
    {
        ScriptedPrompt prompt;
        TfmNastr dialog(m_f->db());
        dialog.load();
        QCOMPARE(dialog.findChild<QSpinBox *>("DaysAhead")->value(), 30);
        QCOMPARE(dialog.findChild<QSpinBox *>("NoticeHours")->value(), 2);
        QCOMPARE(dialog.findChild<QSpinBox *>("BookingsPerAddress")->value(), 20);
        QCOMPARE(dialog.findChild<QSpinBox *>("BookingsPerPhone")->value(), 3);
        QCOMPARE(dialog.findChild<QSpinBox *>("RequestsPerMinute")->value(), 120);
        dialog.show();
        // Everything stays on a netbook's 1024×600 screen.
        QVERIFY2(dialog.width() <= 1024 && dialog.height() <= 560,
                 qPrintable(QStringLiteral("%1×%2").arg(dialog.width()).arg(dialog.height())));
        dialog.findChild<QSpinBox *>("DaysAhead")->setValue(14);
        dialog.findChild<QSpinBox *>("NoticeHours")->setValue(0);
        // The title is given surrounding spaces; the save trims them (see the comparison below),
        // while the intro keeps its inner newline.
        dialog.findChild<QLineEdit *>("Title")->setText(QStringLiteral("  Запись в салон «Роза»  "));
        dialog.findChild<QPlainTextEdit *>("Intro")->setPlainText(QStringLiteral("Выберите услугу и время.\nЖдём вас!"));
        dialog.findChild<QSpinBox *>("BookingsPerAddress")->setValue(5);
        dialog.findChild<QSpinBox *>("BookingsPerPhone")->setValue(1);
        dialog.findChild<QSpinBox *>("RequestsPerMinute")->setValue(30);
        // A salon parameter is changed in the same confirmation, which shows that both parts are
        // saved by the one click.
        dialog.findChild<QSpinBox *>("HOUROFDAY")->setValue(9);
        saveShot(&dialog, "settings_dialog_online_booking");
        clickButton(&dialog, "ok");
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Reads back through the store and not through the dialog, so the test checks what was
        // actually written.
        const OnlineBookingSettings saved = OnlineBookingSettingsStore::read(m_f->db());
        QCOMPARE(saved.daysAhead, 14);
        QCOMPARE(saved.noticeHours, 0);
        QCOMPARE(saved.title, QStringLiteral("Запись в салон «Роза»"));
        QCOMPARE(saved.intro, QStringLiteral("Выберите услугу и время.\nЖдём вас!"));
        QCOMPARE(saved.bookingsPerAddress, 5);
        QCOMPARE(saved.bookingsPerPhone, 1);
        QCOMPARE(saved.requestsPerMinute, 30);
        QCOMPARE(param("HOUROFDAY").toInt(), 9);

        // A second dialog built from scratch shows that load() takes its values from the database
        // and not from the first dialog's widgets.
        TfmNastr again(m_f->db());
        again.load();
        QCOMPARE(again.findChild<QSpinBox *>("DaysAhead")->value(), 14);
        QCOMPARE(again.findChild<QLineEdit *>("Title")->text(), QStringLiteral("Запись в салон «Роза»"));
        QCOMPARE(again.findChild<QPlainTextEdit *>("Intro")->toPlainText(), QStringLiteral("Выберите услугу и время.\nЖдём вас!"));
        QCOMPARE(again.findChild<QSpinBox *>("RequestsPerMinute")->value(), 30);
    }

    // A page text over its length is refused with the salon's parameters
    // changed beside it: the dialog stays open and neither is stored.
    void onlineBookingRefusalStoresNeitherPart()
    {
        ScriptedPrompt prompt;
        TfmNastr dialog(m_f->db());
        dialog.load();
        dialog.show();
        dialog.findChild<QSpinBox *>("KO1")->setValue(99);
        // 1001 characters, one more than the 1000-character limit named in the message.
        dialog.findChild<QPlainTextEdit *>("Intro")->setPlainText(QString(1001, QLatin1Char('a')));
        clickButton(&dialog, "ok");
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Текст страницы записи длиннее 1000 знаков.")});
        QVERIFY(dialog.isVisible());
        QCOMPARE(param("KO1").toInt(), 0);
        // No booking settings were ever saved in this database, so zero rows show that the refusal
        // wrote nothing here.
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select count(*) from ONLINEPARAM").toInt(), 0);
    }

    void organisationDetailsInsertOneRowThenEditIt()
    {
        ScriptedPrompt prompt;
        TfmSpravkaOsnova dialog(m_f->db());
        dialog.Prava = true;
        dialog.load();
        // SMAIN starts empty, so load() leaves the name blank.
        QVERIFY(dialog.findChild<QLineEdit *>("NAME")->text().isEmpty());
        dialog.show();
        dialog.findChild<QLineEdit *>("NAME")->setText("Салон «Роза»");
        dialog.findChild<QLineEdit *>("BIK")->setText("044525225");
        dialog.findChild<QLineEdit *>("PRIM")->setText("с 2021 года");
        saveShot(&dialog, "organisation_dialog");
        clickButton(&dialog, "ok");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select count(*) from SMAIN").toInt(), 1);
        // The first insert receives code 1.
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select KOD from SMAIN").toInt(), 1);

        // The same dialog object is loaded again; this second confirmation has to update the row
        // that now exists and must not insert another.
        dialog.load();
        QCOMPARE(dialog.findChild<QLineEdit *>("BIK")->text(), QStringLiteral("044525225"));
        dialog.show();
        dialog.findChild<QLineEdit *>("NAME")->setText("Салон «Лилия»");
        dialog.findChild<QLineEdit *>("PRIM")->clear();
        clickButton(&dialog, "ok");
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select count(*) from SMAIN").toInt(), 1);
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select NAME from SMAIN").toString(), QStringLiteral("Салон «Лилия»"));
        // A field left untouched during the edit keeps its stored value.
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select BIK from SMAIN").toString(), QStringLiteral("044525225"));
        // A cleared field may come back as an empty string or as NULL; both compare equal to
        // QString().
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select PRIM from SMAIN").toString(), QString());
        QVERIFY(prompt.messages.isEmpty());
    }

    void yearChooserStartsOnThisYear()
    {
        TfmYear dialog;
        // Taken at run time, so the test follows the machine's clock.
        const int current = QDate::currentDate().year();
        QCOMPARE(dialog.year(), current);
        auto *years = dialog.findChild<QComboBox *>("year");
        // The list begins at 2021, or at the current year if the clock shows an earlier year.
        QCOMPARE(years->itemText(0), QString::number(qMin(2021, current)));
        for (int i = 0; i < years->count(); ++i)
            QVERIFY(!years->itemText(i).isEmpty());
    }

    // Every dialog on the shared frame: Enter presses its confirming button,
    // Escape its cancelling one, wherever the focus is.
    void enterConfirmsAndEscapeCancels()
    {
        // One pass for each key and its expected result; each pass builds a fresh dialog because
        // exec() ends with the dialog closed.
        for (const auto &[key, expected] : {std::pair{Qt::Key_Return, QDialog::Accepted},
                                            std::pair{Qt::Key_Escape, QDialog::Rejected}}) {
            TfmYear dialog;
            // exec() blocks, so the key press is scheduled to run once the dialog is shown; it
            // goes to the combo box so that no button has focus.
            onNextDialog([key](QWidget *shown) {
                QTest::keyClick(shown->findChild<QComboBox *>("year"), key);
            });
            QCOMPARE(dialog.exec(), int(expected));
        }
    }

    void chooserKeepsTheLastChoice()
    {
        TfmViborSpravka dialog;
        QVERIFY(!dialog.findChild<QPushButton *>("ok")->isEnabled());   // no directory to choose from yet

        // Captured by reference, so changing these later changes what each chooser returns on the
        // next accept().
        std::optional<qint64> nextClient = 12;
        std::optional<qint64> nextWorker = 5;
        // Installing a chooser checks its radio button; whichever chooser was installed last is
        // the one selected.
        dialog.setEmployeeChooser([&](QWidget *) { return nextWorker; });
        QVERIFY(dialog.findChild<QRadioButton *>("employees")->isChecked());
        dialog.setClientChooser([&](QWidget *) { return nextClient; });
        QVERIFY(dialog.findChild<QRadioButton *>("clients")->isChecked());
        // With clients selected, accept() takes 12 from the client chooser and resets the employee
        // code to 0.
        dialog.accept();
        QCOMPARE(dialog.kod_sclient, 12);
        QCOMPARE(dialog.kod_swork, 0);

        dialog.findChild<QRadioButton *>("employees")->setChecked(true);
        // Switching to employees zeroes the client code and takes 5 from the employee chooser.
        dialog.accept();
        QCOMPARE(dialog.kod_sclient, 0);
        QCOMPARE(dialog.kod_swork, 5);

        nextWorker.reset();   // the employee directory was cancelled
        // The employee chooser returns no value this time, so accept() keeps the previous code 5.
        dialog.accept();
        QCOMPARE(dialog.kod_swork, 5);
    }

    void aboutShowsVersionAndFileDate()
    {
        const QString line = TfmAbout::versionLine();
        // TAVRENIX_VERSION is joined to the surrounding literals at compile time; the line must
        // begin with the word for version, the version itself and the word before the date.
        QVERIFY2(line.startsWith(QStringLiteral("Версия " TAVRENIX_VERSION " от ")), qPrintable(line));
        // A date has to follow, so the line may not end with the word that introduces it.
        QVERIFY(!line.endsWith(QStringLiteral("от ")));
        TfmAbout dialog;
        dialog.show();
        saveShot(&dialog, "about");
    }
};

// The class is declared in this .cpp file, so the moc output has to be included here for Q_OBJECT
// to link.
QTEST_MAIN(TestSmallDialogs)
#include "tst_small_dialogs.moc"
